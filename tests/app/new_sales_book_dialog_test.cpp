// The new sales book as the desktop's action runs it: the real confirmation box, answered by a
// click on its buttons, then the result or the refusal in a message box, on a real data folder.
#include "app/new_sales_book_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <filesystem>
#include <functional>

#include "app/start.h"
#include "guards/sales_book.h"
#include "guards/settle.h"
#include "press/journal.h"
#include "press/store.h"
#include "support/data_folder.h"
#include "widgets/messages.h"

namespace korvane {
namespace {

using testing::DataFolder;
using testing::readBytes;
using testing::record;

// Once the confirmation box is up, checks what it says and presses the named button.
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

TEST(NewSalesBookDialogTest, AsksFirstThenTellsTheResultOrTheRefusalInABox) {
  struct Case {
    const char* name;
    const char* button;
    std::function<void(DataFolder&, std::unique_ptr<FileLock>&)> setUp;
    int status;
    QString told;  // empty: no box after the confirmation
    bool closed;
    QString toldFirst = {};  // what settling a book left half done said first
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
    folder.writeStock({record(1, U"可乐", 500, 3, 24, 88, 1001)});
    folder.writeSales(
        {record(1, U"可乐", 500, 3, 2, 88, 1001), record(2, U"可乐", 500, 3, 1, 88, 1001)});
    const testing::Bytes sales = readBytes(folder.salesPath());
    std::unique_ptr<FileLock> lock;
    c.setUp(folder, lock);

    MessageRecorder messages;
    QString asked;
    answerWith(c.button, asked);
    // The book is named by the clock the dialog is given.
    EXPECT_EQ(newSalesBookFromTheDesktop(posixFileSystem(), folder.path(),
                                         [] { return LocalTime{2001, 2, 3, 4, 5, 6}; }),
              c.status);
    EXPECT_EQ(asked, QString::fromUtf8(kNewSalesBookQuestion).arg(2));

    const std::vector<SalesBook> books = salesBooksOf(posixFileSystem(), folder.path());
    ASSERT_EQ(books.size(), c.closed ? 1u : 0u);
    if (c.closed) {
      EXPECT_EQ(books[0].name, "2001-02-03-040506");
    }
    EXPECT_EQ(readBytes(folder.salesPath()), c.closed ? testing::Bytes{} : sales);
    const QString told =
        c.toldFirst + (c.closed ? QString::fromUtf8(kNewSalesBookDone)
                                      .arg(2)
                                      .arg(QString::fromStdString(books[0].folder))
                       : c.told.isEmpty() ? c.told
                                          : c.told.arg(QString::fromStdString(folder.path())));
    EXPECT_EQ(messages.texts(), told.isEmpty() ? QStringList{} : QStringList{told});
  }
}

}  // namespace
}  // namespace korvane
