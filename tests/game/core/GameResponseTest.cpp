/*
 * Checks the list of callbacks behind a response: entries run in the order added and receive
 * either the invoked value or a fixed one stored with them. Targets append text to a shared list,
 * or change a counter, and the tests compare the result. An entry tied to an object stops being
 * called once that object is destroyed, a response may be changed from inside its own callbacks,
 * and a throwing entry does not stop the next one.
 */
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "engine/app/Engine.h"
#include "engine/core/DataAsset.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "game/core/GameResponse.h"

namespace {

using engine::Engine;
using engine::GameObject;
using game::GameResponse;

// Global so that components and captureless lambdas can write to it; it outlives each test, so
// SetUp has to clear it.
std::vector<std::string> gCalls;

struct Menu : engine::Component {
  // Builds a string of its own from the view, since the viewed text need not outlive the call.
  void OpenMenu(std::string_view id) { gCalls.push_back("open " + std::string(id)); }
  void UpdateScore(bool withParticles) {
    gCalls.push_back(withParticles ? "score+particles" : "score");
  }
  void Show() const { gCalls.push_back("show"); }
};

// A target that is an asset rather than a component, to show that entries accept both.
struct Counter : engine::DataAsset {
  int value = 0;
  void ApplyChange(int amount) { value += amount; }
};

class Responses : public ::testing::Test {
 protected:
  void SetUp() override { gCalls.clear(); }
  Engine engine;
  engine::Scene& scene = engine.scene();
};

TEST_F(Responses, EntriesRunInOrderForwardingOrPassingTheirFixedValue) {
  Menu& menu = scene.CreateObject("menu").AddComponent<Menu>();
  auto& counter = engine.assets().Create<Counter>("counter");
  GameResponse<std::string_view> response;
  response.Add(&menu, &Menu::OpenMenu);
  // The parameter is a string view but the fixed value is a temporary string that dies with this
  // statement, so the entry must own a copy for the view to be valid during Invoke.
  response.AddFixed(&menu, &Menu::OpenMenu, std::string("fixed"));
  // The response carries text while this operation takes a flag; the entry drops the payload and
  // passes its stored true.
  response.AddFixed(&menu, &Menu::UpdateScore, true);
  response.AddFixed(&counter, &Counter::ApplyChange, 5);
  response.Add(&menu, [](std::string_view id) { gCalls.push_back("lambda " + std::string(id)); });
  EXPECT_EQ(response.Count(), 5u);
  response.Invoke("start");
  EXPECT_EQ(gCalls, (std::vector<std::string>{"open start", "open fixed", "score+particles",
                                              "lambda start"}));
  // The fifth entry leaves no line in the list; its effect is the counter going from 0 to 5.
  EXPECT_EQ(counter.value, 5);

  // A channel without payload driving an operation with a flag, and a const operation.
  GameResponse<> plain;
  plain.AddFixed(&menu, &Menu::UpdateScore, false);
  plain.Add(&menu, &Menu::Show);
  gCalls.clear();
  // The call operator does the same as Invoke.
  plain();
  EXPECT_EQ(gCalls, (std::vector<std::string>{"score", "show"}));
}

TEST_F(Responses, EntriesOfDestroyedObjectsAreNotCalled) {
  GameObject& gone = scene.CreateObject("gone");
  Menu& goneMenu = gone.AddComponent<Menu>();
  GameObject& hidden = scene.CreateObject("hidden");
  hidden.SetActive(false);
  Menu& hiddenMenu = hidden.AddComponent<Menu>();  // never woken: no OnDestroy
  GameObject& panel = scene.CreateObject("panel");
  Menu& kept = scene.CreateObject("kept").AddComponent<Menu>();

  GameResponse<> response;
  response.AddFixed(&goneMenu, &Menu::OpenMenu, "gone");
  response.AddFixed(&hiddenMenu, &Menu::OpenMenu, "hidden");
  // Here the target is the game object itself, not one of its components.
  response.AddFixed(&panel, &GameObject::SetActive, false);
  // A lambda has no target of its own, so the object given beside it decides how long the entry
  // lives.
  response.Add(&gone, [] { gCalls.push_back("owned by gone"); });
  response.AddFixed(&kept, &Menu::OpenMenu, "kept");

  scene.Destroy(gone);
  scene.DestroyImmediate(hidden);
  scene.DestroyImmediate(panel);
  // The entries of hidden and panel are skipped already, because DestroyImmediate does not wait.
  response.Invoke();  // `gone` waits for the end of the frame: still called
  EXPECT_EQ(gCalls, (std::vector<std::string>{"open gone", "owned by gone", "open kept"}));
  engine.Tick(0.01f);
  gCalls.clear();
  response.Invoke();
  EXPECT_EQ(gCalls, (std::vector<std::string>{"open kept"}));
  // Entries of destroyed targets no longer count either: one of the five is left.
  EXPECT_EQ(response.Count(), 1u);
}

TEST_F(Responses, ChangesMadeDuringAnInvokeAreSafe) {
  Menu& menu = scene.CreateObject("menu").AddComponent<Menu>();
  GameResponse<> response;
  response.Add([&] {
    gCalls.push_back("first");
    // Drops the entry that is running at this moment; its captures are still used below, so Invoke
    // has to keep the callback alive until it returns.
    response.Clear();
    // Enough entries to move the list while its first entry is still running.
    for (int i = 0; i < 16; ++i) {
      response.AddFixed(&menu, &Menu::OpenMenu, "added");
    }
    gCalls.push_back("first still running");
  });
  response.AddFixed(&menu, &Menu::OpenMenu, "cleared");
  response.Invoke();
  // Neither the cleared entry nor the 16 added ones run in this round; the added ones wait for the
  // next Invoke.
  EXPECT_EQ(gCalls, (std::vector<std::string>{"first", "first still running"}));
  EXPECT_EQ(response.Count(), 16u);

  // A holder replacing its callback from inside that callback.
  GameResponse<> callback;
  GameResponse<> replacement;
  replacement.Add([] { gCalls.push_back("replacement"); });
  callback.Add([&] {
    callback = replacement;
    gCalls.push_back("old one finished");
  });
  gCalls.clear();
  // The first call finishes the old callback although it has replaced itself, and the second runs
  // the replacement.
  callback.Invoke();
  callback.Invoke();
  EXPECT_EQ(gCalls, (std::vector<std::string>{"old one finished", "replacement"}));
}

TEST_F(Responses, AFailingEntryIsLoggedAndTheRestStillRun) {
  engine::LogCapture log;
  GameResponse<int> response;
  // The exception must not leave Invoke: its message goes to the log and the next entry still
  // receives the 4.
  response.Add([](int) { throw std::runtime_error("no menu"); });
  response.Add([](int v) { gCalls.push_back(std::to_string(v)); });
  response.Invoke(4);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Response failed: no menu"));
  EXPECT_EQ(gCalls, (std::vector<std::string>{"4"}));
}

TEST_F(Responses, RemoveTargetCopyAndMove) {
  Menu& a = scene.CreateObject("a").AddComponent<Menu>();
  Menu& b = scene.CreateObject("b").AddComponent<Menu>();
  GameResponse<std::string_view> response;
  response.Add(&a, &Menu::OpenMenu);
  response.Add(&b, &Menu::OpenMenu);
  response.AddFixed(&a, &Menu::UpdateScore, true);
  // Removes both entries of a, the forwarding one and the fixed one, and leaves the entry of b.
  response.RemoveTarget(&a);
  GameResponse<std::string_view> copy = response;
  // The copy was taken before the move and has its own entries, so both responses call b once,
  // each with its own argument.
  GameResponse<std::string_view> moved = std::move(response);
  copy.Invoke("x");
  moved.Invoke("y");
  EXPECT_EQ(gCalls, (std::vector<std::string>{"open x", "open y"}));
}

}  // namespace
