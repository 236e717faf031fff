/*
 * Builds a simple set of menus under a given canvas and returns pointers to them and to the
 * buttons a caller has to wire. A short-lived helper carries the scale, pictures, fonts and
 * manifest; one function per menu uses it to create the root, pictures, labels and buttons, then
 * stores the parts that change later in the menu's own fields. No click handler or event channel
 * is attached here. The list of menus is put together last, because it reads the pointers the
 * earlier steps filled in.
 */
#include "game/scene/MenuLayout.h"

#include <string>

#include "engine/math/Color.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/FontRegistry.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextAnchor.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSprites.h"
#include "engine/ui/UiText.h"
#include "game/scene/BasicGameOverMenu.h"
#include "game/scene/BasicInGameUi.h"
#include "game/scene/BasicLevelCompleteMenu.h"
#include "game/scene/BasicStartMenu.h"
#include "game/scene/SpriteManifest.h"
#include "game/ui/Blocker.h"
#include "game/ui/MessageMenu.h"

namespace game {
namespace {

using engine::Color;
using engine::RectTransform;
using engine::TextAnchor;
using engine::Transform;
using engine::UiBuilder;
using engine::UiImage;
using engine::UiText;
using engine::Vector2;

constexpr Color INK = Color::FromHex(0x2b2840);
constexpr Color PAPER = Color::FromHex(0xfff8ec);
// With an alpha of 0.55, 45 percent of the scene's colour still shows through behind the dialogs.
constexpr Color DIM{0.05f, 0.04f, 0.12f, 0.55f};
// Fully transparent, yet still a colour: passing it to MenuRoot creates a cover image, which a
// null pointer would not.
constexpr Color CLEAR{0.0f, 0.0f, 0.0f, 0.0f};

// Builds one menu tree after another with the shared pictures and fonts.
class Layout {
 public:
  // Sprites and fonts may be null and are tested before use. The manifest is kept by reference, so
  // it must outlive this object.
  Layout(float scale, engine::UiSprites* sprites, const engine::FontRegistry* fonts,
         const SpriteManifest& manifest)
      : scale_(scale), sprites_(sprites), fonts_(fonts), manifest_(manifest) {}

  // A menu's own object: stretched over the canvas; with a colour it is a full-screen image
  // that keeps touches from the play field behind the menu.
  template <class M>
  M& MenuRoot(const std::string& name, Transform& canvas, const Color* cover) {
    RectTransform& rt = UiBuilder::CreateElement(name, canvas);
    rt.StretchToParent();
    // A null cover adds no image, which leaves touches free to reach the play field. The colour is
    // read during this call, so the address of a caller's local variable is enough.
    if (cover != nullptr) {
      rt.gameObject().AddComponent<UiImage>().SetColor(*cover);
    }
    return rt.gameObject().AddComponent<M>();
  }

  // A picture of the manifest (kind "ui"), sliced when the manifest gives insets.
  UiImage& Picture(const std::string& name, Transform& parent, const std::string& picture,
                   Color color = Color::White()) {
    // An unknown picture name or missing sprites is not an error: the sprite stays null and the
    // image is created with its colour alone. Callers therefore always get an element they can
    // place.
    const ManifestSprite* entry = manifest_.Find(picture);
    const engine::Sprite* sprite = nullptr;
    if (entry != nullptr && sprites_ != nullptr) {
      sprite = sprites_->Load(entry->file, scale_);
    }
    UiImage& image = UiBuilder::CreateImage(name, parent, sprite, color);
    if (entry != nullptr && entry->slice) {
      image.SetType(UiImage::Type::Sliced);
      // The border goes in as left, bottom, right, top. Keep that order when changing the
      // manifest's insets, or the corners would stretch.
      image.SetBorder(
          {entry->slice->left, entry->slice->bottom, entry->slice->right, entry->slice->top});
    }
    return image;
  }

  UiText& Label(const std::string& name, Transform& parent, const std::string& text, float size,
                Color color, bool bold = true) {
    // Without a registry the label is created with a null font. Otherwise it is the Latin one,
    // bold unless the caller says no.
    const engine::Font* font =
        fonts_ != nullptr ? fonts_->Get(engine::FontRole::Latin, bold) : nullptr;
    UiText& label = UiBuilder::CreateText(name, parent, text, size, font);
    label.SetColor(color);
    return label;
  }

  // A label with a dark outline, readable over any sky.
  UiText& Headline(const std::string& name, Transform& parent, const std::string& text,
                   float size) {
    UiText& label = Label(name, parent, text, size, Color::White());
    label.SetOutline({6.0f, INK});
    return label;
  }

  engine::Button& ButtonWith(const std::string& name, Transform& parent, const std::string& text,
                             const std::string& picture) {
    // The button component sits on the picture's own object, so placing the button also places its
    // face. The caller must still do that; the label is stretched over the face and follows
    // whatever size is given.
    UiImage& face = Picture(name, parent, picture);
    auto& button = face.gameObject().AddComponent<engine::Button>();
    UiText& label = Headline(name + "Label", face.transform(), text, 64);
    // The label sits on the face, above the button's lower lip.
    label.rectTransform()->StretchToParent(20, 24, 20, 8);
    return button;
  }

  // A decoration that lets touches through.
  static void Passive(UiImage& image) { image.SetRaycastTarget(false); }

  // Places an element by its anchor (and pivot) point in the parent, position and size.
  static void At(UiImage& image, Vector2 anchor, Vector2 position, Vector2 size) {
    At(*image.rectTransform(), anchor, position, size);
  }
  static void At(UiText& text, Vector2 anchor, Vector2 position, Vector2 size) {
    At(*text.rectTransform(), anchor, position, size);
  }
  static void At(RectTransform& rt, Vector2 anchor, Vector2 position, Vector2 size) {
    // The anchor is passed twice, as anchor and as pivot, so the offset runs from the parent's
    // point to the same point of the element. The start button at BOTTOM with {0, 560} and height
    // 220 thus spans 560 to 780 above the lower edge.
    rt.Place(anchor, anchor, position, size);
  }

 private:
  float scale_;
  engine::UiSprites* sprites_;
  const engine::FontRegistry* fonts_;
  const SpriteManifest& manifest_;
};

// Fractions of the parent, with y growing upwards. Offsets from TOP are therefore negative to move
// down into the parent, and those from BOTTOM positive.
constexpr Vector2 TOP{0.5f, 1.0f};
constexpr Vector2 CENTRE{0.5f, 0.5f};
constexpr Vector2 BOTTOM{0.5f, 0.0f};

void BuildStartMenu(Layout& ui, Transform& canvas, MenuLayout& out) {
  const Color cover{0.0f, 0.0f, 0.0f, 0.15f};
  BasicStartMenu& menu = ui.MenuRoot<BasicStartMenu>("StartMenu", canvas, &cover);
  Transform& root = menu.transform();
  UiImage& logo = ui.Picture("Logo", root, "ui/logo");
  Layout::At(logo, TOP, {0, -200}, {1000, 380});
  // The picture would otherwise take touches meant for what lies behind it; the same goes for the
  // other decorations below.
  Layout::Passive(logo);

  UiImage& goldPanel = ui.Picture("GoldPanel", root, "ui/panel_inner", PAPER);
  Layout::At(goldPanel, TOP, {0, -640}, {520, 130});
  Layout::Passive(goldPanel);
  UiImage& coin = ui.Picture("GoldIcon", goldPanel.transform(), "ui/icon_coin");
  Layout::At(coin, {0.0f, 0.5f}, {36, 0}, {96, 96});
  Layout::Passive(coin);
  UiText& gold = ui.Label("GoldText", goldPanel.transform(), "0", 64, INK);
  // The coin starts at 36 and is 96 wide, so it ends at 132. A left inset of 156 leaves a gap of
  // 24, and the right inset of 30 leaves 334 of the panel's 520 for the number.
  gold.rectTransform()->StretchToParent(156, 0, 30, 0);
  gold.SetAlignment(TextAnchor::MiddleLeft);
  menu.goldText = &gold;

  engine::Button& start = ui.ButtonWith("StartButton", root, "PLAY", "ui/button_primary");
  Layout::At(*start.rectTransform(), BOTTOM, {0, 560}, {620, 220});
  out.startButton = &start;
  UiText& hint = ui.Headline("HintText", root, "Hold to charge, let go to jump", 48);
  Layout::At(hint, BOTTOM, {0, 380}, {1000, 80});
  out.startMenu = &menu;
}

void BuildInGameUi(Layout& ui, Transform& canvas, MenuLayout& out) {
  // No cover here: during a run, touches must get past this display to the game.
  BasicInGameUi& menu = ui.MenuRoot<BasicInGameUi>("InGameUi", canvas, nullptr);
  Transform& root = menu.transform();
  UiText& score = ui.Headline("PlayerScoreText", root, "0", 140);
  Layout::At(score, TOP, {0, -170}, {900, 180});
  menu.playerScoreText = &score;

  // A bare element without a picture, serving as the frame for the badges and the track, so that
  // they move together.
  RectTransform& bar = UiBuilder::CreateElement("GameProgress", root);
  Layout::At(bar, TOP, {0, -330}, {900, 90});
  UiImage& current = ui.Picture("CurrentStageBadge", bar.transform(), "ui/badge");
  Layout::At(current, {0.0f, 0.5f}, {45, 0}, {90, 90});
  Layout::Passive(current);
  UiText& currentText = ui.Headline("CurrentStageText", current.transform(), "1", 44);
  menu.currentStageText = &currentText;
  UiImage& next = ui.Picture("NextStageBadge", bar.transform(), "ui/badge");
  Layout::At(next, {1.0f, 0.5f}, {-45, 0}, {90, 90});
  Layout::Passive(next);
  UiText& nextText = ui.Headline("NextStageText", next.transform(), "2", 44);
  menu.nextStageText = &nextText;
  UiImage& track = ui.Picture("ProgressTrack", bar.transform(), "ui/progress_track");
  Layout::At(track, CENTRE, {0, 0}, {660, 48});
  Layout::Passive(track);
  UiImage& fill = ui.Picture("ProgressFill", track.transform(), "ui/progress_fill");
  fill.rectTransform()->StretchToParent();
  // Picture may already have made the image sliced if the manifest has insets, so the type is set
  // afterwards to win. The rectangle always spans the whole track; only the fill amount changes
  // what shows. At 0.5, 330 of the 660 units are drawn.
  fill.SetType(UiImage::Type::Filled);
  fill.SetFillMethod(UiImage::FillMethod::Horizontal);
  fill.SetFillAmount(0.0f);
  Layout::Passive(fill);
  menu.gameProgressFill = &fill;
  out.inGameUi = &menu;
}

// A dimmed screen with a panel of that height in the middle; returns the panel.
UiImage& Dialog(Layout& ui, Transform& root, const std::string& title, float height) {
  UiImage& panel = ui.Picture("Panel", root, "ui/panel");
  // The panel is centred 60 above the middle, so a height of 860 reaches 490 above it and 370
  // below. The dimming itself comes from the menu root's cover, not from here.
  Layout::At(panel, CENTRE, {0, 60}, {880, height});
  UiText& heading = ui.Headline("TitleText", panel.transform(), title, 88);
  Layout::At(heading, TOP, {0, -110}, {800, 120});
  return panel;
}

void BuildGameOverMenu(Layout& ui, Transform& canvas, MenuLayout& out) {
  BasicGameOverMenu& menu = ui.MenuRoot<BasicGameOverMenu>("GameOverMenu", canvas, &DIM);
  UiImage& panel = Dialog(ui, menu.transform(), "GAME OVER", 860);
  UiText& completion = ui.Label("CompletionText", panel.transform(), "", 56, INK, false);
  Layout::At(completion, TOP, {0, -220}, {780, 90});
  menu.completionText = &completion;
  UiText& score = ui.Label("ScoreText", panel.transform(), "0", 120, INK);
  Layout::At(score, TOP, {0, -320}, {780, 150});
  menu.scoreText = &score;
  engine::Button& restart =
      ui.ButtonWith("RestartButton", panel.transform(), "RETRY", "ui/button_primary");
  // Counted from the panel's top, the button's upper edge lies at 860 - 110 - 200 = 550, and the
  // score ends at 320 + 150 = 470, which leaves 80 between them. Keep this in mind when adding a
  // row.
  Layout::At(*restart.rectTransform(), BOTTOM, {0, 110}, {560, 200});
  out.restartButton = &restart;
  out.gameOverMenu = &menu;
}

void BuildLevelCompleteMenu(Layout& ui, Transform& canvas, MenuLayout& out) {
  BasicLevelCompleteMenu& menu =
      ui.MenuRoot<BasicLevelCompleteMenu>("LevelCompleteMenu", canvas, &DIM);
  UiImage& panel = Dialog(ui, menu.transform(), "STAGE CLEAR!", 860);
  UiText& score = ui.Label("ScoreText", panel.transform(), "0", 120, INK);
  Layout::At(score, TOP, {0, -220}, {780, 150});
  menu.scoreText = &score;
  // The gold earned: a coin and the amount, side by side under the score.
  RectTransform& rewardRow = UiBuilder::CreateElement("Reward", panel.transform());
  Layout::At(rewardRow, TOP, {0, -400}, {420, 100});
  UiImage& coin = ui.Picture("RewardIcon", rewardRow.transform(), "ui/icon_coin");
  Layout::At(coin, {0.0f, 0.5f}, {0, 0}, {96, 96});
  Layout::Passive(coin);
  UiText& reward = ui.Label("RewardText", rewardRow.transform(), "+0", 72, INK);
  // The coin takes the first 96 units; the inset of 116 adds a gap of 20 and leaves 304 of the
  // row's 420 for the amount.
  reward.rectTransform()->StretchToParent(116, 0, 0, 0);
  reward.SetAlignment(TextAnchor::MiddleLeft);
  menu.rewardText = &reward;
  engine::Button& next =
      ui.ButtonWith("NextButton", panel.transform(), "NEXT", "ui/button_primary");
  Layout::At(*next.rectTransform(), BOTTOM, {0, 110}, {560, 200});
  out.nextButton = &next;
  out.levelCompleteMenu = &menu;
}

void BuildMessageMenu(Layout& ui, Transform& canvas, MenuLayout& out) {
  MessageMenu& menu = ui.MenuRoot<MessageMenu>("MessageMenu", canvas, &DIM);
  // The panel is made directly, not through Dialog, because this menu has no title.
  UiImage& panel = ui.Picture("Panel", menu.transform(), "ui/panel");
  Layout::At(panel, CENTRE, {0, 0}, {880, 640});
  UiText& message = ui.Label("MessageText", panel.transform(), "", 52, INK, false);
  message.rectTransform()->StretchToParent(70, 230, 70, 70);
  // The side insets of 70 leave 740 of the panel's 880 units, and longer messages wrap at that
  // width.
  message.SetWrap(true);
  menu.messageText = &message;
  engine::Button& close =
      ui.ButtonWith("CloseButton", panel.transform(), "OK", "ui/button_secondary");
  Layout::At(*close.rectTransform(), BOTTOM, {0, 110}, {420, 160});
  // Unlike the start, restart and next buttons, which go into the layout for the caller, this one
  // is handed to its own menu.
  menu.closeButton = &close;
  out.messageMenu = &menu;
}

}  // namespace

MenuLayout MenuLayout::Build(engine::Transform& canvas, float canvasScale,
                             engine::UiSprites* sprites, const engine::FontRegistry* fonts,
                             const SpriteManifest& manifest) {
  // The helper lives only for this call; what remains are the scene's components and the pointers
  // to them in the result.
  Layout ui(canvasScale, sprites, fonts, manifest);
  MenuLayout out;
  BuildInGameUi(ui, canvas, out);
  BuildStartMenu(ui, canvas, out);
  BuildGameOverMenu(ui, canvas, out);
  BuildLevelCompleteMenu(ui, canvas, out);
  BuildMessageMenu(ui, canvas, out);
  out.blocker = &ui.MenuRoot<Blocker>("Blocker", canvas, &CLEAR);
  // Must follow all the build steps, since it copies the pointers as they are at this moment. A
  // menu added to this set needs an entry here too.
  out.menus = {out.inGameUi,          out.startMenu,   out.gameOverMenu,
               out.levelCompleteMenu, out.messageMenu, out.blocker};
  return out;
}

}  // namespace game
