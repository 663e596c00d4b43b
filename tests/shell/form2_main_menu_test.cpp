// The main menu as the clerk meets it: its controls where the layout puts them, in "宋体" that
// shows as a Chinese Song face, the focus on Command1 and Tab running through the eight buttons.
#include "shell/form2_main_menu.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGlyphRun>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTextLayout>
#include <algorithm>

#include "shell/shell.h"
#include "support/data_folder.h"
#include "widgets/layout.h"
#include "widgets/layout_check.h"

namespace korvane {
namespace {

using testing::ExpectedControl;

// The menu as laid out, typed anew rather than taken from the program's own table.
const ExpectedControl kMenu[] = {
    {"Label1", "QLabel", "Korvane 系 统", 0, 0, 10815, 1335, 72},
    {"Command1", "QPushButton", "进货界面", 360, 1800, 4455, 1455, 26.25},
    {"Command2", "QPushButton", "库房查询界面", 5880, 1800, 4575, 1455, 26.25},
    {"Command3", "QPushButton", "货品检索界面", 360, 3960, 4455, 1335, 26.25},
    {"Command4", "QPushButton", "柜台销售界面", 5880, 3960, 4575, 1335, 26.25},
    {"Command5", "QPushButton", "盘点界面", 240, 7800, 4455, 1335, 26.25},
    {"Command6", "QPushButton", "退     出", 5880, 7800, 4455, 1335, 26.25},
    {"Command7", "QPushButton", "柜台退货界面", 360, 5880, 4455, 1335, 26.25},
    {"Command8", "QPushButton", "业务退货界面", 5880, 5880, 4575, 1335, 26.25},
};

class Form2Test : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { installFontSubstitutions(); }

  testing::TempFolder folder;
  Store store{folder.path()};
  Shell shell{store, localTimeNow};
  Form2 menu{shell};
};

TEST_F(Form2Test, TwipsBecomePixelsAtTheLogicalDpi) {
  ASSERT_EQ(menu.logicalDpiX(), 96) << "the offscreen screen has 96 logical DPI";
  EXPECT_EQ(twipsToPixels(15, &menu), 1);
  EXPECT_EQ(twipsToPixels(1440, &menu), 96);
  EXPECT_EQ(twipsToPixels(10905, &menu), 727);
  EXPECT_EQ(twipsToPixels(22, &menu), 1) << "rounded to the nearest pixel";
}

TEST_F(Form2Test, ControlsStandWhereTheLayoutPutsThem) {
  EXPECT_EQ(menu.objectName(), QStringLiteral("Form2"));
  EXPECT_EQ(menu.windowTitle(), QStringLiteral("Form2"));
  EXPECT_EQ(menu.size(), QSize(twipsToPixels(10905, &menu), twipsToPixels(9330, &menu)));
  EXPECT_EQ(menu.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly).size(),
            std::size(kMenu));
  testing::expectControls(&menu, kMenu);
  const QLabel* title = menu.findChild<QLabel*>(QStringLiteral("Label1"));
  EXPECT_EQ(title->focusPolicy(), Qt::NoFocus);
  EXPECT_TRUE(title->autoFillBackground()) << "a label hides the report lines behind it";
}

TEST_F(Form2Test, ButtonsAreNeverDefaultButtons) {
  for (QPushButton* button : menu.findChildren<QPushButton*>()) {
    EXPECT_FALSE(button->autoDefault()) << button->objectName().toStdString();
    EXPECT_FALSE(button->isDefault()) << button->objectName().toStdString();
  }
}

TEST_F(Form2Test, FocusStartsOnCommand1AndTabCyclesThroughCommand1ToCommand8) {
  menu.show();
  EXPECT_EQ(testing::focusPath(&menu, 8),
            QStringList({"Command1", "Command2", "Command3", "Command4", "Command5", "Command6",
                         "Command7", "Command8", "Command1"}));
}

// The test machine has Debian's fonts-noto-cjk, as the program's package brings it in.
TEST(FontsTest, SongFamilyShowsAsNotoSerifCjk) {
  const QString face = QFontInfo(songFont(26.25)).family();
  EXPECT_EQ(face, QStringLiteral("Noto Serif CJK SC"));
  EXPECT_TRUE(QFontDatabase::families(QFontDatabase::SimplifiedChinese).contains(face));
  EXPECT_EQ(QFontInfo(QFont(QStringLiteral("SimSun"))).family(), face);
}

// Which face stands for "宋体" on a machine with other fonts installed than this one.
TEST(FontsTest, SongFaceFallsBackToTheFacesInstalled) {
  const QStringList chinese = {QStringLiteral("WenQuanYi Zen Hei"),
                               QStringLiteral("AR PL UKai CN")};
  struct Case {
    const char* why;
    QStringList installed;
    QString chosen;
  };
  const Case cases[] = {
      {"both Song faces: Noto first",
       {QStringLiteral("DejaVu Sans"), QStringLiteral("AR PL UMing CN"),
        QStringLiteral("Noto Serif CJK SC")},
       QStringLiteral("Noto Serif CJK SC")},
      {"without fonts-noto-cjk: the face before it",
       {QStringLiteral("DejaVu Sans"), QStringLiteral("AR PL UMing CN")},
       QStringLiteral("AR PL UMing CN")},
      {"neither: the first face that covers Simplified Chinese",
       {QStringLiteral("DejaVu Sans")},
       chinese.front()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(chosenSongFace(c.installed, chinese), c.chosen);
  }
  EXPECT_EQ(chosenSongFace({QStringLiteral("DejaVu Sans")}, {}), QString()) << "no Chinese face";
}

// The standard font's families on machines with other fonts installed than this one.
TEST(FontsTest, StandardFontTakesNotoSansCjkForChineseWhereInstalled) {
  const QString standard = QStringLiteral("DejaVu Sans");
  const QString noto = QStringLiteral("Noto Sans CJK SC");
  EXPECT_EQ(standardFontFamilies(standard, {standard, noto}), QStringList({standard, noto}));
  EXPECT_EQ(standardFontFamilies(standard, {standard, QStringLiteral("AR PL UMing CN")}),
            QStringList({standard}))
      << "without fonts-noto-cjk Chinese falls back as before";
  EXPECT_EQ(standardFontFamilies(noto, {standard, noto}), QStringList({noto}))
      << "a desktop whose standard face is Noto already";
}

// Chinese in the standard font is Noto Sans CJK SC's, at the standard size; Latin letters and
// digits keep the face that was standard.
TEST(FontsTest, StandardFontDrawsChineseInNotoSansCjk) {
  const QFont standard = QApplication::font();
  ASSERT_EQ(standard.families().size(), 2);
  EXPECT_EQ(standard.families().back(), QStringLiteral("Noto Sans CJK SC"));
  EXPECT_EQ(QFontInfo(standard).family(), standard.families().front());
  QTextLayout layout(QStringLiteral("酱油 500"), standard);
  layout.beginLayout();
  layout.createLine();
  layout.endLayout();
  QStringList faces;
  for (const QGlyphRun& run : layout.glyphRuns()) faces << run.rawFont().familyName();
  EXPECT_TRUE(faces.contains(QStringLiteral("Noto Sans CJK SC"))) << faces.join(u',').toStdString();
  EXPECT_TRUE(faces.contains(standard.families().front())) << faces.join(u',').toStdString();
}

TEST(FontsTest, StandardFontShowsChineseCharacters) {
  // Report lines are drawn in the standard font; fallback must find glyphs for product names.
  QTextLayout layout(QStringLiteral("货品检索苹果"), QApplication::font());
  layout.beginLayout();
  layout.createLine();
  layout.endLayout();
  int glyphs = 0;
  for (const QGlyphRun& run : layout.glyphRuns()) {
    for (quint32 glyph : run.glyphIndexes()) {
      EXPECT_NE(glyph, 0u) << "a character without a glyph in "
                           << run.rawFont().familyName().toStdString();
      ++glyphs;
    }
  }
  EXPECT_EQ(glyphs, 6);
}

// ---- The documents name each screen as its menu button does ----

QString documentText(const char* path) {
  QFile file(QString::fromUtf8(KORVANE_SOURCE_DIR "/") + QString::fromUtf8(path));
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path;
  QString text = QString::fromUtf8(file.readAll());
  // The English manual page is ASCII: a Chinese character there is groff's "\[uXXXX]".
  static const QRegularExpression escaped(QStringLiteral(R"(\\\[u([0-9A-F]{4})\])"));
  for (QRegularExpressionMatch found = escaped.match(text); found.hasMatch();
       found = escaped.match(text, found.capturedStart()))
    text.replace(found.capturedStart(), found.capturedLength(),
                 QChar(found.captured(1).toUShort(nullptr, 16)));
  return text;
}

// Each document that tells what the main menu opens names every screen by its button's caption
// (read from the menu itself, so a caption changed there fails here until the documents follow);
// and wherever any document writes "界面" after a name, the name is a button's. Before "界面" as a
// common noun stand only these: "这个界面", "各个界面", "按界面", "从界面", "和界面", "的界面".
TEST_F(Form2Test, TheDocumentsNameEachScreenAsItsMenuButtonDoes) {
  const QString screen = QString::fromUtf8("界面");
  QStringList captions;
  for (QPushButton* button : menu.findChildren<QPushButton*>()) {
    if (button->objectName() == QLatin1String(Form2::kExitButton)) continue;
    ASSERT_TRUE(button->text().endsWith(screen)) << button->text().toStdString();
    captions << button->text();
  }
  ASSERT_EQ(captions.size(), 7);
  const QString commonNoun = QString::fromUtf8("个按从和的");
  struct Document {
    const char* path;
    bool listsTheMenu;
  };
  for (const Document& document :
       {Document{"data/korvane.1.in", true}, Document{"data/korvane.zh_CN.1.in", true},
        Document{"README.md", true}, Document{"README.zh-CN.md", true},
        Document{"data/org.korvane.Korvane.metainfo.xml.in", false},
        Document{"data/org.korvane.Korvane.desktop", false}}) {
    SCOPED_TRACE(document.path);
    const QString text = documentText(document.path);
    if (document.listsTheMenu) {
      for (const QString& caption : captions)
        EXPECT_TRUE(text.contains(caption)) << "no " << caption.toStdString();
    }
    for (qsizetype at = text.indexOf(screen); at >= 0; at = text.indexOf(screen, at + 1)) {
      const QString before = text.left(at);
      const bool named = std::any_of(captions.begin(), captions.end(), [&](const QString& caption) {
        return before.endsWith(caption.chopped(screen.size()));
      });
      const QChar last = before.isEmpty() ? QChar() : before.back();
      const bool noun = last.script() != QChar::Script_Han || commonNoun.contains(last);
      EXPECT_TRUE(named || noun) << "a screen named otherwise: "
                                 << text.mid(std::max<qsizetype>(0, at - 12), 14).toStdString();
    }
  }
}

}  // namespace
}  // namespace korvane
