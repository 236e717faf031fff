#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/app/Engine.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "engine/storage/FileCredentialStore.h"
#include "engine/storage/KeyValueStore.h"
#include "game/audio/AudioManager.h"
#include "game/audio/AudioSO.h"
#include "game/core/DynamicPoolSO.h"
#include "game/data/PlayerPrefSO.h"
#include "tests/engine/storage/TempDir.h"

namespace {

using engine::AudioClip;
using engine::AudioSource;
using engine::LogCapture;
using engine::LogLevel;
using game::AudioManager;
using game::AudioSO;

// A power of two: frame times add up to clip lengths exactly.
constexpr float FRAME = 0.125f;

// The scene of the audio manager as the game wires it, in the null audio mode: a music source
// under the manager, effect sources cloned from a template by the shared pool store, volumes
// from a preference store on disk.
class AudioManagerTest : public ::testing::Test {
 protected:
  AudioManagerTest() {
    prefs.Attach(store, credentials);
    prefs.ResetState();
    pools.ResetState();

    auto& tpl = engine.assets().Create<engine::Template>(
        "sfx source", engine::Template::Recipe(
                          [](engine::Scene& s, engine::Transform* parent) -> engine::GameObject& {
                            engine::GameObject& o = s.CreateObject("sfx", parent);
                            o.AddComponent<AudioSource>();
                            return o;
                          }));
    engine::GameObject& holder = engine.scene().CreateObject("audio manager");
    manager = &holder.AddComponent<AudioManager>();
    bgm = &engine.scene().CreateObject("bgm", &holder.transform()).AddComponent<AudioSource>();
    bgm->SetMusic(true);
    manager->dynamicPoolSO = &pools;
    manager->playerPrefSO = &prefs;
    manager->bgmAudioSource = bgm;
    manager->sfxAudioSourcePrefab = engine::TemplateOf<AudioSource>(&tpl);
  }

  AudioSO& Sound(const std::string& name, AudioClip* clip, float volume,
                 AudioClip* loopClip = nullptr, float loopVolume = 1.0f) {
    auto& so = engine.assets().Create<AudioSO>(name);
    so.audioClip = clip;
    so.volume = volume;
    so.secondHalfLoopingClip = loopClip;
    so.secondHalfLoopingClipVolume = loopVolume;
    return so;
  }

  void Run(float seconds) {
    for (float t = 0.0f; t < seconds; t += FRAME) {
      engine.Tick(FRAME);
    }
  }

  // The source playing the definition's one live play, or null.
  AudioSource* SourceOf(const AudioSO& so) const {
    AudioSource* found = nullptr;
    for (const auto& [id, data] : manager->sfxAudioDatas()) {
      if (data.audioSO == &so) {
        EXPECT_EQ(found, nullptr) << "two plays of " << so.name();
        found = data.audioSource;
      }
    }
    return found;
  }

  const game::DynamicPoolBase& Pool() const {
    return *pools.FindPool(*manager->sfxAudioSourcePrefab.get());
  }

  testing_support::TempDir dir;
  engine::KeyValueStore store{dir.path()};
  engine::FileCredentialStore credentials{dir.path()};
  engine::Engine engine;
  engine::AudioSystem audio{engine};
  game::PlayerPrefSO& prefs = engine.assets().Create<game::PlayerPrefSO>("SO/PlayerPrefSO");
  game::DynamicPoolSO& pools = engine.assets().Create<game::DynamicPoolSO>("Dynamic Pool SO");
  AudioManager* manager = nullptr;
  AudioSource* bgm = nullptr;

  AudioClip& half = engine.assets().Create<AudioClip>("half", 0.5f);
  AudioClip& quarter = engine.assets().Create<AudioClip>("quarter", 0.25f);
  AudioClip& twoSeconds = engine.assets().Create<AudioClip>("two seconds", 2.0f);
  AudioSO& jump = Sound("jump", &half, 0.8f);
  AudioSO& fanfare = Sound("fanfare", &twoSeconds, 1.0f);
  AudioSO& charge = Sound("charge", &half, 0.6f, &quarter, 0.4f);
};

TEST_F(AudioManagerTest, AOneShotFreesItsSourceAfterItsClipsLength) {
  manager->Init();
  manager->PlaySfx(&jump);
  manager->PlaySfx(&jump);
  manager->PlaySfx(&fanfare);
  ASSERT_EQ(manager->sfxAudioDatas().size(), 3u);
  std::vector<AudioSource*> sources;
  for (const auto& [id, data] : manager->sfxAudioDatas()) {
    sources.push_back(data.audioSource);
    EXPECT_TRUE(data.audioSource->isPlaying());
    EXPECT_FALSE(data.audioSource->loop());
    EXPECT_EQ(&data.audioSource->transform().parent()->gameObject(), &manager->gameObject());
  }
  EXPECT_NE(sources[0], sources[1]);
  EXPECT_NE(sources[1], sources[2]);
  EXPECT_NE(sources[0], sources[2]);
  EXPECT_FLOAT_EQ(SourceOf(fanfare)->volume(), 1.0f);
  EXPECT_TRUE(manager->loopAudioSources().empty());

  Run(0.375f);
  EXPECT_EQ(manager->sfxAudioDatas().size(), 3u);
  EXPECT_EQ(Pool().inUseCount(), 3);
  engine.Tick(FRAME);  // 0.5 s: both jumps are done, the fanfare goes on
  EXPECT_EQ(manager->sfxAudioDatas().size(), 1u);
  EXPECT_EQ(Pool().inUseCount(), 1);
  EXPECT_EQ(Pool().idleCount(), 2);
  AudioSource* fanfareSource = SourceOf(fanfare);
  ASSERT_NE(fanfareSource, nullptr);
  for (AudioSource* source : sources) {
    EXPECT_EQ(source->gameObject().activeSelf(), source == fanfareSource);
  }

  Run(1.5f);
  EXPECT_TRUE(manager->sfxAudioDatas().empty());
  EXPECT_EQ(Pool().inUseCount(), 0);
  EXPECT_EQ(audio.playingCount(), 0u);
}

TEST_F(AudioManagerTest, ATwoPartEffectLoopsItsSecondClipWithItsOwnVolume) {
  prefs.SetSfxVolume(0.5f);
  manager->Init();
  manager->PlaySfx(&charge);
  AudioSource* source = SourceOf(charge);
  ASSERT_NE(source, nullptr);
  EXPECT_EQ(manager->loopAudioSources().at("charge"), source);
  EXPECT_EQ(source->clip(), &half);
  EXPECT_FALSE(source->loop());
  EXPECT_FLOAT_EQ(source->volume(), 0.6f * 0.5f);
  // Before the switch a volume change uses the first clip's volume.
  prefs.SetSfxVolume(1.0f);
  manager->UpdateSfxVolume();
  EXPECT_FLOAT_EQ(source->volume(), 0.6f);

  Run(0.5f);
  EXPECT_EQ(source->clip(), &quarter);
  EXPECT_TRUE(source->loop());
  EXPECT_TRUE(source->isPlaying());
  EXPECT_TRUE(manager->sfxAudioDatas().begin()->second.isPlayingSecondHalf);
  EXPECT_FLOAT_EQ(source->volume(), 0.4f);
  prefs.SetSfxVolume(0.5f);
  manager->UpdateSfxVolume();
  EXPECT_FLOAT_EQ(source->volume(), 0.4f * 0.5f);

  Run(10.0f);  // loops until stopped
  EXPECT_TRUE(source->isPlaying());
  EXPECT_EQ(SourceOf(charge), source);

  LogCapture log;
  manager->StopSfx(&charge);
  EXPECT_TRUE(log.Contains(LogLevel::Info, "charge"));
  EXPECT_TRUE(log.Contains(LogLevel::Info, "DOWN"));
  EXPECT_FALSE(source->isPlaying());
  EXPECT_FALSE(source->gameObject().activeSelf());
  EXPECT_TRUE(manager->sfxAudioDatas().empty());
  EXPECT_TRUE(manager->loopAudioSources().empty());
  EXPECT_TRUE(manager->loopCoroutines().empty());
  EXPECT_EQ(Pool().inUseCount(), 0);
}

TEST_F(AudioManagerTest, StoppingDuringTheFirstClipNeverStartsTheLoop) {
  manager->Init();
  manager->PlaySfx(&charge);
  AudioSource* source = SourceOf(charge);
  Run(0.25f);
  manager->StopSfx(&charge);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(Pool().inUseCount(), 0);

  // The idle source goes straight to the next sound; the stopped routine's switch time (0.5 s)
  // passes while it plays, and leaves it alone.
  manager->PlaySfx(&jump);
  ASSERT_EQ(SourceOf(jump), source);
  Run(0.375f);
  EXPECT_EQ(source->clip(), &half);
  EXPECT_FALSE(source->loop());
  EXPECT_TRUE(source->isPlaying());
  engine.Tick(FRAME);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_TRUE(manager->sfxAudioDatas().empty());
  Run(2.0f);
  EXPECT_EQ(audio.playingCount(), 0u);
  EXPECT_TRUE(manager->loopAudioSources().empty());
}

TEST_F(AudioManagerTest, StartingTheSameMusicAgainDoesNotRestartIt) {
  AudioSO& track = Sound("track", &twoSeconds, 0.5f);
  AudioSO& other = Sound("other track", &half, 1.0f);
  manager->Init();
  EXPECT_EQ(manager->currentBgm(), nullptr);
  manager->PlayBgm(&track);
  EXPECT_EQ(manager->currentBgm(), &track);
  EXPECT_EQ(bgm->clip(), &twoSeconds);
  EXPECT_FLOAT_EQ(bgm->volume(), 0.5f);
  Run(1.0f);
  manager->PlayBgm(&track);
  Run(1.0f);
  // A restart one second in would still be playing: the one play ran its two seconds.
  EXPECT_FALSE(bgm->isPlaying());
  // Once it has ended, starting it plays it again from the beginning.
  manager->PlayBgm(&track);
  EXPECT_TRUE(bgm->isPlaying());

  manager->PlayBgm(&other);
  EXPECT_EQ(manager->currentBgm(), &other);
  EXPECT_EQ(bgm->clip(), &half);
  EXPECT_FLOAT_EQ(bgm->volume(), 1.0f);
  EXPECT_TRUE(bgm->isPlaying());
}

TEST_F(AudioManagerTest, VolumesFollowThePreferenceStore) {
  prefs.SetBgmVolume(0.0f);
  prefs.SetSfxVolume(0.0f);
  AudioSO& track = Sound("track", &twoSeconds, 0.5f);
  manager->Init();
  manager->PlayBgm(&track);
  EXPECT_FLOAT_EQ(bgm->volume(), 0.0f);
  manager->PlaySfx(&jump);
  EXPECT_FLOAT_EQ(SourceOf(jump)->volume(), 0.0f);

  // The sound switch turns both back on.
  prefs.SetBgmVolume(1.0f);
  prefs.SetSfxVolume(1.0f);
  manager->UpdateBgmVolume();
  manager->UpdateSfxVolume();
  EXPECT_FLOAT_EQ(bgm->volume(), 0.5f);
  EXPECT_FLOAT_EQ(SourceOf(jump)->volume(), 0.8f);
  manager->PlaySfx(&charge);
  Run(0.5f);  // the jump is done, the charge loops
  ASSERT_EQ(manager->sfxAudioDatas().size(), 1u);
  EXPECT_FLOAT_EQ(SourceOf(charge)->volume(), 0.4f);

  // And off again: the playing sounds fall silent.
  prefs.SetBgmVolume(0.0f);
  prefs.SetSfxVolume(0.0f);
  manager->UpdateBgmVolume();
  manager->UpdateSfxVolume();
  EXPECT_FLOAT_EQ(bgm->volume(), 0.0f);
  EXPECT_FLOAT_EQ(SourceOf(charge)->volume(), 0.0f);
}

TEST_F(AudioManagerTest, PlayingALoopingSoundAgainReplacesTheOldPlay) {
  manager->Init();
  for (const float replayAfter : {0.25f, 1.0f}) {  // in the first clip, and while looping
    SCOPED_TRACE(replayAfter);
    manager->PlaySfx(&charge);
    Run(replayAfter);
    manager->PlaySfx(&charge);
    AudioSource* source = SourceOf(charge);
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(manager->loopAudioSources().at("charge"), source);
    EXPECT_EQ(Pool().inUseCount(), 1);
    EXPECT_EQ(audio.playingCount(), 1u);
    // The new play keeps its own timing: the old play's switch time goes by unnoticed.
    EXPECT_EQ(source->clip(), &half);
    Run(0.375f);
    EXPECT_FALSE(source->loop());
    engine.Tick(FRAME);
    EXPECT_EQ(source->clip(), &quarter);
    EXPECT_TRUE(source->loop());

    manager->StopSfx(&charge);
    // Nothing keeps looping out of reach.
    EXPECT_EQ(audio.playingCount(), 0u);
    EXPECT_EQ(Pool().inUseCount(), 0);
    EXPECT_TRUE(manager->sfxAudioDatas().empty());
    Run(1.0f);
    EXPECT_EQ(audio.playingCount(), 0u);
  }
}

TEST_F(AudioManagerTest, ASourceTakenBackAtTheBoundBelongsToItsNewSound) {
  manager->Init();
  // The charge takes the first source and the jumps all the others.
  manager->PlaySfx(&charge);
  AudioSource* chargeSource = SourceOf(charge);
  for (int i = 1; i < AudioManager::SFX_POOL_LIMIT; ++i) {
    manager->PlaySfx(&jump);
  }
  ASSERT_EQ(Pool().inUseCount(), AudioManager::SFX_POOL_LIMIT);
  Run(0.25f);

  // The pool hands the oldest source in use, the charge's, to the fanfare.
  manager->PlaySfx(&fanfare);
  ASSERT_EQ(SourceOf(fanfare), chargeSource);
  EXPECT_EQ(SourceOf(charge), nullptr);
  EXPECT_TRUE(manager->loopAudioSources().empty());
  EXPECT_EQ(manager->sfxAudioDatas().size(),
            static_cast<std::size_t>(AudioManager::SFX_POOL_LIMIT));

  // The charge's switch time passes: its old routine neither loops nor frees the source.
  Run(0.5f);
  EXPECT_EQ(Pool().inUseCount(), 1);
  EXPECT_TRUE(chargeSource->gameObject().activeSelf());
  EXPECT_TRUE(chargeSource->isPlaying());
  EXPECT_EQ(chargeSource->clip(), &twoSeconds);
  EXPECT_FALSE(chargeSource->loop());
  // Stopping the charge does not touch what its old source plays now.
  manager->StopSfx(&charge);
  EXPECT_TRUE(chargeSource->isPlaying());
  EXPECT_EQ(SourceOf(fanfare), chargeSource);

  // A jump that took over a jump's source at the bound is not freed by the old jump's end.
  for (int i = 1; i < AudioManager::SFX_POOL_LIMIT; ++i) {
    manager->PlaySfx(&jump);
  }
  Run(0.25f);
  manager->PlaySfx(&fanfare);  // the bound: takes the oldest, the fanfare's own source
  manager->PlaySfx(&jump);     // takes the oldest jump's source, 0.25 s into its sound
  EXPECT_EQ(Pool().inUseCount(), AudioManager::SFX_POOL_LIMIT);
  Run(0.25f);  // the old jumps end
  EXPECT_EQ(Pool().inUseCount(), 2);
  ASSERT_NE(SourceOf(jump), nullptr);
  EXPECT_TRUE(SourceOf(jump)->isPlaying());
  Run(0.25f);  // and now the new one
  EXPECT_EQ(SourceOf(jump), nullptr);
  Run(2.0f);
  EXPECT_EQ(Pool().inUseCount(), 0);
  EXPECT_TRUE(manager->sfxAudioDatas().empty());
}

TEST_F(AudioManagerTest, StoppingWhatIsNotLoopingOnlyLogsItsName) {
  manager->Init();
  manager->PlaySfx(&jump);
  LogCapture log;
  manager->StopSfx(&jump);
  manager->StopSfx(&charge);
  ASSERT_EQ(log.lines().size(), 2u);
  EXPECT_EQ(log.lines()[0].text, "jump");
  EXPECT_EQ(log.lines()[1].text, "charge");
  EXPECT_TRUE(SourceOf(jump)->isPlaying());

  // Calls without a sound are logged and change nothing.
  log.Clear();
  AudioSO& silent = Sound("silent", nullptr, 1.0f);
  manager->PlaySfx(nullptr);
  manager->PlaySfx(&silent);
  manager->StopSfx(nullptr);
  manager->PlayBgm(&silent);
  EXPECT_EQ(log.lines().size(), 4u);
  EXPECT_EQ(manager->sfxAudioDatas().size(), 1u);
  EXPECT_EQ(manager->currentBgm(), nullptr);
}

}  // namespace
