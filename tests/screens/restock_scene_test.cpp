// A shop's first restock, worked on the real screens: ten goods booked in, two days of sales, then
// 可乐 booked again under a new purchase number with its barcode 1005. A scan at the counter
// sells one piece, a supplier return of 2 takes 2, a counter return of 1 lowers one sale and puts
// one piece back, and 红糖, never sold, is put back only on the clerk's yes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <vector>

#include "screens/counter_return.h"
#include "screens/printed_lines.h"
#include "screens/screen_fixture.h"

namespace korvane::testing {
namespace {

GoodsRecord goods(std::int16_t number, const Text& name, std::int16_t price,
                  std::int16_t quantity) {
  return record(number, name, 500, price, quantity, static_cast<std::int16_t>(10 + number),
                static_cast<std::int16_t>(1000 + number));
}

const GoodsRecord kCola = goods(5, U"可乐", 3, 99);
const GoodsRecord kBrownSugar = goods(10, U"红糖", 5, 10);
const GoodsRecord kColaRestocked = record(11, U"可乐", 500, 4, 50, 15, 1005);

std::vector<GoodsRecord> shopStock(std::int16_t cola, std::int16_t brownSugar) {
  return {goods(1, U"大米", 25, 38),
          goods(2, U"面粉", 12, 29),
          goods(3, U"酱油", 6, 22),
          goods(4, U"食用油", 60, 12),
          withQuantity(kCola, cola),
          goods(6, U"矿泉水", 2, 56),
          goods(7, U"方便面", 4, 44),
          goods(8, U"鸡蛋", 8, 27),
          goods(9, U"白砂糖", 7, 18),
          withQuantity(kBrownSugar, brownSugar),
          kColaRestocked};
}

// Two days of sales: 22 sales of one piece, two of them 可乐 (sales 4 and 13); 红糖 never.
std::vector<GoodsRecord> shopSales() {
  const std::vector<GoodsRecord> stock = shopStock(99, 10);
  const int sold[] = {1, 2, 3, 5, 6, 7, 8, 9, 1, 6, 7, 3, 5, 6, 7, 8, 9, 1, 2, 6, 7, 8};
  std::vector<GoodsRecord> sales;
  for (const int goodsNumber : sold) {
    GoodsRecord sale = stock[static_cast<std::size_t>(goodsNumber - 1)];
    sale.goodsNo = static_cast<std::int16_t>(sales.size() + 1);
    sale.quantity = 1;
    sales.push_back(sale);
  }
  return sales;
}

class RestockSceneTest : public ScreenTest {
 protected:
  void press(const ScreenWindow* screen, const char* quantityBox, const char* barcode,
             const char* quantity) const {
    type(screen, "Text1", QString::fromUtf8(barcode));
    type(screen, quantityBox, QString::fromUtf8(quantity));
    click(screen, "Command1");
  }
};

TEST_F(RestockSceneTest, EachPressActsOnceAfterARestock) {
  folder.writeRecords(folder.stockPath(), shopStock(99, 10));
  std::vector<GoodsRecord> sales = shopSales();
  folder.writeRecords(folder.salesPath(), sales);

  // One scan of 可乐 at the counter: one sale, from the first delivery.
  const ScreenWindow* sale = show<ScreenWindow>("Form6");
  ASSERT_NE(sale, nullptr);
  press(sale, "Text7", "1005", "1");
  sales.push_back(record(23, U"可乐", 500, 3, 1, 15, 1005));
  EXPECT_EQ(readBytes(folder.stockPath()), recordBytes(shopStock(98, 10)));
  EXPECT_EQ(readBytes(folder.salesPath()), recordBytes(sales));
  EXPECT_EQ(printedLines(sale), QStringList({" 23 可乐         500  3  1  15  1005 "}));

  // Two bottles back to the supplier: two pieces in all.
  const ScreenWindow* supplier = show<ScreenWindow>("Form8");
  ASSERT_NE(supplier, nullptr);
  press(supplier, "Text2", "1005", "2");
  EXPECT_EQ(readBytes(folder.stockPath()), recordBytes(shopStock(96, 10)));
  EXPECT_EQ(readBytes(folder.salesPath()), recordBytes(sales));

  // One bottle brought back: the newest sale goes to 0, one piece back to where it was sold from.
  const ScreenWindow* counter = show<ScreenWindow>("Form7");
  ASSERT_NE(counter, nullptr);
  press(counter, "Text2", "1005", "1");
  sales.back().quantity = 0;
  EXPECT_EQ(readBytes(folder.stockPath()), recordBytes(shopStock(97, 10)));
  EXPECT_EQ(readBytes(folder.salesPath()), recordBytes(sales));
  EXPECT_EQ(printedLines(counter), QStringList({" 5 可乐         500  1  15  1005 ", " 1005 "}));

  // 红糖 was never sold: asked first, and the default answer changes nothing.
  QString asked;
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) {
      ADD_FAILURE() << "no question is asked";
      return;
    }
    asked = box->text();
    box->defaultButton()->click();
  });
  press(counter, "Text2", "1010", "1");
  EXPECT_EQ(asked, QString::fromStdString(beyondTheSalesQuestion(1, 0)));
  EXPECT_EQ(readBytes(folder.stockPath()), recordBytes(shopStock(97, 10)));
  EXPECT_EQ(readBytes(folder.salesPath()), recordBytes(sales));
  EXPECT_TRUE(messages.texts().isEmpty());
}

}  // namespace
}  // namespace korvane::testing
