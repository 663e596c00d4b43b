// The sweep of a fault over every changing call of any step that writes to the disk: the step run
// in a fresh scene again and again, cut off at its first change to the disk, then at its second,
// and so on until a run goes through. The cut is a refusal, a crash or a power loss
// (faulty_file_system.h); what each run must leave is the test's own to check.
//
//   const int cut = sweepChanges(Cut::PowerLoss, [&](CutRun& run) {
//     const Scene scene;
//     if (run.through([&](FileSystem& fs) { step(fs, scene.path()); })) return;  // the last run
//     ... what the cut left ...
//   });
#pragma once

#include <functional>
#include <optional>

#include "base/store_error.h"
#include "faulty_file_system.h"

namespace korvane::testing {

enum class Cut {
  Refused,            // the n-th change refused (EIO), every call after it let through
  RefusedFromThenOn,  // the n-th change and every change after it refused (EIO)
  DiskFull,           // the n-th change refused as on a full disk (ENOSPC)
  Crash,              // the program stops just before the n-th change (SimulatedCrash)
  PowerLoss,          // as Crash, and then what was not synced is lost
  Kill,               // the step runs in a forked child, killed (SIGKILL) before the n-th change
};

const char* cutName(Cut cut);

// One run of a sweep: the n-th, cut off at change n.
class CutRun {
 public:
  CutRun(Cut cut, int n, FileSystem& under);

  int n() const { return n_; }

  // Armed with the cut from the start of the run; the run may arm more, or use it after the cut.
  FaultyFileSystem& fileSystem() { return fileSystem_; }

  // Runs the step on fileSystem(). True when it ran to its end; false when the cut stopped it: a
  // StoreError for a refusal (kept in error()), SimulatedCrash for a crash or a power loss, the
  // power then lost, the kill for a kill. Whatever else the step throws goes on to the test; a
  // child that ends otherwise than whole or killed fails it.
  bool through(const std::function<void(FileSystem&)>& step);

  // The error that stopped the step, for a refusal.
  const std::optional<StoreError>& error() const { return error_; }

  // Whether through() found the step cut off.
  bool cutOff() const { return cutOff_; }

  // Goes on to the next run although the step ran to its end: for a step that handles the cut
  // itself, where only the test can tell whether the cut struck.
  void goOn() { goOn_ = true; }
  bool goesOn() const { return cutOff_ || goOn_; }

 private:
  Cut cut_;
  int n_;
  FaultyFileSystem fileSystem_;
  std::optional<StoreError> error_;
  bool cutOff_ = false;
  bool goOn_ = false;
};

// Runs `run` for n = 1, 2, ..., each with a fresh CutRun over `under` and traced with its cut and
// n, until a run neither finds its step cut off nor asks to go on (goesOn), or fails fatally (an
// ASSERT). Returns how many runs through() found cut off. A sweep that has not stopped after
// maxRuns runs fails the test: the step never went through.
int sweepChanges(Cut cut, const std::function<void(CutRun&)>& run,
                 FileSystem& under = posixFileSystem(), int maxRuns = 1000);

}  // namespace korvane::testing
