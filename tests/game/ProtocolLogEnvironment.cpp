#include <gtest/gtest.h>

#include "game/scene/GameSceneBuilder.h"

namespace {

// The game's tests read the shared records' problems from the engine's log, as the game does.
class ProtocolLogEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { game::GameSceneBuilder::RouteProtocolLog(); }
};

const ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new ProtocolLogEnvironment);

}  // namespace
