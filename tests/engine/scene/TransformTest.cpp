#include <gtest/gtest.h>

#include "engine/app/Engine.h"
#include "engine/scene/GameObject.h"

namespace {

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
  ExpectNear(child.position(), {10, 7, 0});
  EXPECT_NEAR(child.rotation(), 90.0f, 1e-5f);
  child.SetPosition({12, 5, 0});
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
  b.SetParent(&a);
  ExpectNear(b.position(), {1, 2, 0});
  ExpectNear(b.lossyScale(), {1, 1, 1});
  EXPECT_EQ(b.parent(), &a);
  b.SetParent(nullptr, false);
  ExpectNear(b.position(), b.localPosition());
  // A parent cannot become its own descendant's child.
  b.SetParent(&a);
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
  x.SetAsLastSibling();
  EXPECT_EQ(root.GetChild(0), &y);
  EXPECT_EQ(root.GetChild(2), &x);
  z.SetSiblingIndex(0);
  EXPECT_EQ(root.GetChild(0), &z);
  EXPECT_EQ(root.Find("y"), &y);
  EXPECT_EQ(root.Find("nobody"), nullptr);
}

}  // namespace
