#include "engine/storage/DataDirectory.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/Log.h"

namespace engine {
namespace {

std::filesystem::path HomeDirectory() {
  if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/') {
    return home;
  }
  // No HOME (a service, a bare container): the password database still knows.
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 &&
      found != nullptr && found->pw_dir != nullptr && found->pw_dir[0] == '/') {
    return found->pw_dir;
  }
  return {};
}

}  // namespace

std::filesystem::path DataDirectory::Default() {
  // The XDG rules say a relative value is invalid and must be ignored.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && xdg[0] == '/') {
    return std::filesystem::path(xdg) / "skyleap";
  }
  const std::filesystem::path home = HomeDirectory();
  if (home.empty()) {
    return {};
  }
  return home / ".local" / "share" / "skyleap";
}

bool DataDirectory::Ensure(const std::filesystem::path& dir) {
  if (dir.empty()) {
    Log::Error("No data directory: neither XDG_DATA_HOME nor a home directory is known");
    return false;
  }
  // Folder by folder, so that every folder we make is private, not only the last one.
  std::filesystem::path partial;
  for (const auto& part : dir.lexically_normal()) {
    partial /= part;
    if (part.empty() || partial == partial.root_path()) {
      continue;
    }
    if (::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) {
      Log::Error("Unable to create the data directory " + partial.string() + ": " +
                 std::strerror(errno));
      return false;
    }
  }
  struct stat info {};
  if (::stat(dir.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
    Log::Error("The data directory " + dir.string() + " is not a folder");
    return false;
  }
  return true;
}

std::optional<std::filesystem::path> DataDirectory::Prepare(
    const std::filesystem::path& requested) {
  const std::filesystem::path dir = requested.empty() ? Default() : requested;
  if (!Ensure(dir)) {
    return std::nullopt;
  }
  return dir;
}

}  // namespace engine
