#include "app/qt_texts.h"

#include <QCoreApplication>
#include <QLibraryInfo>

namespace korvane {

QtChineseTexts::QtChineseTexts() {
  loaded_ = translator_.load(QString::fromLatin1(kQtChineseTranslation),
                             QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
            QCoreApplication::installTranslator(&translator_);
}

QtChineseTexts::~QtChineseTexts() {
  if (loaded_) QCoreApplication::removeTranslator(&translator_);
}

}  // namespace korvane
