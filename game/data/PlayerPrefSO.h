#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/DataAsset.h"
#include "protocol/TokenModel.h"
#include "protocol/UserModel.h"

namespace engine {
class CredentialStore;
class KeyValueStore;
}  // namespace engine

namespace game {

// Everything the game keeps on the device between starts ("SO/PlayerPrefSO"): the language, the
// access token and its expiry, the two volumes, the review flag, the local user record and its
// unsaved flag. Values are read once by ResetState and written through, committed at once, by
// every setter. The token lives only in the credential store, never in the preferences or a log
// line. Main thread only.
class PlayerPrefSO : public engine::DataAsset {
 public:
  using Clock = std::function<std::chrono::system_clock::time_point()>;
  // Shows the language a start opens in, given the player's stored choice (none when never
  // chosen), and gives its code; none when no texts are there to show it in.
  using StartLanguage =
      std::function<std::optional<std::string>(const std::optional<std::string>& chosen)>;

  // Where an unreadable stored user record is kept for recovery.
  static constexpr std::string_view USER_UNREADABLE_KEY = "user_unreadable";

  // The stores behind the preferences; both must outlive every later call.
  void Attach(engine::KeyValueStore& store, engine::CredentialStore& credentials);
  // What the preferences cannot know themselves, passed in by the scene: the texts' side of the
  // language (without it, or when it gives none, the language is left as it was) and the last
  // stage the game lays out (a record's stage past it reads as it; without one any stage from 0
  // up reads).
  void SetStartLanguage(StartLanguage start);
  void SetLastStage(int lastStage);
  // The wall clock the token check and the save stamp read (tests fix it).
  void SetClock(Clock clock);

  // Loads every value (the defaults of a new installation for absent keys), then the language.
  // An unreadable stored record gives the new-player record, its text kept under
  // "user_unreadable"; a negative unlocked stage reads as 0, one past the last playable stage
  // makes the record unreadable.
  void ResetState();

  // The local record. Change its fields in place, then SaveUserInPlayerPref().
  protocol::UserModel& userModel() { return userModel_; }
  const protocol::UserModel& userModel() const { return userModel_; }

  // Gives the record a save id if it has none (kept for ever after), stamps updated_at with the
  // local time, stores it and marks it unsaved.
  void SaveUserInPlayerPref();
  // The server's record becomes the local one, keeping the local save id when there is one
  // (the server's otherwise, a new one when neither has any); then saved as above.
  void InitUserWithServerData(protocol::UserModel serverUserModel);

  // Stores the token and its expiry from the server and marks the token refreshed; with none,
  // drops both and clears the mark.
  void SetAccessToken(const std::optional<protocol::TokenModel>& tokenModel);
  // A token is held and its expiry, read as a date and time (local when it names no zone), is
  // still ahead. An expiry that does not read counts as expired.
  bool IsAccessTokenValid() const;
  // The bearer credential; empty when none is held.
  const std::string& AccessToken() const { return accessToken_; }
  // True once the server replaced the token in this run.
  bool isRefreshedToken() const { return isRefreshedToken_; }

  float SfxVolume() const { return sfxVolume_; }
  // Kept within 0 to 1.
  void SetSfxVolume(float volume);
  float BgmVolume() const { return bgmVolume_; }
  void SetBgmVolume(float volume);

  bool CanAskToReview() const { return canAskToReview_; }
  void SetCanAskToReview(bool canAsk);

  // The chosen language code; empty until ResetState found or worked one out.
  const std::string& Language() const { return currentLanguage_; }
  // Stores the code for the next start and logs "SAVING: <code>".
  void SetLanguage(std::string_view code);

  // Set by every local save of the record and by nothing else in the game.
  bool HasLocalUnsavedChanges() const { return hasLocalUnsavedChanges_; }
  void SetHasLocalUnsavedChanges(bool hasChanges);

 private:
  static constexpr std::string_view ACCESS_TOKEN_KEY = "token";
  static constexpr std::string_view ACCESS_TOKEN_EXPIRE_KEY = "token_expire";
  static constexpr std::string_view USER_KEY = "user";
  static constexpr std::string_view HAS_LOCAL_UNSAVED_CHANGES_KEY = "has_local_unsaved_change";
  static constexpr std::string_view LANGUAGE_KEY = "language";
  static constexpr std::string_view SFX_VOLUME_KEY = "sfx_volume";
  static constexpr std::string_view BGM_VOLUME_KEY = "bgm_volume_on";
  static constexpr std::string_view CAN_ASK_TO_REVIEW_KEY = "can_ask_to_review";

  void InitLanguage();
  protocol::UserModel LoadUser();
  protocol::UserModel Unreadable(const std::string& text, std::string_view why);
  void KeepInRange(protocol::UserModel& record) const;
  bool ReadFlag(std::string_view key) const;
  std::chrono::system_clock::time_point Now() const;
  // The preference store, or null with an error line naming what could not be kept.
  engine::KeyValueStore* Store(std::string_view what) const;

  engine::KeyValueStore* store_ = nullptr;
  engine::CredentialStore* credentials_ = nullptr;
  Clock clock_;
  StartLanguage startLanguage_;
  std::optional<int> lastStage_;

  std::string currentLanguage_;
  std::string accessToken_;
  std::string accessTokenExpire_;
  float sfxVolume_ = 1.0f;
  float bgmVolume_ = 1.0f;
  bool canAskToReview_ = true;
  protocol::UserModel userModel_;
  bool hasLocalUnsavedChanges_ = true;
  bool isRefreshedToken_ = false;
};

}  // namespace game
