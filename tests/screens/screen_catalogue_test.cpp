// The catalogue of screens as the program runs it: every row's menu button shows a window under
// the row's form name that holds the row's channels, and each shell given the catalogue keeps a
// form-level state of its own for every screen.
#include "app/screen_catalogue.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <algorithm>
#include <vector>

#include "screens/screen_fixture.h"

namespace korvane::testing {
namespace {

struct OpenChannel {
  int channel;
  DataFile file;
  bool operator==(const OpenChannel&) const = default;
};

std::vector<OpenChannel> openChannels(const Store& store) {
  std::vector<OpenChannel> open;
  for (int channel = kFirstChannel; channel <= kLastChannel; ++channel)
    if (store.isOpen(channel)) open.push_back({channel, store.fileOn(channel)});
  return open;
}

std::vector<OpenChannel> channelsOf(const ScreenEntry& entry) {
  std::vector<OpenChannel> channels;
  for (const ChannelSpec& spec : entry.channels()) channels.push_back({spec.channel, spec.file});
  std::sort(channels.begin(), channels.end(),
            [](const OpenChannel& a, const OpenChannel& b) { return a.channel < b.channel; });
  return channels;
}

using ScreenCatalogueTest = ScreenTest;

TEST_F(ScreenCatalogueTest, EachRowsMenuButtonShowsItsWindowOnItsChannelsAlone) {
  ASSERT_FALSE(screenCatalogue().empty());
  for (const ScreenEntry& entry : screenCatalogue()) {
    SCOPED_TRACE(entry.formName);
    QTest::mouseClick(menu.findChild<QPushButton*>(QLatin1String(entry.menuButton)),
                      Qt::LeftButton);
    ScreenWindow* shown = shell.loadedScreen(QLatin1String(entry.formName));
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->objectName(), QLatin1String(entry.formName));
    EXPECT_EQ(shown->windowTitle(), QLatin1String(entry.formName));
    EXPECT_EQ(openChannels(store), channelsOf(entry));

    shown->leave();
    processDeferredDeletes();
    EXPECT_TRUE(openChannels(store).empty());
  }
  EXPECT_TRUE(messages.texts().isEmpty());
}

// Two runs of the program in one process, as the tests are: the browse cursor the first shell's
// stepping moved is not the second shell's, which starts at record 1.
TEST_F(ScreenCatalogueTest, EachShellKeepsAFormLevelStateOfItsOwn) {
  folder.writeStock({record(1, U"牙刷", 20, 4, 30, 15, 3), record(2, U"牙膏", 50, 6, 12, 15, 4)});
  ScreenWindow* browse = show<ScreenWindow>("Form3");
  ASSERT_NE(browse, nullptr);
  click(browse, "Command1");
  ASSERT_EQ(boxText(browse, "Text1"), QStringLiteral("1"));

  Store secondStore{folder.path()};
  Shell secondShell{secondStore, screenCatalogue(), localTimeNow};
  ASSERT_TRUE(secondShell.showScreen(QStringLiteral("Form3")));
  ScreenWindow* secondBrowse = secondShell.loadedScreen(QStringLiteral("Form3"));
  ASSERT_NE(secondBrowse, nullptr);
  click(secondBrowse, "Command1");
  EXPECT_EQ(boxText(secondBrowse, "Text1"), QStringLiteral("1"));

  click(browse, "Command1");
  EXPECT_EQ(boxText(browse, "Text1"), QStringLiteral("2")) << "the first shell's cursor goes on";
  secondBrowse->leave();
  processDeferredDeletes();
  EXPECT_TRUE(messages.texts().isEmpty());
}

}  // namespace
}  // namespace korvane::testing
