#include "guards/replace_plan.h"

#include <algorithm>
#include <cassert>
#include <memory>
#include <set>

#include "base/byte_fields.h"
#include "base/store_error.h"
#include "disk/framed_file.h"
#include "disk/set_aside.h"
#include "guards/verified_copy.h"

namespace korvane {
namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr FrameLayout kPlanFrame{"KVPLAN01", false};
constexpr std::size_t kStateSize = 1 + 8 + 4;
constexpr std::size_t kNameSize = 2 + kMaxPlanName;
constexpr std::uint64_t kMaxPlanLength =
    kPlanFrame.headerSize() + 1 + 1 + kMaxReplacements * (3 * kNameSize + 2 * kStateSize) + 1 +
    kMaxReplacements * (kNameSize + kStateSize) + kFrameChecksumSize;
constexpr char kEarlierStepUnsettled[] = KORVANE_TEXT("korvane", "上次替换数据文件的操作尚未了结");

bool isKnownStep(std::uint64_t code) {
  return code == static_cast<std::uint8_t>(ReplaceStep::Restore) ||
         code == static_cast<std::uint8_t>(ReplaceStep::NewSalesBook) ||
         code == static_cast<std::uint8_t>(ReplaceStep::NewStockBook);
}

// A path relative to the folder that stays inside it: no leading "/", no zero byte, and no
// component that is empty, "." or "..".
bool isInsidePath(const std::string& path) {
  if (path.empty() || path.size() > kMaxPlanName || path.find('\0') != std::string::npos)
    return false;
  std::size_t begin = 0;
  for (;;) {
    const std::size_t end = std::min(path.find('/', begin), path.size());
    const std::string_view component(path.data() + begin, end - begin);
    if (component.empty() || component == "." || component == "..") return false;
    if (end == path.size()) return true;
    begin = end + 1;
  }
}

bool isFileName(const std::string& name) {
  return isInsidePath(name) && name.find('/') == std::string::npos &&
         name.rfind(kReplacePlanFileName, 0) != 0;
}

void putName(Bytes& out, const std::string& name) {
  putUint(out, name.size(), 2);
  out.insert(out.end(), name.begin(), name.end());
}

void putState(Bytes& out, const FileState& state) {
  putUint(out, state.there ? 1 : 0, 1);
  putUint(out, state.length, 8);
  putUint(out, state.checksum, 4);
}

std::string takeName(FieldReader& in) {
  const std::size_t n = static_cast<std::size_t>(in.take(2));
  // Too long for any name: given back so, which no plan accepts, and nothing is read for it.
  if (n > kMaxPlanName) return std::string(kMaxPlanName + 1, '?');
  std::string name(n, '\0');
  in.takeBytes(reinterpret_cast<std::uint8_t*>(name.data()), n);
  return name;
}

std::optional<FileState> takeState(FieldReader& in) {
  const std::uint64_t there = in.take(1);
  FileState state{there == 1, in.take(8), static_cast<std::uint32_t>(in.take(4))};
  if (there > 1 || (!state.there && (state.length != 0 || state.checksum != 0)))
    return std::nullopt;
  return state;
}

bool isAcceptable(const ReplacePlan& plan) {
  if (plan.replacements.empty() || plan.replacements.size() > kMaxReplacements ||
      plan.copies.size() > kMaxReplacements)
    return false;
  std::set<std::string> names;
  for (const ReplacePlan::Replacement& r : plan.replacements) {
    if (!isFileName(r.target) || !isFileName(r.staged) || r.target == r.staged) return false;
    if (!r.savedCopy.empty() && !isInsidePath(r.savedCopy)) return false;
    if (!names.insert(r.target).second || !names.insert(r.staged).second) return false;
    if (!r.after.there) return false;  // a staged file is always there
  }
  return std::all_of(plan.copies.begin(), plan.copies.end(),
                     [](const ReplacePlan::Copy& c) { return isInsidePath(c.path); });
}

bool isDataFileName(const std::string& name) {
  return std::any_of(kDataFiles.begin(), kDataFiles.end(),
                     [&](DataFile file) { return name == dataFileName(file); });
}

// Whether a step may replace the file of that name: a data file, or the table of product codes,
// which a restore puts back with them.
bool isTargetName(const std::string& name) {
  return isDataFileName(name) || name == kProductCodesFileName;
}

// Whether the step makes a copy of that name: a pair's files (the table of product codes among
// them), and for a new stock book the purchase numbers' CSV besides.
bool isCopyNameOf(ReplaceStep step, const std::string& name) {
  if (std::any_of(kPairFileNames.begin(), kPairFileNames.end(),
                  [&](const char* pairFile) { return name == pairFile; }))
    return true;
  return step == ReplaceStep::NewStockBook && name == kPurchaseNumbersFileName;
}

// The folder, relative to the data folder, that `path` lies directly in when that is a folder the
// step keeps its copies in ("backups/before-restore-<...>" for a restore, "backups/sales-books/
// <book>" for a new sales book, "backups/stock-books/<book>" for a new stock book) and its name
// is one of the step's copies; empty otherwise.
std::string stepFolderOf(ReplaceStep step, const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return {};
  if (!isCopyNameOf(step, path.substr(slash + 1))) return {};
  const std::string backups = pathIn(kBackupsFolderName, "");
  const std::string within = step == ReplaceStep::Restore ? backups + kBeforeRestorePrefix
                             : step == ReplaceStep::NewSalesBook
                                 ? pathIn(backups + kSalesBooksFolderName, "")
                                 : pathIn(backups + kStockBooksFolderName, "");
  const std::string folder = path.substr(0, slash);
  if (!folder.starts_with(within) || folder.size() == within.size() ||
      folder.find('/', within.size()) != std::string::npos)
    return {};
  return folder;
}

// Whether every name in the plan is one its step makes: data files as targets (the sales file
// alone for a new sales book, the stock file alone for a new stock book, the table too for a
// restore), each staged at its own temporary name, and the copies, saved ones among them, all in
// the one folder the step keeps them in, each under the name of the file it copies. A plan that
// names anything else was not written by the step, whatever its checksum.
bool namesOnlyWhatItsStepMakes(const ReplacePlan& plan) {
  std::set<std::string> folders;
  const auto inStepFolder = [&](const std::string& path) {
    const std::string folder = stepFolderOf(plan.step, path);
    folders.insert(folder);
    return !folder.empty();
  };
  for (const ReplacePlan::Replacement& r : plan.replacements) {
    if (!isTargetName(r.target) || r.staged != temporaryOf(r.target)) return false;
    if (plan.step == ReplaceStep::NewSalesBook && r.target != dataFileName(DataFile::Sales))
      return false;
    if (plan.step == ReplaceStep::NewStockBook && r.target != dataFileName(DataFile::Stock))
      return false;
    if (!r.savedCopy.empty() &&
        (!inStepFolder(r.savedCopy) || !r.savedCopy.ends_with(pathIn("", r.target))))
      return false;
  }
  return std::all_of(plan.copies.begin(), plan.copies.end(),
                     [&](const ReplacePlan::Copy& c) { return inStepFolder(c.path); }) &&
         folders.size() <= 1;
}

// Whether the path, relative to the folder, is reached through folders alone, never a link, and
// what lies at its end is a plain file or nothing: what the plan names is then the folder's own.
// A target may be a link too (a data file may be one): it is only ever renamed over.
bool reachedWithoutLink(FileSystem& fileSystem, const std::string& folder, const std::string& path,
                        bool linkAtTheEnd) {
  for (std::size_t slash = path.find('/'); slash != std::string::npos;
       slash = path.find('/', slash + 1)) {
    const PathKind kind = fileSystem.inspect(pathIn(folder, path.substr(0, slash))).kind;
    if (kind == PathKind::Missing) return true;
    if (kind != PathKind::Folder) return false;
  }
  const PathKind kind = fileSystem.inspect(pathIn(folder, path)).kind;
  return kind == PathKind::Missing || kind == PathKind::PlainFile ||
         (linkAtTheEnd && kind == PathKind::Link);
}

// Whether the plan may be acted on in the folder: it names only what its step makes, each reached
// without a link (a data file as a target apart: the table is never read through one).
bool isTheFoldersOwn(FileSystem& fileSystem, const std::string& folder, const ReplacePlan& plan) {
  if (!namesOnlyWhatItsStepMakes(plan)) return false;
  for (const ReplacePlan::Replacement& r : plan.replacements) {
    if (!reachedWithoutLink(fileSystem, folder, r.target, isDataFileName(r.target)) ||
        !reachedWithoutLink(fileSystem, folder, r.staged, false) ||
        (!r.savedCopy.empty() && !reachedWithoutLink(fileSystem, folder, r.savedCopy, false)))
      return false;
  }
  return std::all_of(plan.copies.begin(), plan.copies.end(), [&](const ReplacePlan::Copy& c) {
    return reachedWithoutLink(fileSystem, folder, c.path, false);
  });
}

std::optional<ReplacePlan> decodeBody(FieldReader& body) {
  ReplacePlan plan;
  const std::uint64_t step = body.take(1);
  if (!isKnownStep(step)) return std::nullopt;
  plan.step = static_cast<ReplaceStep>(step);
  const std::uint64_t replacements = body.take(1);
  if (replacements > kMaxReplacements) return std::nullopt;
  for (std::uint64_t i = 0; i < replacements; ++i) {
    ReplacePlan::Replacement r;
    r.target = takeName(body);
    r.staged = takeName(body);
    const std::optional<FileState> before = takeState(body);
    const std::optional<FileState> after = takeState(body);
    r.savedCopy = takeName(body);
    if (!before || !after) return std::nullopt;
    r.before = *before;
    r.after = *after;
    plan.replacements.push_back(r);
  }
  const std::uint64_t copies = body.take(1);
  if (copies > kMaxReplacements) return std::nullopt;
  for (std::uint64_t i = 0; i < copies; ++i) {
    ReplacePlan::Copy c;
    c.path = takeName(body);
    const std::optional<FileState> state = takeState(body);
    if (!state) return std::nullopt;
    c.state = *state;
    plan.copies.push_back(c);
  }
  if (!body.atEnd() || !isAcceptable(plan)) return std::nullopt;
  return plan;
}

void removeQuietly(FileSystem& fileSystem, const std::string& path) {
  try {
    fileSystem.removeFile(path);
  } catch (const StoreError&) {
    // Left behind: the next step to that name writes over it.
  }
}

void removePlan(FileSystem& fileSystem, const std::string& folder) {
  removeFramedFile(fileSystem, folder, DataFolder(folder).replacePlan());
}

// Puts the plan at its name in one step: written, synced and read back under a temporary name,
// renamed, the folder synced. On a refusal no plan is left at its name, as far as the system lets.
// False, and nothing left, when a plan lies at the name already: the rename never takes its place.
bool writePlan(FileSystem& fileSystem, const std::string& folder, const ReplacePlan& plan) {
  const std::string path = DataFolder(folder).replacePlan();
  const StagedFile staged = stageBytes(fileSystem, encodePlan(plan), path);
  try {
    if (!fileSystem.renameWithoutReplacing(staged.temporary, path)) {
      removeStaged(fileSystem, {staged});
      return false;
    }
  } catch (const StoreError&) {
    removeStaged(fileSystem, {staged});
    throw;
  }
  try {
    fileSystem.syncFolder(folder);
  } catch (const StoreError&) {
    removeQuietly(fileSystem, path);
    throw;
  }
  return true;
}

// The targets' and staged files' states, read once for the decision and its steps.
struct Found {
  std::vector<FileState> targets;
  std::vector<std::optional<FileState>> staged;  // nullopt: no plain file at the staged name
};

Found lookAt(FileSystem& fileSystem, const std::string& folder, const ReplacePlan& plan) {
  Found found;
  for (const ReplacePlan::Replacement& r : plan.replacements) {
    found.targets.push_back(fileStateOf(fileSystem, pathIn(folder, r.target)));
    const std::string staged = pathIn(folder, r.staged);
    found.staged.push_back(fileSystem.inspect(staged).kind == PathKind::PlainFile
                               ? std::optional(fileStateOf(fileSystem, staged))
                               : std::nullopt);
  }
  return found;
}

bool canFinish(const ReplacePlan& plan, const Found& found) {
  for (std::size_t i = 0; i < plan.replacements.size(); ++i) {
    const ReplacePlan::Replacement& r = plan.replacements[i];
    const bool done = found.targets[i] == r.after;
    const bool ready = found.targets[i] == r.before && found.staged[i] == r.after;
    if (!done && !ready) return false;
  }
  return true;
}

bool canUndo(FileSystem& fileSystem, const std::string& folder, const ReplacePlan& plan,
             const Found& found) {
  for (std::size_t i = 0; i < plan.replacements.size(); ++i) {
    const ReplacePlan::Replacement& r = plan.replacements[i];
    if (found.targets[i] == r.before) continue;
    if (found.targets[i] != r.after) return false;
    if (!r.before.there) continue;  // undone by removing the target
    if (r.savedCopy.empty() || fileStateOf(fileSystem, pathIn(folder, r.savedCopy)) != r.before)
      return false;
  }
  return true;
}

void finish(FileSystem& fileSystem, const std::string& folder, const ReplacePlan& plan,
            const Found& found) {
  for (std::size_t i = 0; i < plan.replacements.size(); ++i) {
    const ReplacePlan::Replacement& r = plan.replacements[i];
    const std::string staged = pathIn(folder, r.staged);
    if (found.targets[i] != r.after)
      fileSystem.rename(staged, pathIn(folder, r.target));
    else if (found.staged[i])
      fileSystem.removeFile(staged);  // renamed already; a power loss brought the old name back
  }
  fileSystem.syncFolder(folder);
  removePlan(fileSystem, folder);
}

// Removes the copies the step made that still hold what it wrote, and each folder left empty.
void removeCopies(FileSystem& fileSystem, const std::string& folder, const ReplacePlan& plan) {
  std::set<std::string> folders;
  for (const ReplacePlan::Copy& c : plan.copies) {
    const std::string path = pathIn(folder, c.path);
    if (fileSystem.inspect(path).kind != PathKind::PlainFile) continue;
    if (fileStateOf(fileSystem, path) != c.state) continue;
    fileSystem.removeFile(path);
    folders.insert(folderOf(path));
  }
  for (const std::string& emptied : folders) {
    if (fileSystem.listFolder(emptied).empty()) {
      fileSystem.removeFolder(emptied);
      fileSystem.syncFolder(folderOf(emptied));
    } else {
      fileSystem.syncFolder(emptied);
    }
  }
}

void undo(FileSystem& fileSystem, const std::string& folder, const ReplacePlan& plan,
          const Found& found) {
  for (std::size_t i = 0; i < plan.replacements.size(); ++i) {
    const ReplacePlan::Replacement& r = plan.replacements[i];
    const std::string target = pathIn(folder, r.target);
    if (found.targets[i] == r.before) continue;
    if (!r.before.there) {
      fileSystem.removeFile(target);
      continue;
    }
    putInPlace(fileSystem, {stageCopy(fileSystem, pathIn(folder, r.savedCopy), target)}, folder);
  }
  for (std::size_t i = 0; i < plan.replacements.size(); ++i) {
    const std::string staged = pathIn(folder, plan.replacements[i].staged);
    if (fileSystem.inspect(staged).kind == PathKind::PlainFile) fileSystem.removeFile(staged);
  }
  // Each target put back is on the disk (putInPlace synced the folder) before the copy it came
  // from goes; one removed needs no copy, so its removal may reach the disk with the plan's.
  removeCopies(fileSystem, folder, plan);
  removePlan(fileSystem, folder);
}

// For a step refused before its plan reached the disk: its staged files and copies removed, as
// far as the system lets.
void removeWhatTheStepMadeQuietly(FileSystem& fileSystem, const std::string& folder,
                                  const ReplacePlan& plan) {
  for (const ReplacePlan::Replacement& r : plan.replacements)
    removeQuietly(fileSystem, pathIn(folder, r.staged));
  try {
    removeCopies(fileSystem, folder, plan);
  } catch (const StoreError&) {
    // What stays is a copy of the files as they still are.
  }
}

std::optional<ReplacePlan> readPlan(FileSystem& fileSystem, const std::string& path) {
  const std::optional<Bytes> bytes =
      readFramedFile(fileSystem, path, fileSystem.inspect(path), kMaxPlanLength);
  if (!bytes) return std::nullopt;
  return decodePlan(*bytes);
}

}  // namespace

FileState fileStateOf(FileSystem& fileSystem, const std::string& path) {
  const std::optional<FileSum> sum = sumOfFile(fileSystem, path);
  if (!sum) return {};
  return {true, sum->length, sum->checksum};
}

Bytes encodePlan(const ReplacePlan& plan) {
  assert(isAcceptable(plan) && "a plan names files inside its folder, each once");
  Bytes body;
  putUint(body, static_cast<std::uint8_t>(plan.step), 1);
  putUint(body, plan.replacements.size(), 1);
  for (const ReplacePlan::Replacement& r : plan.replacements) {
    putName(body, r.target);
    putName(body, r.staged);
    putState(body, r.before);
    putState(body, r.after);
    putName(body, r.savedCopy);
  }
  putUint(body, plan.copies.size(), 1);
  for (const ReplacePlan::Copy& c : plan.copies) {
    putName(body, c.path);
    putState(body, c.state);
  }
  return frame(kPlanFrame, body);
}

std::optional<ReplacePlan> decodePlan(const Bytes& bytes) {
  const auto framed = bodyOfFrame(kPlanFrame, bytes);
  if (!framed) return std::nullopt;
  FieldReader body(framed->data(), framed->size());
  return decodeBody(body);
}

void replaceAsOneStep(FileSystem& fileSystem, const std::string& folder, const ReplacePlan& plan) {
  // A plan written over another would lose the step that one has not settled; and what this step
  // staged may lie at that step's names, so nothing is removed either.
  const auto refuse = [&] {
    return StoreError(ErrorKind::Io, Message::verbatim(DataFolder(folder).replacePlan()),
                      Message::of(kEarlierStepUnsettled));
  };
  if (replacementLeft(fileSystem, folder)) throw refuse();
  bool written = false;
  try {
    written = writePlan(fileSystem, folder, plan);
  } catch (const StoreError&) {
    removeWhatTheStepMadeQuietly(fileSystem, folder, plan);
    throw;
  }
  // A plan that came after the look above is no less another step's.
  if (!written) throw refuse();
  try {
    for (const ReplacePlan::Replacement& r : plan.replacements)
      fileSystem.rename(pathIn(folder, r.staged), pathIn(folder, r.target));
    fileSystem.syncFolder(folder);
    removePlan(fileSystem, folder);
  } catch (const StoreError&) {
    try {
      const Found found = lookAt(fileSystem, folder, plan);
      if (canUndo(fileSystem, folder, plan, found)) undo(fileSystem, folder, plan, found);
    } catch (const StoreError&) {
      // The plan stays: the next start settles the step.
    }
    throw;
  }
}

bool replacementLeft(FileSystem& fileSystem, const std::string& folder) {
  return framedFileLeft(fileSystem, DataFolder(folder).replacePlan());
}

Settlement settleReplacement(FileSystem& fileSystem, const std::string& folder,
                             const Clock& clock) {
  if (!replacementLeft(fileSystem, folder)) return {};
  const std::optional<ReplacePlan> plan = readPlan(fileSystem, DataFolder(folder).replacePlan());
  if (!plan)
    return {Settlement::Outcome::SetAside,
            {},
            setAsideFile(fileSystem, DataFolder(folder).replacePlan(), clock())};
  if (!isTheFoldersOwn(fileSystem, folder, *plan))
    return {Settlement::Outcome::SetAside, plan->step,
            setAsideFile(fileSystem, DataFolder(folder).replacePlan(), clock())};
  const Found found = lookAt(fileSystem, folder, *plan);
  if (canFinish(*plan, found)) {
    finish(fileSystem, folder, *plan, found);
    return {Settlement::Outcome::Finished, plan->step, {}};
  }
  if (canUndo(fileSystem, folder, *plan, found)) {
    undo(fileSystem, folder, *plan, found);
    return {Settlement::Outcome::Undone, plan->step, {}};
  }
  return {Settlement::Outcome::SetAside, plan->step,
          setAsideFile(fileSystem, DataFolder(folder).replacePlan(), clock())};
}

}  // namespace korvane
