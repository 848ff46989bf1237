/*
 * Checks the sound mixer at two levels. The MixVoices tests call mix_voices on a plain list of
 * voices and compare the samples, while the Mixer tests go through SoundPlayer handles, which own
 * a voice until they are dropped or detached. A voice keeps its queue and its place in it between
 * calls, so consecutive calls continue the sound. Most tests run at 100 frames a second for source
 * and output alike, so one source frame gives one output sample.
 */
#include "client/audio/mixer.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace dm::client {
namespace {

// Samples are interleaved: with two channels, 0.1, 0.2, 0.3, 0.4 are two frames of left and right.
std::shared_ptr<const SoundSource> source_of(std::uint32_t rate, std::uint32_t channels, std::vector<float> samples) {
  auto source = std::make_shared<SoundSource>();
  source->rate = rate;
  source->channels = channels;
  source->samples = std::move(samples);
  return source;
}

struct MixCase {
  std::string name;
  std::uint32_t source_rate, source_channels;
  std::vector<float> samples;
  float volume, speed;
  std::uint32_t out_channels, out_rate;
  std::size_t out_frames;
  std::vector<float> expected;
};

TEST(MixVoices, VolumeSpeedRateAndChannels) {
  // At speed 2 the voice reads frames 0, 2 and 4, and 0.1 of them gives 0, 0.2, 0.4. At half speed
  // it reads positions 0, 0.5, 1 and so on, blending the neighbours. Past the last frame there is
  // nothing to blend with, so its value holds until the sound ends: a source at rate 50 with
  // frames 0 and 1 gives 0, 0.5, 1, 1 and then silence. Stereo folds to the mean, (0.2 + 0.4) / 2
  // = 0.3.
  const std::vector<MixCase> cases = {
      {"volume scales", 100, 1, {1, 1, 1, 1}, 0.5f, 1, 1, 100, 4, {0.5f, 0.5f, 0.5f, 0.5f}},
      {"silence after the end", 100, 1, {1, 1}, 1, 1, 1, 100, 4, {1, 1, 0, 0}},
      {"double speed skips every other frame", 100, 1, {0, 1, 2, 3, 4, 5}, 0.1f, 2, 1, 100, 4,
       {0, 0.2f, 0.4f, 0}},
      {"half speed interpolates", 100, 1, {0, 1, 0}, 1, 0.5f, 1, 100, 6, {0, 0.5f, 1, 0.5f, 0, 0}},
      {"a slower source rate stretches", 50, 1, {0, 1}, 1, 1, 1, 100, 5, {0, 0.5f, 1, 1, 0}},
      {"mono goes to both channels", 100, 1, {0.25f, -0.25f}, 1, 1, 2, 100, 2, {0.25f, 0.25f, -0.25f, -0.25f}},
      {"stereo keeps its channels", 100, 2, {0.1f, 0.2f, 0.3f, 0.4f}, 1, 1, 2, 100, 2, {0.1f, 0.2f, 0.3f, 0.4f}},
      {"stereo folds to mono", 100, 2, {0.2f, 0.4f}, 1, 1, 1, 100, 1, {0.3f}},
      {"loud sounds are clamped", 100, 1, {0.8f, -0.8f}, 2, 1, 1, 100, 2, {1, -1}},
      {"a stopped voice is silent", 100, 1, {1, 1}, 1, 0, 1, 100, 2, {0, 0}},
  };
  for (const MixCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Voice> voices(1);
    voices[0].queue.push_back(source_of(c.source_rate, c.source_channels, c.samples));
    voices[0].volume = c.volume;
    voices[0].speed = c.speed;
    // Filled with 9 so that a sample the mixer adds to or leaves alone, instead of overwriting,
    // shows up.
    std::vector<float> out(c.out_frames * c.out_channels, 9.0f);
    mix_voices(voices, out, c.out_channels, c.out_rate);
    ASSERT_EQ(out.size(), c.expected.size());
    for (std::size_t i = 0; i < out.size(); ++i) EXPECT_NEAR(out[i], c.expected[i], 1e-5f) << "sample " << i;
  }
}

TEST(MixVoices, VoicesAddAndQueuesPlayInOrderAcrossCalls) {
  std::vector<Voice> voices(2);
  voices[0].queue = {source_of(100, 1, {0.1f, 0.1f, 0.1f}), source_of(100, 1, {0.3f})};
  voices[1].queue = {source_of(100, 1, {0.2f})};
  std::vector<float> first(2), second(3);
  mix_voices(voices, first, 1, 100);
  mix_voices(voices, second, 1, 100);
  // Both voices sound in the first frame, 0.1 + 0.2. The second voice has then ended and adds
  // nothing.
  EXPECT_NEAR(first[0], 0.3f, 1e-6f);
  EXPECT_NEAR(first[1], 0.1f, 1e-6f);
  EXPECT_NEAR(second[0], 0.1f, 1e-6f);  // the first sound's last frame, on the next call
  EXPECT_NEAR(second[1], 0.3f, 1e-6f);  // then the queued one
  EXPECT_NEAR(second[2], 0.0f, 1e-6f);
  EXPECT_EQ(voices.size(), 2u);  // finished, but not detached: kept until released
}

TEST(MixVoices, DetachedVoicesGoOnceTheyHavePlayed) {
  std::vector<Voice> voices(2);
  voices[0].queue = {source_of(100, 1, {1, 1})};
  voices[0].detached = true;
  voices[1].queue = {source_of(100, 1, {1, 1, 1, 1})};
  voices[1].detached = true;
  // Three frames outlast the first voice's two but leave the other one frame short of its end, so
  // only the first may go.
  std::vector<float> out(3);
  mix_voices(voices, out, 1, 100);
  ASSERT_EQ(voices.size(), 1u);
  EXPECT_EQ(voices[0].queue.size(), 1u);
}

TEST(Mixer, PlayersStopWhenDroppedAndDetachedOnesPlayOn) {
  auto mixer = std::make_shared<Mixer>(1, 100);
  const auto sound = source_of(100, 1, {1, 1, 1});
  {
    SoundPlayer held(mixer, 0.5f);
    held.append(sound);
    EXPECT_TRUE(held.playing());
    SoundPlayer loose(mixer, 0.5f);
    loose.append(sound);
    // Detaching gives up the handle, so the end of the scope no longer stops this voice.
    std::move(loose).detach();
    EXPECT_EQ(mixer->voice_count(), 2u);
  }
  EXPECT_EQ(mixer->voice_count(), 1u);  // the held player's voice went with it
  // One frame more than the sound has, so the voice reaches its end within this call.
  std::vector<float> out(4);
  mixer->render(out);
  EXPECT_NEAR(out[0], 0.5f, 1e-6f);
  EXPECT_EQ(mixer->voice_count(), 0u);  // the detached one has played to its end
}

TEST(Mixer, RefusesVoicesBeyondItsLimitAndBadLevels) {
  auto mixer = std::make_shared<Mixer>(1, 100);
  std::vector<SoundPlayer> players;
  // The vector relocates its players as it grows, so the full count below also shows that a moved
  // player keeps its voice.
  for (std::size_t i = 0; i < MAX_VOICES; ++i) players.emplace_back(mixer);
  SoundPlayer extra(mixer);
  EXPECT_FALSE(extra.has_voice());
  extra.append(source_of(100, 1, {1}));  // harmless on a refused player
  EXPECT_EQ(mixer->voice_count(), MAX_VOICES);
  // Frees the voices. Otherwise the next player would be refused as well, and its silence would
  // prove nothing.
  players.clear();

  SoundPlayer player(mixer, std::numeric_limits<float>::quiet_NaN());
  // Two frames, because the first render can use up one and the negative speed needs sound left to
  // stop.
  player.append(source_of(100, 1, {1, 1}));
  std::vector<float> out(1);
  mixer->render(out);
  EXPECT_EQ(out[0], 0.0f);  // a NaN volume is silence, not noise
  player.set_volume(1);
  player.set_speed(-3);
  mixer->render(out);
  EXPECT_EQ(out[0], 0.0f);  // a negative speed stops the voice
}

}  // namespace
}  // namespace dm::client
