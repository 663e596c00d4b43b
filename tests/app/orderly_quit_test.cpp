// A request to end the program taken through its own exit: the signal's byte reaches the event
// loop, a message box open at that moment returns as if closed, the press that showed it runs to
// its end, and then the main loop returns. The signals' earlier actions come back afterwards.
#include "app/orderly_quit.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <csignal>

#include "widgets/messages.h"

namespace korvane {
namespace {

void (*handlerOf(int signal))(int) {
  struct sigaction action = {};
  ::sigaction(signal, nullptr, &action);
  return action.sa_handler;
}

TEST(OrderlyQuitTest, ASignalInsideAMessageBoxLetsThePressEndAndThenEndsTheMainLoop) {
  for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
    SCOPED_TRACE(signal);
    const OrderlyQuit quit;
    QStringList steps;
    QTimer::singleShot(0, [&] {
      // Raised once the box's own loop runs, as a logout comes while the clerk reads a message.
      QTimer::singleShot(0, [&] {
        steps << QStringLiteral("box shown");
        ::raise(signal);
      });
      showMessage(nullptr, QStringLiteral("此货已售完"));
      steps << QStringLiteral("press ended");
    });
    QApplication::exec();
    EXPECT_TRUE(quit.requested());
    EXPECT_EQ(steps, QStringList({QStringLiteral("box shown"), QStringLiteral("press ended")}));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  }
}

TEST(OrderlyQuitTest, TheEarlierActionsComeBackAndAnIgnoredSignalStaysIgnored) {
  ::signal(SIGHUP, SIG_IGN);
  {
    const OrderlyQuit quit;
    EXPECT_NE(handlerOf(SIGTERM), SIG_DFL);
    EXPECT_EQ(handlerOf(SIGHUP), SIG_IGN);
    ::raise(SIGHUP);
    QCoreApplication::processEvents();
    EXPECT_FALSE(quit.requested());
  }
  EXPECT_EQ(handlerOf(SIGTERM), SIG_DFL);
  EXPECT_EQ(handlerOf(SIGINT), SIG_DFL);
  EXPECT_EQ(handlerOf(SIGHUP), SIG_IGN);
  ::signal(SIGHUP, SIG_DFL);
}

}  // namespace
}  // namespace korvane
