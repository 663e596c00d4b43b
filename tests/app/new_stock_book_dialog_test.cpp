// The new stock book as the desktop's action runs it: the real confirmation box, answered by a
// click on its buttons, then the result or the refusal in a message box, on a real data folder.
#include "app/new_stock_book_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <filesystem>
#include <functional>

#include "guards/settle.h"
#include "guards/stock_book.h"
#include "press/journal.h"
#include "support/data_folder.h"
#include "widgets/messages.h"

namespace korvane {
namespace {

using testing::DataFolder;
using testing::readBytes;
using testing::record;

// Once the confirmation box is up, keeps what it says, checks that 取消 is its default and
// presses the named button.
void answerWith(const char* buttonName, QString& asked) {
  QTimer::singleShot(0, [buttonName, &asked] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || box->objectName() != QString::fromUtf8(kConfirmBoxName)) {
      ADD_FAILURE() << "no confirmation box is shown";
      return;
    }
    asked = box->text();
    EXPECT_TRUE(box->isModal());
    EXPECT_EQ(box->defaultButton()->objectName(), QString::fromUtf8(kConfirmBoxCancelName));
    box->findChild<QPushButton*>(QString::fromUtf8(buttonName))->click();
  });
}

TEST(NewStockBookDialogTest, AsksFirstThenTellsTheResultOrTheRefusalInABox) {
  struct Case {
    const char* name;
    const char* button;
    std::function<void(DataFolder&, std::unique_ptr<FileLock>&)> setUp;
    int status;
    QString told;  // empty: no box after the confirmation
    bool closed;
  };
  for (const Case& c : std::vector<Case>{
           {"the clerk says no", kConfirmBoxCancelName, [](DataFolder&, auto&) {}, 1, {}, false},
           {"the clerk agrees", kConfirmBoxAcceptName, [](DataFolder&, auto&) {}, 0, {}, true},
           {"Korvane runs", kConfirmBoxAcceptName,
            [](DataFolder&f, std::unique_ptr<FileLock>&lock) {
              lock = posixFileSystem().tryLock(f.file(kLockFileName));
            },
            1, QString::fromUtf8(kAlreadyRunningMessage), false},
           {"a press was cut off", kConfirmBoxAcceptName,
            [](DataFolder&f, auto&) { testing::writeBytes(f.file(kJournalFileName), {'J'}); }, 1,
            QString::fromUtf8(kPressLeftRefusal), false},
       }) {
    SCOPED_TRACE(c.name);
    DataFolder folder;
    // 可乐 in stock, two records of 雪碧 sold out: the last of them is kept.
    folder.writeStock({record(1, U"可乐", 500, 3, 24, 88, 1001),
                       record(2, U"雪碧", 500, 3, 0, 88, 1002),
                       record(3, U"雪碧", 500, 3, 0, 88, 1002)});
    folder.writeSales({record(1, U"可乐", 500, 3, 2, 88, 1001)});
    const testing::Bytes stock = readBytes(folder.stockPath());
    const testing::Bytes sales = readBytes(folder.salesPath());
    std::unique_ptr<FileLock> lock;
    c.setUp(folder, lock);

    MessageRecorder messages;
    QString asked;
    answerWith(c.button, asked);
    // The book is named by the clock the dialog is given.
    EXPECT_EQ(newStockBookFromTheDesktop(posixFileSystem(), folder.path(),
                                         [] { return LocalTime{2031, 2, 3, 4, 5, 6}; }),
              c.status);
    EXPECT_EQ(asked, QString::fromUtf8(kNewStockBookQuestion).arg(3).arg(2));

    const std::vector<ClosedBook> books = stockBooksOf(posixFileSystem(), folder.path());
    ASSERT_EQ(books.size(), c.closed ? 1u : 0u);
    EXPECT_EQ(readBytes(folder.salesPath()), sales);
    if (c.closed) {
      EXPECT_EQ(books[0].name, "2031-02-03-040506");
      EXPECT_EQ(readBytes(books[0].folder + "/data1.dat"), stock);
      EXPECT_EQ(readBytes(folder.stockPath()),
                testing::recordBytes({record(1, U"可乐", 500, 3, 24, 88, 1001),
                                      record(2, U"雪碧", 500, 3, 0, 88, 1002)}));
    } else {
      EXPECT_EQ(readBytes(folder.stockPath()), stock);
    }
    const QString told =
        c.closed ? QString::fromUtf8(kNewStockBookDone)
                       .arg(3)
                       .arg(QString::fromStdString(books[0].folder))
                       .arg(2)
                       .arg(3)
                       .arg(QString::fromStdString(books[0].folder + "/purchase-numbers.csv"))
        : c.told.isEmpty() ? c.told
                           : c.told.arg(QString::fromStdString(folder.path()));
    EXPECT_EQ(messages.texts(), told.isEmpty() ? QStringList{} : QStringList{told});
  }
}

}  // namespace
}  // namespace korvane
