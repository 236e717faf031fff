#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace server {

// libsodium's pieces the accounts need: random PINs and tokens, SHA-256 of tokens, HMAC of
// PINs under the server key, and compares that take the same time whatever they compare.
class Crypto {
 public:
  // Loads the key from dir/server.key, making one (mode 0600) on first start. None with a
  // reason when the file cannot be read or made, or has the wrong size.
  static std::optional<Crypto> Open(const std::filesystem::path& dir, std::string& error);

  // Six decimal digits, uniformly drawn.
  static std::string NewPin();
  // 32 random bytes as 64 hex digits.
  static std::string NewToken();
  // Hex SHA-256 of a token: what the database keeps.
  static std::string TokenHash(std::string_view token);
  // Hex HMAC-SHA-256 of a PIN bound to its phone number, under the server key.
  std::string PinHash(std::string_view phone, std::string_view pin) const;
  static bool SameHash(std::string_view a, std::string_view b);

 private:
  explicit Crypto(std::string key) : key_(std::move(key)) {}
  std::string key_;
};

}  // namespace server
