#pragma once
// Our own small mixer: every voice plays a queue of decoded sounds at its own
// volume and speed, resampled by linear interpolation to the device's rate.
// The device's thread renders through the Mixer; the user-interface thread
// adds, changes and removes voices.
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

namespace dm::client {

// A decoded sound: interleaved samples in -1..1.
struct SoundSource {
  std::uint32_t rate = 0;
  std::uint32_t channels = 0;
  std::vector<float> samples;

  std::size_t frames() const { return channels == 0 ? 0 : samples.size() / channels; }
};

struct Voice {
  std::uint64_t id = 0;
  std::deque<std::shared_ptr<const SoundSource>> queue;  // the front one plays
  double position = 0;  // frames into the front source
  float volume = 1;
  float speed = 1;
  bool detached = false;  // dropped by the mixer once its queue has played
};

// Adds the voices into `out` (interleaved, `channels` per frame) and moves
// them on; a source that has played is taken off its voice's queue. Detached
// voices with nothing left are removed. The result is clamped to -1..1.
void mix_voices(std::vector<Voice>& voices, std::span<float> out, std::uint32_t channels, std::uint32_t rate);

// The most voices that sound at once; more are refused, so a flood of
// effects cannot grow without bound.
inline constexpr std::size_t MAX_VOICES = 64;

class Mixer {
 public:
  Mixer(std::uint32_t channels, std::uint32_t rate) : channels_(channels), rate_(rate) {}

  // A new, empty voice; 0 when MAX_VOICES already sound.
  std::uint64_t add_voice(float volume);
  void set_volume(std::uint64_t voice, float volume);
  void set_speed(std::uint64_t voice, float speed);
  void append(std::uint64_t voice, std::shared_ptr<const SoundSource> source);
  void remove(std::uint64_t voice);
  void detach(std::uint64_t voice);

  // Voices present (playing, waiting or finished but not yet released).
  std::size_t voice_count() const;
  // Whether the voice has something left to play.
  bool playing(std::uint64_t voice) const;

  // Fills `out` with the next frames; called from the device's thread.
  void render(std::span<float> out);

  std::uint32_t channels() const { return channels_; }
  std::uint32_t rate() const { return rate_; }

 private:
  Voice* find(std::uint64_t voice);
  const Voice* find(std::uint64_t voice) const;

  const std::uint32_t channels_;
  const std::uint32_t rate_;
  mutable std::mutex mutex_;
  std::vector<Voice> voices_;
  std::uint64_t next_id_ = 1;
};

// One voice of a mixer. Dropping the player stops its sound; detach() lets
// the sound play to its end on its own.
class SoundPlayer {
 public:
  explicit SoundPlayer(std::shared_ptr<Mixer> mixer, float volume = 1);
  SoundPlayer(SoundPlayer&& other) noexcept;
  SoundPlayer& operator=(SoundPlayer&& other) noexcept;
  SoundPlayer(const SoundPlayer&) = delete;
  SoundPlayer& operator=(const SoundPlayer&) = delete;
  ~SoundPlayer();

  void set_volume(float volume);
  void set_speed(float speed);
  // Plays after what is already queued (at once on an idle player).
  void append(std::shared_ptr<const SoundSource> source);
  void detach() &&;
  bool playing() const;
  // False when the mixer refused the voice; such a player stays silent.
  bool has_voice() const { return voice_ != 0; }

 private:
  void release();
  std::shared_ptr<Mixer> mixer_;
  std::uint64_t voice_ = 0;
};

}  // namespace dm::client
