// A FileSystem that forwards every call to another one (the real one unless told otherwise) and,
// when armed, fails, cuts short or stops at the N-th call of a kind, so a test can sweep a fault
// over every step of a press. It also keeps what a power loss would leave of the files it has
// seen: each file's contents as of its last sync, its entry in the folder as of the folder's
// last sync, and each folder it created as of its parent's last sync; powerLoss() puts exactly
// that back. (A folder renamed, swapped or removed counts as on
// the disk at once.)
#pragma once

#include <cerrno>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data_folder.h"
#include "disk/file.h"

namespace korvane::testing {

// The calls that are counted. Change counts every call that alters the disk or makes something
// on it durable (Create, Write, Truncate, Sync, Remove, Rename, Exchange, MakeFolder, FolderSync),
// in the order they come. DropCache is the dropping of a file's cached pages.
enum class Call {
  Open,
  Create,
  Size,
  Read,
  Write,
  Truncate,
  Sync,
  DropCache,
  Remove,
  Rename,
  Exchange,
  MakeFolder,
  FolderSync,
  Change
};

const char* callName(Call call);

// Whether the call is one that Change counts.
bool changesDisk(Call call);

// Thrown by a crash fault: the program stops there. It is no StoreError, so nothing in the
// store handles it; the test catches it where the dead program would have ended.
struct SimulatedCrash {};

class FaultyFileSystem final : public FileSystemWrapper {
 public:
  explicit FaultyFileSystem(FileSystem& inner = posixFileSystem());
  ~FaultyFileSystem() override;

  // Calls are counted from 1 as they come, from the moment the fault is armed.

  // The n-th call of the kind fails as the system's call would with this errno (ENOSPC gives
  // DiskFull, others Io). With fromThenOn, every later call of the kind fails too.
  void failCall(Call call, int n, int error, bool fromThenOn = false);

  // The n-th write really writes the first `written` bytes of its data, and the system refuses
  // the rest with `continuationError`, as when a write is taken in part and its continuation
  // fails.
  void shortWrite(int n, std::size_t written, int continuationError = ENOSPC);

  // Just before the n-th call of the kind, the process dies (SIGKILL); for a forked child.
  void killBefore(Call call, int n);

  // Just before the n-th call of the kind, SimulatedCrash is thrown.
  void crashBefore(Call call, int n);

  void clearFaults();

  // How many calls of the kind came since construction.
  int calls(Call call) const;

  // Every counted call since construction, in order: its kind and the file or folder it named.
  struct LoggedCall {
    Call call;
    std::string path;
  };
  const std::vector<LoggedCall>& log() const { return log_; }

  // What a power loss leaves: a file whose entry was never synced into its folder is gone (one
  // removed without a folder sync is back), and every other file holds what it held at its
  // last sync, or when first seen if it was never synced. A folder removed without a sync of
  // its parent is back, with its files; a folder this file system created is gone, with all in
  // it, unless its parent was synced after. Close every file first. From then on everything on
  // the disk counts as durable.
  //
  // Until its folder is synced, a file system may put a folder's changes on the disk in any order:
  // a removal not yet synced for whose path `removalReached` says true is taken to have reached
  // the disk all the same, while the others come back.
  void powerLoss(const std::function<bool(const std::string&)>& removalReached = {});

  std::unique_ptr<File> openFile(const std::string& path) override;
  std::unique_ptr<File> createNew(const std::string& path) override;
  std::unique_ptr<File> openExisting(const std::string& path) override;
  void removeFile(const std::string& path) override;
  void createFolders(const std::string& path) override;
  void rename(const std::string& from, const std::string& to) override;
  bool renameWithoutReplacing(const std::string& from, const std::string& to) override;
  bool exchange(const std::string& a, const std::string& b) override;
  void syncFolder(const std::string& path) override;
  void removeFolder(const std::string& path) override;

 private:
  class FaultyFile;
  enum class Action { Fail, Short, Kill, Crash };
  struct Fault {
    Call call;
    int at;  // the count of `call` at which it strikes
    Action action;
    int error = 0;
    bool fromThenOn = false;
    std::size_t written = 0;
  };
  struct Durable {
    bool entry;
    Bytes contents;
  };

  // Counts and logs the call and strikes with any fault armed for it. For a write it returns
  // how many bytes to let through before failing with shortWriteError_, or npos for the whole
  // write.
  std::size_t enter(Call call, const std::string& path);
  void arm(Call call, int n, Fault fault);
  void see(const std::string& path);
  // What the model holds of `from` and everything in it, it now holds under `to`.
  void moveUnder(const std::string& from, const std::string& to);
  void synced(const std::string& path);
  void renamed(const std::string& from, const std::string& to);

  std::map<Call, int> counts_;
  std::vector<Fault> faults_;
  std::vector<LoggedCall> log_;
  std::map<std::string, Durable> durable_;
  std::vector<std::string> removedFolders_;     // removed since their parent's last sync
  std::map<std::string, bool> createdFolders_;  // whether its entry is on the disk
  int shortWriteError_ = ENOSPC;
};

}  // namespace korvane::testing
