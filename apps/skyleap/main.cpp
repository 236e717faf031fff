/*
 * Parses the arguments, then the environment, then opens and runs the platform. The exit status is
 * 2 for a refused command line, 1 when the game can't start, and otherwise what Run returns.
 */
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "apps/skyleap/LaunchOptions.h"
#include "apps/skyleap/Platform.h"
#include "engine/core/Random.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  app::ParseResult parsed = app::ParseLaunchOptions(args);
  // Runs before the options are tested, because a bad address here can also refuse them.
  app::ApplyServerEnvironment(parsed, std::getenv("SKYLEAP_SERVER"));
  if (!parsed.options) {
    std::fprintf(stderr, "skyleap: %s\n%s", parsed.error.c_str(), app::UsageText().c_str());
    return 2;
  }
  const app::LaunchOptions& options = *parsed.options;
  if (options.help) {
    std::fputs(app::UsageText().c_str(), stdout);
    return 0;
  }
  if (options.version) {
    std::printf("skyleap %s\n", SKYLEAP_VERSION);
    return 0;
  }
  if (options.seed) {
    engine::Random::Seed(*options.seed);
  }

  app::Platform platform(options);
  if (!platform.Open()) {
    std::fprintf(stderr, "skyleap: the game could not start: %s\n", platform.openError().c_str());
    return 1;
  }
  return platform.Run();
}
