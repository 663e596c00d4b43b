// The window and the command line say the same thing in the same words: for each outcome of what
// an earlier run left half done, and each refusal, the start's or the new sales book's box holds
// exactly the line the real korvane binary prints in Chinese for the same scene.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "app/new_sales_book_dialog.h"
#include "app/new_stock_book_dialog.h"
#include "app/start.h"
#include "disk/data_folder.h"
#include "support/data_folder.h"
#include "support/half_done.h"
#include "widgets/messages.h"

namespace korvane {
namespace {

using testing::readBytes;
using testing::record;
using testing::recordBytes;
using testing::writeBytes;

struct Printed {
  std::string out;
  std::string err;
};

// The first line of a text, without its newline.
QString firstLine(const std::string& text) {
  return QString::fromStdString(text.substr(0, text.find('\n')));
}

class SameWordsTest : public ::testing::Test {
 protected:
  // A data folder of one stock record and two sales, and a day's backup of them to restore.
  void freshScene() {
    std::filesystem::remove_all(dataFolder_);
    std::filesystem::create_directories(dataFolder_);
    const korvane::DataFolder data(dataFolder_);
    writeBytes(data.dataFile(DataFile::Stock),
               recordBytes({record(1, U"可乐", 500, 3, 24, 88, 1001)}));
    writeBytes(data.dataFile(DataFile::Sales),
               recordBytes({record(1, U"可乐", 500, 3, 1, 88, 1001),
                            record(2, U"可乐", 500, 3, 2, 88, 1001)}));
    const std::string day = data.backupOfDay("2026-01-02");
    std::filesystem::create_directories(day);
    for (const DataFile file : kDataFiles)
      writeBytes(dataFileIn(day, file), readBytes(data.dataFile(file)));
  }

  // korvane run with these arguments, in Chinese, on this data folder and nothing else.
  Printed runInChinese(const std::string& arguments) const {
    std::string command =
        "env -i XDG_DATA_HOME=" + home_.path() + " HOME=" + home_.path() + " LANG=zh_CN.UTF-8";
    for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"})
      if (const char* value = std::getenv(name))
        command += std::string(" ") + name + "='" + value + "'";
    const std::string err = outputs_.file("err");
    command += std::string(" " KORVANE_BINARY " ") + arguments + " 2>" + err + " </dev/null";
    Printed printed;
    FILE* out = ::popen(command.c_str(), "r");
    if (!out) return printed;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, out)) > 0;)
      printed.out.append(buffer, n);
    ::pclose(out);
    const testing::Bytes bytes = readBytes(err);
    printed.err.assign(bytes.begin(), bytes.end());
    return printed;
  }

  testing::TempFolder home_;
  testing::TempFolder outputs_;
  const std::string dataFolder_ = home_.path() + "/korvane";
};

// What the window shows: the start's first box, or the new sales book's box once the clerk agreed.
QString shownByTheStart(const std::string& dataFolder) {
  MessageRecorder messages;
  prepareDataFolder(posixFileSystem(), dataFolder, localTimeNow);
  return messages.texts().isEmpty() ? QString() : messages.texts().front();
}

QString shownByTheDesktopsNewSalesBook(const std::string& dataFolder) {
  MessageRecorder messages;
  QTimer::singleShot(0, [] {
    if (QWidget* box = QApplication::activeModalWidget())
      box->findChild<QPushButton*>(QString::fromUtf8(kConfirmBoxAcceptName))->click();
  });
  newSalesBookFromTheDesktop(posixFileSystem(), dataFolder, localTimeNow);
  return messages.texts().isEmpty() ? QString() : messages.texts().front();
}

QString shownByTheDesktopsNewStockBook(const std::string& dataFolder) {
  MessageRecorder messages;
  QTimer::singleShot(0, [] {
    if (QWidget* box = QApplication::activeModalWidget())
      box->findChild<QPushButton*>(QString::fromUtf8(kConfirmBoxAcceptName))->click();
  });
  newStockBookFromTheDesktop(posixFileSystem(), dataFolder, localTimeNow);
  return messages.texts().isEmpty() ? QString() : messages.texts().front();
}

TEST_F(SameWordsTest, TheWindowAndTheCommandLineSayEachOutcomeInTheSameWords) {
  enum class Line { FirstOut, Error };
  struct Row {
    const char* name;
    std::function<void(const std::string& dataFolder)> leave;
    std::function<QString(const std::string& dataFolder)> window;
    const char* arguments;
    Line line;
    const char* text;  // the one text both say
  };
  const auto none = [](const std::string&) {};
  const std::vector<Row> rows{
      {"a restore cut off, finished", testing::leaveRestoreCutOff, shownByTheStart,
       "--restore 2026-01-02", Line::FirstOut, kRestoreFinishedMessage},
      {"a new sales book cut off, finished",
       [](const std::string& folder) { testing::leaveBookCutOff(folder); }, shownByTheStart,
       "--restore 2026-01-02", Line::FirstOut, kSalesBookFinishedMessage},
      {"a new sales book cut off, the sales changed since",
       [](const std::string& folder) {
         testing::leaveBookCutOff(folder);
         writeBytes(korvane::DataFolder(folder).dataFile(DataFile::Sales),
                    recordBytes({record(1, U"雪碧", 500, 3, 5, 88, 1002),
                                 record(2, U"雪碧", 500, 3, 6, 88, 1002),
                                 record(3, U"雪碧", 500, 3, 7, 88, 1002)}));
       },
       shownByTheStart, "--restore 2026-01-02", Line::FirstOut, kSalesBookKeptMessage},
      {"a press cut off, refused by the new sales book",
       [](const std::string& folder) { testing::leavePressOnStockCutOff(folder); },
       shownByTheDesktopsNewSalesBook, "--new-sales-book", Line::Error, kPressLeftRefusal},
      {"a new stock book cut off, finished",
       [](const std::string& folder) { testing::leaveStockBookCutOff(folder); }, shownByTheStart,
       "--restore 2026-01-02", Line::FirstOut, kStockBookFinishedMessage},
      {"a press cut off, refused by the new stock book",
       [](const std::string& folder) { testing::leavePressOnStockCutOff(folder); },
       shownByTheDesktopsNewStockBook, "--new-stock-book", Line::Error, kPressLeftRefusal},
      {"another Korvane runs, by the new stock book", none, shownByTheDesktopsNewStockBook,
       "--new-stock-book", Line::Error, kAlreadyRunningMessage},
      {"another Korvane runs, at the start and by the restore", none, shownByTheStart,
       "--restore 2026-01-02", Line::Error, kAlreadyRunningMessage},
      {"another Korvane runs, by the new sales book", none, shownByTheDesktopsNewSalesBook,
       "--new-sales-book", Line::Error, kAlreadyRunningMessage},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const bool running = row.text == kAlreadyRunningMessage;
    freshScene();
    row.leave(dataFolder_);
    QString shown;
    {
      std::unique_ptr<FileLock> lock;
      if (running) lock = posixFileSystem().tryLock(korvane::DataFolder(dataFolder_).lock());
      shown = row.window(dataFolder_);
    }
    freshScene();
    row.leave(dataFolder_);
    std::unique_ptr<FileLock> lock;
    if (running) lock = posixFileSystem().tryLock(korvane::DataFolder(dataFolder_).lock());
    const Printed printed = runInChinese(row.arguments);

    const QString said = row.line == Line::FirstOut
                             ? firstLine(printed.out)
                             : firstLine(printed.err).remove(0, QStringLiteral("korvane: ").size());
    EXPECT_TRUE(shown.startsWith(QString::fromUtf8(row.text).section(QStringLiteral("%1"), 0, 0)))
        << shown.toStdString();
    EXPECT_EQ(shown.toStdString(), said.toStdString()) << printed.out << printed.err;
  }
}

}  // namespace
}  // namespace korvane
