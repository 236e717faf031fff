/*
 * Checks that SafeInvoke does nothing for an empty callback and otherwise passes its arguments on,
 * for delegates, responses, standard functions and plain function pointers.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/core/GameDelegate.h"
#include "game/core/SafetyAction.h"

namespace {

using game::SafetyAction;

TEST(SafetyAction, CallsPresentCallbacksOnlyWithTheirArguments) {
  std::vector<std::string> calls;

  game::GameDelegate absent;
  // Calling an empty std::function directly throws std::bad_function_call, and calling a null
  // function pointer is undefined, so the calls below only pass if the check comes first.
  std::function<void(int)> absentOne;
  std::function<void(int, const std::string&)> absentTwo;
  void (*absentPointer)() = nullptr;
  SafetyAction::SafeInvoke(absent);
  SafetyAction::SafeInvoke(absentOne, 1);
  SafetyAction::SafeInvoke(absentTwo, 1, std::string("x"));
  SafetyAction::SafeInvoke(absentPointer);
  EXPECT_TRUE(calls.empty());

  // Multicast: every target, in the order attached.
  game::GameDelegate onChangeLocalization;
  onChangeLocalization.Add([&] { calls.push_back("first"); });
  onChangeLocalization.Add([&] { calls.push_back("second"); });
  SafetyAction::SafeInvoke(onChangeLocalization);

  game::GameResponse<int> one;
  one.Add([&](int v) { calls.push_back("one " + std::to_string(v)); });
  // The response and the standard function below carry one and two arguments, which must arrive
  // unchanged and in order: 7 gives "one 7", while 2 and "b" give "2b".
  SafetyAction::SafeInvoke(one, 7);
  std::function<void(int, const std::string&)> two = [&](int v, const std::string& s) {
    calls.push_back(std::to_string(v) + s);
  };
  SafetyAction::SafeInvoke(two, 2, std::string("b"));
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "second", "one 7", "2b"}));
}

}  // namespace
