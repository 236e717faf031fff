/*
 * Checks which drawables the render system picks for a camera, in what order, and the world bounds
 * that decide it. The tests place sprites without textures, then ask the system directly for its
 * visible list and compare object names, so no frame is ticked or drawn. The later tests compare
 * bounds with hand-worked rectangles after changes to pivot, flip, scale, rotation and parents.
 * Several of them query, change something and query again, because a stale list or stale bounds
 * would show only the second time.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/app/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Drawable.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"

namespace {

using engine::Bounds;
using engine::Camera;
using engine::Drawable;
using engine::Engine;
using engine::Sprite;
using engine::SpriteRenderer;
using engine::Vector2;
using engine::Vector3;

constexpr float kEps = 1e-4f;

void ExpectBounds(const Bounds& b, Vector2 min, Vector2 max) {
  EXPECT_NEAR(b.min.x, min.x, kEps);
  EXPECT_NEAR(b.min.y, min.y, kEps);
  EXPECT_NEAR(b.max.x, max.x, kEps);
  EXPECT_NEAR(b.max.y, max.y, kEps);
}

// A camera showing x in [-4.5, 4.5], y in [-8, 8] (size 8 on a 90 × 160 screen), and sprites of
// 2 × 1 world units without pixels: sorting, culling and bounds need no renderer.
class RenderScene : public ::testing::Test {
 protected:
  // 200 by 100 pixels at 100 pixels per unit gives the 2 by 1 size; the null texture is fine
  // because nothing here draws.
  RenderScene() : sprite(nullptr, {0, 0, 200, 100}, 100.0f) {
    engine.SetScreenSize({90, 160});
    camera = &engine.scene().CreateObject("camera").AddComponent<Camera>();
    // The size is half the visible height; half the width follows from the screen, 8 × 90 / 160 =
    // 4.5.
    camera->SetOrthographicSize(8.0f);
    camera->transform().SetPosition({0, 0, -10});
  }

  SpriteRenderer& Add(const std::string& name, Vector3 at, int layer = 0, int order = 0) {
    auto& r = engine.scene().CreateObject(name).AddComponent<SpriteRenderer>();
    r.transform().SetPosition(at);
    r.SetSprite(&sprite);
    r.SetSortingLayer(layer);
    r.SetSortingOrder(order);
    return r;
  }

  std::vector<std::string> Visible() {
    std::vector<Drawable*> list;
    // The list comes back in draw order, back to front, so the names can be compared as a
    // sequence.
    system.CollectVisible(engine, *camera, list);
    std::vector<std::string> names;
    for (Drawable* d : list) {
      names.push_back(d->gameObject().name());
    }
    return names;
  }

  Engine engine;
  Sprite sprite;
  Camera* camera = nullptr;
  engine::RenderSystem system;
};

TEST_F(RenderScene, DrawOrderIsLayerThenOrderThenFartherZThenCreation) {
  Add("front layer", {0, 0, 0}, 2, -5);
  Add("order 3", {0, 0, 0}, 1, 3);
  Add("order 1, near", {0, 0, -1}, 1, 1);
  Add("order 1, far", {0, 0, 4}, 1, 1);
  Add("order 1, near, later", {0, 0, -1}, 1, 1);
  Add("back layer", {0, 0, 0}, -1, 99);
  // Layer outranks order: order 99 in layer -1 still comes first and order -5 in layer 2 last.
  // Within layer 1, order 1 precedes 3. Among the three of order 1, z 4 is farther from the camera
  // at z -10 than z -1 is, and the remaining tie falls to creation order.
  EXPECT_EQ(Visible(),
            (std::vector<std::string>{"back layer", "order 1, far", "order 1, near",
                                      "order 1, near, later", "order 3", "front layer"}));
}

TEST_F(RenderScene, ChangingTheOrderTakesEffectNextFrame) {
  auto& a = Add("a", {0, 0, 0});
  Add("b", {0, 0, 0});
  EXPECT_EQ(Visible(), (std::vector<std::string>{"a", "b"}));
  // Equal sprites were listed in creation order before this, so the swap can come only from the
  // new order.
  a.SetSortingOrder(1);
  EXPECT_EQ(Visible(), (std::vector<std::string>{"b", "a"}));
}

TEST_F(RenderScene, OnlyWhatTheCameraSeesIsCollected) {
  Add("centre", {0, 0, 0});
  Add("half out on the right", {5.0f, 0, 0});     // spans 4..6 across the edge at 4.5
  Add("just past the right edge", {5.6f, 0, 0});  // spans 4.6..6.6
  Add("touching the left edge", {-5.5f, 0, 0});   // spans -6.5..-4.5: no shared area
  Add("below", {0, -9.0f, 0});                    // spans -9.5..-8.5
  Add("top edge", {0, 8.4f, 0});                  // spans 7.9..8.9
  auto& hidden = Add("inactive", {0, 0, 0});
  hidden.gameObject().SetActive(false);
  Add("disabled", {0, 0, 0}).SetEnabled(false);
  EXPECT_EQ(Visible(), (std::vector<std::string>{"centre", "half out on the right", "top edge"}));
  // The three outside the view: past the right edge, touching the left edge and below. Inactive
  // and disabled sprites were not candidates, so they are not counted.
  EXPECT_EQ(system.lastFrame().culled, 3);

  // The camera moves right: what was out comes in, what was in goes out.
  camera->transform().SetPosition({6.0f, 0, -10});
  // The view now spans x 1.5 to 10.5. The sprites centred on x 0 end at 1 and drop out, the
  // top-edge one included.
  EXPECT_EQ(Visible(),
            (std::vector<std::string>{"half out on the right", "just past the right edge"}));
}

// Only active drawables are listed for the renderer: switching objects off and on, disabling and
// destroying in any order keeps that list exact.
TEST_F(RenderScene, SwitchedOffAndDestroyedDrawablesLeaveAndReturn) {
  std::vector<SpriteRenderer*> r;
  for (const char* name : {"a", "b", "c", "d", "e"}) {
    r.push_back(&Add(name, {0, 0, 0}));
  }
  // Two ways to leave the list: through the object's active state and through the component's own
  // enabled flag.
  r[1]->gameObject().SetActive(false);
  r[3]->SetEnabled(false);
  EXPECT_EQ(Visible(), (std::vector<std::string>{"a", "c", "e"}));
  engine.scene().DestroyImmediate(r[0]->gameObject());
  r[1]->gameObject().SetActive(true);
  // b was switched on after c and e had been listed, yet it comes first: ties follow creation, not
  // the moment of activation.
  EXPECT_EQ(Visible(), (std::vector<std::string>{"b", "c", "e"}));
  r[4]->gameObject().SetActive(false);
  r[3]->SetEnabled(true);
  // d is destroyed just after being enabled again, while e is off, so removal and re-entry happen
  // in mixed order.
  engine.scene().DestroyImmediate(r[3]->gameObject());
  r[4]->gameObject().SetActive(true);
  EXPECT_EQ(Visible(), (std::vector<std::string>{"b", "c", "e"}));
  // The remaining sprites are at the origin, in full view; those switched off or destroyed leave
  // no trace in the count either.
  EXPECT_EQ(system.lastFrame().culled, 0);
}

TEST_F(RenderScene, OtherEnginesDrawablesAreNotCollected) {
  Add("mine", {0, 0, 0});
  Engine other;
  auto& theirs = other.scene().CreateObject("theirs").AddComponent<SpriteRenderer>();
  // Given a sprite at the origin, this object would be in view if the two engines shared a list.
  theirs.SetSprite(&sprite);
  EXPECT_EQ(Visible(), (std::vector<std::string>{"mine"}));
}

TEST_F(RenderScene, BoundsFollowPivotScaleFlipAndRotation) {
  Sprite pivoted(nullptr, {0, 0, 200, 100}, 100.0f, {0.0f, 0.0f});  // pivot at bottom-left
  auto& r = Add("r", {1, 2, 0});
  // The default pivot is the centre, so the 2 by 1 sprite reaches 1 to either side of x 1 and 0.5
  // above and below y 2.
  ExpectBounds(r.bounds(), {0, 1.5f}, {2, 2.5f});

  r.SetSprite(&pivoted);
  ExpectBounds(r.bounds(), {1, 2}, {3, 3});
  r.SetFlipX(true);  // mirrored about the pivot
  ExpectBounds(r.bounds(), {-1, 2}, {1, 3});
  r.SetFlipX(false);
  r.transform().SetLocalScale({2, -1, 1});  // a negative scale mirrors too
  // The width doubles to the right of the pivot, 1 to 5, and the negative y scale folds the height
  // below it, 2 down to 1.
  ExpectBounds(r.bounds(), {1, 1}, {5, 2});
  r.transform().SetLocalScale({1, 1, 1});
  r.transform().SetRotation(90.0f);  // turns about the pivot, counter-clockwise
  // The extent of 2 to the right now points up, 2 to 4, and the extent of 1 upwards points left, 1
  // down to 0.
  ExpectBounds(r.bounds(), {0, 2}, {1, 4});

  r.SetSprite(nullptr);
  // Without a sprite the bounds shrink to a point at the object's position.
  ExpectBounds(r.bounds(), {1, 2}, {1, 2});
}

TEST_F(RenderScene, ChildSpritesAreScaledAndPlacedByTheirParents) {
  auto& parent = engine.scene().CreateObject("parent");
  parent.transform().SetPosition({-2, 0, 0});
  parent.transform().SetLocalScale({0.5f, 0.5f, 1});
  auto& child = engine.scene().CreateObject("child", &parent.transform());
  child.transform().SetLocalPosition({2, 2, 0});
  auto& r = child.AddComponent<SpriteRenderer>();
  r.SetSprite(&sprite);
  // The local offset (2, 2) is halved to (1, 1) and added to (-2, 0), which puts the centre at
  // (-1, 1); the sprite itself shrinks to 1 by 0.5.
  ExpectBounds(r.bounds(), {-1.5f, 0.75f}, {-0.5f, 1.25f});
}

// Bounds are kept between frames: a parent's move, turn or scale, and a change of parent, must
// still reach them, and culling must follow.
TEST_F(RenderScene, KeptBoundsFollowChangesUpTheChain) {
  auto& parent = engine.scene().CreateObject("parent").transform();
  auto& r = engine.scene().CreateObject("child", &parent).AddComponent<SpriteRenderer>();
  r.SetSprite(&sprite);
  r.transform().SetLocalPosition({1, 0, 0});
  // Reading the bounds here fills the kept value before the parent changes, which is what makes
  // the later checks meaningful.
  ExpectBounds(r.bounds(), {0, -0.5f}, {2, 0.5f});
  EXPECT_EQ(Visible(), (std::vector<std::string>{"child"}));

  parent.SetLocalPosition({10, 0, 0});
  ExpectBounds(r.bounds(), {10, -0.5f}, {12, 0.5f});
  EXPECT_TRUE(Visible().empty());
  parent.SetLocalPosition({0, 1, 0});
  parent.SetLocalScale({2, 2, 1});
  // The child's offset of 1 becomes 2, so the centre is (2, 1) and the size 4 by 2.
  ExpectBounds(r.bounds(), {0, 0}, {4, 2});
  parent.SetLocalRotation(90);
  // The turn carries the centre from (2, 1) to (0, 3) around the parent at (0, 1), and the box
  // stands upright.
  ExpectBounds(r.bounds(), {-1, 1}, {1, 5});

  auto& other = engine.scene().CreateObject("other").transform();
  other.SetLocalPosition({-20, 0, 0});
  // False keeps the local values: the child sits 1 unit right of its new parent, at -19, and loses
  // the old parent's scale and turn.
  r.transform().SetParent(&other, false);
  ExpectBounds(r.bounds(), {-20, -0.5f}, {-18, 0.5f});
  EXPECT_TRUE(Visible().empty());
}

}  // namespace
