#include "change_sweep.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cerrno>
#include <csignal>
#include <string>

#include "press_faults.h"

namespace korvane::testing {

const char* cutName(Cut cut) {
  switch (cut) {
    case Cut::Refused:
      return "refused";
    case Cut::RefusedFromThenOn:
      return "refused from then on";
    case Cut::DiskFull:
      return "disk full at";
    case Cut::Crash:
      return "crash before";
    case Cut::PowerLoss:
      return "power lost before";
    case Cut::Kill:
      return "killed before";
  }
  return "?";
}

namespace {

bool isRefusal(Cut cut) {
  return cut == Cut::Refused || cut == Cut::RefusedFromThenOn || cut == Cut::DiskFull;
}

}  // namespace

CutRun::CutRun(Cut cut, int n, FileSystem& under) : cut_(cut), n_(n), fileSystem_(under) {
  if (isRefusal(cut))
    fileSystem_.failCall(Call::Change, n, cut == Cut::DiskFull ? ENOSPC : EIO,
                         cut == Cut::RefusedFromThenOn);
  else if (cut == Cut::Kill)
    fileSystem_.killBefore(Call::Change, n);  // struck in the child, which has its own copy
  else
    fileSystem_.crashBefore(Call::Change, n);
}

bool CutRun::through(const std::function<void(FileSystem&)>& step) {
  if (cut_ == Cut::Kill) {
    const int status = runInChild([&] { step(fileSystem_); });
    if (WIFEXITED(status)) {
      EXPECT_EQ(WEXITSTATUS(status), 0);
      return true;
    }
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
    cutOff_ = true;
    return false;
  }
  if (isRefusal(cut_)) {
    try {
      step(fileSystem_);
      return true;
    } catch (const StoreError& error) {
      error_ = error;
    }
  } else {
    try {
      step(fileSystem_);
      return true;
    } catch (const SimulatedCrash&) {
    }
    // The step's files are closed: it has ended, as a dead program's would.
    if (cut_ == Cut::PowerLoss) fileSystem_.powerLoss();
  }
  cutOff_ = true;
  return false;
}

int sweepChanges(Cut cut, const std::function<void(CutRun&)>& run, FileSystem& under, int maxRuns) {
  int cutOff = 0;
  for (int n = 1; n <= maxRuns; ++n) {
    SCOPED_TRACE(std::string(cutName(cut)) + " change " + std::to_string(n));
    CutRun thisRun(cut, n, under);
    run(thisRun);
    cutOff += thisRun.cutOff() ? 1 : 0;
    if (!thisRun.goesOn() || ::testing::Test::HasFatalFailure()) return cutOff;
  }
  ADD_FAILURE() << "the step never went through in " << maxRuns << " runs";
  return cutOff;
}

}  // namespace korvane::testing
