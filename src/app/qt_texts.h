// Qt's own texts in Chinese: the standard buttons of a message box ("确定"), a text box's
// Undo/Cut/Copy menu, the file and print dialogs and their questions. Korvane's windows are
// Chinese whatever the desktop's locale, so the texts Qt adds to them are too.
#pragma once

#include <QTranslator>

namespace korvane {

// The translation file Qt ships for them, in Qt's translations folder
// (QLibraryInfo::TranslationsPath; Debian's qt6-translations-l10n).
inline constexpr char kQtChineseTranslation[] = "qtbase_zh_CN";

// While it lives, Qt's texts are Chinese. Make it once QApplication exists and before any
// window; without the translation file Qt's texts stay English and nothing else changes.
class QtChineseTexts {
 public:
  QtChineseTexts();
  ~QtChineseTexts();
  QtChineseTexts(const QtChineseTexts&) = delete;
  QtChineseTexts& operator=(const QtChineseTexts&) = delete;

  // Whether the translation file was found and is in use.
  bool loaded() const { return loaded_; }

 private:
  QTranslator translator_;
  bool loaded_ = false;
};

}  // namespace korvane
