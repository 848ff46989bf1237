/*
 * Checks the decoding of the built-in sounds, the wording of the errors and the way the client
 * opens and gives up its audio output. Starting music or effects opens the output on first use,
 * and AudioOutputState carries the outcome from frame to frame in its phase. Tests that touch the
 * output choose an SDL driver through the environment first, since the setting has to be in place
 * before the device is opened.
 */
#include "client/audio/sound.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

namespace dm::client {
namespace {

// Frames, not samples, count here, so a stereo sound is not taken for twice its length.
double seconds(const SoundSource& s) { return static_cast<double>(s.frames()) / s.rate; }

TEST(CompiledSounds, DecodeToALongTrackAndAShortEffect) {
  auto music = decode_sound(music_sound_file());
  ASSERT_TRUE(music.has_value()) << client::text(music.error());
  EXPECT_GE(seconds(**music), 60.0);
  auto effect = decode_sound(effect_sound_file());
  ASSERT_TRUE(effect.has_value()) << client::text(effect.error());
  EXPECT_GT(seconds(**effect), 0.05);
  EXPECT_LT(seconds(**effect), 2.0);
  float peak = 0;
  // The peak has to lie above 0.1 so that a file which decodes to near silence fails, and at most
  // 1 so that nothing is cut off when played at full volume.
  for (float s : (*effect)->samples) peak = std::max(peak, std::abs(s));
  EXPECT_GT(peak, 0.1f);  // it is heard
  EXPECT_LE(peak, 1.0f);
}

TEST(CompiledSounds, BadFilesAreRefused) {
  const std::vector<std::uint8_t> garbage(500, 0x4f);
  const auto music = music_sound_file();
  // Besides no bytes at all and 500 equal ones, two cut-off beginnings of the real music are
  // tried: a proper start alone must not be enough.
  const std::vector<std::span<const std::uint8_t>> files = {
      {}, garbage, music.first(40), music.first(3000)};
  for (std::size_t i = 0; i < files.size(); ++i) EXPECT_FALSE(decode_sound(files[i]).has_value()) << "file " << i;
}

TEST(SoundErrors, KeepTheirTexts) {
  // Only NotVorbis and Damaged print their code; the other kinds drop it, so their 0 never shows.
  const std::pair<SoundError, std::string_view> sounds[] = {
      {{SoundError::Kind::NotVorbis, -132}, "not an OGG Vorbis stream (-132)"},
      {{SoundError::Kind::NoFormat, 0}, "a stream without a usable format"},
      {{SoundError::Kind::Damaged, -3}, "a damaged stream (-3)"},
      {{SoundError::Kind::Unsteady, 0}, "a stream whose format changes or that never ends"},
      {{SoundError::Kind::Silent, 0}, "a stream without sound"},
  };
  for (const auto& [error, want] : sounds) {
    EXPECT_EQ(text(error), want);
    EXPECT_EQ(fmt::format("{}", error), want);
  }
  // NoDevice has a fixed text, while Layer hands on the message it was given unchanged.
  EXPECT_EQ(fmt::format("{}", AudioDeviceError{AudioDeviceError::Kind::NoDevice, {}}), "no output device found");
  EXPECT_EQ(fmt::format("{}", AudioDeviceError{AudioDeviceError::Kind::Layer, "Audio target 'x' not available"}),
            "Audio target 'x' not available");
}

TEST(AudioDeviceError, EachKindHasItsLine) {
  const std::pair<AudioDeviceError, std::string_view> cases[] = {
      {{AudioDeviceError::Kind::Layer, "Audio target 'x' not available"}, "Audio target 'x' not available"},
      {{AudioDeviceError::Kind::NoDevice, {}}, "no output device found"},
  };
  for (const auto& [error, want] : cases) EXPECT_EQ(text(error), want);
}

// Each case runs in its own process, so the driver setting holds for the test.
void use_audio_driver(const char* driver) { ::setenv("SDL_AUDIODRIVER", driver, 1); }

TEST(AudioOutput, WithoutADeviceWarnsOnceAndStaysSilent) {
  // SDL knows no driver of this name, so opening the device fails whatever hardware the machine
  // has.
  use_audio_driver("no-such-driver");
  AudioOutputState audio;
  std::optional<SoundPlayer> music;
  testing::internal::CaptureStderr();
  // Five rounds stand for five frames. The first failure sets the phase to Unavailable, and later
  // calls must neither try again nor warn again.
  for (int frame = 0; frame < 5; ++frame) {
    start_login_music(audio, music);
    EXPECT_EQ(play_effects(audio, 3), 0u);
  }
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(audio.phase, AudioOutputState::Phase::Unavailable);
  EXPECT_FALSE(music.has_value());
  // rfind from position 0 tests for a prefix: it returns 0 only if the text starts that way. The
  // reason between the brackets comes from the audio layer and is left open.
  EXPECT_EQ(err.rfind("warning: no audio device (", 0), 0u) << err;
  EXPECT_NE(err.find("), the client stays silent\n"), std::string::npos) << err;
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
}

TEST(AudioOutput, MusicPlaysOnceAndEffectsOverlap) {
  // SDL's dummy driver plays into nothing, so the output opens on a machine without a sound card.
  use_audio_driver("dummy");
  AudioOutputState audio;
  std::optional<SoundPlayer> music;
  start_login_music(audio, music);
  ASSERT_EQ(audio.phase, AudioOutputState::Phase::Open);
  ASSERT_TRUE(music.has_value());
  EXPECT_TRUE(music->playing());
  const auto& mixer = audio.output->mixer();
  start_login_music(audio, music);  // already playing: not restarted
  EXPECT_EQ(mixer->voice_count(), 1u);

  EXPECT_EQ(play_effects(audio, 3), 3u);
  // One music voice and three effects. The count is read right after the start, as effects that
  // have played to their end give up their voices.
  EXPECT_EQ(mixer->voice_count(), 4u);
  music.reset();  // leaving the login screen stops the music
  EXPECT_EQ(mixer->voice_count(), 3u);
}

TEST(AudioOutput, AFloodOfEffectsIsCappedPerFrame) {
  use_audio_driver("dummy");
  AudioOutputState audio;
  // No music was started before, so this also shows that effects open the output by themselves.
  EXPECT_EQ(play_effects(audio, 100000), MAX_EFFECTS_PER_FRAME);
  ASSERT_NE(audio.output, nullptr);
  // Not an equality, because the device keeps pulling sound while the test runs and short effects
  // may already be over.
  EXPECT_LE(audio.output->mixer()->voice_count(), MAX_EFFECTS_PER_FRAME);
}

TEST(AudioOutput, UndecodableSounds) {
  use_audio_driver("dummy");
  const std::vector<std::uint8_t> garbage(64, 1);
  {
    // A broken effect is skipped with a warning each time; the output stays.
    AudioOutputState audio;
    testing::internal::CaptureStderr();
    // The third argument replaces the built-in effect. Both requested effects fail on their own,
    // which gives two warnings and a count of 0.
    EXPECT_EQ(play_effects(audio, 2, garbage), 0u);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "warning: a sound could not be decoded, it stays silent\n"
                   "warning: a sound could not be decoded, it stays silent\n");
    EXPECT_EQ(audio.phase, AudioOutputState::Phase::Open);
  }
  {
    // Broken music gives up on sound for the rest of the run.
    AudioOutputState audio;
    std::optional<SoundPlayer> music;
    testing::internal::CaptureStderr();
    // The first call warns, drops the output and sets the phase to Unavailable. The second call
    // and the effect after it find that phase and do nothing, so a single warning remains.
    start_login_music(audio, music, garbage);
    start_login_music(audio, music, garbage);
    EXPECT_EQ(play_effects(audio, 1), 0u);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "warning: a sound could not be decoded, it stays silent\n");
    EXPECT_EQ(audio.phase, AudioOutputState::Phase::Unavailable);
    EXPECT_EQ(audio.output, nullptr);
    EXPECT_FALSE(music.has_value());
  }
}

}  // namespace
}  // namespace dm::client
