#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "protocol/TokenModel.h"
#include "server/Database.h"

namespace server {

// Access tokens: 32 random bytes handed out once, kept only as their SHA-256, valid 30 days.
// A refreshed token lives on for REFRESH_GRACE_SECONDS so that a lost reply logs nobody out.
class Tokens {
 public:
  static constexpr std::int64_t LIFETIME_SECONDS = 30 * 24 * 3600;
  static constexpr std::int64_t REFRESH_GRACE_SECONDS = 60;

  struct Row {
    std::string hash;
    std::int64_t userId = 0;
    std::int64_t seenVersion = 0;
  };

  // The hash of the bearer token in an "Authorization" header; a 401 when there is none.
  static std::string HashFromHeader(std::string_view authorization);
  // The token's row if it is known and not expired at `now`; otherwise a 401.
  static Row Find(DbTransaction& tx, const std::string& hash, std::int64_t now);
  // A new token for the user that remembers `seenVersion`.
  static protocol::TokenModel Issue(DbTransaction& tx, std::int64_t userId,
                                    std::int64_t seenVersion, std::int64_t now);
  // Seconds since 1970 as "2027-01-02T03:04:05Z".
  static std::string IsoUtc(std::int64_t seconds);
};

}  // namespace server
