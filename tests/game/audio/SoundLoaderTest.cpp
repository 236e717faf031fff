/*
 * Exercises SoundLoader by feeding it JSON sound lists and checking the AudioSO and AudioClip
 * objects that end up in the engine's asset store. Three of the tests load inline JSON against
 * small files written to a temporary folder, while the last loads the game's real asset folder.
 * Results come back as a DataLoadResult whose errors make ok() false and whose warnings do not.
 * Sounds stay in the store after a load, so later loads through the same engine see the earlier
 * names.
 */
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/app/Engine.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "game/audio/AudioSO.h"
#include "game/audio/SoundLoader.h"
#include "tests/engine/audio/WavFile.h"
#include "tests/engine/storage/ScopedEnv.h"
#include "tests/engine/storage/TempDir.h"

namespace {

using game::AudioSO;
using game::SoundLoader;
using protocol::DataLoadResult;

// GoogleTest builds a new fixture for each test, so a test starts with its own folder and an asset
// store holding no sounds from another test.
class SoundLoaderTest : public ::testing::Test {
 protected:
  SoundLoaderTest() {
    // The length is frames divided by frequency: 4000 / 8000 gives 0.5 s here, and 2000 / 8000
    // gives 0.25 s for the next file. The tests compare clip lengths with these values.
    testing_support::WriteWav(dir / "half.wav", {.frequency = 8000, .frames = 4000});
    testing_support::WriteWav(dir / "quarter.wav", {.frequency = 8000, .frames = 2000});
    // The name ends in .wav but the content is plain text, so the file is found and the failure
    // comes from reading it.
    testing_support::WriteAll(dir / "broken.wav", "not a sound at all");
  }

  // The second argument is only the label that starts each message; the JSON comes from the text,
  // and clip names are looked up in the temporary folder.
  DataLoadResult Load(const std::string& text) {
    return SoundLoader::Load(text, "sounds.json", dir.path(), audio, engine.assets());
  }

  std::vector<AudioSO*> Sounds() { return engine.assets().FindAll<AudioSO>(); }

  // Members are built in this order and destroyed in reverse: audio takes a reference to engine,
  // so engine must come first and outlive it.
  testing_support::TempDir dir;
  engine::Engine engine;
  engine::AudioSystem audio{engine};
};

TEST_F(SoundLoaderTest, ReadsDefinitionsAndSharesTheirClips) {
  const DataLoadResult result = Load(R"({ "sounds": [
      { "name": "charge", "audio_clip": "half.wav", "volume": 0.8,
        "second_half_looping_clip": "quarter.wav", "second_half_looping_clip_volume": 0.25 },
      { "name": "jump", "audio_clip": "half.wav" },
      { "name": "tap", "audio_clip": "quarter.wav", "volume": 0,
        "second_half_looping_clip_volume": 0.5 } ] })");
  // The streamed message is evaluated only when the check fails, so front() is not called on the
  // empty error list of a good load.
  ASSERT_TRUE(result.ok()) << result.errors.front();
  ASSERT_EQ(result.warnings.size(), 1u);
  EXPECT_EQ(result.warnings[0],
            "sounds.json: sounds[2].second_half_looping_clip_volume: has no effect without "
            "second_half_looping_clip");

  const AudioSO* charge = engine.assets().Find<AudioSO>("charge");
  const AudioSO* jump = engine.assets().Find<AudioSO>("jump");
  const AudioSO* tap = engine.assets().Find<AudioSO>("tap");
  ASSERT_TRUE(charge && jump && tap);
  ASSERT_NE(charge->audioClip, nullptr);
  EXPECT_FLOAT_EQ(charge->audioClip->length(), 0.5f);
  EXPECT_FLOAT_EQ(charge->volume, 0.8f);
  ASSERT_TRUE(charge->HasSecondHalfLoopingClip());
  EXPECT_FLOAT_EQ(charge->secondHalfLoopingClip->length(), 0.25f);
  EXPECT_FLOAT_EQ(charge->secondHalfLoopingClipVolume, 0.25f);
  // This compares pointers, not contents: two sounds naming the same file must share one clip
  // object.
  EXPECT_EQ(jump->audioClip, charge->audioClip);
  // A missing volume becomes 1, whereas the explicit 0 of "tap" below must survive and not be
  // taken for missing.
  EXPECT_FLOAT_EQ(jump->volume, 1.0f);
  EXPECT_FALSE(jump->HasSecondHalfLoopingClip());
  EXPECT_EQ(tap->audioClip, charge->secondHalfLoopingClip);
  EXPECT_FLOAT_EQ(tap->volume, 0.0f);
  // Four references to clips, two to each file, leave just two clips in the store.
  EXPECT_EQ(engine.assets().FindAll<engine::AudioClip>().size(), 2u);
}

TEST_F(SoundLoaderTest, ABrokenDocumentNamesTheFieldAndLoadsNothing) {
  struct Case {
    const char* text;
    // Start of an expected message, naming the field by its path; the index counts from 0, so a
    // repeated name is reported at sounds[1].
    const char* error;
  };
  const Case cases[] = {
      {"{", "sounds.json: malformed JSON"},
      {"[]", "sounds.json: must be a JSON object"},
      {"{}", "sounds.json: sounds: missing"},
      {R"({"sounds": []})", "sounds.json: sounds: must list at least one sound"},
      {R"({"sounds": [3]})", "sounds.json: sounds[0]: must be a JSON object"},
      {R"({"sounds": [{"audio_clip": "half.wav"}]})", "sounds.json: sounds[0].name: missing"},
      {R"({"sounds": [{"name": "", "audio_clip": "half.wav"}]})",
       "sounds.json: sounds[0].name: must not be empty"},
      {R"({"sounds": [{"name": "a", "audio_clip": "half.wav"},
                      {"name": "a", "audio_clip": "half.wav"}]})",
       R"(sounds.json: sounds[1].name: sound "a" is defined twice)"},
      {R"({"sounds": [{"name": "a"}]})", "sounds.json: sounds[0].audio_clip: missing"},
      {R"({"sounds": [{"name": "a", "audio_clip": 5}]})",
       "sounds.json: sounds[0].audio_clip: must be a text"},
      {R"({"sounds": [{"name": "a", "audio_clip": "nope.wav"}]})",
       R"(sounds.json: sounds[0].audio_clip: no sound file "nope.wav" in )"},
      {R"({"sounds": [{"name": "a", "audio_clip": "../half.wav"}]})",
       R"(sounds.json: sounds[0].audio_clip: "../half.wav" must be a plain file name)"},
      // A file that fails to load keeps the good sounds before it out too.
      {R"({"sounds": [{"name": "a", "audio_clip": "half.wav"},
                      {"name": "b", "audio_clip": "broken.wav"}]})",
       R"(sounds.json: sounds[1].audio_clip: "broken.wav" does not read as a WAV or Ogg Vorbis)"},
      {R"({"sounds": [{"name": "a", "audio_clip": "half.wav", "volume": 1.5}]})",
       "sounds.json: sounds[0].volume: must be between 0 and 1"},
      {R"({"sounds": [{"name": "a", "audio_clip": "half.wav", "volume": -0.1}]})",
       "sounds.json: sounds[0].volume: must be between 0 and 1"},
      {R"({"sounds": [{"name": "a", "audio_clip": "half.wav", "volume": "loud"}]})",
       "sounds.json: sounds[0].volume: must be a number"},
      {R"({"sounds": [{"name": "a", "audio_clip": "half.wav",
                       "second_half_looping_clip": "gone.wav"}]})",
       R"(sounds.json: sounds[0].second_half_looping_clip: no sound file "gone.wav")"},
      {R"({"sounds": [{"name": "a", "audio_clip": "half.wav", "loop_clip": "quarter.wav"}]})",
       R"(sounds.json: sounds[0]: unknown key "loop_clip")"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    engine::LogCapture log;
    const DataLoadResult result = Load(c.text);
    EXPECT_FALSE(result.ok());
    bool found = false;
    for (const std::string& error : result.errors) {
      // Matching the start lets a case leave out a changing tail, such as the temporary folder
      // after "in ". One matching error is enough, and others may stand beside it.
      found = found || error.starts_with(c.error);
    }
    EXPECT_TRUE(found) << (result.errors.empty() ? "no error" : result.errors.front());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.error));
    // The cases share one asset store, so a sound "a" left behind by one case would also disturb
    // the later cases that define "a".
    EXPECT_TRUE(Sounds().empty());
  }
}

TEST_F(SoundLoaderTest, ASecondLoadOfTheSameNamesIsRefused) {
  const std::string text = R"({"sounds": [{"name": "jump", "audio_clip": "half.wav"}]})";
  ASSERT_TRUE(Load(text).ok());
  // The name now clashes with the store, not with another entry of the document, which has its own
  // message, "is defined twice".
  const DataLoadResult again = Load(text);
  ASSERT_EQ(again.errors.size(), 1u);
  EXPECT_EQ(again.errors[0], R"(sounds.json: sounds[0].name: a sound "jump" is already loaded)");
  EXPECT_EQ(Sounds().size(), 1u);
}

TEST_F(SoundLoaderTest, TheGamesSoundsLoadWithEveryFilePresent) {
  const std::filesystem::path assets = SKYLEAP_ASSET_DIR;
  const DataLoadResult result = SoundLoader::LoadFile(assets / "data" / "sounds.json",
                                                      assets / "sounds", audio, engine.assets());
  ASSERT_TRUE(result.ok()) << result.errors.front();
  EXPECT_TRUE(result.warnings.empty());

  for (const char* name : {"charge", "jump", "landing", "death", "win", "score", "gacha_highlight",
                           "menu_open", "menu_close", "button", "bgm"}) {
    SCOPED_TRACE(name);
    const AudioSO* sound = engine.assets().Find<AudioSO>(name);
    ASSERT_NE(sound, nullptr);
    ASSERT_NE(sound->audioClip, nullptr);
    EXPECT_GT(sound->audioClip->length(), 0.0f);
    // Converting to std::string compares the characters; == on two const char pointers would
    // compare addresses.
    EXPECT_EQ(sound->HasSecondHalfLoopingClip(), std::string(name) == "charge");
  }
  // Dereferencing is fine here because the loop above ends the test if "bgm" is not found.
  const AudioSO& bgm = *engine.assets().Find<AudioSO>("bgm");
  EXPECT_GE(bgm.audioClip->length(), 8.0f);
  EXPECT_LE(bgm.audioClip->length(), 16.0f);
  EXPECT_GT(engine.assets().Find<AudioSO>("charge")->secondHalfLoopingClip->length(), 0.0f);

  // Every file of the folder is some sound's: none is left behind by a rename.
  std::map<std::string, float> lengths;
  // Filled from the first load, this map serves twice: for the folder check by name and for the
  // length comparison at the end.
  for (const engine::AudioClip* clip : engine.assets().FindAll<engine::AudioClip>()) {
    lengths[clip->name()] = clip->length();
  }
  for (const auto& entry : std::filesystem::directory_iterator(assets / "sounds")) {
    EXPECT_TRUE(lengths.contains("sounds/" + entry.path().filename().string()))
        << entry.path().filename();
  }

  // The mixer decodes every file, to the length the headers promise.
  testing_support::ScopedEnv driver{"SDL_AUDIODRIVER", "dummy"};
  // A second engine has its own asset store, as loading the same names into the first would be
  // refused. Being declared after the environment variable's guard, it and the device are gone
  // before the old value returns.
  engine::Engine heard;
  engine::AudioSystem device{heard};
  ASSERT_TRUE(device.OpenDevice());
  ASSERT_TRUE(SoundLoader::LoadFile(assets / "data" / "sounds.json", assets / "sounds", device,
                                    heard.assets())
                  .ok());
  for (const engine::AudioClip* clip : heard.assets().FindAll<engine::AudioClip>()) {
    SCOPED_TRACE(clip->name());
    EXPECT_TRUE(clip->hasSamples());
    // Both loads read the same document and folder, so each clip name must already be a key; at()
    // throws if one is not.
    EXPECT_NEAR(clip->length(), lengths.at(clip->name()), 0.001f);
  }
}

}  // namespace
