#pragma once

#include <string>
#include <string_view>

#include "engine/scene/Routine.h"
#include "game/data/CountryCodeCollection.h"
#include "game/ui/Menu.h"

namespace engine {
class Button;
class Dropdown;
class GameObject;
class InputField;
class Transform;
class UiText;
}  // namespace engine

namespace game {

class PlayerPrefSO;
class StringGameEvent;
class StringStringGameEvent;
class StringStringStringGameEvent;
struct MenuArt;

// Links the game to an account on the server by phone number and one-time PIN, and shows which
// account is linked. The login panel (dial code, number, PIN once one was sent, the login button
// and the resend button with its 60-second countdown) shows while the record has no server id
// or no valid token; the account panel (one line naming the account) otherwise. The menu never
// talks to the server: its buttons raise the login, PIN and auth channels.
class AccountMenu : public Menu {
 public:
  using Menu::OpenMenu;

  static constexpr std::string_view MOBILE_PLATFORM = "mobile";
  static constexpr int RESEND_PIN_WAIT_TIME = 60;
  // The preselected country: index 175 of the list sorted by dial code (Singapore in
  // assets/data/country_codes.json), clamped to a shorter list.
  static constexpr int DEFAULT_COUNTRY_INDEX = 175;

  engine::GameObject* loginUi = nullptr;
  engine::Dropdown* countryCodeDropdown = nullptr;
  engine::InputField* mobileInput = nullptr;
  engine::InputField* pinInput = nullptr;
  engine::Button* loginButton = nullptr;
  engine::Button* resendPinButton = nullptr;
  engine::UiText* resendPinButtonText = nullptr;
  engine::GameObject* accountUi = nullptr;
  engine::UiText* accountInformationText = nullptr;
  // The country list's text: a JSON array of countries.
  std::string countryCodes;
  StringStringGameEvent* networkLoginEvent = nullptr;
  StringGameEvent* networkSendPhonePinEvent = nullptr;
  StringStringStringGameEvent* networkAuthEvent = nullptr;
  PlayerPrefSO* playerPrefSO = nullptr;

  void Init() override;
  void OpenMenu() override;
  void CloseMenu() override;
  // The resend label in the new language, unless the countdown is writing it.
  void UpdateLocalization() override;

  void OnLoginButtonClick();
  void OnResendPinButtonClick();
  // The server client's PIN-sent channel: the PIN field shows and the countdown starts.
  void OnNetworkSendPinSuccessEvent();
  // The refresh channel (while the menu is open): the panel is chosen anew.
  void RefreshPlayerInfo();
  void CheckInputsToEnableButtons();

  bool isShowingPinInput() const { return isShowingPinInput_; }
  bool isResendPinButtonTickActive() const { return isResendPinButtonTickActive_; }
  const CountryCodeCollection& countryCodeCollection() const { return countryCodeCollection_; }
  // The dial code, "-" and the typed number trimmed ("65-812").
  std::string getPhoneNumber() const;

  // Builds the menu under canvas (hidden until opened): "CountryCodeDropdown", "MobileInput",
  // "PinInput", "LoginButton", "ResendPinButton" in "LoginUi"; "AccountInformationText" in
  // "AccountUi"; "AccountCloseButton". The caller sets the channels, the store and the list.
  static AccountMenu& Build(engine::Transform& canvas, const MenuArt& art);

 private:
  void ShowAccountUi();
  void ShowLoginUi();
  void ShowPinInput(bool isShow);
  void enableResendPinButtonTick();
  engine::Routine ResendPinButtonTick();

  bool isShowingPinInput_ = false;
  bool isResendPinButtonTickActive_ = false;
  CountryCodeCollection countryCodeCollection_;
};

}  // namespace game
