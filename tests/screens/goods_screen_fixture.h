// The window tests of the three screens that take goods, the counter sale and the two returns:
// each has the barcode box Text1, a quantity box of its own and the confirm button Command1, and
// a press that went ahead leaves both boxes empty and the focus in the barcode box, ready for the
// next goods.
#pragma once

#include <gtest/gtest.h>

#include <QString>

#include "screens/printed_lines.h"
#include "screens/screen_fixture.h"

namespace korvane::testing {

class GoodsScreenTest : public ScreenTest {
 protected:
  explicit GoodsScreenTest(const char* quantityBox) : quantityBox_(quantityBox) {}

  // Types the barcode and the quantity, each over what its box held, and clicks Command1.
  void enterGoods(const ScreenWindow* screen, const QString& barcode,
                  const QString& quantity) const {
    type(screen, "Text1", barcode);
    type(screen, quantityBox_, quantity);
    click(screen, "Command1");
  }

  void expectBoxes(const ScreenWindow* screen, const QString& barcode,
                   const QString& quantity) const {
    EXPECT_EQ(boxText(screen, "Text1"), barcode);
    EXPECT_EQ(boxText(screen, quantityBox_), quantity);
  }

  // Both boxes empty and the focus in the barcode box.
  void expectReadyForNextGoods(const ScreenWindow* screen) const {
    expectBoxes(screen, QString(), QString());
    EXPECT_EQ(focusedControl(screen), QStringLiteral("Text1"));
  }

  const char* const quantityBox_;
};

}  // namespace korvane::testing
