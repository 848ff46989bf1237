#pragma once
// Sound playback: the two compiled-in sounds, decoding them from memory, the
// default output device with our mixer, and what the application does with
// them each frame (the login music, the game's effects). Without a device
// the client says so once and stays silent.
#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "client/audio/mixer.hpp"

namespace dm::client {

// The compiled-in OGG Vorbis files.
std::span<const std::uint8_t> music_sound_file();
std::span<const std::uint8_t> effect_sound_file();

// Why a sound did not decode; `code` is the decoder's own number where it
// gave one.
struct SoundError {
  enum class Kind : std::uint8_t {
    NotVorbis,  // the decoder did not take the file as OGG Vorbis
    NoFormat,   // the stream gave no channel count or rate it can play
    Damaged,    // reading the samples failed part way
    Unsteady,   // the format changed inside the stream, or it never ended
    Silent,     // the stream held no samples
  };
  Kind kind = Kind::NotVorbis;
  long code = 0;

  friend bool operator==(const SoundError&, const SoundError&) = default;
};

// The kind's text, with the decoder's number where the kind shows it.
[[nodiscard]] std::string text(const SoundError& error);

// Why the output device did not open: the audio layer's own complaint, or no
// device listed at all.
struct AudioDeviceError {
  enum class Kind : std::uint8_t {
    Layer,     // the audio layer refused; its text is the error's
    NoDevice,  // no output device listed
  };
  Kind kind = Kind::Layer;
  std::string layer_text;  // for Layer

  friend bool operator==(const AudioDeviceError&, const AudioDeviceError&) = default;
};

// The layer's text, or the fixed one.
[[nodiscard]] std::string text(const AudioDeviceError& error);

// The whole sound, decoded; the decoder's complaint otherwise.
[[nodiscard]] std::expected<std::shared_ptr<const SoundSource>, SoundError> decode_sound(
    std::span<const std::uint8_t> file);

// The default output device, playing its mixer's voices from its own thread.
class AudioOutput {
 public:
  // Opens the default device; the audio layer's error on failure.
  [[nodiscard]] static std::expected<std::unique_ptr<AudioOutput>, AudioDeviceError> open_default();
  ~AudioOutput();
  AudioOutput(const AudioOutput&) = delete;
  AudioOutput& operator=(const AudioOutput&) = delete;

  const std::shared_ptr<Mixer>& mixer() const { return mixer_; }

 private:
  AudioOutput() = default;
  static void render_callback(void* output, std::uint8_t* stream, int length);
  std::uint32_t device_ = 0;
  std::shared_ptr<Mixer> mixer_;
};

// The App's audio: not opened yet, open (with its output), or given up for
// the rest of the run.
struct AudioOutputState {
  enum class Phase : std::uint8_t { NotOpened, Open, Unavailable };
  Phase phase = Phase::NotOpened;
  std::unique_ptr<AudioOutput> output;  // present exactly while Open
};

// Opens the device on the first call; the output while it is open.
AudioOutput* open_audio_output(AudioOutputState& audio);

// The volume both sounds play at.
inline constexpr float SOUND_VOLUME = 0.5f;

// Starts the login music when no player holds it yet. A music file that does
// not decode silences the whole run.
void start_login_music(AudioOutputState& audio, std::optional<SoundPlayer>& music,
                       std::span<const std::uint8_t> file = music_sound_file());

// The most effects started in one frame; more queued in that frame are
// dropped, so a flood from the server cannot pile up decoded sounds.
inline constexpr std::size_t MAX_EFFECTS_PER_FRAME = 8;

// Plays `queued` copies of the effect (at most MAX_EFFECTS_PER_FRAME), each
// on its own detached player; returns how many were started.
std::size_t play_effects(AudioOutputState& audio, std::size_t queued,
                         std::span<const std::uint8_t> file = effect_sound_file());

}  // namespace dm::client

template <>
struct fmt::formatter<dm::client::SoundError> : fmt::formatter<std::string_view> {
  auto format(const dm::client::SoundError& e, fmt::format_context& ctx) const -> fmt::format_context::iterator {
    return fmt::formatter<std::string_view>::format(dm::client::text(e), ctx);
  }
};

template <>
struct fmt::formatter<dm::client::AudioDeviceError> : fmt::formatter<std::string_view> {
  auto format(const dm::client::AudioDeviceError& e, fmt::format_context& ctx) const
      -> fmt::format_context::iterator {
    return fmt::formatter<std::string_view>::format(dm::client::text(e), ctx);
  }
};
