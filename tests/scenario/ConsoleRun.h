#pragma once

#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/scenario/ScenarioGame.h"

namespace scenario {

// A script run through the automation console, in-process: its state lines, errors and exit.
struct ConsoleRun {
  std::vector<nlohmann::json> states;
  std::string errors;
  int exitCode = -1;
};

// Runs the game set up so with script on the console until it quits or the script ends.
inline ConsoleRun RunConsole(const std::string& script, ScenarioGame::Setup setup) {
  std::istringstream in(script);
  std::ostringstream out;
  std::ostringstream err;
  ConsoleRun run;
  setup.script = "-";
  setup.streams = app::ConsoleStreams{&in, &out, &err};
  {
    ScenarioGame game(setup);
    EXPECT_TRUE(game.opened());
    if (game.opened()) {
      run.exitCode = game.platform().Run();
    }
  }
  std::istringstream lines(out.str());
  std::string line;
  while (std::getline(lines, line)) {
    run.states.push_back(nlohmann::json::parse(line));
  }
  run.errors = err.str();
  return run;
}

}  // namespace scenario
