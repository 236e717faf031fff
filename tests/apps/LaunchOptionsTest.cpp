/*
 * Checks the game's start-up at two levels. The first tests call ParseLaunchOptions directly and
 * look at the options or the error it returns; the last two start the built game through the shell
 * and look at its exit status, which needs the binary to exist under SKYLEAP_BINARY_DIR. A refused
 * command line gives no options and a non-empty error.
 */
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "apps/skyleap/LaunchOptions.h"

namespace {

TEST(LaunchOptions, ParsesEveryOption) {
  const auto r =
      app::ParseLaunchOptions({"--headless", "--seed", "42", "--screen", "720x1280", "--data-dir",
                               "/tmp/x", "--frames", "3", "--script", "-", "--autoplay"});
  // Asserted, not expected: the lines below dereference the options, which is undefined when they
  // are empty.
  ASSERT_TRUE(r.options) << r.error;
  EXPECT_TRUE(r.options->headless);
  EXPECT_EQ(*r.options->seed, 42u);
  EXPECT_EQ(r.options->screenWidth, 720);
  EXPECT_EQ(r.options->screenHeight, 1280);
  EXPECT_EQ(r.options->dataDir, "/tmp/x");
  EXPECT_EQ(r.options->frames, 3);
  EXPECT_EQ(r.options->script, "-");
  EXPECT_TRUE(r.options->autoplay);
}

TEST(LaunchOptions, TheServerComesFromTheCommandLineOrTheEnvironment) {
  // The same two steps in order: the arguments are parsed first, then the environment's value is
  // applied to that result in place. A null `env` stands for a variable that is not set.
  auto parse = [](std::vector<std::string> args, const char* env) {
    app::ParseResult r = app::ParseLaunchOptions(args);
    app::ApplyServerEnvironment(r, env);
    return r;
  };
  EXPECT_EQ(parse({"--server", "http://127.0.0.1:9002"}, nullptr).options->server,
            "http://127.0.0.1:9002");
  EXPECT_EQ(parse({"--server", "https://a.example"}, "http://127.0.0.1:1").options->server,
            "https://a.example")
      << "the command line wins";
  EXPECT_EQ(parse({}, "http://127.0.0.1:1").options->server, "http://127.0.0.1:1");
  EXPECT_EQ(parse({}, "").options->server, "") << "empty: offline";
  EXPECT_EQ(parse({}, nullptr).options->server, "");
  // In turn: a scheme that is not http or https, no scheme, no host, a path with no host before
  // it, and a space in the host.
  for (const char* bad : {"ftp://x", "127.0.0.1:9002", "http://", "http:///x", "http://a b"}) {
    EXPECT_FALSE(parse({"--server", bad}, nullptr).options) << bad;
    // A bad value from the environment takes away options that had parsed well, and the error
    // names the variable, since the user typed nothing wrong on the command line.
    const app::ParseResult fromEnv = parse({}, bad);
    EXPECT_FALSE(fromEnv.options) << bad;
    EXPECT_NE(fromEnv.error.find("SKYLEAP_SERVER"), std::string::npos);
  }
}

TEST(LaunchOptions, RefusesBadInput) {
  // Covers missing values, empty ones and malformed ones. "12abc" must not pass as 12, 99999999999
  // is too large for 32 bits, and "0x100" is a width of 0 by a height of 100, not a hex number.
  const std::vector<std::vector<std::string>> bad = {
      {"--bogus"},
      {"--seed"},
      {"--seed", "-1"},
      {"--seed", "12abc"},
      {"--seed", "99999999999"},
      {"--screen", "0x100"},
      {"--screen", "100"},
      {"--screen", "axb"},
      {"--screen", "100x"},
      {"--data-dir"},
      {"--data-dir", ""},
      {"--frames", "-2"},
      {"--script"},
      {"--script", ""},
  };
  for (const auto& args : bad) {
    const auto r = app::ParseLaunchOptions(args);
    EXPECT_FALSE(r.options) << args[0];
    EXPECT_FALSE(r.error.empty());
  }
}

TEST(LaunchOptions, VideoAdsSimulation) {
  const auto defaults = app::ParseLaunchOptions({});
  ASSERT_TRUE(defaults.options);
  EXPECT_EQ(defaults.options->ads, engine::AdOutcome::Ready);
  EXPECT_FLOAT_EQ(defaults.options->adsDelay, 0.5f);

  // The names are matched in lower case only: "READY" is among the refused ones below.
  const std::vector<std::pair<std::string, engine::AdOutcome>> modes = {
      {"ready", engine::AdOutcome::Ready},
      {"never", engine::AdOutcome::Never},
      {"fail", engine::AdOutcome::Fail},
      {"skip", engine::AdOutcome::Skip},
  };
  for (const auto& [text, outcome] : modes) {
    const auto r = app::ParseLaunchOptions({"--ads", text, "--ads-delay", "2.25"});
    ASSERT_TRUE(r.options) << r.error;
    EXPECT_EQ(r.options->ads, outcome) << text;
    EXPECT_FLOAT_EQ(r.options->adsDelay, 2.25f);
  }
  // Zero is a valid delay, distinct from the 0.5 used when the option is left out.
  const auto zero = app::ParseLaunchOptions({"--ads-delay", "0"});
  ASSERT_TRUE(zero.options);
  EXPECT_EQ(zero.options->adsDelay, 0.0f);

  // The delay has an upper limit below 3601 seconds, and like the console's numbers it takes no
  // sign, exponent, nan or inf.
  const std::vector<std::vector<std::string>> bad = {
      {"--ads"},
      {"--ads", "READY"},
      {"--ads", "sometimes"},
      {"--ads-delay"},
      {"--ads-delay", "-1"},
      {"--ads-delay", "abc"},
      {"--ads-delay", ""},
      {"--ads-delay", "nan"},
      {"--ads-delay", "inf"},
      {"--ads-delay", "1e3"},
      {"--ads-delay", "3601"},
      {"--ads-delay", "+1"},
  };
  for (const auto& args : bad) {
    const auto r = app::ParseLaunchOptions(args);
    EXPECT_FALSE(r.options) << args[0] << " " << (args.size() > 1 ? args[1] : "");
    EXPECT_FALSE(r.error.empty());
  }
}

// The built game answers --help, --version and a bad option with the right exit status.
TEST(LaunchOptions, GameBinaryExitStatus) {
  const std::string game = std::string(SKYLEAP_BINARY_DIR) + "/apps/skyleap/skyleap";
  // std::system returns a wait status, not the exit code, so WEXITSTATUS must unpack it: exit code
  // 2 arrives as 512 on Linux.
  auto run = [&](const std::string& args) {
    const int status = std::system((game + " " + args + " >/dev/null 2>&1").c_str());
    return WEXITSTATUS(status);
  };
  EXPECT_EQ(run("--help"), 0);
  EXPECT_EQ(run("--version"), 0);
  EXPECT_EQ(run("--bogus"), 2);
  EXPECT_EQ(run("--screen 0x0"), 2);
  const std::string dataDir = ::testing::TempDir() + "skyleap-launch";
  // --frames ends the run by itself; no script is there to quit it.
  EXPECT_EQ(run("--headless --frames 5 --data-dir " + dataDir), 0);
  // No folder can be made under /proc, even by root, so this fails whoever runs the tests.
  EXPECT_EQ(run("--headless --frames 1 --data-dir /proc/no-such-folder"), 1)
      << "an unusable data folder is refused, not a crash";
}

// The automation console's exit status reaches the shell: 0 at the end of a good script, 2 for a
// bad line (reported on stderr with its number), 1 for a script that cannot be read.
TEST(LaunchOptions, ConsoleExitStatus) {
  const std::string game = std::string(SKYLEAP_BINARY_DIR) + "/apps/skyleap/skyleap";
  const std::string dir = ::testing::TempDir() + "skyleap-console-status";
  // Beside the data folder, not in it: the shell opens this file before the game starts, when the
  // folder may not exist yet.
  const std::string errors = dir + "-errors.txt";
  auto run = [&](const std::string& script) {
    // The script's \\n reaches the shell as a backslash and an n, which printf turns into a line
    // end. A pipeline's status is that of its last command, here the game. The errors file is
    // emptied at each run, so stderrText shows the latest one.
    const std::string command = "printf '" + script + "' | " + game +
                                " --headless --screen 270x480 --data-dir " + dir +
                                " --script - >/dev/null 2>" + errors;
    return WEXITSTATUS(std::system(command.c_str()));
  };
  auto stderrText = [&] {
    std::ifstream in(errors);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  EXPECT_EQ(run("state\\nstep 2\\n"), 0);
  // The first line is good, so the reported number must be 2.
  EXPECT_EQ(run("state\\nwait soon\\n"), 2);
  EXPECT_NE(stderrText().find("error: line 2: wait needs seconds"), std::string::npos)
      << stderrText();
  const std::string missing = game + " --headless --data-dir " + dir + " --script /no/such/script";
  EXPECT_EQ(WEXITSTATUS(std::system((missing + " >/dev/null 2>&1").c_str())), 1);
}

}  // namespace
