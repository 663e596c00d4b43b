#include "app/command_line.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstdio>
#include <string>
#include <variant>
#include <vector>

#include "app/cli_texts.h"
#include "app/help_text.h"
#include "base/calendar_day.h"
#include "base/message.h"
#include "base/store_error.h"
#include "disk/data_folder_path.h"
#include "disk/file.h"
#include "guards/backup_pair.h"
#include "guards/day_backup.h"
#include "guards/replace_plan.h"
#include "guards/restore.h"
#include "guards/sales_book.h"
#include "guards/sales_book_run.h"
#include "guards/settle.h"
#include "guards/verified_copy.h"
#include "press/journal.h"
#include "press/store.h"
#include "readouts/csv_export.h"
#include "readouts/data_check.h"
#include "readouts/stock_worth.h"
#include "readouts/takings.h"

#ifndef KORVANE_VERSION
#error "KORVANE_VERSION is set by the build from the project's version"
#endif

namespace korvane {
namespace {

constexpr int kDone = 0;
constexpr int kFailed = 1;
constexpr int kNotUnderstood = 2;

// What every refusal of a command line not understood ends with.
constexpr char kTryHelp[] = KORVANE_TEXT("korvane", "Try 'korvane --help'.");

// Paths are printed as the bytes they are, so a GBK folder name reaches the terminal unchanged.
void print(const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
}

void printError(const std::string& text) {
  std::fflush(stdout);
  const std::string line = "korvane: " + text + "\n";
  std::fwrite(line.data(), 1, line.size(), stderr);
}

// The verbs' output and errors, each said whole in the command line's language.
class Say {
 public:
  explicit Say(const CommandLineTexts& texts) : texts_(texts) {}

  std::string text(const Message& message) const { return korvane::say(message, texts_); }
  void line(const Message& message) const { print(korvane::say(message, texts_) + "\n"); }
  void lines(const Report& report) const { print(korvane::say(report, texts_)); }
  void error(const Message& message) const { printError(korvane::say(message, texts_)); }
  void error(const StoreError& error) const { this->error(error.message()); }
  // A command line not understood: what is wrong, then where to look.
  void notUnderstood(const Message& message) const {
    printError(korvane::say(message, texts_) + "\n" + texts_.text(kTryHelp));
  }

 private:
  const CommandLineTexts& texts_;
};

// The records a file of `length` bytes holds, and the partial record after them.
Message recordsOfLength(std::uint64_t length) {
  const Message whole = recordCount(length / kRecordSize);
  if (length % kRecordSize == 0) return whole;
  return Message::of(KORVANE_TEXT("korvane", "%1 and a partial record of %2"), whole,
                     byteCount(length % kRecordSize));
}

Message copyLine(const FileCopy& copy) {
  if (copy.sourceMissing)
    return Message::of(
        KORVANE_TEXT("korvane", "  %1  %2, %3 (there was no %4: an empty file stands for it)"),
        copy.path, byteCount(copy.length), recordsOfLength(copy.length), dataFileName(copy.file));
  return Message::of(KORVANE_TEXT("korvane", "  %1  %2, %3"), copy.path, byteCount(copy.length),
                     recordsOfLength(copy.length));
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

// A verb that reads or replaces the data files refuses while an earlier run left them half done:
// a press cut off with its journal, or a restore cut off with its plan. Only a start of Korvane
// undoes such a press, and a half-done restore would be copied as it stands. True when refused.
bool refusedWhileHalfDone(const Say& say, FileSystem& fileSystem, const std::string& dataFolder) {
  const HalfDone left = halfDone(fileSystem, dataFolder);
  if (left.press || left.step)
    say.error(Message::of(left.press ? kPressLeftRefusal : kRestoreLeftRefusal, dataFolder));
  return left.press || left.step;
}

int backUpTo(const Say& say, FileSystem& fileSystem, const std::string& dataFolder,
             const std::string& folder, const Clock& clock) {
  if (fileSystem.inspect(dataFolder).kind == PathKind::Missing) {
    say.error(Message::of(KORVANE_TEXT("korvane",
                                       "there is no data folder %1: nothing to back up. Nothing "
                                       "was written."),
                          dataFolder));
    return kFailed;
  }
  if (missingDataFiles(fileSystem, dataFolder).size() == kDataFiles.size()) {
    say.error(Message::of(KORVANE_TEXT("korvane",
                                       "neither data1.dat nor dat2.dat is in %1: nothing to back "
                                       "up. Nothing was written."),
                          dataFolder));
    return kFailed;
  }
  if (writesIntoDataFolder(fileSystem, dataFolder, folder)) {
    say.error(Message::of(KORVANE_TEXT("korvane",
                                       "'%1' is the data folder %2, lies inside it or holds its "
                                       "data files: a backup must go to another folder. Nothing "
                                       "was written."),
                          folder, dataFolder));
    return kFailed;
  }
  if (refusedWhileHalfDone(say, fileSystem, dataFolder)) return kFailed;
  const FolderBackup backup = backUpToFolder(fileSystem, dataFolder, folder, clock);
  say.line(Message::of(
      KORVANE_TEXT("korvane", "Copied the data files of %1 into %2, each read back and verified:"),
      dataFolder, folder));
  for (const FileCopy& copy : backup.copies) say.line(copyLine(copy));
  if (backup.onTheDataFoldersFileSystem)
    say.error(Message::of(KORVANE_TEXT("korvane",
                                       "warning: %1 lies on the same disk as the data folder %2, "
                                       "so this copy is lost with it. If it is to be on a USB "
                                       "stick, the stick is not mounted there."),
                          folder, dataFolder));
  return kDone;
}

int restore(const Say& say, FileSystem& fileSystem, const std::string& dataFolder,
            const std::string& dayOrFolder, const Clock& clock) {
  const std::string source = restoreSource(dataFolder, dayOrFolder);
  if (fileSystem.inspect(source).kind == PathKind::Missing) {
    say.error(
        isDayName(dayOrFolder)
            ? Message::of(
                  KORVANE_TEXT("korvane", "there is no backup of %1 in %2. Nothing was changed."),
                  dayOrFolder, DataFolder(dataFolder).backups())
            : Message::of(KORVANE_TEXT("korvane",
                                       "'%1' is neither a day (YYYY-MM-DD) nor a folder. "
                                       "Nothing was changed."),
                          dayOrFolder));
    return kFailed;
  }
  createFolderDurably(fileSystem, dataFolder);
  // A new sales book cut off is settled against the sales file it left, before that is replaced.
  const Settled settled = takeLockAndSettle(fileSystem, dataFolder, CutOffPress::Refuse, clock);
  if (settled.refused == Settled::Refused::Running) {
    say.error(refusalOf(settled, dataFolder));
    return kFailed;
  }
  for (const Message& told : toldOf(settled)) say.line(told);
  if (refusedWhileHalfDone(say, fileSystem, dataFolder)) return kFailed;
  if (settled.bookError) throw *settled.bookError;

  Restore done;
  try {
    done = restoreBackup(fileSystem, dataFolder, source, clock);
  } catch (const StoreError& error) {
    say.error(error);
    say.error(Message::of(halfDone(fileSystem, dataFolder).step
                              ? KORVANE_TEXT("korvane",
                                             "the restore is left half done: the next start of "
                                             "Korvane or the next --restore finishes or undoes it.")
                              : KORVANE_TEXT("korvane",
                                             "the restore did not happen: the data files are as "
                                             "they were before it.")));
    return kFailed;
  }
  say.line(Message::of(KORVANE_TEXT("korvane", "Saved the data files as they were into %1:"),
                       done.savedTo));
  for (const FileCopy& copy : done.saved) say.line(copyLine(copy));
  say.line(Message::of(KORVANE_TEXT("korvane", "Restored the data files from %1:"), done.source));
  for (const FileCopy& copy : done.restored) say.line(copyLine(copy));
  if (done.unchecked)
    say.line(Message::of(KORVANE_TEXT("korvane",
                                      "  %1 holds no manifest (filled by hand?): the copies were "
                                      "restored as they are, unchecked."),
                         done.source));
  return kDone;
}

Message exportLine(const CsvExport& done) {
  Message line =
      Message::of(KORVANE_TEXT("korvane", "Wrote %1: %2"), done.path, recordCount(done.rows));
  if (done.sourceMissing)
    line =
        Message::of(KORVANE_TEXT("korvane", "%1 (there is no %2)"), line, dataFileName(done.file));
  if (done.shape.partialBytes != 0)
    line = Message::of(KORVANE_TEXT("korvane", "%1; left out: a partial trailing record of %2"),
                       line, byteCount(done.shape.partialBytes));
  if (done.shape.beyondLastRecord())
    line = Message::of(KORVANE_TEXT("korvane", "%1; left out: %2 past record 32767"), line,
                       recordCount(done.shape.wholeRecords - kMaxRecordNumber));
  return line;
}

int exportCsvTo(const Say& say, FileSystem& fileSystem, const std::string& dataFolder,
                const std::string& folder, const Clock& clock) {
  if (refusedWhileHalfDone(say, fileSystem, dataFolder)) return kFailed;
  for (const CsvExport& done : exportCsv(fileSystem, dataFolder, folder, clock))
    say.line(exportLine(done));
  for (const std::string& notOwn : ownFoldersThatAreNot(fileSystem, dataFolder))
    say.line(Message::of(KORVANE_TEXT("korvane",
                                      "Left out: the closed sales books, since %1 is a link or "
                                      "something else, not Korvane's own folder"),
                         notOwn));
  for (const UnfinishedSalesBook& book : unfinishedSalesBooksOf(fileSystem, dataFolder))
    say.line(
        book.left == UnfinishedSalesBook::Left::TheNextStartSettlesIt
            ? Message::of(KORVANE_TEXT("korvane",
                                       "Left out: the sales book %1, left half done (%2 is there): "
                                       "start Korvane once, then export again"),
                          book.name, kUnfinishedBookMarker)
            : Message::of(
                  KORVANE_TEXT("korvane",
                               "Left out: the sales book %1, left half done (%2 is there): %3"),
                  book.name, kUnfinishedBookMarker, adviceOn(book)));
  return kDone;
}

int check(const Say& say, FileSystem& fileSystem, const std::string& dataFolder) {
  if (fileSystem.inspect(dataFolder).kind == PathKind::Missing) {
    say.error(Message::of(KORVANE_TEXT("korvane", "there is no data folder %1: nothing to check."),
                          dataFolder));
    return kFailed;
  }
  const DataFolderCheck found = checkDataFolder(fileSystem, dataFolder);
  say.lines(describeCheck(found));
  if (!found.stock.unreadable)
    say.lines(describeStockWorth(
        stockWorthOf(fileSystem, DataFolder(dataFolder).dataFile(DataFile::Stock))));
  return found.anythingFound() ? kFailed : kDone;
}

int newSalesBook(const Say& say, FileSystem& fileSystem, const std::string& dataFolder,
                 const Clock& clock) {
  const NewSalesBookRun run = runNewSalesBook(fileSystem, dataFolder, clock);
  for (const Message& told : run.settledTold) say.line(told);
  if (run.refused != NewSalesBookRun::Refused::No) {
    say.error(refusalOf(run, fileSystem, dataFolder));
    return kFailed;
  }
  say.line(Message::of(
      KORVANE_TEXT("korvane",
                   "Closed the sales book of %1 as %2, each copy read back and verified:"),
      countOf(run.sales, KORVANE_TEXT("korvane", "%1 sale"), KORVANE_TEXT("korvane", "%1 sales")),
      run.done.closed.folder));
  for (const FileCopy& copy : run.done.copies) say.line(copyLine(copy));
  say.line(Message::of(
      KORVANE_TEXT("korvane", "Started an empty sales file %1: the next sale is number 1."),
      DataFolder(dataFolder).dataFile(DataFile::Sales)));
  if (run.done.markerLeft)
    say.line(Message::of(KORVANE_TEXT("korvane",
                                      "The book's mark of being unfinished could not be removed; "
                                      "the next start of Korvane removes it, and until then "
                                      "--export-csv and --check leave the book out.")));
  return kDone;
}

// The days --takings is given: FROM and TO, each today when not given.
struct TakingsDays {
  CalendarDay from;
  CalendarDay to;
  CalendarDay today;
};

// The days of --takings from its arguments, or the exit status of a refusal, told.
std::variant<TakingsDays, int> takingsDays(const Say& say, const QStringList& arguments,
                                           const Clock& clock) {
  const LocalTime now = clock();
  TakingsDays days;
  days.today = {now.year, now.month, now.day};
  if (arguments.size() > 2) {
    say.notUnderstood(
        Message::of(KORVANE_TEXT("korvane", "--takings takes at most two days, FROM and TO")));
    return kNotUnderstood;
  }
  std::vector<CalendarDay> given;
  for (const QString& argument : arguments) {
    const std::string text = argument.toStdString();
    const std::optional<CalendarDay> day = parseCalendarDay(text);
    if (!day) {
      say.notUnderstood(Message::of(
          KORVANE_TEXT("korvane", "'%1' is not a day of the calendar (YYYY-MM-DD)"), text));
      return kNotUnderstood;
    }
    given.push_back(*day);
  }
  days.from = given.empty() ? days.today : given[0];
  days.to = given.size() < 2 ? days.today : given[1];
  // A day after today is told first: TO is today when only FROM is given.
  for (const CalendarDay& day : given) {
    if (days.today < day) {
      say.error(
          Message::of(KORVANE_TEXT("korvane", "%1 lies after today, %2. Nothing was counted."),
                      calendarDayName(day), calendarDayName(days.today)));
      return kFailed;
    }
  }
  if (days.to < days.from) {
    say.error(Message::of(KORVANE_TEXT("korvane", "%1 comes before %2: give the earlier day first"),
                          calendarDayName(days.to), calendarDayName(days.from)));
    return kNotUnderstood;
  }
  return days;
}

int takings(const Say& say, FileSystem& fileSystem, const std::string& dataFolder,
            const TakingsDays& days) {
  if (fileSystem.inspect(dataFolder).kind == PathKind::Missing) {
    say.error(Message::of(
        KORVANE_TEXT("korvane", "there is no data folder %1: no takings to count."), dataFolder));
    return kFailed;
  }
  // The days are marked by the backups and books: read through a link, or not at all as if there
  // were none, they would give figures that are not the shop's.
  for (const std::string& notOwn : ownFoldersThatAreNot(fileSystem, dataFolder)) {
    say.error(Message::of(KORVANE_TEXT("korvane",
                                       "%1 is a link or something else, not Korvane's own folder: "
                                       "the takings are not counted. Put the real folder in its "
                                       "place."),
                          notOwn));
    return kFailed;
  }
  say.line(Message::of(
      KORVANE_TEXT("korvane",
                   "Takings of %1 (unitPrice x quantity of each sale, as it stands now):"),
      dataFolder));
  say.lines(describeTakings(takingsOf(fileSystem, dataFolder, days.from, days.to, days.today)));
  return kDone;
}

// The verbs, their descriptions in --help and the names of their values, in the command line's
// language.
struct Verbs {
  explicit Verbs(const CommandLineTexts& texts)
      : backupTo{QStringLiteral("backup-to"),
                 texts.qText(KORVANE_TEXT("korvane",
                                          "Copy both data files into <folder> (a USB stick, say), "
                                          "each read back and verified, then exit.")),
                 texts.qText(KORVANE_TEXT("korvane", "folder"))},
        restore{QStringLiteral("restore"),
                texts.qText(KORVANE_TEXT(
                    "korvane",
                    "Put the backup of <day> (YYYY-MM-DD, kept in the data folder's backups) or "
                    "the copies in <folder> in place of the data files, after saving the files "
                    "as they are into backups/before-restore-<date-time>; both files are "
                    "replaced as one step. Refused while Korvane runs.")),
                texts.qText(KORVANE_TEXT("korvane", "day|folder"))},
        exportCsv{QStringLiteral("export-csv"),
                  texts.qText(KORVANE_TEXT("korvane",
                                           "Write stock.csv and sales.csv (UTF-8, RFC 4180) into "
                                           "<folder>. The data files are only read.")),
                  texts.qText(KORVANE_TEXT("korvane", "folder"))},
        check{QStringLiteral("check"),
              texts.qText(KORVANE_TEXT("korvane",
                                       "Check both data files and say what is wrong. Exit status "
                                       "0 when nothing is, 1 otherwise. Changes nothing."))},
        newSalesBook{QStringLiteral("new-sales-book"),
                     texts.qText(KORVANE_TEXT(
                         "korvane",
                         "Close the sales file as a book, kept for good in "
                         "backups/sales-books/<date-time> with the stock file of that moment, and "
                         "start an empty one: sale numbers start again at 1. One step, done or "
                         "not done even when cut off. Refused while Korvane runs."))},
        takings{QStringLiteral("takings"),
                texts.qText(KORVANE_TEXT(
                    "korvane",
                    "Print the sales, pieces and amount of each day from FROM to TO (YYYY-MM-DD, "
                    "each today when not given), as the daily backups mark them: korvane "
                    "--takings [FROM [TO]]. A day whose backups do not show it is not known."))} {}

  QCommandLineOption backupTo;
  QCommandLineOption restore;
  QCommandLineOption exportCsv;
  QCommandLineOption check;
  QCommandLineOption newSalesBook;
  QCommandLineOption takings;
};

// How --help names an option: "-h, --help", "--backup-to <folder>".
QString namesOf(const QCommandLineOption& option) {
  QStringList names;
  for (const QString& name : option.names())
    names << (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
  QString text = names.join(QStringLiteral(", "));
  if (!option.valueName().isEmpty()) text += QStringLiteral(" <") + option.valueName() + u'>';
  return text;
}

// --help: "Usage: korvane [options]" whatever path the program was started by, the description,
// then the options. The help and version options are described in the command line's own words,
// as the verbs are.
QString helpOf(const QCommandLineParser& parser, const CommandLineTexts& texts,
               const QCommandLineOption& help, const QCommandLineOption& version,
               const std::vector<QCommandLineOption>& verbs) {
  std::vector<HelpEntry> entries{
      {namesOf(help),
       texts.qText(KORVANE_TEXT("korvane", "Displays help on commandline options."))},
      {namesOf(version), texts.qText(KORVANE_TEXT("korvane", "Displays version information."))}};
  for (const QCommandLineOption& verb : verbs)
    entries.push_back({namesOf(verb), verb.description()});
  return helpText(texts.qText(KORVANE_TEXT("korvane", "Usage: korvane [options]")),
                  parser.applicationDescription(), texts.qText(KORVANE_TEXT("korvane", "Options:")),
                  entries);
}

}  // namespace

std::optional<int> runCommandLine(int argc, char** argv, const Clock& clock) {
  if (argc <= 1) return std::nullopt;
  const std::vector<std::string> arguments(argv, argv + argc);

  QCoreApplication application(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("korvane"));
  QCoreApplication::setApplicationVersion(QStringLiteral(KORVANE_VERSION));
  CommandLineTexts texts(languageOfLocale());
  texts.installQtTexts();
  const Say say(texts);

  QCommandLineParser parser;
  parser.setApplicationDescription(QString::fromStdString(say.text(Message::of(
      KORVANE_TEXT("korvane",
                   "Korvane, bookkeeping for a shop. Without options it opens its main menu. The "
                   "data files data1.dat and dat2.dat lie in $XDG_DATA_HOME/korvane (normally "
                   "~/.local/share/korvane); the backup of each day in its backups folder, for %1 "
                   "days."),
      kBackupDaysKept))));
  // Not addHelpOption(), which offers --help-all as well, for Qt's own options: those are
  // QGuiApplication's, and every argument reaches this parser first, which refuses them, so the
  // two helps would print the same.
  const QCommandLineOption help(
      {QStringLiteral("h"), QStringLiteral("help")},
      texts.qText(KORVANE_TEXT("korvane", "Displays help on commandline options.")));
  parser.addOption(help);
  const QCommandLineOption version = parser.addVersionOption();
  const Verbs verbs(texts);
  parser.addOptions({verbs.backupTo, verbs.restore, verbs.exportCsv, verbs.check});
  parser.addOption(verbs.takings);
  parser.addOption(verbs.newSalesBook);

  if (!parser.parse(QCoreApplication::arguments())) {
    // Qt's own words, in the same language (CommandLineTexts::installQtTexts).
    say.notUnderstood(Message::verbatim(parser.errorText().toStdString()));
    return kNotUnderstood;
  }
  if (parser.isSet(help)) {
    print(helpOf(parser, texts, help, version,
                 {verbs.backupTo, verbs.restore, verbs.exportCsv, verbs.check, verbs.takings,
                  verbs.newSalesBook})
              .toStdString());
    return kDone;
  }
  if (parser.isSet(version)) {
    say.line(Message::of(KORVANE_TEXT("korvane",
                                      "korvane %1\nLicense GPL-3.0-or-later: GNU GPL version 3 or "
                                      "later <https://www.gnu.org/licenses/gpl-3.0.html>"),
                         KORVANE_VERSION));
    return kDone;
  }
  // The days of --takings are its positional arguments; no other verb takes any.
  if (!parser.positionalArguments().isEmpty() && !parser.isSet(verbs.takings)) {
    say.notUnderstood(Message::of(KORVANE_TEXT("korvane", "unexpected argument '%1'"),
                                  parser.positionalArguments().first().toStdString()));
    return kNotUnderstood;
  }
  for (const QCommandLineOption* verb : {&verbs.backupTo, &verbs.restore, &verbs.exportCsv,
                                         &verbs.check, &verbs.takings, &verbs.newSalesBook}) {
    const QString name = verb->names().first();
    if (parser.optionNames().count(name) > 1) {
      say.notUnderstood(
          Message::of(KORVANE_TEXT("korvane", "--%1 is given more than once: give it once"),
                      name.toStdString()));
      return kNotUnderstood;
    }
  }
  const int verbCount = parser.isSet(verbs.backupTo) + parser.isSet(verbs.restore) +
                        parser.isSet(verbs.exportCsv) + parser.isSet(verbs.check) +
                        parser.isSet(verbs.takings) + parser.isSet(verbs.newSalesBook);
  if (verbCount == 0) return std::nullopt;
  if (verbCount > 1) {
    say.error(Message::of(KORVANE_TEXT("korvane",
                                       "give one of --backup-to, --restore, --export-csv, "
                                       "--check, --takings and --new-sales-book at a time")));
    return kNotUnderstood;
  }

  const std::optional<std::string> dataFolder = dataFolderPathFromEnvironment();
  if (!dataFolder) {
    say.error(Message::of(kNoDataFolderMessage));
    return kFailed;
  }
  const char* const valueNames[] = {"backup-to", "restore", "export-csv"};
  for (const char* name : valueNames) {
    if (parser.isSet(QString::fromLatin1(name)) && rawValue(arguments, name).empty()) {
      say.notUnderstood(Message::of(KORVANE_TEXT("korvane", "--%1 needs a value"), name));
      return kNotUnderstood;
    }
  }

  std::optional<TakingsDays> days;
  if (parser.isSet(verbs.takings)) {
    const std::variant<TakingsDays, int> asked =
        takingsDays(say, parser.positionalArguments(), clock);
    if (const int* refused = std::get_if<int>(&asked)) return *refused;
    days = std::get<TakingsDays>(asked);
  }

  FileSystem& fileSystem = posixFileSystem();
  try {
    if (days) return takings(say, fileSystem, *dataFolder, *days);
    if (parser.isSet(verbs.newSalesBook)) return newSalesBook(say, fileSystem, *dataFolder, clock);
    if (parser.isSet(verbs.backupTo))
      return backUpTo(say, fileSystem, *dataFolder, rawValue(arguments, "backup-to"), clock);
    if (parser.isSet(verbs.restore))
      return restore(say, fileSystem, *dataFolder, rawValue(arguments, "restore"), clock);
    if (parser.isSet(verbs.exportCsv))
      return exportCsvTo(say, fileSystem, *dataFolder, rawValue(arguments, "export-csv"), clock);
    return check(say, fileSystem, *dataFolder);
  } catch (const StoreError& error) {
    say.error(error);
    return kFailed;
  }
}

}  // namespace korvane
