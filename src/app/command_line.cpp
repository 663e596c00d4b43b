#include "app/command_line.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstdio>
#include <string>
#include <vector>

#include "app/cli_texts.h"
#include "store/backup.h"
#include "store/csv_export.h"
#include "store/data_check.h"
#include "store/data_folder_path.h"
#include "store/file.h"
#include "store/journal.h"
#include "store/message.h"
#include "store/store.h"
#include "store/store_error.h"
#include "store/verified_copy.h"

#ifndef KORVANE_VERSION
#error "KORVANE_VERSION is set by the build from the project's version"
#endif

namespace korvane {
namespace {

constexpr int kDone = 0;
constexpr int kFailed = 1;
constexpr int kNotUnderstood = 2;

// What every refusal of a command line not understood ends with.
constexpr char kTryHelp[] = QT_TRANSLATE_NOOP("korvane", "Try 'korvane --help'.");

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

  void line(const Message& message) const { print(korvane::say(message, texts_) + "\n"); }
  void lines(const Report& report) const { print(korvane::say(report, texts_)); }
  void error(const Message& message) const { printError(korvane::say(message, texts_)); }
  void error(const StoreError& error) const { this->error(error.message()); }
  // A command line not understood: the error, then where to look.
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
  return Message::of(QT_TRANSLATE_NOOP("korvane", "%1 and a partial record of %2"), whole,
                     byteCount(length % kRecordSize));
}

Message copyLine(const FileCopy& copy) {
  if (copy.sourceMissing)
    return Message::of(
        QT_TRANSLATE_NOOP("korvane", "  %1  %2, %3 (there was no %4: an empty file stands for it)"),
        copy.path, byteCount(copy.length), recordsOfLength(copy.length), dataFileName(copy.file));
  return Message::of(QT_TRANSLATE_NOOP("korvane", "  %1  %2, %3"), copy.path,
                     byteCount(copy.length), recordsOfLength(copy.length));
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

int backUpTo(const Say& say, FileSystem& fileSystem, const std::string& dataFolder,
             const std::string& folder) {
  const std::vector<FileCopy> copies = copyDataFiles(fileSystem, dataFolder, folder);
  say.line(Message::of(
      QT_TRANSLATE_NOOP("korvane",
                        "Copied the data files of %1 into %2, each read back and verified:"),
      dataFolder, folder));
  for (const FileCopy& copy : copies) say.line(copyLine(copy));
  return kDone;
}

int restore(const Say& say, FileSystem& fileSystem, const std::string& dataFolder,
            const std::string& dayOrFolder) {
  const std::string source = restoreSource(dataFolder, dayOrFolder);
  if (fileSystem.inspect(source).kind == PathKind::Missing) {
    say.error(
        isDayName(dayOrFolder)
            ? Message::of(QT_TRANSLATE_NOOP("korvane",
                                            "there is no backup of %1 in %2. Nothing was changed."),
                          dayOrFolder, backupsFolder(dataFolder))
            : Message::of(QT_TRANSLATE_NOOP("korvane",
                                            "'%1' is neither a day (YYYY-MM-DD) nor a "
                                            "folder. Nothing was changed."),
                          dayOrFolder));
    return kFailed;
  }
  createFolderDurably(fileSystem, dataFolder);
  const std::unique_ptr<FileLock> lock = fileSystem.tryLock(dataFolder + "/" + kLockFileName);
  if (!lock) {
    say.error(
        Message::of(QT_TRANSLATE_NOOP(
                        "korvane", "Korvane is running on %1: quit it first. Nothing was changed."),
                    dataFolder));
    return kFailed;
  }

  const Restore done = restoreBackup(fileSystem, dataFolder, source, localTimeNow);
  say.line(Message::of(QT_TRANSLATE_NOOP("korvane", "Saved the data files as they were into %1:"),
                       done.savedTo));
  for (const FileCopy& copy : done.saved) say.line(copyLine(copy));
  say.line(
      Message::of(QT_TRANSLATE_NOOP("korvane", "Restored the data files from %1:"), done.source));
  for (const FileCopy& copy : done.restored) say.line(copyLine(copy));
  if (done.journalMoved)
    say.line(Message::of(
        QT_TRANSLATE_NOOP("korvane",
                          "The journal of a cut-off press went with the saved files, to %1"),
        done.savedTo + "/" + kJournalFileName));
  if (done.journalNotMoved) {
    say.error(Message::of(QT_TRANSLATE_NOOP("korvane",
                                            "the journal of a cut-off press could not go with the "
                                            "saved files (%1); start Korvane once to have it set "
                                            "aside"),
                          done.journalNotMoved->message()));
    return kFailed;
  }
  return kDone;
}

Message exportLine(const CsvExport& done) {
  Message line =
      Message::of(QT_TRANSLATE_NOOP("korvane", "Wrote %1: %2"), done.path, recordCount(done.rows));
  if (done.sourceMissing)
    line = Message::of(QT_TRANSLATE_NOOP("korvane", "%1 (there is no %2)"), line,
                       dataFileName(done.file));
  if (done.shape.partialBytes != 0)
    line =
        Message::of(QT_TRANSLATE_NOOP("korvane", "%1; left out: a partial trailing record of %2"),
                    line, byteCount(done.shape.partialBytes));
  if (done.shape.beyondLastRecord())
    line = Message::of(QT_TRANSLATE_NOOP("korvane", "%1; left out: %2 past record 32767"), line,
                       recordCount(done.shape.wholeRecords - kMaxRecordNumber));
  return line;
}

int exportCsvTo(const Say& say, FileSystem& fileSystem, const std::string& dataFolder,
                const std::string& folder) {
  for (const CsvExport& done : exportCsv(fileSystem, dataFolder, folder))
    say.line(exportLine(done));
  return kDone;
}

int check(const Say& say, FileSystem& fileSystem, const std::string& dataFolder) {
  const DataFolderCheck found = checkDataFolder(fileSystem, dataFolder);
  say.lines(describeCheck(found));
  return found.anythingFound() ? kFailed : kDone;
}

// The verbs, their descriptions in --help and the names of their values.
struct Verbs {
  explicit Verbs(const CommandLineTexts& texts)
      : backupTo{QStringLiteral("backup-to"),
                 texts.qText(QT_TRANSLATE_NOOP("korvane",
                                               "Copy both data files into <folder> (a USB stick, "
                                               "say), each read back and verified, then exit.")),
                 texts.qText(QT_TRANSLATE_NOOP("korvane", "folder"))},
        restore{QStringLiteral("restore"),
                texts.qText(QT_TRANSLATE_NOOP(
                    "korvane",
                    "Put the backup of <day> (YYYY-MM-DD, kept in the data folder's backups) or "
                    "the copies in <folder> in place of the data files, after saving the files "
                    "as they are into backups/before-restore-<date-time>. Refused while Korvane "
                    "runs.")),
                texts.qText(QT_TRANSLATE_NOOP("korvane", "day|folder"))},
        exportCsv{QStringLiteral("export-csv"),
                  texts.qText(QT_TRANSLATE_NOOP("korvane",
                                                "Write stock.csv and sales.csv (UTF-8, RFC 4180) "
                                                "into <folder>. The data files are only read.")),
                  texts.qText(QT_TRANSLATE_NOOP("korvane", "folder"))},
        check{QStringLiteral("check"),
              texts.qText(QT_TRANSLATE_NOOP("korvane",
                                            "Check both data files and say what is wrong. Exit "
                                            "status 0 when nothing is, 1 otherwise. Changes "
                                            "nothing."))} {}

  QCommandLineOption backupTo;
  QCommandLineOption restore;
  QCommandLineOption exportCsv;
  QCommandLineOption check;
};

}  // namespace

std::optional<int> runCommandLine(int argc, char** argv) {
  if (argc <= 1) return std::nullopt;
  const std::vector<std::string> arguments(argv, argv + argc);

  QCoreApplication application(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("korvane"));
  QCoreApplication::setApplicationVersion(QStringLiteral(KORVANE_VERSION));
  CommandLineTexts texts(languageOfLocale());
  texts.installQtTexts();
  const Say say(texts);

  QCommandLineParser parser;
  parser.setApplicationDescription(texts.qText(QT_TRANSLATE_NOOP(
      "korvane",
      "Korvane, bookkeeping for a shop. Without options it opens its main menu. The data files "
      "data1.dat and dat2.dat lie in $XDG_DATA_HOME/korvane (normally ~/.local/share/korvane); "
      "the backup of each day in its backups folder, for 30 days.")));
  const QCommandLineOption help = parser.addHelpOption();
  const QCommandLineOption version = parser.addVersionOption();
  const Verbs verbs(texts);
  parser.addOptions({verbs.backupTo, verbs.restore, verbs.exportCsv, verbs.check});

  if (!parser.parse(QCoreApplication::arguments())) {
    say.notUnderstood(Message::verbatim(parser.errorText().toStdString()));
    return kNotUnderstood;
  }
  if (parser.isSet(help) || parser.isSet(QStringLiteral("help-all"))) {
    // "Usage: korvane [options]", whatever path the program was started by.
    QString text = parser.helpText();
    text.replace(0, text.indexOf(QLatin1Char('\n')),
                 texts.qText(QT_TRANSLATE_NOOP("korvane", "Usage: korvane [options]")));
    print(text.toStdString());
    return kDone;
  }
  if (parser.isSet(version)) {
    say.line(
        Message::of(QT_TRANSLATE_NOOP("korvane",
                                      "korvane %1\nLicense GPL-3.0-or-later: GNU GPL version 3 "
                                      "or later <https://www.gnu.org/licenses/gpl-3.0.html>"),
                    KORVANE_VERSION));
    return kDone;
  }
  if (!parser.positionalArguments().isEmpty()) {
    say.notUnderstood(Message::of(QT_TRANSLATE_NOOP("korvane", "unexpected argument '%1'"),
                                  parser.positionalArguments().first().toStdString()));
    return kNotUnderstood;
  }
  const int verbCount = parser.isSet(verbs.backupTo) + parser.isSet(verbs.restore) +
                        parser.isSet(verbs.exportCsv) + parser.isSet(verbs.check);
  if (verbCount == 0) return std::nullopt;
  if (verbCount > 1) {
    say.error(Message::of(QT_TRANSLATE_NOOP(
        "korvane", "give one of --backup-to, --restore, --export-csv and --check at a time")));
    return kNotUnderstood;
  }

  const std::optional<std::string> dataFolder = dataFolderPathFromEnvironment();
  if (!dataFolder) {
    say.error(Message::of(QT_TRANSLATE_NOOP(
        "korvane", "no data folder: neither XDG_DATA_HOME nor HOME is set to an absolute path")));
    return kFailed;
  }
  const char* const valueNames[] = {"backup-to", "restore", "export-csv"};
  for (const char* name : valueNames) {
    if (parser.isSet(QString::fromLatin1(name)) && rawValue(arguments, name).empty()) {
      say.notUnderstood(Message::of(QT_TRANSLATE_NOOP("korvane", "--%1 needs a value"), name));
      return kNotUnderstood;
    }
  }

  FileSystem& fileSystem = posixFileSystem();
  try {
    if (parser.isSet(verbs.backupTo))
      return backUpTo(say, fileSystem, *dataFolder, rawValue(arguments, "backup-to"));
    if (parser.isSet(verbs.restore))
      return restore(say, fileSystem, *dataFolder, rawValue(arguments, "restore"));
    if (parser.isSet(verbs.exportCsv))
      return exportCsvTo(say, fileSystem, *dataFolder, rawValue(arguments, "export-csv"));
    return check(say, fileSystem, *dataFolder);
  } catch (const StoreError& error) {
    say.error(error);
    return kFailed;
  }
}

}  // namespace korvane
