/*
 * Turns a bearer token into its stored row and back: HashFromHeader hashes what the request
 * carries, Find looks that hash up, and Issue stores a new token's hash beside its expiry. The
 * plain token leaves only in Issue's return value. Callers pass in the transaction and `now`, so
 * one request can judge and write with a single clock value.
 */
#include "server/Tokens.h"

#include <ctime>

#include "server/ApiError.h"
#include "server/Crypto.h"

namespace server {
namespace {

[[noreturn]] void Unauthorized() {
  throw ApiError(401, "user_unauthorized");
}

}  // namespace

std::string Tokens::HashFromHeader(std::string_view authorization) {
  constexpr std::string_view BEARER = "Bearer ";
  if (!authorization.starts_with(BEARER)) {
    Unauthorized();
  }
  const std::string_view token = authorization.substr(BEARER.size());
  // 64 digits are 32 bytes at two each; capital A to F is refused too.
  if (token.size() != 64 || token.find_first_not_of("0123456789abcdef") != std::string::npos) {
    Unauthorized();
  }
  return Crypto::TokenHash(token);
}

// A token whose expires_at equals `now` is already refused, matching the `<=` of Issue's delete.
Tokens::Row Tokens::Find(DbTransaction& tx, const std::string& hash, std::int64_t now) {
  const std::vector<DbRow> rows =
      tx.Query("SELECT hash, user_id, seen_version FROM tokens WHERE hash = $1 AND expires_at > $2",
               {hash, now});
  // The lookup is by hash; the compare of what came back takes the same time either way.
  if (rows.empty() || !Crypto::SameHash(rows[0].Text(0), hash)) {
    Unauthorized();
  }
  return {hash, rows[0].Int(1), rows[0].Int(2)};
}

protocol::TokenModel Tokens::Issue(DbTransaction& tx, std::int64_t userId, std::int64_t seenVersion,
                                   std::int64_t now) {
  const std::string token = Crypto::NewToken();
  const std::int64_t expires = now + LIFETIME_SECONDS;
  // The user's tokens that can no longer be used go as a new one comes.
  tx.Execute("DELETE FROM tokens WHERE user_id = $1 AND expires_at <= $2", {userId, now});
  tx.Execute("INSERT INTO tokens (hash, user_id, expires_at, seen_version) VALUES ($1, $2, $3, $4)",
             {Crypto::TokenHash(token), userId, expires, seenVersion});
  return {200, IsoUtc(expires), token};
}

std::string Tokens::IsoUtc(std::int64_t seconds) {
  const std::time_t t = static_cast<std::time_t>(seconds);
  std::tm utc{};
  // gmtime_r fills the local tm, so threads share no buffer.
  gmtime_r(&t, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

}  // namespace server
