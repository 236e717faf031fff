#include "engine/storage/AtomicFile.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#ifdef __EMSCRIPTEN__
#include "engine/storage/web/BrowserStorage.h"
#endif

namespace engine {
namespace {

// Far beyond any preference file; a bigger one is not ours and is not read into memory.
constexpr off_t kMaxFileSize = 64 * 1024 * 1024;

std::string ErrnoText(const char* what) {
  return std::string(what) + ": " + std::strerror(errno);
}

// Closes the descriptor on every path out of a function.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) {
      ::close(fd_);
    }
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;

  int get() const { return fd_; }
  // Closes now and reports the result: a failed close can mean lost data.
  bool Close() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

bool WriteAll(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t written = ::write(fd, data.data(), data.size());
    if (written < 0) {
      if (errno == EINTR) {
        continue;
      }
      return false;
    }
    data.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

std::optional<std::string> SyncFolder(const std::filesystem::path& folder) {
  FileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.get() < 0) {
    return ErrnoText("cannot open the folder to flush it");
  }
  if (::fsync(dir.get()) != 0) {
    return ErrnoText("cannot flush the folder");
  }
  return std::nullopt;
}

}  // namespace

AtomicFile::ReadResult AtomicFile::Read(const std::filesystem::path& file) {
  ReadResult result;
  // Without O_NONBLOCK, opening a FIFO waits for a writer that may never come; O_NOCTTY keeps
  // a terminal in the file's place from becoming ours.
  FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  if (fd.get() < 0) {
    if (errno == ENOENT) {
      result.status = ReadResult::Status::Missing;
    } else if (errno == EACCES || errno == EPERM || errno == EIO) {
      result.status = ReadResult::Status::Unreadable;
      result.error = ErrnoText("cannot open");
    } else {
      // A socket (ENXIO), a loop of links and the like: nothing a preference file could be.
      result.status = ReadResult::Status::Failed;
      result.error = ErrnoText("cannot open");
    }
    return result;
  }
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0) {
    result.status = ReadResult::Status::Failed;
    result.error = ErrnoText("cannot inspect");
    return result;
  }
  if (!S_ISREG(info.st_mode)) {
    result.status = ReadResult::Status::Failed;
    result.error = "not a regular file";
    return result;
  }
  if (info.st_size > kMaxFileSize) {
    result.status = ReadResult::Status::Failed;
    result.error = "larger than " + std::to_string(kMaxFileSize) + " bytes";
    return result;
  }
  result.contents.reserve(static_cast<std::size_t>(info.st_size));
  char buffer[16384];
  while (true) {
    const ssize_t got = ::read(fd.get(), buffer, sizeof buffer);
    if (got < 0) {
      if (errno == EINTR) {
        continue;
      }
      result.status = ReadResult::Status::Unreadable;
      result.error = ErrnoText("cannot read");
      result.contents.clear();
      return result;
    }
    if (got == 0) {
      break;
    }
    result.contents.append(buffer, static_cast<std::size_t>(got));
    if (result.contents.size() > static_cast<std::size_t>(kMaxFileSize)) {
      result.status = ReadResult::Status::Failed;
      result.error = "larger than " + std::to_string(kMaxFileSize) + " bytes";
      result.contents.clear();
      return result;
    }
  }
  result.status = ReadResult::Status::Ok;
  return result;
}

std::optional<std::string> AtomicFile::Write(const std::filesystem::path& file,
                                             std::string_view contents, unsigned mode) {
  // One fixed temporary name: a write cut short by a crash is simply overwritten next time
  // instead of leaving a new stray file behind for every crash.
  std::filesystem::path temp = file;
  temp += ".tmp";
  std::filesystem::path folder = file.parent_path();
  if (folder.empty()) {
    folder = ".";
  }

  FileDescriptor fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode));
  if (fd.get() < 0) {
    return ErrnoText("cannot create the temporary file");
  }
  std::optional<std::string> failure;
  // A temporary file left by someone else may carry looser permissions than asked for.
  if (::fchmod(fd.get(), mode) != 0) {
    failure = ErrnoText("cannot set the file's permissions");
  } else if (!WriteAll(fd.get(), contents)) {
    failure = ErrnoText("cannot write");
  } else if (::fsync(fd.get()) != 0) {
    failure = ErrnoText("cannot flush");
  } else if (!fd.Close()) {
    failure = ErrnoText("cannot close");
  } else if (::rename(temp.c_str(), file.c_str()) != 0) {
    failure = ErrnoText("cannot replace the old file");
  }
  if (failure) {
    ::unlink(temp.c_str());
    return failure;
  }
  // The rename is only durable once the folder's entry is on the disk.
  failure = SyncFolder(folder);
#ifdef __EMSCRIPTEN__
  // The browser's disk is its storage for the site, written from memory after each commit.
  if (!failure) {
    BrowserStorage::Persist();
  }
#endif
  return failure;
}

std::optional<std::filesystem::path> AtomicFile::MoveAside(const std::filesystem::path& file) {
  for (int n = 0; n < 1000; ++n) {
    std::filesystem::path aside = file;
    aside += n == 0 ? std::string(".corrupt") : ".corrupt." + std::to_string(n);
    std::error_code ec;
    if (std::filesystem::exists(aside, ec) || ec) {
      continue;
    }
    if (::rename(file.c_str(), aside.c_str()) != 0) {
      return std::nullopt;
    }
    return aside;
  }
  return std::nullopt;
}

}  // namespace engine
