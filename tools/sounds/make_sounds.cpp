// Synthesises the client's two sounds, a calm login track and a short
// chime, encodes them as OGG Vorbis and writes them out with a C++ source
// that compiles them in. Deterministic: the same bytes on every build.
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

namespace {

// Builds each sound as a mono float buffer at this rate, compresses it in memory and writes the
// results to one folder. make_music and make_effect start from silence and have add_pad and
// add_pluck mix notes into it by addition, then shape the whole buffer. encode turns the finished
// samples into a complete Ogg stream, which main saves as a file and also spells out as a C++
// array through append_array. Repeatable output rests on the fixed random seed and the fixed
// stream serials.
constexpr int RATE = 22050;
constexpr double TAU = 2.0 * std::numbers::pi;

[[noreturn]] void fail(const std::string& what) {
  std::fprintf(stderr, "make_sounds: %s\n", what.c_str());
  std::exit(1);
}

// Equal temperament around note 69 at 440 Hz: 12 notes up doubles the pitch, so 81 gives 880 Hz
// and 57 gives 220 Hz.
double midi_hz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

// A soft pad voice: a few detuned partials under a slow swell.
void add_pad(std::vector<float>& out, double start, double length, double note, double gain) {
  const double hz = midi_hz(note);
  const auto first = static_cast<std::size_t>(start * RATE);
  const auto count = static_cast<std::size_t>(length * RATE);
  const double attack = 2.5, release = 3.0;
  // Stops at the end of the buffer, so a note that would ring past it is cut rather than extending
  // it.
  for (std::size_t i = 0; i < count && first + i < out.size(); ++i) {
    const double t = static_cast<double>(i) / RATE;
    double env = 1.0;
    // Raised-cosine swell from 0 to 1, half way up at 1.25 s; the release below mirrors it over
    // the last 3 s.
    if (t < attack) env = 0.5 - 0.5 * std::cos(std::numbers::pi * t / attack);
    if (t > length - release) env *= 0.5 + 0.5 * std::cos(std::numbers::pi * (t - (length - release)) / release);
    // The partial at 1.003 times the pitch beats slowly against the fundamental, about 0.66 times
    // a second at 220 Hz.
    const double s = std::sin(TAU * hz * t) + 0.6 * std::sin(TAU * hz * 1.003 * t) +
                     0.25 * std::sin(TAU * hz * 2.0 * t) + 0.08 * std::sin(TAU * hz * 3.0 * t);
    out[first + i] += static_cast<float>(gain * env * s);
  }
}

// A plucked bell-like note that fades on its own.
void add_pluck(std::vector<float>& out, double start, double note, double gain, double decay) {
  const double hz = midi_hz(note);
  const auto first = static_cast<std::size_t>(start * RATE);
  // After six decay times the envelope is down to about 0.0025, so the rest is dropped; a decay of
  // 0.55 lasts 3.3 s.
  const auto count = static_cast<std::size_t>(decay * 6.0 * RATE);
  for (std::size_t i = 0; i < count && first + i < out.size(); ++i) {
    const double t = static_cast<double>(i) / RATE;
    // The 10 ms ramp keeps the note from starting with a click.
    const double env = std::min(t / 0.01, 1.0) * std::exp(-t / decay);
    // The upper partials get shorter decays of their own, so the tone starts bright and mellows as
    // it fades.
    const double s = std::sin(TAU * hz * t) + 0.3 * std::sin(TAU * hz * 2.0 * t) * std::exp(-t / (decay * 0.4)) +
                     0.12 * std::sin(TAU * hz * 4.01 * t) * std::exp(-t / (decay * 0.2));
    out[first + i] += static_cast<float>(gain * env * s);
  }
}

std::vector<float> make_music() {
  // Four chords of 8 seconds, played twice round and once more to close.
  const double chord_length = 8.0;
  const int chords[4][3] = {{57, 60, 64}, {53, 57, 60}, {48, 52, 55}, {55, 59, 62}};
  const int rounds = 10;
  // Ten chords of 8 s and a 4 s tail make 84 s.
  const double total = chord_length * rounds + 4.0;
  std::vector<float> out(static_cast<std::size_t>(total * RATE), 0.0f);
  // A fixed walk over the pentatonic scale, so the melody wanders but repeats nothing exactly.
  const int scale[] = {69, 72, 74, 76, 79, 81, 84};
  std::uint32_t seed = 0x2545f491u;
  auto next = [&seed] {
    // Unsigned arithmetic wraps modulo 2^32 by definition, so the sequence is the same on every
    // platform. The low bits of such a generator repeat quickly, hence the shift.
    seed = seed * 1664525u + 1013904223u;
    return seed >> 8;
  };
  int step = 2;
  for (int r = 0; r < rounds; ++r) {
    const auto& chord = chords[r % 4];
    const double at = r * chord_length;
    // Each pad lasts 2 s into the next chord, so its release overlaps the next one's swell.
    for (int note : chord) add_pad(out, at, chord_length + 2.0, note, 0.045);
    add_pad(out, at, chord_length + 2.0, chord[0] - 12, 0.05);
    if (r == 0 || r == rounds - 1) continue;  // pads alone at the start and end
    for (int beat = 0; beat < 8; ++beat) {
      // Rests on about a third of the beats. A rest uses one draw and a note three, so adding or
      // removing a draw changes the whole melody after it.
      if (next() % 3 == 0) continue;
      // Moves one scale place down, none or one up. The cast comes before the subtraction so that
      // 0 gives -1 instead of wrapping.
      step += static_cast<int>(next() % 3) - 1;
      // Keeps the index inside the seven entries of `scale`.
      step = std::clamp(step, 0, 6);
      const double jitter = static_cast<double>(next() % 100) / 1000.0;
      add_pluck(out, at + beat * 1.0 + jitter, scale[step], 0.11, 0.55);
    }
  }
  // A gentle fade at both ends, then a limit well under full scale.
  float peak = 0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / RATE;
    const double fade = std::min({t / 3.0, (total - t) / 4.0, 1.0});
    out[i] = static_cast<float>(out[i] * std::max(fade, 0.0));
    peak = std::max(peak, std::abs(out[i]));
  }
  // The peak was measured after the fade, so the loudest sample lands at 0.7; the test avoids
  // dividing by zero on silence.
  if (peak > 0) for (float& s : out) s *= 0.7f / peak;
  return out;
}

std::vector<float> make_effect() {
  std::vector<float> out(static_cast<std::size_t>(0.4 * RATE), 0.0f);
  add_pluck(out, 0.0, 84, 0.5, 0.08);
  add_pluck(out, 0.045, 91, 0.35, 0.07);
  // Both plucks would outlast the 0.4 s buffer, so the last 50 ms ramp down to avoid a click at
  // the cut.
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double left = static_cast<double>(out.size() - i) / RATE;
    out[i] *= static_cast<float>(std::min(left / 0.05, 1.0));
  }
  return out;
}

std::vector<std::uint8_t> encode(const std::vector<float>& samples, float quality, int serial) {
  vorbis_info info;
  vorbis_info_init(&info);
  if (vorbis_encode_init_vbr(&info, 1, RATE, quality) != 0) fail("the encoder refuses its settings");
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_comment_add_tag(&comment, "ENCODER", "dunmarsh make_sounds");
  vorbis_dsp_state dsp;
  vorbis_block block;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  ogg_stream_init(&stream, serial);

  std::vector<std::uint8_t> out;
  // Copies the page at once, since its pointers refer to memory the stream reuses.
  auto put_page = [&out](const ogg_page& page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
  };
  ogg_packet header, header_comment, header_code;
  // A Vorbis stream opens with these three packets in this order. The flush below ends their page
  // early, because audio has to begin on a fresh one.
  vorbis_analysis_headerout(&dsp, &comment, &header, &header_comment, &header_code);
  ogg_stream_packetin(&stream, &header);
  ogg_stream_packetin(&stream, &header_comment);
  ogg_stream_packetin(&stream, &header_code);
  ogg_page page;
  while (ogg_stream_flush(&stream, &page) != 0) put_page(page);

  // Moves whatever the encoder has ready through to `out`: blocks to packets, packets to pages. It
  // runs after each write, and pageout gives a page only once enough data has gathered.
  auto drain = [&] {
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
        ogg_stream_packetin(&stream, &packet);
        while (ogg_stream_pageout(&stream, &page) != 0) put_page(page);
      }
    }
  };
  constexpr std::size_t CHUNK = 4096;
  for (std::size_t at = 0; at < samples.size(); at += CHUNK) {
    const std::size_t n = std::min(CHUNK, samples.size() - at);
    float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
    std::copy_n(samples.begin() + static_cast<std::ptrdiff_t>(at), n, buffer[0]);
    vorbis_analysis_wrote(&dsp, static_cast<int>(n));
    drain();
  }
  // A count of zero marks the end of the input, so the encoder releases its last blocks; the flush
  // after drain then writes the partly filled page.
  vorbis_analysis_wrote(&dsp, 0);
  drain();
  while (ogg_stream_flush(&stream, &page) != 0) put_page(page);

  // `info` is cleared last because the encoder state refers to it.
  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  return out;
}

// The folder must already exist, as opening the stream does not create it.
void write_file(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!file.flush()) fail("cannot write " + path);
}

void append_array(std::string& source, const char* name, const std::vector<std::uint8_t>& bytes) {
  static const char digits[] = "0123456789abcdef";
  source += "alignas(4) const std::uint8_t ";
  source += name;
  source += "[] = {";
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    source += i % 24 == 0 ? "\n" : "";
    source += "0x";
    // High half first, so byte 79 becomes 0x4f.
    source += digits[bytes[i] >> 4];
    source += digits[bytes[i] & 15];
    source += ',';
  }
  source += "\n};\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) fail("usage: make_sounds OUT_DIR");
  const std::string dir = argv[1];
  const std::vector<std::uint8_t> music = encode(make_music(), 0.1f, 0x6d757369);
  const std::vector<std::uint8_t> effect = encode(make_effect(), 0.4f, 0x65666663);
  write_file(dir + "/music.ogg", music);
  write_file(dir + "/effect.ogg", effect);

  std::string source =
      "// Generated at build time by tools/sounds/make_sounds; not edited by hand.\n"
      "#include <cstdint>\n#include <span>\n\nnamespace dm::client {\nnamespace {\n";
  // The array names must match those returned by the two functions appended below.
  append_array(source, "music_bytes", music);
  append_array(source, "effect_bytes", effect);
  source +=
      "}  // namespace\n\n"
      "std::span<const std::uint8_t> music_sound_file() { return music_bytes; }\n"
      "std::span<const std::uint8_t> effect_sound_file() { return effect_bytes; }\n"
      "}  // namespace dm::client\n";
  std::ofstream cpp(dir + "/sounds_data.cpp", std::ios::binary | std::ios::trunc);
  cpp << source;
  if (!cpp.flush()) fail("cannot write " + dir + "/sounds_data.cpp");
  return 0;
}
