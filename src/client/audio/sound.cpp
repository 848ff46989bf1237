/*
 * Decodes OGG Vorbis bytes held in memory into float samples and plays them through SDL's default
 * output device. The decoder reads through the three memory callbacks, decode_sound collects the
 * samples in a SoundSource, and a SoundPlayer feeds that source to the output's mixer. From then
 * on SDL's own thread pulls mixed samples through render_callback. The music and the effects share
 * one AudioOutputState: whichever asks first opens the device, and once the state is Unavailable
 * nothing here opens it again.
 */
#include "client/audio/sound.hpp"

#include <SDL.h>
#include <fmt/format.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <utility>

namespace dm::client {

namespace {

// A read position over borrowed bytes, which must outlive the decoder. Reading and seeking both
// keep `at` between 0 and the size, the end included.
struct MemoryFile {
  std::span<const std::uint8_t> bytes;
  std::size_t at = 0;
};

// Follows fread: it counts whole items, not bytes. With 10 bytes left, size 4 and count 5, it
// copies 2 items, moves on by 8 bytes and returns 2.
std::size_t memory_read(void* into, std::size_t size, std::size_t count, void* source) {
  auto& file = *static_cast<MemoryFile*>(source);
  // A size of zero would divide by zero below.
  if (size == 0 || file.at >= file.bytes.size()) return 0;
  const std::size_t items = std::min(count, (file.bytes.size() - file.at) / size);
  std::memcpy(into, file.bytes.data() + file.at, items * size);
  file.at += items * size;
  return items;
}

// Follows fseek: 0 on success, -1 on a target outside the bytes, which leaves the position as it
// was. The end itself is a valid target, so the decoder can seek there and learn the length from
// memory_tell.
int memory_seek(void* source, ogg_int64_t offset, int whence) {
  auto& file = *static_cast<MemoryFile*>(source);
  ogg_int64_t base = 0;
  if (whence == SEEK_CUR) base = static_cast<ogg_int64_t>(file.at);
  if (whence == SEEK_END) base = static_cast<ogg_int64_t>(file.bytes.size());
  const ogg_int64_t target = base + offset;
  if (target < 0 || target > static_cast<ogg_int64_t>(file.bytes.size())) return -1;
  file.at = static_cast<std::size_t>(target);
  return 0;
}

long memory_tell(void* source) { return static_cast<long>(static_cast<MemoryFile*>(source)->at); }

// More than any sound of ours holds: a stream claiming more is refused.
constexpr std::size_t MAX_DECODED_SAMPLES = std::size_t{48000} * 2 * 60 * 20;

}  // namespace

// Runs on SDL's audio thread. SDL gives the length in bytes and the mixer wants floats: 8192 bytes
// are 2048 floats, or 1024 stereo frames.
void AudioOutput::render_callback(void* output, std::uint8_t* stream, int length) {
  auto* out = reinterpret_cast<float*>(stream);
  static_cast<AudioOutput*>(output)->mixer_->render({out, static_cast<std::size_t>(length) / sizeof(float)});
}

namespace {

// Each kind's text; "{}" takes the decoder's number.
constexpr std::string_view SOUND_TEXTS[] = {
    "not an OGG Vorbis stream ({})",
    "a stream without a usable format",
    "a damaged stream ({})",
    "a stream whose format changes or that never ends",
    "a stream without sound",
};
// The texts are indexed by the kind's value, so they keep the enum's order and Silent has to stay
// its last kind.
static_assert(std::size(SOUND_TEXTS) == static_cast<std::size_t>(SoundError::Kind::Silent) + 1);

constexpr std::string_view DEVICE_TEXTS[] = {
    {},  // the layer's own text
    "no output device found",
};
static_assert(std::size(DEVICE_TEXTS) == static_cast<std::size_t>(AudioDeviceError::Kind::NoDevice) + 1);

}  // namespace

// The format string is picked at run time, hence fmt::runtime. Texts without "{}" ignore the code;
// NotVorbis with -132 gives "not an OGG Vorbis stream (-132)".
std::string text(const SoundError& error) {
  return fmt::format(fmt::runtime(SOUND_TEXTS[static_cast<std::size_t>(error.kind)]), error.code);
}

std::string text(const AudioDeviceError& error) {
  if (error.kind == AudioDeviceError::Kind::Layer) return error.layer_text;
  return std::string(DEVICE_TEXTS[static_cast<std::size_t>(error.kind)]);
}

namespace {

void warn_undecodable() { std::fputs("warning: a sound could not be decoded, it stays silent\n", stderr); }

}  // namespace

std::expected<std::shared_ptr<const SoundSource>, SoundError> decode_sound(std::span<const std::uint8_t> file) {
  MemoryFile memory{file, 0};
  OggVorbis_File vorbis;
  // No close callback: the bytes belong to the caller, so ov_clear frees only the decoder's own
  // state.
  const ov_callbacks callbacks{memory_read, memory_seek, nullptr, memory_tell};
  // A failed open has nothing left to clear. After a successful one, every return below comes
  // after an ov_clear.
  if (const int error = ov_open_callbacks(&memory, &vorbis, nullptr, 0, callbacks); error != 0)
    return std::unexpected(SoundError{SoundError::Kind::NotVorbis, error});
  auto source = std::make_shared<SoundSource>();
  const vorbis_info* info = ov_info(&vorbis, -1);
  if (info == nullptr || info->channels < 1 || info->channels > 8 || info->rate < 1000 || info->rate > 192000) {
    ov_clear(&vorbis);
    return std::unexpected(SoundError{SoundError::Kind::NoFormat, 0});
  }
  source->rate = static_cast<std::uint32_t>(info->rate);
  source->channels = static_cast<std::uint32_t>(info->channels);
  for (;;) {
    float** pcm = nullptr;
    int section = 0;
    // Returns frames, one sample per channel each, and points pcm at the decoder's own buffers.
    // They hold only until the next read, so the samples are copied out.
    const long frames = ov_read_float(&vorbis, &pcm, 1024, &section);
    if (frames == 0) break;
    if (frames < 0) {
      // A hole is a gap in the data that the decoder can read past; other negative results end the
      // decoding.
      if (frames == OV_HOLE) continue;
      ov_clear(&vorbis);
      return std::unexpected(SoundError{SoundError::Kind::Damaged, frames});
    }
    const vorbis_info* now = ov_info(&vorbis, section);
    // Sections of a chained stream may differ, and another channel count would break the
    // interleaving. The limit counts the samples of all channels, 115,200,000 or twenty minutes of
    // 48 kHz stereo, and is tested before the copy.
    if (now == nullptr || static_cast<std::uint32_t>(now->channels) != source->channels ||
        source->samples.size() + static_cast<std::size_t>(frames) * source->channels > MAX_DECODED_SAMPLES) {
      ov_clear(&vorbis);
      return std::unexpected(SoundError{SoundError::Kind::Unsteady, 0});
    }
    // Turns one array per channel into interleaved samples: in stereo, frame 3 of a block lands at
    // offsets 6 and 7.
    for (long f = 0; f < frames; ++f)
      for (std::uint32_t c = 0; c < source->channels; ++c) source->samples.push_back(pcm[c][f]);
  }
  ov_clear(&vorbis);
  if (source->samples.empty()) return std::unexpected(SoundError{SoundError::Kind::Silent, 0});
  return source;
}

std::expected<std::unique_ptr<AudioOutput>, AudioDeviceError> AudioOutput::open_default() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
    return std::unexpected(AudioDeviceError{AudioDeviceError::Kind::Layer, SDL_GetError()});
  // A layer that lists no device at all has none to open; asking it anyway
  // only makes the system's sound library print its own complaints.
  if (SDL_GetNumAudioDevices(0) == 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return std::unexpected(AudioDeviceError{AudioDeviceError::Kind::NoDevice, {}});
  }
  // The constructor is private, so std::make_unique cannot reach it.
  std::unique_ptr<AudioOutput> output(new AudioOutput());
  SDL_AudioSpec want{};
  want.freq = 48000;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = render_callback;
  // SDL keeps this raw address. Moving the unique_ptr is fine, since the object itself stays where
  // it is.
  want.userdata = output.get();
  SDL_AudioSpec have{};
  // The device opens paused: its thread renders nothing before the mixer,
  // made for the rate and channels the device took, is in place.
  output->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have,
                                        SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
  if (output->device_ == 0) {
    // The text is copied before the subsystem shuts down. The destructor then sees device_ 0 and
    // returns early, so the subsystem is not quit twice.
    AudioDeviceError error{AudioDeviceError::Kind::Layer, SDL_GetError()};
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return std::unexpected(std::move(error));
  }
  // Uses what the device took, not what was asked for. The sample format was not allowed to
  // change, so the callback still gets floats.
  output->mixer_ = std::make_shared<Mixer>(std::max<std::uint32_t>(have.channels, 1),
                                           static_cast<std::uint32_t>(std::max(have.freq, 1)));
  SDL_PauseAudioDevice(output->device_, 0);
  return output;
}

AudioOutput::~AudioOutput() {
  // Closing waits for the device's thread, so the mixer outlives every callback.
  if (device_ == 0) return;
  SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Either outcome moves the phase on from NotOpened, so the device is tried once and its warning
// printed once, however often this is called.
AudioOutput* open_audio_output(AudioOutputState& audio) {
  if (audio.phase == AudioOutputState::Phase::NotOpened) {
    auto output = AudioOutput::open_default();
    if (output) {
      audio.output = std::move(*output);
      audio.phase = AudioOutputState::Phase::Open;
    } else {
      std::fputs(fmt::format("warning: no audio device ({}), the client stays silent\n", output.error()).c_str(),
                 stderr);
      audio.phase = AudioOutputState::Phase::Unavailable;
    }
  }
  return audio.phase == AudioOutputState::Phase::Open ? audio.output.get() : nullptr;
}

void start_login_music(AudioOutputState& audio, std::optional<SoundPlayer>& music,
                       std::span<const std::uint8_t> file) {
  if (music) return;  // it plays once to its end and is not restarted
  // The device comes before the decoding, so a client without one never decodes the music.
  AudioOutput* output = open_audio_output(audio);
  if (output == nullptr) return;
  auto source = decode_sound(file);
  if (!source) {
    warn_undecodable();
    // `music` is still empty here, so without the Unavailable phase each later call would decode
    // the file and warn again. It also silences the effects.
    audio.output.reset();
    audio.phase = AudioOutputState::Phase::Unavailable;
    return;
  }
  SoundPlayer player(output->mixer(), SOUND_VOLUME);
  player.append(std::move(*source));
  music.emplace(std::move(player));
}

// The limit counts attempts, not successes: with 12 queued, 8 are tried, and the result is lower
// still if some fail. Each attempt decodes the file anew.
std::size_t play_effects(AudioOutputState& audio, std::size_t queued, std::span<const std::uint8_t> file) {
  std::size_t started = 0;
  for (std::size_t i = 0; i < std::min(queued, MAX_EFFECTS_PER_FRAME); ++i) {
    AudioOutput* output = open_audio_output(audio);
    if (output == nullptr) continue;
    auto source = decode_sound(file);
    // Unlike the music, an effect that fails to decode leaves the device open.
    if (!source) {
      warn_undecodable();
      continue;
    }
    SoundPlayer player(output->mixer(), SOUND_VOLUME);
    if (!player.has_voice()) continue;
    player.append(std::move(*source));
    // The player leaves scope at the end of this pass, so it is detached first.
    std::move(player).detach();
    ++started;
  }
  return started;
}

}  // namespace dm::client
