// Qt's own texts in Korvane's windows come out Chinese, whatever the locale the tests run in:
// the message box's button, a text box's menu, the file dialog and its question.
#include "app/qt_texts.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <memory>

namespace korvane {
namespace {

QStringList actionTexts(const QMenu& menu) {
  QStringList texts;
  for (const QAction* action : menu.actions())
    if (!action->isSeparator()) texts << action->text().section(QLatin1Char('\t'), 0, 0);
  return texts;
}

TEST(QtTextsTest, StandardButtonsMenusAndDialogsAreChinese) {
  const QtChineseTexts chinese;
  ASSERT_TRUE(chinese.loaded()) << "no " << kQtChineseTranslation << ".qm: qt6-translations-l10n";

  QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Korvane"), QStringLiteral("此货已售完"),
                  QMessageBox::Ok);
  EXPECT_EQ(box.button(QMessageBox::Ok)->text(), QStringLiteral("确定"));

  QLineEdit lineEdit(QStringLiteral("1001"));
  const std::unique_ptr<QMenu> menu(lineEdit.createStandardContextMenu());
  EXPECT_EQ(actionTexts(*menu), QStringList({QStringLiteral("撤消(&U)"), QStringLiteral("重做(&R)"),
                                             QStringLiteral("剪切(&T)"), QStringLiteral("复制(&C)"),
                                             QStringLiteral("粘贴(&P)"), QStringLiteral("删除"),
                                             QStringLiteral("全选")}));

  QFileDialog dialog;
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("lookInLabel"))->text(),
            QStringLiteral("查找范围："));
  EXPECT_EQ(QFileDialog::tr("%1 already exists.\nDo you want to replace it?"),
            QStringLiteral("%1 已存在。\n您想要替换它吗？"));
}

TEST(QtTextsTest, GoneTheyAreQtsOwnAgain) {
  { const QtChineseTexts chinese; }
  QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Korvane"), QStringLiteral("此货已售完"),
                  QMessageBox::Ok);
  EXPECT_EQ(box.button(QMessageBox::Ok)->text(), QStringLiteral("OK"));
}

}  // namespace
}  // namespace korvane
