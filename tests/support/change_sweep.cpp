#include "change_sweep.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

namespace korvane::testing {

const char* cutName(Cut cut) {
  switch (cut) {
    case Cut::Refused:
      return "refused";
    case Cut::RefusedFromThenOn:
      return "refused from then on";
    case Cut::Crash:
      return "crash before";
    case Cut::PowerLoss:
      return "power lost before";
  }
  return "?";
}

CutRun::CutRun(Cut cut, int n) : cut_(cut), n_(n) {
  if (cut == Cut::Refused || cut == Cut::RefusedFromThenOn)
    fileSystem_.failCall(Call::Change, n, EIO, cut == Cut::RefusedFromThenOn);
  else
    fileSystem_.crashBefore(Call::Change, n);
}

bool CutRun::through(const std::function<void(FileSystem&)>& step) {
  if (cut_ == Cut::Refused || cut_ == Cut::RefusedFromThenOn) {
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

int sweepChanges(Cut cut, const std::function<void(CutRun&)>& run, int maxRuns) {
  int cutOff = 0;
  for (int n = 1; n <= maxRuns; ++n) {
    SCOPED_TRACE(std::string(cutName(cut)) + " change " + std::to_string(n));
    CutRun thisRun(cut, n);
    run(thisRun);
    cutOff += thisRun.cutOff() ? 1 : 0;
    if (!thisRun.goesOn() || ::testing::Test::HasFatalFailure()) return cutOff;
  }
  ADD_FAILURE() << "the step never went through in " << maxRuns << " runs";
  return cutOff;
}

}  // namespace korvane::testing
