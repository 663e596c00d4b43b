// Checks a window against the layout a test types out anew (never the program's own table): its
// name, caption and client size, and for each control its class, caption, place and size in
// twips and its "宋体" font; and reads the focus ring as the Tab key walks it.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QStringList>
#include <QTest>
#include <QWidget>
#include <span>

#include "widgets/layout.h"

namespace korvane::testing {

struct ExpectedControl {
  const char* name;
  const char* className;         // "QLabel", "QLineEdit", "QPushButton"
  const char* caption;           // UTF-8; for a text box its text, empty when its screen is loaded
  int left, top, width, height;  // twips
  double fontSize;               // points; 0: names no font, keeps the window's standard one
};

inline QString captionOf(const QWidget* control) {
  if (auto* label = qobject_cast<const QLabel*>(control)) return label->text();
  if (auto* box = qobject_cast<const QLineEdit*>(control)) return box->text();
  return static_cast<const QAbstractButton*>(control)->text();
}

// Each expected control is a direct child of the window, of its class, with its caption, its
// place and size, and its font; labels take no focus.
inline void expectControls(const QWidget* window, std::span<const ExpectedControl> controls) {
  for (const ExpectedControl& expected : controls) {
    SCOPED_TRACE(expected.name);
    auto* control =
        window->findChild<QWidget*>(QLatin1String(expected.name), Qt::FindDirectChildrenOnly);
    ASSERT_NE(control, nullptr);
    EXPECT_STREQ(control->metaObject()->className(), expected.className);
    EXPECT_EQ(captionOf(control), QString::fromUtf8(expected.caption));
    EXPECT_EQ(control->geometry(),
              QRect(twipsToPixels(expected.left, window), twipsToPixels(expected.top, window),
                    twipsToPixels(expected.width, window), twipsToPixels(expected.height, window)));
    if (expected.fontSize > 0) {
      EXPECT_EQ(control->font().family(), QStringLiteral("宋体"));
      EXPECT_DOUBLE_EQ(control->font().pointSizeF(), expected.fontSize);
      EXPECT_EQ(control->font().weight(), QFont::Normal);
    } else {
      EXPECT_EQ(control->font(), window->font()) << "a control that names no font";
    }
    if (qobject_cast<const QLabel*>(control)) {
      EXPECT_EQ(control->focusPolicy(), Qt::NoFocus);
    }
  }
}

// A screen's window: named and captioned formName, of the client size, holding exactly the
// expected labels, text boxes and buttons, each as expectControls checks it.
inline void expectWindow(const QWidget* window, const char* formName, ClientSize clientSize,
                         std::span<const ExpectedControl> controls) {
  SCOPED_TRACE(formName);
  EXPECT_EQ(window->objectName(), QString::fromLatin1(formName));
  EXPECT_EQ(window->windowTitle(), QString::fromLatin1(formName));
  EXPECT_EQ(window->size(), QSize(twipsToPixels(clientSize.width, window),
                                  twipsToPixels(clientSize.height, window)));
  int made = 0;
  for (const QWidget* child : window->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
    made += qobject_cast<const QLabel*>(child) || qobject_cast<const QLineEdit*>(child) ||
            qobject_cast<const QAbstractButton*>(child);
  EXPECT_EQ(made, int(controls.size())) << "labels, text boxes and buttons";
  expectControls(window, controls);
}

// The names of the controls the focus is on once the window is active, then after each of
// `tabs` presses of the Tab key: tabs + 1 names.
inline QStringList focusPath(QWidget* window, int tabs) {
  if (!QTest::qWaitForWindowActive(window)) return {QStringLiteral("(window not active)")};
  QStringList visited;
  for (int i = 0;; ++i) {
    QWidget* focused = QApplication::focusWidget();
    visited << (focused ? focused->objectName() : QStringLiteral("(none)"));
    if (i == tabs || !focused) return visited;
    QTest::keyClick(focused, Qt::Key_Tab);
  }
}

}  // namespace korvane::testing
