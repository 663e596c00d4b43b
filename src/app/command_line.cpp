#include "app/command_line.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstdio>
#include <string>
#include <variant>
#include <vector>

#include "store/backup.h"
#include "store/csv_export.h"
#include "store/data_check.h"
#include "store/data_folder_path.h"
#include "store/file.h"
#include "store/journal.h"
#include "store/replace_plan.h"
#include "store/sales_book.h"
#include "store/stock_worth.h"
#include "store/store.h"
#include "store/store_error.h"
#include "store/takings.h"
#include "store/verified_copy.h"

#ifndef KORVANE_VERSION
#error "KORVANE_VERSION is set by the build from the project's version"
#endif

namespace korvane {
namespace {

constexpr int kDone = 0;
constexpr int kFailed = 1;
constexpr int kNotUnderstood = 2;

// Paths are printed as the bytes they are, so a GBK folder name reaches the terminal unchanged.
void print(const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
}

void printError(const std::string& text) {
  std::fflush(stdout);
  const std::string line = "korvane: " + text + "\n";
  std::fwrite(line.data(), 1, line.size(), stderr);
}

std::string sizeText(std::uint64_t length) {
  return std::to_string(length) + (length == 1 ? " byte" : " bytes");
}

std::string recordsText(std::uint64_t length) {
  const std::uint64_t records = length / kRecordSize;
  std::string text = std::to_string(records) + (records == 1 ? " record" : " records");
  if (length % kRecordSize != 0)
    text += " and a partial record of " + sizeText(length % kRecordSize);
  return text;
}

std::string copyLine(const FileCopy& copy) {
  std::string line =
      "  " + copy.path + "  " + sizeText(copy.length) + ", " + recordsText(copy.length);
  if (copy.sourceMissing)
    line +=
        " (there was no " + std::string(dataFileName(copy.file)) + ": an empty file stands for it)";
  return line + "\n";
}

// The value given to --name, as the bytes of the argument: Qt would decode it, and a path that is
// not UTF-8 would then name another folder. The parser has accepted the command line already, so
// the value is either "--name=value" or the argument after "--name".
std::string rawValue(const std::vector<std::string>& arguments, const std::string& name) {
  const std::string option = "--" + name;
  for (std::size_t i = 1; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (argument == "--") break;
    if (argument.rfind(option + "=", 0) == 0) return argument.substr(option.size() + 1);
    if (argument == option && i + 1 < arguments.size()) return arguments[i + 1];
  }
  return {};
}

// Why a verb refuses while a cut-off press's journal is in the data folder.
std::string pressLeftRefusal(const std::string& dataFolder) {
  return "a press that was cut off left its journal in " + dataFolder +
         ": start Korvane once first, so that it undoes the press. Nothing was changed.";
}

// A verb that reads or replaces the data files refuses while an earlier run left them half done:
// a press cut off with its journal, or a restore cut off with its plan. Only a start of Korvane
// undoes such a press, and a half-done restore would be copied as it stands. True when refused.
bool refusedWhileHalfDone(FileSystem& fileSystem, const std::string& dataFolder) {
  if (journalLeft(fileSystem, dataFolder)) {
    printError(pressLeftRefusal(dataFolder));
    return true;
  }
  if (replacementLeft(fileSystem, dataFolder)) {
    printError("a restore that was cut off is not yet finished in " + dataFolder +
               ": start Korvane once first, so that it finishes or undoes it. Nothing was "
               "changed.");
    return true;
  }
  return false;
}

int backUpTo(FileSystem& fileSystem, const std::string& dataFolder, const std::string& folder) {
  if (fileSystem.inspect(dataFolder).kind == PathKind::Missing) {
    printError("there is no data folder " + dataFolder +
               ": nothing to back up. Nothing was written.");
    return kFailed;
  }
  if (missingDataFiles(fileSystem, dataFolder).size() == kDataFiles.size()) {
    printError("neither data1.dat nor dat2.dat is in " + dataFolder +
               ": nothing to back up. Nothing was written.");
    return kFailed;
  }
  if (writesIntoDataFolder(fileSystem, dataFolder, folder)) {
    printError("'" + folder + "' is the data folder " + dataFolder +
               ", lies inside it or holds its data files: a backup must go to another folder. "
               "Nothing was written.");
    return kFailed;
  }
  if (refusedWhileHalfDone(fileSystem, dataFolder)) return kFailed;
  const std::vector<FileCopy> copies = copyDataFiles(fileSystem, dataFolder, folder, localTimeNow);
  print("Copied the data files of " + dataFolder + " into " + folder +
        ", each read back and verified:\n");
  for (const FileCopy& copy : copies) print(copyLine(copy));
  return kDone;
}

// What settling a restore an earlier run left did, told before the verb goes on. A new sales
// book's step finished or undone is told with its book, which is settled next
// (tellSalesBookSettlement).
void tellSettlement(const Settlement& settled) {
  if (settled.step == ReplaceStep::NewSalesBook &&
      (settled.outcome == Settlement::Outcome::Finished ||
       settled.outcome == Settlement::Outcome::Undone))
    return;
  switch (settled.outcome) {
    case Settlement::Outcome::NothingLeft:
      return;
    case Settlement::Outcome::Finished:
      print(
          "A restore that was cut off has been finished first: both data files now come from "
          "the backup it restored.\n");
      return;
    case Settlement::Outcome::Undone:
      print(
          "A restore that was cut off has been undone first: both data files are as they were "
          "before it.\n");
      return;
    case Settlement::Outcome::SetAside:
      print(
          "A restore that was cut off could be neither finished nor undone, since its plan is "
          "damaged or the data files have changed since; its plan was set aside as " +
          settled.setAsidePath + ".\n");
      return;
  }
}

// What settling a new sales book an earlier run left half done did, told before the verb goes on.
void tellSalesBookSettlement(const SalesBookSettlement& settled) {
  switch (settled.outcome) {
    case SalesBookSettlement::Outcome::NothingLeft:
      return;
    case SalesBookSettlement::Outcome::Closed:
      print("A new sales book that was cut off has been finished first: the book closed then is " +
            settled.folder + ".\n");
      return;
    case SalesBookSettlement::Outcome::Dropped:
      print(
          "A new sales book that was cut off before it emptied the sales file has been undone "
          "first.\n");
      return;
    case SalesBookSettlement::Outcome::Kept:
      print(
          "A new sales book that was cut off could be neither finished nor undone, since the "
          "sales file has changed since; its copies stay in " +
          settled.folder + ".\n");
      return;
  }
}

int restore(FileSystem& fileSystem, const std::string& dataFolder, const std::string& dayOrFolder) {
  const std::string source = restoreSource(dataFolder, dayOrFolder);
  if (fileSystem.inspect(source).kind == PathKind::Missing) {
    printError(
        (isDayName(dayOrFolder)
             ? "there is no backup of " + dayOrFolder + " in " + DataFolder(dataFolder).backups()
             : "'" + dayOrFolder + "' is neither a day (YYYY-MM-DD) nor a folder") +
        ". Nothing was changed.");
    return kFailed;
  }
  createFolderDurably(fileSystem, dataFolder);
  const std::unique_ptr<FileLock> lock = fileSystem.tryLock(DataFolder(dataFolder).lock());
  if (!lock) {
    printError("Korvane is running on " + dataFolder + ": quit it first. Nothing was changed.");
    return kFailed;
  }
  tellSettlement(settleReplacement(fileSystem, dataFolder));
  if (refusedWhileHalfDone(fileSystem, dataFolder)) return kFailed;
  // A new sales book cut off is settled against the sales file it left, before that is replaced.
  tellSalesBookSettlement(settleSalesBook(fileSystem, dataFolder));

  Restore done;
  try {
    done = restoreBackup(fileSystem, dataFolder, source, localTimeNow);
  } catch (const StoreError& error) {
    printError(error.what());
    printError(replacementLeft(fileSystem, dataFolder)
                   ? "the restore is left half done: the next start of Korvane or the next "
                     "--restore finishes or undoes it."
                   : "the restore did not happen: the data files are as they were before it.");
    return kFailed;
  }
  print("Saved the data files as they were into " + done.savedTo + ":\n");
  for (const FileCopy& copy : done.saved) print(copyLine(copy));
  print("Restored the data files from " + done.source + ":\n");
  for (const FileCopy& copy : done.restored) print(copyLine(copy));
  if (done.unchecked)
    print("  " + done.source +
          " holds no manifest (filled by hand?): the copies were restored "
          "as they are, unchecked.\n");
  return kDone;
}

int exportCsvTo(FileSystem& fileSystem, const std::string& dataFolder, const std::string& folder) {
  if (refusedWhileHalfDone(fileSystem, dataFolder)) return kFailed;
  for (const CsvExport& done : exportCsv(fileSystem, dataFolder, folder)) {
    std::string line = "Wrote " + done.path + ": " + std::to_string(done.rows) +
                       (done.rows == 1 ? " record" : " records");
    if (done.sourceMissing) line += " (there is no " + std::string(dataFileName(done.file)) + ")";
    if (done.shape.partialBytes != 0)
      line += "; left out: a partial trailing record of " + sizeText(done.shape.partialBytes);
    if (done.shape.beyondLastRecord())
      line += "; left out: " + std::to_string(done.shape.wholeRecords - kMaxRecordNumber) +
              " records past record 32767";
    print(line + "\n");
  }
  for (const std::string& book : unfinishedSalesBooksOf(fileSystem, dataFolder))
    print("Left out: the sales book " + book + ", left half done (" + kUnfinishedBookMarker +
          " is there): start Korvane once, then export again\n");
  return kDone;
}

int check(FileSystem& fileSystem, const std::string& dataFolder) {
  if (fileSystem.inspect(dataFolder).kind == PathKind::Missing) {
    printError("there is no data folder " + dataFolder + ": nothing to check.");
    return kFailed;
  }
  const DataFolderCheck found = checkDataFolder(fileSystem, dataFolder);
  print(describeCheck(found));
  if (found.stock.unreadable.empty())
    print(describeStockWorth(
        stockWorthOf(fileSystem, DataFolder(dataFolder).dataFile(DataFile::Stock))));
  return found.anythingFound() ? kFailed : kDone;
}

int newSalesBook(FileSystem& fileSystem, const std::string& dataFolder) {
  const NewSalesBookRun run = runNewSalesBook(fileSystem, dataFolder, localTimeNow);
  tellSettlement(run.settledStep);
  tellSalesBookSettlement(run.settledBook);
  switch (run.refused) {
    case NewSalesBookRun::Refused::No:
      break;
    case NewSalesBookRun::Refused::NoDataFolder:
      printError("there is no data folder " + dataFolder +
                 ": no sales to close. Nothing was "
                 "changed.");
      return kFailed;
    case NewSalesBookRun::Refused::Running:
      printError("Korvane is running on " + dataFolder + ": quit it first. Nothing was changed.");
      return kFailed;
    case NewSalesBookRun::Refused::PressLeft:
      printError(pressLeftRefusal(dataFolder));
      return kFailed;
    case NewSalesBookRun::Refused::StepLeft:
      printError("a step that was cut off could not be settled in " + dataFolder +
                 ": start Korvane once first. Nothing was changed.");
      return kFailed;
    case NewSalesBookRun::Refused::Failed:
      printError(std::string(run.error->what()) +
                 (replacementLeft(fileSystem, dataFolder)
                      ? "\nThe next start of Korvane finishes or undoes what was begun."
                      : "\nThe sales file was not changed."));
      return kFailed;
  }
  print("Closed the sales book of " + std::to_string(run.sales) +
        (run.sales == 1 ? " sale" : " sales") + " as " + run.done.closed.folder +
        ", each copy read back and verified:\n");
  for (const FileCopy& copy : run.done.copies) print(copyLine(copy));
  print("Started an empty sales file " + DataFolder(dataFolder).dataFile(DataFile::Sales) +
        ": the next sale is number 1.\n");
  if (run.done.markerLeft)
    print(
        "The book's mark of being unfinished could not be removed; the next start of Korvane "
        "removes it, and until then --export-csv and --check leave the book out.\n");
  return kDone;
}

// The days --takings is given: FROM and TO, each today when not given.
struct TakingsDays {
  CalendarDay from;
  CalendarDay to;
  CalendarDay today;
};

// The days of --takings from its arguments, or the exit status of a refusal, told.
std::variant<TakingsDays, int> takingsDays(const QStringList& arguments) {
  const LocalTime now = localTimeNow();
  TakingsDays days;
  days.today = {now.year, now.month, now.day};
  if (arguments.size() > 2) {
    printError("--takings takes at most two days, FROM and TO\nTry 'korvane --help'.");
    return kNotUnderstood;
  }
  std::vector<CalendarDay> given;
  for (const QString& argument : arguments) {
    const std::string text = argument.toStdString();
    const std::optional<CalendarDay> day = parseCalendarDay(text);
    if (!day) {
      printError("'" + text + "' is not a day of the calendar (YYYY-MM-DD)\nTry 'korvane --help'.");
      return kNotUnderstood;
    }
    given.push_back(*day);
  }
  days.from = given.empty() ? days.today : given[0];
  days.to = given.size() < 2 ? days.today : given[1];
  // A day after today is told first: TO is today when only FROM is given.
  for (const CalendarDay& day : given) {
    if (days.today < day) {
      printError(calendarDayName(day) + " lies after today, " + calendarDayName(days.today) +
                 ". Nothing was counted.");
      return kFailed;
    }
  }
  if (days.to < days.from) {
    printError(calendarDayName(days.to) + " comes before " + calendarDayName(days.from) +
               ": give the earlier day first");
    return kNotUnderstood;
  }
  return days;
}

int takings(FileSystem& fileSystem, const std::string& dataFolder, const TakingsDays& days) {
  print("Takings of " + dataFolder + " (unitPrice x quantity of each sale, as it stands now):\n");
  print(describeTakings(takingsOf(fileSystem, dataFolder, days.from, days.to, days.today)));
  return kDone;
}

struct Verbs {
  QCommandLineOption backupTo{QStringLiteral("backup-to"),
                              QStringLiteral("Copy both data files into <folder> (a USB stick, "
                                             "say), each read back and verified, then exit."),
                              QStringLiteral("folder")};
  QCommandLineOption restore{
      QStringLiteral("restore"),
      QStringLiteral("Put the backup of <day> (YYYY-MM-DD, kept in the data folder's backups) or "
                     "the copies in <folder> in place of the data files, after saving the files "
                     "as they are into backups/before-restore-<date-time>; both files are replaced "
                     "as one step. Refused while Korvane runs."),
      QStringLiteral("day|folder")};
  QCommandLineOption exportCsv{QStringLiteral("export-csv"),
                               QStringLiteral("Write stock.csv and sales.csv (UTF-8, RFC 4180) "
                                              "into <folder>. The data files are only read."),
                               QStringLiteral("folder")};
  QCommandLineOption check{QStringLiteral("check"),
                           QStringLiteral("Check both data files and say what is wrong. Exit "
                                          "status 0 when nothing is, 1 otherwise. Changes "
                                          "nothing.")};
  QCommandLineOption newSalesBook{
      QStringLiteral("new-sales-book"),
      QStringLiteral("Close the sales file as a book, kept for good in "
                     "backups/sales-books/<date-time> with the stock file of that moment, and "
                     "start an empty one: sale numbers start again at 1. One step, done or not "
                     "done even when cut off. Refused while Korvane runs.")};
  QCommandLineOption takings{
      QStringLiteral("takings"),
      QStringLiteral("Print the sales, pieces and amount of each day from FROM to TO (YYYY-MM-DD, "
                     "each today when not given), as the daily backups mark them: korvane "
                     "--takings [FROM [TO]]. A day whose backups do not show it is not known.")};
};

}  // namespace

std::optional<int> runCommandLine(int argc, char** argv) {
  if (argc <= 1) return std::nullopt;
  const std::vector<std::string> arguments(argv, argv + argc);

  QCoreApplication application(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("korvane"));
  QCoreApplication::setApplicationVersion(QStringLiteral(KORVANE_VERSION));

  QCommandLineParser parser;
  parser.setApplicationDescription(
      QStringLiteral(
          "Korvane, bookkeeping for a shop. Without options it opens its main menu. The data files "
          "data1.dat and dat2.dat lie in $XDG_DATA_HOME/korvane (normally ~/.local/share/korvane); "
          "the backup of each day in its backups folder, for %1 days.")
          .arg(kBackupDaysKept));
  const QCommandLineOption help = parser.addHelpOption();
  const QCommandLineOption version = parser.addVersionOption();
  const Verbs verbs;
  parser.addOptions({verbs.backupTo, verbs.restore, verbs.exportCsv, verbs.check});
  parser.addOption(verbs.takings);
  parser.addOption(verbs.newSalesBook);

  if (!parser.parse(QCoreApplication::arguments())) {
    printError(parser.errorText().toStdString() + "\nTry 'korvane --help'.");
    return kNotUnderstood;
  }
  if (parser.isSet(help) || parser.isSet(QStringLiteral("help-all"))) {
    // "Usage: korvane", whatever path the program was started by.
    QString text = parser.helpText();
    text.replace(0, text.indexOf(QLatin1Char('\n')), QStringLiteral("Usage: korvane [options]"));
    print(text.toStdString());
    return kDone;
  }
  if (parser.isSet(version)) {
    print(std::string("korvane ") + KORVANE_VERSION +
          "\nLicense GPL-3.0-or-later: GNU GPL version 3 or later "
          "<https://www.gnu.org/licenses/gpl-3.0.html>\n");
    return kDone;
  }
  // The days of --takings are its positional arguments; no other verb takes any.
  if (!parser.positionalArguments().isEmpty() && !parser.isSet(verbs.takings)) {
    printError("unexpected argument '" + parser.positionalArguments().first().toStdString() +
               "'\nTry 'korvane --help'.");
    return kNotUnderstood;
  }
  for (const QCommandLineOption* verb : {&verbs.backupTo, &verbs.restore, &verbs.exportCsv,
                                         &verbs.check, &verbs.takings, &verbs.newSalesBook}) {
    const QString name = verb->names().first();
    if (parser.optionNames().count(name) > 1) {
      printError("--" + name.toStdString() +
                 " is given more than once: give it once\nTry "
                 "'korvane --help'.");
      return kNotUnderstood;
    }
  }
  const int verbCount = parser.isSet(verbs.backupTo) + parser.isSet(verbs.restore) +
                        parser.isSet(verbs.exportCsv) + parser.isSet(verbs.check) +
                        parser.isSet(verbs.takings) + parser.isSet(verbs.newSalesBook);
  if (verbCount == 0) return std::nullopt;
  if (verbCount > 1) {
    printError(
        "give one of --backup-to, --restore, --export-csv, --check, --takings and "
        "--new-sales-book at a time");
    return kNotUnderstood;
  }

  const std::optional<std::string> dataFolder = dataFolderPathFromEnvironment();
  if (!dataFolder) {
    printError("no data folder: neither XDG_DATA_HOME nor HOME is set to an absolute path");
    return kFailed;
  }
  const char* const valueNames[] = {"backup-to", "restore", "export-csv"};
  for (const char* name : valueNames) {
    if (parser.isSet(QString::fromLatin1(name)) && rawValue(arguments, name).empty()) {
      printError(std::string("--") + name + " needs a value\nTry 'korvane --help'.");
      return kNotUnderstood;
    }
  }

  std::optional<TakingsDays> days;
  if (parser.isSet(verbs.takings)) {
    const std::variant<TakingsDays, int> asked = takingsDays(parser.positionalArguments());
    if (const int* refused = std::get_if<int>(&asked)) return *refused;
    days = std::get<TakingsDays>(asked);
  }

  FileSystem& fileSystem = posixFileSystem();
  try {
    if (days) return takings(fileSystem, *dataFolder, *days);
    if (parser.isSet(verbs.newSalesBook)) return newSalesBook(fileSystem, *dataFolder);
    if (parser.isSet(verbs.backupTo))
      return backUpTo(fileSystem, *dataFolder, rawValue(arguments, "backup-to"));
    if (parser.isSet(verbs.restore))
      return restore(fileSystem, *dataFolder, rawValue(arguments, "restore"));
    if (parser.isSet(verbs.exportCsv))
      return exportCsvTo(fileSystem, *dataFolder, rawValue(arguments, "export-csv"));
    return check(fileSystem, *dataFolder);
  } catch (const StoreError& error) {
    printError(error.what());
    return kFailed;
  }
}

}  // namespace korvane
