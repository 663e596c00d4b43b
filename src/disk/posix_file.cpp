// The store's only contact with the operating system: files opened, read, written and synced
// through POSIX calls. errno is saved right after each failing call and turned into a
// StoreError by throwSystemError.
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <optional>
#include <string>

#include "base/store_error.h"
#include "disk/file.h"
#include "disk/posix_open.h"
#include "disk/posix_rename.h"

namespace korvane {
namespace {

constexpr char kLockIsALink[] = KORVANE_TEXT(
    "korvane", "是一个链接，不是 Korvane 的锁文件：请删除这个链接（Korvane 不跟随它），然后再试");

FileIdentity identityOf(const struct stat& st) {
  return {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

class PosixFile final : public File {
 public:
  PosixFile(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
  ~PosixFile() override { ::close(fd_); }

  std::uint64_t size() override {
    struct stat st;
    if (::fstat(fd_, &st) != 0) throwSystemError(errno, path_);
    return static_cast<std::uint64_t>(st.st_size);
  }

  std::size_t readAt(std::uint64_t offset, std::uint8_t* out, std::size_t n) override {
    std::size_t done = 0;
    while (done < n) {
      const ssize_t got = ::pread(fd_, out + done, n - done, static_cast<off_t>(offset + done));
      if (got < 0) {
        if (errno == EINTR) continue;
        throwSystemError(errno, path_);
      }
      if (got == 0) break;  // end of file
      done += static_cast<std::size_t>(got);
    }
    return done;
  }

  void writeAt(std::uint64_t offset, const std::uint8_t* data, std::size_t n) override {
    // A write the system takes only in part is pushed on from where it stopped: the system gives
    // the reason (ENOSPC, EFBIG, EIO, ...) only to the call that takes nothing more.
    std::size_t done = 0;
    while (done < n) {
      const ssize_t put = ::pwrite(fd_, data + done, n - done, static_cast<off_t>(offset + done));
      if (put < 0) {
        if (errno == EINTR) continue;
        throwSystemError(errno, path_);
      }
      if (put == 0)
        throw StoreError(ErrorKind::Io, Message::verbatim(path_),
                         Message::of(KORVANE_TEXT("korvane", "系统未写入任何字节")));
      done += static_cast<std::size_t>(put);
    }
  }

  void truncate(std::uint64_t length) override {
    if (::ftruncate(fd_, static_cast<off_t>(length)) != 0) throwSystemError(errno, path_);
  }

  void sync() override {
    if (::fdatasync(fd_) != 0) throwSystemError(errno, path_);
  }

  FileIdentity identity() override {
    struct stat st;
    if (::fstat(fd_, &st) != 0) throwSystemError(errno, path_);
    return identityOf(st);
  }

  void dropCachedPages() override {
    // posix_fadvise gives its error back instead of setting errno.
    const int error = ::posix_fadvise(fd_, 0, 0, POSIX_FADV_DONTNEED);
    if (error != 0) throwSystemError(error, path_);
  }

 private:
  int fd_;
  std::string path_;
};

class PosixLock final : public FileLock {
 public:
  PosixLock(int fd, FileIdentity identity) : fd_(fd), identity_(identity) {}
  ~PosixLock() override { ::close(fd_); }  // closing the descriptor frees the flock

  FileIdentity identity() const override { return identity_; }

 private:
  int fd_;
  FileIdentity identity_;
};

// Whether a call was refused because the file system does not offer it.
bool refusedAsUnsupported(int error) {
  return error == EINVAL || error == ENOSYS || error == ENOTSUP;
}

// Raises PathNotFound naming `path` unless the folder exists; a folder the system cannot look at
// (an I/O error, a loop of links) is that error, not a missing path.
void requireFolder(const std::string& folder, const std::string& path) {
  struct stat st;
  if (::stat(folder.c_str(), &st) != 0) {
    const int saved = errno;
    if (saved == ENOENT || saved == ENOTDIR) throw StoreError(ErrorKind::PathNotFound, path);
    throwSystemError(saved, path);
  }
  if (!S_ISDIR(st.st_mode)) throw StoreError(ErrorKind::PathNotFound, path);
}

// Refuses anything but a plain file (or a link to one) before anything is opened for writing,
// so a FIFO cannot block and a dangling link cannot make a file somewhere else.
void requirePlainFileOrNothing(const std::string& path) {
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0) {
    const int saved = errno;
    if (saved == ENOENT) {
      requireFolder(folderOf(path), path);
      return;  // missing: it will be created
    }
    throwSystemError(saved, path);
  }
  if (S_ISLNK(st.st_mode) && ::stat(path.c_str(), &st) != 0)
    throw StoreError(ErrorKind::Io, Message::verbatim(path), Message::of(kLinkToNothing));
  if (!S_ISREG(st.st_mode))
    throw StoreError(ErrorKind::Io, Message::verbatim(path), Message::of(kNotAPlainFile));
}

// Closes fd and raises the Io error unless it is open on a plain file.
void requireOpenedPlainFile(int fd, const std::string& path) {
  struct stat st;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) return;
  ::close(fd);
  throw StoreError(ErrorKind::Io, Message::verbatim(path), Message::of(kNotAPlainFile));
}

class PosixFileSystem final : public FileSystem {
 public:
  std::unique_ptr<File> openFile(const std::string& path) override {
    requirePlainFileOrNothing(path);
    // O_NONBLOCK keeps a FIFO that appeared meanwhile from blocking the open; it is checked below.
    const int fd =
        openLeavingAccessTime(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0644);
    if (fd < 0) {
      const int saved = errno;
      if (saved == ENOENT) throw StoreError(ErrorKind::PathNotFound, path);
      throwSystemError(saved, path);
    }
    requireOpenedPlainFile(fd, path);
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
      const int saved = errno;
      ::close(fd);
      throwSystemError(saved, path);
    }
    return std::make_unique<PosixFile>(fd, path);
  }

  std::unique_ptr<File> createNew(const std::string& path) override {
    for (bool removed = false;; removed = true) {
      // Exclusive and not following a link: the call can only ever make a new file.
      const int fd = openLeavingAccessTime(
          path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
      if (fd >= 0) return std::make_unique<PosixFile>(fd, path);
      const int saved = errno;
      if (saved == ENOENT) throw StoreError(ErrorKind::PathNotFound, path);
      if (saved != EEXIST || removed) throwSystemError(saved, path);
      // Something is at the name (a leftover, a link of either kind): its entry goes, unopened.
      struct stat st;
      if (::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
        throw StoreError(ErrorKind::Io, Message::verbatim(path),
                         Message::of(KORVANE_TEXT("korvane", "是文件夹，不是文件")));
      if (::unlink(path.c_str()) != 0 && errno != ENOENT) throwSystemError(errno, path);
    }
  }

  std::unique_ptr<File> openExisting(const std::string& path) override {
    const int fd = openLeavingAccessTime(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK, 0);
    if (fd < 0) {
      const int saved = errno;
      if (saved == ENOENT) return nullptr;
      throwSystemError(saved, path);
    }
    requireOpenedPlainFile(fd, path);
    return std::make_unique<PosixFile>(fd, path);
  }

  void removeFile(const std::string& path) override {
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) throwSystemError(errno, path);
  }

  void createFolders(const std::string& path) override {
    if (path.empty()) return;
    struct stat st;
    if (::stat(path.c_str(), &st) == 0) {
      if (!S_ISDIR(st.st_mode)) throw StoreError(ErrorKind::PathNotFound, path);
      return;
    }
    if (errno != ENOENT) throwSystemError(errno, path);
    const std::string parent = folderOf(path);
    if (parent != path) createFolders(parent);
    if (::mkdir(path.c_str(), 0755) != 0 && errno != EEXIST) throwSystemError(errno, path);
  }

  void syncFolder(const std::string& path) override {
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) throwSystemError(errno, path);
    const int result = ::fsync(fd);
    const int saved = errno;
    ::close(fd);
    if (result != 0) throwSystemError(saved, path);
  }

  std::unique_ptr<FileLock> tryLock(const std::string& path) override {
    // Never through a link: one at the lock's name could make the lock a file anywhere. Nor is
    // the link removed: a Korvane that took its lock through it still holds that lock, and a new
    // lock file in its place would let a second one in beside it.
    const int fd =
        ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0644);
    if (fd < 0 && errno == ELOOP)
      throw StoreError(ErrorKind::Io, Message::verbatim(path), Message::of(kLockIsALink));
    if (fd < 0) throwSystemError(errno, path);
    requireOpenedPlainFile(fd, path);
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      const int saved = errno;
      ::close(fd);
      if (saved == EWOULDBLOCK) return nullptr;
      throwSystemError(saved, path);
    }
    struct stat st;
    if (::fstat(fd, &st) != 0) {
      const int saved = errno;
      ::close(fd);
      throwSystemError(saved, path);
    }
    return std::make_unique<PosixLock>(fd, identityOf(st));
  }

  PathInfo inspect(const std::string& path) override {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0) {
      if (errno == ENOENT || errno == ENOTDIR) return {};
      throwSystemError(errno, path);
    }
    PathInfo info;
    info.identity = identityOf(st);
    if (S_ISREG(st.st_mode)) {
      info.kind = PathKind::PlainFile;
      info.size = static_cast<std::uint64_t>(st.st_size);
    } else if (S_ISDIR(st.st_mode)) {
      info.kind = PathKind::Folder;
    } else if (S_ISLNK(st.st_mode)) {
      info.kind = PathKind::Link;
    } else {
      info.kind = PathKind::Other;
    }
    return info;
  }

  void rename(const std::string& from, const std::string& to) override {
    if (::rename(from.c_str(), to.c_str()) != 0) throwSystemError(errno, from);
  }

  bool renameWithoutReplacing(const std::string& from, const std::string& to) override {
    return korvane::renameWithoutReplacing(from.c_str(), to.c_str());
  }

  std::optional<FileIdentity> identityAt(const std::string& path) override {
    struct stat st;
    if (::stat(path.c_str(), &st) == 0) return identityOf(st);
    if (errno == ENOENT || errno == ENOTDIR) return std::nullopt;
    throwSystemError(errno, path);
  }

  bool exchange(const std::string& a, const std::string& b) override {
    if (::renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE) == 0) return true;
    const int saved = errno;
    if (refusedAsUnsupported(saved)) return false;
    throwSystemError(saved, a);
  }

  std::vector<std::string> listFolder(const std::string& path) override {
    DIR* folder = ::opendir(path.c_str());
    if (!folder) throwSystemError(errno, path);
    std::vector<std::string> names;
    errno = 0;
    while (const dirent* entry = ::readdir(folder)) {
      const std::string name = entry->d_name;
      if (name != "." && name != "..") names.push_back(name);
      errno = 0;
    }
    const int saved = errno;
    ::closedir(folder);
    if (saved != 0) throwSystemError(saved, path);
    return names;
  }

  void removeFolder(const std::string& path) override {
    if (::rmdir(path.c_str()) != 0 && errno != ENOENT) throwSystemError(errno, path);
  }

  bool canWriteIn(const std::string& folder) override {
    return ::access(folder.c_str(), W_OK | X_OK) == 0;
  }
};

int systemOpen(const char* path, int flags, mode_t mode) {
  return ::open(path, flags, mode);
}

int systemRenameWithoutReplacing(const char* from, const char* to) {
  return ::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE);
}

}  // namespace

int openLeavingAccessTime(const char* path, int flags, mode_t mode, SystemOpen open) {
  const int fd = open(path, flags | O_NOATIME, mode);
  if (fd >= 0 || errno != EPERM) return fd;
  return open(path, flags, mode);
}

int openLeavingAccessTime(const char* path, int flags, mode_t mode) {
  return openLeavingAccessTime(path, flags, mode, systemOpen);
}

bool renameWithoutReplacing(const char* from, const char* to, SystemRenameWithoutReplacing rename) {
  if (rename(from, to) == 0) return true;
  if (errno == EEXIST) return false;
  if (!refusedAsUnsupported(errno)) throwSystemError(errno, from);
  if (::link(from, to) == 0) {
    if (::unlink(from) != 0) throwSystemError(errno, from);
    return true;
  }
  // The system answers EEXIST for a taken name before it asks the file system whether it can
  // link at all, so what follows is reached only while the name is free.
  if (errno == EEXIST) return false;
  if (!refusedAsUnsupported(errno) && errno != EPERM) throwSystemError(errno, from);
  if (::rename(from, to) != 0) throwSystemError(errno, from);
  return true;
}

bool renameWithoutReplacing(const char* from, const char* to) {
  return renameWithoutReplacing(from, to, systemRenameWithoutReplacing);
}

FileSystem& posixFileSystem() {
  static PosixFileSystem fileSystem;
  return fileSystem;
}

std::string folderOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

}  // namespace korvane
