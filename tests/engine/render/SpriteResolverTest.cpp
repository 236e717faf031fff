/*
 * Checks how a SpriteResolver turns a category and label into a sprite from a library on its own
 * object or one above it, and hands that sprite to the renderer or UI image beside it. Setting the
 * category and label only records the choice. The picture changes when the resolver is asked to
 * resolve, during the next engine tick, or when its object is activated again. The Character
 * fixture builds a small hierarchy with the library at the root, and the tests compare sprite
 * addresses to see which entry was picked.
 */
#include <string>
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
#include "engine/ui/UiImage.h"

namespace {

using engine::Sprite;
using engine::SpriteRenderer;
using engine::SpriteResolver;

// A character of two body parts, each in two skins, "Default" and "Ninja".
class Character : public ::testing::Test {
 protected:
  // The order matters: Part resolves as soon as it is called, so the library must be filled and
  // attached to the root before the first part is made.
  Character() {
    library.AddCategoryLabel(&bodyDefault, "Body", "Default");
    library.AddCategoryLabel(&bodyNinja, "Body", "Ninja");
    library.AddCategoryLabel(&headDefault, "Head", "Default");
    library.AddCategoryLabel(&headNinja, "Head", "Ninja");
    auto& root = engine.scene().CreateObject("character");
    root.AddComponent<engine::SpriteLibrary>().SetSpriteLibraryAsset(&library);
    body = &Part("body", root, "Body");
    // The head hangs under the body, not under the root, so its search for a library passes the
    // body first.
    head = &Part("head", body->gameObject(), "Head");
  }

  // Adds the renderer before resolving, because the resolver needs one on its own object. The part
  // shows its "Default" sprite on return, without a tick.
  SpriteResolver& Part(const char* name, engine::GameObject& parent, const char* category) {
    auto& o = engine.scene().CreateObject(name, &parent.transform());
    o.AddComponent<SpriteRenderer>();
    auto& resolver = o.AddComponent<SpriteResolver>();
    resolver.SetCategoryAndLabel(category, "Default");
    resolver.ResolveSpriteToSpriteRenderer();
    return resolver;
  }

  // Reads what the renderer holds now and resolves nothing, so it can show that a change has not
  // arrived yet.
  static const Sprite* Shown(const SpriteResolver& r) {
    return r.gameObject().GetComponent<SpriteRenderer>()->sprite();
  }

  // All sprites made here have the same content and no texture; only their addresses tell them
  // apart.
  static Sprite MakeSprite() { return Sprite(nullptr, {0, 0, 10, 10}, 10.0f); }

  engine::Engine engine;
  Sprite bodyDefault = MakeSprite(), bodyNinja = MakeSprite();
  Sprite headDefault = MakeSprite(), headNinja = MakeSprite();
  engine::SpriteLibraryAsset library;
  SpriteResolver* body = nullptr;
  SpriteResolver* head = nullptr;
};

TEST_F(Character, ResolvesAtOnceKeepingEachPartsCategory) {
  EXPECT_EQ(Shown(*body), &bodyDefault);
  EXPECT_EQ(Shown(*head), &headDefault);
  // What a skin change does: same category, the skin's name as label, resolved at once.
  for (SpriteResolver* r : {body, head}) {
    // Passing the resolver's own category back lets one loop dress different parts: the body looks
    // up Body/Ninja, the head Head/Ninja.
    r->SetCategoryAndLabel(r->GetCategory(), "Ninja");
    EXPECT_TRUE(r->ResolveSpriteToSpriteRenderer());
  }
  EXPECT_EQ(body->GetCategory(), "Body");
  EXPECT_EQ(head->GetCategory(), "Head");
  EXPECT_EQ(body->GetLabel(), "Ninja");
  EXPECT_EQ(Shown(*body), &bodyNinja);
  EXPECT_EQ(Shown(*head), &headNinja);
}

TEST_F(Character, AChangeNotResolvedByHandShowsByTheEndOfTheFrame) {
  body->SetCategoryAndLabel("Body", "Ninja");
  // The new label is set, but the renderer keeps its old sprite until something resolves it.
  EXPECT_EQ(Shown(*body), &bodyDefault);
  engine.Tick(0.016f);
  EXPECT_EQ(Shown(*body), &bodyNinja);
}

TEST_F(Character, HiddenPartsTakeTheirSpriteWhenShownOrWhenAsked) {
  head->gameObject().SetActive(false);
  head->SetCategoryAndLabel("Head", "Ninja");
  engine.Tick(0.016f);
  EXPECT_EQ(Shown(*head), &headDefault);  // inactive: no per-frame work
  head->gameObject().SetActive(true);
  // No tick in between: activating the object is enough to bring in the label set while it was
  // hidden.
  EXPECT_EQ(Shown(*head), &headNinja);

  head->gameObject().SetActive(false);
  head->SetCategoryAndLabel("Head", "Default");
  // An explicit resolve works on an inactive object too.
  EXPECT_TRUE(head->ResolveSpriteToSpriteRenderer());
  EXPECT_EQ(Shown(*head), &headDefault);

  // Every resolver of the character, hidden ones included, as a skin change gathers them.
  std::vector<SpriteResolver*> all;
  // Starts at the character's root, the body's parent. The head is still inactive here, so without
  // the true argument it would be missing from the list.
  body->gameObject().transform().parent()->gameObject().GetComponentsInChildren(all, true);
  EXPECT_EQ(all, (std::vector<SpriteResolver*>{body, head}));
}

TEST_F(Character, AnUnknownLabelIsReportedAndKeepsThePicture) {
  engine::LogCapture log;
  body->SetCategoryAndLabel("Body", "Pirate");
  EXPECT_FALSE(body->ResolveSpriteToSpriteRenderer());
  EXPECT_EQ(Shown(*body), &bodyDefault);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Body/Pirate"));
  // The failed lookup does not roll back the choice: the resolver keeps the unknown label while
  // the renderer keeps the old sprite.
  EXPECT_EQ(body->GetLabel(), "Pirate");
}

TEST_F(Character, TheNearestLibraryWins) {
  engine::SpriteLibraryAsset hats;
  Sprite hat = MakeSprite();
  hats.AddCategoryLabel(&hat, "Head", "Default");
  // Sits on the head itself, so it is met before the library on the root.
  head->gameObject().AddComponent<engine::SpriteLibrary>().SetSpriteLibraryAsset(&hats);
  EXPECT_TRUE(head->ResolveSpriteToSpriteRenderer());
  EXPECT_EQ(Shown(*head), &hat);
  // The head is below the body, so its library does not count for the body, which still finds the
  // one on the root.
  EXPECT_TRUE(body->ResolveSpriteToSpriteRenderer());
  EXPECT_EQ(Shown(*body), &bodyDefault);
}

TEST_F(Character, ResolversWithoutRendererOrLibraryFailLoudly) {
  engine::LogCapture log;
  auto& loose = engine.scene().CreateObject("loose").AddComponent<SpriteResolver>();
  loose.SetCategoryAndLabel("Body", "Default");
  EXPECT_FALSE(loose.ResolveSpriteToSpriteRenderer());
  // With a renderer in place the second attempt gets further and fails for the other reason: the
  // object has no parent and no library.
  loose.gameObject().AddComponent<SpriteRenderer>();
  EXPECT_FALSE(loose.ResolveSpriteToSpriteRenderer());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "no sprite renderer"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "no sprite library"));
}

TEST_F(Character, AUiImageIsDressedLikeASpriteRenderer) {
  // The same character drawn in a menu: its part is a UI image.
  auto& o = engine.scene().CreateObject("menu head", &body->gameObject().transform());
  // Takes the place of the SpriteRenderer. The library is still found through the body, up at the
  // root.
  auto& image = o.AddComponent<engine::UiImage>();
  auto& resolver = o.AddComponent<SpriteResolver>();
  resolver.SetCategoryAndLabel("Head", "Ninja");
  EXPECT_TRUE(resolver.ResolveSpriteToSpriteRenderer());
  EXPECT_EQ(image.sprite(), &headNinja);
}

TEST(SpriteLibraryAsset, ListsCategoriesAndLabelsAndReplacesEntries) {
  engine::SpriteLibraryAsset library;
  Sprite a(nullptr, {0, 0, 1, 1}, 1.0f);
  Sprite b(nullptr, {0, 0, 1, 1}, 1.0f);
  library.AddCategoryLabel(&a, "Arm", "Default");
  library.AddCategoryLabel(&a, "Leg", "Default");
  library.AddCategoryLabel(&a, "Arm", "Ninja");
  // Arm/Default exists already, so this puts b in place of a and adds no second "Default" to the
  // names listed below.
  library.AddCategoryLabel(&b, "Arm", "Default");
  EXPECT_EQ(library.GetSprite("Arm", "Default"), &b);
  // A missing label in a known category and a missing category both give null.
  EXPECT_EQ(library.GetSprite("Leg", "Ninja"), nullptr);
  EXPECT_EQ(library.GetSprite("Tail", "Default"), nullptr);
  EXPECT_EQ(library.GetCategoryNames(), (std::vector<std::string>{"Arm", "Leg"}));
  EXPECT_EQ(library.GetCategoryLabelNames("Arm"), (std::vector<std::string>{"Default", "Ninja"}));
}

}  // namespace
