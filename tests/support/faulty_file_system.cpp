#include "faulty_file_system.h"

#include <unistd.h>

#include <algorithm>
#include <cassert>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <optional>

#include "base/store_error.h"

namespace korvane::testing {
namespace {

// What enter returns when no fault limits the write; no real write is this long, so it cannot be
// mistaken for a byte count.
constexpr std::size_t kWholeWrite = static_cast<std::size_t>(-1);

}  // namespace

// These calls also advance the counter of Call::Change, so a fault armed on Change hits the nth
// change of the disk, whatever its kind.
bool changesDisk(Call call) {
  return call == Call::Create || call == Call::Write || call == Call::Truncate ||
         call == Call::Sync || call == Call::Remove || call == Call::Rename ||
         call == Call::Exchange || call == Call::MakeFolder || call == Call::FolderSync;
}

const char* callName(Call call) {
  switch (call) {
    case Call::Open:
      return "open";
    case Call::Create:
      return "create";
    case Call::Size:
      return "size";
    case Call::Read:
      return "read";
    case Call::Write:
      return "write";
    case Call::Truncate:
      return "truncate";
    case Call::Sync:
      return "sync";
    case Call::DropCache:
      return "drop cache";
    case Call::Remove:
      return "remove";
    case Call::Rename:
      return "rename";
    case Call::Exchange:
      return "exchange";
    case Call::MakeFolder:
      return "make folder";
    case Call::FolderSync:
      return "folder sync";
    case Call::Change:
      return "change";
  }
  return "?";
}

// Wraps one open file so that its calls pass through the owner's enter as well. It holds a
// reference to the owner and must not outlive it. The power-loss model hears of a sync but not of
// a write: written bytes reach the real file only.
class FaultyFileSystem::FaultyFile final : public File {
 public:
  FaultyFile(FaultyFileSystem& owner, std::unique_ptr<File> inner, std::string path)
      : owner_(owner), inner_(std::move(inner)), path_(std::move(path)) {}

  std::uint64_t size() override {
    owner_.enter(Call::Size, path_);
    return inner_->size();
  }

  std::size_t readAt(std::uint64_t offset, std::uint8_t* out, std::size_t n) override {
    owner_.enter(Call::Read, path_);
    return inner_->readAt(offset, out, n);
  }

  void writeAt(std::uint64_t offset, const std::uint8_t* data, std::size_t n) override {
    const std::size_t letThrough = owner_.enter(Call::Write, path_);
    if (letThrough == kWholeWrite) return inner_->writeAt(offset, data, n);
    // With a limit of 10, a write of 54 bytes puts 10 in the file and then throws. A limit above n
    // writes all the bytes and still throws; a limit of 0 writes none.
    if (letThrough > 0) inner_->writeAt(offset, data, std::min(letThrough, n));
    throwSystemError(owner_.shortWriteError_, path_);  // what the continuation was told
  }

  void truncate(std::uint64_t length) override {
    owner_.enter(Call::Truncate, path_);
    inner_->truncate(length);
  }

  void sync() override {
    owner_.enter(Call::Sync, path_);
    inner_->sync();
    // Told only after the inner sync has returned: one that throws must leave the old contents as
    // the durable ones.
    owner_.synced(path_);
  }

  FileIdentity identity() override { return inner_->identity(); }
  void dropCachedPages() override {
    owner_.enter(Call::DropCache, path_);
    inner_->dropCachedPages();
  }

 private:
  FaultyFileSystem& owner_;
  std::unique_ptr<File> inner_;
  std::string path_;
};

FaultyFileSystem::FaultyFileSystem(FileSystem& inner) : FileSystemWrapper(inner) {}
FaultyFileSystem::~FaultyFileSystem() = default;

void FaultyFileSystem::arm(Call call, int n, Fault fault) {
  assert(n >= 1 && "calls are counted from 1");
  fault.call = call;
  // n counts from now, but at counts from the start: with 4 writes already made, n = 1 gives at =
  // 5, the next write. The 0 that callers pass for at is a placeholder.
  fault.at = counts_[call] + n;
  faults_.push_back(fault);
}

void FaultyFileSystem::failCall(Call call, int n, int error, bool fromThenOn) {
  arm(call, n, {call, 0, Action::Fail, error, fromThenOn, 0});
}

void FaultyFileSystem::shortWrite(int n, std::size_t written, int continuationError) {
  arm(Call::Write, n, {Call::Write, 0, Action::Short, continuationError, false, written});
}

void FaultyFileSystem::killBefore(Call call, int n) {
  arm(call, n, {call, 0, Action::Kill});
}

void FaultyFileSystem::crashBefore(Call call, int n) {
  arm(call, n, {call, 0, Action::Crash});
}

void FaultyFileSystem::clearFaults() {
  // The counts and the log stay. Faults armed later still count from their own moment, because arm
  // adds n to the current count.
  faults_.clear();
}

int FaultyFileSystem::calls(Call call) const {
  const auto it = counts_.find(call);
  return it == counts_.end() ? 0 : it->second;
}

std::size_t FaultyFileSystem::enter(Call call, const std::string& path) {
  // Counting and logging come before the faults are looked at, so a call that fails shows up in
  // both.
  const int count = ++counts_[call];
  const int change = changesDisk(call) ? ++counts_[Call::Change] : 0;
  log_.push_back({call, path});
  for (const Fault& fault : faults_) {
    // 0 means the fault is for another kind of call, or for Change when this call changes nothing.
    // Otherwise it acts when the count reaches at: with at = 5, call 4 passes, call 5 is hit, and
    // call 6 only with fromThenOn. Of several faults that match, the one armed first acts.
    const int now = fault.call == Call::Change ? change : fault.call == call ? count : 0;
    if (now == 0 || now < fault.at || (now > fault.at && !fault.fromThenOn)) continue;
    switch (fault.action) {
      case Action::Fail:
        throwSystemError(fault.error, path);
      case Action::Short:
        assert(call == Call::Write && "only a write can be cut short");
        shortWriteError_ = fault.error;
        return fault.written;
      // SIGKILL cannot be caught, so no destructor runs. Crash unwinds the stack instead, and the
      // test can go on in the same process.
      case Action::Kill:
        ::raise(SIGKILL);
        break;
      case Action::Crash:
        throw SimulatedCrash{};
    }
  }
  return kWholeWrite;
}

void FaultyFileSystem::see(const std::string& path) {
  // Only the first look counts, since later the real file may hold bytes that were not synced.
  // What that look finds is taken as durable, so callers must come here before the inner call that
  // changes the file.
  if (durable_.count(path)) return;
  durable_[path] = Durable{fileExists(path), readBytes(path)};
}

void FaultyFileSystem::synced(const std::string& path) {
  see(path);
  // The name's state is left alone: a new file that was synced is still lost in a power loss until
  // syncFolder has run on its folder.
  durable_[path].contents = readBytes(path);
}

void FaultyFileSystem::powerLoss(const std::function<bool(const std::string&)>& removalReached) {
  for (const std::string& folder : removedFolders_) std::filesystem::create_directories(folder);
  removedFolders_.clear();
  for (const auto& [path, durable] : durable_) {
    if (!std::filesystem::is_directory(folderOf(path))) continue;  // its folder went
    if (durable.entry) {
      if (removalReached && !fileExists(path) && removalReached(path)) continue;
      writeBytes(path, durable.contents);
    } else
      ::unlink(path.c_str());
  }
  durable_.clear();
  for (const auto& [folder, onDisk] : createdFolders_) {
    std::error_code ignored;
    if (!onDisk) std::filesystem::remove_all(folder, ignored);
  }
  createdFolders_.clear();
}

std::unique_ptr<File> FaultyFileSystem::openFile(const std::string& path) {
  enter(Call::Open, path);
  see(path);
  return std::make_unique<FaultyFile>(*this, target().openFile(path), path);
}

std::unique_ptr<File> FaultyFileSystem::createNew(const std::string& path) {
  enter(Call::Create, path);
  // Has to come before the inner call: seen afterwards, the new file's name would count as durable
  // without any folder sync.
  see(path);
  return std::make_unique<FaultyFile>(*this, target().createNew(path), path);
}

std::unique_ptr<File> FaultyFileSystem::openExisting(const std::string& path) {
  enter(Call::Open, path);
  see(path);
  auto file = target().openExisting(path);
  if (!file) return nullptr;
  return std::make_unique<FaultyFile>(*this, std::move(file), path);
}

void FaultyFileSystem::removeFile(const std::string& path) {
  enter(Call::Remove, path);
  see(path);
  target().removeFile(path);
}

void FaultyFileSystem::createFolders(const std::string& path) {
  // Each folder that is missing now is made by this call, the outermost first.
  std::vector<std::string> missing;
  // Walks up to the nearest folder that exists, before the inner call makes the rest. For /d/a/b
  // with only /d there, missing becomes /d/a/b, then /d/a. The break ends the walk where folderOf
  // gives back the same path.
  for (std::string folder = path; !folder.empty() && !std::filesystem::exists(folder);) {
    missing.push_back(folder);
    const std::string parent = folderOf(folder);
    if (parent == folder) break;
    folder = parent;
  }
  enter(Call::MakeFolder, path);
  target().createFolders(path);
  for (const std::string& folder : missing) createdFolders_.emplace(folder, false);
}

void FaultyFileSystem::syncFolder(const std::string& path) {
  enter(Call::FolderSync, path);
  target().syncFolder(path);
  // Names directly in this folder become durable, contents do not: a new file that was written but
  // never synced itself comes back empty after a power loss.
  for (auto& [file, durable] : durable_)
    if (folderOf(file) == path) durable.entry = fileExists(file);
  // A folder's removal is durable once its parent is synced: its files are gone for good.
  std::erase_if(removedFolders_, [&](const std::string& folder) {
    if (folderOf(folder) != path) return false;
    // If these records stayed, a later folder of the same name could get the old files back in a
    // power loss.
    std::erase_if(durable_, [&](const auto& entry) { return folderOf(entry.first) == folder; });
    return true;
  });
  for (auto& [folder, onDisk] : createdFolders_)
    if (folderOf(folder) == path) onDisk = onDisk || std::filesystem::exists(folder);
}

void FaultyFileSystem::removeFolder(const std::string& path) {
  target().removeFolder(path);
  // Remembered so that powerLoss can make the folder again and put its files back, until a sync of
  // the parent takes it off the list.
  removedFolders_.push_back(path);
}

bool FaultyFileSystem::exchange(const std::string& a, const std::string& b) {
  enter(Call::Exchange, a);
  if (!target().exchange(a, b)) return false;
  // It takes three moves because moveUnder drops what the model holds under its target: moving a
  // straight to b would lose b's records. The swap counts as durable at once, without a folder
  // sync.
  const std::string swapping = a + "\n";  // no path holds a line feed
  moveUnder(a, swapping);
  moveUnder(b, a);
  moveUnder(swapping, b);
  return true;
}

void FaultyFileSystem::moveUnder(const std::string& from, const std::string& to) {
  const auto moved = [&](const std::string& path) -> std::optional<std::string> {
    if (path == from) return to;
    // The slash keeps neighbours out: moving /d/a to /d/b turns /d/a/x into /d/b/x but leaves
    // /d/ab alone.
    if (path.starts_with(from + "/")) return to + path.substr(from.size());
    return std::nullopt;
  };
  // What the model held under `to` is what the move replaced: it goes first.
  const auto replaced = [&](const std::string& path) {
    return path == to || path.starts_with(to + "/");
  };
  std::erase_if(durable_, [&](const auto& entry) { return replaced(entry.first); });
  std::erase_if(createdFolders_, [&](const auto& entry) { return replaced(entry.first); });
  std::map<std::string, Durable> files;
  // Keys of a map cannot be changed in place, so a new map is built. With the replaced paths still
  // in it, two records could land on one key.
  for (auto& [path, durable] : durable_) files[moved(path).value_or(path)] = std::move(durable);
  durable_ = std::move(files);
  std::map<std::string, bool> folders;
  for (const auto& [path, onDisk] : createdFolders_) folders[moved(path).value_or(path)] = onDisk;
  createdFolders_ = std::move(folders);
}

void FaultyFileSystem::rename(const std::string& from, const std::string& to) {
  enter(Call::Rename, from);
  // Asked before the move, because afterwards nothing is left under the old name to ask about.
  if (std::filesystem::is_directory(from)) {
    // A folder's new name counts as on the disk at once; what is in it goes with it.
    target().rename(from, to);
    moveUnder(from, to);
    return;
  }
  // Both names need a record from before the move: one first made afterwards would take the
  // renamed state as durable.
  see(from);
  see(to);
  target().rename(from, to);
  renamed(from, to);
}

bool FaultyFileSystem::renameWithoutReplacing(const std::string& from, const std::string& to) {
  enter(Call::Rename, from);
  if (std::filesystem::is_directory(from)) {
    // As rename does for a folder: its new name counts as on the disk at once.
    if (!target().renameWithoutReplacing(from, to)) return false;
    moveUnder(from, to);
    return true;
  }
  see(from);
  see(to);
  if (!target().renameWithoutReplacing(from, to)) return false;
  renamed(from, to);
  return true;
}

// Take a new file t, synced and then renamed to the free name f. Before the folder's sync a power
// loss leaves neither name; after it, f alone with the synced bytes. Had t not been synced, f
// would come back empty.
void FaultyFileSystem::renamed(const std::string& from, const std::string& to) {
  // The file under its new name holds what it held under the old; which of the two names a
  // power loss leaves is up to the folder's next sync.
  durable_[to].contents = durable_[from].contents;
}

}  // namespace korvane::testing
