// Sweeps of faults over every step of one writing press: a refused call at step N, a process
// killed before step N, a power loss before step N, each for N = 1, 2, ... until the press runs
// to its end. Every sweep checks that the press is all or nothing: after each cut-off run, and
// after the recovery that the next start makes, both data files and the table of product codes
// hold exactly what they held before the press, or exactly what they hold after it, and no staged
// table is left.
#pragma once

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>

#include "base/store_error.h"
#include "data_folder.h"
#include "faulty_file_system.h"
#include "press/store.h"

namespace korvane::testing {

// Both data files as bytes, whether a journal is left in the folder, and the table of product
// codes: its bytes (nullopt where there is none) and whether a staged table lies beside it.
struct DataFiles {
  Bytes stock;
  Bytes sales;
  bool journal = false;
  std::optional<Bytes> table{};
  bool stagedTable = false;

  friend bool operator==(const DataFiles&, const DataFiles&) = default;
};

DataFiles dataFilesOf(const DataFolder& folder);
void PrintTo(const DataFiles& files, std::ostream* os);

// One writing press of a screen, as the sweeps run it again and again in fresh folders.
struct PressUnderTest {
  std::function<void(const DataFolder&)> prepare;  // writes the files as they are before it
  std::function<void(Store&)> load;                // opens the screen's channels
  std::function<void(Store&)> press;               // the press; it must write something
};

// Arms one fault to strike at step n (counted from 1) of the press.
using FaultAtStep = std::function<void(FaultyFileSystem&, int n)>;

// Runs the press with the fault armed at n = 1, 2, ... until a run completes. Each run the fault
// cuts off must raise StoreError (of `kind`) and leave the files as before; or, where the store
// then asks for a restart, write nothing at the same press again, and leave the files as before
// once the next start has recovered, after which the press goes through. Returns how many runs
// were cut off.
int sweepRefusedCall(const PressUnderTest& press, const FaultAtStep& arm, ErrorKind kind);

// Runs the press in a forked child that is killed (SIGKILL) just before its n-th change to the
// disk, for every n; then recovers as the next start does. The files must be as before, or as
// after once the press had removed its journal. Returns how many kills there were.
int sweepKills(const PressUnderTest& press);

// As sweepKills, but in this process, with a power loss at the cut: whatever was not yet synced
// is lost. Recovery must then give the before-state, or the after-state once the press had
// completed. `alsoArm`, when given, arms a further fault at the start of every run, so that the
// power is also lost in the middle of the rollback that fault sets off. Returns how many
// runs lost power.
int sweepPowerLosses(const PressUnderTest& press,
                     const std::function<void(FaultyFileSystem&)>& alsoArm = {});

// Runs `body` in a forked child and waits for it. The child ends with _exit(0) when body
// returns, _exit(1) when it throws. Returns the child's wait status.
int runInChild(const std::function<void()>& body);

}  // namespace korvane::testing
