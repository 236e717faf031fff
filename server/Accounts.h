#pragma once

#include <cstdint>
#include <string>

#include "protocol/TokenModel.h"
#include "server/Crypto.h"
#include "server/Database.h"
#include "server/PinSender.h"

namespace server {

// Phone logins: PIN challenges with their limits, the check of a typed PIN, the user made at
// the first right PIN, and token refresh. Every counter lives in the database, so any number of
// server processes on one database apply the same limits. Refusals are thrown as ApiError.
class Accounts {
 public:
  static constexpr std::int64_t PIN_LIFETIME_SECONDS = 10 * 60;
  static constexpr int PIN_TRIES = 5;
  static constexpr std::int64_t RESEND_SECONDS = 60;
  static constexpr int PINS_PER_HOUR = 5;
  static constexpr int PINS_PER_DAY = 10;
  static constexpr int PINS_PER_ADDRESS_HOUR = 30;
  static constexpr int WRONG_IN_ROW_TO_BLOCK = 20;
  static constexpr std::int64_t BLOCK_SECONDS = 24 * 3600;

  Accounts(Database& database, const Crypto& crypto, PinSender& sender)
      : database_(database), crypto_(crypto), sender_(sender) {}

  // A new PIN for the number, sent by the PIN sender. The same outcome for known and unknown
  // numbers.
  void RequestPin(const std::string& phone, const std::string& address);
  // The token for the right PIN; the user is made at its first right PIN.
  protocol::TokenModel Auth(const std::string& phone, const std::string& pin);
  // A new token; the presented one stays valid for Tokens::REFRESH_GRACE_SECONDS more.
  protocol::TokenModel Refresh(const std::string& authorization);

 private:
  Database& database_;
  const Crypto& crypto_;
  PinSender& sender_;
};

}  // namespace server
