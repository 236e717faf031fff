/*
 * Pins down how channels call their listeners: last registered first, with rules for lists that
 * change while a raise is under way. The fixture builds named objects whose responses write their
 * name to a shared list, so one comparison shows both who was called and in what order. Listeners
 * join a channel when their object becomes active and leave it when it is hidden, disabled or
 * destroyed, and most tests hide or show objects from inside a response to disturb the walk. The
 * last test checks a typed channel and its payload.
 */
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "engine/app/Engine.h"
#include "engine/math/Vector2.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/core/GameEvent.h"
#include "game/core/GameEventListener.h"
#include "game/core/StringGameEvent.h"
#include "game/core/StringGameEventListener.h"
#include "game/core/Vector2BoolIntGameEvent.h"
#include "game/core/Vector2BoolIntGameEventListener.h"

namespace {

using engine::Engine;
using engine::GameObject;
using game::GameEvent;
using game::GameEventListener;

using Calls = std::vector<std::string>;

class GameEventWalk : public ::testing::Test {
 protected:
  // An object with a listener on the channel whose response notes the object's name, then runs
  // `then` (a test's extra behaviour), wired inside a batch as the scene set-up does.
  template <class Then = void (*)()>
  GameEventListener& AddListener(
      const std::string& name, Then then = [] {}, bool active = true) {
    // The batch holds back waking until it goes out of scope, so the listener has its channel and
    // response, and the object its active state, before it could join the channel.
    engine::Scene::Batch batch(scene);
    GameObject& o = scene.CreateObject(name);
    auto& listener = o.AddComponent<GameEventListener>();
    listener.SetGameEvent(&channel);
    // The response belongs to the object whose name it reads through the reference, and the lambda
    // also uses the fixture's list, so both must be alive when it runs.
    listener.GetResponse().Add(&o, [this, &o, then] {
      calls.push_back(o.name());
      then();
    });
    o.SetActive(active);
    return listener;
  }

  // Has to come first: the scene and the channel are taken from it during initialisation.
  Engine engine;
  engine::Scene& scene = engine.scene();
  GameEvent& channel = engine.assets().Create<GameEvent>("testEvent");
  Calls calls;
};

TEST_F(GameEventWalk, CallsLastRegisteredFirst) {
  channel.Raise();  // no listeners: nothing happens
  AddListener("A");
  AddListener("B");
  AddListener("C");
  channel.Raise();
  EXPECT_EQ(calls, (Calls{"C", "B", "A"}));
}

TEST_F(GameEventWalk, NestedRaiseRunsFullyThenOuterResumes) {
  bool nested = false;
  AddListener("A");
  AddListener("B");
  AddListener("C", [&] {
    // Without the flag C would raise the channel from inside each of its own calls and never end.
    if (!nested) {
      nested = true;
      channel.Raise();
    }
  });
  channel.Raise();
  // The first C is the outer call, the next C, B, A are the complete inner raise, and the last B,
  // A finish the outer one.
  EXPECT_EQ(calls, (Calls{"C", "C", "B", "A", "B", "A"}));
}

TEST_F(GameEventWalk, ListenerHidingItsOwnObjectLeavesTheRestOfTheWalk) {
  AddListener("A");
  // Declared first because the response needs the listener that AddListener has yet to return; it
  // is read only when the channel is raised, after the assignment.
  GameEventListener* b = nullptr;
  b = &AddListener("B", [&] { b->gameObject().SetActive(false); });
  AddListener("C");
  channel.Raise();
  // B leaves the list during its own call, and A, next in line, is neither skipped nor called
  // twice.
  EXPECT_EQ(calls, (Calls{"C", "B", "A"}));
  calls.clear();
  channel.Raise();
  EXPECT_EQ(calls, (Calls{"C", "A"}));
}

TEST_F(GameEventWalk, ListenerShownDuringARaiseWaitsForTheNext) {
  GameEventListener& late = AddListener(
      "D", [] {}, false);
  AddListener("A");
  // D joins behind B while B is running, at the end where the walk has already been, so this raise
  // does not reach it.
  AddListener("B", [&] { late.gameObject().SetActive(true); });
  channel.Raise();
  EXPECT_EQ(calls, (Calls{"B", "A"}));
  calls.clear();
  channel.Raise();
  // D was created first but registered last, and the registration decides: it is now called first.
  EXPECT_EQ(calls, (Calls{"D", "B", "A"}));
}

// Responses that take other listeners off the channel mid-walk: every listener still on it is
// called exactly once, those taken off are not, and the walk never reads past the list.
TEST_F(GameEventWalk, ResponsesUnregisteringOthersNeverOverrunTheList) {
  struct Case {
    const char* what;
    const char* remover;       // whose response hides objects
    std::vector<char> hidden;  // the objects it hides
    Calls expected;
  };
  // Registered A, B, C, D and walked from D down to A. In the second case D runs, C hides B, and
  // the walk goes on with A. In the fourth, B hides D, which has already run, so the remaining A
  // must still be called exactly once.
  const Case cases[] = {
      {"last hides all the others", "D", {'A', 'B', 'C'}, {"D"}},
      {"hides the next one", "C", {'B'}, {"D", "C", "A"}},
      {"hides one further down", "C", {'A'}, {"D", "C", "B"}},
      {"hides one already called", "B", {'D'}, {"D", "C", "B", "A"}},
      {"hides itself and all below", "B", {'B', 'A'}, {"D", "C", "B"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh engine for each case, so no listener from an earlier case is on the channel.
    Engine local;
    auto& ch = local.assets().Create<GameEvent>("ch");
    Calls seen;
    std::vector<GameObject*> objects;
    for (const char* name : {"A", "B", "C", "D"}) {
      engine::Scene::Batch batch(local.scene());
      GameObject& o = local.scene().CreateObject(name);
      auto& l = o.AddComponent<GameEventListener>();
      l.SetGameEvent(&ch);
      // The name is copied because the loop variable is gone by the time of the raise. The case,
      // the object list and the result are captured by reference and outlive it.
      l.GetResponse().Add(&o, [&, name = std::string(name)] {
        seen.push_back(name);
        if (name == c.remover) {
          for (char h : c.hidden) {
            // Objects are created in the order of their letters, so the letter gives the index: A
            // is 0 and D is 3.
            objects[static_cast<std::size_t>(h - 'A')]->SetActive(false);
          }
        }
      });
      objects.push_back(&o);
    }
    ch.Raise();
    EXPECT_EQ(seen, c.expected);
  }
}

TEST_F(GameEventWalk, ListenerLeavingDuringANestedRaiseIsNotCalledTwiceByTheOuter) {
  bool nested = false;
  AddListener("A");
  GameEventListener* b = nullptr;
  b = &AddListener("B", [&] {
    // The flag is already set when the inner raise reaches B, so B leaves there and the outer
    // walk, resumed after C, has only A left.
    if (nested) {
      b->gameObject().SetActive(false);
    }
  });
  AddListener("C", [&] {
    if (!nested) {
      nested = true;
      channel.Raise();
    }
  });
  channel.Raise();
  // Outer: C (inner: C, B leaves, A), then A; C is not called again.
  EXPECT_EQ(calls, (Calls{"C", "C", "B", "A", "A"}));
}

TEST_F(GameEventWalk, GameEventKeepsDoubleRegistrationsTypedChannelsRefuseThem) {
  GameEventListener& a = AddListener("A");
  // The listener joined by itself when it woke, so this adds a second entry for it, and one raise
  // then calls it twice.
  channel.RegisterListener(a);
  EXPECT_EQ(channel.ListenerCount(), 2u);
  channel.Raise();
  EXPECT_EQ(calls, (Calls{"A", "A"}));
  // Takes away one of the two entries, not both.
  channel.UnregisterListener(a);
  calls.clear();
  channel.Raise();
  EXPECT_EQ(calls, (Calls{"A"}));

  // A second hand-made registration must not outlive the listener.
  channel.RegisterListener(a);
  // The list holds two entries again, one automatic and one made by hand, and both have to go with
  // the object.
  scene.DestroyImmediate(a.gameObject());
  EXPECT_EQ(channel.ListenerCount(), 0u);
  channel.Raise();

  auto& text = engine.assets().Create<game::StringGameEvent>("textEvent");
  GameObject& hidden = scene.CreateObject("T");
  // Hidden before the component is added, so the listener does not join by itself and the counts
  // show only the calls made by hand.
  hidden.SetActive(false);
  auto& t = hidden.AddComponent<game::StringGameEventListener>();
  t.Event = &text;
  text.RegisterListener(t);
  text.RegisterListener(t);
  EXPECT_EQ(text.ListenerCount(), 1u);
  text.UnregisterListener(t);
  text.UnregisterListener(t);  // not registered any more: nothing changes
  EXPECT_EQ(text.ListenerCount(), 0u);
}

TEST_F(GameEventWalk, ListenerIsOnItsChannelExactlyWhileActive) {
  GameEventListener& a = AddListener(
      "A", [] {}, false);
  EXPECT_EQ(channel.ListenerCount(), 0u);
  a.gameObject().SetActive(true);
  EXPECT_EQ(channel.ListenerCount(), 1u);
  // Disabling the component is enough to leave the channel, even though its object stays active.
  a.SetEnabled(false);
  EXPECT_EQ(channel.ListenerCount(), 0u);
  a.SetEnabled(true);
  // A channel changed while registered: the listener still leaves the one it joined.
  auto& other = engine.assets().Create<GameEvent>("other");
  a.SetGameEvent(&other);
  // Destroy waits for the end of the frame, so the tick is needed before the count is read.
  scene.Destroy(a.gameObject());
  engine.Tick(0.01f);
  EXPECT_EQ(channel.ListenerCount(), 0u);
  channel.Raise();
  EXPECT_TRUE(calls.empty());
}

TEST(TypedGameEvent, Vector2BoolIntPayloadArrivesExactly) {
  struct Touch : engine::Component {
    std::vector<std::tuple<engine::Vector2, bool, int>> seen;
    void OnMouseDownEvent(engine::Vector2 p, bool b, int f) { seen.emplace_back(p, b, f); }
  };
  Engine engine;
  auto& mouseDownEvent = engine.assets().Create<game::Vector2BoolIntGameEvent>("mouseDownEvent");
  Touch* touch = nullptr;
  {
    engine::Scene::Batch batch(engine.scene());
    GameObject& o = engine.scene().CreateObject("player");
    touch = &o.AddComponent<Touch>();
    auto& listener = o.AddComponent<game::Vector2BoolIntGameEventListener>();
    listener.Event = &mouseDownEvent;
    listener.Response.Add(touch, &Touch::OnMouseDownEvent);
    // The same handler is added twice on purpose: entries are not merged, so one raise reaches it
    // twice.
    listener.Response.Add(touch, &Touch::OnMouseDownEvent);
  }
  mouseDownEvent.Raise({12.5f, -3.25f}, false, 3);
  using Seen = std::tuple<engine::Vector2, bool, int>;
  // 12.5 and -3.25 are exact in binary floating point, so the tuples can be compared for equality.
  const Seen expected{{12.5f, -3.25f}, false, 3};
  EXPECT_EQ(touch->seen, (std::vector<Seen>{expected, expected}));
}

}  // namespace
