// Replacing two files of a folder as one step, on real files: the plan's bytes and what they may
// name, the step carried out, and the step cut off at every call (killed, with and without a
// power loss, or refused) and settled afterwards, always to one side.
#include "guards/replace_plan.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <map>
#include <tuple>

#include "base/byte_fields.h"
#include "base/store_error.h"
#include "support/change_sweep.h"
#include "support/data_folder.h"
#include "support/faulty_file_system.h"
#include "support/press_checks.h"

namespace korvane {
namespace {

using testing::Bytes;
using testing::Call;
using testing::Cut;
using testing::CutRun;
using testing::entriesOf;
using testing::FaultyFileSystem;
using testing::readBytes;
using testing::SimulatedCrash;
using testing::sweepChanges;
using testing::TempFolder;
using testing::writeBytes;

// Longer than the 64 KiB a file is read in, so the checksum spans pieces.
Bytes longBytes(std::uint8_t seed) {
  Bytes bytes(70'000);
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * seed);
  return bytes;
}

const Bytes kOldA{1, 2, 3};
const Bytes kOldB = longBytes(7);
const Bytes kNewA = longBytes(11);
const Bytes kNewB{};

// Where a restore at 2026-03-07 10:30:05 saves the data files as they were.
constexpr char kSavedFolder[] = "backups/before-restore-2026-03-07-103005";
const std::string kSavedA = std::string(kSavedFolder) + "/data1.dat";
const std::string kSavedB = std::string(kSavedFolder) + "/dat2.dat";

// A folder with the two data files as targets, each with its new bytes staged beside it and its
// old bytes saved as a restore saves them: what a restore has made when it calls
// replaceAsOneStep.
class Scene {
 public:
  Scene() {
    writeBytes(file("data1.dat"), kOldA);
    writeBytes(file("dat2.dat"), kOldB);
    writeBytes(file("data1.dat.korvane-new"), kNewA);
    writeBytes(file("dat2.dat.korvane-new"), kNewB);
    std::filesystem::create_directories(file(kSavedFolder));
    writeBytes(file(kSavedA), kOldA);
    writeBytes(file(kSavedB), kOldB);
  }

  std::string path() const { return folder_.path(); }
  std::string file(const std::string& name) const { return folder_.file(name); }

  ReplacePlan plan() const {
    FileSystem& fs = posixFileSystem();
    ReplacePlan plan;
    for (const char* name : {"data1.dat", "dat2.dat"}) {
      const std::string saved = std::string(kSavedFolder) + "/" + name;
      const std::string staged = std::string(name) + kTemporarySuffix;
      plan.replacements.push_back(
          {name, staged, fileStateOf(fs, file(name)), fileStateOf(fs, file(staged)), saved});
      plan.copies.push_back({saved, fileStateOf(fs, file(saved))});
    }
    return plan;
  }

  // "old" or "new" when both targets are on that side, else what each holds.
  std::string side() const {
    const Bytes a = readBytes(file("data1.dat")), b = readBytes(file("dat2.dat"));
    if (a == kOldA && b == kOldB) return "old";
    if (a == kNewA && b == kNewB) return "new";
    return std::string("mixed: a ") +
           (a == kOldA   ? "old"
            : a == kNewA ? "new"
                         : "other") +
           ", b " +
           (b == kOldB   ? "old"
            : b == kNewB ? "new"
                         : "other");
  }

 private:
  TempFolder folder_;
};

// Every call that changes the disk but a write, as "rename data1.dat.korvane-new": the order that
// makes the step durable.
std::vector<std::string> stepsOf(const FaultyFileSystem& fileSystem) {
  std::vector<std::string> steps;
  for (const FaultyFileSystem::LoggedCall& call : fileSystem.log())
    if (testing::changesDisk(call.call) && call.call != Call::Write)
      steps.push_back(std::string(testing::callName(call.call)) + " " +
                      std::filesystem::path(call.path).filename().string());
  return steps;
}

// Undone, the step leaves the targets and the backups folder its copies' folder lay in, which
// the data folder keeps anyway.
const std::set<std::string> kTargetsOnly{"backups", "data1.dat", "dat2.dat"};
const std::set<std::string> kFinished{"data1.dat", "dat2.dat", "backups"};

// The scene's plan under short names of its own, whose bytes a test can change in place: the
// plan's layout, which names no step's files.
ReplacePlan withShortNames(ReplacePlan plan) {
  const char* const targets[] = {"a.dat", "b.dat"};
  for (std::size_t i = 0; i < plan.replacements.size(); ++i) {
    ReplacePlan::Replacement& r = plan.replacements[i];
    r.target = targets[i];
    r.staged = r.target + ".new";
    r.savedCopy = "saved/" + r.target;
    plan.copies[i].path = r.savedCopy;
  }
  return plan;
}

TEST(ReplacePlanTest, ThePlanReadsBackAsWrittenAndAnyFlippedBitIsRefused) {
  const Scene scene;
  const ReplacePlan plan = withShortNames(scene.plan());
  const Bytes bytes = encodePlan(plan);
  ASSERT_EQ(decodePlan(bytes), plan);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    for (int bit = 0; bit < 8; ++bit) {
      Bytes flipped = bytes;
      flipped[i] ^= static_cast<std::uint8_t>(1 << bit);
      EXPECT_FALSE(decodePlan(flipped)) << "byte " << i << " bit " << bit;
    }
  }
  for (std::size_t n = 0; n < bytes.size(); ++n)
    EXPECT_FALSE(decodePlan(Bytes(bytes.begin(), bytes.begin() + n))) << "cut to " << n;
}

// The bytes with their last four replaced by the checksum of the rest, as a plan written so.
Bytes withChecksumMended(Bytes bytes) {
  bytes.resize(bytes.size() - 4);
  putUint(bytes, crc32(bytes.data(), bytes.size()), 4);
  return bytes;
}

// A plan whose checksum holds but which names what no step may touch: a name that leaves the
// folder, the plan itself, a name twice, an unknown step.
TEST(ReplacePlanTest, APlanThatNamesAnythingOutsideItsFolderIsRefused) {
  const Scene scene;
  // Each row puts `to` in place of `from`, a name of the same length in the plan's bytes, and
  // mends the checksum.
  struct Row {
    const char* name;
    std::string from;
    std::string to;
  };
  std::vector<Row> rows{
      {"TargetUpward", "a.dat", "../ab"},
      {"TargetInASubfolder", "a.dat", "x/a.d"},
      {"TargetAbsolute", "a.dat", "/etc1"},
      {"TargetTwice", "b.dat", "a.dat"},
      {"CopyUpward", "saved/a.dat", "../../a.dat"},
      {"CopyEmptyComponent", "saved/a.dat", "saved//.dat"},
      {"CopyDotComponent", "saved/a.dat", "saved/./.at"},
      {"CopyWithAZeroByte", "saved/a.dat", std::string("saved/a\0dat", 11)},
  };
  ReplacePlan plan = withShortNames(scene.plan());
  const std::string stagedName(std::string(kReplacePlanFileName).size(), 's');
  plan.replacements[1].staged = stagedName;
  const Bytes good = encodePlan(plan);
  rows.push_back({"StagedIsThePlan", stagedName, kReplacePlanFileName});
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ASSERT_EQ(row.from.size(), row.to.size());
    Bytes bytes = good;
    const auto at = std::search(bytes.begin(), bytes.end(), row.from.begin(), row.from.end());
    ASSERT_NE(at, bytes.end());
    std::copy(row.to.begin(), row.to.end(), at);
    EXPECT_FALSE(decodePlan(withChecksumMended(bytes)));
  }
  Bytes unknownStep = good;
  unknownStep[12] = 99;
  EXPECT_FALSE(decodePlan(withChecksumMended(unknownStep)));
  // The first name's length, after the header, the step and the count: past the longest name.
  for (const std::uint64_t length : {std::uint64_t{kMaxPlanName + 1}, std::uint64_t{0xFFFF}}) {
    Bytes tooLong = good;
    tooLong[14] = static_cast<std::uint8_t>(length);
    tooLong[15] = static_cast<std::uint8_t>(length >> 8);
    EXPECT_FALSE(decodePlan(withChecksumMended(tooLong))) << length;
  }

  // A staged file that is its own target: renamed over itself, and the target's saved copy
  // removed as though it had been replaced.
  ReplacePlan ownTarget = withShortNames(scene.plan());
  ownTarget.replacements[0].staged = "A.dat";
  Bytes bytes = encodePlan(ownTarget);
  const std::string upper = "A.dat";
  std::copy_n("a.dat", 5, std::search(bytes.begin(), bytes.end(), upper.begin(), upper.end()));
  EXPECT_FALSE(decodePlan(withChecksumMended(bytes))) << "staged file as its own target";
}

// The offset, in a plan's bytes, of the state of a staged file (the `after` of replacement i):
// past the header, the step and the count, and each replacement before it.
std::size_t stagedStateAt(const ReplacePlan& plan, std::size_t i) {
  std::size_t at = 12 + 1 + 1;
  for (std::size_t j = 0;; ++j) {
    const ReplacePlan::Replacement& r = plan.replacements[j];
    at += 2 + r.target.size() + 2 + r.staged.size() + 13;
    if (j == i) return at;
    at += 13 + 2 + r.savedCopy.size();
  }
}

// A state is one byte 1 or 0, and a staged file is always there: a plan saying otherwise, however
// well summed, is damage, even where the length and checksum that follow are those of no bytes.
TEST(ReplacePlanTest, APlanWhoseStatesNoStepWritesIsRefused) {
  const Scene scene;
  ReplacePlan plan = scene.plan();
  ASSERT_EQ(plan.replacements[1].after, (FileState{true, 0, 0})) << "b.dat's new bytes are none";
  plan.copies.push_back({"saved/empty", FileState{true, 0, 0}});
  const Bytes good = encodePlan(plan);
  ASSERT_EQ(decodePlan(good), plan);
  const std::size_t staged = stagedStateAt(plan, 1);
  const std::size_t lastCopy = good.size() - 4 - 13;
  for (const auto& [name, at, value] :
       std::vector<std::tuple<const char*, std::size_t, int>>{{"StagedFileNotThere", staged, 0},
                                                              {"StagedFileMarkedTwo", staged, 2},
                                                              {"CopyMarkedTwo", lastCopy, 2},
                                                              {"CopyMarked255", lastCopy, 255}}) {
    SCOPED_TRACE(name);
    Bytes bytes = good;
    ASSERT_EQ(bytes[at], 1);
    bytes[at] = static_cast<std::uint8_t>(value);
    EXPECT_FALSE(decodePlan(withChecksumMended(bytes)));
  }
  // A body longer than its entries, its length and checksum mended to it.
  Bytes longer = good;
  longer.insert(longer.end() - 4, 0);
  const std::uint32_t body =
      longer[8] | longer[9] << 8 | longer[10] << 16 | std::uint32_t{longer[11]} << 24;
  for (int i = 0; i < 4; ++i) longer[8 + i] = static_cast<std::uint8_t>((body + 1) >> (8 * i));
  EXPECT_FALSE(decodePlan(withChecksumMended(longer)));
}

TEST(ReplacePlanTest, CarriedOutItPutsEveryStagedFileInPlaceAndLeavesOnlyTheSavedCopies) {
  const Scene scene;
  FaultyFileSystem fileSystem;
  replaceAsOneStep(fileSystem, scene.path(), scene.plan());
  EXPECT_EQ(scene.side(), "new");
  EXPECT_EQ(entriesOf(scene.path()), kFinished);
  EXPECT_EQ(readBytes(scene.file(kSavedB)), kOldB);
  EXPECT_EQ(settleReplacement(fileSystem, scene.path(), localTimeNow).outcome,
            Settlement::Outcome::NothingLeft);

  // Durable at each step: the plan synced and its entry synced before the first target is
  // renamed, and the folder synced after the last.
  const std::string plan = kReplacePlanFileName;
  const std::string folder = std::filesystem::path(scene.path()).filename().string();
  EXPECT_EQ(stepsOf(fileSystem),
            (std::vector<std::string>{
                "create " + plan + ".korvane-new", "sync " + plan + ".korvane-new",
                "rename " + plan + ".korvane-new", "folder sync " + folder,
                "rename data1.dat.korvane-new", "rename dat2.dat.korvane-new",
                "folder sync " + folder, "remove " + plan, "folder sync " + folder}));
}

// A file system that does not show the plan to a look at its name, as though an earlier step's
// plan came just after the look: the rename into place must still not take its place.
class PlanUnseen : public FileSystemWrapper {
 public:
  using FileSystemWrapper::FileSystemWrapper;
  PathInfo inspect(const std::string& path) override {
    if (path.ends_with(kReplacePlanFileName)) return {};
    return FileSystemWrapper::inspect(path);
  }
};

TEST(ReplacePlanTest, ANewStepIsRefusedWhileAnEarlierOneIsUnsettled) {
  for (const bool seen : {true, false}) {
    SCOPED_TRACE(seen ? "the earlier plan seen" : "the earlier plan there after the look");
    const Scene scene;
    writeBytes(korvane::DataFolder(scene.path()).replacePlan(), {'P'});
    PlanUnseen unseen(posixFileSystem());
    FaultyFileSystem fileSystem(seen ? posixFileSystem() : static_cast<FileSystem&>(unseen));
    EXPECT_EQ(testing::raisedError([&] {
                replaceAsOneStep(fileSystem, scene.path(), scene.plan());
              }).kind(),
              ErrorKind::Io);
    if (seen) {
      EXPECT_EQ(fileSystem.calls(Call::Change), 0) << "an earlier plan seen, nothing is written";
    }
    EXPECT_EQ(scene.side(), "old");
    EXPECT_EQ(readBytes(korvane::DataFolder(scene.path()).replacePlan()), Bytes{'P'});
    EXPECT_EQ(entriesOf(scene.path()),
              (std::set<std::string>{"data1.dat", "data1.dat.korvane-new", "dat2.dat",
                                     "dat2.dat.korvane-new", "backups", kReplacePlanFileName}))
        << "nothing removed: the earlier step may need what lies at these names";
  }
}

// The step killed before each call that changes the disk, then the next start: the targets
// hold one side, the plan is gone, and once a plan was on the disk, the step is finished.
TEST(ReplacePlanTest, KilledAtAnyCallTheStepIsSettledToOneSide) {
  for (const Cut cut : {Cut::Crash, Cut::PowerLoss}) {
    const int killed = sweepChanges(cut, [&](CutRun& run) {
      const Scene scene;
      const ReplacePlan plan = scene.plan();
      if (run.through([&](FileSystem& fs) { replaceAsOneStep(fs, scene.path(), plan); })) {
        EXPECT_EQ(scene.side(), "new");
        return;
      }
      const bool planWritten =
          std::filesystem::exists(korvane::DataFolder(scene.path()).replacePlan());
      const Settlement settled = settleReplacement(posixFileSystem(), scene.path(), localTimeNow);
      EXPECT_EQ(settled.outcome,
                planWritten ? Settlement::Outcome::Finished : Settlement::Outcome::NothingLeft);
      const std::string side = scene.side();
      // Without a plan the step was cut off before its renames or after it removed its plan.
      EXPECT_TRUE(planWritten ? side == "new" : side == "old" || side == "new") << side;
      EXPECT_FALSE(std::filesystem::exists(korvane::DataFolder(scene.path()).replacePlan()));
      if (planWritten) {
        EXPECT_EQ(entriesOf(scene.path()), kFinished);
      }
    });
    EXPECT_GE(killed, 8);
  }
}

// A call refused at each step: the step is undone at once, and nothing of it is left but what
// was there before it began. Refused from then on, the undo cannot run either, and the next start
// settles what is left.
TEST(ReplacePlanTest, RefusedAtAnyCallTheStepIsUndoneAtOnceOrAtTheNextStart) {
  for (const Cut cut : {Cut::Refused, Cut::RefusedFromThenOn}) {
    const int refused = sweepChanges(cut, [&](CutRun& run) {
      const Scene scene;
      if (run.through([&](FileSystem& fs) { replaceAsOneStep(fs, scene.path(), scene.plan()); })) {
        EXPECT_EQ(scene.side(), "new");
        return;
      }
      if (cut == Cut::Refused) {
        EXPECT_EQ(scene.side(), "old");
        EXPECT_EQ(entriesOf(scene.path()), kTargetsOnly) << "no staged file, copy or plan left";
        EXPECT_TRUE(entriesOf(scene.file("backups")).empty()) << "nor the copies' folder";
        return;
      }
      FaultyFileSystem& fileSystem = run.fileSystem();
      fileSystem.clearFaults();
      const std::string sideNow = scene.side();
      EXPECT_TRUE(sideNow == "old" || sideNow == "new" ||
                  std::filesystem::exists(korvane::DataFolder(scene.path()).replacePlan()))
          << sideNow << ": a mixed state is left only with the plan that settles it";
      settleReplacement(fileSystem, scene.path(), localTimeNow);
      const std::string settled = scene.side();
      EXPECT_TRUE(settled == "old" || settled == "new") << settled;
      EXPECT_FALSE(std::filesystem::exists(korvane::DataFolder(scene.path()).replacePlan()));
    });
    EXPECT_GE(refused, 8);
  }
}

// Stops the step just before its n-th rename (the plan's own is the first), as a kill does.
void cutOffBeforeRename(const Scene& scene, int n) {
  FaultyFileSystem fileSystem;
  fileSystem.crashBefore(Call::Rename, n);
  EXPECT_THROW(replaceAsOneStep(fileSystem, scene.path(), scene.plan()), SimulatedCrash);
}

TEST(ReplacePlanTest, SettlingUndoesAStepThatCannotBeFinishedAndSetsAsideOneThatCannotBeUndone) {
  struct Row {
    const char* name;
    int cutBeforeRename;
    std::function<void(const Scene&)> meddle;
    Settlement::Outcome outcome;
    const char* side;
  };
  const std::vector<Row> rows{
      {"NothingRenamedYet", 2, [](const Scene&) {}, Settlement::Outcome::Finished, "new"},
      {"FirstRenamed", 3, [](const Scene&) {}, Settlement::Outcome::Finished, "new"},
      {"AStagedFileGoneBeforeAnyRename", 2,
       [](const Scene& s) { std::filesystem::remove(s.file("dat2.dat.korvane-new")); },
       Settlement::Outcome::Undone, "old"},
      {"AStagedFileDamagedAfterTheFirstRename", 3,
       [](const Scene& s) { writeBytes(s.file("dat2.dat.korvane-new"), {9}); },
       Settlement::Outcome::Undone, "old"},
      {"ATargetChangedByHand", 3, [](const Scene& s) { writeBytes(s.file("dat2.dat"), {5}); },
       Settlement::Outcome::SetAside, "mixed: a new, b other"},
      {"TheSavedCopyDamagedToo", 3,
       [](const Scene& s) {
         std::filesystem::remove(s.file("dat2.dat.korvane-new"));
         writeBytes(s.file(kSavedA), {0});
       },
       Settlement::Outcome::SetAside, "mixed: a new, b old"},
      {"ThePlanDamaged", 3,
       [](const Scene& s) {
         testing::setByte(korvane::DataFolder(s.path()).replacePlan(), 20, 0xEE);
       },
       Settlement::Outcome::SetAside, "mixed: a new, b old"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const Scene scene;
    cutOffBeforeRename(scene, row.cutBeforeRename);
    row.meddle(scene);
    const Bytes planBytes = readBytes(korvane::DataFolder(scene.path()).replacePlan());
    const Settlement settled = settleReplacement(posixFileSystem(), scene.path(),
                                                 [] { return LocalTime{2026, 3, 7, 10, 30, 5}; });
    EXPECT_EQ(settled.outcome, row.outcome);
    EXPECT_EQ(scene.side(), row.side);
    EXPECT_FALSE(std::filesystem::exists(korvane::DataFolder(scene.path()).replacePlan()));
    if (row.outcome == Settlement::Outcome::Undone) {
      EXPECT_EQ(entriesOf(scene.path()), kTargetsOnly) << "the step's copies went with it";
      EXPECT_TRUE(entriesOf(scene.file("backups")).empty());
    }
    if (row.outcome == Settlement::Outcome::SetAside) {
      EXPECT_EQ(settled.setAsidePath,
                korvane::DataFolder(scene.path()).replacePlan() + ".set-aside-20260307-103005");
      EXPECT_EQ(readBytes(settled.setAsidePath), planBytes) << "kept as it was";
    }
  }
}

// A plan whose checksum holds but which names what its step never makes, or reaches it through a
// link or finds a folder there: each is set aside untouched, and nothing it names is renamed,
// written or removed. Each row's plan, if acted on, would do harm: rename the sales file or the
// lock over the stock file, unlink a file outside the folder, or stop every start on a folder.
TEST(ReplacePlanTest, APlanNamingWhatItsStepNeverMakesIsSetAsideAndNothingItNamesIsTouched) {
  FileSystem& fs = posixFileSystem();
  struct Row {
    const char* name;
    // Prepares the scene's folder and gives the plan to put there.
    std::function<ReplacePlan(const Scene&)> make;
  };
  // The stock file replaced by `staged`, as a finished step would rename it.
  const auto stockBy = [&](const Scene& s, const std::string& staged) {
    ReplacePlan plan;
    plan.replacements.push_back({"data1.dat", staged, fileStateOf(fs, s.file("data1.dat")),
                                 fileStateOf(fs, s.file(staged)), ""});
    return plan;
  };
  // A step undone at once (its staged file gone), whose copy is `copy`: undoing removes it.
  const auto undoneWithCopy = [&](const Scene& s, const std::string& copy) {
    std::filesystem::remove(s.file("data1.dat.korvane-new"));
    ReplacePlan plan;
    plan.replacements.push_back({"data1.dat", "data1.dat.korvane-new",
                                 fileStateOf(fs, s.file("data1.dat")),
                                 fileStateOf(fs, s.file("dat2.dat")), ""});
    plan.copies.push_back({copy, fileStateOf(fs, s.file(copy))});
    return plan;
  };
  const std::vector<Row> rows{
      {"StagedIsTheSalesFile", [&](const Scene& s) { return stockBy(s, "dat2.dat"); }},
      {"StagedIsTheLock",
       [&](const Scene& s) {
         writeBytes(s.file(kLockFileName), {});
         return stockBy(s, kLockFileName);
       }},
      {"StagedUnderAnotherTemporaryName",
       [&](const Scene& s) {
         std::filesystem::rename(s.file("data1.dat.korvane-new"), s.file("x.korvane-new"));
         return stockBy(s, "x.korvane-new");
       }},
      {"ACopyThroughALinkOutOfTheFolder",
       [&](const Scene& s) {
         std::filesystem::create_directory(s.file("elsewhere"));
         writeBytes(s.file("elsewhere/letter.txt"), {'L'});
         std::filesystem::create_directory_symlink(s.file("elsewhere"), s.file("out"));
         return undoneWithCopy(s, "out/letter.txt");
       }},
      {"ASavedCopysFolderThatIsALink",
       [&](const Scene& s) {
         std::filesystem::rename(s.file(kSavedFolder), s.file("elsewhere"));
         std::filesystem::create_directory_symlink(s.file("elsewhere"), s.file(kSavedFolder));
         return undoneWithCopy(s, kSavedA);
       }},
      {"ACopyOfAnotherStep",
       [&](const Scene& s) {
         std::filesystem::create_directories(s.file("backups/sales-books/2026-03-07-103005"));
         writeBytes(s.file("backups/sales-books/2026-03-07-103005/data1.dat"), {'B'});
         return undoneWithCopy(s, "backups/sales-books/2026-03-07-103005/data1.dat");
       }},
      // Only a restore puts the table of product codes back with the data files.
      {"ANewSalesBookThatReplacesTheTable",
       [&](const Scene& s) {
         const std::string staged = std::string(kProductCodesFileName) + kTemporarySuffix;
         writeBytes(s.file(staged), {'T'});
         ReplacePlan plan;
         plan.step = ReplaceStep::NewSalesBook;
         plan.replacements.push_back({kProductCodesFileName, staged,
                                      fileStateOf(fs, s.file(kProductCodesFileName)),
                                      fileStateOf(fs, s.file(staged)), ""});
         return plan;
       }},
      {"AStockBookStepThatReplacesTheSalesFile",
       [&](const Scene& s) {
         const std::string book = "backups/stock-books/2026-03-07-103005";
         std::filesystem::create_directories(s.file(book));
         writeBytes(s.file(book + "/dat2.dat"), readBytes(s.file("dat2.dat")));
         ReplacePlan plan;
         plan.step = ReplaceStep::NewStockBook;
         plan.replacements.push_back(
             {"dat2.dat", "dat2.dat.korvane-new", fileStateOf(fs, s.file("dat2.dat")),
              fileStateOf(fs, s.file("dat2.dat.korvane-new")), book + "/dat2.dat"});
         return plan;
       }},
      {"AStockBookStepsCopyInTheSalesBooks",
       [&](const Scene& s) {
         std::filesystem::create_directories(s.file("backups/sales-books/2026-03-07-103005"));
         writeBytes(s.file("backups/sales-books/2026-03-07-103005/purchase-numbers.csv"), {'B'});
         ReplacePlan plan =
             undoneWithCopy(s, "backups/sales-books/2026-03-07-103005/purchase-numbers.csv");
         plan.step = ReplaceStep::NewStockBook;
         return plan;
       }},
      {"ASalesBookStepsCopyOfAStockBooksOwnName",
       [&](const Scene& s) {
         const std::string copy = "backups/sales-books/2026-03-07-103005/purchase-numbers.csv";
         std::filesystem::create_directories(s.file("backups/sales-books/2026-03-07-103005"));
         writeBytes(s.file(copy), {'B'});
         std::filesystem::remove(s.file("dat2.dat.korvane-new"));
         ReplacePlan plan;
         plan.step = ReplaceStep::NewSalesBook;
         plan.replacements.push_back({"dat2.dat", "dat2.dat.korvane-new",
                                      fileStateOf(fs, s.file("dat2.dat")),
                                      fileStateOf(fs, s.file("data1.dat")), ""});
         plan.copies.push_back({copy, fileStateOf(fs, s.file(copy))});
         return plan;
       }},
      {"TargetIsAFolder",
       [&](const Scene& s) {
         ReplacePlan plan;
         plan.replacements.push_back({"backups",
                                      "backups.korvane-new",
                                      {true, 0, 0},
                                      fileStateOf(fs, s.file("data1.dat.korvane-new")),
                                      ""});
         return plan;
       }},
      {"ADataFileThatIsAFolder",
       [&](const Scene& s) {
         const ReplacePlan plan = s.plan();
         std::filesystem::rename(s.file("dat2.dat"), s.file("dat2.dat.was"));
         std::filesystem::create_directory(s.file("dat2.dat"));
         return plan;
       }},
      {"ASavedCopyThatIsAFolder",
       [&](const Scene& s) {
         const ReplacePlan plan = s.plan();
         std::filesystem::remove(s.file("dat2.dat.korvane-new"));
         std::filesystem::remove(s.file(kSavedB));
         std::filesystem::create_directory(s.file(kSavedB));
         return plan;
       }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const Scene scene;
    const ReplacePlan plan = row.make(scene);
    const std::string planPath = korvane::DataFolder(scene.path()).replacePlan();
    writeBytes(planPath, encodePlan(plan));
    std::map<std::string, Bytes> before;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(scene.path()))
      if (entry.is_regular_file() && entry.path() != planPath)
        before[entry.path().string()] = readBytes(entry.path().string());

    Settlement settled;
    try {
      settled = settleReplacement(posixFileSystem(), scene.path(),
                                  [] { return LocalTime{2026, 3, 7, 10, 30, 5}; });
    } catch (const StoreError& error) {
      ADD_FAILURE() << "raised: " << error.what();
    }
    EXPECT_EQ(settled.outcome, Settlement::Outcome::SetAside);
    EXPECT_EQ(readBytes(settled.setAsidePath), encodePlan(plan)) << "kept as it was";
    EXPECT_FALSE(std::filesystem::exists(planPath));
    std::map<std::string, Bytes> after;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(scene.path()))
      if (entry.is_regular_file() && entry.path() != settled.setAsidePath)
        after[entry.path().string()] = readBytes(entry.path().string());
    EXPECT_EQ(after, before) << "every file where it was, as it was";
  }
}

// An undone step removes the copies it made, but only while they hold what it wrote: one the
// clerk has since written over is the clerk's, and stays.
TEST(ReplacePlanTest, UndoingRemovesOnlyTheCopiesThatStillHoldWhatTheStepWrote) {
  const Scene scene;
  cutOffBeforeRename(scene, 2);
  // the step cannot be finished
  std::filesystem::remove(scene.file(std::string("dat2.dat") + kTemporarySuffix));
  writeBytes(scene.file(kSavedA), {'m', 'i', 'n', 'e'});
  EXPECT_EQ(settleReplacement(posixFileSystem(), scene.path(), localTimeNow).outcome,
            Settlement::Outcome::Undone);
  EXPECT_EQ(scene.side(), "old");
  EXPECT_EQ(entriesOf(scene.path()), kFinished);
  EXPECT_EQ(entriesOf(scene.file(kSavedFolder)), std::set<std::string>{"data1.dat"});
  EXPECT_EQ(readBytes(scene.file(kSavedA)), (Bytes{'m', 'i', 'n', 'e'}));
}

// Settling is itself cut off at each call, with and without a power loss: the next settling
// still brings both targets to one side, the side the first one was taking.
TEST(ReplacePlanTest, SettlingKilledAtAnyCallIsTakenUpByTheNextSettling) {
  struct Way {
    const char* name;
    std::function<void(const Scene&)> meddle;
    const char* side;
  };
  const std::vector<Way> ways{
      {"Finishing", [](const Scene&) {}, "new"},
      {"Undoing", [](const Scene& s) { std::filesystem::remove(s.file("dat2.dat.korvane-new")); },
       "old"},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    for (const Cut cut : {Cut::Crash, Cut::PowerLoss}) {
      const int killed = sweepChanges(cut, [&](CutRun& run) {
        const Scene scene;
        cutOffBeforeRename(scene, 3);
        way.meddle(scene);
        if (run.through(
                [&](FileSystem& fs) { settleReplacement(fs, scene.path(), localTimeNow); })) {
          EXPECT_EQ(scene.side(), way.side);
          return;
        }
        settleReplacement(posixFileSystem(), scene.path(), localTimeNow);
        EXPECT_EQ(scene.side(), way.side);
        EXPECT_FALSE(std::filesystem::exists(korvane::DataFolder(scene.path()).replacePlan()));
      });
      EXPECT_GE(killed, 2);
    }
  }
}

// The renames that finish a step are on the disk before its plan goes: a power loss in between
// must not leave the targets mixed without the plan that settles them.
TEST(ReplacePlanTest, FinishingPutsItsRenamesOnTheDiskBeforeThePlanGoes) {
  const Scene scene;
  cutOffBeforeRename(scene, 3);
  FaultyFileSystem fileSystem;
  EXPECT_EQ(settleReplacement(fileSystem, scene.path(), localTimeNow).outcome,
            Settlement::Outcome::Finished);
  const std::string folder = std::filesystem::path(scene.path()).filename().string();
  EXPECT_EQ(stepsOf(fileSystem),
            (std::vector<std::string>{"rename dat2.dat.korvane-new", "folder sync " + folder,
                                      std::string("remove ") + kReplacePlanFileName,
                                      "folder sync " + folder}));
}

// A target that was not there before the step is undone by removing it again.
TEST(ReplacePlanTest, ATargetThatWasNotThereIsRemovedWhenTheStepIsUndone) {
  const Scene scene;
  std::filesystem::remove(scene.file("data1.dat"));
  writeBytes(scene.file(kSavedA), {});
  cutOffBeforeRename(scene, 3);
  std::filesystem::remove(scene.file("dat2.dat.korvane-new"));
  EXPECT_EQ(settleReplacement(posixFileSystem(), scene.path(), localTimeNow).outcome,
            Settlement::Outcome::Undone);
  EXPECT_EQ(entriesOf(scene.path()), (std::set<std::string>{"backups", "dat2.dat"}));
  EXPECT_EQ(readBytes(scene.file("dat2.dat")), kOldB);
}

}  // namespace
}  // namespace korvane
