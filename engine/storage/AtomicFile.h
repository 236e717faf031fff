#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Whole-file reads and crash-safe replacement of small files (preferences, credentials).
// Write never leaves a half-written file behind: the old contents or the new, nothing between.
class AtomicFile {
 public:
  struct ReadResult {
    // Failed: the file is not one we can use (not a regular file, far too large) and may be
    // moved aside. Unreadable: a regular file we may not or cannot read (another user's, a
    // failing disk); it is not ours to move or replace.
    enum class Status { Ok, Missing, Failed, Unreadable };
    Status status = Status::Missing;
    std::string contents;
    std::string error;  // why it failed, for the log
  };

  // Never blocks: a FIFO, socket or device in the file's place is refused at once.
  static ReadResult Read(const std::filesystem::path& file);

  // Writes a temporary file beside `file` with `mode`, flushes it to the disk, renames it over
  // `file` and flushes the folder. On failure returns the reason and leaves `file` as it was.
  static std::optional<std::string> Write(const std::filesystem::path& file,
                                          std::string_view contents, unsigned mode);

  // Renames a file that could not be read to a free "<name>.corrupt[.N]" beside it so that
  // nothing is lost. Returns the new path, or nothing when the rename failed.
  static std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& file);
};

}  // namespace engine
