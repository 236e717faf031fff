#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

// One JSON object kept in a small private file of the data directory (preferences,
// credentials): read whole, written atomically through AtomicFile. A file that reads but does not
// hold an object (or is no regular file at all) is moved aside, never lost, and the log says so
// without quoting its contents. A file that exists but cannot be read (another user's) is left
// exactly as it is: the game plays on without it and never writes over it.
class JsonObjectFile {
 public:
  // How the log lines name the file and what it holds.
  struct Wording {
    std::string file;      // "Preferences file"
    std::string contents;  // "preferences": "Unable to save preferences to ..."
    std::string whenLost;  // what the game does without them: "starting with empty preferences"
  };

  JsonObjectFile(std::filesystem::path path, unsigned mode, Wording wording);

  const std::filesystem::path& path() const { return path_; }

  // The object the file holds; nothing when there is no file or it was unusable (logged).
  std::optional<nlohmann::json> Read();
  // Replaces the file with `object`. False, with a log line, when it could not be written; the
  // file then holds what it held before. Always false, and the file untouched, once Read found
  // a file it could not read.
  bool Write(const nlohmann::json& object) const;

 private:
  std::filesystem::path path_;
  unsigned mode_;
  Wording wording_;
  bool readOnly_ = false;
};

}  // namespace engine
