// The language the command line speaks, and its texts in it. The windows are Chinese whatever
// the locale; what `korvane --help`, the verbs and their errors print follows the user's locale:
// Chinese where its language is zh, English otherwise. The texts come from the catalogs built
// from translations/*.ts and embedded in the program, so nothing is looked up on the disk but
// Qt's own catalog for its option parser.
#pragma once

#include <QString>
#include <QTranslator>
#include <string>

#include "base/message.h"

namespace korvane {

enum class Language { English, Chinese };

// The language of the locale as programs on the system read it from the environment: the first
// of LANGUAGE, LC_ALL, LC_MESSAGES and LANG that is set and not empty decides. LANGUAGE is a
// colon-separated list by preference, of which the first entry in a language Korvane speaks
// wins (a list of none of them decides English). A locale name's language is what comes before
// its _, . or @ ("zh_CN.UTF-8" is zh); C and POSIX are English. Only the variables are read,
// not the locales the system has installed.
Language languageOfLocale();

// The command line's wording in one language: each marked text from the catalog of that
// language, and the system's words for a failure in it (Chinese for the failures a shop's disk
// and folders meet, else the number of the error).
class CommandLineTexts final : public Wording {
 public:
  explicit CommandLineTexts(Language language);
  ~CommandLineTexts() override;
  CommandLineTexts(const CommandLineTexts&) = delete;
  CommandLineTexts& operator=(const CommandLineTexts&) = delete;

  Language language() const { return language_; }

  // Makes Qt's own texts (the option parser's "Options:", "Unknown option") speak the same
  // language while the application lives. Call once a QCoreApplication exists.
  void installQtTexts();

  std::string text(const char* marked) const override;
  std::string systemWords(int savedErrno) const override;

  // A marked text with no parts, as Qt takes it.
  QString qText(const char* marked) const { return QString::fromStdString(text(marked)); }

 private:
  Language language_;
  QTranslator catalog_;
  QTranslator qtCatalog_;
  bool qtCatalogInstalled_ = false;
};

}  // namespace korvane
