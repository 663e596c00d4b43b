#include "shell/press.h"

#include <QStringList>

#include "records/conversions.h"
#include "widgets/messages.h"

namespace korvane {

QString errorMessage(const StoreError& error) {
  QStringList lines{QString::fromUtf8(errorKindName(error.kind()))};
  const QString context = QString::fromStdString(error.context());
  if (!context.isEmpty()) lines << context;
  if (!error.systemText().empty()) lines << QString::fromStdString(error.systemText());
  // The conversions name the range in their context already; other overflows (a counter) do not.
  if (error.kind() == ErrorKind::Overflow && !error.contextGivesRange())
    lines << QString::fromStdString(overflowContext({}));
  return lines.join(QLatin1Char('\n'));
}

bool runShowingError(QWidget* parent, const std::function<void()>& step,
                     const AfterErrorShown& afterShown) {
  try {
    step();
    return true;
  } catch (const StoreError& error) {
    showMessage(parent, errorMessage(error));
    if (afterShown) afterShown(error);
    return false;
  } catch (const std::exception& error) {
    // Not an error the store names (memory exhausted, a fault of the program itself): the clerk
    // is told and the program goes on, since every press commits whole or not at all.
    showMessage(parent, QStringLiteral("程序错误\n") + QString::fromLocal8Bit(error.what()));
    return false;
  }
}

}  // namespace korvane
