/*
 * Drives the account menu through its handlers and fields, and checks the texts, button states and
 * network requests that result. The fixture gives the menu three event channels, and a listener on
 * each appends a readable line to one shared list, so a test can compare both the requests and
 * their order. A test first calls Init with a country list as JSON, then opens the menu, sets the
 * fields and calls handlers. The linked state comes from the preference object, whose id,
 * identities and token the tests set directly. The countdown test moves time forward in steps and
 * reads the resend label between them.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/storage/FileCredentialStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/UiText.h"
#include "game/core/StringGameEvent.h"
#include "game/core/StringGameEventListener.h"
#include "game/core/StringStringGameEvent.h"
#include "game/core/StringStringGameEventListener.h"
#include "game/core/StringStringStringGameEvent.h"
#include "game/core/StringStringStringGameEventListener.h"
#include "game/data/PlayerPrefSO.h"
#include "game/ui/AccountMenu.h"
#include "game/ui/localization/StringExtension.h"
#include "protocol/TokenModel.h"
#include "tests/game/ui/MenuArtScene.h"

namespace {

using game::AccountMenu;
using game::StringExtension;

// The account menu with its three channels recorded and a preference store on a temporary folder.
class AccountMenuTest : public menutest::MenuArtScene {
 protected:
  // The menu is built here but not initialised, because each test first chooses its own country
  // list and passes it to Init.
  AccountMenuTest() : credentials(data.path()), menu(AccountMenu::Build(Root(), art)) {
    auto& assets = engine.assets();
    prefs = &assets.Create<game::PlayerPrefSO>("PlayerPrefSO");
    prefs->Attach(*store, credentials);
    prefs->ResetState();
    login = &assets.Create<game::StringStringGameEvent>("networkLoginEvent");
    pin = &assets.Create<game::StringGameEvent>("networkSendPhonePinEvent");
    auth = &assets.Create<game::StringStringStringGameEvent>("networkAuthEvent");
    {
      // The batch stays open until each listener has both its Event and its Response, so no
      // listener is half wired when the batch ends.
      engine::Scene::Batch batch(engine.scene());
      engine::GameObject& o = engine.scene().CreateObject("Channels");
      auto& l = o.AddComponent<game::StringStringGameEventListener>();
      l.Event = login;
      // The arguments are views, so they are copied into strings before being kept; a stored view
      // could outlive its text.
      l.Response.Add([this](std::string_view kind, std::string_view phone) {
        raised.push_back("login " + std::string(kind) + " " + std::string(phone));
      });
      auto& p = o.AddComponent<game::StringGameEventListener>();
      p.Event = pin;
      p.Response.Add(
          [this](std::string_view phone) { raised.push_back("pin " + std::string(phone)); });
      auto& a = o.AddComponent<game::StringStringStringGameEventListener>();
      a.Event = auth;
      // The code stands in brackets so that blanks in it show in a failed comparison: "1234 " is
      // recorded as [1234 ].
      a.Response.Add([this](std::string_view kind, std::string_view phone, std::string_view code) {
        raised.push_back("auth " + std::string(kind) + " " + std::string(phone) + " [" +
                         std::string(code) + "]");
      });
    }
    menu.playerPrefSO = prefs;
    menu.networkLoginEvent = login;
    menu.networkSendPhonePinEvent = pin;
    menu.networkAuthEvent = auth;
  }

  // The country list must be set before Init, which turns it into the dropdown's options. The
  // object is then switched off, so a test starts from a closed menu.
  void Init(const std::string& countries) {
    menu.countryCodes = countries;
    menu.Init();
    menu.gameObject().SetActive(false);
  }
  // Writes id 42, one identity per masked name and a token into the preferences. Old identities
  // are cleared first, so repeated calls in one test do not add up, and an empty list leaves an
  // account without an identity. An open menu's text is checked after a separate refresh.
  void LinkAccount(bool validToken, std::vector<std::string> masked) {
    prefs->userModel().id = 42;
    prefs->userModel().user_identities.clear();
    for (const std::string& m : masked) {
      prefs->userModel().user_identities.emplace_back().masked_platform_user_id = m;
    }
    protocol::TokenModel token;
    token.token = "t";
    // Both dates lie centuries or decades from the present, so the outcome does not hang on the
    // day the test runs.
    token.expire = validToken ? "2999-01-01T00:00:00Z" : "2000-01-01T00:00:00Z";
    prefs->SetAccessToken(token);
  }
  // Looks the label up the same way for each expectation, so the tests do not fix its wording in
  // one language.
  std::string Resend() const { return StringExtension::Translate("Resend OTP"); }

  engine::FileCredentialStore credentials;
  AccountMenu& menu;
  game::PlayerPrefSO* prefs = nullptr;
  game::StringStringGameEvent* login = nullptr;
  game::StringGameEvent* pin = nullptr;
  game::StringStringStringGameEvent* auth = nullptr;
  // One entry per raised event, in the order raised, across all three channels.
  std::vector<std::string> raised;
};

// The codes go in as 65, 1, 852, 1 and come out in order with a plus sign in front. The two
// entries with code 1 check that the sort is stable.
TEST_F(AccountMenuTest, DialCodesAreSortedAsTextAndTheDefaultIndexIsClamped) {
  Init(R"([{"name":"Singapore","dial_code":"65","code":"SG"},
           {"name":"United States","dial_code":"1","code":"US"},
           {"name":"Hong Kong","dial_code":"852","code":"HK"},
           {"name":"Canada","dial_code":"1","code":"CA"}])");
  EXPECT_EQ(menu.countryCodeDropdown->options(),
            (std::vector<std::string>{"+1", "+1", "+65", "+852"}));
  // The United States comes before Canada in the JSON, so a stable sort leaves Canada at index 1.
  EXPECT_EQ(menu.countryCodeCollection().array[1].code, "CA") << "equal codes keep their order";
  menu.OpenMenu();
  EXPECT_EQ(menu.countryCodeDropdown->value(), 3) << "175 clamped to the last of four";
}

// Ties the default index to the real country data: a new entry that sorts before Singapore moves
// it by one, and the caption check then fails until the constant follows.
TEST_F(AccountMenuTest, TheAssetsPreselectedCountryIsSingapore) {
  Init(testing_support::ReadAll(std::string(SKYLEAP_ASSET_DIR) + "/data/country_codes.json"));
  menu.OpenMenu();
  EXPECT_EQ(menu.countryCodeDropdown->value(), AccountMenu::DEFAULT_COUNTRY_INDEX);
  EXPECT_EQ(menu.countryCodeDropdown->captionText()->text(), "+65");
}

TEST_F(AccountMenuTest, TheLoginPanelShowsWithoutAServerIdOrWithoutAValidToken) {
  Init("[]");
  struct Case {
    const char* name;
    long long id;
    bool validToken;
    bool accountPanel;
  };
  for (const Case c : {Case{"never linked", 0, true, false},
                       Case{"token expired", 42, false, false}, Case{"linked", 42, true, true}}) {
    SCOPED_TRACE(c.name);
    LinkAccount(c.validToken, {"65-*****567"});
    // LinkAccount has just written 42, so the id of the case must be set after it; the other way
    // round, the "never linked" case would run with a linked id.
    prefs->userModel().id = c.id;
    menu.OpenMenu();
    EXPECT_EQ(menu.accountUi->activeSelf(), c.accountPanel);
    // Exactly one of the two panels is active in each case.
    EXPECT_EQ(menu.loginUi->activeSelf(), !c.accountPanel);
    menu.CloseMenu();
  }
  LinkAccount(true, {"65-*****567"});
  menu.OpenMenu();
  EXPECT_EQ(menu.accountInformationText->text(),
            StringExtension::Format(StringExtension::Translate("Account Link Up Description {0}"),
                                    "65-*****567"));
  // The menu is still open here, so RefreshPlayerInfo, not a new opening, has to replace the text.
  LinkAccount(true, {});
  menu.RefreshPlayerInfo();
  EXPECT_EQ(
      menu.accountInformationText->text(),
      StringExtension::Format(StringExtension::Translate("Account Link Up Description {0}"), ""))
      << "no identity: an empty name, no crash";
}

// Walks the whole login: a number, the request, the PIN field, then the second request. The same
// button raises the login event while the PIN field is hidden and the auth event once it shows.
TEST_F(AccountMenuTest, ButtonsFollowTheFieldsAndSendTheTrimmedNumberAndTheUntrimmedPin) {
  Init(R"([{"dial_code":"65"}])");
  menu.OpenMenu();
  EXPECT_FALSE(menu.loginButton->interactable());
  EXPECT_FALSE(menu.pinInput->gameObject().activeSelf());
  menu.mobileInput->SetText("   ");
  EXPECT_FALSE(menu.loginButton->interactable()) << "white space is no number";
  // With dial code 65 the field " 812 " is sent as 65-812: the blanks go, and a hyphen joins code
  // and number.
  menu.mobileInput->SetText(" 812 ");
  EXPECT_TRUE(menu.loginButton->interactable());
  EXPECT_TRUE(menu.resendPinButton->interactable());
  menu.OnLoginButtonClick();

  menu.OnNetworkSendPinSuccessEvent();
  EXPECT_TRUE(menu.pinInput->gameObject().activeSelf());
  EXPECT_FALSE(menu.loginButton->interactable()) << "the PIN field is empty";
  EXPECT_FALSE(menu.resendPinButton->interactable()) << "the countdown runs";
  menu.pinInput->SetText(" ");
  EXPECT_FALSE(menu.loginButton->interactable());
  menu.pinInput->SetText("1234 ");
  EXPECT_TRUE(menu.loginButton->interactable());
  menu.OnLoginButtonClick();
  // Calls the handler directly, so the resend button's disabled state during the countdown plays
  // no part.
  menu.OnResendPinButtonClick();
  EXPECT_EQ(raised, (std::vector<std::string>{"login mobile 65-812", "auth mobile 65-812 [1234 ]",
                                              "pin 65-812"}));
}

// The first countdown starts at 0 s and the second at 30.5 s. At 61 s the first is over and the
// second has about 29.5 s left; at 91 s both are done, so the label loses its seconds and the
// button works again.
TEST_F(AccountMenuTest, TheResendCountdownCountsSixtySecondsAndASecondOneRunsBeside) {
  // Two minutes of frames: nothing needs drawing.
  engine.RemoveSystem(render);
  engine.RemoveSystem(*ui);
  Init(R"([{"dial_code":"65"}])");
  menu.OpenMenu();
  menu.mobileInput->SetText("812");
  menu.OnNetworkSendPinSuccessEvent();
  Frame();
  EXPECT_EQ(menu.resendPinButtonText->text(), Resend() + " (60s)");
  Seconds(30.0f);
  EXPECT_EQ(menu.resendPinButtonText->text(), Resend() + " (30s)");
  Seconds(0.5f);
  menu.OnNetworkSendPinSuccessEvent();  // a resend succeeded: a second countdown
  Seconds(30.5f);
  EXPECT_FALSE(menu.isResendPinButtonTickActive()) << "the first one ended";
  EXPECT_NE(menu.resendPinButtonText->text(), Resend()) << "the second still counts";
  Seconds(30.0f);
  EXPECT_EQ(menu.resendPinButtonText->text(), Resend());
  EXPECT_TRUE(menu.resendPinButton->interactable());

  // Closing stops a countdown; the reopened menu offers the resend again.
  menu.OnNetworkSendPinSuccessEvent();
  Seconds(2.0f);
  menu.CloseMenu();
  menu.OpenMenu();
  menu.mobileInput->SetText("812");
  EXPECT_FALSE(menu.isResendPinButtonTickActive());
  EXPECT_TRUE(menu.resendPinButton->interactable());
  EXPECT_EQ(menu.resendPinButtonText->text(), Resend());
}

}  // namespace
