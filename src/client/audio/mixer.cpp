/*
 * Mixes queued sounds into the device's buffer and gives callers handles to the voices. A
 * SoundPlayer owns one voice by id and passes its calls to the Mixer, which looks the id up under
 * its mutex; render holds that same mutex while mix_voices advances the queues. A voice leaves the
 * list through remove, or once it is detached and its queue has run out.
 */
#include "client/audio/mixer.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

namespace dm::client {

namespace {

// The source's sample for one output channel at a whole frame.
float sample_at(const SoundSource& source, std::size_t frame, std::uint32_t channel, std::uint32_t out_channels) {
  const float* at = source.samples.data() + frame * source.channels;
  if (source.channels == 1) return at[0];
  // For a mono device the channels are averaged, so the sum cannot grow louder than its loudest
  // channel.
  if (out_channels == 1) {
    float sum = 0;
    for (std::uint32_t c = 0; c < source.channels; ++c) sum += at[c];
    return sum / static_cast<float>(source.channels);
  }
  // Output channels beyond the source's repeat its last one; surplus source channels are not
  // heard.
  return at[std::min(channel, source.channels - 1)];
}

// Callers put 0 in place of a level that fails, so NaN, infinity or a negative gives silence or a
// stopped voice.
bool valid_level(float value) { return std::isfinite(value) && value >= 0; }

}  // namespace

void mix_voices(std::vector<Voice>& voices, std::span<float> out, std::uint32_t channels, std::uint32_t rate) {
  std::fill(out.begin(), out.end(), 0.0f);
  if (channels == 0 || rate == 0) return;
  const std::size_t frames = out.size() / channels;
  for (Voice& voice : voices) {
    std::size_t frame = 0;
    while (frame < frames && !voice.queue.empty()) {
      const SoundSource& source = *voice.queue.front();
      const std::size_t length = source.frames();
      // An unplayable source is dropped even when the voice is stopped, so that it cannot block
      // the queue.
      if (length == 0 || source.rate == 0 || voice.speed <= 0) {
        if (length == 0 || source.rate == 0) {
          voice.queue.pop_front();
          voice.position = 0;
          continue;
        }
        break;  // a stopped voice holds its place
      }
      // Source frames per output frame: 22050 Hz at speed 1 on a 44100 Hz device steps by 0.5.
      const double step = static_cast<double>(voice.speed) * source.rate / rate;
      for (; frame < frames; ++frame) {
        if (voice.position >= static_cast<double>(length)) break;
        const auto whole = static_cast<std::size_t>(voice.position);
        const auto frac = static_cast<float>(voice.position - static_cast<double>(whole));
        // The last frame blends with itself, not with the next queued sound.
        const std::size_t next = std::min(whole + 1, length - 1);
        for (std::uint32_t c = 0; c < channels; ++c) {
          const float a = sample_at(source, whole, c, channels);
          const float b = sample_at(source, next, c, channels);
          out[frame * channels + c] += voice.volume * (a + (b - a) * frac);
        }
        voice.position += step;
      }
      if (voice.position >= static_cast<double>(length)) {
        // The overshoot carries into the next source, so sounds join without a gap: length 100 and
        // position 100.5 start the next at 0.5. With an empty queue it is cleared, so a later
        // sound starts at its beginning.
        voice.position -= static_cast<double>(length);
        voice.queue.pop_front();
        if (voice.queue.empty()) voice.position = 0;
      }
    }
  }
  std::erase_if(voices, [](const Voice& v) { return v.detached && v.queue.empty(); });
  // Clamping waits until the voices are summed, since a later one may bring a peak back into
  // range.
  for (float& s : out) s = std::clamp(s, -1.0f, 1.0f);
}

// Call with mutex_ held; the pointer holds only until voices_ changes.
Voice* Mixer::find(std::uint64_t voice) {
  auto at = std::find_if(voices_.begin(), voices_.end(), [voice](const Voice& v) { return v.id == voice; });
  return at == voices_.end() ? nullptr : &*at;
}

const Voice* Mixer::find(std::uint64_t voice) const {
  auto at = std::find_if(voices_.begin(), voices_.end(), [voice](const Voice& v) { return v.id == voice; });
  return at == voices_.end() ? nullptr : &*at;
}

std::uint64_t Mixer::add_voice(float volume) {
  std::lock_guard lock(mutex_);
  // Idle voices count too, so a kept player takes up a place even in silence.
  if (voices_.size() >= MAX_VOICES) return 0;
  Voice voice;
  voice.id = next_id_++;
  voice.volume = valid_level(volume) ? volume : 0;
  voices_.push_back(std::move(voice));
  return voices_.back().id;
}

void Mixer::set_volume(std::uint64_t voice, float volume) {
  std::lock_guard lock(mutex_);
  if (Voice* v = find(voice)) v->volume = valid_level(volume) ? volume : 0;
}

void Mixer::set_speed(std::uint64_t voice, float speed) {
  std::lock_guard lock(mutex_);
  if (Voice* v = find(voice)) v->speed = valid_level(speed) ? speed : 0;
}

void Mixer::append(std::uint64_t voice, std::shared_ptr<const SoundSource> source) {
  // mix_voices dereferences queued sources unchecked, so null must be kept out here.
  if (!source) return;
  std::lock_guard lock(mutex_);
  if (Voice* v = find(voice)) v->queue.push_back(std::move(source));
}

void Mixer::remove(std::uint64_t voice) {
  std::lock_guard lock(mutex_);
  std::erase_if(voices_, [voice](const Voice& v) { return v.id == voice; });
}

void Mixer::detach(std::uint64_t voice) {
  std::lock_guard lock(mutex_);
  if (Voice* v = find(voice)) v->detached = true;
  // An idle voice goes at once, freeing its place without waiting for the next render.
  std::erase_if(voices_, [](const Voice& v) { return v.detached && v.queue.empty(); });
}

std::size_t Mixer::voice_count() const {
  std::lock_guard lock(mutex_);
  return voices_.size();
}

bool Mixer::playing(std::uint64_t voice) const {
  std::lock_guard lock(mutex_);
  const Voice* v = find(voice);
  return v != nullptr && !v->queue.empty();
}

void Mixer::render(std::span<float> out) {
  // The lock spans the whole mix, so calls from other threads wait until the buffer is filled.
  std::lock_guard lock(mutex_);
  mix_voices(voices_, out, channels_, rate_);
}

SoundPlayer::SoundPlayer(std::shared_ptr<Mixer> mixer, float volume) : mixer_(std::move(mixer)) {
  if (mixer_) voice_ = mixer_->add_voice(volume);
}

SoundPlayer::SoundPlayer(SoundPlayer&& other) noexcept
    : mixer_(std::move(other.mixer_)), voice_(std::exchange(other.voice_, 0)) {}

SoundPlayer& SoundPlayer::operator=(SoundPlayer&& other) noexcept {
  // Without this test a self-move would release the player's own voice.
  if (this != &other) {
    release();
    mixer_ = std::move(other.mixer_);
    voice_ = std::exchange(other.voice_, 0);
  }
  return *this;
}

SoundPlayer::~SoundPlayer() { release(); }

void SoundPlayer::release() {
  if (mixer_ && voice_ != 0) mixer_->remove(voice_);
  voice_ = 0;
  mixer_.reset();
}

void SoundPlayer::set_volume(float volume) {
  if (mixer_ && voice_ != 0) mixer_->set_volume(voice_, volume);
}

void SoundPlayer::set_speed(float speed) {
  if (mixer_ && voice_ != 0) mixer_->set_speed(voice_, speed);
}

void SoundPlayer::append(std::shared_ptr<const SoundSource> source) {
  if (mixer_ && voice_ != 0) mixer_->append(voice_, std::move(source));
}

void SoundPlayer::detach() && {
  if (mixer_ && voice_ != 0) mixer_->detach(voice_);
  // Cleared so that the destructor does not remove the voice. The sound plays on only while
  // someone else still owns the mixer.
  voice_ = 0;
  mixer_.reset();
}

bool SoundPlayer::playing() const { return mixer_ && voice_ != 0 && mixer_->playing(voice_); }

}  // namespace dm::client
