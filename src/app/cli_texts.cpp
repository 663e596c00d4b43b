#include "app/cli_texts.h"

#include <locale.h>

#include <QCoreApplication>
#include <QLibraryInfo>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace korvane {
namespace {

// The catalogs built from translations/korvane_<language>.ts, embedded under :/i18n.
constexpr char kCatalogFolder[] = ":/i18n";
constexpr char kChineseCatalog[] = "korvane_zh_CN";
constexpr char kEnglishCatalog[] = "korvane_en";
// Qt's own, in Qt's translations folder (Debian's qt6-translations-l10n).
constexpr char kQtChineseCatalog[] = "qtbase_zh_CN";

// The failures the data folder, a USB stick and a full disk give, in the system's English words
// (strerror's in the C locale, which the tests compare), so that the catalogs carry them.
struct SystemWords {
  int savedErrno;
  const char* words;
};
constexpr SystemWords kSystemWords[] = {
    {EPERM, QT_TRANSLATE_NOOP("korvane", "Operation not permitted")},
    {ENOENT, QT_TRANSLATE_NOOP("korvane", "No such file or directory")},
    {EINTR, QT_TRANSLATE_NOOP("korvane", "Interrupted system call")},
    {EIO, QT_TRANSLATE_NOOP("korvane", "Input/output error")},
    {ENXIO, QT_TRANSLATE_NOOP("korvane", "No such device or address")},
    {EBADF, QT_TRANSLATE_NOOP("korvane", "Bad file descriptor")},
    {EAGAIN, QT_TRANSLATE_NOOP("korvane", "Resource temporarily unavailable")},
    {ENOMEM, QT_TRANSLATE_NOOP("korvane", "Cannot allocate memory")},
    {EACCES, QT_TRANSLATE_NOOP("korvane", "Permission denied")},
    {EBUSY, QT_TRANSLATE_NOOP("korvane", "Device or resource busy")},
    {EEXIST, QT_TRANSLATE_NOOP("korvane", "File exists")},
    {EXDEV, QT_TRANSLATE_NOOP("korvane", "Invalid cross-device link")},
    {ENODEV, QT_TRANSLATE_NOOP("korvane", "No such device")},
    {ENOTDIR, QT_TRANSLATE_NOOP("korvane", "Not a directory")},
    {EISDIR, QT_TRANSLATE_NOOP("korvane", "Is a directory")},
    {EINVAL, QT_TRANSLATE_NOOP("korvane", "Invalid argument")},
    {ENFILE, QT_TRANSLATE_NOOP("korvane", "Too many open files in system")},
    {EMFILE, QT_TRANSLATE_NOOP("korvane", "Too many open files")},
    {ETXTBSY, QT_TRANSLATE_NOOP("korvane", "Text file busy")},
    {EFBIG, QT_TRANSLATE_NOOP("korvane", "File too large")},
    {ENOSPC, QT_TRANSLATE_NOOP("korvane", "No space left on device")},
    {EROFS, QT_TRANSLATE_NOOP("korvane", "Read-only file system")},
    {ENAMETOOLONG, QT_TRANSLATE_NOOP("korvane", "File name too long")},
    {ENOTEMPTY, QT_TRANSLATE_NOOP("korvane", "Directory not empty")},
    {ELOOP, QT_TRANSLATE_NOOP("korvane", "Too many levels of symbolic links")},
    {EILSEQ, QT_TRANSLATE_NOOP("korvane", "Invalid or incomplete multibyte or wide character")},
    {EOPNOTSUPP, QT_TRANSLATE_NOOP("korvane", "Operation not supported")},
    {ESTALE, QT_TRANSLATE_NOOP("korvane", "Stale file handle")},
    {EUCLEAN, QT_TRANSLATE_NOOP("korvane", "Structure needs cleaning")},
    {EDQUOT, QT_TRANSLATE_NOOP("korvane", "Disk quota exceeded")},
};

// The failure of an errno the list above lacks.
constexpr char kSystemErrorNumber[] = QT_TRANSLATE_NOOP("korvane", "system error %1");

// The language of a locale name, or of an entry of LANGUAGE: what comes before _, . or @.
std::string_view languageOfName(std::string_view name) {
  return name.substr(0, name.find_first_of("_.@"));
}

// Whether a language decides, and which it is: zh is Chinese; en, C and POSIX English.
std::optional<Language> spoken(std::string_view language) {
  if (language == "zh") return Language::Chinese;
  if (language == "en" || language == "C" || language == "POSIX") return Language::English;
  return std::nullopt;
}

// The strerror words of the C locale, whatever locale the process runs in.
std::string englishSystemWords(int savedErrno) {
  const locale_t c = ::newlocale(LC_ALL_MASK, "C", nullptr);
  std::string words = c ? ::strerror_l(savedErrno, c) : std::strerror(savedErrno);
  if (c) ::freelocale(c);
  return words;
}

}  // namespace

Language languageOfLocale() {
  if (const char* list = std::getenv("LANGUAGE"); list && *list) {
    bool anyEntry = false;
    std::string_view rest = list;
    while (!rest.empty()) {
      const std::size_t colon = rest.find(':');
      const std::string_view entry = rest.substr(0, colon);
      rest = colon == std::string_view::npos ? std::string_view{} : rest.substr(colon + 1);
      if (entry.empty()) continue;
      anyEntry = true;
      if (const std::optional<Language> language = spoken(languageOfName(entry))) return *language;
    }
    if (anyEntry) return Language::English;
  }
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (value && *value) return spoken(languageOfName(value)).value_or(Language::English);
  }
  return Language::English;
}

CommandLineTexts::CommandLineTexts(Language language) : language_(language) {
  // Embedded in the program: a catalog that failed to load would be a fault of the build, and
  // the texts as written would still be whole, so nothing more is done about it.
  (void)catalog_.load(
      QString::fromLatin1(language == Language::Chinese ? kChineseCatalog : kEnglishCatalog),
      QString::fromLatin1(kCatalogFolder));
}

CommandLineTexts::~CommandLineTexts() {
  if (qtCatalogInstalled_) QCoreApplication::removeTranslator(&qtCatalog_);
}

void CommandLineTexts::installQtTexts() {
  if (language_ != Language::Chinese || qtCatalogInstalled_) return;
  qtCatalogInstalled_ = qtCatalog_.load(QString::fromLatin1(kQtChineseCatalog),
                                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
                        QCoreApplication::installTranslator(&qtCatalog_);
}

std::string CommandLineTexts::text(const char* marked) const {
  const QString translated = catalog_.translate(kTextContext, marked);
  return translated.isEmpty() ? std::string(marked) : translated.toStdString();
}

std::string CommandLineTexts::systemWords(int savedErrno) const {
  for (const SystemWords& known : kSystemWords)
    if (known.savedErrno == savedErrno) return text(known.words);
  if (language_ == Language::English) return englishSystemWords(savedErrno);
  return say(Message::of(kSystemErrorNumber, savedErrno), *this);
}

}  // namespace korvane
