#include "widgets/report_accessible.h"

#include <QAccessible>
#include <QAccessibleWidget>

#include "widgets/report_area.h"

namespace korvane {
namespace {

class ReportAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
 public:
  explicit ReportAccessible(ReportArea* area) : QAccessibleWidget(area, QAccessible::StaticText) {}

  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }

  QString text(QAccessible::Text type) const override {
    if (type == QAccessible::Value) return area()->text();
    return QAccessibleWidget::text(type);
  }

  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    state.readOnly = true;
    state.multiLine = true;
    return state;
  }

  void selection(int, int* startOffset, int* endOffset) const override {
    *startOffset = *endOffset = 0;
  }
  int selectionCount() const override { return 0; }
  void addSelection(int, int) override {}
  void removeSelection(int) override {}
  void setSelection(int, int, int) override {}
  int cursorPosition() const override { return 0; }
  void setCursorPosition(int) override {}

  QString text(int startOffset, int endOffset) const override {
    return area()->text(startOffset, endOffset);
  }
  int characterCount() const override { return int(area()->page().textLength()); }
  QRect characterRect(int) const override { return {}; }
  int offsetAtPoint(const QPoint&) const override { return -1; }
  void scrollToSubstring(int, int) override {}
  QString attributes(int, int* startOffset, int* endOffset) const override {
    *startOffset = 0;
    *endOffset = characterCount();
    return {};
  }

 private:
  ReportArea* area() const { return static_cast<ReportArea*>(widget()); }
};

QAccessibleInterface* reportAccessibleFactory(const QString& className, QObject* object) {
  if (object && object->isWidgetType() &&
      className == QLatin1String(ReportArea::staticMetaObject.className()))
    return new ReportAccessible(static_cast<ReportArea*>(object));
  return nullptr;
}

}  // namespace

void installReportAccessibility() {
  static const bool installed = (QAccessible::installFactory(reportAccessibleFactory), true);
  (void)installed;
}

void tellTextPrinted(ReportArea& area, int start) {
  if (!QAccessible::isActive()) return;
  const int end = int(area.page().textLength());
  QAccessibleTextInsertEvent event(&area, start, area.text(start, end));
  QAccessible::updateAccessibility(&event);
}

QString textToTellCleared(const ReportArea& area) {
  return QAccessible::isActive() ? area.text() : QString();
}

void tellTextCleared(ReportArea& area, const QString& textBefore) {
  if (textBefore.isEmpty()) return;
  QAccessibleTextRemoveEvent event(&area, 0, textBefore);
  QAccessible::updateAccessibility(&event);
}

}  // namespace korvane
