#include "press_faults.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <ostream>
#include <stdexcept>
#include <vector>

#include "base/store_error.h"
#include "press/journal.h"

namespace korvane::testing {
namespace {

std::string baseName(const std::string& path) {
  // Without a slash, find_last_of gives npos, and npos + 1 wraps to 0, so the whole path is
  // returned.
  return path.substr(path.find_last_of('/') + 1);
}

// The press run once without faults: the files before and after it, and its changes to the
// disk in order.
struct CleanRun {
  DataFiles before;
  DataFiles after;
  std::vector<FaultyFileSystem::LoggedCall> changes;
};

CleanRun cleanRun(const PressUnderTest& press) {
  DataFolder folder;
  press.prepare(folder);
  CleanRun run;
  run.before = dataFilesOf(folder);
  FaultyFileSystem fileSystem;
  {
    Store store(folder.path(), fileSystem);
    press.load(store);
    // Calls logged up to here belong to opening and loading; only later ones count as steps of the
    // press.
    const std::size_t loaded = fileSystem.log().size();
    press.press(store);
    for (std::size_t i = loaded; i < fileSystem.log().size(); ++i)
      if (changesDisk(fileSystem.log()[i].call)) run.changes.push_back(fileSystem.log()[i]);
  }
  run.after = dataFilesOf(folder);
  // If both states were equal, the sweeps could not tell an undone press from a completed one.
  EXPECT_NE(run.before, run.after) << "the press under test writes nothing";
  EXPECT_FALSE(run.after.journal);
  return run;
}

std::string stepText(const CleanRun& run, int n) {
  // n is one past the end when the press runs uncut: with 5 changes, n = 5 names the last change
  // and n = 6 gives this text.
  if (n > static_cast<int>(run.changes.size())) return "after the last step";
  const FaultyFileSystem::LoggedCall& call = run.changes[n - 1];
  return "before step " + std::to_string(n) + ", " + callName(call.call) + " " +
         baseName(call.path);
}

// The step (counted from 1) after which the journal is gone from the folder.
int journalRemovalStep(const CleanRun& run) {
  for (std::size_t i = 0; i < run.changes.size(); ++i)
    if (run.changes[i].call == Call::Remove && baseName(run.changes[i].path) == kJournalFileName)
      return static_cast<int>(i) + 1;
  ADD_FAILURE() << "the press never removed its journal";
  return 0;
}

// What the next start does before the menu is shown.
void restart(const DataFolder& folder) {
  try {
    recoverInterruptedPress(posixFileSystem(), folder.path(), localTimeNow);
  } catch (const StoreError& error) {
    ADD_FAILURE() << "recovery failed: " << error.what();
  }
}

}  // namespace

DataFiles dataFilesOf(const DataFolder& folder) {
  const std::string table = folder.file(kProductCodesFileName);
  DataFiles files{readBytes(folder.stockPath()), readBytes(folder.salesPath()),
                  fileExists(folder.file(kJournalFileName))};
  // What lies there and is no plain file is told by its kind, never read through.
  const std::filesystem::file_type type = std::filesystem::symlink_status(table).type();
  if (type == std::filesystem::file_type::regular) {
    files.table = readBytes(table);
  } else if (type == std::filesystem::file_type::symlink) {
    const std::string to = "a link to " + std::filesystem::read_symlink(table).string();
    files.table = Bytes(to.begin(), to.end());
  } else if (type != std::filesystem::file_type::not_found) {
    files.table = Bytes{'?'};
  }
  files.stagedTable = std::filesystem::symlink_status(temporaryOf(table)).type() !=
                      std::filesystem::file_type::not_found;
  return files;
}

void PrintTo(const DataFiles& files, std::ostream* os) {
  *os << "\n  data1.dat (" << files.stock.size() << " bytes): " << toHex(files.stock)
      << "\n  dat2.dat (" << files.sales.size() << " bytes): " << toHex(files.sales)
      << (files.journal ? "\n  and a journal" : "\n  no journal");
  if (files.table)
    *os << "\n  the table (" << files.table->size()
        << " bytes): " << std::string(files.table->begin(), files.table->end());
  else
    *os << "\n  no table";
  if (files.stagedTable) *os << "\n  and a staged table";
}

int sweepRefusedCall(const PressUnderTest& press, const FaultAtStep& arm, ErrorKind kind) {
  const CleanRun clean = cleanRun(press);
  // The bound ends the sweep with a failure if the press never completes.
  for (int n = 1; n <= 1000; ++n) {
    SCOPED_TRACE("fault at call " + std::to_string(n));
    DataFolder folder;
    press.prepare(folder);
    FaultyFileSystem fileSystem;
    {
      Store store(folder.path(), fileSystem);
      press.load(store);
      arm(fileSystem, n);
      try {
        press.press(store);
        EXPECT_EQ(dataFilesOf(folder), clean.after);
        // Run n was not cut off, so it is left out: if runs 1 to 4 raise and run 5 completes, the
        // result is 4.
        return n - 1;
      } catch (const StoreError& error) {
        EXPECT_EQ(error.kind(), kind) << error.what();
      }
      // A fault armed from then on would also strike the second press below and hide how the store
      // itself answers.
      fileSystem.clearFaults();
      if (!store.needsRestart()) {
        EXPECT_EQ(dataFilesOf(folder), clean.before) << "the press was not undone";
      } else {
        // The same press again writes nothing: refused by the store, or found nothing to do
        // in what the cut-off press left.
        const DataFiles left = dataFilesOf(folder);
        try {
          press.press(store);
        } catch (const StoreError& error) {
          EXPECT_EQ(error.kind(), ErrorKind::Io) << error.what();
        }
        EXPECT_EQ(dataFilesOf(folder), left) << "a store that needs a restart took a press";
      }
    }
    // Runs even when the press was already undone in place, since recovery must then leave the
    // files as they are.
    restart(folder);
    EXPECT_EQ(dataFilesOf(folder), clean.before) << "the next start did not undo the press";
    Store again(folder.path());
    press.load(again);
    press.press(again);
    EXPECT_EQ(dataFilesOf(folder), clean.after) << "the press failed after the restart";
  }
  ADD_FAILURE() << "the press never went through";
  return 0;
}

int sweepKills(const PressUnderTest& press) {
  const CleanRun clean = cleanRun(press);
  const int journalGone = journalRemovalStep(clean);
  const int steps = static_cast<int>(clean.changes.size());
  // The extra run at steps + 1 meets no kill and shows that the child completes the press.
  for (int n = 1; n <= steps + 1; ++n) {
    SCOPED_TRACE("killed " + stepText(clean, n));
    DataFolder folder;
    press.prepare(folder);
    const int status = runInChild([&] {
      FaultyFileSystem fileSystem;
      Store store(folder.path(), fileSystem);
      press.load(store);
      fileSystem.killBefore(Call::Change, n);
      press.press(store);
    });
    // A child that threw exits with 1 instead of dying by the signal, so an error is not mistaken
    // for the planned kill.
    if (n <= steps)
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
    else
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    restart(folder);
    // A kill before step n leaves steps 1 to n - 1 done. If the journal goes at step 7, n = 7
    // still rolls back, while n = 8 keeps the press.
    EXPECT_EQ(dataFilesOf(folder), n > journalGone ? clean.after : clean.before);
  }
  return steps;
}

int sweepPowerLosses(const PressUnderTest& press,
                     const std::function<void(FaultyFileSystem&)>& alsoArm) {
  const CleanRun clean = cleanRun(press);
  for (int n = 1; n <= 1000; ++n) {
    // A further fault changes the course of the press, so the clean run's step names would no
    // longer fit.
    SCOPED_TRACE(alsoArm ? "power lost before change " + std::to_string(n)
                         : "power lost " + stepText(clean, n));
    DataFolder folder;
    press.prepare(folder);
    FaultyFileSystem fileSystem;
    // Starts as Crashed, so the handler for SimulatedCrash has nothing to set.
    enum { Crashed, Raised, Completed } end = Crashed;
    {
      Store store(folder.path(), fileSystem);
      press.load(store);
      if (alsoArm) alsoArm(fileSystem);
      fileSystem.crashBefore(Call::Change, n);
      try {
        press.press(store);
        end = Completed;
      } catch (const StoreError&) {
        end = Raised;
      } catch (const SimulatedCrash&) {
      }
    }
    // Comes after the block above has destroyed the store.
    fileSystem.powerLoss();
    restart(folder);
    // Until the journal's removal is itself on the disk, the journal comes back and undoes the
    // press; so every cut-off run gives the before-state.
    EXPECT_EQ(dataFilesOf(folder), end == Completed ? clean.after : clean.before);
    // A press that raised has also finished, its rollback included, without reaching change n, so
    // larger n would add nothing.
    if (end != Crashed) {
      if (!alsoArm) {
        EXPECT_EQ(n - 1, static_cast<int>(clean.changes.size()));
      }
      return n - 1;
    }
  }
  ADD_FAILURE() << "the press never ran to its end";
  return 0;
}

int runInChild(const std::function<void()>& body) {
  std::fflush(nullptr);  // nothing buffered is written twice
  const pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    int code = 0;
    // Nothing may escape from body, or the child would unwind into its copy of the test runner and
    // carry on with the parent's tests.
    try {
      body();
    } catch (...) {
      code = 1;
    }
    ::_exit(code);
  }
  int status = 0;
  // A signal can interrupt the wait before the child has ended; only then is it repeated.
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return status;
}

}  // namespace korvane::testing
