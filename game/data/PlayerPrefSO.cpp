/*
 * Keeps the player's settings, access token and user record in memory, with two attached stores
 * behind them. Attach, SetLastStage and SetStartLanguage belong before ResetState, which fills the
 * members from the stores and uses what those calls passed in. From then on getters answer from
 * memory, and setters change the member first and the store second, so a missing store costs
 * persistence but not the running game. The user record is the exception: it is edited in place
 * and reaches the store through SaveUserInPlayerPref.
 */
#include "game/data/PlayerPrefSO.h"

#include <utility>

#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/storage/CredentialStore.h"
#include "engine/storage/KeyValueStore.h"
#include "game/core/GameUtil.h"
#include "game/data/IsoDateTime.h"
#include "protocol/JsonReader.h"
#include "protocol/JsonRecord.h"

namespace game {
namespace {

constexpr int SAVE_ID_LENGTH = 16;

// The new-player record comes from JSON text; should that not read, a default-constructed
// UserModel is used.
protocol::UserModel NewUser() {
  return protocol::JsonRecord::Read<protocol::UserModel>(protocol::UserModel::NEW_USER_JSON)
      .value_or(protocol::UserModel{});
}

float ClampVolume(float volume) {
  // Written as a negation so that NaN lands here too: NaN fails the comparison, and with volume <
  // 0.0f as the test it would pass through unchanged.
  if (!(volume >= 0.0f)) {
    return 0.0f;
  }
  return volume > 1.0f ? 1.0f : volume;
}

}  // namespace

void PlayerPrefSO::Attach(engine::KeyValueStore& store, engine::CredentialStore& credentials) {
  store_ = &store;
  credentials_ = &credentials;
}

void PlayerPrefSO::SetStartLanguage(StartLanguage start) {
  startLanguage_ = std::move(start);
}

void PlayerPrefSO::SetLastStage(int lastStage) {
  lastStage_ = lastStage;
}

void PlayerPrefSO::SetClock(Clock clock) {
  clock_ = std::move(clock);
}

std::chrono::system_clock::time_point PlayerPrefSO::Now() const {
  return clock_ ? clock_() : std::chrono::system_clock::now();
}

// Callers have already updated their member when they ask for the store, so null means the value
// lasts for this run only.
engine::KeyValueStore* PlayerPrefSO::Store(std::string_view what) const {
  if (store_ == nullptr) {
    engine::Log::Error("PlayerPrefSO: no preference store attached; " + std::string(what) +
                       " is not kept");
  }
  return store_;
}

void PlayerPrefSO::ResetState() {
  isRefreshedToken_ = false;
  if (store_ == nullptr || credentials_ == nullptr) {
    engine::Log::Error("PlayerPrefSO: no preference store attached; starting from the defaults");
  }
  accessToken_ = credentials_ != nullptr ? credentials_->Load(ACCESS_TOKEN_KEY).value_or("") : "";
  accessTokenExpire_ = store_ != nullptr ? store_->GetString(ACCESS_TOKEN_EXPIRE_KEY, "") : "";
  // Stored volumes pass the same clamp as set ones, so the getters stay within 0 to 1 whatever the
  // store holds.
  sfxVolume_ = ClampVolume(store_ != nullptr ? store_->GetFloat(SFX_VOLUME_KEY, 1.0f) : 1.0f);
  bgmVolume_ = ClampVolume(store_ != nullptr ? store_->GetFloat(BGM_VOLUME_KEY, 1.0f) : 1.0f);
  canAskToReview_ = ReadFlag(CAN_ASK_TO_REVIEW_KEY);
  userModel_ = LoadUser();
  // An absent flag reads as 1, so a new installation starts with its record marked unsaved.
  hasLocalUnsavedChanges_ = ReadFlag(HAS_LOCAL_UNSAVED_CHANGES_KEY);
  InitLanguage();
}

bool PlayerPrefSO::ReadFlag(std::string_view key) const {
  const int stored = store_ != nullptr ? store_->GetInt(key, 1) : 1;
  return GameUtil::ToBool(std::to_string(stored));
}

// Falls back step by step: no key gives the new-player record silently, a value that is not text
// gives it with a warning, text that is not a JSON object gives it after the text is put aside,
// and an object with broken values is kept as far as it reads.
protocol::UserModel PlayerPrefSO::LoadUser() {
  if (store_ == nullptr || !store_->HasKey(USER_KEY)) {
    return NewUser();
  }
  const std::optional<std::string> text = store_->GetString(USER_KEY);
  if (!text) {
    engine::Log::Warning(
        "PlayerPrefSO: the stored user record is not a text; starting from the new-player record");
    return NewUser();
  }
  const std::optional<nlohmann::json> value =
      protocol::JsonRecord::Parse(*text, protocol::UserModel::RECORD_NAME);
  if (!value) {
    return Unreadable(*text, "it is not JSON");
  }
  if (!value->is_object()) {
    return Unreadable(*text, "it is not a JSON object");
  }
  protocol::UserModel record;
  protocol::JsonReader reader(*value, std::string(protocol::UserModel::RECORD_NAME));
  record.Read(reader);
  if (reader.problems() > 0) {
    // The fields that read are kept; the text keeps what the others held.
    store_->SetString(USER_UNREADABLE_KEY, *text);
    engine::Log::Warning("PlayerPrefSO: the stored user record has " +
                         std::to_string(reader.problems()) +
                         " values that do not read, they start from their defaults; the stored "
                         "text is kept under \"" +
                         std::string(USER_UNREADABLE_KEY) + "\"");
  }
  KeepInRange(record);
  return record;
}

// Changes the record in memory; on a load the corrected values reach the store with the next save.
// The upper bound applies only once lastStage_ is set: with a last stage of 30, a stored 45
// becomes 30, while without one 45 stands.
void PlayerPrefSO::KeepInRange(protocol::UserModel& record) const {
  // One value out of range (an older build, the server, a hand edit) is brought to the nearest
  // one the game plays; the rest of the record stands.
  if (record.unlocked_stage < 0) {
    engine::Log::Warning("PlayerPrefSO: the stored unlocked stage " +
                         std::to_string(record.unlocked_stage) + " is below 0, read as 0");
    record.unlocked_stage = 0;
  } else if (lastStage_ && record.unlocked_stage > *lastStage_) {
    engine::Log::Warning("PlayerPrefSO: the stored unlocked stage " +
                         std::to_string(record.unlocked_stage) +
                         " is past the last stage, read as " + std::to_string(*lastStage_));
    record.unlocked_stage = *lastStage_;
  }
  if (record.gold < 0) {
    engine::Log::Warning("PlayerPrefSO: the stored gold " + std::to_string(record.gold) +
                         " is below 0, read as 0");
    record.gold = 0;
  }
}

protocol::UserModel PlayerPrefSO::Unreadable(const std::string& text, std::string_view why) {
  std::string line = "PlayerPrefSO: the stored user record does not read (" + std::string(why) +
                     "); starting from the new-player record";
  // Blank text holds nothing to recover and must not overwrite a text kept earlier under the same
  // key.
  if (text.find_first_not_of(" \t\r\n") != std::string::npos) {
    store_->SetString(USER_UNREADABLE_KEY, text);
    line += ", the stored text is kept under \"" + std::string(USER_UNREADABLE_KEY) + "\"";
  }
  engine::Log::Warning(line);
  return NewUser();
}

void PlayerPrefSO::InitLanguage() {
  if (!startLanguage_) {
    return;
  }
  // None tells the callback that the player never chose; a stored value that is not text arrives
  // as an empty code instead.
  std::optional<std::string> chosen;
  if (store_ != nullptr && store_->HasKey(LANGUAGE_KEY)) {
    chosen = store_->GetString(LANGUAGE_KEY).value_or("");
  }
  if (std::optional<std::string> language = startLanguage_(chosen)) {
    // The result is not stored: otherwise a language worked out for this start would count as the
    // player's own choice at the next one.
    currentLanguage_ = std::move(*language);
  }
}

void PlayerPrefSO::SaveUserInPlayerPref() {
  if (userModel_.save_id.empty()) {
    userModel_.save_id = GameUtil::RandomString(SAVE_ID_LENGTH);
  }
  userModel_.updated_at = IsoDateTime::FormatLocal(Now());
  if (engine::KeyValueStore* store = Store("the user record")) {
    store->SetString(USER_KEY, protocol::JsonRecord::Write(userModel_));
  }
  SetHasLocalUnsavedChanges(true);
}

void PlayerPrefSO::InitUserWithServerData(protocol::UserModel serverUserModel) {
  // Copied before the server's record replaces userModel_. Local "a" with server "b" keeps "a",
  // local empty with server "b" takes "b", and when both are empty the save below makes a new id.
  const std::string oldSaveId = userModel_.save_id;
  std::string saveId =
      !serverUserModel.save_id.empty() && oldSaveId.empty() ? serverUserModel.save_id : oldSaveId;
  userModel_ = std::move(serverUserModel);
  userModel_.save_id = std::move(saveId);
  userModel_.InitSkins();
  KeepInRange(userModel_);
  // The save marks the record unsaved, so a changed save id goes back to the server as well.
  SaveUserInPlayerPref();
}

void PlayerPrefSO::SetAccessToken(const std::optional<protocol::TokenModel>& tokenModel) {
  if (tokenModel) {
    accessToken_ = tokenModel->token;
    accessTokenExpire_ = tokenModel->expire;
    isRefreshedToken_ = true;
  } else {
    accessToken_.clear();
    accessTokenExpire_.clear();
    isRefreshedToken_ = false;
  }
  if (credentials_ == nullptr) {
    engine::Log::Error(
        "PlayerPrefSO: no credential store attached; the access token is kept "
        "for this run only");
  } else if (accessToken_.empty()) {
    credentials_->Delete(ACCESS_TOKEN_KEY);
  } else {
    credentials_->Save(ACCESS_TOKEN_KEY, accessToken_);
  }
  if (engine::KeyValueStore* store = Store("the token expiry")) {
    store->SetString(ACCESS_TOKEN_EXPIRE_KEY, accessTokenExpire_);
  }
}

bool PlayerPrefSO::IsAccessTokenValid() const {
  if (accessToken_.empty() || accessTokenExpire_.empty()) {
    return false;
  }
  // "9999-12-31" lies beyond the clock's range and parses to Instant::max(), so a token with that
  // expiry stays valid.
  const std::optional<IsoDateTime::Instant> expiry =
      IsoDateTime::Parse(accessTokenExpire_, IsoDateTime::Unzoned::Local);
  if (!expiry) {
    engine::Log::Warning(
        "PlayerPrefSO: the token expiry does not read as a date and time; the token counts as "
        "expired");
    return false;
  }
  // Strictly less: at the expiry moment itself the token no longer counts.
  return Now() < *expiry;
}

void PlayerPrefSO::SetSfxVolume(float volume) {
  sfxVolume_ = ClampVolume(volume);
  if (engine::KeyValueStore* store = Store("the sound volume")) {
    store->SetFloat(SFX_VOLUME_KEY, sfxVolume_);
  }
}

void PlayerPrefSO::SetBgmVolume(float volume) {
  bgmVolume_ = ClampVolume(volume);
  if (engine::KeyValueStore* store = Store("the music volume")) {
    store->SetFloat(BGM_VOLUME_KEY, bgmVolume_);
  }
}

void PlayerPrefSO::SetCanAskToReview(bool canAsk) {
  canAskToReview_ = canAsk;
  if (engine::KeyValueStore* store = Store("the review flag")) {
    store->SetInt(CAN_ASK_TO_REVIEW_KEY, canAsk ? 1 : 0);
  }
}

void PlayerPrefSO::SetLanguage(std::string_view code) {
  currentLanguage_ = std::string(code);
  if (engine::KeyValueStore* store = Store("the language")) {
    store->SetString(LANGUAGE_KEY, currentLanguage_);
  }
  engine::Log::Info("SAVING: " + currentLanguage_);
}

void PlayerPrefSO::SetHasLocalUnsavedChanges(bool hasChanges) {
  hasLocalUnsavedChanges_ = hasChanges;
  if (engine::KeyValueStore* store = Store("the unsaved-changes flag")) {
    store->SetInt(HAS_LOCAL_UNSAVED_CHANGES_KEY, hasChanges ? 1 : 0);
  }
}

}  // namespace game
