// A data folder on a medium that can be read but not written (a read-only mount, a backup
// medium): every call that would create, write, rename or remove something fails as the system
// does there, with EROFS, and counts as an attempt; canWriteIn is false; reads go through to the
// real files. Header-only.
#pragma once

#include <cerrno>
#include <memory>
#include <string>

#include "base/store_error.h"
#include "disk/file.h"

namespace korvane::testing {

class ReadOnlyFileSystem final : public FileSystemWrapper {
 public:
  explicit ReadOnlyFileSystem(FileSystem& inner = posixFileSystem()) : FileSystemWrapper(inner) {}

  // How many calls tried to change something.
  int writeAttempts() const { return writeAttempts_; }

  std::unique_ptr<File> openFile(const std::string& path) override { refuse(path); }
  std::unique_ptr<File> openExisting(const std::string& path) override {
    auto file = target().openExisting(path);
    if (!file) return nullptr;
    return std::make_unique<ReadOnlyFile>(*this, std::move(file), path);
  }
  void removeFile(const std::string& path) override { refuse(path); }
  void createFolders(const std::string& path) override {
    if (target().inspect(path).kind != PathKind::Folder) refuse(path);
  }
  std::unique_ptr<File> createNew(const std::string& path) override { refuse(path); }
  std::unique_ptr<FileLock> tryLock(const std::string& path) override { refuse(path); }
  bool exchange(const std::string& a, const std::string&) override { refuse(a); }
  void rename(const std::string& from, const std::string&) override { refuse(from); }
  bool renameWithoutReplacing(const std::string& from, const std::string&) override {
    refuse(from);
  }
  void removeFolder(const std::string& path) override { refuse(path); }
  bool canWriteIn(const std::string&) override { return false; }

 private:
  class ReadOnlyFile final : public File {
   public:
    ReadOnlyFile(ReadOnlyFileSystem& owner, std::unique_ptr<File> inner, std::string path)
        : owner_(owner), inner_(std::move(inner)), path_(std::move(path)) {}
    std::uint64_t size() override { return inner_->size(); }
    std::size_t readAt(std::uint64_t offset, std::uint8_t* out, std::size_t n) override {
      return inner_->readAt(offset, out, n);
    }
    void writeAt(std::uint64_t, const std::uint8_t*, std::size_t) override { owner_.refuse(path_); }
    void truncate(std::uint64_t) override { owner_.refuse(path_); }
    void sync() override { inner_->sync(); }
    FileIdentity identity() override { return inner_->identity(); }
    void dropCachedPages() override { inner_->dropCachedPages(); }

   private:
    ReadOnlyFileSystem& owner_;
    std::unique_ptr<File> inner_;
    std::string path_;
  };

  [[noreturn]] void refuse(const std::string& path) {
    ++writeAttempts_;
    throwSystemError(EROFS, path);
  }

  int writeAttempts_ = 0;
};

}  // namespace korvane::testing
