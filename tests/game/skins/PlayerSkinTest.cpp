/*
 * Dresses a small character in one of two skins and checks which sprite each part ends up showing.
 * A test sets the worn id in the player record and calls UpdateSkin, which finds the skin's name
 * in the collection and uses it as the label on every resolver; the resolver then puts the
 * matching library sprite on its renderer. Checks read the renderer as well as the label, because
 * a label can change without the picture following.
 */
#include <vector>

#include <gtest/gtest.h>

#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/render/SpriteLibraryAsset.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/SpriteResolver.h"
#include "engine/scene/GameObject.h"
#include "game/data/PlayerPrefSO.h"
#include "game/data/SkinCollection.h"
#include "game/skins/PlayerSkin.h"

namespace {

using engine::Sprite;
using engine::SpriteRenderer;
using engine::SpriteResolver;

game::SkinModel Skin(int id, const char* name) {
  game::SkinModel skin;
  skin.id = id;
  skin.name = name;
  return skin;
}

// A character of a body with a head, both in the skins "Classic" (id 1) and "Ninja" (id 2), and
// an arm that is a body part of its own.
class PlayerSkinTest : public ::testing::Test {
 protected:
  PlayerSkinTest() {
    for (const char* category : {"Body", "Head", "Arm"}) {
      library.AddCategoryLabel(&classic, category, "Classic");
      library.AddCategoryLabel(&ninja, category, "Ninja");
    }
    skins.InitCollection({Skin(1, "Classic"), Skin(2, "Ninja")});
    auto& root = engine.scene().CreateObject("Player");
    root.AddComponent<engine::SpriteLibrary>().SetSpriteLibraryAsset(&library);
    body = &Part("Body", root);
    // The head sits below the body and is not in bodiesWithSkins, so the skin reaches it through
    // the body's children.
    head = &Part("Head", body->gameObject());
    arm = &Part("Arm", root);
    skin = &root.AddComponent<game::PlayerSkin>();
    skin->playerPrefSO = &prefs;
    skin->skinCollection = &skins;
    skin->bodiesWithSkins = {&body->gameObject(), &arm->gameObject()};
  }

  SpriteResolver& Part(const char* category, engine::GameObject& parent) {
    auto& o = engine.scene().CreateObject(category, &parent.transform());
    o.AddComponent<SpriteRenderer>();
    auto& resolver = o.AddComponent<SpriteResolver>();
    // Starts with Classic already resolved, so a test that expects Ninja sees a real change.
    resolver.SetCategoryAndLabel(category, "Classic");
    resolver.ResolveSpriteToSpriteRenderer();
    return resolver;
  }
  static const Sprite* Shown(const SpriteResolver& r) {
    return r.gameObject().GetComponent<SpriteRenderer>()->sprite();
  }
  // The record has to be written first, since UpdateSkin takes the id from there.
  void Wear(int id) {
    prefs.userModel().current_skin_id = id;
    skin->UpdateSkin();
  }

  engine::Engine engine;
  // The two sprites have no texture and equal values; the tests tell them apart by address. The
  // library is given pointers to them, so they are declared before it and outlive it.
  Sprite classic{nullptr, {0, 0, 1, 1}, 1.0f};
  Sprite ninja{nullptr, {0, 0, 1, 1}, 1.0f};
  engine::SpriteLibraryAsset library;
  game::SkinCollection skins;
  game::PlayerPrefSO prefs;
  SpriteResolver* body = nullptr;
  SpriteResolver* head = nullptr;
  SpriteResolver* arm = nullptr;
  game::PlayerSkin* skin = nullptr;
};

TEST_F(PlayerSkinTest, EveryPartTakesTheWornSkinsNameInItsOwnCategory) {
  Wear(2);
  for (const SpriteResolver* part : {body, head, arm}) {
    EXPECT_EQ(part->GetLabel(), "Ninja");
    EXPECT_EQ(Shown(*part), &ninja) << "resolved at once";
  }
  EXPECT_EQ(head->GetCategory(), "Head");
  EXPECT_EQ(arm->GetCategory(), "Arm");
  ASSERT_NE(skin->WornSkin(), nullptr);
  EXPECT_EQ(skin->WornSkin()->id, 2);
  Wear(1);
  EXPECT_EQ(Shown(*head), &classic);
}

TEST_F(PlayerSkinTest, TheSameSkinAgainChangesNoResolver) {
  Wear(2);
  // A picture put there by hand stays: a resolver that shows the label is not resolved again.
  Sprite marker(nullptr, {0, 0, 1, 1}, 1.0f);
  // Goes straight to the renderer and leaves the resolver's label at Ninja. Resolving again would
  // replace the marker with the ninja sprite and so be noticed.
  head->gameObject().GetComponent<SpriteRenderer>()->SetSprite(&marker);
  Wear(2);
  EXPECT_EQ(Shown(*head), &marker);
}

TEST_F(PlayerSkinTest, AHiddenPartTakesTheSkinAndIsHiddenAgain) {
  // Covers two ways of being hidden: the arm is listed itself, while the head has to be found as
  // an inactive child of the body. Both must get the new sprite and still be inactive afterwards.
  arm->gameObject().SetActive(false);
  head->gameObject().SetActive(false);
  Wear(2);
  EXPECT_FALSE(arm->gameObject().activeSelf());
  EXPECT_FALSE(head->gameObject().activeSelf());
  EXPECT_EQ(Shown(*arm), &ninja);
  EXPECT_EQ(Shown(*head), &ninja) << "gathered with the inactive ones";
  EXPECT_TRUE(body->gameObject().activeSelf());
}

TEST_F(PlayerSkinTest, ASkinIdOfNoSkinWearsSkinOneAndLeavesTheRecord) {
  Wear(2);
  engine::LogCapture log;
  // No skin has this id, so the character falls back to skin 1 and a warning is logged, while the
  // record keeps 99. Wearing skin 2 beforehand shows that the fallback is really applied and not
  // just left over.
  Wear(99);
  EXPECT_EQ(Shown(*body), &classic);
  EXPECT_EQ(prefs.userModel().current_skin_id, 99);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "No skin with id 99"));
}

}  // namespace
