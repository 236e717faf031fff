// Start-up, stage entry and frames in a window, in one run.
//
// Starts, each timed to the first frame (the first line the program prints after it) and to the
// exit: the bare SDL start (BareSdlStart: SDL's video and events on the dummy driver, the game's
// Latin font, a 1080 × 1920 software target, one frame), the same program linked with every
// library the game loads, `skyleap --version` (the game loading its libraries and nothing else),
// and `skyleap --headless --screen 1080x1920` running `state` and `quit`, first with an empty
// raster cache (the first-ever start), then warm. Stage entry: in this process, the game headless
// at 1080 × 1920 on the warm cache, each stage 1–31 made current and laid out as the console's
// `stage N` does, plus the frame after it; twice, the second pass finding every picture in
// memory. Window: when Xvfb is installed, the game in a window enters stages 1–31 twice, playing
// each for 20 frames, and `state` gives the longest frame of each; the game runs twice, the first
// filling the cache at the window's scale. Wall times; medians of several runs where it says so.
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "apps/skyleap/LaunchOptions.h"
#include "apps/skyleap/Platform.h"
#include "engine/core/Log.h"
#include "game/core/GameEvent.h"
#include "game/gameplay/GameStateSO.h"
#include "game/scene/GameSceneBuilder.h"
#include "game/scene/SceneChannels.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

constexpr int REPEATS = 5;
constexpr int STAGES = 31;

double MsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

struct Timing {
  double firstLineMs = -1.0;  // until the child's first line of output
  double exitMs = -1.0;       // until it exited; both negative when it failed
};

// Starts args[0] with args; -1 when it could not be started.
pid_t Spawn(const std::vector<std::string>& args, const posix_spawn_file_actions_t& actions) {
  std::vector<char*> argv;
  for (const std::string& arg : args) {
    argv.push_back(const_cast<char*>(arg.c_str()));
  }
  argv.push_back(nullptr);
  pid_t pid = -1;
  return posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0 ? pid : -1;
}

// Wall times of a child process from spawn to its first line on stdout and to its exit; what it
// printed is kept in output when one is given.
Timing TimeProcess(const std::vector<std::string>& args, std::string* output = nullptr) {
  int out[2];
  if (pipe2(out, O_CLOEXEC) != 0) {
    return {};
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  const Clock::time_point start = Clock::now();
  const pid_t pid = Spawn(args, actions);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  Timing timing;
  char buffer[4096];
  ssize_t got = 0;
  while (pid > 0 && (got = read(out[0], buffer, sizeof buffer)) != 0) {
    if (got < 0) {
      if (errno == EINTR) {
        continue;
      }
      break;
    }
    if (output != nullptr) {
      output->append(buffer, static_cast<std::size_t>(got));
    }
    if (timing.firstLineMs < 0 && std::memchr(buffer, '\n', static_cast<std::size_t>(got))) {
      timing.firstLineMs = MsSince(start);
    }
  }
  close(out[0]);
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) ||
      WEXITSTATUS(status) != 0) {
    return {};
  }
  timing.exitMs = MsSince(start);
  return timing;
}

// Medians of REPEATS runs; negative when any run failed.
Timing MedianRun(const std::vector<std::string>& args) {
  std::vector<double> first;
  std::vector<double> exit;
  for (int i = 0; i < REPEATS; ++i) {
    const Timing run = TimeProcess(args);
    if (run.exitMs < 0) {
      return {};
    }
    first.push_back(run.firstLineMs);
    exit.push_back(run.exitMs);
  }
  return {Median(first), Median(exit)};
}

struct StagePass {
  std::vector<double> ms;
};

// Enters stages 1–31 twice in one game on the raster cache XDG_CACHE_HOME names.
std::vector<StagePass> EnterStages(const std::filesystem::path& dataDir) {
  engine::Log::SetEcho(false);
  app::LaunchOptions options;
  options.headless = true;
  options.seed = 1;
  options.dataDir = dataDir.string();
  app::Platform platform(options, {});
  std::vector<StagePass> passes(2);
  if (!platform.Open()) {
    std::fprintf(stderr, "the game did not start\n");
    return {};
  }
  platform.RunFrames(2);
  game::GameSceneBuilder& scene = *platform.scene();
  for (StagePass& pass : passes) {
    for (int stage = 0; stage < STAGES; ++stage) {
      const Clock::time_point start = Clock::now();
      scene.gameState().currentStage = stage;
      scene.channels().gameRestartEvent->Raise();
      platform.RunFrames(1);
      pass.ms.push_back(MsSince(start));
    }
  }
  return passes;
}

// An X server of this run's own on a free display (Xvfb picks it), stopped by its pid.
struct VirtualDisplay {
  pid_t pid = -1;
  std::string name;  // ":N", empty when none could be started
};

VirtualDisplay StartVirtualDisplay() {
  VirtualDisplay display;
  int fd[2];
  if (!std::filesystem::exists("/usr/bin/Xvfb") || pipe(fd) != 0) {
    return display;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fd[1], 3);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  // Tall enough that the game's 9:16 window comes out near the headless 1080 × 1920.
  display.pid = Spawn(
      {"/usr/bin/Xvfb", "-displayfd", "3", "-screen", "0", "1200x2100x24", "-nolisten", "tcp"},
      actions);
  posix_spawn_file_actions_destroy(&actions);
  close(fd[1]);
  std::string number;
  char c = 0;
  while (display.pid > 0 && read(fd[0], &c, 1) == 1 && c != '\n') {
    number += c;
  }
  close(fd[0]);
  if (!number.empty()) {
    display.name = ":" + number;
  }
  return display;
}

void StopVirtualDisplay(const VirtualDisplay& display) {
  if (display.pid > 0) {
    kill(display.pid, SIGTERM);
    waitpid(display.pid, nullptr, 0);
  }
}

// The "max" of every state line's frame_ms, in order.
std::vector<double> LongestFrames(const std::string& output) {
  std::vector<double> frames;
  for (std::size_t at = output.find("\"frame_ms\""); at != std::string::npos;
       at = output.find("\"frame_ms\"", at + 1)) {
    const std::size_t max = output.find("\"max\":", at);
    if (max == std::string::npos) {
      break;
    }
    frames.push_back(std::strtod(output.c_str() + max + 6, nullptr));
  }
  return frames;
}

// In a window: the start, then stages 1–31 entered and played for a moment, twice, with the
// longest frame of each stage read from `state`. The game's first run in a window fills the
// cache at the window's scale, so it runs twice.
void WindowPasses(const std::filesystem::path& root) {
  const VirtualDisplay display = StartVirtualDisplay();
  if (display.name.empty()) {
    std::printf("window passes skipped: no Xvfb here\n");
    StopVirtualDisplay(display);
    return;
  }
  const std::filesystem::path script = root / "window.txt";
  {
    std::ofstream out(script);
    out << "step 30\nstate\n";
    for (int pass = 0; pass < 2; ++pass) {
      for (int stage = 0; stage < STAGES; ++stage) {
        out << "stage " << stage << "\nstep 20\nstate\n";
      }
    }
    out << "quit\n";
  }
  setenv("DISPLAY", display.name.c_str(), 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  const std::vector<std::string> game = {SKYLEAP_GAME_BINARY, "--data-dir",
                                         (root / "window").string(), "--script", script.string()};
  const char* runs[] = {"first run in a window", "second run in a window"};
  for (const char* run : runs) {
    std::string output;
    const Timing timing = TimeProcess(game, &output);
    const std::vector<double> frames = LongestFrames(output);
    if (timing.exitMs < 0 || frames.size() != 1 + 2 * STAGES) {
      std::printf("%s: the game did not finish its script\n", run);
      break;
    }
    std::printf("%s: longest start frame %.1f ms", run, frames[0]);
    for (int pass = 0; pass < 2; ++pass) {
      const auto begin = frames.begin() + 1 + pass * STAGES;
      const auto worst = std::max_element(begin, begin + STAGES);
      std::printf("; pass %d longest %.1f ms (stage %d)", pass + 1, *worst,
                  static_cast<int>(worst - begin) + 1);
    }
    std::printf(" (target <= 33 on the second run)\n");
  }
  StopVirtualDisplay(display);
}

}  // namespace

int main() {
  char folder[] = "/tmp/skyleap-startup-XXXXXX";
  if (mkdtemp(folder) == nullptr) {
    return 1;
  }
  const std::filesystem::path root = folder;
  const std::filesystem::path script = root / "start.txt";
  // The first `state` line comes after the first frame: the game has started.
  std::ofstream(script) << "state\nquit\n";
  // A raster cache of this run's own, empty at first: the first start is the first-ever one.
  setenv("XDG_CACHE_HOME", (root / "cache").c_str(), 1);
  const std::vector<std::string> game = {
      SKYLEAP_GAME_BINARY,      "--headless", "--screen",     "1080x1920", "--data-dir",
      (root / "data").string(), "--script",   script.string()};
  const Timing bare = MedianRun({BARE_SDL_START});
  const Timing bareLinked = MedianRun({BARE_SDL_START_LINKED});
  const Timing loadOnly = MedianRun({SKYLEAP_GAME_BINARY, "--version"});
  const Timing firstStart = TimeProcess(game);
  const Timing warm = MedianRun(game);
  if (bare.exitMs < 0 || bareLinked.exitMs < 0 || loadOnly.exitMs < 0 || firstStart.exitMs < 0 ||
      warm.exitMs < 0) {
    std::fprintf(stderr, "a start failed\n");
    return 1;
  }
  std::printf("medians of %d runs; first frame / whole run, ms\n", REPEATS);
  std::printf("bare SDL start                                %6.1f / %6.1f\n", bare.firstLineMs,
              bare.exitMs);
  std::printf("bare SDL start linked with the game's libraries %4.1f / %6.1f\n",
              bareLinked.firstLineMs, bareLinked.exitMs);
  std::printf("skyleap --version (loading its libraries only)       %6.1f\n", loadOnly.exitMs);
  std::printf("game start, first ever (cold cache)           %6.1f / %6.1f  %5.2fx\n",
              firstStart.firstLineMs, firstStart.exitMs, firstStart.firstLineMs / bare.firstLineMs);
  std::printf(
      "game start, warm cache                        %6.1f / %6.1f  %5.2fx (target <= 2x)\n",
      warm.firstLineMs, warm.exitMs, warm.firstLineMs / bare.firstLineMs);

  // A first game fills the cache with every stage's pictures; the measured one starts warm.
  const std::vector<StagePass> cold = EnterStages(root / "fill");
  if (!cold.empty()) {
    const auto worst = std::max_element(cold[0].ms.begin(), cold[0].ms.end());
    std::printf("stage entry 1-%d, first run ever (cache filling): max %.1f ms (stage %d)\n",
                STAGES, *worst, static_cast<int>(worst - cold[0].ms.begin()) + 1);
  }
  const std::vector<StagePass> passes = EnterStages(root / "stages");
  const char* names[] = {"first entry, warm disk cache", "second entry, in memory"};
  for (std::size_t p = 0; p < passes.size(); ++p) {
    const std::vector<double>& ms = passes[p].ms;
    const auto worst = std::max_element(ms.begin(), ms.end());
    std::printf("stage entry 1-%d, %s: median %.2f ms, max %.2f ms (stage %d; target <= 50)\n",
                STAGES, names[p], Median(ms), *worst, static_cast<int>(worst - ms.begin()) + 1);
  }
  WindowPasses(root);
  std::error_code ec;
  std::filesystem::remove_all(root, ec);
  return passes.empty() ? 1 : 0;
}
