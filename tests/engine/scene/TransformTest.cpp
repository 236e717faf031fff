/*
 * Checks the arithmetic between local and world placement, the order of children, and that world
 * values stay right after changes higher in the tree. Most expected numbers are worked out by
 * hand. The tests on remembered world values instead read a tree first, change it, and compare it
 * with a second tree that was given the same local values but not read before. Comparisons allow a
 * small error because the values pass through float rotations.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/app/Engine.h"
#include "engine/scene/GameObject.h"

namespace {

using engine::Transform;
using engine::Vector3;

void ExpectNear(Vector3 a, Vector3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST(Transform, LocalAndWorldThroughRotatedScaledParent) {
  engine::Engine e;
  auto& parent = e.scene().CreateObject("parent").transform();
  parent.SetLocalPosition({10, 5, 0});
  parent.SetLocalRotation(90);
  parent.SetLocalScale({2, 2, 1});
  auto& child = e.scene().CreateObject("child", &parent).transform();
  child.SetLocalPosition({1, 0, 0});
  // Scale, then rotation, then translation: (1, 0) becomes (2, 0), turned by 90 degrees (0, 2),
  // and moved by (10, 5) gives (10, 7).
  ExpectNear(child.position(), {10, 7, 0});
  EXPECT_NEAR(child.rotation(), 90.0f, 1e-5f);
  child.SetPosition({12, 5, 0});
  // The way back: (12, 5) minus (10, 5) is (2, 0), turned by -90 degrees (0, -2), and divided by
  // the scale of 2 gives (0, -1).
  ExpectNear(child.localPosition(), {0, -1, 0});
  ExpectNear(parent.InverseTransformPoint(parent.TransformPoint({3, 4, 1})), {3, 4, 1});
}

TEST(Transform, ReparentKeepsWorldPlacementOrLocal) {
  engine::Engine e;
  auto& a = e.scene().CreateObject("a").transform();
  a.SetLocalPosition({5, 5, 0});
  a.SetLocalScale({2, 2, 1});
  auto& b = e.scene().CreateObject("b").transform();
  b.SetLocalPosition({1, 2, 0});
  // By default the world placement is kept, so the local values change to make up for the new
  // parent. The position becomes ((1 - 5) / 2, (2 - 5) / 2) = (-2, -1.5) and the scale 0.5.
  b.SetParent(&a);
  ExpectNear(b.position(), {1, 2, 0});
  ExpectNear(b.lossyScale(), {1, 1, 1});
  EXPECT_EQ(b.parent(), &a);
  // With false the local values are kept instead, so b moves in the world to what was its local
  // position.
  b.SetParent(nullptr, false);
  ExpectNear(b.position(), b.localPosition());
  // A parent cannot become its own descendant's child.
  b.SetParent(&a);
  // Refused without an error: a stays at the root, as the link would close a loop between the two.
  a.SetParent(&b);
  EXPECT_EQ(a.parent(), nullptr);
}

TEST(Transform, SiblingOrder) {
  engine::Engine e;
  auto& root = e.scene().CreateObject("root").transform();
  auto& x = e.scene().CreateObject("x", &root).transform();
  auto& y = e.scene().CreateObject("y", &root).transform();
  auto& z = e.scene().CreateObject("z", &root).transform();
  EXPECT_EQ(x.GetSiblingIndex(), 0);
  // The order goes from x, y, z to y, z, x, and with z put first to z, y, x.
  x.SetAsLastSibling();
  EXPECT_EQ(root.GetChild(0), &y);
  EXPECT_EQ(root.GetChild(2), &x);
  z.SetSiblingIndex(0);
  EXPECT_EQ(root.GetChild(0), &z);
  EXPECT_EQ(root.Find("y"), &y);
  EXPECT_EQ(root.Find("nobody"), nullptr);
}

// root > mid > leaf, each moved, turned and scaled.
struct Chain {
  // Plain pointers to transforms of objects in the scene, valid only as long as that scene keeps
  // them.
  Transform* root;
  Transform* mid;
  Transform* leaf;
};

Chain MakeChain(engine::Scene& scene) {
  Chain c{};
  c.root = &scene.CreateObject("root").transform();
  c.mid = &scene.CreateObject("mid", c.root).transform();
  c.leaf = &scene.CreateObject("leaf", c.mid).transform();
  c.root->SetLocalPosition({3, -2, 1});
  c.root->SetLocalRotation(30);
  c.root->SetLocalScale({2, 2, 1});
  c.mid->SetLocalPosition({1, 1, 0});
  c.mid->SetLocalRotation(-45);
  c.mid->SetLocalScale({1, 0.5f, 1});
  // The leaf gets a position only. Its rotation and scale stay at their defaults, which the
  // reparenting test relies on at its end.
  c.leaf->SetLocalPosition({0.5f, 2, 2});
  return c;
}

// The same locals in a tree whose world values were never read.
Chain CopyChain(engine::Scene& scene, const Chain& from) {
  // MakeChain serves only for the shape of the tree; the loop then overwrites each local value. No
  // world value may be read here, or the copy would no longer be a fresh reference.
  Chain c = MakeChain(scene);
  const std::pair<Transform*, const Transform*> pairs[] = {
      {c.root, from.root}, {c.mid, from.mid}, {c.leaf, from.leaf}};
  for (auto [to, src] : pairs) {
    to->SetLocalPosition(src->localPosition());
    to->SetLocalRotation(src->localRotation());
    to->SetLocalScale(src->localScale());
  }
  return c;
}

void ExpectSameWorld(const Transform& a, const Transform& b) {
  ExpectNear(a.position(), b.position());
  EXPECT_NEAR(a.rotation(), b.rotation(), 1e-4f);
  ExpectNear(a.lossyScale(), b.lossyScale());
  // Mapping a point in both directions also checks the combined transform, beyond the separate
  // position, rotation and scale.
  ExpectNear(a.TransformPoint({1, -1, 0}), b.TransformPoint({1, -1, 0}));
  ExpectNear(a.InverseTransformPoint({1, -1, 0}), b.InverseTransformPoint({1, -1, 0}));
}

// World values are kept between reads: every change up the chain must reach the descendants,
// including a second change before anything was read again.
TEST(Transform, ChangesUpTheChainReachDescendantsReadBefore) {
  // Each case changes the root or the middle but never the leaf, so whatever changes at the leaf
  // must have come down the chain.
  const std::vector<std::pair<std::string, std::function<void(Chain&)>>> cases = {
      {"root local position",
       [](Chain& c) {
         c.root->SetLocalPosition({-4, 7, 0});
       }},
      {"root local rotation", [](Chain& c) { c.root->SetLocalRotation(120); }},
      {"root local scale",
       [](Chain& c) {
         c.root->SetLocalScale({-1, 3, 2});
       }},
      {"mid world position",
       [](Chain& c) {
         c.mid->SetPosition({10, 10, 10});
       }},
      {"mid world rotation", [](Chain& c) { c.mid->SetRotation(200); }},
      {"mid translate",
       [](Chain& c) {
         c.mid->Translate({0.25f, -3, 0});
       }},
      {"root then mid",
       [](Chain& c) {
         c.root->SetLocalRotation(10);
         c.mid->SetLocalPosition({-1, 0, 0});
       }},
      {"mid then root",
       [](Chain& c) {
         c.mid->SetLocalScale({3, 3, 1});
         c.root->SetLocalPosition({0, 0, 0});
       }},
      {"mid moved, then root turned",
       [](Chain& c) {
         c.mid->SetLocalPosition({2, -1, 0});
         c.root->SetLocalRotation(75);
       }},
      {"mid read, then root",
       [](Chain& c) {
         // Reading the middle between the changes can bring it up to date while the leaf is not
         // yet. The root's change must still reach both.
         c.mid->SetLocalRotation(90);
         (void)c.mid->position();
         c.root->SetLocalScale({0.5f, 0.5f, 1});
       }},
  };
  for (const auto& [name, change] : cases) {
    SCOPED_TRACE(name);
    // A new engine for each case keeps one change from affecting the next.
    engine::Engine e;
    Chain c = MakeChain(e.scene());
    (void)c.leaf->position();
    (void)c.leaf->rotation();
    (void)c.leaf->lossyScale();
    // Taken after the leaf's world values were read, so any remembered copies are filled in before
    // the change.
    const std::uint32_t version = c.leaf->worldVersion();
    change(c);
    EXPECT_NE(c.leaf->worldVersion(), version);
    // Built after the change and from its results, because a world setter such as SetPosition
    // alters the local values that have to be copied.
    const Chain fresh = CopyChain(e.scene(), c);
    ExpectSameWorld(*c.leaf, *fresh.leaf);
    ExpectSameWorld(*c.mid, *fresh.mid);
  }
}

TEST(Transform, ReparentingMovesTheCachedWorldOfTheWholeSubtree) {
  for (const bool stays : {true, false}) {
    SCOPED_TRACE(stays ? "world position stays" : "local position stays");
    engine::Engine e;
    Chain c = MakeChain(e.scene());
    auto& other = e.scene().CreateObject("other").transform();
    other.SetLocalPosition({-5, 4, 0});
    other.SetLocalRotation(90);
    other.SetLocalScale({4, 4, 1});
    // Reading these fills in the world values under the old parent, which a faulty reparent would
    // go on returning.
    const Vector3 midBefore = c.mid->position();
    const Vector3 leafBefore = c.leaf->position();
    const Vector3 midLocal = c.mid->localPosition();
    c.mid->SetParent(&other, stays);
    if (stays) {
      ExpectNear(c.mid->position(), midBefore);
      ExpectNear(c.leaf->position(), leafBefore);
    } else {
      ExpectNear(c.mid->localPosition(), midLocal);
      // Here mid's local (1, 1) is scaled by 4 to (4, 4), turned to (-4, 4) and moved by (-5, 4),
      // giving (-9, 8).
      ExpectNear(c.mid->position(), other.TransformPoint(midLocal));
      ExpectNear(c.leaf->position(), c.mid->TransformPoint(c.leaf->localPosition()));
    }
    // The new parent moves: the moved subtree follows.
    other.SetLocalPosition({0, 0, 0});
    // Stands in for the moved parent. It needs no position because other has just been put at the
    // origin.
    auto& copy = e.scene().CreateObject("copy").transform();
    copy.SetLocalRotation(90);
    copy.SetLocalScale({4, 4, 1});
    auto& midCopy = e.scene().CreateObject("mid copy", &copy).transform();
    midCopy.SetLocalPosition(c.mid->localPosition());
    midCopy.SetLocalRotation(c.mid->localRotation());
    midCopy.SetLocalScale(c.mid->localScale());
    auto& leafCopy = e.scene().CreateObject("leaf copy", &midCopy).transform();
    leafCopy.SetLocalPosition(c.leaf->localPosition());
    ExpectSameWorld(*c.leaf, leafCopy);
    // And back to the root of the scene.
    c.leaf->SetParent(nullptr, false);
    // Without a parent, local and world are the same, and the leaf's rotation and scale were never
    // set.
    ExpectNear(c.leaf->position(), c.leaf->localPosition());
    EXPECT_NEAR(c.leaf->rotation(), 0.0f, 1e-5f);
    ExpectNear(c.leaf->lossyScale(), {1, 1, 1});
  }
}

}  // namespace
