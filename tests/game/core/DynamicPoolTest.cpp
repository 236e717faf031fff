/*
 * Runs the pool store and a single pool against a live engine. Each fixture test gets its own
 * engine, store, holder and template; it asks the store for clones, moves, returns or destroys
 * them, and then reads the clone counter, the pool counts and the positions. The store looks a
 * pool up by its template, while an object comes back through the DynamicPoolItem marker it
 * carries. A pool keeps idle objects apart from those in use, and the order of both lists is what
 * many of the checks pin down. The last test drives one pool directly, without a store.
 */
#include <cctype>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "game/core/DynamicPoolItem.h"
#include "game/core/DynamicPoolSO.h"
#include "game/core/DynamicPoolType.h"

namespace {

using engine::GameObject;
using engine::Vector3;
using game::DynamicPoolBase;
using game::DynamicPoolItem;
using game::DynamicPoolSO;
using game::DynamicPoolType;

// Counts the activation callbacks, so a test can tell that a return really switched the object off
// and a reuse switched it on again: handed out, returned and handed out once more gives enables 2
// and disables 1.
struct Popup : engine::Component {
  int enables = 0;
  int disables = 0;
  void OnEnable() override { ++enables; }
  void OnDisable() override { ++disables; }
};

// A component that is not a Popup; a recipe that adds only this one yields a clone without the
// requested type.
struct Other : engine::Component {};

class DynamicPool : public ::testing::Test {
 protected:
  // A template whose recipe counts its clones and names them popup0, popup1, ...
  engine::TemplateOf<Popup> MakeTemplate(const std::string& name, int* clones) {
    // The recipe keeps the clones pointer, so the counter has to outlive the last request made
    // with this template.
    auto& tpl = engine.assets().Create<engine::Template>(
        name, engine::Template::Recipe(
                  [name, clones](engine::Scene& s, engine::Transform* parent) -> GameObject& {
                    // Post-increment: the first clone is numbered 0 and leaves the counter at 1,
                    // so the counter equals the number of clones made so far.
                    GameObject& o = s.CreateObject(name + std::to_string((*clones)++), parent);
                    // Starts the clone away from the parking position, so a parked result proves
                    // that the pool moved it.
                    o.transform().SetLocalPosition({1.0f, 2.0f, 0.0f});
                    o.AddComponent<Popup>();
                    s.CreateObject("label", &o.transform());
                    return o;
                  }));
    return engine::TemplateOf<Popup>(&tpl);
  }

  // A null parent is replaced by the holder, so no test reaches the store with a null parent
  // through this helper. The default limit of 100 is far above what those tests hold at once,
  // which keeps recycling out of play unless a test passes a small limit.
  Popup* Get(const engine::TemplateOf<Popup>& t, int limit = 100,
             engine::Transform* parent = nullptr) {
    return pools.GetObjectFromPool(t, parent != nullptr ? parent : &holder.transform(), limit);
  }

  // Compares world coordinates, not local ones. Exact comparison works because 9999 and the small
  // whole-number parent offsets used here are represented exactly in a float.
  static bool Parked(const Popup* p) {
    const Vector3 pos = p->transform().position();
    return pos.x == 9999.0f && pos.y == 9999.0f && pos.z == 0.0f;
  }

  // The members below are initialised in this order, and the store, the holder and the template
  // are all built through the engine, so it must stay first.
  engine::Engine engine;
  DynamicPoolSO& pools = engine.assets().Create<DynamicPoolSO>("Dynamic Pool SO");
  GameObject& holder = engine.scene().CreateObject("holder");
  int clones = 0;
  engine::TemplateOf<Popup> popup = MakeTemplate("popup", &clones);
};

TEST_F(DynamicPool, HandsOutActiveParkedClonesMarkedWithTheirPool) {
  // With the holder at -50, 7 a parked clone needs the local position 10049, 9992. A pool that
  // wrote 9999 as a local coordinate would end at world x 9949 and fail.
  holder.transform().SetLocalPosition({-50.0f, 7.0f, 0.0f});
  Popup* a = Get(popup);
  ASSERT_NE(a, nullptr);
  EXPECT_TRUE(a->gameObject().activeSelf());
  EXPECT_EQ(a->transform().parent(), &holder.transform());
  EXPECT_TRUE(Parked(a));

  const auto* item = a->gameObject().GetComponent<DynamicPoolItem>();
  ASSERT_NE(item, nullptr);
  ASSERT_EQ(item->poolID().size(), 16u);
  // The cast matters: std::isalnum is undefined for a negative char value.
  for (char c : item->poolID()) {
    EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c))) << item->poolID();
  }
  // A second object from the same template carries the same ID, while the object from another
  // template below carries a different one.
  EXPECT_EQ(Get(popup)->gameObject().GetComponent<DynamicPoolItem>()->poolID(), item->poolID());

  int otherClones = 0;
  Popup* b = Get(MakeTemplate("other", &otherClones));
  EXPECT_NE(b->gameObject().GetComponent<DynamicPoolItem>()->poolID(), item->poolID());
  EXPECT_EQ(pools.poolCount(), 2u);
}

TEST_F(DynamicPool, AtItsLimitThePoolHandsOutTheOldestInUseAgain) {
  GameObject& elsewhere = engine.scene().CreateObject("elsewhere");
  Popup* a = Get(popup, 2);
  Popup* b = Get(popup, 2);
  // Takes a off the parking position, so the later check shows that recycling parks it again.
  a->transform().SetPosition({3.0f, 4.0f, 0.0f});
  // Both objects are in use and the limit is 2, so the third request gets a instead of a new
  // clone. The parent passed here differs from the current one to show that recycling ignores it.
  EXPECT_EQ(Get(popup, 2, &elsewhere.transform()), a);
  EXPECT_EQ(clones, 2);
  EXPECT_EQ(a->transform().parent(), &holder.transform());  // its parent is left as it was
  EXPECT_TRUE(Parked(a));
  EXPECT_EQ(Get(popup, 2), b);  // a is now listed last, so b is the oldest

  // A limit below 1 makes a pool of one; a later limit does not change a pool.
  int soloClones = 0;
  auto solo = MakeTemplate("solo", &soloClones);
  Popup* only = Get(solo, 0);
  EXPECT_EQ(Get(solo, 0), only);
  EXPECT_EQ(Get(solo, 50), only);
  EXPECT_EQ(soloClones, 1);
  // The first request asked for 0 and the pool stored 1; the request with 50 found the existing
  // pool and left its limit alone.
  EXPECT_EQ(pools.FindPool(*solo.get())->countLimitation(), 1);
}

TEST_F(DynamicPool, ReturnedObjectsAreReusedEarliestReturnedFirst) {
  Popup* a = Get(popup);
  Popup* b = Get(popup);
  Popup* c = Get(popup);
  c->transform().SetPosition({5.0f, 5.0f, 0.0f});
  // Returned as b, then a, the reverse of the hand-out order, so the reuse order below can only
  // come from the order of the returns.
  pools.ReturnObjectToPool(b);
  pools.ReturnObjectToPool(a);
  EXPECT_FALSE(a->gameObject().activeSelf());
  EXPECT_TRUE(Parked(a));
  EXPECT_EQ(a->disables, 1);
  EXPECT_TRUE(c->gameObject().activeSelf());

  GameObject& other = engine.scene().CreateObject("other");
  other.transform().SetLocalPosition({100.0f, 0.0f, 0.0f});
  // An idle object does take the parent of the new request, unlike one recycled while in use.
  // Under this parent at x 100, parked means a local x of 9899.
  EXPECT_EQ(Get(popup, 100, &other.transform()), b);
  EXPECT_EQ(b->transform().parent(), &other.transform());
  EXPECT_TRUE(Parked(b));  // world placement: still parked after the move to another parent
  EXPECT_TRUE(b->gameObject().activeSelf());
  // Once for the first hand-out and once for this reuse.
  EXPECT_EQ(b->enables, 2);
  EXPECT_EQ(Get(popup), a);
  EXPECT_EQ(clones, 3);
  // b and a are out again and c was never returned, so nothing is idle; with 3 objects below the
  // limit of 100 the pool clones a fourth.
  Get(popup);
  EXPECT_EQ(clones, 4);
}

TEST_F(DynamicPool, ReturnAllTakesBackEveryObjectLastHandedOutFirst) {
  std::vector<Popup*> handed;
  for (int i = 0; i < 3; ++i) {
    handed.push_back(Get(popup));
    handed.back()->transform().SetPosition({static_cast<float>(i), 0.0f, 0.0f});
  }
  int otherClones = 0;
  auto other = MakeTemplate("other", &otherClones);
  // Belongs to a different pool and has to stay active and in place while the popup pool is
  // emptied.
  Popup* untouched = Get(other);
  untouched->transform().SetPosition({1.0f, 1.0f, 0.0f});

  // Handed out as 0, 1, 2 and taken back from the end, the objects are queued 2, 1, 0, which is
  // the order the three requests below receive them in.
  pools.ReturnAllObjectsToPool(popup);
  for (Popup* p : handed) {
    EXPECT_FALSE(p->gameObject().activeSelf());
    EXPECT_TRUE(Parked(p));
  }
  EXPECT_TRUE(untouched->gameObject().activeSelf());
  EXPECT_FALSE(Parked(untouched));
  EXPECT_EQ(pools.FindPool(*popup.get())->idleCount(), 3);
  EXPECT_EQ(Get(popup), handed[2]);
  EXPECT_EQ(Get(popup), handed[1]);
  EXPECT_EQ(Get(popup), handed[0]);
  EXPECT_EQ(clones, 3);

  int neverClones = 0;
  pools.ReturnAllObjectsToPool(MakeTemplate("never", &neverClones));  // no pool: nothing happens
  // An empty template handle is accepted too; the test only needs the call to come back.
  pools.ReturnAllObjectsToPool(engine::TemplateOf<Popup>());
}

TEST_F(DynamicPool, ReturningAnObjectWithoutMarkerLogsAndChangesNothing) {
  GameObject& stray = engine.scene().CreateObject("stray");
  auto& p = stray.AddComponent<Popup>();
  stray.transform().SetPosition({1.0f, 2.0f, 0.0f});
  Popup* pooled = Get(popup);
  // Starts after the set-up, so the single expected line can only come from the return below.
  engine::LogCapture log;
  pools.ReturnObjectToPool(&p);
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0].level, engine::LogLevel::Error);
  EXPECT_EQ(log.lines()[0].text, "Not pool object, unable to return to pool: stray");
  EXPECT_TRUE(stray.activeSelf());
  EXPECT_EQ(stray.transform().position().x, 1.0f);
  EXPECT_TRUE(pooled->gameObject().activeSelf());
  // The count is still 1 for the pooled object; the refused return neither removed it nor added
  // the stray.
  EXPECT_EQ(pools.FindPool(*popup.get())->inUseCount(), 1);
}

TEST_F(DynamicPool, ReturningTwiceNeverHandsOneObjectToTwoUsers) {
  Popup* a = Get(popup);
  pools.ReturnObjectToPool(a);
  engine::LogCapture log;
  // a is already idle. The warning names the object, and a is not queued a second time; otherwise
  // both requests below would receive it.
  pools.ReturnObjectToPool(a);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "popup0"));
  EXPECT_EQ(pools.FindPool(*popup.get())->idleCount(), 1);
  Popup* first = Get(popup);
  Popup* second = Get(popup);
  EXPECT_EQ(first, a);
  EXPECT_NE(second, a);

  // A second return of an object that is idle again only parks and deactivates it.
  pools.ReturnObjectToPool(second);
  // Wakes the idle object behind the pool's back. The pool still lists it as idle, so the next
  // return only has to switch it off, and the idle count stays 1 because a is in use.
  second->gameObject().SetActive(true);
  pools.ReturnObjectToPool(second);
  EXPECT_FALSE(second->gameObject().activeSelf());
  EXPECT_EQ(pools.FindPool(*popup.get())->idleCount(), 1);
}

TEST_F(DynamicPool, ResetStateForgetsPoolsAndLeavesTheirObjects) {
  Popup* a = Get(popup);
  const std::string oldID = a->gameObject().GetComponent<DynamicPoolItem>()->poolID();
  a->transform().SetPosition({1.0f, 1.0f, 0.0f});
  pools.ResetState();
  EXPECT_EQ(pools.poolCount(), 0u);
  engine::LogCapture log;
  // The marker still carries the ID of a pool that is gone. Such a return is silent, unlike one
  // without a marker, and leaves the object active where it stands.
  pools.ReturnObjectToPool(a);
  EXPECT_TRUE(log.lines().empty());
  EXPECT_TRUE(a->gameObject().activeSelf());
  EXPECT_EQ(a->transform().position().x, 1.0f);

  Popup* b = Get(popup);
  EXPECT_NE(b, a);
  EXPECT_EQ(clones, 2);
  // A new pool for the same template gets a new ID, so the old marker does not lead into it.
  EXPECT_NE(b->gameObject().GetComponent<DynamicPoolItem>()->poolID(), oldID);
  // The forgotten object was not taken over by the new pool.
  pools.ReturnAllObjectsToPool(popup);
  EXPECT_TRUE(a->gameObject().activeSelf());
}

TEST_F(DynamicPool, AfterWarmUpNothingIsCloned) {
  std::vector<Popup*> live;
  for (int round = 0; round < 50; ++round) {
    for (int i = 0; i < 20; ++i) {
      // The limit is far above the 20 objects in use at once, so the clone count stays at 20
      // through returns and not through recycling.
      live.push_back(Get(popup, 5000));
    }
    if (round % 2 == 0) {
      pools.ReturnAllObjectsToPool(popup);
    } else {
      // Odd rounds return the objects one by one and even rounds in bulk, so both ways back feed
      // the same reuse: 50 rounds of 20 make 1000 hand-outs from 20 clones.
      for (Popup* p : live) {
        pools.ReturnObjectToPool(p);
      }
    }
    // The next round receives the same objects again; keeping the old pointers would make the odd
    // rounds return each object twice.
    live.clear();
  }
  EXPECT_EQ(clones, 20);
  const DynamicPoolBase* pool = pools.FindPool(*popup.get());
  EXPECT_EQ(pool->idleCount(), 20);
  EXPECT_EQ(pool->inUseCount(), 0);
}

TEST_F(DynamicPool, DestroyedObjectsAreForgottenByTheirPool) {
  Popup* idle = Get(popup);
  Popup* inUse = Get(popup);
  pools.ReturnObjectToPool(idle);
  // One object is destroyed while idle and one while in use, so both lists have to drop their
  // entry.
  engine.scene().DestroyImmediate(idle->gameObject());
  engine.scene().DestroyImmediate(inUse->gameObject());
  const DynamicPoolBase* pool = pools.FindPool(*popup.get());
  EXPECT_EQ(pool->idleCount(), 0);
  EXPECT_EQ(pool->inUseCount(), 0);
  Popup* fresh = Get(popup);
  ASSERT_NE(fresh, nullptr);
  // Two clones were destroyed, so the request could not be served from the pool and made a third.
  EXPECT_EQ(clones, 3);

  // Destroying the holder takes pooled children with it; the store survives that too.
  engine.scene().DestroyImmediate(holder);
  // fresh was a child of the holder and left the in-use list with it; the pool itself is still
  // there to be asked.
  EXPECT_EQ(pool->inUseCount(), 0);
}

TEST_F(DynamicPool, BrokenTemplatesLogAndGiveNothing) {
  engine::LogCapture log;
  // A template without a recipe.
  auto& empty = engine.assets().Create<engine::Template>("empty");
  EXPECT_EQ(pools.GetObjectFromPool(engine::TemplateOf<Popup>(&empty), &holder.transform(), 5),
            nullptr);
  // The recipe works, but the clone has no Popup, so there is nothing of the requested type to
  // hand out.
  auto& wrong = engine.assets().Create<engine::Template>(
      "wrong", engine::Template::Recipe([](engine::Scene& s, engine::Transform* p) -> GameObject& {
        GameObject& o = s.CreateObject("wrong", p);
        o.AddComponent<Other>();
        return o;
      }));
  EXPECT_EQ(pools.GetObjectFromPool(engine::TemplateOf<Popup>(&wrong), &holder.transform(), 5),
            nullptr);
  EXPECT_EQ(pools.GetObjectFromPool(engine::TemplateOf<Popup>(), &holder.transform(), 5), nullptr);
  // One line for each of the three failures: no recipe, the wrong component and an empty handle.
  EXPECT_EQ(log.lines().size(), 3u);
}

// The pool on its own: the in-use list keeps hand-out order, recycling moves an object last.
TEST(DynamicPoolTypeAlone, InUseOrderFollowsHandOutsAndRecycling) {
  engine::Engine engine;
  int clones = 0;
  auto& tpl = engine.assets().Create<engine::Template>(
      "t", engine::Template::Recipe([&](engine::Scene& s, engine::Transform* p) -> GameObject& {
        std::string name = "t";
        name += std::to_string(clones++);
        GameObject& o = s.CreateObject(std::move(name), p);
        o.AddComponent<Popup>();
        return o;
      }));
  DynamicPoolType<Popup> pool(engine::TemplateOf<Popup>(&tpl), 3);
  Popup* a = pool.GetFromPool(nullptr);  // no parent: cloned into the current engine's scene
  Popup* b = pool.GetFromPool(nullptr);
  Popup* c = pool.GetFromPool(nullptr);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->transform().parent(), nullptr);
  // The fourth request meets the limit of 3, so a is taken from the front of the list and put at
  // its end: a, b, c becomes b, c, a.
  EXPECT_EQ(pool.GetFromPool(nullptr), a);
  EXPECT_EQ(pool.InUseObjects(), (std::vector<Popup*>{b, c, a}));
  // c leaves from the middle and the others keep their order.
  pool.ReturnObjectToPool(c);
  EXPECT_EQ(pool.InUseObjects(), (std::vector<Popup*>{b, a}));
  // c is the only idle object, so it is preferred to recycling b, and it joins the end of the
  // list: b, a, c.
  EXPECT_EQ(pool.GetFromPool(nullptr), c);
  pool.ReturnAllObjectsToPool();  // in use b, a, c: queued c, a, b
  EXPECT_EQ(pool.GetFromPool(nullptr), c);
  EXPECT_EQ(pool.GetFromPool(nullptr), a);
  EXPECT_EQ(pool.GetFromPool(nullptr), b);
  EXPECT_EQ(clones, 3);
}

}  // namespace
