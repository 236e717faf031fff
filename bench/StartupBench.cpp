// Start-up and stage entry against a bare SDL start, in one run.
//
// Bare SDL start: a process that starts the same SDL subsystems as a headless game (dummy video,
// events), opens the game's Latin font, makes a 1080 × 1920 software target and draws one frame.
// Game start: `skyleap --headless --screen 1080x1920` running a script of one `quit`, first with
// an empty raster cache (the first-ever start), then warm. Stage entry: in this process, the
// game headless at 1080 × 1920 on the warm cache, each stage 1–31 made current and laid out as
// the console's `stage N` does, plus the frame after it; twice, the second pass finding every
// picture in memory. Wall times; medians of several runs where it says so.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <SDL.h>
#include <SDL_ttf.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "apps/skyleap/LaunchOptions.h"
#include "apps/skyleap/Platform.h"
#include "engine/core/Log.h"
#include "engine/ui/FontRegistry.h"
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

int BareStart() {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0 || TTF_Init() != 0) {
    return 1;
  }
  // Where the game finds its Latin font on Debian.
  const std::string fontPath =
      std::string("/usr/share/fonts/truetype/dejavu/") + engine::FontRegistry::LATIN_REGULAR;
  TTF_Font* font = TTF_OpenFont(fontPath.c_str(), 48);
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 1080, 1920, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* renderer = target != nullptr ? SDL_CreateSoftwareRenderer(target) : nullptr;
  if (font == nullptr || renderer == nullptr) {
    return 1;
  }
  SDL_SetRenderDrawColor(renderer, 16, 16, 48, 255);
  SDL_RenderClear(renderer);
  SDL_RenderPresent(renderer);
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(target);
  TTF_CloseFont(font);
  TTF_Quit();
  SDL_Quit();
  return 0;
}

// Wall time of a child process from spawn to exit, in ms; negative when it failed.
double TimeProcess(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& arg : args) {
    argv.push_back(const_cast<char*>(arg.c_str()));
  }
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  const Clock::time_point start = Clock::now();
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  if (spawned != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) ||
      WEXITSTATUS(status) != 0) {
    return -1.0;
  }
  return MsSince(start);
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

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::string(argv[1]) == "--bare") {
    return BareStart();
  }
  char folder[] = "/tmp/skyleap-startup-XXXXXX";
  if (mkdtemp(folder) == nullptr) {
    return 1;
  }
  const std::filesystem::path root = folder;
  const std::filesystem::path script = root / "quit.txt";
  std::ofstream(script) << "quit\n";
  // A raster cache of this run's own, empty at first: the first start is the first-ever one.
  setenv("XDG_CACHE_HOME", (root / "cache").c_str(), 1);
  const std::vector<std::string> game = {
      SKYLEAP_GAME_BINARY,      "--headless", "--screen",     "1080x1920", "--data-dir",
      (root / "data").string(), "--script",   script.string()};
  std::vector<double> bare;
  for (int i = 0; i < REPEATS; ++i) {
    bare.push_back(TimeProcess({"/proc/self/exe", "--bare"}));
  }
  const double firstStart = TimeProcess(game);
  std::vector<double> warm;
  for (int i = 0; i < REPEATS; ++i) {
    warm.push_back(TimeProcess(game));
  }
  if (*std::min_element(bare.begin(), bare.end()) < 0 || firstStart < 0 ||
      *std::min_element(warm.begin(), warm.end()) < 0) {
    std::fprintf(stderr, "a start failed\n");
    return 1;
  }
  const double bareMs = Median(bare);
  std::printf("bare SDL start (median of %d)      %8.1f ms\n", REPEATS, bareMs);
  std::printf("game start, first ever (cold cache) %8.1f ms  %5.2fx\n", firstStart,
              firstStart / bareMs);
  std::printf("game start, warm cache (median of %d) %6.1f ms  %5.2fx (target <= 2x)\n", REPEATS,
              Median(warm), Median(warm) / bareMs);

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
  std::error_code ec;
  std::filesystem::remove_all(root, ec);
  return passes.empty() ? 1 : 0;
}
