/*
 * Reads and stores a player's record for the holder of a token, and uses version numbers to catch
 * a save built on old data. Each Put raises the user's version by one, and the token's row keeps
 * the version that token last saw. Get moves the token up to the version it returns; Put refuses a
 * token that is behind, then moves both numbers together.
 */
#include "server/Records.h"

#include <chrono>

#include "server/ApiError.h"
#include "server/Crypto.h"
#include "server/Tokens.h"

namespace server {
namespace {

std::int64_t Now() {
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// The columns of a stored record, in the order FromRow reads them.
#define USER_COLUMNS                                                                         \
  "users.id, users.name, users.gold, users.unlocked_stage, users.save_id, users.updated_at," \
  " users.current_skin_id, users.skins, users.version"

// The record from USER_COLUMNS starting at column `at`, with the user's identities.
protocol::UserModel FromRow(DbTransaction& tx, const DbRow& row, std::size_t at) {
  protocol::UserModel user;
  user.id = row.Int(at);
  user.name = row.Text(at + 1);
  user.gold = row.Int(at + 2);
  user.unlocked_stage = static_cast<int>(row.Int(at + 3));
  user.save_id = row.Text(at + 4);
  user.updated_at = row.Text(at + 5);
  user.current_skin_id = static_cast<int>(row.Int(at + 6));
  // Written by Put as a JSON array of ints; anything else reads as no skins.
  const nlohmann::json skins = nlohmann::json::parse(row.Text(at + 7), nullptr, false);
  // Text that does not parse gives a discarded value instead of an exception, and that is no array
  // either.
  if (skins.is_array()) {
    for (const nlohmann::json& skin : skins) {
      if (skin.is_number_integer()) {
        user.skins.push_back(skin.get<int>());
      }
    }
  }
  for (const DbRow& identity :
       tx.Query("SELECT id, masked FROM identities WHERE user_id = $1 ORDER BY id", {user.id})) {
    protocol::UserIdentityModel& added = user.user_identities.emplace_back();
    added.id = identity.Int(0);
    added.masked_platform_user_id = identity.Text(1);
  }
  user.InitSkins();
  return user;
}

}  // namespace

protocol::UserModel Records::Get(const std::string& authorization) {
  const std::string hash = Tokens::HashFromHeader(authorization);
  const std::int64_t now = Now();
  protocol::UserModel user;
  std::int64_t version = 0;
  std::int64_t seen = 0;
  database_.Run(Database::Mode::Read, [&](DbTransaction& tx) {
    // The token and its user's record in one look-up: the request every start makes.
    const std::vector<DbRow> rows =
        tx.Query("SELECT tokens.hash, tokens.seen_version, " USER_COLUMNS
                 " FROM tokens JOIN users ON users.id = tokens.user_id"
                 " WHERE tokens.hash = $1 AND tokens.expires_at > $2",
                 {hash, now});
    // An unknown token and an expired one get the same answer.
    if (rows.empty() || !Crypto::SameHash(rows[0].Text(0), hash)) {
      throw ApiError(401, "user_unauthorized");
    }
    seen = rows[0].Int(1);
    // USER_COLUMNS starts at cell 2 here, after the two token columns, and version is its ninth
    // column: 2 + 8 = 10.
    version = rows[0].Int(10);
    user = FromRow(tx, rows[0], 2);
  });
  // The read above is in a read-only transaction, so the mark needs one of its own. A token that
  // is up to date skips it.
  if (seen < version) {
    // The token has now seen this version: its next write may build on it.
    database_.Run(Database::Mode::Write, [&](DbTransaction& tx) {
      // The condition keeps the mark from going back: if another request has set it to 7
      // meanwhile, a late 5 changes nothing.
      tx.Execute("UPDATE tokens SET seen_version = $2 WHERE hash = $1 AND seen_version < $2",
                 {hash, version});
    });
  }
  return user;
}

protocol::UserModel Records::Put(const std::string& authorization,
                                 const protocol::UserModel& record) {
  const std::string hash = Tokens::HashFromHeader(authorization);
  const std::int64_t now = Now();
  const std::string skins = nlohmann::json(record.skins).dump();
  protocol::UserModel stored;
  database_.Run(Database::Mode::Write, [&](DbTransaction& tx) {
    const Tokens::Row token = Tokens::Find(tx, hash, now);
    const std::vector<DbRow> current =
        tx.Query("SELECT version FROM users WHERE id = $1", {token.userId});
    if (current.empty()) {
      throw ApiError(401, "user_unauthorized");
    }
    const std::int64_t version = current[0].Int(0);
    // Say two devices have both seen version 4. The first save stores version 5 and marks its own
    // token 5; the second token still has 4, and 4 < 5 gives the 409 until that device calls Get.
    if (token.seenVersion < version) {
      throw ApiError(409, STALE_MESSAGE);
    }
    tx.Execute(
        "UPDATE users SET gold = $2, unlocked_stage = $3, save_id = $4, updated_at = $5,"
        " current_skin_id = $6, skins = $7, version = $8 WHERE id = $1",
        {token.userId, record.gold, static_cast<std::int64_t>(record.unlocked_stage),
         record.save_id, record.updated_at, static_cast<std::int64_t>(record.current_skin_id),
         skins, version + 1});
    // Without this the token's own save would make its next one look stale.
    tx.Execute("UPDATE tokens SET seen_version = $2 WHERE hash = $1", {hash, version + 1});
    // Read back inside the transaction, so the reply also has the name and identities, which Put
    // does not take from `record`.
    stored = FromRow(
        tx, tx.Query("SELECT " USER_COLUMNS " FROM users WHERE id = $1", {token.userId}).at(0), 0);
  });
  return stored;
}

}  // namespace server
