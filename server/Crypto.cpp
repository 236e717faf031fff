#include "server/Crypto.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

namespace server {
namespace {

constexpr std::size_t KEY_BYTES = crypto_auth_hmacsha256_KEYBYTES;

std::string Hex(const unsigned char* bytes, std::size_t size) {
  std::string hex(size * 2 + 1, '\0');
  sodium_bin2hex(hex.data(), hex.size(), bytes, size);
  hex.pop_back();
  return hex;
}

bool WriteNewKey(const std::filesystem::path& file, std::string& error) {
  unsigned char key[KEY_BYTES];
  randombytes_buf(key, sizeof key);
  // O_EXCL: two processes starting on one folder keep the first one's key.
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
  if (fd < 0) {
    if (errno == EEXIST) {
      return true;
    }
    error = "cannot create " + file.string() + ": " + std::strerror(errno);
    return false;
  }
  const bool written =
      ::write(fd, key, sizeof key) == static_cast<ssize_t>(sizeof key) && ::fsync(fd) == 0;
  ::close(fd);
  sodium_memzero(key, sizeof key);
  if (!written) {
    error = "cannot write " + file.string();
    std::filesystem::remove(file);
  }
  return written;
}

}  // namespace

std::optional<Crypto> Crypto::Open(const std::filesystem::path& dir, std::string& error) {
  if (sodium_init() < 0) {
    error = "libsodium cannot start";
    return std::nullopt;
  }
  const std::filesystem::path file = dir / "server.key";
  if (!std::filesystem::exists(file) && !WriteNewKey(file, error)) {
    return std::nullopt;
  }
  struct stat info {};
  if (::stat(file.c_str(), &info) != 0 || (info.st_mode & 077) != 0) {
    error = file.string() + " must exist and be readable by its owner only (mode 0600)";
    return std::nullopt;
  }
  std::ifstream in(file, std::ios::binary);
  std::string key((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (key.size() != KEY_BYTES) {
    error = file.string() + " is not a server key (" + std::to_string(KEY_BYTES) + " bytes)";
    return std::nullopt;
  }
  return Crypto(std::move(key));
}

std::string Crypto::NewPin() {
  std::string pin = std::to_string(randombytes_uniform(1000000));
  return std::string(6 - pin.size(), '0') + pin;
}

std::string Crypto::NewToken() {
  unsigned char bytes[32];
  randombytes_buf(bytes, sizeof bytes);
  return Hex(bytes, sizeof bytes);
}

std::string Crypto::TokenHash(std::string_view token) {
  unsigned char digest[crypto_hash_sha256_BYTES];
  crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(token.data()), token.size());
  return Hex(digest, sizeof digest);
}

std::string Crypto::PinHash(std::string_view phone, std::string_view pin) const {
  crypto_auth_hmacsha256_state state;
  crypto_auth_hmacsha256_init(&state, reinterpret_cast<const unsigned char*>(key_.data()),
                              key_.size());
  // The number and the PIN, separated: "65-81" + "2…" never hashes like "65-812" + "…".
  const std::string message = std::string(phone) + '\n' + std::string(pin);
  crypto_auth_hmacsha256_update(&state, reinterpret_cast<const unsigned char*>(message.data()),
                                message.size());
  unsigned char mac[crypto_auth_hmacsha256_BYTES];
  crypto_auth_hmacsha256_final(&state, mac);
  return Hex(mac, sizeof mac);
}

bool Crypto::SameHash(std::string_view a, std::string_view b) {
  return a.size() == b.size() && sodium_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace server
