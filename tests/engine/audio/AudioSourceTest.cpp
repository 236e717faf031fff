/*
 * Moves game time on with Engine::Tick and checks that AudioSource::isPlaying and
 * AudioSystem::playingCount follow clip lengths, without listening to any output or sleeping. The
 * fixture runs each of its tests with no device and again with a mixer on the dummy driver,
 * expecting the same play state from both. LengthWaiter links the end of a one-shot to the frame
 * on which a routine waiting for the same length wakes. The two plain tests at the end cover an
 * engine with no AudioSystem and a source that is still playing when its AudioSystem is destroyed.
 */
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "engine/app/Engine.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Routine.h"
#include "tests/engine/audio/WavFile.h"
#include "tests/engine/storage/ScopedEnv.h"
#include "tests/engine/storage/TempDir.h"

namespace {

using engine::AudioClip;
using engine::AudioSource;
using engine::AudioSystem;
using engine::Engine;
using engine::LogCapture;
using engine::LogLevel;

// 30 of these make the 0.5 s of the fixture's clip.
constexpr float kFrame = 1.0f / 60.0f;

// Waits for a clip's length the way a sound player does before it frees the source, and
// notes the last frame on which the source still played.
class LengthWaiter : public engine::Component {
 public:
  // Must be set before the next Tick, because Update dereferences it.
  AudioSource* source = nullptr;
  int lastPlayingFrame = -1;
  int wokeFrame = -1;
  // Starts true so that the check for false can pass only if the routine really woke.
  bool playingWhenWoken = true;

  // Notes the frame number while the source plays; the last one noted is later compared with the
  // frame the routine woke on.
  void Update() override {
    if (source->isPlaying()) {
      lastPlayingFrame = time().frameCount();
    }
  }
  engine::Routine WaitLength() {
    // The source needs its clip by the time this runs, since the length is read here once.
    co_await engine::WaitForSeconds{source->clip()->length()};
    wokeFrame = time().frameCount();
    playingWhenWoken = source->isPlaying();
  }
};

// Each test runs in both modes: null (headless) and a real mixer on SDL's dummy driver, whose
// play state must follow game time all the same.
class AudioSourceTest : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    // The parameter is true for device mode. The device is opened before the clip is loaded, so
    // that the load already happens in the mode under test.
    if (GetParam()) {
      ASSERT_TRUE(audio.OpenDevice());
    }
    // 4000 frames at 8000 Hz are 0.5 s, the length the tick counts in the tests rely on.
    testing_support::WriteWav(dir / "half.wav", {.frequency = 8000, .frames = 4000});
    clip = audio.LoadClip("half", dir / "half.wav");
    ASSERT_NE(clip, nullptr);
    ASSERT_FLOAT_EQ(clip->length(), 0.5f);
  }

  // Names need not be unique: several tests create more than one "sfx". The name is what the
  // warnings about a source show.
  AudioSource& NewSource(const char* name) {
    return engine.scene().CreateObject(name).AddComponent<AudioSource>();
  }

  // Members are built in this order and destroyed in reverse: the driver variable is set before
  // SetUp opens the device, and `audio` goes before the engine it refers to.
  testing_support::ScopedEnv driver{"SDL_AUDIODRIVER", "dummy"};
  testing_support::TempDir dir;
  Engine engine;
  AudioSystem audio{engine};
  AudioClip* clip = nullptr;
};

TEST_P(AudioSourceTest, PlayAndStop) {
  AudioSource& source = NewSource("sfx");
  source.SetClip(clip);
  EXPECT_FALSE(source.isPlaying());
  source.Play();
  EXPECT_TRUE(source.isPlaying());
  EXPECT_EQ(audio.playingCount(), 1u);
  engine.Tick(0.1f);
  EXPECT_TRUE(source.isPlaying());
  source.Stop();
  EXPECT_FALSE(source.isPlaying());
  EXPECT_EQ(audio.playingCount(), 0u);
  source.Stop();  // stopping twice is harmless
  // Play restarts from the beginning: the full length again.
  source.Play();
  // Without a restart the two steps would add up to 0.6 s and the 0.5 s clip would be over; with
  // it only 0.3 s have passed since the last Play.
  engine.Tick(0.3f);
  source.Play();
  engine.Tick(0.3f);
  EXPECT_TRUE(source.isPlaying());
}

TEST_P(AudioSourceTest, AOneShotEndsAfterItsLengthOfGameTime) {
  AudioSource& source = NewSource("sfx");
  source.SetClip(clip);
  source.Play();
  for (int i = 0; i < 29; ++i) {  // 29/60 s < 0.5 s
    engine.Tick(kFrame);
  }
  EXPECT_TRUE(source.isPlaying());
  // Two ticks, to reach 31/60 s = 0.517 s. At 30/60 the sum lies right on the clip's length, where
  // float rounding decides, so nothing is checked there.
  engine.Tick(kFrame);
  engine.Tick(kFrame);
  EXPECT_FALSE(source.isPlaying());
  EXPECT_EQ(audio.playingCount(), 0u);
  // Nothing runs by the wall clock: without ticks it plays for ever.
  source.Play();
  EXPECT_TRUE(source.isPlaying());
}

TEST_P(AudioSourceTest, AOneShotStopsOnTheFrameAWaitForItsLengthWakes) {
  // 0.02 and 0.1 go into 0.5 s evenly (25 and 5 frames), where rounding could tip the end either
  // way; 0.07 does not, and passes it in the eighth frame at 0.56 s. The source and the wait must
  // agree in all of them.
  for (const float frame : {kFrame, 0.02f, 0.1f, 0.07f}) {
    SCOPED_TRACE(frame);
    AudioSource& source = NewSource("sfx");
    auto& waiter = source.gameObject().AddComponent<LengthWaiter>();
    waiter.source = &source;
    engine.Tick(frame);  // let the waiter start
    source.SetClip(clip);
    source.Play();
    waiter.StartRoutine(waiter.WaitLength());
    // The limit keeps the test from hanging if the routine never wakes; even at the shortest step
    // 100 frames are 1.67 s, well past the clip's end.
    for (int i = 0; i < 100 && waiter.wokeFrame < 0; ++i) {
      engine.Tick(frame);
    }
    EXPECT_FALSE(waiter.playingWhenWoken);
    // The source must already have stopped when Update runs on the waking frame, yet still have
    // played in the Update one frame earlier.
    EXPECT_EQ(waiter.lastPlayingFrame, waiter.wokeFrame - 1);
  }
}

TEST_P(AudioSourceTest, ALoopingSourcePlaysUntilStopped) {
  AudioSource& source = NewSource("loop");
  source.SetClip(clip);
  source.SetLoop(true);
  source.Play();
  for (int i = 0; i < 600; ++i) {  // ten seconds, twenty clip lengths
    engine.Tick(kFrame);
  }
  EXPECT_TRUE(source.isPlaying());
  source.Stop();
  EXPECT_FALSE(source.isPlaying());
}

TEST_P(AudioSourceTest, VolumeIsClampedToZeroToOne) {
  AudioSource& source = NewSource("sfx");
  source.SetClip(clip);
  source.Play();
  // `kept` is what volume() must return afterwards. NaN has to become 0, since a stored NaN would
  // fail the comparison.
  const struct {
    float given;
    float kept;
  } cases[] = {{0.5f, 0.5f},
               {-0.2f, 0.0f},
               {1.7f, 1.0f},
               {0.0f, 0.0f},
               {1.0f, 1.0f},
               {std::numeric_limits<float>::infinity(), 1.0f},
               {-std::numeric_limits<float>::infinity(), 0.0f},
               {std::numeric_limits<float>::quiet_NaN(), 0.0f}};
  for (const auto& c : cases) {
    source.SetVolume(c.given);
    EXPECT_EQ(source.volume(), c.kept) << c.given;
  }
  // Volume 0 is not a stop: the last case leaves the source silent but still playing.
  EXPECT_TRUE(source.isPlaying());
}

TEST_P(AudioSourceTest, NothingToPlayIsAWarningAndGoingInactiveStops) {
  AudioSource& source = NewSource("sfx");
  LogCapture log;
  // With no clip set, Play only warns and the source stays stopped.
  source.Play();
  EXPECT_FALSE(source.isPlaying());
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "has no clip"));

  source.SetClip(clip);
  source.Play();
  source.gameObject().SetActive(false);
  EXPECT_FALSE(source.isPlaying());
  // Play is refused while the object is inactive, with a warning that names the source.
  source.Play();
  EXPECT_FALSE(source.isPlaying());
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "inactive audio source sfx"));

  source.gameObject().SetActive(true);
  source.Play();
  // A clip can be made from a length alone, with no file behind it; here 2 s.
  AudioClip& other = engine.assets().Create<AudioClip>("other", 2.0f);
  source.SetClip(&other);  // another clip stops what was playing
  EXPECT_FALSE(source.isPlaying());
  // Already set, but the source is stopped at this point; the call that matters is the one after
  // Play.
  source.SetClip(&other);
  source.Play();
  source.SetClip(&other);  // the same clip does not
  EXPECT_TRUE(source.isPlaying());
  // The earlier stops and restarts of this source must not leave extra entries in the count.
  EXPECT_EQ(audio.playingCount(), 1u);
}

TEST_P(AudioSourceTest, OneMusicSourcePlaysAtATime) {
  AudioSource& first = NewSource("bgm");
  AudioSource& second = NewSource("bgm2");
  AudioSource& effect = NewSource("sfx");
  for (AudioSource* s : {&first, &second}) {
    s->SetMusic(true);
    // Looping, so that when `first` stops it cannot be because its clip ran out.
    s->SetLoop(true);
    s->SetClip(clip);
  }
  effect.SetClip(clip);
  first.Play();
  // Started before the second music source, to show that the switch leaves a running effect alone.
  effect.Play();
  second.Play();
  EXPECT_FALSE(first.isPlaying());
  EXPECT_TRUE(second.isPlaying());
  EXPECT_TRUE(effect.isPlaying());
}

// Every effect gets its own source; past the mixer's effect channels they go on silently, and
// the music channel is never taken by an effect.
TEST_P(AudioSourceTest, ManyOverlappingEffectsAllPlayAndMusicKeepsItsChannel) {
  LogCapture log;
  // One channel fewer than the mixer has, since one is kept for music; these effects fill the rest
  // exactly.
  for (int i = 0; i < AudioSystem::CHANNEL_COUNT - 1; ++i) {
    AudioSource& effect = NewSource("sfx");
    effect.SetClip(clip);
    effect.Play();
  }
  EXPECT_FALSE(log.Contains("busy"));
  AudioSource& extra = NewSource("extra");
  extra.SetClip(clip);
  extra.Play();
  // Only device mode has channels to run out of, so null mode must not warn.
  EXPECT_EQ(log.Contains(LogLevel::Warning, "extra plays silently"), GetParam());
  // Drops the warning about `extra`, so that the later searches for "busy" see new lines only.
  log.Clear();
  AudioSource& music = NewSource("bgm");
  music.SetMusic(true);
  music.SetLoop(true);
  music.SetClip(clip);
  music.Play();
  EXPECT_FALSE(log.Contains("busy"));
  // CHANNEL_COUNT - 1 effects, the extra one and the music. The silent effect counts as playing
  // too.
  EXPECT_EQ(audio.playingCount(), static_cast<std::size_t>(AudioSystem::CHANNEL_COUNT + 1));
  // 31/60 s is just past the 0.5 s clip, so the effects all end and the looping music is left
  // alone.
  for (int i = 0; i < 31; ++i) {
    engine.Tick(kFrame);
  }
  EXPECT_EQ(audio.playingCount(), 1u);
  EXPECT_TRUE(music.isPlaying());
  // The effect channels are free again.
  extra.Play();
  EXPECT_FALSE(log.Contains("busy"));
}

// The lambda ends the test names in "Null" or "Device" instead of an index.
INSTANTIATE_TEST_SUITE_P(Modes, AudioSourceTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Device" : "Null"; });

TEST(AudioSource, WithoutAnAudioSystemPlayStateStillFollowsGameTime) {
  Engine e;
  AudioClip& clip = e.assets().Create<AudioClip>("beep", 0.25f);
  AudioSource& source = e.scene().CreateObject("sfx").AddComponent<AudioSource>();
  source.SetClip(&clip);
  source.Play();
  // 0.2 s is short of the 0.25 s clip; the next step makes 0.3 s and ends it.
  e.Tick(0.2f);
  EXPECT_TRUE(source.isPlaying());
  e.Tick(0.1f);
  EXPECT_FALSE(source.isPlaying());
}

TEST(AudioSource, ASourceMayOutliveTheAudioSystem) {
  testing_support::ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  Engine e;
  AudioClip& clip = e.assets().Create<AudioClip>("beep", 1.0f);
  // Declared outside the block because the scene's source is used after the audio system has gone.
  AudioSource* source = nullptr;
  {
    AudioSystem audio(e);
    audio.OpenDevice();
    source = &e.scene().CreateObject("sfx").AddComponent<AudioSource>();
    source->SetClip(&clip);
    source->Play();
  }
  EXPECT_EQ(e.Find<AudioSystem>(), nullptr);
  // Half of the 1 s clip: the engine's ticks alone now carry the play state.
  e.Tick(0.5f);
  EXPECT_TRUE(source->isPlaying());
  source->SetVolume(0.3f);
  source->Stop();
  source->Play();
  // The source is destroyed while playing, with no audio system left to tell about it.
  e.scene().DestroyImmediate(source->gameObject());
}

}  // namespace
