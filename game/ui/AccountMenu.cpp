/*
 * Drives a two-step phone login and the view of the linked account. OpenMenu picks the panel from
 * the record. On the login panel, the first press of the login button raises the login channel
 * with the number, the PIN-sent channel then reveals the PIN field and starts the resend
 * countdown, and the next press raises the auth channel. Two flags, for the PIN step and for the
 * running countdown, decide which buttons can be pressed, so CheckInputsToEnableButtons has to run
 * after either changes. Build creates the widgets and must come before Init, which fills the
 * dropdown.
 */
#include "game/ui/AccountMenu.h"

#include <algorithm>
#include <vector>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/core/StringGameEvent.h"
#include "game/core/StringStringGameEvent.h"
#include "game/core/StringStringStringGameEvent.h"
#include "game/data/PlayerPrefSO.h"
#include "game/ui/MenuArt.h"
#include "game/ui/localization/StringExtension.h"
#include "game/ui/localization/UILocalization.h"

namespace game {
namespace {

// Cuts blanks from both ends and keeps inner ones. For "  812 " first is 2 and last is 4, so three
// characters are kept.
std::string Trim(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) {
    return {};
  }
  const std::size_t last = text.find_last_not_of(" \t\r\n");
  return std::string(text.substr(first, last - first + 1));
}

}  // namespace

// Needs countryCodes set beforehand. If the text does not read, the collection stays as it was and
// the dropdown gets no options, but the rest of the menu still works.
void AccountMenu::Init() {
  Menu::Init();
  const auto read = CountryCodeCollection::FromArrayText(countryCodes);
  if (!read) {
    engine::Log::Error("AccountMenu: the country list does not read; no dial codes to choose");
    return;
  }
  countryCodeCollection_ = *read;
  // Equal dial codes keep their order in the list.
  std::stable_sort(countryCodeCollection_.array.begin(), countryCodeCollection_.array.end(),
                   [](const CountryCodeModel& a, const CountryCodeModel& b) {
                     return a.dial_code < b.dial_code;
                   });
  if (countryCodeDropdown != nullptr) {
    std::vector<std::string> options;
    options.reserve(countryCodeCollection_.array.size());
    // The options follow the sorted array one to one. getPhoneNumber relies on this when it uses
    // the dropdown's value as an index into the array, so neither may be reordered or filtered
    // alone.
    for (const CountryCodeModel& country : countryCodeCollection_.array) {
      options.push_back(StringExtension::Format("+{0}", country.dial_code));
    }
    countryCodeDropdown->AddOptions(options);
  }
}

// An id alone is not enough: a record with id 7 and an expired token gets the login panel. The
// panel is chosen before the base class opens the menu.
void AccountMenu::OpenMenu() {
  const bool linked = playerPrefSO != nullptr && playerPrefSO->userModel().id != 0 &&
                      playerPrefSO->IsAccessTokenValid();
  if (linked) {
    ShowAccountUi();
  } else {
    ShowLoginUi();
  }
  Menu::OpenMenu();
}

void AccountMenu::CloseMenu() {
  Menu::CloseMenu();
  // Hiding stopped the countdown: the resend button is free again when the menu reopens.
  isResendPinButtonTickActive_ = false;
  // Has to follow the reset of the flag, because UpdateLocalization leaves the label alone during
  // a countdown. In the other order the button would keep a text such as "Resend OTP (37s)".
  UpdateLocalization();
}

void AccountMenu::UpdateLocalization() {
  if (resendPinButtonText != nullptr && !isResendPinButtonTickActive_) {
    resendPinButtonText->SetText(StringExtension::Translate("Resend OTP"));
  }
}

// Names the first identity in the record. With no identities the masked id is empty and the line
// is still written.
void AccountMenu::ShowAccountUi() {
  if (accountUi != nullptr) {
    accountUi->SetActive(true);
  }
  if (loginUi != nullptr) {
    loginUi->SetActive(false);
  }
  std::string masked;
  if (playerPrefSO != nullptr && !playerPrefSO->userModel().user_identities.empty()) {
    masked = playerPrefSO->userModel().user_identities.front().masked_platform_user_id;
  }
  if (accountInformationText != nullptr) {
    accountInformationText->SetText(StringExtension::Format(
        StringExtension::Translate("Account Link Up Description {0}"), masked));
  }
}

// Starts the login over from the number step, with empty fields and the default country.
void AccountMenu::ShowLoginUi() {
  if (accountUi != nullptr) {
    accountUi->SetActive(false);
  }
  if (loginUi != nullptr) {
    loginUi->SetActive(true);
  }
  if (mobileInput != nullptr) {
    // Set without notifying, so the change listeners do not check the buttons while the panel is
    // half reset. The single check at the end covers all the changes.
    mobileInput->SetTextWithoutNotify("");
  }
  if (pinInput != nullptr) {
    pinInput->SetTextWithoutNotify("");
  }
  if (countryCodeDropdown != nullptr) {
    // The dropdown clamps a shorter list to its last option.
    countryCodeDropdown->SetValueWithoutNotify(DEFAULT_COUNTRY_INDEX);
  }
  // Comes before the button check, which reads the PIN step flag to decide whether a PIN is
  // required.
  ShowPinInput(false);
  CheckInputsToEnableButtons();
}

void AccountMenu::ShowPinInput(bool isShow) {
  isShowingPinInput_ = isShow;
  if (pinInput != nullptr) {
    pinInput->gameObject().SetActive(isShow);
  }
  if (resendPinButton != nullptr) {
    resendPinButton->gameObject().SetActive(isShow);
  }
  // The countdown routine checks the buttons itself as it begins, so the login button is disabled
  // until a PIN is typed.
  if (isShow) {
    enableResendPinButtonTick();
  }
}

// Blanks count as empty. With "812" typed, the login button works in the number step; in the PIN
// step it also needs a PIN, while the resend button needs the number and no running countdown.
void AccountMenu::CheckInputsToEnableButtons() {
  const bool hasNumber = mobileInput != nullptr && !Trim(mobileInput->text()).empty();
  const bool hasPin = pinInput != nullptr && !Trim(pinInput->text()).empty();
  if (resendPinButton != nullptr) {
    resendPinButton->SetInteractable(hasNumber && !isResendPinButtonTickActive_);
  }
  if (loginButton != nullptr) {
    loginButton->SetInteractable(hasNumber && (!isShowingPinInput_ || hasPin));
  }
}

std::string AccountMenu::getPhoneNumber() const {
  std::string dialCode;
  if (countryCodeDropdown != nullptr) {
    const int index = countryCodeDropdown->value();
    // Guards against a dropdown value with no country behind it, as when the list did not read.
    // The dial code is then empty and the result looks like "-812".
    if (index >= 0 && static_cast<std::size_t>(index) < countryCodeCollection_.array.size()) {
      dialCode = countryCodeCollection_.array[static_cast<std::size_t>(index)].dial_code;
    }
  }
  const std::string number = mobileInput != nullptr ? Trim(mobileInput->text()) : std::string();
  return StringExtension::Format("{0}-{1}", dialCode, number);
}

// One button serves both steps. The number step does not advance by itself: the PIN field appears
// when OnNetworkSendPinSuccessEvent is called, so a failed request leaves the player on the
// number.
void AccountMenu::OnLoginButtonClick() {
  if (!isShowingPinInput_) {
    if (networkLoginEvent != nullptr) {
      networkLoginEvent->Raise(MOBILE_PLATFORM, getPhoneNumber());
    }
    return;
  }
  if (networkAuthEvent != nullptr) {
    // The PIN goes as typed.
    networkAuthEvent->Raise(MOBILE_PLATFORM, getPhoneNumber(),
                            pinInput != nullptr ? pinInput->text() : std::string());
  }
}

// Does not restart the countdown. That happens once the PIN-sent channel answers, through
// ShowPinInput.
void AccountMenu::OnResendPinButtonClick() {
  if (networkSendPhonePinEvent != nullptr) {
    networkSendPhonePinEvent->Raise(getPhoneNumber());
  }
}

void AccountMenu::OnNetworkSendPinSuccessEvent() {
  ShowPinInput(true);
}

// Goes through OpenMenu, so a refresh that finds the record still unlinked also clears the typed
// number and PIN and returns to the number step.
void AccountMenu::RefreshPlayerInfo() {
  OpenMenu();
}

void AccountMenu::enableResendPinButtonTick() {
  StartRoutine(ResendPinButtonTick());
}

engine::Routine AccountMenu::ResendPinButtonTick() {
  // Set before the check below, which reads it to disable the resend button, and before the first
  // label is written, so that UpdateLocalization leaves the text to the countdown.
  isResendPinButtonTickActive_ = true;
  CheckInputsToEnableButtons();
  const std::string text = StringExtension::Translate("Resend OTP");
  int seconds = RESEND_PIN_WAIT_TIME;
  // Writes the label, then waits: it shows 60s first and 1s last, and the plain label returns
  // after sixty waits of one second.
  do {
    if (resendPinButtonText != nullptr) {
      resendPinButtonText->SetText(StringExtension::Format("{0} ({1}s)", text, seconds));
    }
    co_await engine::WaitForSeconds{1.0f};
    --seconds;
  } while (seconds > 0);
  if (resendPinButtonText != nullptr) {
    resendPinButtonText->SetText(text);
  }
  // Cleared before the check. Otherwise the resend button would stay disabled until the player
  // next edited a field.
  isResendPinButtonTickActive_ = false;
  CheckInputsToEnableButtons();
}

namespace {

using engine::Color;
using engine::UiImage;

// A rounded white field with its text and its localized hint.
engine::InputField& Field(const MenuArt& art, const std::string& name, engine::Transform& parent,
                          engine::Vector2 position, engine::Vector2 size, const char* hintKey) {
  UiImage& box =
      art.Panel(name, parent, art.panelInner, {0.5f, 1}, position, size, Color::FromHex(0xf4f6fb));
  auto& field = box.gameObject().AddComponent<engine::InputField>();
  // The text area is 60 narrower than the box, which keeps letters off the rounded ends: 420 for
  // the 480 wide number field.
  engine::UiText& shown = art.Text("Text", box.transform(), "", 52, {0.5f, 0.5f}, {0, 0},
                                   {size.x - 60, size.y}, MenuArt::INK, false);
  shown.SetAlignment(engine::TextAnchor::MiddleLeft);
  engine::UiText& hint = art.Text("Placeholder", box.transform(), "", 46, {0.5f, 0.5f}, {0, 0},
                                  {size.x - 60, size.y}, Color::FromHex(0x8c93a8), false);
  hint.SetAlignment(engine::TextAnchor::MiddleLeft);
  // The hint follows the language. The text above it holds what the player types, so it gets no
  // localization.
  UILocalization::Attach(hint, hintKey);
  field.SetTextComponent(&shown);
  field.SetPlaceholder(&hint);
  return field;
}

}  // namespace

// Returns a hidden menu with its buttons already wired. The listeners hold the menu by reference,
// so it has to outlive every call they receive.
AccountMenu& AccountMenu::Build(engine::Transform& canvas, const MenuArt& art) {
  AccountMenu& menu = MenuArt::CreateMenu<AccountMenu>("AccountMenu", canvas);
  engine::Transform& root = menu.gameObject().transform();
  engine::UiImage& veil =
      engine::UiBuilder::CreateImage("Veil", root, nullptr, Color::FromHex(0x0b1020, 0.6f));
  veil.rectTransform()->StretchToParent();

  UiImage& panel = art.Panel("Panel", root, art.panel, {0.5f, 0.5f}, {0, 40}, {900, 1080});
  engine::Transform& p = panel.transform();
  // The account badge sits on the panel's top edge, as the stars do on the level-complete menu.
  engine::UiImage& badge = art.Panel("Badge", p, art.buttonRound, {0.5f, 1}, {0, 20}, {210, 210});
  // Takes no taps, so the decoration does not block what lies under it.
  badge.SetRaycastTarget(false);
  art.Icon("AccountIcon", badge.transform(), art.iconAccount, {0.5f, 0.5f}, {0, 8}, 120)
      .SetColor(Color::FromHex(0x3d7bd9));
  UILocalization::Attach(
      art.Text("Title", p, "", 76, {0.5f, 1}, {0, -160}, {760, 110}, Color::FromHex(0x3d7bd9)),
      "Account");
  engine::Button& close =
      art.RoundButton("AccountCloseButton", p, art.iconClose, {1, 1}, {-40, -40}, 130);
  close.onClick.Add([&menu] { menu.CloseMenu(); });

  // The login panel.
  engine::GameObject& login = engine::UiBuilder::CreateElement("LoginUi", p).gameObject();
  // Both this element and the account one fill the panel, so their children are placed against the
  // panel's edges, and showing one while hiding the other swaps the content in place.
  login.GetComponent<engine::RectTransform>()->StretchToParent();
  menu.loginUi = &login;
  engine::Transform& l = login.transform();
  engine::UiText& hint = art.Text("LoginHint", l, "", 44, {0.5f, 1}, {0, -265}, {780, 120},
                                  Color::FromHex(0x5b6178), false);
  hint.SetWrap(true);
  UILocalization::Attach(hint, "Login Hint");

  UiImage& dial = art.Panel("CountryCodeDropdown", l, art.panelInner, {0.5f, 1}, {-250, -400},
                            {260, 130}, Color::FromHex(0xf4f6fb));
  auto& dropdown = dial.gameObject().AddComponent<engine::Dropdown>();
  engine::UiText& caption = art.Text("Caption", dial.transform(), "", 52, {0.5f, 0.5f}, {-20, 0},
                                     {200, 120}, MenuArt::INK);
  art.Icon("Arrow", dial.transform(), art.iconDropdown, {1, 0.5f}, {-38, -4}, 48)
      .SetColor(MenuArt::INK);
  dropdown.SetCaptionText(&caption);
  engine::Dropdown::PopupStyle style;
  style.font = art.font;
  style.fontSize = 48;
  style.itemHeight = 100;
  // Seven rows of 100 give a visible height of 700.
  style.visibleItems = 7;
  style.panelSprite = art.panel;
  style.panelBorder = {60, 72, 60, 60};
  style.textColor = MenuArt::INK;
  style.selectedColor = Color::FromHex(0xffe08a);
  dropdown.SetPopupStyle(style);
  menu.countryCodeDropdown = &dropdown;

  // The number field shares its row with the dropdown. The dropdown spans -380 to -120 and the
  // field -100 to 380, which leaves a gap of 20.
  menu.mobileInput = &Field(art, "MobileInput", l, {140, -400}, {480, 130}, "Phone Number");
  menu.mobileInput->SetCharacterLimit(20);
  menu.pinInput = &Field(art, "PinInput", l, {0, -560}, {740, 130}, "PIN");
  menu.pinInput->SetCharacterLimit(12);
  // Each edit checks the buttons again, so they follow the text as it is typed. The PIN field does
  // the same.
  menu.mobileInput->onValueChanged.Add(
      [&menu](const std::string&) { menu.CheckInputsToEnableButtons(); });
  menu.pinInput->onValueChanged.Add(
      [&menu](const std::string&) { menu.CheckInputsToEnableButtons(); });

  engine::Button& loginButton = art.Button("LoginButton", l, art.buttonPrimary, "", art.iconCheck,
                                           {0.5f, 0}, {0, 300}, {600, 170}, 60);
  UILocalization::Attach(MenuArt::Caption(loginButton), "Login");
  loginButton.onClick.Add([&menu] { menu.OnLoginButtonClick(); });
  menu.loginButton = &loginButton;
  engine::Button& resend = art.Button("ResendPinButton", l, art.buttonSecondary, "", nullptr,
                                      {0.5f, 0}, {0, 120}, {600, 130}, 48);
  // Not a localized label: the countdown writes it (UpdateLocalization names it otherwise).
  menu.resendPinButtonText = &MenuArt::Caption(resend);
  resend.onClick.Add([&menu] { menu.OnResendPinButtonClick(); });
  menu.resendPinButton = &resend;

  // The account panel.
  engine::GameObject& account = engine::UiBuilder::CreateElement("AccountUi", p).gameObject();
  account.GetComponent<engine::RectTransform>()->StretchToParent();
  menu.accountUi = &account;
  engine::UiImage& card = art.Panel("AccountCard", account.transform(), art.panelInner,
                                    {0.5f, 0.5f}, {0, -40}, {760, 420}, Color::FromHex(0xeef2fa));
  card.SetRaycastTarget(false);
  art.Icon("LinkedIcon", card.transform(), art.iconCheck, {0.5f, 1}, {0, -90}, 110)
      .SetColor(Color::FromHex(0x2a9d8f));
  menu.accountInformationText = &art.Text("AccountInformationText", card.transform(), "", 48,
                                          {0.5f, 0.5f}, {0, -50}, {720, 220}, MenuArt::INK, false);
  menu.accountInformationText->SetWrap(true);
  // Hidden at first; OpenMenu sets the state of both panels before the menu appears.
  account.SetActive(false);

  menu.gameObject().SetActive(false);
  return menu;
}

}  // namespace game
