// guards/: what keeps the files whole around the press: the replace plan, verified copies and
// manifests, day backups and the restore, the sales books, and the one step that settles what an
// earlier run left half done (settle.h).
//
// Replacing files of one folder as one step, even when the program is killed or the power fails
// in the middle. Every new file is first staged beside its target under a name of its own,
// synced and verified; every file it replaces is first copied to a place of its own. Then a plan
// that names all of these, with each file's length and CRC-32, is put on the disk as
// "korvane.replace-plan" in the folder, and only then are the staged files renamed over their
// targets; the plan is removed once the folder holding the renamed entries is synced. A step cut
// off after the plan reached the disk is settled at the next start or the next restore
// (settleReplacement): finished when every staged file is still whole, otherwise undone from the
// saved copies. Before the plan reaches the disk no target has been touched.
//
// The plan file, a framed file (disk/framed_file.h) whose header is not checked, every number
// little-endian:
//
//   offset   width  what
//        0       8  magic "KVPLAN01"
//        8       4  body length B in bytes
//       12       B  body
//   12 + B       4  CRC-32 (the zlib polynomial) of bytes 0 .. 11 + B
//
// The body:
//
//   1 byte          the step (ReplaceStep)
//   1 byte          replacement count R (1 .. kMaxReplacements), then R entries:
//                     name     the target: a file name in the folder
//                     name     the staged file: a file name in the folder
//                     state    the target before the step
//                     state    the staged file
//                     name     where a copy of the target before the step lies, relative to the
//                              folder; empty when there is none
//   1 byte          copy count C (0 .. kMaxReplacements), then C entries:
//                     name     a copy the step made, relative to the folder
//                     state    what it holds
//
//   name:  2 bytes length N (at most kMaxPlanName), then N bytes: no zero byte, no component
//          that is empty, "." or "..", no leading "/"; a file name holds no "/" at all
//   state: 1 byte 1 when the file is there, 0 when not; 8 bytes length; 4 bytes CRC-32
//
// A plan is written under a temporary name, synced and renamed into place, so a plan at its
// name is always whole: one that fails its checks was damaged afterwards, and is set aside.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "disk/data_folder.h"
#include "disk/file.h"

namespace korvane {

inline constexpr std::size_t kMaxReplacements = 8;
inline constexpr std::size_t kMaxPlanName = 4096;

// What the step is, so that the clerk can be told what was cut off. Stored as one byte; a new
// kind of step takes the next number.
enum class ReplaceStep : std::uint8_t {
  Restore = 1,       // a backup put in the place of the data files (and the table)
  NewSalesBook = 2,  // the sales file closed as a book and an empty one started (sales_book.h)
  NewStockBook = 3,  // the stock file closed as a book and what it still needs kept (stock_book.h)
};

// A file as the plan knows it: whether it is there, and if so its length and CRC-32.
struct FileState {
  bool there = false;
  std::uint64_t length = 0;
  std::uint32_t checksum = 0;
  friend bool operator==(const FileState&, const FileState&) = default;
};

// The state of the file at path, read whole (through a link); not there when nothing is.
FileState fileStateOf(FileSystem& fileSystem, const std::string& path);

struct ReplacePlan {
  struct Replacement {
    std::string target;     // a file name in the folder
    std::string staged;     // a file name in the folder, holding `after`
    FileState before;       // the target as it is before the step
    FileState after;        // the staged file
    std::string savedCopy;  // relative to the folder: a copy holding `before`; empty when none
    friend bool operator==(const Replacement&, const Replacement&) = default;
  };
  struct Copy {
    std::string path;  // relative to the folder
    FileState state;
    friend bool operator==(const Copy&, const Copy&) = default;
  };
  ReplaceStep step = ReplaceStep::Restore;
  std::vector<Replacement> replacements;
  // Every copy the step made outside its targets (the saved copies among them). An undone step
  // removes them, so that nothing of it is left; a finished one keeps them.
  std::vector<Copy> copies;
  friend bool operator==(const ReplacePlan&, const ReplacePlan&) = default;
};

// The plan's bytes as laid out above. The plan must be one decodePlan accepts.
std::vector<std::uint8_t> encodePlan(const ReplacePlan& plan);

// The plan the bytes hold; nullopt when they are damaged or name what no plan may name.
std::optional<ReplacePlan> decodePlan(const std::vector<std::uint8_t>& bytes);

// Carries out the plan in `folder`: every staged file is already there, synced and holding its
// `after`, every saved copy made and synced. Writes the plan durably, renames each staged file
// over its target in order, syncs the folder and removes the plan. Refuses, with the Io error and
// without writing or removing anything, while the plan of an earlier step is there
// (settleReplacement first). Should a call be refused before the plan is on the disk, the staged
// files and the step's copies are removed, the targets untouched and the error raised. Should one
// be refused after, the step is undone at once as far as the system lets it (settleReplacement) and
// the error raised; what the system would not let undo stays in the plan for the next start.
void replaceAsOneStep(FileSystem& fileSystem, const std::string& folder, const ReplacePlan& plan);

// Whether anything lies where the plan belongs: a step was cut off and is not yet settled.
bool replacementLeft(FileSystem& fileSystem, const std::string& folder);

// What settling a step that was cut off did.
struct Settlement {
  enum class Outcome {
    NothingLeft,  // no plan
    Finished,     // every target now holds what the step put there; the plan removed
    Undone,       // every target holds what it held before; the step's copies and plan removed
    SetAside,     // damaged plan, or targets in no state the step leaves: nothing written
  };
  Outcome outcome = Outcome::NothingLeft;
  ReplaceStep step = ReplaceStep::Restore;  // for Finished and Undone
  std::string setAsidePath;                 // for SetAside: where the plan now lies
};

// Settles a step that was cut off, at start after taking the lock, or before the next step.
//   - Finished when every target holds its `after`, or its `before` while its staged file still
//     holds the `after`: the staged files are renamed into place.
//   - Otherwise Undone when every target holds its `before`, or its `after` while its saved copy
//     still holds the `before` (or the target was not there before): each is put back from its
//     saved copy (or removed), the step's copies, their folders when then empty, and any staged
//     file left removed.
//   - Otherwise (a target changed by hand since, a plan damaged or no plain file, or one that
//     names anything its step never makes: a target that is no data file (nor, for a restore, the
//     table of product codes, which is never reached through a link), a staged file not at
//     its target's temporary name, a copy outside the one folder the step keeps its copies in,
//     "backups/before-restore-...", "backups/sales-books/<book>" or "backups/stock-books/<book>"
//     (which also keeps the table of product codes and the purchase numbers' CSV), or anything
//     reached through
//     a link or lying there as a folder): nothing is
//     written and the plan is renamed to "korvane.replace-plan.set-aside-YYYYMMDD-HHMMSS" ("-2",
//     ... when taken), kept and never deleted.
// Raises the error of any refused call; the plan then stays, so the next start tries again.
Settlement settleReplacement(FileSystem& fileSystem, const std::string& folder, const Clock& clock);

}  // namespace korvane
