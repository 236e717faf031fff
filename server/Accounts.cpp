/*
 * Signs players in by phone number: RequestPin stores the hash of a new PIN and sends the PIN,
 * Auth trades a correct PIN for a token, and Refresh trades a token for a newer one. Each call
 * reads the clock once and does its database work in a single write transaction. The first two
 * carry a refusal out of the transaction in a local variable and throw it afterwards, so the
 * lambda ends normally and the counters it changed are kept. Sends, open PINs and blocks live in
 * separate tables keyed by the phone number.
 */
#include "server/Accounts.h"

#include <algorithm>
#include <chrono>
#include <vector>

#include "protocol/JsonRecord.h"
#include "protocol/UserModel.h"
#include "server/ApiError.h"
#include "server/PhoneNumber.h"
#include "server/Tokens.h"

namespace server {
namespace {

constexpr std::int64_t HOUR = 3600;
constexpr std::int64_t DAY = 24 * HOUR;

std::int64_t Now() {
  // Wall-clock seconds, because the times are stored in the database and compared by later calls,
  // even after a restart.
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

void CheckPhone(const std::string& phone) {
  if (!PhoneNumber::IsValid(phone)) {
    throw ApiError(422,
                   "The phone number must be the country code, \"-\" and the number, digits only,"
                   " at most 20 characters.");
  }
}

// "Try again in 45 seconds." with the wait rounded up to a whole unit.
std::string TryAgainIn(std::int64_t seconds) {
  // A wait of zero or less still reads as 1 second.
  seconds = std::max<std::int64_t>(seconds, 1);
  auto plural = [](std::int64_t n, const char* unit) {
    return std::to_string(n) + " " + unit + (n == 1 ? "" : "s");
  };
  // Each unit runs up to 90 before the next takes over: 90 gives "90 seconds", 91 gives (91 + 59)
  // / 60 = 2 minutes, and 5401 gives (5401 + 3599) / 3600 = 2 hours.
  if (seconds <= 90) {
    return "Try again in " + plural(seconds, "second") + ".";
  }
  if (seconds <= 90 * 60) {
    return "Try again in " + plural((seconds + 59) / 60, "minute") + ".";
  }
  return "Try again in " + plural((seconds + HOUR - 1) / HOUR, "hour") + ".";
}

std::vector<std::int64_t> SendTimes(DbTransaction& tx, const char* column, const std::string& value,
                                    std::int64_t since) {
  // column becomes part of the SQL text, so it must be a literal from this code; value and since
  // go in as parameters. LimitReached relies on the ascending order.
  const std::string sql = std::string("SELECT sent_at FROM pin_sends WHERE ") + column +
                          " = $1 AND sent_at > $2 ORDER BY sent_at";
  std::vector<std::int64_t> times;
  for (const DbRow& row : tx.Query(sql, {value, since})) {
    times.push_back(row.Int(0));
  }
  return times;
}

// Seconds until the number's block ends; 0 when it is not blocked.
std::int64_t BlockedFor(DbTransaction& tx, const std::string& phone, std::int64_t now) {
  const std::vector<DbRow> rows =
      tx.Query("SELECT blocked_until FROM phone_locks WHERE phone = $1", {phone});
  // A row can exist without a block: WrongPin inserts blocked_until 0, and the negative difference
  // is raised to 0.
  return rows.empty() ? 0 : std::max<std::int64_t>(0, rows[0].Int(0) - now);
}

std::string BlockedMessage(std::int64_t seconds) {
  return "Too many wrong PINs for this number. " + TryAgainIn(seconds);
}

// Empty when another PIN may be sent now, else why not.
std::string LimitReached(DbTransaction& tx, const std::string& phone, const std::string& address,
                         std::int64_t now) {
  if (const std::int64_t blocked = BlockedFor(tx, phone, now); blocked > 0) {
    return BlockedMessage(blocked);
  }
  const std::vector<std::int64_t> day = SendTimes(tx, "phone", phone, now - DAY);
  if (!day.empty() && day.back() > now - Accounts::RESEND_SECONDS) {
    return "A PIN was just sent to this number. " +
           TryAgainIn(day.back() + Accounts::RESEND_SECONDS - now);
  }
  // The day's times are sorted, so the hour's sends are the tail starting at the first one later
  // than now - HOUR, and one query serves both limits. The wait runs until the oldest send in the
  // window drops out of it.
  const auto hourStart = std::upper_bound(day.begin(), day.end(), now - HOUR);
  if (day.end() - hourStart >= Accounts::PINS_PER_HOUR) {
    return "Too many PINs for this number this hour. " + TryAgainIn(*hourStart + HOUR - now);
  }
  if (static_cast<int>(day.size()) >= Accounts::PINS_PER_DAY) {
    return "Too many PINs for this number today. " + TryAgainIn(day.front() + DAY - now);
  }
  // Counts sends from this address to whatever number, unlike the checks above.
  const std::vector<std::int64_t> fromAddress = SendTimes(tx, "address", address, now - HOUR);
  if (static_cast<int>(fromAddress.size()) >= Accounts::PINS_PER_ADDRESS_HOUR) {
    return "Too many PIN requests from your network. " +
           TryAgainIn(fromAddress.front() + HOUR - now);
  }
  return {};
}

// A refused request whose counters must still be stored: thrown once the transaction is done.
struct Refusal {
  // 0 means not refused; Auth tests this after the transaction.
  int status = 0;
  std::string message;
};

// A wrong PIN: counts against the challenge and against the number.
Refusal WrongPin(DbTransaction& tx, const std::string& phone, int wrongTries, std::int64_t now) {
  Refusal refusal{422, ""};
  std::string& message = refusal.message;
  // wrongTries is the count before this attempt, so with a limit of 5 a stored 4 makes this the
  // fifth miss and removes the PIN.
  if (wrongTries + 1 >= Accounts::PIN_TRIES) {
    tx.Execute("DELETE FROM challenges WHERE phone = $1", {phone});
    message = "Wrong PIN. This PIN is no longer valid; ask for a new one.";
  } else {
    tx.Execute("UPDATE challenges SET wrong_tries = wrong_tries + 1 WHERE phone = $1", {phone});
    message = "Wrong PIN. Please check it and try again.";
  }
  // This count belongs to the number and outlives a single PIN: asking for a new one resets
  // wrong_tries but not wrong_in_row. RETURNING gives the count with this miss included.
  const std::vector<DbRow> rows = tx.Query(
      "INSERT INTO phone_locks (phone, wrong_in_row, blocked_until) VALUES ($1, 1, 0)"
      " ON CONFLICT (phone) DO UPDATE SET wrong_in_row = phone_locks.wrong_in_row + 1"
      " RETURNING wrong_in_row",
      {phone});
  if (!rows.empty() && rows[0].Int(0) >= Accounts::WRONG_IN_ROW_TO_BLOCK) {
    // The count restarts at 0, so a full new run of misses is needed for another block once this
    // one ends.
    tx.Execute("UPDATE phone_locks SET wrong_in_row = 0, blocked_until = $2 WHERE phone = $1",
               {phone, now + Accounts::BLOCK_SECONDS});
    tx.Execute("DELETE FROM challenges WHERE phone = $1", {phone});
    refusal = {429, BlockedMessage(Accounts::BLOCK_SECONDS)};
  }
  return refusal;
}

// The user of the phone login, made with the new player's record when there is none.
std::int64_t UserOf(DbTransaction& tx, const std::string& phone, std::int64_t now) {
  const std::vector<DbRow> found =
      tx.Query("SELECT user_id FROM identities WHERE platform = 'mobile' AND platform_user_id = $1",
               {phone});
  if (!found.empty()) {
    return found[0].Int(0);
  }
  // Starting values come from NEW_USER_JSON: gold 0, stage 0, skin 1, and the skins column holds
  // the text "[1]".
  const protocol::UserModel fresh =
      protocol::JsonRecord::Read<protocol::UserModel>(protocol::UserModel::NEW_USER_JSON)
          .value_or(protocol::UserModel{});
  const std::vector<DbRow> user = tx.Query(
      "INSERT INTO users (name, gold, unlocked_stage, save_id, updated_at, current_skin_id,"
      " skins, version, created_at) VALUES ('', $1, $2, '', '', $3, $4, 1, $5) RETURNING id",
      {fresh.gold, static_cast<std::int64_t>(fresh.unlocked_stage),
       static_cast<std::int64_t>(fresh.current_skin_id), nlohmann::json(fresh.skins).dump(), now});
  const std::int64_t userId = user.at(0).Int(0);
  tx.Execute(
      "INSERT INTO identities (user_id, platform, platform_user_id, masked)"
      " VALUES ($1, 'mobile', $2, $3)",
      {userId, phone, PhoneNumber::Masked(phone)});
  return userId;
}

}  // namespace

void Accounts::RequestPin(const std::string& phone, const std::string& address) {
  CheckPhone(phone);
  const std::string pin = Crypto::NewPin();
  // Only the hash is stored; the PIN itself goes to the sender alone.
  const std::string hash = crypto_.PinHash(phone, pin);
  const std::int64_t now = Now();
  std::string refusal;
  database_.Run(Database::Mode::Write, [&](DbTransaction& tx) {
    refusal = LimitReached(tx, phone, address, now);
    if (!refusal.empty()) {
      return;
    }
    // Rows older than a day no longer count towards any limit, the address window being just an
    // hour.
    tx.Execute("DELETE FROM pin_sends WHERE phone = $1 AND sent_at <= $2", {phone, now - DAY});
    tx.Execute("INSERT INTO pin_sends (phone, address, sent_at) VALUES ($1, $2, $3)",
               {phone, address, now});
    // A number has one open PIN at most: a new one overwrites the old, which stops working, and
    // its tries start again at 0.
    tx.Execute(
        "INSERT INTO challenges (phone, pin_hash, expires_at, wrong_tries) VALUES ($1, $2, $3, 0)"
        " ON CONFLICT (phone) DO UPDATE SET pin_hash = excluded.pin_hash,"
        " expires_at = excluded.expires_at, wrong_tries = 0",
        {phone, hash, now + PIN_LIFETIME_SECONDS});
  });
  if (!refusal.empty()) {
    throw ApiError(429, refusal);
  }
  // Sent after the transaction, so the challenge is in place before the PIN goes out. A failed
  // send still counts towards the limits, since its row is already stored.
  if (!sender_.Send(phone, pin)) {
    throw ApiError(503, "The PIN could not be sent just now. Please try again later.");
  }
}

protocol::TokenModel Accounts::Auth(const std::string& phone, const std::string& pin) {
  CheckPhone(phone);
  const std::string hash = crypto_.PinHash(phone, pin);
  const std::int64_t now = Now();
  Refusal refusal;
  protocol::TokenModel token;
  database_.Run(Database::Mode::Write, [&](DbTransaction& tx) {
    // Cleared on entry so that the outcome depends on this run of the lambda alone.
    refusal = {};
    if (const std::int64_t blocked = BlockedFor(tx, phone, now); blocked > 0) {
      refusal = {429, BlockedMessage(blocked)};
      return;
    }
    // An expired PIN is filtered out here and gets the same answer as one already used or never
    // requested.
    const std::vector<DbRow> rows = tx.Query(
        "SELECT pin_hash, wrong_tries FROM challenges WHERE phone = $1 AND expires_at > $2",
        {phone, now});
    if (rows.empty()) {
      refusal = {422, "This PIN has expired or was already used. Please ask for a new one."};
      return;
    }
    if (!Crypto::SameHash(rows[0].Text(0), hash)) {
      refusal = WrongPin(tx, phone, static_cast<int>(rows[0].Int(1)), now);
      return;
    }
    // Deleting the challenge makes the PIN single-use, and deleting the lock row ends the number's
    // run of wrong PINs.
    tx.Execute("DELETE FROM challenges WHERE phone = $1", {phone});
    tx.Execute("DELETE FROM phone_locks WHERE phone = $1", {phone});
    // The new token starts with version 0, below the 1 of a fresh user row; Refresh carries over
    // the old token's seenVersion instead.
    token = Tokens::Issue(tx, UserOf(tx, phone, now), 0, now);
  });
  if (refusal.status != 0) {
    throw ApiError(refusal.status, refusal.message);
  }
  return token;
}

protocol::TokenModel Accounts::Refresh(const std::string& authorization) {
  const std::string hash = Tokens::HashFromHeader(authorization);
  const std::int64_t now = Now();
  protocol::TokenModel token;
  database_.Run(Database::Mode::Write, [&](DbTransaction& tx) {
    const Tokens::Row old = Tokens::Find(tx, hash, now);
    token = Tokens::Issue(tx, old.userId, old.seenVersion, now);
    // The old token keeps working for a short grace period. The condition on expires_at means this
    // can shorten its life but never extend it: with a grace of 60, a token with 5 seconds left
    // keeps its 5, and refreshing it again does not move the end.
    tx.Execute("UPDATE tokens SET expires_at = $2 WHERE hash = $1 AND expires_at > $2",
               {hash, now + Tokens::REFRESH_GRACE_SECONDS});
  });
  return token;
}

}  // namespace server
