// disk/: the file seam and its POSIX implementation, the data files and the data folder's paths,
// setting a file aside.
//
// The one seam between the store and the disk. Everything the store does to a file goes through
// File and FileSystem; posix_file.cpp is the only implementation that makes system calls, and
// tests put forwarding wrappers in its place to inject faults.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace korvane {

// Which file a path names: its device and inode, the same for every path and link to it.
struct FileIdentity {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

// What lies at a path, seen without following a link there.
enum class PathKind { Missing, PlainFile, Folder, Link, Other };

struct PathInfo {
  PathKind kind = PathKind::Missing;
  std::uint64_t size = 0;  // in bytes, for a plain file
  FileIdentity identity;   // for anything but Missing
};

// An open file, addressed by byte offset. Every call goes to the system: nothing is cached.
// Every failure raises StoreError (store_error.h) naming the file.
class File {
 public:
  virtual ~File() = default;

  // The file's length in bytes, asked of the system at each call.
  virtual std::uint64_t size() = 0;

  // Reads up to n bytes at offset into out and returns how many there were; fewer than n only
  // at the end of the file.
  virtual std::size_t readAt(std::uint64_t offset, std::uint8_t* out, std::size_t n) = 0;

  // Writes all n bytes at offset, growing the file as needed (a gap reads as zero bytes). A
  // write the system takes only in part is continued from where it stopped; a write the system
  // refuses raises the error: DiskFull when the system said ENOSPC, else the Io error (also for a
  // call that takes no byte and gives no reason). Bytes written before the error stay written.
  virtual void writeAt(std::uint64_t offset, const std::uint8_t* data, std::size_t n) = 0;

  // Cuts or extends the file to exactly `length` bytes.
  virtual void truncate(std::uint64_t length) = 0;

  // Puts the file's data on the disk (fdatasync).
  virtual void sync() = 0;

  // Which file this is (fstat): its path may since name another file, or none.
  virtual FileIdentity identity() = 0;
  // Lets the system forget the file's pages it holds in memory (written ones must be synced
  // first), so that the next read comes from the disk itself, not from what was written.
  virtual void dropCachedPages() = 0;
};

// An exclusive lock held for as long as the object lives; the system frees it if the program dies.
class FileLock {
 public:
  virtual ~FileLock() = default;

  // The locked file as it was when the lock was taken.
  virtual FileIdentity identity() const = 0;
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // Opens the plain file at path for reading and writing, creating it empty when it is missing.
  // Raises PathNotFound when its folder does not exist, and the Io error, without blocking, when
  // the path names something other than a plain file (a folder, a FIFO, a dangling link).
  virtual std::unique_ptr<File> openFile(const std::string& path) = 0;

  // Creates a new, empty plain file at path for reading and writing, so that what is written
  // reaches this file alone: it is created exclusively, without following a link (O_CREAT |
  // O_EXCL | O_NOFOLLOW), and an entry left at the path (an old file, a symbolic or a hard link)
  // is removed, never opened, before the one further try. Raises PathNotFound when the folder
  // does not exist, the Io error when a folder lies at the path or something appears there again
  // after the removal, and the error of any refused call. The new entry is on the disk only
  // after syncFolder.
  virtual std::unique_ptr<File> createNew(const std::string& path) = 0;

  // Opens an existing plain file for reading only; nullptr when there is none.
  virtual std::unique_ptr<File> openExisting(const std::string& path) = 0;

  // Removes the file; a missing file is no error.
  virtual void removeFile(const std::string& path) = 0;

  // Creates the folder and its parents when missing.
  virtual void createFolders(const std::string& path) = 0;

  // Puts the folder's entries (files created or removed in it) on the disk.
  virtual void syncFolder(const std::string& path) = 0;

  // Takes the exclusive lock on the plain file at path (created when missing, never through a
  // link); nullptr when another process holds it. Raises the Io error, creating nothing, when a
  // link (or anything but a plain file) lies at path.
  virtual std::unique_ptr<FileLock> tryLock(const std::string& path) = 0;

  // What lies at path, without following a link and without opening it (so a FIFO never
  // blocks). Missing when nothing is there; the Io error when the system cannot tell.
  virtual PathInfo inspect(const std::string& path) = 0;

  // Renames from to to in one step, replacing a file at to. Both lie in one folder or on one
  // file system; the new entry is on the disk only after syncFolder.
  virtual void rename(const std::string& from, const std::string& to) = 0;

  // The same, but never over anything: false, and nothing changed, when something lies at to.
  virtual bool renameWithoutReplacing(const std::string& from, const std::string& to) = 0;

  // Which file opening path would reach, following a link there; nullopt when none would.
  virtual std::optional<FileIdentity> identityAt(const std::string& path) = 0;
  // Swaps what the two paths name, in one step: each then names what the other named. Both lie
  // in one folder; the swap is on the disk only after syncFolder. Returns false, changing
  // nothing, where the file system cannot swap (a FAT stick, some network file systems); raises
  // the error of any other refusal.
  virtual bool exchange(const std::string& a, const std::string& b) = 0;

  // The names of the folder's entries, without "." and "..", in no set order.
  virtual std::vector<std::string> listFolder(const std::string& path) = 0;

  // Removes an empty folder; a missing folder is no error.
  virtual void removeFolder(const std::string& path) = 0;

  // Whether this process may create and write files in the folder (false on a read-only mount).
  virtual bool canWriteIn(const std::string& folder) = 0;
};

// A FileSystem that hands every call to another one: a test's file system derives from it and
// overrides only the calls it fakes.
class FileSystemWrapper : public FileSystem {
 public:
  explicit FileSystemWrapper(FileSystem& target) : target_(target) {}

  FileSystem& target() const { return target_; }

  std::unique_ptr<File> openFile(const std::string& path) override {
    return target_.openFile(path);
  }
  std::unique_ptr<File> createNew(const std::string& path) override {
    return target_.createNew(path);
  }
  std::unique_ptr<File> openExisting(const std::string& path) override {
    return target_.openExisting(path);
  }
  void removeFile(const std::string& path) override { target_.removeFile(path); }
  void createFolders(const std::string& path) override { target_.createFolders(path); }
  void syncFolder(const std::string& path) override { target_.syncFolder(path); }
  std::unique_ptr<FileLock> tryLock(const std::string& path) override {
    return target_.tryLock(path);
  }
  PathInfo inspect(const std::string& path) override { return target_.inspect(path); }
  void rename(const std::string& from, const std::string& to) override { target_.rename(from, to); }
  bool renameWithoutReplacing(const std::string& from, const std::string& to) override {
    return target_.renameWithoutReplacing(from, to);
  }
  std::optional<FileIdentity> identityAt(const std::string& path) override {
    return target_.identityAt(path);
  }
  bool exchange(const std::string& a, const std::string& b) override {
    return target_.exchange(a, b);
  }
  std::vector<std::string> listFolder(const std::string& path) override {
    return target_.listFolder(path);
  }
  void removeFolder(const std::string& path) override { target_.removeFolder(path); }
  bool canWriteIn(const std::string& folder) override { return target_.canWriteIn(folder); }

 private:
  FileSystem& target_;
};

// The real file system of the machine. Reads through the files it opens leave their access times
// alone (posix_open.h).
FileSystem& posixFileSystem();

// The folder that holds what `path` names: "/a/b" for "/a/b/c", "/" for "/c", "." for "c".
std::string folderOf(const std::string& path);

}  // namespace korvane
