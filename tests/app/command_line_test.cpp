// The command-line verbs, through the real korvane binary in a temporary data folder, with an
// environment of its own: no DISPLAY and no QT_QPA_PLATFORM, as on a machine without a desktop.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <ostream>
#include <regex>
#include <set>
#include <span>
#include <thread>

#include "app/start.h"
#include "app/verbs.h"
#include "base/byte_fields.h"
#include "disk/data_folder_path.h"
#include "disk/set_aside.h"
#include "guards/backup_manifest.h"
#include "guards/day_backup.h"
#include "guards/replace_plan.h"
#include "guards/sales_book.h"
#include "guards/stock_book.h"
#include "press/journal.h"
#include "press/store.h"
#include "records/product_code_table.h"
#include "support/data_folder.h"
#include "support/faulty_file_system.h"

namespace korvane {
namespace {

using testing::Bytes;
using testing::fromHex;
using testing::readBytes;
using testing::record;
using testing::recordBytes;
using testing::TempFolder;
using testing::writeBytes;

struct Ran {
  int status = -1;  // the exit status, or -1 when the program was killed
  std::string out;
  std::string err;
};

std::string textOf(const std::string& path) {
  const Bytes bytes = readBytes(path);
  return std::string(bytes.begin(), bytes.end());
}

void writeText(const std::string& path, const std::string& text) {
  writeBytes(path, Bytes(text.begin(), text.end()));
}

// A table of product codes as Korvane writes it: two codes of short barcode 1001, an EAN-8 of
// 32767, and a code of 5, which no record of the export's fixture carries.
const std::string kExportedTable =
    "korvane product codes 1\n4006381333931 5\n0036000291452 1001\n6901234567892 1001\n"
    "12345670 32767\ncheck c27ef429\n";

// The text of a table whose check line agrees with the lines given, whatever they hold.
std::string sealedTable(const std::string& lines) {
  const std::string body = "korvane product codes 1\n" + lines;
  return body + "check " + hex8(crc32Of(body)) + "\n";
}

// The variables a run passes through: the sanitizers' settings, and nothing else from this test.
std::vector<std::string> passedThrough() {
  std::vector<std::string> passed;
  for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"})
    if (const char* value = std::getenv(name)) passed.push_back(std::string(name) + "=" + value);
  return passed;
}

// Starts korvane with these arguments and exactly this environment; its output goes to files in
// `outputs`. Returns the child's pid.
pid_t start(const std::vector<std::string>& arguments, std::vector<std::string> environment,
            const std::string& outputs) {
  for (const std::string& passed : passedThrough()) environment.push_back(passed);
  std::vector<char*> argv{const_cast<char*>(KORVANE_BINARY)};
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (const std::string& e : environment) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int out = ::open((outputs + "/out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = ::open((outputs + "/err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(out, 1);
    ::dup2(err, 2);
    // As a desktop starts it, whatever this test was started with (ctest in the background
    // ignores SIGINT, and an ignored signal stays ignored across execve).
    for (const int ending : {SIGTERM, SIGHUP, SIGINT}) std::signal(ending, SIG_DFL);
    ::execve(KORVANE_BINARY, argv.data(), envp.data());
    ::_exit(127);
  }
  return pid;
}

Ran ranOf(int status, const std::string& outputs) {
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, textOf(outputs + "/out"),
          textOf(outputs + "/err")};
}

Ran finish(pid_t pid, const std::string& outputs) {
  int status = 0;
  ::waitpid(pid, &status, 0);
  return ranOf(status, outputs);
}

// As finish, for a run that should end by itself soon: one still running after `limit` is
// killed, and its status is -1.
Ran finishWithin(pid_t pid, const std::string& outputs, std::chrono::seconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  int status = 0;
  while (::waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return ranOf(status, outputs);
}

class CommandLineTest : public ::testing::Test {
 protected:
  CommandLineTest() {
    std::filesystem::create_directories(dataFolder_);
    std::filesystem::create_directories(outputs_);
  }

  Ran run(const std::vector<std::string>& arguments) {
    return runWith(arguments, {"XDG_DATA_HOME=" + dataHome_, "HOME=" + home_.path()});
  }
  Ran runWith(const std::vector<std::string>& arguments,
              const std::vector<std::string>& environment) {
    return finish(start(arguments, environment, outputs_), outputs_);
  }

  std::string data(const char* name) const { return dataFolder_ + "/" + name; }
  void writeFixture() {
    writeBytes(data("data1.dat"), recordBytes({record(1, U"可乐", 500, 3, 24, 88, 1001),
                                               record(2, U"雪碧", 500, 3, 12, 88, 1002)}));
    writeBytes(data("dat2.dat"), recordBytes({record(1, U"可乐", 500, 3, 2, 88, 1001)}));
  }
  // A day's backup of two empty files, as the program leaves it in backups/; returns its folder.
  std::string writeEmptyDay(const std::string& name) const {
    const std::string day = dataFolder_ + "/backups/" + name;
    std::filesystem::create_directories(day);
    writeBytes(day + "/data1.dat", {});
    writeBytes(day + "/dat2.dat", {});
    return day;
  }
  std::pair<Bytes, Bytes> dataFiles() const {
    return {readBytes(data("data1.dat")), readBytes(data("dat2.dat"))};
  }
  std::set<std::string> entriesOf(const std::string& folder) const {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
      names.insert(entry.path().filename().string());
    return names;
  }

  TempFolder home_;
  TempFolder scratch_;
  std::string outputs_ = scratch_.file("outputs");
  std::string dataHome_ = home_.file("share");
  std::string dataFolder_ = dataHome_ + "/korvane";
};

// The program with its windows: where there is no desktop it says so and exits 1 before Qt is
// started; on a desktop (offscreen here) a logout's SIGTERM, a closed terminal's SIGHUP and
// Ctrl+C's SIGINT end it through its own exit, which makes the exit backup and lets go of the
// lock.
TEST_F(CommandLineTest, WithoutADesktopItSaysSoAndThatTheOptionsWorkAndExits1) {
  // Nothing that names a display, and DISPLAY set empty as some login scripts leave it.
  for (const char* display : {"TERM=xterm", "DISPLAY="}) {
    SCOPED_TRACE(display);
    const Ran ran = runWith({}, {"XDG_DATA_HOME=" + dataHome_, "HOME=" + home_.path(), display});
    EXPECT_EQ(ran.status, 1) << "-1 is a Qt abort: " << ran.err;
    EXPECT_EQ(ran.err,
              "korvane: Korvane's windows need a desktop, and none was found (neither DISPLAY "
              "nor WAYLAND_DISPLAY is set). The command-line options work without one: "
              "korvane --help lists them.\n");
    EXPECT_EQ(ran.out, "");
  }
  EXPECT_TRUE(std::filesystem::is_empty(dataFolder_)) << "no lock, no backup";
}

struct EndingSignal {
  const char* name;
  int number;

  friend void PrintTo(const EndingSignal& row, std::ostream* os) { *os << row.name; }
};

class SignalEndTest : public CommandLineTest, public ::testing::WithParamInterface<EndingSignal> {};

// The start backs the day up; the stock file then gets a record more behind the program's back,
// so only a backup made at the exit holds it.
TEST_P(SignalEndTest, EndsThroughTheExitWhichBacksUpTheDayAndLetsGoOfTheLock) {
  writeFixture();
  const std::string today = dataFolder_ + "/backups/" + dayName(localTimeNow());
  const pid_t korvane = start({},
                              {"XDG_DATA_HOME=" + dataHome_, "HOME=" + home_.path(),
                               "QT_QPA_PLATFORM=offscreen", "XDG_RUNTIME_DIR=" + scratch_.path()},
                              outputs_);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (std::chrono::steady_clock::now() < deadline &&
         readBytes(today + "/dat2.dat") != readBytes(data("dat2.dat")))
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ASSERT_EQ(readBytes(today + "/data1.dat"), readBytes(data("data1.dat"))) << "no start backup";

  const Bytes later = recordBytes({record(1, U"可乐", 500, 3, 24, 88, 1001),
                                   record(2, U"雪碧", 500, 3, 12, 88, 1002),
                                   record(3, U"芬达", 500, 3, 6, 88, 1003)});
  writeBytes(data("data1.dat"), later);
  ASSERT_EQ(::kill(korvane, GetParam().number), 0);
  const Ran ran = finishWithin(korvane, outputs_, std::chrono::seconds(30));

  EXPECT_EQ(ran.status, 0) << "-1: ended by the signal itself. " << ran.err;
  EXPECT_EQ(readBytes(today + "/data1.dat"), later);
  EXPECT_EQ(readBytes(today + "/dat2.dat"), readBytes(data("dat2.dat")));
  EXPECT_NE(posixFileSystem().tryLock(data(kLockFileName)), nullptr) << "the lock is still held";
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalEndTest,
                         ::testing::Values(EndingSignal{"Logout", SIGTERM},
                                           EndingSignal{"TerminalClosed", SIGHUP},
                                           EndingSignal{"CtrlC", SIGINT}),
                         [](const auto& info) { return std::string(info.param.name); });

// A damaged table of product codes as the program finds it at its start: set aside beside its
// name with every byte, while the start tells it in a box; a logout during that box still ends the
// run through its exit, and the data files are as they were.
TEST_F(CommandLineTest, TheStartSetsADamagedTableOfProductCodesAsideWithEveryByte) {
  writeFixture();
  const auto files = dataFiles();
  const Bytes damaged = {'k', 'o', 'r', 'v', 'a', 'n', 'e', '\n', '6', '9', '0', '\n'};
  writeBytes(data(kProductCodesFileName), damaged);
  const pid_t korvane = start({},
                              {"XDG_DATA_HOME=" + dataHome_, "HOME=" + home_.path(),
                               "QT_QPA_PLATFORM=offscreen", "XDG_RUNTIME_DIR=" + scratch_.path()},
                              outputs_);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  std::vector<std::string> setAside;
  while (
      std::chrono::steady_clock::now() < deadline &&
      (setAside = setAsideFilesOf(posixFileSystem(), dataFolder_, kProductCodesFileName)).empty())
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ASSERT_EQ(::kill(korvane, SIGTERM), 0);
  const Ran ran = finishWithin(korvane, outputs_, std::chrono::seconds(30));

  ASSERT_EQ(setAside.size(), 1u) << ran.err;
  EXPECT_EQ(readBytes(data(setAside.front().c_str())), damaged);
  EXPECT_FALSE(
      std::filesystem::exists(std::filesystem::symlink_status(data(kProductCodesFileName))));
  EXPECT_EQ(ran.status, 0) << ran.err;
  EXPECT_EQ(dataFiles(), files);
}

TEST_F(CommandLineTest, HelpAndVersionFollowTheConventionsWithoutADisplay) {
  const Ran help = runWith({"--help"}, {});  // no HOME either
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.err, "");
  EXPECT_TRUE(help.out.starts_with("Usage: korvane [options]\n")) << help.out;
  for (const char* option :
       {"-h, --help", "-v, --version", "--backup-to <folder>", "--restore <day|folder>",
        "--export-csv <folder>", "--check", "--takings", "--new-sales-book", "--new-stock-book"})
    EXPECT_NE(help.out.find(option), std::string::npos) << option << " in\n" << help.out;
  EXPECT_EQ(help.out.find("help-all"), std::string::npos) << help.out;
  // The days the backups are kept for, as the daily backup keeps them, wherever the lines break.
  std::string unwrapped = help.out;
  std::replace(unwrapped.begin(), unwrapped.end(), '\n', ' ');
  EXPECT_NE(
      unwrapped.find("in its backups folder, for " + std::to_string(kBackupDaysKept) + " days. "),
      std::string::npos)
      << help.out;

  const Ran version = run({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, std::string("korvane ") + KORVANE_VERSION +
                             "\nLicense GPL-3.0-or-later: GNU GPL version 3 or later "
                             "<https://www.gnu.org/licenses/gpl-3.0.html>\n");
}

// Every row of the table of verbs, through the binary: --help names it with its value and its
// description, and the checks hold it as they hold every verb: given twice, given with another
// verb, with a value it takes none of or left empty, or with an argument it does not take, it is
// refused with exit status 2 and nothing is done. A name no row has is an unknown option.
TEST_F(CommandLineTest, EveryVerbOfTheTableIsListedAndHeldToTheChecks) {
  writeFixture();
  const Bytes stock = readBytes(data("data1.dat"));
  const std::span<const Verb> verbs = commandLineVerbs();
  ASSERT_GE(verbs.size(), 2u);
  std::string help = run({"--help"}).out;
  // The descriptions as one line each, wherever --help broke them.
  help = std::regex_replace(help, std::regex("\\s+"), " ");
  const auto refused = [](const Ran& ran, const std::string& err) {
    EXPECT_EQ(ran.status, 2) << ran.err;
    EXPECT_EQ(ran.out, "");
    EXPECT_EQ(ran.err, err);
  };
  const std::string tryHelp = "\nTry 'korvane --help'.\n";
  const std::string value = scratch_.file("given");
  for (std::size_t i = 0; i < verbs.size(); ++i) {
    const Verb& verb = verbs[i];
    const Verb& other = verbs[(i + 1) % verbs.size()];
    SCOPED_TRACE(verb.name);
    const std::string option = std::string("--") + verb.name;
    // A verb refused must not run: what it was given names a folder that it would make.
    const auto given = [&](const Verb& v) {
      return std::string("--") + v.name + (v.valueName != nullptr ? "=" + value : "");
    };
    const std::string listed =
        option + (verb.valueName != nullptr ? std::string(" <") + verb.valueName + ">" : "");
    EXPECT_NE(help.find(" " + listed + " " + verb.description), std::string::npos)
        << listed << " in\n"
        << help;

    refused(run({given(verb), given(verb)}),
            "korvane: " + option + " is given more than once: give it once" + tryHelp);
    const Ran two = run({given(verb), given(other)});
    EXPECT_EQ(two.status, 2);
    for (const Verb& named : verbs)
      EXPECT_NE(two.err.find(std::string("--") + named.name), std::string::npos) << two.err;
    EXPECT_TRUE(two.err.starts_with("korvane: give one of --")) << two.err;
    if (verb.valueName != nullptr)
      refused(run({option + "="}), "korvane: " + option + " needs a value" + tryHelp);
    else
      refused(run({option + "=x"}), "korvane: Unexpected value after '" + option + "'." + tryHelp);
    if (!verb.run.takesArguments)
      refused(run({given(verb), "stray"}), "korvane: unexpected argument 'stray'" + tryHelp);
  }
  refused(run({"--no-such-verb"}), "korvane: Unknown option 'no-such-verb'." + tryHelp);
  EXPECT_EQ(readBytes(data("data1.dat")), stock);
  EXPECT_FALSE(std::filesystem::exists(dataFolder_ + "/backups")) << "nothing was done";
  EXPECT_FALSE(std::filesystem::exists(value)) << "nothing was done";
}

TEST_F(CommandLineTest, ACommandLineNotUnderstoodIsExitStatus2AndDoesNothing) {
  struct Case {
    std::vector<std::string> arguments;
    const char* told;
  };
  for (const Case& c : std::vector<Case>{
           {{"--bogus"}, "korvane: Unknown option 'bogus'.\nTry 'korvane --help'.\n"},
           {{"stray"}, "korvane: unexpected argument 'stray'\nTry 'korvane --help'.\n"},
           {{"--backup-to"},
            "korvane: Missing value after '--backup-to'.\nTry 'korvane --help'.\n"},
           {{"--backup-to="}, "korvane: --backup-to needs a value\nTry 'korvane --help'.\n"},
           {{"--check", "--export-csv", "x"},
            "korvane: give one of --backup-to, --restore, --export-csv, --check, --takings, "
            "--new-sales-book and --new-stock-book at a time\n"},
           {{"--new-sales-book", "--new-sales-book"},
            "korvane: --new-sales-book is given more than once: give it once\nTry 'korvane "
            "--help'.\n"},
           {{"--takings", "2026-02-30"},
            "korvane: '2026-02-30' is not a day of the calendar (YYYY-MM-DD)\nTry 'korvane "
            "--help'.\n"},
           {{"--takings", "2026-03-02", "2026-03-01"},
            "korvane: 2026-03-01 comes before 2026-03-02: give the earlier day first\n"},
           {{"--takings", "2026-03-01", "2026-03-02", "2026-03-03"},
            "korvane: --takings takes at most two days, FROM and TO\nTry 'korvane --help'.\n"},
           {{"--check", "2026-03-01"},
            "korvane: unexpected argument '2026-03-01'\nTry 'korvane --help'.\n"},
           {{"--restore", "2026-01-02", "--restore", "2026-01-03"},
            "korvane: --restore is given more than once: give it once\nTry 'korvane --help'.\n"},
           {{"--backup-to=a", "--backup-to", "b"},
            "korvane: --backup-to is given more than once: give it once\nTry 'korvane --help'.\n"},
           {{"--check", "--check"},
            "korvane: --check is given more than once: give it once\nTry 'korvane --help'.\n"},
           // Qt's own options are refused as any unknown one, so no help of them is offered.
           {{"--help-all"}, "korvane: Unknown option 'help-all'.\nTry 'korvane --help'.\n"},
           {{"-platform", "offscreen"},
            "korvane: Unknown options: p, l, a, t, f, o, r, m.\nTry 'korvane --help'.\n"},
       }) {
    const Ran ran = run(c.arguments);
    EXPECT_EQ(ran.status, 2) << c.arguments[0];
    EXPECT_EQ(ran.err, c.told);
    EXPECT_EQ(ran.out, "");
  }
  EXPECT_TRUE(entriesOf(dataFolder_).empty());
}

TEST_F(CommandLineTest, WithoutAnyDataHomeTheVerbsRefuse) {
  const Ran ran = runWith({"--check"}, {"HOME=", "XDG_DATA_HOME=relative/path"});
  EXPECT_EQ(ran.status, 1);
  EXPECT_EQ(ran.err,
            "korvane: no data folder: neither XDG_DATA_HOME nor HOME is set to an absolute path\n");
}

TEST_F(CommandLineTest, CheckGivesStatus0ForACleanFolderAnd1ForADamagedOneAndChangesNothing) {
  writeFixture();
  const Ran clean = run({"--check"});
  EXPECT_EQ(clean.status, 0) << clean.out << clean.err;
  EXPECT_EQ(clean.out, "Data folder: " + dataFolder_ +
                           "\n"
                           "Stock file data1.dat: 2 records (44 bytes)\n"
                           "Sales file dat2.dat: 1 record (22 bytes)\n"
                           "Nothing wrong.\n"
                           "Stock: 36 pieces in 2 records with a positive quantity, worth 108 "
                           "(unitPrice x quantity)\n"
                           "Purchase numbers still free: 32765 of 32767\n");

  writeBytes(data("data1.dat"), recordBytes({record(5, U"可乐", 500, 3, 24, 88, 1001)}));
  writeBytes(data(kJournalFileName), {'J'});
  const auto before = dataFiles();
  const Ran damaged = run({"--check"});
  EXPECT_EQ(damaged.status, 1);
  EXPECT_NE(damaged.out.find("    record 1: goodsNo 5\n"), std::string::npos) << damaged.out;
  EXPECT_NE(damaged.out.find("Journal korvane.journal"), std::string::npos) << damaged.out;
  EXPECT_EQ(dataFiles(), before);
  EXPECT_EQ(entriesOf(dataFolder_),
            (std::set<std::string>{"data1.dat", "dat2.dat", kJournalFileName}));

  std::filesystem::remove_all(dataFolder_);
  const Ran noFolder = run({"--check"});
  EXPECT_EQ(noFolder.status, 1);
  EXPECT_EQ(noFolder.err,
            "korvane: there is no data folder " + dataFolder_ + ": nothing to check.\n");
  EXPECT_FALSE(std::filesystem::exists(dataFolder_)) << "the check creates no folder";
}

// Without a data folder there are no takings to count, as there is nothing to check: status 1,
// and no table of days said not known.
TEST_F(CommandLineTest, TakingsWithoutADataFolderAreRefusedWithStatus1) {
  std::filesystem::remove_all(dataFolder_);
  for (const std::vector<std::string>& arguments : std::vector<std::vector<std::string>>{
           {"--takings"}, {"--takings", "2026-01-01", "2026-01-02"}}) {
    const Ran ran = run(arguments);
    EXPECT_EQ(ran.status, 1);
    EXPECT_EQ(ran.out, "");
    EXPECT_EQ(ran.err,
              "korvane: there is no data folder " + dataFolder_ + ": no takings to count.\n");
  }
  EXPECT_FALSE(std::filesystem::exists(dataFolder_)) << "the takings create no folder";
}

// From a terminal (no display here), the new sales book prints what it did; it is refused while
// Korvane runs and while a press is cut off; the closed book is checked and exported.
TEST_F(CommandLineTest, NewSalesBookClosesTheSalesFileAndTheCheckAndExportReachTheBook) {
  writeFixture();
  const auto before = dataFiles();
  {
    const std::unique_ptr<FileLock> running =
        posixFileSystem().tryLock(korvane::DataFolder(dataFolder_).lock());
    const Ran refused = run({"--new-sales-book"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.err, "korvane: Korvane is running on " + dataFolder_ +
                               ": quit it first. Nothing was changed.\n");
  }
  writeBytes(data(kJournalFileName), {'J'});
  const Ran pressLeft = run({"--new-sales-book"});
  EXPECT_EQ(pressLeft.status, 1);
  EXPECT_NE(pressLeft.err.find("start Korvane once first"), std::string::npos) << pressLeft.err;
  EXPECT_EQ(dataFiles(), before);
  std::filesystem::remove(data(kJournalFileName));

  const Ran closed = run({"--new-sales-book"});
  EXPECT_EQ(closed.status, 0) << closed.err;
  const std::vector<SalesBook> books = salesBooksOf(posixFileSystem(), dataFolder_);
  ASSERT_EQ(books.size(), 1u);
  EXPECT_EQ(closed.out, "Closed the sales book of 1 sale as " + books[0].folder +
                            ", each copy read back and verified:\n"
                            "  " +
                            books[0].folder +
                            "/data1.dat  44 bytes, 2 records\n"
                            "  " +
                            books[0].folder +
                            "/dat2.dat  22 bytes, 1 record\n"
                            "Started an empty sales file " +
                            data("dat2.dat") + ": the next sale is number 1.\n");
  EXPECT_EQ(readBytes(books[0].folder + "/dat2.dat"), before.second);
  EXPECT_EQ(readBytes(data("dat2.dat")), Bytes{});
  EXPECT_EQ(readBytes(data("data1.dat")), before.first);
  EXPECT_EQ(run({"--new-sales-book"}).status, 1) << "an empty sales file is nothing to close";

  const Ran check = run({"--check"});
  EXPECT_EQ(check.status, 0) << check.out;
  EXPECT_NE(check.out.find("Sales book " + books[0].name + " dat2.dat: 1 record (22 bytes)\n"),
            std::string::npos)
      << check.out;
  const std::string target = scratch_.file("export");
  const Ran exported = run({"--export-csv", target});
  EXPECT_EQ(exported.status, 0) << exported.err;
  EXPECT_EQ(textOf(target + "/sales-" + books[0].name + ".csv"),
            "\xEF\xBB\xBF记录号,销售号,品名,净重,单价,数量,厂家代码,条码,金额,日期\r\n"
            "1,1,\"可乐\",500,3,2,88,1001,6,\r\n")
      << "the closed book's one sale, as the sales file held it";

  // The same book as a step cut off before its marker went leaves it: no reader takes it for a
  // book yet, and the check and the export say so.
  writeBytes(books[0].folder + "/" + kUnfinishedBookMarker, {});
  const Ran halfDone = run({"--check"});
  EXPECT_EQ(halfDone.status, 1) << halfDone.out;
  EXPECT_NE(halfDone.out.find("Sales book " + books[0].name + " left half done"), std::string::npos)
      << halfDone.out;
  const std::string leftOut = scratch_.file("export-half-done");
  const Ran exportedHalfDone = run({"--export-csv", leftOut});
  EXPECT_EQ(exportedHalfDone.status, 0) << exportedHalfDone.err;
  EXPECT_EQ(exportedHalfDone.out, "Wrote " + leftOut + "/stock.csv: 2 records\n" + "Wrote " +
                                      leftOut + "/sales.csv: 0 records\n" + "Wrote " + leftOut +
                                      "/product-codes.csv: 0 codes (there is no "
                                      "korvane-product-codes.txt)\n" +
                                      "Left out: the sales book " + books[0].name +
                                      ", left half done (unfinished.korvane is there): start "
                                      "Korvane once, then export again\n");
}

// From a terminal the new stock book prints what it kept and left out, the next purchase number
// and the old and new purchase numbers; refused while Korvane runs, while a press is cut off and
// when nothing would be freed; the closed book is checked and exported, and the sales file stays.
TEST_F(CommandLineTest, NewStockBookKeepsWhatTheShopStillNeedsAndTheCheckAndExportReachTheBook) {
  writeFixture();
  const Ran nothingFreed = run({"--new-stock-book"});
  EXPECT_EQ(nothingFreed.status, 1);
  EXPECT_EQ(nothingFreed.err,
            "korvane: No new stock book was started.\nfile error: " + data("data1.dat") +
                " (every record of the stock file is still needed (all 2 of "
                "them), so a new stock book would free no purchase number: "
                "nothing was changed)\nThe stock file was not changed.\n");
  // A record of zeros, never written, as record 3.
  Bytes stock = recordBytes(
      {record(1, U"可乐", 500, 3, 24, 88, 1001), record(2, U"可乐", 500, 3, 0, 88, 1001)});
  stock.insert(stock.end(), kRecordSize, 0);
  const Bytes tea = recordBytes({record(9, U"茶", 500, 3, 0, 88, 1003)});
  stock.insert(stock.end(), tea.begin(), tea.end());
  writeBytes(data("data1.dat"), stock);
  writeText(data(kProductCodesFileName), kExportedTable);
  const auto before = dataFiles();
  {
    const std::unique_ptr<FileLock> running =
        posixFileSystem().tryLock(korvane::DataFolder(dataFolder_).lock());
    const Ran refused = run({"--new-stock-book"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.err, "korvane: Korvane is running on " + dataFolder_ +
                               ": quit it first. Nothing was changed.\n");
  }
  writeBytes(data(kJournalFileName), {'J'});
  const Ran pressLeft = run({"--new-stock-book"});
  EXPECT_EQ(pressLeft.status, 1);
  EXPECT_NE(pressLeft.err.find("start Korvane once first"), std::string::npos) << pressLeft.err;
  EXPECT_EQ(dataFiles(), before);
  std::filesystem::remove(data(kJournalFileName));

  const Ran closed = run({"--new-stock-book"});
  EXPECT_EQ(closed.status, 0) << closed.err;
  const std::vector<ClosedBook> books = stockBooksOf(posixFileSystem(), dataFolder_);
  ASSERT_EQ(books.size(), 1u);
  const std::string& book = books[0].folder;
  EXPECT_EQ(closed.out,
            "Closed the stock book of 4 records as " + book +
                ", each copy read back and verified:\n"
                "  " +
                book +
                "/data1.dat  88 bytes, 4 records\n"
                "  " +
                book +
                "/dat2.dat  22 bytes, 1 record\n"
                "  " +
                book +
                "/korvane-product-codes.txt  108 bytes, the table of product codes\n"
                "Kept 2 records in the new stock file, renumbered from 1: 1 with a quantity other "
                "than 0, 1 the last record of a barcode sold out.\n"
                "Left out: 1 record of quantity 0 whose barcode a kept record carries, 1 of zeros "
                "(never written).\n"
                "  Record 4 bore purchase number 9, not its record number: kept as purchase "
                "number 2.\n"
                "The next free purchase number is 3.\n"
                "The old and new purchase number of each kept record, in " +
                book +
                "/purchase-numbers.csv:\n"
                "old record number,old purchase number,new purchase number\n"
                "1,1,1\n"
                "4,9,2\n");
  EXPECT_EQ(readBytes(book + "/data1.dat"), stock);
  EXPECT_EQ(readBytes(book + "/korvane-product-codes.txt"),
            Bytes(kExportedTable.begin(), kExportedTable.end()));
  EXPECT_EQ(readBytes(data("data1.dat")), recordBytes({record(1, U"可乐", 500, 3, 24, 88, 1001),
                                                       record(2, U"茶", 500, 3, 0, 88, 1003)}));
  EXPECT_EQ(readBytes(data("dat2.dat")), before.second) << "the sales file does not change";
  EXPECT_EQ(textOf(book + "/purchase-numbers.csv"),
            "\xEF\xBB\xBF原记录号,原进货号,新进货号\r\n1,1,1\r\n4,9,2\r\n");

  const Ran check = run({"--check"});
  EXPECT_NE(check.out.find("Stock book " + books[0].name + " data1.dat: 4 records (88 bytes)\n"),
            std::string::npos)
      << check.out;
  const std::string target = scratch_.file("export");
  const Ran exported = run({"--export-csv", target});
  EXPECT_EQ(exported.status, 0) << exported.err;
  EXPECT_EQ(textOf(target + "/stock-" + books[0].name + ".csv"),
            "\xEF\xBB\xBF记录号,进货号,品名,净重,单价,数量,厂家代码,条码,金额,商品条码\r\n"
            "1,1,\"可乐\",500,3,24,88,1001,72,\"0036000291452 6901234567892\"\r\n"
            "2,2,\"可乐\",500,3,0,88,1001,0,\"0036000291452 6901234567892\"\r\n"
            "3,0,\"\\0\\0\\0\\0\\0\\0\\0\\0\\0\\0\",0,0,0,0,0,0,\r\n"  // the record of zeros
            "4,9,\"茶\",500,3,0,88,1003,0,\r\n")
      << "the closed book's records, as the stock file held them, with the codes of the book's own "
         "table";
  EXPECT_NE(exported.out.find("Wrote " + target + "/stock-" + books[0].name + ".csv: 4 records"),
            std::string::npos)
      << exported.out;

  // A book's table damaged since: its column is left empty, and the export says why.
  const Bytes bookTable = readBytes(book + "/korvane-product-codes.txt");
  writeText(book + "/korvane-product-codes.txt", "korvane product codes 1\n");
  const Ran damaged = run({"--export-csv", scratch_.file("export-damaged")});
  EXPECT_EQ(damaged.status, 0) << damaged.err;
  EXPECT_NE(damaged.out.find("stock-" + books[0].name +
                             ".csv: 4 records; the column of product codes left empty: the table "
                             "of product codes " +
                             book + "/korvane-product-codes.txt is damaged"),
            std::string::npos)
      << damaged.out;
  EXPECT_NE(textOf(scratch_.file("export-damaged") + "/stock-" + books[0].name + ".csv")
                .find("1,1,\"可乐\",500,3,24,88,1001,72,\r\n"),
            std::string::npos);
  writeBytes(book + "/korvane-product-codes.txt", bookTable);

  // A second book, of a file that ends in a partial record: the book keeps those bytes, the new
  // file does not, and it says so.
  Bytes partial =
      recordBytes({record(1, U"可乐", 500, 3, 24, 88, 1001), record(2, U"茶", 500, 3, 0, 88, 1003),
                   record(3, U"可乐", 500, 3, 0, 88, 1001)});
  partial.push_back(0x5A);
  writeBytes(data("data1.dat"), partial);
  const Ran second = run({"--new-stock-book"});
  EXPECT_EQ(second.status, 0) << second.err;
  EXPECT_NE(second.out.find("Left out: a partial trailing record of 1 byte, which belongs to no "
                            "record; the book keeps it.\n"),
            std::string::npos)
      << second.out;
  EXPECT_EQ(readBytes(data("data1.dat")), recordBytes({record(1, U"可乐", 500, 3, 24, 88, 1001),
                                                       record(2, U"茶", 500, 3, 0, 88, 1003)}));
  const std::vector<ClosedBook> both = stockBooksOf(posixFileSystem(), dataFolder_);
  ASSERT_EQ(both.size(), 2u);
  EXPECT_EQ(readBytes(both[1].folder + "/data1.dat"), partial);

  // Left half done, the book is told by the check and left out by the export.
  writeBytes(book + "/" + kUnfinishedBookMarker, {});
  const Ran halfDone = run({"--check"});
  EXPECT_EQ(halfDone.status, 1) << halfDone.out;
  EXPECT_NE(halfDone.out.find("Stock book " + books[0].name + " left half done"), std::string::npos)
      << halfDone.out;
  const Ran exportedHalfDone = run({"--export-csv", scratch_.file("export-half-done")});
  EXPECT_NE(exportedHalfDone.out.find("Left out: the stock book " + books[0].name +
                                      ", left half done (unfinished.korvane is there)"),
            std::string::npos)
      << exportedHalfDone.out;
}

// A copied data folder whose press or step was cut off holds files that may be half written:
// no restore takes it, and nothing is changed.
TEST_F(CommandLineTest, ACopiedDataFolderLeftHalfDoneIsNoSourceOfARestore) {
  writeFixture();
  const auto before = dataFiles();
  const std::string copied = scratch_.file("copied");
  std::filesystem::create_directories(copied);
  writeBytes(copied + "/data1.dat", before.first);
  writeBytes(copied + "/dat2.dat", recordBytes({record(1, U"可乐", 500, 3, 2, 88, 1001),
                                                record(2, U"可乐", 500, 3, 0, 0, 0)}));
  for (const char* left : {kJournalFileName, kReplacePlanFileName}) {
    SCOPED_TRACE(left);
    std::filesystem::remove(copied + "/" + kJournalFileName);
    std::filesystem::remove(copied + "/" + kReplacePlanFileName);
    writeBytes(copied + "/" + left, {'J'});
    const Ran ran = run({"--restore", copied});
    EXPECT_EQ(ran.status, 1);
    EXPECT_NE(ran.err.find(copied + "/" + left), std::string::npos) << ran.err;
    EXPECT_NE(ran.err.find("the restore did not happen"), std::string::npos) << ran.err;
    EXPECT_EQ(dataFiles(), before);
    EXPECT_FALSE(std::filesystem::exists(dataFolder_ + "/backups")) << "no before-restore folder";
  }
}

// A plan whose checksum holds but that names what its step never makes: the verbs that settle
// plans set it aside and say so, and nothing it names is renamed, written or removed.
TEST_F(CommandLineTest, APlanNamingWhatItsStepNeverMakesIsSetAsideAndTold) {
  writeFixture();
  const auto before = dataFiles();
  FileSystem& fs = posixFileSystem();
  const std::string outside = scratch_.file("elsewhere");
  std::filesystem::create_directories(outside);
  writeBytes(outside + "/letter.txt", {'L'});
  std::filesystem::create_directory_symlink(outside, data("out"));
  writeBytes(data(kLockFileName), {});
  std::filesystem::create_directories(dataFolder_ + "/backups");
  const auto stockBy = [&](const std::string& staged) {
    ReplacePlan plan;
    plan.replacements.push_back({"data1.dat", staged, fileStateOf(fs, data("data1.dat")),
                                 fileStateOf(fs, data(staged.c_str())), ""});
    return plan;
  };
  ReplacePlan throughALink = stockBy("data1.dat.korvane-new");
  throughALink.replacements[0].after = {true, 1, 0};
  throughALink.copies.push_back({"out/letter.txt", fileStateOf(fs, outside + "/letter.txt")});
  ReplacePlan aFolder;
  aFolder.replacements.push_back(
      {"backups", "backups.korvane-new", {true, 0, 0}, fileStateOf(fs, data("dat2.dat")), ""});
  // A folder that holds no backup: the restore settles the plan first, then refuses it.
  const std::string emptySource = scratch_.file("empty");
  std::filesystem::create_directories(emptySource);
  const std::vector<std::pair<const char*, ReplacePlan>> rows{
      {"the sales file staged for the stock file", stockBy("dat2.dat")},
      {"the lock staged for the stock file", stockBy(kLockFileName)},
      {"a copy through a link out of the folder", throughALink},
      {"a folder as the target", aFolder},
  };
  for (const auto& [name, plan] : rows) {
    SCOPED_TRACE(name);
    for (const std::vector<std::string>& verb :
         {std::vector<std::string>{"--new-sales-book"},
          std::vector<std::string>{"--restore", emptySource}}) {
      writeBytes(data(kReplacePlanFileName), encodePlan(plan));
      const Ran ran = run(verb);
      EXPECT_EQ(ran.status, 1);
      EXPECT_NE(
          ran.out.find("its plan was set aside as " + data(kReplacePlanFileName) + ".set-aside-"),
          std::string::npos)
          << verb[0] << "\n"
          << ran.out << ran.err;
      EXPECT_EQ(ran.err.find("not a plain file"), std::string::npos) << ran.err;
      EXPECT_EQ(dataFiles(), before);
      EXPECT_EQ(readBytes(outside + "/letter.txt"), Bytes{'L'});
      EXPECT_TRUE(std::filesystem::exists(data(kLockFileName)));
      EXPECT_TRUE(std::filesystem::is_directory(dataFolder_ + "/backups"));
      EXPECT_FALSE(std::filesystem::exists(data(kReplacePlanFileName)));
    }
  }
}

// A link at the lock's name, dangling as an attacker plants it: every verb that takes the lock
// refuses, and nothing is created where the link leads.
TEST_F(CommandLineTest, ALockThatIsALinkIsRefusedAndNothingIsCreatedWhereItLeads) {
  writeFixture();
  writeEmptyDay("2026-01-02");
  const auto before = dataFiles();
  const std::string outside = scratch_.file("planted");
  std::filesystem::create_symlink(outside, data(kLockFileName));
  for (const std::vector<std::string>& verb :
       {std::vector<std::string>{"--new-sales-book"},
        std::vector<std::string>{"--restore", "2026-01-02"}}) {
    SCOPED_TRACE(verb[0]);
    const Ran ran = run(verb);
    EXPECT_EQ(ran.status, 1);
    EXPECT_NE(ran.err.find(data(kLockFileName)), std::string::npos) << ran.err;
    EXPECT_FALSE(std::filesystem::exists(outside)) << "created through the link";
    EXPECT_TRUE(std::filesystem::is_symlink(data(kLockFileName)));
    EXPECT_EQ(dataFiles(), before);
  }
}

// A link where Korvane keeps its own folder: the check and every verb that reads the backups or
// books tell it, none counts or exports as if the folder were empty, and nothing is written or
// removed where the link leads.
TEST_F(CommandLineTest, ALinkWhereKorvaneKeepsItsOwnFolderIsToldAndNeverReadAsEmpty) {
  writeFixture();
  ASSERT_EQ(run({"--new-sales-book"}).status, 0);
  writeFixture();
  const auto before = dataFiles();
  const std::string books = dataFolder_ + "/backups/sales-books";
  const std::string moved = scratch_.file("books-elsewhere");
  std::filesystem::rename(books, moved);
  std::filesystem::create_directory_symlink(moved, books);
  const auto entriesBelow = [](const std::string& folder) {
    std::set<std::string> paths;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
      paths.insert(entry.path().string());
    return paths;
  };
  const std::set<std::string> movedBefore = entriesBelow(moved);

  const Ran check = run({"--check"});
  EXPECT_EQ(check.status, 1);
  EXPECT_NE(check.out.find(books + " is a link or something else, not Korvane's own folder"),
            std::string::npos)
      << check.out;
  const std::string target = scratch_.file("export");
  const Ran exported = run({"--export-csv", target});
  EXPECT_NE(exported.out.find("Left out: the closed sales books, since " + books),
            std::string::npos)
      << exported.out;
  const Ran takings = run({"--takings"});
  EXPECT_EQ(takings.status, 1);
  EXPECT_EQ(takings.out, "");
  EXPECT_NE(takings.err.find(books + " is a link"), std::string::npos) << takings.err;
  const Ran closing = run({"--new-sales-book"});
  EXPECT_EQ(closing.status, 1);
  EXPECT_NE(closing.err.find(books), std::string::npos) << closing.err;
  EXPECT_EQ(entriesBelow(moved), movedBefore) << "nothing written where the link leads";
  EXPECT_EQ(dataFiles(), before);

  // The backups folder itself a link: a restore writes nothing where it leads.
  std::filesystem::remove(books);
  std::filesystem::rename(moved, books);
  writeEmptyDay("2026-01-02");
  const std::string backups = dataFolder_ + "/backups";
  const std::string backupsMoved = scratch_.file("backups-elsewhere");
  std::filesystem::rename(backups, backupsMoved);
  std::filesystem::create_directory_symlink(backupsMoved, backups);
  const std::set<std::string> backupsBefore = entriesBelow(backupsMoved);
  const Ran restored = run({"--restore", "2026-01-02"});
  EXPECT_EQ(restored.status, 1);
  EXPECT_NE(restored.err.find(backups + " ("), std::string::npos) << restored.err;
  EXPECT_EQ(entriesBelow(backupsMoved), backupsBefore);
  EXPECT_EQ(dataFiles(), before);
  const Ran checkBackups = run({"--check"});
  EXPECT_EQ(checkBackups.status, 1);
  EXPECT_NE(checkBackups.out.find(backups + " is a link"), std::string::npos) << checkBackups.out;
}

// Yesterday's backup and today's sales file, on the real clock: today is what came since.
TEST_F(CommandLineTest, TakingsPrintsEachDayFromTheBackupsAndChangesNothing) {
  const LocalTime now = localTimeNow();
  const std::chrono::sys_days todayDate{std::chrono::year_month_day{
      std::chrono::year(now.year), std::chrono::month(static_cast<unsigned>(now.month)),
      std::chrono::day(static_cast<unsigned>(now.day))}};
  const std::chrono::year_month_day yesterdayDate{todayDate - std::chrono::days(1)};
  const std::string today = dayName(now);
  const std::string yesterday =
      dayName({static_cast<int>(yesterdayDate.year()),
               static_cast<int>(static_cast<unsigned>(yesterdayDate.month())),
               static_cast<int>(static_cast<unsigned>(yesterdayDate.day()))});
  writeFixture();
  const std::string backup = dataFolder_ + "/backups/" + yesterday;
  std::filesystem::create_directories(backup);
  writeBytes(backup + "/data1.dat", readBytes(data("data1.dat")));
  writeBytes(backup + "/dat2.dat", readBytes(data("dat2.dat")));
  writeBytes(data("dat2.dat"), recordBytes({record(1, U"可乐", 500, 3, 2, 88, 1001),
                                            record(2, U"雪碧", 500, 20000, 3, 88, 1002)}));
  const auto before = dataFiles();

  const Ran ran = run({"--takings", yesterday});
  EXPECT_EQ(ran.status, 0) << ran.err;
  EXPECT_EQ(ran.err, "");
  EXPECT_EQ(ran.out, "Takings of " + dataFolder_ +
                         " (unitPrice x quantity of each sale, as it stands now):\n"
                         "day           sales    pieces        amount\n" +
                         yesterday + "   not known: no backup of an earlier day to count from\n" +
                         today +
                         "        1         3         60000   sales 2 to 2\n"
                         "total             1         3         60000   of 1 day known, 1 day "
                         "not known\n");
  EXPECT_EQ(dataFiles(), before);
  EXPECT_EQ(run({"--takings"}).out, run({"--takings", today, today}).out);

  // The sales CSV marks each sale with the day --takings counts it on, none where it knows none.
  const std::string exported = scratch_.file("export");
  ASSERT_EQ(run({"--export-csv", exported}).status, 0);
  EXPECT_EQ(textOf(exported + "/sales.csv"),
            "\xEF\xBB\xBF记录号,销售号,品名,净重,单价,数量,厂家代码,条码,金额,日期\r\n"
            "1,1,\"可乐\",500,3,2,88,1001,6,\r\n"
            "2,2,\"雪碧\",500,20000,3,88,1002,60000," +
                today + "\r\n");

  const Ran tomorrow = run({"--takings", today, "2999-01-01"});
  EXPECT_EQ(tomorrow.status, 1);
  EXPECT_EQ(tomorrow.err,
            "korvane: 2999-01-01 lies after today, " + today + ". Nothing was counted.\n");
  // A FROM after today alone (TO is then today) is a day after today, not days in the wrong order.
  const Ran fromTomorrow = run({"--takings", "2999-01-01"});
  EXPECT_EQ(fromTomorrow.status, 1);
  EXPECT_EQ(fromTomorrow.err,
            "korvane: 2999-01-01 lies after today, " + today + ". Nothing was counted.\n");
}

// The stock file holds names padded with blanks, a name with a quote, a name with a byte that is
// not GBK, a gap of zeros, amounts below zero and at the lowest, and a partial trailing record;
// the sales file a sale at the highest price and quantity; the table of product codes two codes
// of one short barcode, an EAN-8 and a code whose short barcode no record carries. The CSV files
// checked in beside this test are what they give.
TEST_F(CommandLineTest, ExportWritesTheExpectedCsvFilesAndOnlyReadsTheData) {
  Bytes stock = recordBytes({record(1, U"可乐", 500, 3, 24, 88, 1001),
                             record(2, U"12\"oz\" 杯", 12, 150, -3, 7, 32767), GoodsRecord{},
                             record(4, U"茶", -1, -32768, 32767, -32768, 0)});
  stock[3 * 22 + 4] = 0xFF;  // right after 茶: no GBK character
  for (const std::uint8_t b : fromHex("04 00 41 42 43")) stock.push_back(b);
  writeBytes(data("data1.dat"), stock);
  writeBytes(data("dat2.dat"), recordBytes({record(1, U"可乐", 500, 32767, 32767, 88, 1001)}));
  writeText(data(kProductCodesFileName), kExportedTable);
  const auto before = dataFiles();
  const std::string target = scratch_.file("export");

  const Ran ran = run({"--export-csv", target});

  EXPECT_EQ(ran.status, 0) << ran.err;
  EXPECT_EQ(ran.out, "Wrote " + target +
                         "/stock.csv: 4 records; left out: a partial trailing record of 5 bytes\n"
                         "Wrote " +
                         target + "/sales.csv: 1 record\nWrote " + target +
                         "/product-codes.csv: 4 codes\n");
  EXPECT_EQ(textOf(target + "/stock.csv"),
            textOf(KORVANE_SOURCE_DIR "/tests/app/expected_stock.csv"));
  EXPECT_EQ(textOf(target + "/sales.csv"),
            textOf(KORVANE_SOURCE_DIR "/tests/app/expected_sales.csv"));
  EXPECT_EQ(textOf(target + "/product-codes.csv"),
            textOf(KORVANE_SOURCE_DIR "/tests/app/expected_product_codes.csv"));
  EXPECT_EQ(dataFiles(), before);
  EXPECT_EQ(textOf(data(kProductCodesFileName)), kExportedTable);
  EXPECT_EQ(entriesOf(dataFolder_),
            (std::set<std::string>{"data1.dat", "dat2.dat", kProductCodesFileName}))
      << "no lock, no journal, no backup";
}

// What --check says of the table of product codes beside the fixture's stock (short barcodes
// 1001 and 1002), each fault with its line, and what --export-csv makes of the same table: a
// damaged one is left out, never guessed at. Neither changes a byte of it.
struct TableCase {
  const char* name;
  std::function<void(const std::string& path)> lay;  // what lies at the table's path
  int checkStatus;
  std::string told;  // the check's lines of the table, without the folder's path
};

class CommandLineTableTest : public CommandLineTest,
                             public ::testing::WithParamInterface<TableCase> {};

TEST_P(CommandLineTableTest, TheCheckTellsEachFaultAndTheExportLeavesADamagedTableOut) {
  writeFixture();
  const std::string table = data(kProductCodesFileName);
  GetParam().lay(table);
  const auto before = dataFiles();
  const std::string tableBefore =
      std::filesystem::is_regular_file(table) ? textOf(table) : std::string();

  const Ran checked = run({"--check"});

  EXPECT_EQ(checked.status, GetParam().checkStatus) << checked.out;
  const std::string stockLine = "Sales file dat2.dat: 1 record (22 bytes)\n";
  const auto from = checked.out.find(stockLine);
  ASSERT_NE(from, std::string::npos) << checked.out;
  const auto to =
      checked.out.find(GetParam().checkStatus == 0 ? "Nothing wrong." : "Found the above.");
  ASSERT_NE(to, std::string::npos) << checked.out;
  EXPECT_EQ(checked.out.substr(from + stockLine.size(), to - from - stockLine.size()),
            GetParam().told);

  const std::string target = scratch_.file("export");
  const Ran exported = run({"--export-csv", target});
  EXPECT_EQ(exported.status, 0) << exported.err;
  const bool damaged = GetParam().checkStatus != 0;
  const std::string stockCsv = textOf(target + "/stock.csv");
  if (damaged) {
    EXPECT_EQ(exported.out, "Wrote " + target +
                                "/stock.csv: 2 records; the column of product codes left empty: "
                                "the table of product codes " +
                                table + " is damaged (--check tells why)\nWrote " + target +
                                "/sales.csv: 1 record\nLeft out " + target +
                                "/product-codes.csv: the table of product codes " + table +
                                " is damaged (--check tells why)\n");
    EXPECT_FALSE(std::filesystem::exists(target + "/product-codes.csv"));
    EXPECT_NE(stockCsv.find(",1001,72,\r\n"), std::string::npos) << stockCsv;
  } else {
    EXPECT_NE(exported.out.find("Wrote " + target + "/product-codes.csv: "), std::string::npos)
        << exported.out;
  }
  EXPECT_EQ(dataFiles(), before);
  if (!tableBefore.empty()) {
    EXPECT_EQ(textOf(table), tableBefore);
  }
}

const std::string kTwoCodes = "6901234567892 1001\n12345670 1002\n";

INSTANTIATE_TEST_SUITE_P(
    Rows, CommandLineTableTest,
    ::testing::Values(
        TableCase{"NoTableIsNoFaultAndNotTold", [](const std::string&) {}, 0, ""},
        TableCase{"AWholeTable",
                  [](const std::string& path) { writeText(path, sealedTable(kTwoCodes)); }, 0,
                  "Table of product codes korvane-product-codes.txt: 2 codes (72 bytes)\n"},
        TableCase{"ShortBarcodesNoRecordCarriesAreAWarning",
                  [](const std::string& path) {
                    writeText(path, sealedTable(kTwoCodes + "4006381333931 7\n0036000291452 9\n"
                                                            "96385074 9\n"));
                  },
                  0,
                  "Table of product codes korvane-product-codes.txt: 5 codes (115 bytes)\n"
                  "  warning: 2 short barcodes that no stock record carries, as a restore of an "
                  "older backup leaves them (no fault: a sale of such a code finds no goods, and "
                  "its next stock-in books it under the same short barcode):\n"
                  "    short barcode 7: 4006381333931\n"
                  "    short barcode 9: 0036000291452 96385074\n"},
        TableCase{"EveryLineAtFaultIsToldWithItsLine",
                  [](const std::string& path) {
                    writeText(path,
                              sealedTable(kTwoCodes + "6901234567892 5\n"  // line 4: twice
                                                      "6901234567893 6\n"  // line 5: check digit
                                                      "12345670 1002\n"    // line 6: twice again
                                                      "96385074 0\n"));    // line 7: outside
                  },
                  1,
                  "Table of product codes korvane-product-codes.txt: damaged (129 bytes), so "
                  "Korvane does not use it:\n"
                  "    line 4: the product code stands on an earlier line already\n"
                  "    line 5: the product code's check digit is wrong\n"
                  "    line 6: the product code stands on an earlier line already\n"
                  "    line 7: the short barcode lies outside 1 to 32767\n"},
        TableCase{"AHandEditWithoutItsCheckIsToldWithWhatItBroke",
                  [](const std::string& path) {
                    writeText(path,
                              "korvane product codes 1\n6901234567892 1001\n"
                              "6901234567892 1002\ncheck 00000000\n");
                  },
                  1,
                  "Table of product codes korvane-product-codes.txt: damaged (77 bytes), so "
                  "Korvane does not use it:\n"
                  "    the whole file: the check line does not agree with the bytes before it: the "
                  "file is "
                  "damaged\n"
                  "    line 3: the product code stands on an earlier line already\n"},
        TableCase{
            "CutShort",
            [](const std::string& path) { writeText(path, sealedTable(kTwoCodes).substr(0, 50)); },
            1,
            "Table of product codes korvane-product-codes.txt: damaged (50 bytes), so "
            "Korvane does not use it:\n"
            "    the whole file: no check line at its end: the file may be cut short\n"},
        TableCase{"NotATable",
                  [](const std::string& path) { writeText(path, "6901234567892 1001\n"); }, 1,
                  "Table of product codes korvane-product-codes.txt: damaged (19 bytes), so "
                  "Korvane does not use it:\n"
                  "    line 1: the first line is not that of a table of product codes\n"},
        TableCase{"ALinkToAWholeTable",
                  [](const std::string& path) {
                    writeText(path + ".real", sealedTable(kTwoCodes));
                    std::filesystem::create_symlink(path + ".real", path);
                  },
                  1,
                  "Table of product codes korvane-product-codes.txt: a link or something else, "
                  "not a plain file: Korvane does not read it\n"},
        TableCase{"AFolder",
                  [](const std::string& path) { std::filesystem::create_directory(path); }, 1,
                  "Table of product codes korvane-product-codes.txt: a link or something else, "
                  "not a plain file: Korvane does not read it\n"},
        TableCase{"LongerThanAnyTable",
                  [](const std::string& path) {
                    writeText(path, sealedTable(kTwoCodes) +
                                        std::string(kMaxProductCodeTableLength, '\n'));
                  },
                  1,
                  "Table of product codes korvane-product-codes.txt: " +
                      std::to_string(kMaxProductCodeTableLength + 72) +
                      " bytes, longer than any table (at most " +
                      std::to_string(kMaxProductCodeTableLength) +
                      " bytes): Korvane does not read it\n"}),
    [](const ::testing::TestParamInfo<TableCase>& info) { return std::string(info.param.name); });

TEST_F(CommandLineTest, BackupToAFolderAndRestoreFromItAndFromADayGoRoundTrip) {
  writeFixture();
  const auto original = dataFiles();
  const std::string usb = scratch_.file("usb/korvane");
  std::filesystem::create_directories(scratch_.file("usb"));  // the stick, mounted

  const Ran backup = run({"--backup-to", usb});
  EXPECT_EQ(backup.status, 0) << backup.err;
  EXPECT_EQ(backup.out, "Copied the data files of " + dataFolder_ + " into " + usb +
                            ", each read back and verified:\n"
                            "  " +
                            usb +
                            "/data1.dat  44 bytes, 2 records\n"
                            "  " +
                            usb + "/dat2.dat  22 bytes, 1 record\n");
  EXPECT_EQ(readBytes(usb + "/data1.dat"), original.first);
  EXPECT_EQ(readBytes(usb + "/dat2.dat"), original.second);

  writeBytes(data("data1.dat"), recordBytes({record(1, U"可乐", 500, 3, 0, 88, 1001)}));
  std::filesystem::remove(data("dat2.dat"));
  const auto changed = dataFiles();
  const Ran restored = run({"--restore", usb});
  EXPECT_EQ(restored.status, 0) << restored.err;
  EXPECT_EQ(dataFiles(), original);
  EXPECT_NE(restored.out.find("Restored the data files from " + usb + ":\n"), std::string::npos)
      << restored.out;
  EXPECT_EQ(restored.out.find("unchecked"), std::string::npos)
      << "the copies of --backup-to come with their manifest";
  std::string savedTo;
  for (const std::string& name : entriesOf(dataFolder_ + "/backups"))
    if (name.starts_with("before-restore-")) savedTo = dataFolder_ + "/backups/" + name;
  ASSERT_FALSE(savedTo.empty());
  EXPECT_EQ(readBytes(savedTo + "/data1.dat"), changed.first);
  EXPECT_NE(restored.out.find("/dat2.dat  0 bytes, 0 records (there was no dat2.dat: an empty "
                              "file stands for it)\n"),
            std::string::npos)
      << restored.out;

  // A day's backup, as the program leaves it in backups/.
  const std::string day = dataFolder_ + "/backups/2026-01-02";
  std::filesystem::create_directories(day);
  writeBytes(day + "/data1.dat", recordBytes({record(1, U"茶", 1, 2, 3, 4, 5)}));
  writeBytes(day + "/dat2.dat", {});
  const Ran byHand = run({"--restore", "2026-01-02"});
  EXPECT_EQ(byHand.status, 0) << byHand.err;
  EXPECT_EQ(dataFiles(), std::make_pair(readBytes(day + "/data1.dat"), Bytes{}));
  EXPECT_NE(byHand.out.find("  " + day +
                            " holds no manifest (filled by hand?): the copies were restored as "
                            "they are, unchecked.\n"),
            std::string::npos)
      << byHand.out;
}

// The text of a table of these codes and short barcodes.
Bytes productCodeTable(const std::vector<std::pair<std::string, std::int16_t>>& codes) {
  ProductCodeTable table;
  for (const auto& [digits, shortBarcode] : codes)
    EXPECT_TRUE(table.add(*ProductCode::fromDigits(digits), shortBarcode)) << digits;
  const std::string text = encodeProductCodeTable(table);
  return Bytes(text.begin(), text.end());
}

// The table of product codes goes with the data files as one unit: onto the stick, back by the
// restore, kept when a backup has none, and refused when the backup's is damaged or a link stands
// at its name.
TEST_F(CommandLineTest, TheTableOfProductCodesGoesWithThePairOntoTheStickAndBack) {
  writeFixture();
  const Bytes table = productCodeTable({{"6901234567892", 1}, {"12345670", 2}});
  writeBytes(data(kProductCodesFileName), table);
  const auto original = dataFiles();
  const std::string usb = scratch_.file("usb/korvane");
  std::filesystem::create_directories(scratch_.file("usb"));

  const Ran backup = run({"--backup-to", usb});
  EXPECT_EQ(backup.status, 0) << backup.err;
  EXPECT_NE(backup.out.find("  " + usb + "/korvane-product-codes.txt  " +
                            std::to_string(table.size()) + " bytes, the table of product codes\n"),
            std::string::npos)
      << backup.out;
  EXPECT_EQ(readBytes(usb + "/" + kProductCodesFileName), table);

  // Codes booked in since, with their records: the restore takes all three back.
  const Bytes grown =
      productCodeTable({{"6901234567892", 1}, {"12345670", 2}, {"4006381333931", 3}});
  writeBytes(data("data1.dat"), recordBytes({record(1, U"可乐", 500, 3, 0, 88, 1001)}));
  writeBytes(data(kProductCodesFileName), grown);
  const Ran restored = run({"--restore", usb});
  EXPECT_EQ(restored.status, 0) << restored.err;
  EXPECT_EQ(dataFiles(), original);
  EXPECT_EQ(readBytes(data(kProductCodesFileName)), table);
  EXPECT_NE(restored.out.find("  " + data(kProductCodesFileName) + "  " +
                              std::to_string(table.size()) + " bytes, the table of product codes"),
            std::string::npos)
      << restored.out;
  std::string savedTo;
  for (const std::string& name : entriesOf(dataFolder_ + "/backups"))
    if (name.starts_with("before-restore-")) savedTo = dataFolder_ + "/backups/" + name;
  EXPECT_EQ(readBytes(savedTo + "/" + kProductCodesFileName), grown);

  // A backup made while the shop had no table keeps the table the shop has now.
  const std::string none = scratch_.file("usb/none");
  std::filesystem::rename(data(kProductCodesFileName), scratch_.file("away"));
  EXPECT_EQ(run({"--backup-to", none}).status, 0);
  std::filesystem::rename(scratch_.file("away"), data(kProductCodesFileName));
  const Ran kept = run({"--restore", none});
  EXPECT_EQ(kept.status, 0) << kept.err;
  EXPECT_EQ(readBytes(data(kProductCodesFileName)), table);
  EXPECT_NE(kept.out.find("  " + none +
                          " holds no table of product codes: the table of the data "
                          "folder stays as it was"),
            std::string::npos)
      << kept.out;

  // The stick's table damaged: refused, nothing changed.
  writeBytes(data("data1.dat"), {});
  const auto before = dataFiles();
  Bytes damaged = table;
  damaged[30] = '7';
  writeBytes(usb + "/" + kProductCodesFileName, damaged);
  const Ran refused = run({"--restore", usb});
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.err.find(usb + "/" + kProductCodesFileName), std::string::npos) << refused.err;
  EXPECT_NE(refused.err.find("the restore did not happen"), std::string::npos) << refused.err;
  EXPECT_EQ(dataFiles(), before);
  EXPECT_EQ(readBytes(data(kProductCodesFileName)), table);

  // A link at the data folder's table: never copied through, the stick's pair as it was.
  const Bytes onTheStick = readBytes(none + "/" + kManifestFileName);
  std::filesystem::rename(data(kProductCodesFileName), scratch_.file("elsewhere"));
  std::filesystem::create_symlink(scratch_.file("elsewhere"), data(kProductCodesFileName));
  const Ran linked = run({"--backup-to", none});
  EXPECT_EQ(linked.status, 1);
  EXPECT_NE(linked.err.find(data(kProductCodesFileName)), std::string::npos) << linked.err;
  EXPECT_EQ(readBytes(none + "/" + kManifestFileName), onTheStick);
  EXPECT_FALSE(std::filesystem::exists(none + "/" + kProductCodesFileName));
}

TEST_F(CommandLineTest, RestoreIsRefusedWhileKorvaneRunsAndForADayWithoutBackup) {
  writeFixture();
  const std::string day = writeEmptyDay("2026-01-02");
  const auto before = dataFiles();
  {
    // The lock as a running Korvane holds it: this test process holds it, the binary is another.
    const auto running = posixFileSystem().tryLock(korvane::DataFolder(dataFolder_).lock());
    ASSERT_NE(running, nullptr);
    const Ran ran = run({"--restore", "2026-01-02"});
    EXPECT_EQ(ran.status, 1);
    EXPECT_EQ(ran.err, "korvane: Korvane is running on " + dataFolder_ +
                           ": quit it first. Nothing was changed.\n");
  }
  const Ran missing = run({"--restore", "2026-01-03"});
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.err, "korvane: there is no backup of 2026-01-03 in " + dataFolder_ +
                             "/backups. Nothing was changed.\n");
  std::filesystem::remove(day + "/dat2.dat");
  const Ran damaged = run({"--restore", "2026-01-02"});
  EXPECT_EQ(damaged.status, 1);
  EXPECT_NE(damaged.err.find(day + "/dat2.dat"), std::string::npos) << damaged.err;
  EXPECT_EQ(dataFiles(), before);
  EXPECT_EQ(entriesOf(dataFolder_ + "/backups"), std::set<std::string>{"2026-01-02"});
}

// A data folder an earlier run left half done: a press cut off with its journal, or a restore cut
// off with its plan. Nothing that copies or replaces the data files runs on it; only a start
// deals with it, and the journal stays where the start looks for it.
TEST_F(CommandLineTest, CopiesExportsAndRestoresAreRefusedWhileAnEarlierRunLeftTheFilesHalfDone) {
  const std::string journalTold = "korvane: a press that was cut off left its journal in " +
                                  dataFolder_ +
                                  ": start Korvane once first, so that it undoes the press. "
                                  "Nothing was changed.\n";
  const std::string planTold = "korvane: a restore that was cut off is not yet finished in " +
                               dataFolder_ +
                               ": start Korvane once first, so that it finishes or undoes it. "
                               "Nothing was changed.\n";
  const std::string target = scratch_.file("target");
  struct Row {
    const char* name;
    std::vector<std::string> arguments;
    const char* leftBehind;
    const std::string& told;
  };
  const std::vector<Row> rows{
      {"BackupToWithAJournal", {"--backup-to", target}, kJournalFileName, journalTold},
      {"ExportWithAJournal", {"--export-csv", target}, kJournalFileName, journalTold},
      {"RestoreWithAJournal", {"--restore", "2026-01-02"}, kJournalFileName, journalTold},
      {"BackupToWithAPlan", {"--backup-to", target}, kReplacePlanFileName, planTold},
      {"ExportWithAPlan", {"--export-csv", target}, kReplacePlanFileName, planTold},
  };
  writeFixture();
  writeEmptyDay("2026-01-02");
  const auto before = dataFiles();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::filesystem::remove(data(kJournalFileName));
    std::filesystem::remove(data(kReplacePlanFileName));
    writeBytes(data(row.leftBehind), {'J'});
    const Ran ran = run(row.arguments);
    EXPECT_EQ(ran.status, 1);
    EXPECT_EQ(ran.err, row.told);
    EXPECT_EQ(ran.out, "");
    EXPECT_EQ(dataFiles(), before);
    EXPECT_EQ(readBytes(data(row.leftBehind)), Bytes{'J'});
    EXPECT_FALSE(std::filesystem::exists(target));
    EXPECT_EQ(entriesOf(dataFolder_ + "/backups"), std::set<std::string>{"2026-01-02"})
        << "no before-restore folder";
    EXPECT_FALSE(std::filesystem::exists(data("data1.dat.korvane-new")));
  }
}

// What --backup-to must never do: write into the data folder, through whatever path leads there,
// nor copy from a data folder that is not there or holds neither data file over a good copy.
TEST_F(CommandLineTest, BackupToRefusesTheDataFolderItselfAndAFolderWithNothingToBackUp) {
  writeFixture();
  const std::string usb = scratch_.file("usb");
  std::filesystem::create_directories(usb);
  writeBytes(usb + "/data1.dat", {'G', 'O', 'O', 'D'});
  writeBytes(usb + "/dat2.dat", {'G'});
  std::filesystem::create_directory_symlink(dataFolder_, scratch_.file("link"));
  std::filesystem::create_directories(scratch_.file("hardlinked"));
  std::filesystem::create_hard_link(data("data1.dat"), scratch_.file("hardlinked/data1.dat"));
  const std::string inside = "korvane: '%s' is the data folder " + dataFolder_ +
                             ", lies inside it or holds its data files: a backup must go to "
                             "another folder. Nothing was written.\n";
  struct Row {
    const char* name;
    std::string target;
  };
  const std::vector<Row> rows{
      {"TheDataFolder", dataFolder_},
      {"TheDataFolderWithATrailingSlash", dataFolder_ + "/"},
      {"AFolderInsideItNotYetMade", dataFolder_ + "/usb/new"},
      {"TheDataFolderThroughDotDot", dataFolder_ + "/backups/../"},
      {"ALinkToTheDataFolder", scratch_.file("link")},
      {"InsideALinkToTheDataFolder", scratch_.file("link/sub")},
      {"AFolderHoldingTheSameStockFile", scratch_.file("hardlinked")},
  };
  const auto before = dataFiles();
  const std::set<std::string> entries = entriesOf(dataFolder_);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const Ran ran = run({"--backup-to", row.target});
    EXPECT_EQ(ran.status, 1);
    std::string told = inside;
    told.replace(told.find("%s"), 2, row.target);
    EXPECT_EQ(ran.err, told);
    EXPECT_EQ(dataFiles(), before);
    EXPECT_EQ(entriesOf(dataFolder_), entries);
  }

  // With the wrong HOME there is no data folder, and with both files deleted nothing to copy:
  // the good copies on the stick stay.
  const Ran noFolder = runWith({"--backup-to", usb}, {"XDG_DATA_HOME=" + scratch_.file("nowhere")});
  EXPECT_EQ(noFolder.status, 1);
  EXPECT_EQ(noFolder.err, "korvane: there is no data folder " + scratch_.file("nowhere") +
                              "/korvane: nothing to back up. Nothing was written.\n");
  std::filesystem::remove(data("data1.dat"));
  std::filesystem::remove(data("dat2.dat"));
  const Ran noFiles = run({"--backup-to", usb});
  EXPECT_EQ(noFiles.status, 1);
  EXPECT_EQ(noFiles.err, "korvane: neither data1.dat nor dat2.dat is in " + dataFolder_ +
                             ": nothing to back up. Nothing was written.\n");
  EXPECT_EQ(readBytes(usb + "/data1.dat"), (Bytes{'G', 'O', 'O', 'D'}));
  EXPECT_EQ(readBytes(usb + "/dat2.dat"), Bytes{'G'});
  EXPECT_EQ(entriesOf(usb), (std::set<std::string>{"data1.dat", "dat2.dat"}));
}

// A stick that is not mounted: the path's parent is missing, and nothing is created on the
// computer's disk. Its mount point there, a folder of that disk: the copy goes, and the disk is
// told. A folder on another file system: no word of it. The top of one: refused.
TEST_F(CommandLineTest, BackupToCreatesOnlyTheLastFolderAndTellsTheDataFoldersDisk) {
  writeFixture();
  const std::string media = scratch_.file("media");
  const Ran unmounted = run({"--backup-to", media + "/usb/korvane"});
  EXPECT_EQ(unmounted.status, 1);
  EXPECT_EQ(unmounted.out, "");
  EXPECT_EQ(unmounted.err, "korvane: path not found: " + media +
                               "/usb (no such folder, so the USB stick may not be plugged in: "
                               "only the last folder, " +
                               media + "/usb/korvane, is ever made; nothing was written)\n");
  EXPECT_FALSE(std::filesystem::exists(media)) << "nothing is created";

  std::filesystem::create_directories(media + "/usb");
  const Ran onTheDisk = run({"--backup-to", media + "/usb/korvane"});
  EXPECT_EQ(onTheDisk.status, 0) << onTheDisk.err;
  EXPECT_TRUE(onTheDisk.out.starts_with("Copied the data files of ")) << onTheDisk.out;
  EXPECT_EQ(onTheDisk.err, "korvane: warning: " + media +
                               "/usb/korvane lies on the same disk as the data folder " +
                               dataFolder_ +
                               ", so this copy is lost with it. If it is to be on a USB stick, "
                               "the stick is not mounted there.\n");
  EXPECT_EQ(readBytes(media + "/usb/korvane/data1.dat"), dataFiles().first);
  EXPECT_EQ(entriesOf(media + "/usb"), std::set<std::string>{"korvane"});

  const std::string other = "/dev/shm";
  if (!std::filesystem::is_directory(other) ||
      posixFileSystem().inspect(other + "/.").identity.device ==
          posixFileSystem().inspect(dataFolder_ + "/.").identity.device)
    GTEST_SKIP() << "no second file system at " << other;
  const std::string away = other + "/korvane-cli-test-" + std::to_string(::getpid());
  const Ran elsewhere = run({"--backup-to", away});
  std::filesystem::remove_all(away);
  EXPECT_EQ(elsewhere.status, 0) << elsewhere.err;
  EXPECT_EQ(elsewhere.err, "");
  const std::set<std::string> there = entriesOf(other);
  const Ran top = run({"--backup-to", other});
  EXPECT_EQ(top.status, 1);
  EXPECT_EQ(top.err,
            "korvane: file error: " + other +
                " (the top of a file system (the USB stick itself, say), beside which no "
                "copy can be gathered whole and swapped in; give a folder in it, such as " +
                other + "/korvane; nothing was written)\n");
  EXPECT_EQ(entriesOf(other), there);
}

// data1.dat a link to a path that is gone: a missing file, so the stick's good copy of it stays.
TEST_F(CommandLineTest, ADataFileThatIsALinkToNothingIsNeverCopiedOverTheSticksCopy) {
  writeFixture();
  const std::string usb = scratch_.file("usb/korvane");
  std::filesystem::create_directories(usb);
  ASSERT_EQ(run({"--backup-to", usb}).status, 0);
  const Bytes good = readBytes(usb + "/data1.dat");
  const Bytes manifest = readBytes(usb + "/" + kManifestFileName);
  std::filesystem::remove(data("data1.dat"));
  std::filesystem::create_symlink(scratch_.file("gone/data1.dat"), data("data1.dat"));

  const Ran ran = run({"--backup-to", usb});
  EXPECT_EQ(ran.status, 1);
  EXPECT_EQ(ran.out, "");
  EXPECT_EQ(ran.err, "korvane: path not found: " + data("data1.dat") +
                         " (the data file is not there; the copy in " + usb +
                         " is left as it was)\n");
  EXPECT_EQ(readBytes(usb + "/data1.dat"), good);
  EXPECT_EQ(good.size(), 44u);
  EXPECT_EQ(readBytes(usb + "/" + kManifestFileName), manifest);
  EXPECT_EQ(entriesOf(scratch_.file("usb")), std::set<std::string>{"korvane"});
}

// A new sales book killed just after its plan reached the disk: the next restore finishes it and
// says that a new sales book was finished, never that a restore was.
TEST_F(CommandLineTest, ANewSalesBookLeftHalfDoneIsToldAsABookByTheNextRestore) {
  writeFixture();
  for (int n = 1; !replacementLeft(posixFileSystem(), dataFolder_); ++n) {
    ASSERT_LT(n, 100) << "the step never put its plan on the disk";
    std::filesystem::remove_all(dataFolder_ + "/backups");
    testing::FaultyFileSystem fileSystem;
    fileSystem.crashBefore(testing::Call::Change, n);
    try {
      startNewSalesBook(fileSystem, dataFolder_, localTimeNow);
    } catch (const testing::SimulatedCrash&) {
    }
  }
  const std::vector<SalesBook> none = salesBooksOf(posixFileSystem(), dataFolder_);
  ASSERT_TRUE(none.empty()) << "the book is not yet closed";
  writeEmptyDay("2026-01-02");

  const Ran restored = run({"--restore", "2026-01-02"});

  EXPECT_EQ(restored.status, 0) << restored.err;
  const std::vector<SalesBook> books = salesBooksOf(posixFileSystem(), dataFolder_);
  ASSERT_EQ(books.size(), 1u);
  EXPECT_TRUE(
      restored.out.starts_with("A new sales book that was cut off has been finished "
                               "first: the book closed then is " +
                               books[0].folder + ".\n"))
      << restored.out;
  EXPECT_EQ(restored.out.find("A restore that was cut off"), std::string::npos) << restored.out;
}

// A restore killed after its plan reached the disk, as the plan and staged files lie then: the
// check tells of it, and the next restore finishes it before it begins its own.
TEST_F(CommandLineTest, ARestoreLeftHalfDoneIsToldByTheCheckAndFinishedByTheNextRestore) {
  writeFixture();
  const Bytes restoredStock = recordBytes({record(1, U"茶", 1, 2, 3, 4, 5)});
  const Bytes restoredSales{};
  const std::string saved = dataFolder_ + "/backups/before-restore-2026-01-02-101010";
  std::filesystem::create_directories(saved);
  writeBytes(saved + "/data1.dat", dataFiles().first);
  writeBytes(saved + "/dat2.dat", dataFiles().second);
  writeBytes(data("data1.dat.korvane-new"), restoredStock);
  writeBytes(data("dat2.dat.korvane-new"), restoredSales);
  FileSystem& fs = posixFileSystem();
  ReplacePlan plan;
  for (const char* name : {"data1.dat", "dat2.dat"}) {
    const std::string savedCopy = "backups/before-restore-2026-01-02-101010/" + std::string(name);
    plan.replacements.push_back({name, std::string(name) + ".korvane-new",
                                 fileStateOf(fs, data(name)),
                                 fileStateOf(fs, data(name) + ".korvane-new"), savedCopy});
    plan.copies.push_back({savedCopy, fileStateOf(fs, dataFolder_ + "/" + savedCopy)});
  }
  writeBytes(data(kReplacePlanFileName), encodePlan(plan));
  // Killed between its two renames.
  std::filesystem::rename(data("data1.dat.korvane-new"), data("data1.dat"));

  const Ran check = run({"--check"});
  EXPECT_EQ(check.status, 1);
  EXPECT_NE(check.out.find("Restore left half done: korvane.replace-plan is there"),
            std::string::npos)
      << check.out;

  const std::string day = dataFolder_ + "/backups/2026-01-03";
  std::filesystem::create_directories(day);
  const Bytes dayStock = recordBytes({record(1, U"水", 9, 9, 9, 9, 9)});
  writeBytes(day + "/data1.dat", dayStock);
  writeBytes(day + "/dat2.dat", {});
  const Ran restored = run({"--restore", "2026-01-03"});
  EXPECT_EQ(restored.status, 0) << restored.err;
  EXPECT_TRUE(restored.out.starts_with(
      "A restore that was cut off has been finished first: both data files now come from the "
      "backup it restored.\n"))
      << restored.out;
  // The files the new restore saved are those the first one restored: both from one side.
  std::string savedNow;
  for (const std::string& name : entriesOf(dataFolder_ + "/backups"))
    if (name.starts_with("before-restore-") && dataFolder_ + "/backups/" + name != saved)
      savedNow = dataFolder_ + "/backups/" + name;
  ASSERT_FALSE(savedNow.empty());
  EXPECT_EQ(readBytes(savedNow + "/data1.dat"), restoredStock);
  EXPECT_EQ(readBytes(savedNow + "/dat2.dat"), restoredSales);
  EXPECT_EQ(dataFiles(), std::make_pair(dayStock, Bytes{}));
  EXPECT_EQ(entriesOf(dataFolder_),
            (std::set<std::string>{"backups", "data1.dat", "dat2.dat", kLockFileName}));
}

// GBK bytes for a folder name, not UTF-8: every verb must reach exactly that folder.
TEST_F(CommandLineTest, ADataFolderNamedInGbkBytesIsThatFolder) {
  const std::string gbkHome = home_.file("\xCA\xFD\xBE\xDD");
  dataFolder_ = gbkHome + "/korvane";
  std::filesystem::create_directories(dataFolder_);
  writeFixture();
  const std::vector<std::string> environment{"XDG_DATA_HOME=" + gbkHome, "HOME=" + home_.path()};

  const Ran check = runWith({"--check"}, environment);
  EXPECT_EQ(check.status, 0) << check.err;
  EXPECT_TRUE(
      check.out.starts_with("Data folder: " + dataFolder_ + "\nStock file data1.dat: 2 records"))
      << check.out;
  const std::string target = scratch_.file("\xB1\xB8\xB7\xDD");  // GBK bytes once more
  EXPECT_EQ(runWith({"--backup-to=" + target}, environment).status, 0);
  EXPECT_EQ(readBytes(target + "/data1.dat"), dataFiles().first);
  EXPECT_EQ(runWith({"--export-csv", target}, environment).status, 0);
  EXPECT_TRUE(std::filesystem::exists(target + "/stock.csv"));
}

// The program itself, started with its windows offscreen in a data home named in GBK bytes:
// before the menu it backs up the day and removes the day folders beyond the newest 30.
TEST_F(CommandLineTest, TheStartBacksUpTheDayAndRemovesDaysBeyondTheNewest30) {
  dataHome_ = home_.file("\xCA\xFD\xBE\xDD");
  dataFolder_ = dataHome_ + "/korvane";
  std::filesystem::create_directories(dataFolder_);
  writeFixture();
  const LocalTime now = localTimeNow();
  const std::chrono::sys_days today = std::chrono::year_month_day{
      std::chrono::year{now.year}, std::chrono::month{static_cast<unsigned>(now.month)},
      std::chrono::day{static_cast<unsigned>(now.day)}};
  auto nameOf = [](std::chrono::sys_days day) {
    const std::chrono::year_month_day ymd{day};
    return dayName(
        {int(ymd.year()), int(unsigned(ymd.month())), int(unsigned(ymd.day())), 0, 0, 0});
  };
  std::set<std::string> kept{nameOf(today)};
  for (int back = 1; back <= 35; ++back) {
    const std::string name = nameOf(today - std::chrono::days{back});
    std::filesystem::create_directories(dataFolder_ + "/backups/" + name);
    writeBytes(dataFolder_ + "/backups/" + name + "/data1.dat", {});
    writeBytes(dataFolder_ + "/backups/" + name + "/dat2.dat", {});
    if (back < 30) kept.insert(name);
  }
  const std::string todays = dataFolder_ + "/backups/" + nameOf(today);

  const pid_t korvane = start({},
                              {"XDG_DATA_HOME=" + dataHome_, "HOME=" + home_.path(),
                               "QT_QPA_PLATFORM=offscreen", "XDG_RUNTIME_DIR=" + home_.path()},
                              outputs_);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (std::chrono::steady_clock::now() < deadline &&
         !(std::filesystem::exists(todays + "/dat2.dat") &&
           entriesOf(dataFolder_ + "/backups") == kept))
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  ::kill(korvane, SIGKILL);
  finish(korvane, outputs_);

  EXPECT_EQ(entriesOf(dataFolder_ + "/backups"), kept);
  EXPECT_EQ(readBytes(todays + "/data1.dat"), dataFiles().first);
  EXPECT_EQ(readBytes(todays + "/dat2.dat"), dataFiles().second);
}

// --- The language the command line speaks --------------------------------------------------

// Whether the text holds Chinese: a CJK ideograph, or full-width punctuation (，：（）“”).
bool holdsChinese(const std::string& text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    if (length == 3 && i + 2 < text.size()) {
      const char32_t c = (char32_t(lead & 0x0F) << 12) |
                         (char32_t(static_cast<unsigned char>(text[i + 1]) & 0x3F) << 6) |
                         char32_t(static_cast<unsigned char>(text[i + 2]) & 0x3F);
      if ((c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3000 && c <= 0x303F) ||
          (c >= 0xFF00 && c <= 0xFFEF) || c == 0x201C || c == 0x201D || c == 0x2026)
        return true;
    }
    i += length;
  }
  return false;
}

// The English words left in a Chinese text once what is said the same in every language is
// taken out: what the user typed, quoted back; paths and addresses; the names of files, folders
// and packages, of the program, the formats and the system; the variables' names; options;
// escaped bytes.
std::string englishWordsIn(std::string text) {
  for (const char* sameInEveryLanguage :
       {R"(“[\x21-\x7e]*”)", R"([\w.$~:<-]*/[\x21-\x7e]*)", R"([\w-]*\.(dat|csv|journal|qm|txt))",
        R"(\b[a-z]+[0-9][\w-]*)",
        R"(\b(Korvane|korvane|GBK|UTF-8|RFC|YYYY-MM-DD|GPL-3\.0-or-later|GNU|GPL|Qt)\b)",
        R"(\b(XDG_DATA_HOME|HOME|WAYLAND_DISPLAY|DISPLAY|backups|Debian)\b)",
        R"(--?[A-Za-z][\w-]*)", R"(\\x[0-9A-F]{2})"})
    text = std::regex_replace(text, std::regex(sameInEveryLanguage), " ");
  std::string words;
  const std::regex word(R"([A-Za-z]{2,})");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), word); it != std::sregex_iterator();
       ++it)
    words += it->str() + " ";
  return words;
}

// The messages of a catalog checked in beside the sources: each source text and its
// translation, unescaped.
std::vector<std::pair<std::string, std::string>> catalog(const std::string& name) {
  const std::string text = textOf(KORVANE_SOURCE_DIR "/translations/" + name);
  auto unescaped = [](std::string s) {
    for (const auto& [entity, character] :
         {std::pair{"&lt;", "<"}, {"&gt;", ">"}, {"&apos;", "'"}, {"&quot;", "\""}, {"&amp;", "&"}})
      for (std::size_t at; (at = s.find(entity)) != std::string::npos;)
        s.replace(at, std::strlen(entity), character);
    return s;
  };
  std::vector<std::pair<std::string, std::string>> messages;
  const std::regex message(R"(<source>([^<]*)</source>\s*<translation>([^<]*)</translation>)");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), message);
       it != std::sregex_iterator(); ++it)
    messages.emplace_back(unescaped((*it)[1]), unescaped((*it)[2]));
  return messages;
}

// Every message of each catalog, whether this suite prints it or not, is wholly in the
// catalog's language: the Chinese holds Chinese and no English word, the English no Chinese.
TEST(CommandLineCatalogsTest, EachTranslationIsWhollyInItsLanguage) {
  const auto chinese = catalog("korvane_zh_CN.ts");
  const auto english = catalog("korvane_en.ts");
  EXPECT_GT(chinese.size(), 100u);
  EXPECT_EQ(chinese.size(), english.size());
  for (const auto& [source, translation] : chinese) {
    EXPECT_TRUE(holdsChinese(translation)) << source << " => " << translation;
    EXPECT_EQ(englishWordsIn(translation), "") << source << " => " << translation;
  }
  for (const auto& [source, translation] : english)
    EXPECT_FALSE(holdsChinese(translation)) << source << " => " << translation;
}

class CommandLineLanguageTest : public CommandLineTest {
 protected:
  Ran runIn(const std::string& locale, const std::vector<std::string>& arguments) {
    return runWith(arguments, {"XDG_DATA_HOME=" + dataHome_, "HOME=" + home_.path(), locale});
  }
  // A fresh data folder with the fixture's two files, and no backups.
  void freshFixture() {
    std::filesystem::remove_all(dataFolder_);
    std::filesystem::create_directories(dataFolder_);
    writeFixture();
  }
};

// Each locale, as the variables set it, and the language it makes the command line speak:
// the first of LANGUAGE, LC_ALL, LC_MESSAGES and LANG that is set and not empty decides.
TEST_F(CommandLineLanguageTest, TheFirstVariableSetDecidesTheLanguage) {
  struct Case {
    const char* name;
    std::vector<std::string> variables;
    bool chinese;
  };
  for (const Case& c : std::vector<Case>{
           {"no variable", {}, false},
           {"LANG=C", {"LANG=C"}, false},
           {"LANG=POSIX", {"LANG=POSIX"}, false},
           {"LANG=C.UTF-8", {"LANG=C.UTF-8"}, false},
           {"LANG=en_US.UTF-8", {"LANG=en_US.UTF-8"}, false},
           {"LANG=de_DE.UTF-8, a language Korvane does not speak", {"LANG=de_DE.UTF-8"}, false},
           {"LANG=zh_CN.UTF-8", {"LANG=zh_CN.UTF-8"}, true},
           {"LANG=zh_TW.UTF-8", {"LANG=zh_TW.UTF-8"}, true},
           {"LANG=zh", {"LANG=zh"}, true},
           {"LANG=zh_CN.GB18030", {"LANG=zh_CN.GB18030"}, true},
           {"LANG=zh_CN@pinyin", {"LANG=zh_CN@pinyin"}, true},
           {"LC_MESSAGES over LANG", {"LC_MESSAGES=zh_CN.UTF-8", "LANG=C"}, true},
           {"LC_ALL over LANG", {"LC_ALL=C", "LANG=zh_CN.UTF-8"}, false},
           {"LC_ALL over LC_MESSAGES", {"LC_ALL=zh_CN.UTF-8", "LC_MESSAGES=C", "LANG=C"}, true},
           {"an empty LC_ALL is not set", {"LC_ALL=", "LANG=zh_CN.UTF-8"}, true},
           {"LANGUAGE over LANG=C", {"LANGUAGE=zh_CN:en", "LANG=C"}, true},
           {"LANGUAGE over LC_ALL", {"LANGUAGE=en", "LC_ALL=zh_CN.UTF-8"}, false},
           {"LANGUAGE's first entry Korvane speaks", {"LANGUAGE=fr:de_DE:zh_CN", "LANG=C"}, true},
           {"LANGUAGE naming no language Korvane speaks",
            {"LANGUAGE=fr", "LANG=zh_CN.UTF-8"},
            false},
           {"LANGUAGE with empty entries", {"LANGUAGE=::zh", "LANG=C"}, true},
           {"an empty LANGUAGE is not set", {"LANGUAGE=", "LANG=zh_CN.UTF-8"}, true},
           {"a LANGUAGE of colons is not set", {"LANGUAGE=::", "LANG=zh_CN.UTF-8"}, true},
       }) {
    for (const char* argument : {"--version", "--bogus"}) {
      const Ran ran = runWith({argument}, c.variables);
      const std::string said = ran.out + ran.err;
      EXPECT_EQ(holdsChinese(said), c.chinese) << c.name << " " << argument << ":\n" << said;
    }
  }
}

// Every verb, its refusals and its failures, --help and --version, and the start without a
// desktop: in the C locale nothing
// Chinese, under zh_CN.UTF-8 Chinese and no English word, each message whole. The same runs in
// both, with the same exit status. The machine need not have the zh_CN locale: the language is
// chosen from the variables.
TEST_F(CommandLineLanguageTest, EveryOutputIsWhollyInTheLocalesLanguage) {
  const std::string usb = scratch_.file("usb");
  const std::string day = dataFolder_ + "/backups/2026-01-02";
  auto damaged = [&] {
    freshFixture();
    Bytes stock =
        recordBytes({record(1, U"可乐", 500, 3, 24, 88, 1001),
                     record(7, U"雪碧", 500, 3, 12, 88, 1002), record(3, U"12", 1, 2, 3, 4, 5)});
    stock[2 * 22 + 4] = 0xFF;  // right after 12: no GBK character
    stock.push_back(0x11);
    writeBytes(data("data1.dat"), stock);
    std::filesystem::remove(data("dat2.dat"));
    std::filesystem::create_directory(data("dat2.dat"));  // a folder: cannot be read
    writeBytes(data(kJournalFileName), {'J'});
  };
  auto withUsbCopy = [&] {
    freshFixture();
    std::filesystem::remove_all(usb);
    std::filesystem::create_directories(usb);
    std::filesystem::copy_file(data("data1.dat"), usb + "/data1.dat");
    std::filesystem::copy_file(data("dat2.dat"), usb + "/dat2.dat");
    std::filesystem::remove(data("dat2.dat"));
  };
  auto withHalfADay = [&] {
    freshFixture();
    std::filesystem::create_directories(day);
    writeBytes(day + "/data1.dat", {});
  };
  auto withPartialStock = [&] {
    freshFixture();
    std::filesystem::remove(data("dat2.dat"));
    Bytes stock = readBytes(data("data1.dat"));
    stock.push_back(0x11);
    writeBytes(data("data1.dat"), stock);
  };
  auto withJournal = [&] {
    freshFixture();
    writeBytes(data(kJournalFileName), {'J'});
  };
  auto withNoSales = [&] {
    freshFixture();
    writeBytes(data("dat2.dat"), {});
  };
  auto withAClosedBook = [&] {
    freshFixture();
    ASSERT_EQ(runIn("LANG=C", {"--new-sales-book"}).status, 0);
  };
  auto withTableOfEveryFault = [&] {
    freshFixture();
    writeText(data(kProductCodesFileName),
              "korvane product codes 1\nx\n6901234567893 1\n12345670 0\n12345670 1\n"
              "12345670 2\ncheck 00000000\n");
  };
  auto withTableCutShort = [&] {
    freshFixture();
    writeText(data(kProductCodesFileName), "korvane product codes 1\n12345670 1\n");
  };
  auto withForeignTable = [&] {
    freshFixture();
    writeText(data(kProductCodesFileName), "korvane product codes 2\n");
  };
  auto withTableOfNoRecord = [&] {
    freshFixture();
    writeText(data(kProductCodesFileName), kExportedTable);
  };
  auto withTableAFolder = [&] {
    freshFixture();
    std::filesystem::create_directory(data(kProductCodesFileName));
  };
  auto withTableTooLong = [&] {
    freshFixture();
    writeText(data(kProductCodesFileName), std::string(kMaxProductCodeTableLength + 1, '\n'));
  };
  auto withASoldOutRecord = [&] {
    freshFixture();
    writeBytes(data("data1.dat"), recordBytes({record(1, U"可乐", 500, 3, 24, 88, 1001),
                                               record(2, U"可乐", 500, 3, 0, 88, 1001),
                                               record(9, U"茶", 500, 3, 0, 88, 1003)}));
  };
  auto withAClosedStockBook = [&] {
    withASoldOutRecord();
    ASSERT_EQ(runIn("LANG=C", {"--new-stock-book"}).status, 0);
  };
  auto fixture = [&] { freshFixture(); };
  auto noDataFolder = [&] { std::filesystem::remove_all(dataFolder_); };
  auto emptyDataFolder = [&] {
    std::filesystem::remove_all(dataFolder_);
    std::filesystem::create_directories(dataFolder_);
  };

  struct Case {
    const char* name;
    std::function<void()> prepare;
    std::vector<std::string> arguments;
    bool whileKorvaneRuns = false;
  };
  for (const Case& c : std::vector<Case>{
           {"help", fixture, {"--help"}},
           {"version", fixture, {"--version"}},
           {"check of a clean folder", fixture, {"--check"}},
           {"check of every kind of damage", damaged, {"--check"}},
           {"check of no data folder", noDataFolder, {"--check"}},
           {"check of a closed sales book", withAClosedBook, {"--check"}},
           {"export", withPartialStock, {"--export-csv", scratch_.file("csv")}},
           {"check of a table of every fault", withTableOfEveryFault, {"--check"}},
           {"check of a table cut short", withTableCutShort, {"--check"}},
           {"check of a table of another version", withForeignTable, {"--check"}},
           {"check of a table whose codes no record carries", withTableOfNoRecord, {"--check"}},
           {"check of a folder in the table's place", withTableAFolder, {"--check"}},
           {"check of a table too long", withTableTooLong, {"--check"}},
           {"export of a table", withTableOfNoRecord, {"--export-csv", scratch_.file("csv")}},
           {"export of a damaged table",
            withTableOfEveryFault,
            {"--export-csv", scratch_.file("csv")}},
           {"export of a closed sales book",
            withAClosedBook,
            {"--export-csv", scratch_.file("csv")}},
           {"export while a press is left half done",
            withJournal,
            {"--export-csv", scratch_.file("csv")}},
           {"backup", fixture, {"--backup-to", usb}},
           {"backup the system refuses", fixture, {"--backup-to", "/dev/null/usb"}},
           {"backup of no data folder", noDataFolder, {"--backup-to", usb}},
           {"backup of no data file", emptyDataFolder, {"--backup-to", usb}},
           {"backup to a stick not mounted",
            fixture,
            {"--backup-to", scratch_.file("media/usb/korvane")}},
           {"backup into the data folder", fixture, {"--backup-to", dataFolder_ + "/copy"}},
           {"new sales book", fixture, {"--new-sales-book"}},
           {"new sales book of no sales", withNoSales, {"--new-sales-book"}},
           {"new sales book of no data folder", noDataFolder, {"--new-sales-book"}},
           {"new sales book while Korvane runs", fixture, {"--new-sales-book"}, true},
           {"new sales book while a press is left half done", withJournal, {"--new-sales-book"}},
           {"new stock book", withASoldOutRecord, {"--new-stock-book"}},
           {"new stock book of nothing to free", fixture, {"--new-stock-book"}},
           {"new stock book of no data folder", noDataFolder, {"--new-stock-book"}},
           {"new stock book while Korvane runs", withASoldOutRecord, {"--new-stock-book"}, true},
           {"new stock book while a press is left half done", withJournal, {"--new-stock-book"}},
           {"check of a closed stock book", withAClosedStockBook, {"--check"}},
           {"export of a closed stock book",
            withAClosedStockBook,
            {"--export-csv", scratch_.file("csv")}},
           {"takings", fixture, {"--takings", "2026-01-01", "2026-01-09"}},
           {"takings of no day", fixture, {"--takings", "2026-02-30"}},
           {"takings of three days",
            fixture,
            {"--takings", "2026-01-01", "2026-01-02", "2026-01-03"}},
           {"takings the wrong way round", fixture, {"--takings", "2026-01-02", "2026-01-01"}},
           {"takings of a day to come", fixture, {"--takings", "2026-01-01", "2999-01-01"}},
           {"takings of no data folder", noDataFolder, {"--takings"}},
           {"restore from a folder", withUsbCopy, {"--restore", usb}},
           {"restore of a day without backup", fixture, {"--restore", "2026-01-03"}},
           {"restore of neither day nor folder", fixture, {"--restore", "nowhere"}},
           {"restore of a backup lacking a file", withHalfADay, {"--restore", "2026-01-02"}},
           {"restore while Korvane runs", withUsbCopy, {"--restore", usb}, true},
           {"unknown option", fixture, {"--bogus"}},
           {"stray argument", fixture, {"stray"}},
           {"missing value", fixture, {"--backup-to"}},
           {"empty value", fixture, {"--backup-to="}},
           {"two verbs", fixture, {"--check", "--export-csv", usb}},
           {"a verb twice", fixture, {"--check", "--check"}},
           {"the windows without a desktop", fixture, {}},
       }) {
    int status[2] = {};
    for (const bool chinese : {false, true}) {
      c.prepare();
      std::unique_ptr<FileLock> running;
      if (c.whileKorvaneRuns)
        running = posixFileSystem().tryLock(dataFolder_ + "/" + kLockFileName);
      const Ran ran = runIn(chinese ? "LANG=zh_CN.UTF-8" : "LANG=C", c.arguments);
      const std::string said = ran.out + ran.err;
      status[chinese] = ran.status;
      EXPECT_FALSE(said.empty()) << c.name;
      if (chinese) {
        EXPECT_TRUE(holdsChinese(said)) << c.name << ":\n" << said;
        EXPECT_EQ(englishWordsIn(said), "") << c.name << ":\n" << said;
      } else {
        EXPECT_FALSE(holdsChinese(said)) << c.name << ":\n" << said;
      }
    }
    EXPECT_EQ(status[0], status[1]) << c.name;
  }

  const Ran noHome = runWith({"--check"}, {"HOME=", "XDG_DATA_HOME=relative", "LANG=zh_CN.UTF-8"});
  EXPECT_EQ(noHome.err, std::string("korvane: ") + kNoDataFolderMessage + "\n");
}

// What the Chinese says, pinned for a report and for an error of the store: the error's name,
// what it concerns and the reason, each in Chinese, as the English says them in English.
TEST_F(CommandLineLanguageTest, TheCheckAndAStoreErrorReadInChineseAsInEnglish) {
  freshFixture();
  const Ran check = runIn("LANG=zh_CN.UTF-8", {"--check"});
  EXPECT_EQ(check.out, "数据文件夹：" + dataFolder_ +
                           "\n"
                           "库存文件 data1.dat：2 条记录（44 字节）\n"
                           "销售文件 dat2.dat：1 条记录（22 字节）\n"
                           "没有问题。\n"
                           "库存：数量大于零的 2 条记录共 36 件，价值 108（单价 × 数量）\n"
                           "还没用过的进货号：32767 个中的 32765 个\n");

  const std::string day = dataFolder_ + "/backups/2026-01-02";
  std::filesystem::create_directories(day);
  writeBytes(day + "/data1.dat", {});
  EXPECT_EQ(runIn("LANG=zh_CN.UTF-8", {"--restore", "2026-01-02"}).err,
            "korvane: 路径未找到：" + day +
                "/dat2.dat（备份中缺少这个文件）\n"
                "korvane: 恢复没有进行：数据文件和恢复之前一样。\n");
  EXPECT_EQ(
      runIn("LANG=C", {"--restore", "2026-01-02"}).err,
      "korvane: path not found: " + day +
          "/dat2.dat (the backup lacks this file)\n"
          "korvane: the restore did not happen: the data files are as they were before it.\n");
  EXPECT_EQ(
      runIn("LANG=zh_CN.UTF-8", {"--backup-to", "/dev/null/usb"}).err,
      "korvane: 路径未找到：/dev/null（没有这个文件夹，U 盘也许没有插上：只会新建最后一层文件夹 "
      "/dev/null/usb；什么也没有写）\n");
  EXPECT_EQ(
      runIn("LANG=C", {"--backup-to", "/dev/null/usb"}).err,
      "korvane: path not found: /dev/null (no such folder, so the USB stick may not be "
      "plugged in: only the last folder, /dev/null/usb, is ever made; nothing was written)\n");
}

}  // namespace
}  // namespace korvane
