#include "server/Records.h"

#include <chrono>
#include <optional>

#include "server/ApiError.h"
#include "server/Tokens.h"

namespace server {
namespace {

std::int64_t Now() {
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// The user's stored record and its version.
std::pair<protocol::UserModel, std::int64_t> Load(DbTransaction& tx, std::int64_t userId) {
  const std::vector<DbRow> rows = tx.Query(
      "SELECT id, name, gold, unlocked_stage, save_id, updated_at, current_skin_id, skins,"
      " version FROM users WHERE id = $1",
      {userId});
  if (rows.empty()) {
    // A token whose user is gone is as good as none.
    throw ApiError(401, "user_unauthorized");
  }
  const DbRow& row = rows[0];
  protocol::UserModel user;
  user.id = row.Int(0);
  user.name = row.Text(1);
  user.gold = row.Int(2);
  user.unlocked_stage = static_cast<int>(row.Int(3));
  user.save_id = row.Text(4);
  user.updated_at = row.Text(5);
  user.current_skin_id = static_cast<int>(row.Int(6));
  // Written by Put as a JSON array of ints; anything else reads as no skins.
  const nlohmann::json skins = nlohmann::json::parse(row.Text(7), nullptr, false);
  if (skins.is_array()) {
    for (const nlohmann::json& skin : skins) {
      if (skin.is_number_integer()) {
        user.skins.push_back(skin.get<int>());
      }
    }
  }
  for (const DbRow& identity :
       tx.Query("SELECT id, masked FROM identities WHERE user_id = $1 ORDER BY id", {userId})) {
    protocol::UserIdentityModel& added = user.user_identities.emplace_back();
    added.id = identity.Int(0);
    added.masked_platform_user_id = identity.Text(1);
  }
  user.InitSkins();
  return {std::move(user), row.Int(8)};
}

}  // namespace

protocol::UserModel Records::Get(const std::string& authorization) {
  const std::string hash = Tokens::HashFromHeader(authorization);
  const std::int64_t now = Now();
  std::optional<protocol::UserModel> user;
  std::int64_t version = 0;
  std::int64_t seen = 0;
  database_.Run(Database::Mode::Read, [&](DbTransaction& tx) {
    const Tokens::Row token = Tokens::Find(tx, hash, now);
    auto [record, stored] = Load(tx, token.userId);
    user = std::move(record);
    version = stored;
    seen = token.seenVersion;
  });
  if (seen < version) {
    // The token has now seen this version: its next write may build on it.
    database_.Run(Database::Mode::Write, [&](DbTransaction& tx) {
      tx.Execute("UPDATE tokens SET seen_version = $2 WHERE hash = $1 AND seen_version < $2",
                 {hash, version});
    });
  }
  return std::move(*user);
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
    if (token.seenVersion < version) {
      throw ApiError(409, STALE_MESSAGE);
    }
    tx.Execute(
        "UPDATE users SET gold = $2, unlocked_stage = $3, save_id = $4, updated_at = $5,"
        " current_skin_id = $6, skins = $7, version = $8 WHERE id = $1",
        {token.userId, record.gold, static_cast<std::int64_t>(record.unlocked_stage),
         record.save_id, record.updated_at, static_cast<std::int64_t>(record.current_skin_id),
         skins, version + 1});
    tx.Execute("UPDATE tokens SET seen_version = $2 WHERE hash = $1", {hash, version + 1});
    stored = Load(tx, token.userId).first;
  });
  return stored;
}

}  // namespace server
