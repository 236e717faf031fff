/*
 * Loads sound files through AudioSystem::LoadClip and compares each clip's length in seconds with
 * a value worked out beforehand. One table of generated WAV files goes through CheckLengths twice:
 * first with no device open, then after OpenDevice on SDL's dummy driver, so both ways of finding
 * a length must agree within their own tolerance. Files that cannot be loaded must give a null
 * pointer, a single error line and no asset. Each test builds its own Engine and, where it loads
 * files, its own AudioSystem and TempDir, so nothing carries over.
 */
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "engine/app/Engine.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "tests/engine/audio/WavFile.h"
#include "tests/engine/storage/ScopedEnv.h"
#include "tests/engine/storage/TempDir.h"

namespace {

using engine::AudioClip;
using engine::AudioSystem;
using engine::LogCapture;
using engine::LogLevel;
using testing_support::TempDir;
using testing_support::WavParams;
using testing_support::WriteWav;

// `what` is the trace text, the clip's name and the stem of the file name, so it must be unique in
// the table and valid in a path.
struct LengthCase {
  const char* what;
  WavParams params;
  float length;
};

// The length is frames / frequency, whatever the channels or sample size: 33075 / 44100 = 0.75.
// Fields left out keep the WavParams defaults, so the file cut short is 2000 / 8000 = 0.25 s
// although its header claims 8000 frames, a full second.
const LengthCase kLengthCases[] = {
    {"8 kHz mono 16-bit", {.frequency = 8000, .frames = 4000}, 0.5f},
    {"44.1 kHz stereo 16-bit", {.frequency = 44100, .channels = 2, .frames = 33075}, 0.75f},
    {"22.05 kHz mono 8-bit", {.frequency = 22050, .bitsPerSample = 8, .frames = 2205}, 0.1f},
    {"48 kHz stereo float",
     {.frequency = 48000, .channels = 2, .bitsPerSample = 32, .frames = 12000, .isFloat = true},
     0.25f},
    {"odd-sized chunk before the data", {.frames = 8000, .extraChunk = "INFOabc"}, 1.0f},
    {"file cut short plays what it holds", {.frames = 2000, .declaredFrames = 8000}, 0.25f},
    {"no samples at all", {.frames = 0}, 0.0f},
};

// Loads each case's file with `audio` and checks its length.
void CheckLengths(AudioSystem& audio, const TempDir& dir, float tolerance) {
  for (const auto& c : kLengthCases) {
    SCOPED_TRACE(c.what);
    const auto file = dir / (std::string(c.what) + ".wav");
    WriteWav(file, c.params);
    AudioClip* clip = audio.LoadClip(c.what, file);
    ASSERT_NE(clip, nullptr);
    EXPECT_NEAR(clip->length(), c.length, tolerance);
    EXPECT_EQ(clip->name(), c.what);
  }
}

TEST(AudioClip, NullModeReadsTheLengthFromTheWavHeader) {
  engine::Engine e;
  AudioSystem audio(e);
  TempDir dir;
  // Nothing is resampled without a device, so only float rounding has to be allowed for.
  CheckLengths(audio, dir, 1e-6f);
  // An empty data chunk still gives a clip that can be found by name; it is not treated as a
  // broken file.
  EXPECT_FALSE(e.assets().Find<AudioClip>("no samples at all")->hasSamples());
}

TEST(AudioClip, DeviceModeLengthIsTheDecodedBytesOverTheDeviceRate) {
  // Must be set before OpenDevice, which would otherwise look for real sound hardware.
  testing_support::ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  engine::Engine e;
  AudioSystem audio(e);
  ASSERT_TRUE(audio.OpenDevice());
  EXPECT_GE(audio.mixerChannels(), 128);
  TempDir dir;
  // Resampled to the device's rate: equal to within a few samples.
  CheckLengths(audio, dir, 1e-3f);
  EXPECT_TRUE(e.assets().Find<AudioClip>("8 kHz mono 16-bit")->hasSamples());
}

// A real Ogg Vorbis file, made by the sound tool the project installs.
TEST(AudioClip, OggVorbisLengthIsKnownInBothModes) {
  TempDir dir;
  const auto file = dir / "tone.ogg";
  // Stereo at 44.1 kHz for 0.6 s. The path is quoted for the shell, and sox's complaints are
  // hidden because a failure only skips the test.
  const std::string command =
      "sox -n -r 44100 -c 2 '" + file.string() + "' synth 0.6 sine 440 vol 0.2 2>/dev/null";
  // The status is also non-zero when the shell finds no sox at all; the second check catches a run
  // that reports success but leaves no file.
  if (std::system(command.c_str()) != 0 || !std::filesystem::exists(file)) {
    GTEST_SKIP() << "sox cannot write Ogg Vorbis here";
  }
  {
    // The block destroys this engine and its audio system before the device half starts. 1e-4 s is
    // about 4 samples at 44.1 kHz; the device half allows 2e-3 s.
    engine::Engine e;
    AudioSystem audio(e);
    AudioClip* clip = audio.LoadClip("tone", file);
    ASSERT_NE(clip, nullptr);
    EXPECT_NEAR(clip->length(), 0.6f, 1e-4f);
  }
  testing_support::ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  engine::Engine e;
  AudioSystem audio(e);
  ASSERT_TRUE(audio.OpenDevice());
  AudioClip* clip = audio.LoadClip("tone", file);
  ASSERT_NE(clip, nullptr);
  EXPECT_NEAR(clip->length(), 0.6f, 2e-3f);
}

TEST(AudioClip, MissingOrBrokenFilesAreALogLineAndANullClip) {
  TempDir dir;
  // The length is given because the literal holds zero bytes, which would end a C string early: 4
  // + 4 + 4 = 12.
  const std::string riffOnly("RIFF\x04\0\0\0WAVE", 12);
  std::string noData = testing_support::WavBytes({});
  // The default header is 12 bytes of RIFF and WAVE, 24 of "fmt " and 8 of data chunk header;
  // cutting at 36 drops the last of these and all samples.
  noData.resize(44 - 8);  // the header up to, not including, the data chunk
  std::string zeroRate = testing_support::WavBytes({.frequency = 0});
  const struct {
    const char* name;
    std::string bytes;  // empty: the file is not created
  } cases[] = {
      {"missing.wav", {}},
      {"text.wav", "this is not a sound"},
      {"riff-only.wav", riffOnly},
      {"no-data.wav", noData},
      {"zero-rate.wav", zeroRate},
      {"not-vorbis.ogg", std::string("OggS\0\x02", 6) + std::string(40, '\0')},
      {"empty.ogg", "OggS"},
  };
  for (const auto& c : cases) {
    if (!c.bytes.empty()) {
      std::ofstream(dir / c.name, std::ios::binary) << c.bytes;
    }
  }
  // The path exists, but it is a directory, so checking for existence alone would not reject it.
  std::filesystem::create_directory(dir / "folder.wav");

  for (const bool device : {false, true}) {
    SCOPED_TRACE(device ? "device" : "null");
    testing_support::ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    // A new engine for each mode, so the asset count below starts from zero.
    engine::Engine e;
    AudioSystem audio(e);
    if (device) {
      ASSERT_TRUE(audio.OpenDevice());
    }
    // These names repeat the table and add the folder; a new case has to be entered in both
    // places.
    for (const char* name : {"missing.wav", "text.wav", "riff-only.wav", "no-data.wav",
                             "zero-rate.wav", "not-vorbis.ogg", "empty.ogg", "folder.wav"}) {
      SCOPED_TRACE(name);
      // Made anew for each file and after OpenDevice, so the count of exactly one line covers this
      // load alone.
      LogCapture log;
      EXPECT_EQ(audio.LoadClip(name, dir / name), nullptr);
      ASSERT_EQ(log.lines().size(), 1u);
      EXPECT_EQ(log.lines()[0].level, LogLevel::Error);
      EXPECT_NE(log.lines()[0].text.find("Unable to load audio clip"), std::string::npos);
      EXPECT_NE(log.lines()[0].text.find(name), std::string::npos);
    }
    EXPECT_EQ(e.assets().size(), 0u);
  }
}

TEST(AudioClip, ALengthIsNeverNegativeOrNotANumber) {
  EXPECT_EQ(AudioClip(-1.0f).length(), 0.0f);
  // NaN compares unequal even to itself, so this fails if the NaN gets through.
  EXPECT_EQ(AudioClip(std::numeric_limits<float>::quiet_NaN()).length(), 0.0f);
  EXPECT_EQ(AudioClip(1.25f).length(), 1.25f);
}

}  // namespace
