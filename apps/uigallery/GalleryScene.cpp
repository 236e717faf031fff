/*
 * Builds a single page of sample UI elements in fixed positions, so that the widgets, fonts and
 * sprites can be seen side by side. Build loads the sprites and fonts first, then defines small
 * helper lambdas that the sections below share, and works down the page from the title to the skin
 * tiles. Positions are measured from the top left of a 1080 × 1920 page. At the end the options
 * decide whether an Animator drives some of the samples, and whether the dropdown opens or the
 * phone field takes the focus.
 */
#include "apps/uigallery/GalleryScene.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/FontRegistry.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSprites.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiText.h"

namespace gallery {
namespace {

using engine::Color;
using engine::FontRole;
using engine::RectTransform;
using engine::TextAnchor;
using engine::Transform;
using engine::UiBuilder;
using engine::UiImage;
using engine::UiText;

constexpr Color kInk = Color::FromHex(0x23233a);
constexpr Color kPage = Color::FromHex(0xe9eef6);

// Turns the countdown ring, fills the progress bar and lifts the score popup, in a loop.
class Animator : public engine::Component {
 public:
  // Build fills in these pointers right after adding the component. Update uses them without a
  // null test, so they must all be set before the first update, and the elements must live as long
  // as this component does. They are not owned here.
  UiImage* ring = nullptr;
  UiText* ringLabel = nullptr;
  engine::Slider* slider = nullptr;
  UiText* sliderLabel = nullptr;
  RectTransform* popup = nullptr;
  // The popup's resting height, from which each rise is measured. Reading it back from the popup
  // every frame would add the rises together.
  float popupStart = 0;

  void Update() override {
    const float t = time().time();
    // Runs from 5 down to just above 0, then starts again. Rounding up makes the label count 5, 4,
    // 3, 2, 1 and never show 0: at t = 4.2 there is 0.8 left, the ring is filled to 0.16 and the
    // label reads 1.
    const float left = 5.0f - std::fmod(t, 5.0f);
    ring->SetFillAmount(left / 5.0f);
    ringLabel->SetText(std::to_string(static_cast<int>(std::ceil(left))));
    // One pass takes eight seconds: t = 6 gives 0.75 and "75%". The cast drops the fraction and
    // progress stays below 1, so the label goes from 99% back to 0%.
    const float progress = std::fmod(t / 8.0f, 1.0f);
    slider->SetValue(progress);
    sliderLabel->SetText(std::to_string(static_cast<int>(progress * 100.0f)) + "%");
    // Each second the popup climbs up to 120 units from its start, then jumps back. Its x is
    // passed through unchanged.
    const float rise = std::fmod(t, 1.0f);
    popup->SetAnchoredPosition({popup->anchoredPosition().x, popupStart + rise * 120.0f});
  }
};

}  // namespace

// Adds the whole page to the engine's current scene. The elements belong to the scene, and the raw
// pointers and references below only borrow them.
void GalleryScene::Build(const Options& options) {
  engine::Scene& scene = engine_.scene();
  // Stays open until Build returns, so it spans every object created below.
  engine::Scene::Batch batch(scene);
  engine::Canvas& canvas = UiBuilder::CreateCanvas(scene, "Gallery Canvas");
  // The canvas has to exist before the sprites are loaded, since its scale for the current screen
  // is passed to each load.
  const float scale = canvas.ScaleFor(engine_.screen());
  const engine::Sprite* panelSprite = sprites_.Load("sprites/test/ui_panel.svg", scale);
  const engine::Sprite* buttonSprite = sprites_.Load("sprites/test/ui_button.svg", scale);
  const engine::Sprite* ringSprite = sprites_.Load("sprites/test/ui_ring.svg", scale);
  const engine::Sprite* checkSprite = sprites_.Load("sprites/test/ui_check.svg", scale);
  const engine::Sprite* skinSprite = sprites_.Load("sprites/test/ui_skin.svg", scale);
  const engine::Font* latin = fonts_.Get(FontRole::Latin);
  const engine::Font* latinBold = fonts_.Get(FontRole::Latin, true);
  const engine::Font* chinese = fonts_.Get(FontRole::Chinese);
  const engine::Font* chineseBold = fonts_.Get(FontRole::Chinese, true);

  // The background stretches over the canvas while the page keeps its fixed size, so the
  // coordinates below still hold on a screen of another shape.
  UiImage& background = UiBuilder::CreateImage("Background", canvas.transform(), nullptr, kPage);
  background.rectTransform()->StretchToParent();
  RectTransform& page = UiBuilder::CreateElement("Page", canvas.transform());
  page.SetSizeDelta({1080, 1920});
  Transform& root = page.transform();

  // Sets text, font, ink colour and alignment but no position: each caller places the returned
  // text itself, and one that wants another colour sets it afterwards.
  auto label = [&](const std::string& name, Transform& parent, const std::string& text, float size,
                   const engine::Font* font, TextAnchor align = TextAnchor::MiddleLeft) {
    UiText& t = UiBuilder::CreateText(name, parent, text, size, font);
    t.SetColor(kInk);
    t.SetAlignment(align);
    return &t;
  };
  // Sets the sprite as well as the slicing, which is why callers can create their images with a
  // null sprite. The same border width is used on all four sides.
  auto sliced = [&](UiImage& image, const engine::Sprite* sprite, float border) {
    image.SetSprite(sprite);
    image.SetType(UiImage::Type::Sliced);
    image.SetBorder({border, border, border, border});
  };
  // A tinted panel placed directly on the page. Contents are added by the caller as children, with
  // coordinates relative to the panel.
  auto panel = [&](const std::string& name, float x, float top, float w, float h, Color c) {
    UiImage& p = UiBuilder::CreateImage(name, root, nullptr, c);
    p.rectTransform()->PlaceFromTopLeft(x, top, w, h);
    sliced(p, panelSprite, 40);
    return &p;
  };
  // The font has to suit the script of the text, so each caller passes its own. The label is
  // reached as child 0, so nothing may be inserted ahead of it in the button.
  auto button = [&](const std::string& name, Transform& parent, float x, float top, float w,
                    float h, const std::string& text, const engine::Font* font, Color c) {
    engine::Button& b = UiBuilder::CreateButton(name, parent, text, buttonSprite, font, 42);
    b.rectTransform()->PlaceFromTopLeft(x, top, w, h);
    auto* image = b.gameObject().GetComponent<UiImage>();
    sliced(*image, buttonSprite, 44);
    image->SetColor(c);
    // The label sits on the face, above the button's lower lip.
    b.gameObject()
        .transform()
        .GetChild(0)
        ->gameObject()
        .GetComponent<RectTransform>()
        ->StretchToParent(10, 14, 10, 4);
    return &b;
  };

  // Title: bold Latin and bold Chinese, each in its own font.
  UiText* title = label("Title", root, "UI Gallery", 72, latinBold, TextAnchor::MiddleCenter);
  // The language tabs further down keep this pointer to change the title.
  title->rectTransform()->PlaceFromTopLeft(40, 30, 1000, 100);
  UiText* subtitle =
      label("Subtitle", root, "界面展示 · 介面展示", 44, chinese, TextAnchor::MiddleCenter);
  subtitle->rectTransform()->PlaceFromTopLeft(40, 120, 1000, 60);

  // Buttons: the same start button in three languages, a disabled one, a pressed one.
  button("Start EN", root, 40, 200, 320, 130, "Start Game", latinBold, Color::FromHex(0xffb347));
  // The three columns start at 40, 380 and 720. Each is 320 wide with a gap of 20, so the last
  // ends at 1040 and leaves the same margin of 40 on both sides of the page.
  button("Start ZH_CN", root, 380, 200, 320, 130, "开始游戏", chineseBold,
         Color::FromHex(0x7ed87e));
  button("Start ZH_TW", root, 720, 200, 320, 130, "開始遊戲", chineseBold,
         Color::FromHex(0x7ec0ff));
  engine::Button* disabled =
      button("Disabled", root, 40, 350, 490, 110, "Disabled 已禁用", chinese, Color::White());
  disabled->SetInteractable(false);
  engine::Button* pressed =
      button("Pressed", root, 550, 350, 490, 110, "Pressed 按下", chinese, Color::White());
  // Build sends no matching release, so the button is left held down for show.
  pressed->PointerDown({99, {0, 0}, {0, 0}});

  // Toggles: the sound switch in three languages, and the language choice as a group.
  const char* soundNames[] = {"Sound", "声音", "聲音"};
  // The offset of 340 per step gives the same columns as the start buttons: 40, 380 and 720.
  for (int i = 0; i < 3; ++i) {
    RectTransform& holder = UiBuilder::CreateElement(std::string("Toggle ") + soundNames[i], root);
    holder.PlaceFromTopLeft(40.0f + 340.0f * static_cast<float>(i), 490, 320, 90);
    UiImage& box = UiBuilder::CreateImage("Box", holder.transform(), nullptr, Color::White());
    sliced(box, panelSprite, 24);
    box.rectTransform()->PlaceFromTopLeft(0, 5, 80, 80);
    // The toggle sits on the holder, which also contains the label. The box is its target graphic,
    // and the check inside the box is the graphic that stands for the on state.
    auto& toggle = holder.gameObject().AddComponent<engine::Toggle>();
    toggle.SetTargetGraphic(&box);
    UiImage& check =
        UiBuilder::CreateImage("Check", box.transform(), checkSprite, Color::FromHex(0x2a8a3a));
    check.rectTransform()->StretchToParent(8, 8, 8, 8);
    toggle.SetGraphic(&check);
    // The middle switch starts off and the outer two on, so both looks are visible at once.
    toggle.SetIsOnWithoutNotify(i != 1);
    UiText* t = label("Label", holder.transform(), soundNames[i], 44, i == 0 ? latin : chinese);
    t->rectTransform()->StretchToParent(100, 0, 0, 0);
  }
  // The tabs are children of the group's own element, so their x positions count from its left
  // edge at 40.
  auto& languages =
      UiBuilder::CreateElement("Languages", root).gameObject().AddComponent<engine::ToggleGroup>();
  languages.rectTransform()->PlaceFromTopLeft(40, 600, 1000, 90);
  const char* codes[] = {"EN", "ZH_CN", "ZH_TW"};
  const char* languageNames[] = {"English", "简体中文", "繁體中文"};
  for (int i = 0; i < 3; ++i) {
    UiImage& tab = UiBuilder::CreateImage(codes[i], languages.transform(), nullptr, Color::White());
    sliced(tab, panelSprite, 30);
    tab.rectTransform()->PlaceFromTopLeft(340.0f * static_cast<float>(i), 0, 320, 90);
    auto& toggle = tab.gameObject().AddComponent<engine::Toggle>();
    // Covers the whole tab and is the toggle's graphic. It is created before the label so that the
    // label comes after it among the tab's children.
    UiImage& on = UiBuilder::CreateImage("On", tab.transform(), nullptr, Color::FromHex(0x3d7bd9));
    sliced(on, panelSprite, 30);
    on.rectTransform()->StretchToParent();
    toggle.SetGraphic(&on);
    toggle.SetGroup(&languages);
    // Only ZH_CN starts on, as a group should have a single choice. This is set without
    // notification and before the listener is added, so the title keeps its first text until a tab
    // changes.
    toggle.SetIsOnWithoutNotify(i == 1);
    label("Label", tab.transform(), languageNames[i], 42, i == 0 ? latin : chinese,
          TextAnchor::MiddleCenter);
    // The title follows the language, with the font its script needs.
    toggle.onValueChanged.Add([title, i, latinBold, chineseBold](bool isOn) {
      // Static, so the listener can use the table long after Build has returned. The title and
      // font pointers are captured by value for the same reason.
      static const char* titles[] = {"UI Gallery", "界面展示", "介面展示"};
      // Events with isOn false are ignored, so a tab being switched off can't put its own title
      // back.
      if (isOn) {
        title->SetText(titles[i]);
        title->SetFont(i == 0 ? latinBold : chineseBold);
      }
    });
  }

  // Slider (display only) with a sliced track and fill.
  UiImage& track = UiBuilder::CreateImage("Progress", root, nullptr, Color::FromHex(0xc7cfdd));
  sliced(track, panelSprite, 24);
  track.rectTransform()->PlaceFromTopLeft(40, 720, 760, 56);
  // The slider component lives on the track and drives the fill inside it. The fill rectangle is
  // attached before the value is set, so that the value has something to size.
  auto& slider = track.gameObject().AddComponent<engine::Slider>();
  UiImage& fill =
      UiBuilder::CreateImage("Fill", track.transform(), nullptr, Color::FromHex(0x4cc36a));
  sliced(fill, panelSprite, 24);
  fill.rectTransform()->StretchToParent();
  slider.SetFillRect(fill.rectTransform());
  slider.SetValue(0.65f);
  // Written by hand to match the 0.65 above. Nothing links the two, except that the Animator
  // rewrites both when it runs.
  UiText* sliderLabel =
      label("Progress Label", root, "65%", 44, latinBold, TextAnchor::MiddleRight);
  sliderLabel->rectTransform()->PlaceFromTopLeft(820, 720, 220, 56);

  // The phone login: dial-code dropdown, phone number (digits), PIN (masked), an empty field.
  std::vector<std::pair<std::string, std::string>> countries;  // dial code, name
  // A missing or malformed file makes the parse throw before the loop starts, leaving no
  // countries. An entry without one of the two keys throws at that point and keeps those read
  // before it. Either way the error is logged and the rest of the page is still built.
  try {
    std::ifstream file(std::string(SKYLEAP_ASSET_DIR) + "/data/country_codes.json");
    for (const auto& c : nlohmann::json::parse(file)) {
      countries.emplace_back(c.at("dial_code").get<std::string>(), c.at("name").get<std::string>());
    }
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("Gallery: unable to read the country codes: ") + e.what());
  }
  // Codes are compared as text, not as numbers, so 852 comes before 86. The stable sort keeps
  // countries that share a code in the order of the file.
  std::stable_sort(countries.begin(), countries.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<std::string> dialCodes;
  int singapore = 0;
  for (const auto& [code, name] : countries) {
    // The list's size before the push is the index this code is about to get: with 40 codes ahead
    // of it, the index is 40. If the code isn't found, the index stays 0, the first option.
    if (code == "65") {
      singapore = static_cast<int>(dialCodes.size());
    }
    dialCodes.push_back("+" + code);
  }
  UiImage& dropImage = UiBuilder::CreateImage("Country Code", root, nullptr, Color::White());
  sliced(dropImage, panelSprite, 30);
  dropImage.rectTransform()->PlaceFromTopLeft(40, 820, 220, 100);
  auto& dropdown = dropImage.gameObject().AddComponent<engine::Dropdown>();
  UiText* caption =
      label("Caption", dropImage.transform(), "", 46, latin, TextAnchor::MiddleCenter);
  // The inset of 40 on the right, against 10 on the left, keeps the caption clear of the arrow.
  caption->rectTransform()->StretchToParent(10, 0, 40, 0);
  UiText* arrow = label("Arrow", dropImage.transform(), "▾", 46, latin, TextAnchor::MiddleRight);
  arrow->rectTransform()->StretchToParent(0, 0, 18, 0);
  dropdown.SetCaptionText(caption);
  engine::Dropdown::PopupStyle style;
  style.font = latin;
  style.itemHeight = 90;
  style.visibleItems = 7;
  style.panelSprite = panelSprite;
  style.panelBorder = {30, 30, 30, 30};
  dropdown.SetPopupStyle(style);
  // The options go in before the value, because the value is an index into them.
  dropdown.SetOptions(dialCodes);
  dropdown.SetValueWithoutNotify(singapore);

  // Builds a box with two overlapping texts, one for the input and one for the hint. The font
  // argument applies to the input only: the hints are written in Chinese and use the Chinese font
  // throughout. The content type is set before the text, so the field already knows its kind when
  // the text arrives.
  auto field = [&](const std::string& name, float x, float top, float w,
                   engine::InputField::ContentType type, const std::string& text,
                   const std::string& hint, const engine::Font* font) {
    UiImage& box = UiBuilder::CreateImage(name, root, nullptr, Color::White());
    sliced(box, panelSprite, 30);
    box.rectTransform()->PlaceFromTopLeft(x, top, w, 100);
    auto& f = box.gameObject().AddComponent<engine::InputField>();
    UiText* shown = label("Text", box.transform(), "", 46, font);
    shown->rectTransform()->StretchToParent(30, 0, 30, 0);
    UiText* placeholder = label("Placeholder", box.transform(), hint, 42, chinese);
    placeholder->rectTransform()->StretchToParent(30, 0, 30, 0);
    placeholder->SetColor(Color::FromHex(0x9098a8));
    f.SetTextComponent(shown);
    f.SetPlaceholder(placeholder);
    f.SetContentType(type);
    f.SetText(text);
    return &f;
  };
  engine::InputField* phone =
      field("Phone Number", 280, 820, 760, engine::InputField::ContentType::DigitsOnly, "81234567",
            "输入手机号码", latin);
  phone->SetCharacterLimit(15);
  field("PIN", 40, 940, 490, engine::InputField::ContentType::Pin, "1234", "輸入驗證碼", latin);
  field("Name", 550, 940, 490, engine::InputField::ContentType::Standard, "", "输入名字 輸入名字",
        chinese);

  // Images: a half-filled bar, a countdown ring, and a panel of wrapped text.
  const engine::Sprite* barSprite = sprites_.Load("sprites/test/ui_bar.svg", scale);
  // The same sprite lies underneath in another tint, so the half that the fill leaves out can
  // still be seen.
  UiImage& barBack =
      UiBuilder::CreateImage("Fill Back", root, barSprite, Color::FromHex(0x50506a, 0.35f));
  barBack.rectTransform()->PlaceFromTopLeft(40, 1070, 300, 60);
  UiImage& bar = UiBuilder::CreateImage("Fill 50%", barBack.transform(), barSprite);
  bar.rectTransform()->StretchToParent();
  bar.SetType(UiImage::Type::Filled);
  bar.SetFillMethod(UiImage::FillMethod::Horizontal);
  bar.SetFillAmount(0.5f);
  UiText* barLabel = label("Fill Label", root, "50%", 40, latin, TextAnchor::MiddleCenter);
  barLabel->rectTransform()->PlaceFromTopLeft(40, 1135, 300, 50);

  UiImage& ringBack =
      UiBuilder::CreateImage("Ring Back", root, ringSprite, Color::FromHex(0xc7cfdd));
  ringBack.rectTransform()->PlaceFromTopLeft(380, 1050, 180, 180);
  // Drawn over an identical ring in grey. The fill of 0.75 agrees with the label: 0.75 of five
  // seconds is 3.75, which rounds up to 4, as in the Animator.
  UiImage& ring = UiBuilder::CreateImage("Countdown", ringBack.transform(), ringSprite,
                                         Color::FromHex(0xe0413a));
  ring.rectTransform()->StretchToParent();
  ring.SetType(UiImage::Type::Filled);
  ring.SetFillMethod(UiImage::FillMethod::Radial360);
  ring.SetFillAmount(0.75f);
  UiText* ringLabel =
      label("Countdown Label", ringBack.transform(), "4", 72, latinBold, TextAnchor::MiddleCenter);

  UiImage* wrapPanel = panel("Wrap Panel", 600, 1050, 440, 220, Color::FromHex(0xfff4d6));
  // Mixes both Chinese scripts with English in one text and one font. With insets of 24 the lines
  // have 392 of the panel's 440 units to wrap in.
  UiText* wrapped = label("Wrapped", wrapPanel->transform(),
                          "观看视频即可复活 觀看影片即可復活 Watch a video to revive", 36, chinese,
                          TextAnchor::UpperLeft);
  wrapped->rectTransform()->StretchToParent(24, 20, 24, 20);

  // Nine alignments in a 3 × 3 block, and an outlined score popup.
  const char* names[] = {"UL", "UC", "UR", "ML", "MC", "MR", "LL", "LC", "LR"};
  UiImage* alignBox = panel("Alignments", 40, 1290, 400, 300, Color::White());
  // The index is cast straight to TextAnchor, so the names have to stay in the enum's order. All
  // nine labels fill the same rectangle, and only their alignment keeps them apart.
  for (int i = 0; i < 9; ++i) {
    UiText* t = label(std::string("Align ") + names[i], alignBox->transform(), names[i], 38,
                      latinBold, static_cast<TextAnchor>(i));
    t->rectTransform()->StretchToParent(24, 18, 24, 18);
  }
  // The label helper applies the ink colour, so the popup's own colour has to be set after it.
  // When the Animator runs, the popup rises from the position given here.
  UiText* popup =
      label("Score Popup", root, "BONUS!\n1x2", 64, latinBold, TextAnchor::MiddleCenter);
  popup->SetColor(Color::FromHex(0xffd23f));
  popup->SetOutline({5.0f, Color::FromHex(0x6a2c00)});
  popup->rectTransform()->PlaceFromTopLeft(40, 1600, 400, 160);
  UiText* cjkPopup =
      label("Popup ZH", root, "奖励！ 獎勵！", 48, chineseBold, TextAnchor::MiddleCenter);
  cjkPopup->SetColor(Color::White());
  cjkPopup->SetOutline({4.0f, Color::FromHex(0x1d3c78)});
  cjkPopup->rectTransform()->PlaceFromTopLeft(40, 1760, 400, 100);

  // The level grid: 100 buttons in a scroll view (drag to scroll), then a row of skin tiles.
  UiImage* levelPanel = panel("Levels Panel", 470, 1290, 570, 420, Color::FromHex(0xd9e3f2));
  // The scroll view sits on the viewport and moves the content, while the grid layout on the
  // content places the buttons. That is why the buttons get no positions of their own.
  RectTransform& viewport = UiBuilder::CreateElement("Levels", levelPanel->transform());
  viewport.StretchToParent(16, 16, 16, 16);
  auto& scroll = viewport.gameObject().AddComponent<engine::ScrollView>();
  RectTransform& content = UiBuilder::CreateElement("Level Grid", viewport.transform());
  auto& grid = content.gameObject().AddComponent<engine::GridLayout>();
  // A hundred cells in five columns make 20 rows, which need 20 × 96 + 19 × 12 + 16 = 2164 units
  // of height. The viewport has 420 - 32 = 388, so the grid has to scroll.
  grid.SetCellSize({96, 96});
  grid.SetSpacing({12, 12});
  grid.SetPadding({8, 8, 8, 8});
  grid.SetConstraint(engine::GridLayout::Constraint::FixedColumnCount, 5);
  grid.SetChildAlignment(TextAnchor::UpperCenter);
  grid.SetFitHeight(true);
  scroll.SetContent(&content);
  for (int i = 0; i < 100; ++i) {
    // Levels 1 to 23 are open. The rest get an empty label and can't be pressed.
    const bool open = i < 23;
    engine::Button& b =
        UiBuilder::CreateButton("Level " + std::to_string(i + 1), content.transform(),
                                open ? std::to_string(i + 1) : "", buttonSprite, latinBold, 38);
    auto* image = b.gameObject().GetComponent<UiImage>();
    sliced(*image, buttonSprite, 30);
    image->SetColor(Color::FromHex(0xffe08a));
    b.SetInteractable(open);
  }
  UiImage* tiles = panel("Skins Panel", 470, 1730, 570, 150, Color::FromHex(0xd9e3f2));
  for (int i = 0; i < 5; ++i) {
    // Tiles 0, 2 and 4 count as owned. The others can't be pressed, and their picture is tinted
    // black.
    const bool owned = i % 2 == 0;
    UiImage& tile = UiBuilder::CreateImage("Skin " + std::to_string(i), tiles->transform(), nullptr,
                                           Color::White());
    sliced(tile, panelSprite, 24);
    // Tiles are 96 wide in steps of 108, which leaves gaps of 12. The last one runs from 450 to
    // 546 inside the 570 wide panel.
    tile.rectTransform()->PlaceFromTopLeft(18.0f + 108.0f * static_cast<float>(i), 18, 96, 114);
    tile.gameObject().AddComponent<engine::Button>().SetInteractable(owned);
    UiImage& skin = UiBuilder::CreateImage("Preview", tile.transform(), skinSprite,
                                           owned ? Color::FromHex(0x3d7bd9) : Color::Black());
    skin.rectTransform()->StretchToParent(14, 10, 14, 10);
    skin.SetPreserveAspect(true);
  }

  // Comes after the samples because it needs pointers to them. The popup's start height is read
  // only once the popup has been placed.
  if (options.animate) {
    auto& animator = engine_.scene().CreateObject("Animator").AddComponent<Animator>();
    animator.ring = &ring;
    animator.ringLabel = ringLabel;
    animator.slider = &slider;
    animator.sliderLabel = sliderLabel;
    animator.popup = popup->rectTransform();
    animator.popupStart = popup->rectTransform()->anchoredPosition().y;
  }
  if (options.openDropdown) {
    // No frame has run yet, so the layout is brought up to date before the list opens beside its
    // dropdown. The engine must already have a UiSystem here, as the result of Find is used
    // directly.
    engine_.Find<engine::UiSystem>()->UpdateLayout();
    dropdown.Show();
  } else {
    // The caret shows on the focused field.
    phone->Focus();
  }
}

}  // namespace gallery
