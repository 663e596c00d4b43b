#include "app/command_line.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "app/cli_texts.h"
#include "app/help_text.h"
#include "app/readout_texts.h"
#include "app/verbs.h"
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
#include "guards/stock_book_run.h"
#include "guards/verified_copy.h"
#include "press/journal.h"
#include "press/store.h"

#ifndef KORVANE_VERSION
#error "KORVANE_VERSION is set by the build from the project's version"
#endif

namespace korvane {
namespace {

// The exit statuses a script sees. 0 is success, and 1 means that the request was understood but
// refused or failed, or that --check found something. 2 means that the command line itself has to
// change.
constexpr int kDone = 0;
constexpr int kFailed = 1;
constexpr int kNotUnderstood = 2;

// What every refusal of a command line not understood ends with.
constexpr char kTryHelp[] = KORVANE_TEXT("korvane", "Try 'korvane --help'.");

// Paths are printed as the bytes they are, so a GBK folder name reaches the terminal unchanged.
void print(const std::string& text) {
  // Written by length and not through a format, so a % or a zero byte in a path comes out as it
  // is. No newline is added here.
  std::fwrite(text.data(), 1, text.size(), stdout);
}

// Puts one error on stderr with the program's name in front and a newline behind.
void printError(const std::string& text) {
  // stdout is buffered and stderr is not. Without the flush, an error could show up ahead of lines
  // printed before it when both go to the same terminal or log.
  std::fflush(stdout);
  // Joined first, so that the error goes out in a single write and not in three pieces.
  const std::string line = "korvane: " + text + "\n";
  std::fwrite(line.data(), 1, line.size(), stderr);
}

// The verbs' output and errors, each said whole in the command line's language.
class Say {
 public:
  // Keeps a reference, so the texts must outlive the Say. runCommandLine declares them in that
  // order.
  explicit Say(const CommandLineTexts& texts) : texts_(texts) {}

  // Words the message without printing it, for callers that put the text elsewhere, such as the
  // parser's description.
  std::string text(const Message& message) const { return korvane::say(message, texts_); }
  void line(const Message& message) const { print(korvane::say(message, texts_) + "\n"); }
  // Adds no newline, unlike line(): a worded Report has to bring its own line ends.
  void lines(const Report& report) const { print(korvane::say(report, texts_)); }
  void error(const Message& message) const { printError(korvane::say(message, texts_)); }
  void error(const StoreError& error) const { this->error(error.message()); }
  // A command line not understood: what is wrong, then where to look.
  void notUnderstood(const Message& message) const {
    // One error of two lines, in which only the first carries the "korvane: " prefix.
    printError(korvane::say(message, texts_) + "\n" + texts_.text(kTryHelp));
  }

 private:
  const CommandLineTexts& texts_;
};

// The records a file of `length` bytes holds, and the partial record after them.
Message recordsOfLength(std::uint64_t length) {
  // With 22-byte records, a length of 50 gives 50 / 22 = 2 whole records and 50 % 22 = 6 bytes
  // over, told as 2 records and a partial record of 6 bytes. A length of 44 divides evenly and
  // returns the plain count.
  const Message whole = recordCount(length / kRecordSize);
  if (length % kRecordSize == 0) return whole;
  return Message::of(KORVANE_TEXT("korvane", "%1 and a partial record of %2"), whole,
                     byteCount(length % kRecordSize));
}

// One indented line for a copied file, set under the heading that the caller has printed. Backup,
// restore and new sales book share it, so a change of wording shows in all three.
Message copyLine(const FileCopy& copy) {
  // A data file that was not there is still listed with its copy, so that an empty file in the
  // backup is not taken for the shop's real data.
  if (copy.sourceMissing)
    return Message::of(
        KORVANE_TEXT("korvane", "  %1  %2, %3 (there was no %4: an empty file stands for it)"),
        copy.path, byteCount(copy.length), recordsOfLength(copy.length), dataFileName(copy.file));
  return Message::of(KORVANE_TEXT("korvane", "  %1  %2, %3"), copy.path, byteCount(copy.length),
                     recordsOfLength(copy.length));
}

Message tableCopyLine(const TableCopy& copy) {
  return Message::of(KORVANE_TEXT("korvane", "  %1  %2, the table of product codes"), copy.path,
                     byteCount(copy.length));
}

// The value given to --name, as the bytes of the argument: Qt would decode it, and a path that is
// not UTF-8 would then name another folder. The parser has accepted the command line already, so
// the value is either "--name=value" or the argument after "--name".
std::string rawValue(const std::vector<std::string>& arguments, const std::string& name) {
  // The name comes without its dashes and must be spelt as in Verbs. A mismatch would not fail
  // here but return an empty value.
  const std::string option = "--" + name;
  // Starts at 1, since argument 0 is the program's own path.
  for (std::size_t i = 1; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    // After a bare "--" everything is positional, so text there that looks like the option is not
    // one.
    if (argument == "--") break;
    // rfind from position 0 tests for a prefix only. For "--backup-to=/mnt/usb" the option is 11
    // characters long, so substr(12) leaves "/mnt/usb". "--backup-to=" leaves an empty string.
    if (argument.rfind(option + "=", 0) == 0) return argument.substr(option.size() + 1);
    // The bounds test keeps an option at the very end from reading past the list.
    if (argument == option && i + 1 < arguments.size()) return arguments[i + 1];
  }
  // Not found and given as empty look the same to the caller, and runCommandLine refuses both as a
  // missing value.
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
  if (backup.table) say.line(tableCopyLine(*backup.table));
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
  raiseBookError(settled);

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
  if (done.tableSaved) say.line(tableCopyLine(*done.tableSaved));
  say.line(Message::of(KORVANE_TEXT("korvane", "Restored the data files from %1:"), done.source));
  for (const FileCopy& copy : done.restored) say.line(copyLine(copy));
  if (done.tableRestored) say.line(tableCopyLine(*done.tableRestored));
  if (!done.tableRestored && done.tableSaved)
    say.line(Message::of(KORVANE_TEXT("korvane",
                                      "  %1 holds no table of product codes: the table of the "
                                      "data folder stays as it was (--check tells the codes that "
                                      "no record carries)."),
                         done.source));
  if (done.unchecked)
    say.line(Message::of(KORVANE_TEXT("korvane",
                                      "  %1 holds no manifest (filled by hand?): the copies were "
                                      "restored as they are, unchecked."),
                         done.source));
  return kDone;
}

// The stock books --export-csv leaves out, left half done.
void sayStockBooksLeftOut(const Say& say, FileSystem& fileSystem, const std::string& dataFolder) {
  for (const UnfinishedStockBook& book : unfinishedStockBooksOf(fileSystem, dataFolder))
    say.line(Message::of(
        KORVANE_TEXT("korvane", "Left out: the stock book %1, left half done (%2 is there): %3"),
        book.name, kUnfinishedBookMarker, adviceOn(book)));
}

int exportCsvTo(const Say& say, FileSystem& fileSystem, const std::string& dataFolder,
                const std::string& folder, const Clock& clock) {
  if (refusedWhileHalfDone(say, fileSystem, dataFolder)) return kFailed;
  for (const CsvExport& done : exportCsv(fileSystem, dataFolder, folder, clock))
    say.line(exportLine(done));
  for (const std::string& notOwn : ownFoldersThatAreNot(fileSystem, dataFolder))
    say.line(Message::of(notOwn == DataFolder(dataFolder).stockBooks()
                             ? KORVANE_TEXT("korvane",
                                            "Left out: the closed stock books, since %1 is a link "
                                            "or something else, not Korvane's own folder")
                             : KORVANE_TEXT("korvane",
                                            "Left out: the closed sales books, since %1 is a link "
                                            "or something else, not Korvane's own folder"),
                         notOwn));
  sayStockBooksLeftOut(say, fileSystem, dataFolder);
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

// The check reads the files as they are now: it has no use for the time.
int check(const Say& say, FileSystem& fileSystem, const std::string& dataFolder, const Clock&) {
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

// Says what settling before a book step told, and its refusal: true when the step was refused.
template <typename BookRun>
bool toldRefused(const Say& say, const BookRun& run, FileSystem& fileSystem,
                 const std::string& dataFolder) {
  for (const Message& told : run.settledTold) say.line(told);
  if (run.refused == BookStepRefused::No) return false;
  say.error(refusalOf(run, fileSystem, dataFolder));
  return true;
}

int newSalesBook(const Say& say, FileSystem& fileSystem, const std::string& dataFolder,
                 const Clock& clock) {
  const NewSalesBookRun run = runNewSalesBook(fileSystem, dataFolder, clock);
  if (toldRefused(say, run, fileSystem, dataFolder)) return kFailed;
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

// What the new stock book kept and left out, and the next free purchase number.
void sayNewStockFile(const Say& say, const NewStockFile& now) {
  say.line(Message::of(
      KORVANE_TEXT("korvane",
                   "Kept %1 in the new stock file, renumbered from 1: %2 with a quantity other "
                   "than 0, %3 the last record of a barcode sold out."),
      recordCount(now.records.size()), now.withStock, now.soldOut));
  say.line(
      Message::of(KORVANE_TEXT("korvane",
                               "Left out: %1 of quantity 0 whose barcode a kept record carries, "
                               "%2 of zeros (never written)."),
                  recordCount(now.dropped), now.zeros));
  for (const KeptStockRecord& odd : now.renumberedOddly)
    say.line(Message::of(KORVANE_TEXT("korvane",
                                      "  Record %1 bore purchase number %2, not its record "
                                      "number: kept as purchase number %3."),
                         odd.oldRecord, odd.oldPurchaseNumber, odd.newPurchaseNumber));
  say.line(Message::of(KORVANE_TEXT("korvane", "The next free purchase number is %1."),
                       now.records.size() + 1));
}

int newStockBook(const Say& say, FileSystem& fileSystem, const std::string& dataFolder,
                 const Clock& clock) {
  const NewStockBookRun run = runNewStockBook(fileSystem, dataFolder, clock);
  if (toldRefused(say, run, fileSystem, dataFolder)) return kFailed;
  say.line(Message::of(
      KORVANE_TEXT("korvane",
                   "Closed the stock book of %1 as %2, each copy read back and verified:"),
      recordCount(run.done.oldRecords), run.done.closed.folder));
  for (const FileCopy& copy : run.done.copies) say.line(copyLine(copy));
  if (run.done.table) say.line(tableCopyLine(*run.done.table));
  sayNewStockFile(say, run.done.now);
  if (run.done.partialBytes != 0)
    say.line(Message::of(KORVANE_TEXT("korvane",
                                      "Left out: a partial trailing record of %1, which belongs "
                                      "to no record; the book keeps it."),
                         byteCount(run.done.partialBytes)));
  say.line(Message::of(
      KORVANE_TEXT("korvane", "The old and new purchase number of each kept record, in %1:"),
      run.done.purchaseNumbers));
  say.line(Message::of(
      KORVANE_TEXT("korvane", "old record number,old purchase number,new purchase number")));
  const std::string csv = purchaseNumbersCsv(run.done.now);
  // The rows after the file's header, one a line.
  for (std::size_t at = csv.find('\n') + 1; at < csv.size();) {
    const std::size_t end = csv.find("\r\n", at);
    say.line(Message::verbatim(csv.substr(at, end - at)));
    at = end + 2;
  }
  if (run.done.markerLeft)
    say.line(Message::of(KORVANE_TEXT("korvane",
                                      "The book's mark of being unfinished could not be removed; "
                                      "the next start of Korvane removes it, and until then "
                                      "--export-csv and --check leave the book out.")));
  return kDone;
}

// The days --takings is given: FROM and TO, each today when not given.
struct TakingsDays {
  // takingsDays hands these out only with from <= to <= today, and a single day has from equal to
  // to.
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

// --takings [FROM [TO]]: the days its positional arguments give, then their takings.
int takingsFrom(const Say& say, FileSystem& fileSystem, const std::string& dataFolder,
                const QStringList& arguments, const Clock& clock) {
  const std::variant<TakingsDays, int> asked = takingsDays(say, arguments, clock);
  if (const int* refused = std::get_if<int>(&asked)) return *refused;
  return takings(say, fileSystem, dataFolder, std::get<TakingsDays>(asked));
}

}  // namespace

struct VerbCall {
  const Say& say;
  FileSystem& fileSystem;
  const std::string& dataFolder;
  const std::string& value;
  const QStringList& arguments;
  const Clock& clock;
};

namespace {

// How `verb` is called, told by what it takes after the data folder: a value (a std::string),
// the positional arguments (a QStringList), or nothing; then the program's clock.
template <auto verb>
constexpr VerbRun runs() {
  using Function = decltype(verb);
  if constexpr (std::is_invocable_r_v<int, Function, const Say&, FileSystem&, const std::string&,
                                      const std::string&, const Clock&>)
    return {.call =
                [](const VerbCall& c) {
                  return verb(c.say, c.fileSystem, c.dataFolder, c.value, c.clock);
                },
            .takesValue = true};
  else if constexpr (std::is_invocable_r_v<int, Function, const Say&, FileSystem&,
                                           const std::string&, const QStringList&, const Clock&>)
    return {.call =
                [](const VerbCall& c) {
                  return verb(c.say, c.fileSystem, c.dataFolder, c.arguments, c.clock);
                },
            .takesArguments = true};
  else
    return {
        .call = [](const VerbCall& c) { return verb(c.say, c.fileSystem, c.dataFolder, c.clock); }};
}

constexpr Verb kVerbs[] = {
    {.name = "backup-to",
     .description =
         KORVANE_TEXT("korvane",
                      "Copy both data files and the table of product codes into <folder> "
                      "(a USB stick, say), each read back and verified, then exit."),
     .valueName = KORVANE_TEXT("korvane", "folder"),
     .run = runs<backUpTo>()},
    {.name = "restore",
     .description = KORVANE_TEXT(
         "korvane",
         "Put the backup of <day> (YYYY-MM-DD, kept in the data folder's backups) or the copies in "
         "<folder> in place of the data files, after saving the files as they are into "
         "backups/before-restore-<date-time>; both files and the backup's table of product "
         "codes are replaced as one step (a backup without a table leaves the table as it is). "
         "Refused while Korvane runs."),
     .valueName = KORVANE_TEXT("korvane", "day|folder"),
     .run = runs<restore>()},
    {.name = "export-csv",
     .description = KORVANE_TEXT("korvane",
                                 "Write stock.csv, sales.csv and product-codes.csv (UTF-8, RFC "
                                 "4180) into <folder>. The data files are only read."),
     .valueName = KORVANE_TEXT("korvane", "folder"),
     .run = runs<exportCsvTo>()},
    {.name = "check",
     .description = KORVANE_TEXT("korvane",
                                 "Check both data files and the table of product codes and say "
                                 "what is wrong. Exit status 0 when nothing is, 1 otherwise. "
                                 "Changes nothing."),
     .run = runs<check>()},
    {.name = "takings",
     .description = KORVANE_TEXT(
         "korvane",
         "Print the sales, pieces and amount of each day from FROM to TO (YYYY-MM-DD, each today "
         "when not given), as the daily backups mark them: korvane --takings [FROM [TO]]. A day "
         "whose backups do not show it is not known."),
     .run = runs<takingsFrom>()},
    {.name = "new-sales-book",
     .description = KORVANE_TEXT(
         "korvane",
         "Close the sales file as a book, kept for good in backups/sales-books/<date-time> with "
         "the stock file of that moment, and start an empty one: sale numbers start again at 1. "
         "One step, done or not done even when cut off. Refused while Korvane runs."),
     .run = runs<newSalesBook>()},
    {.name = "new-stock-book",
     .description = KORVANE_TEXT(
         "korvane",
         "Close the stock file as a book, kept for good in backups/stock-books/<date-time> with "
         "the sales file and the table of product codes of that moment, and keep in its place the "
         "records still needed (those with stock, and the last record of each barcode sold out), "
         "renumbered 1, 2, 3 ...; prints the old and new purchase numbers. One step, done or not "
         "done even when cut off. Refused while Korvane runs, or when nothing would be freed."),
     .run = runs<newStockBook>()},
};

// What the rows must keep (verbs.h), checked as the program is built.
static_assert(eachVerbNamedOnce(kVerbs), "two verbs of one name");
static_assert(eachNameALongOption(kVerbs),
              "a verb's name is of lowercase letters, digits and inner hyphens, and not the "
              "parser's own");
static_assert(eachDescribedAndRunOnWhatItIsGiven(kVerbs),
              "a verb without a description, or a value name for a verb whose function takes no "
              "value (or none for one that does)");

// A row's function is not checked here: the address of a function template's instance is no
// constant a sanitizer build may compare, and the command line's tests run every row.

// The verbs the command line gives, in the table's order.
std::vector<const Verb*> verbsGiven(const QCommandLineParser& parser) {
  std::vector<const Verb*> given;
  for (const Verb& verb : kVerbs)
    if (parser.isSet(QString::fromLatin1(verb.name))) given.push_back(&verb);
  return given;
}

// "--backup-to, --restore, ... and --new-sales-book", in the command line's language.
Message everyVerb() {
  const auto option = [](const Verb& verb) { return "--" + std::string(verb.name); };
  Message list = Message::verbatim(option(kVerbs[0]));
  for (std::size_t i = 1; i + 1 < std::size(kVerbs); ++i)
    list = Message::of(KORVANE_TEXT("korvane", "%1, %2"), list, option(kVerbs[i]));
  if (std::size(kVerbs) > 1)
    list = Message::of(KORVANE_TEXT("korvane", "%1 and %2"), list, option(std::end(kVerbs)[-1]));
  return list;
}

}  // namespace

std::span<const Verb> commandLineVerbs() {
  return kVerbs;
}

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
  // Not addHelpOption(), which offers --help-all as well, for Qt's own options: those are
  // QGuiApplication's, and every argument reaches this parser first, which refuses them, so the
  // two helps would print the same.
  const QCommandLineOption help(
      {QStringLiteral("h"), QStringLiteral("help")},
      texts.qText(KORVANE_TEXT("korvane", "Displays help on commandline options.")));
  parser.addOption(help);
  const QCommandLineOption version = parser.addVersionOption();
  for (const Verb& verb : kVerbs) parser.addOption(optionOf(verb, texts));

  if (!parser.parse(QCoreApplication::arguments())) {
    // Qt's own words, in the same language (CommandLineTexts::installQtTexts).
    say.notUnderstood(Message::verbatim(parser.errorText().toStdString()));
    return kNotUnderstood;
  }
  if (parser.isSet(help)) {
    print(commandLineHelp(texts, help, version).toStdString());
    return kDone;
  }
  if (parser.isSet(version)) {
    say.line(Message::of(KORVANE_TEXT("korvane",
                                      "korvane %1\nLicense GPL-3.0-or-later: GNU GPL version 3 or "
                                      "later <https://www.gnu.org/licenses/gpl-3.0.html>"),
                         KORVANE_VERSION));
    return kDone;
  }
  const std::vector<const Verb*> given = verbsGiven(parser);
  // The days of --takings are its positional arguments; no other verb takes any.
  if (!parser.positionalArguments().isEmpty() &&
      std::none_of(given.begin(), given.end(),
                   [](const Verb* verb) { return verb->run.takesArguments; })) {
    say.notUnderstood(Message::of(KORVANE_TEXT("korvane", "unexpected argument '%1'"),
                                  parser.positionalArguments().first().toStdString()));
    return kNotUnderstood;
  }
  for (const Verb* verb : given) {
    if (parser.optionNames().count(QString::fromLatin1(verb->name)) > 1) {
      say.notUnderstood(Message::of(
          KORVANE_TEXT("korvane", "--%1 is given more than once: give it once"), verb->name));
      return kNotUnderstood;
    }
  }
  if (given.empty()) return std::nullopt;
  if (given.size() > 1) {
    say.error(Message::of(KORVANE_TEXT("korvane", "give one of %1 at a time"), everyVerb()));
    return kNotUnderstood;
  }
  const Verb& verb = *given.front();

  const std::optional<std::string> dataFolder = dataFolderPathFromEnvironment();
  if (!dataFolder) {
    say.error(Message::of(kNoDataFolderMessage));
    return kFailed;
  }
  const std::string value = verb.run.takesValue ? rawValue(arguments, verb.name) : std::string();
  if (verb.run.takesValue && value.empty()) {
    say.notUnderstood(Message::of(KORVANE_TEXT("korvane", "--%1 needs a value"), verb.name));
    return kNotUnderstood;
  }

  FileSystem& fileSystem = posixFileSystem();
  try {
    return verb.run.call(
        {say, fileSystem, *dataFolder, value, parser.positionalArguments(), clock});
  } catch (const StoreError& error) {
    say.error(error);
    return kFailed;
  }
}

}  // namespace korvane
