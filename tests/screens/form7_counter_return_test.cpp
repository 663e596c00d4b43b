// The counter return screen as the clerk works it: its layout and tab order, a take-back that
// lowers the newest sales of the goods and raises the stock, and the question a take-back of more
// than this book's sales hold asks before it writes anything.
#include "screens/form7_counter_return.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <vector>

#include "screens/goods_screen_fixture.h"
#include "widgets/layout_check.h"

namespace korvane::testing {
namespace {

const ExpectedControl kForm7[] = {
    {"Command1", "QPushButton", "确   定", 7320, 4080, 2775, 855, 26.25},
    {"Label2", "QLabel", "请输入条码", 480, 4800, 2655, 615, 21.75},
    {"Label3", "QLabel", "请输入数量", 4200, 4800, 2655, 615, 21.75},
    {"Command2", "QPushButton", "清   屏", 7320, 5280, 2775, 855, 26.25},
    {"Text1", "QLineEdit", "", 360, 6000, 2775, 645, 26.25},
    {"Text2", "QLineEdit", "", 4080, 6000, 2775, 615, 26.25},
    {"Command3", "QPushButton", "退   出", 7320, 6480, 2775, 855, 26.25},
    {"Label1", "QLabel", "柜 台 退 货 界 面", 1080, 7920, 7455, 975, 42},
};

const GoodsRecord kTea = record(201, U"绿茶", 50, 30, 8, 61, 5);
const GoodsRecord kSalt = record(202, U"食盐", 500, 2, 40, 12, 8);

class Form7Test : public GoodsScreenTest {
 protected:
  Form7Test() : GoodsScreenTest("Text2") {}
};

TEST_F(Form7Test, ControlsStandWhereTheLayoutPutsThem) {
  expectShownWindow<Form7>("Form7", {10785, 9255}, kForm7);
}

TEST_F(Form7Test, FocusStartsInTheBarcodeBoxAndTabRunsToTheExitButton) {
  Form7* screen = show<Form7>("Form7");
  EXPECT_EQ(focusPath(screen, 5),
            QStringList({"Text1", "Text2", "Command1", "Command2", "Command3", "Text1"}));
}

TEST_F(Form7Test, LowersTheNewestSaleOfTheGoodsAndRaisesTheStock) {
  folder.writeStock({kSalt, kTea});
  folder.writeSales({record(1, U"绿茶", 50, 30, 5, 61, 5), record(2, U"食盐", 500, 2, 3, 12, 8),
                     record(3, U"绿茶", 50, 30, 2, 61, 5)});
  Form7* screen = show<Form7>("Form7");
  enterGoods(screen, "5", "2");

  EXPECT_EQ(folder.stockRecord(1), kSalt);
  EXPECT_EQ(folder.stockRecord(2), record(201, U"绿茶", 50, 30, 10, 61, 5));
  EXPECT_EQ(folder.salesRecord(1), record(1, U"绿茶", 50, 30, 5, 61, 5));
  EXPECT_EQ(folder.salesRecord(2), record(2, U"食盐", 500, 2, 3, 12, 8));
  // The newest sale held exactly what came back: it is taken back in full, the older one kept.
  EXPECT_EQ(folder.salesRecord(3), record(3, U"绿茶", 50, 30, 0, 61, 5));
  EXPECT_EQ(readBytes(folder.salesPath()).size(), 3u * 22);
  // The return line shows the quantity taken back, then one line per sale lowered.
  EXPECT_EQ(printedLines(screen), QStringList({" 201 绿茶         50  2  61  5 ", " 5 "}));
  EXPECT_TRUE(messages.texts().isEmpty());
  expectReadyForNextGoods(screen);
}

// 红糖 was never sold in this book; one piece of 绿茶 was. A take-back of 红糖, or of two 绿茶,
// writes nothing until the clerk has said yes in the question the screen asks; Enter in the
// question is its default, which puts nothing back.
TEST_F(Form7Test, MoreThanThisBooksSalesHoldGoesBackIntoTheStockOnlyOnTheClerksYes) {
  const GoodsRecord brownSugar = record(203, U"红糖", 500, 5, 10, 70, 6);
  const GoodsRecord teaSale = record(1, U"绿茶", 50, 30, 1, 61, 5);
  struct Answer {
    const char* name;
    const char* barcode;
    const char* quantity;
    std::function<void(QMessageBox*)> answer;
    std::vector<GoodsRecord> stockAfter;
    QStringList lines;
    QString question;
  };
  const auto press = [](const char* button) {
    return [button](QMessageBox* box) {
      box->findChild<QPushButton*>(QString::fromUtf8(button))->click();
    };
  };
  const QString sugarQuestion = QString::fromStdString(beyondTheSalesQuestion(1, 0));
  const QString teaQuestion = QString::fromStdString(beyondTheSalesQuestion(2, 1));
  for (const Answer& a : std::vector<Answer>{
           {"yes",
            "6",
            "1",
            press(kConfirmBoxAcceptName),
            {kSalt, kTea, withQuantity(brownSugar, 11)},
            {QStringLiteral(" 203 红糖         500  1  70  6 ")},
            sugarQuestion},
           {"cancel",
            "6",
            "1",
            press(kConfirmBoxCancelName),
            {kSalt, kTea, brownSugar},
            {},
            sugarQuestion},
           {"Enter",
            "6",
            "1",
            [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Return); },
            {kSalt, kTea, brownSugar},
            {},
            sugarQuestion},
           {"yes, more than the sale holds",
            "5",
            "2",
            press(kConfirmBoxAcceptName),
            {kSalt, withQuantity(kTea, 10), brownSugar},
            {QStringLiteral(" 201 绿茶         50  2  61  5 ")},
            teaQuestion},
       }) {
    SCOPED_TRACE(a.name);
    folder.writeStock({kSalt, kTea, brownSugar});
    folder.writeSales({teaSale});
    const Bytes salesBefore = readBytes(folder.salesPath());
    Form7* screen = show<Form7>("Form7");
    ASSERT_NE(screen, nullptr);
    QString asked;
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box || box->objectName() != QString::fromUtf8(kConfirmBoxName)) {
        ADD_FAILURE() << "no question is asked";
        return;
      }
      asked = box->text();
      // Asked before anything is written.
      EXPECT_EQ(folder.stockRecord(3), brownSugar);
      EXPECT_EQ(box->defaultButton()->objectName(), QString::fromUtf8(kConfirmBoxCancelName));
      a.answer(box);
    });
    enterGoods(screen, a.barcode, a.quantity);

    EXPECT_EQ(asked, a.question);
    EXPECT_EQ(readBytes(folder.stockPath()), recordBytes(a.stockAfter));
    EXPECT_EQ(readBytes(folder.salesPath()), salesBefore) << "no sale is lowered";
    EXPECT_EQ(printedLines(screen), a.lines);
    EXPECT_TRUE(messages.texts().isEmpty());
    expectReadyForNextGoods(screen);
    click(screen, "Command3");
    processDeferredDeletes();
  }
}

}  // namespace
}  // namespace korvane::testing
