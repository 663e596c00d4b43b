#include "app/cli_texts.h"

#include <locale.h>

#include <QCoreApplication>
#include <QLibraryInfo>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>

#include "app/qt_texts.h"

namespace korvane {
namespace {

// The catalogs built from translations/korvane_<language>.ts, embedded under :/i18n.
constexpr char kCatalogFolder[] = ":/i18n";
constexpr char kChineseCatalog[] = "korvane_zh_CN";
constexpr char kEnglishCatalog[] = "korvane_en";

// The failures the data folder, a USB stick and a full disk give, in the system's English words
// (strerror's in the C locale, which the tests compare), so that the catalogs carry them.
struct SystemWords {
  int savedErrno;
  const char* words;
};
constexpr SystemWords kSystemWords[] = {
    {EPERM, KORVANE_TEXT("korvane", "Operation not permitted")},
    {ENOENT, KORVANE_TEXT("korvane", "No such file or directory")},
    {EINTR, KORVANE_TEXT("korvane", "Interrupted system call")},
    {EIO, KORVANE_TEXT("korvane", "Input/output error")},
    {ENXIO, KORVANE_TEXT("korvane", "No such device or address")},
    {EBADF, KORVANE_TEXT("korvane", "Bad file descriptor")},
    {EAGAIN, KORVANE_TEXT("korvane", "Resource temporarily unavailable")},
    {ENOMEM, KORVANE_TEXT("korvane", "Cannot allocate memory")},
    {EACCES, KORVANE_TEXT("korvane", "Permission denied")},
    {EBUSY, KORVANE_TEXT("korvane", "Device or resource busy")},
    {EEXIST, KORVANE_TEXT("korvane", "File exists")},
    {EXDEV, KORVANE_TEXT("korvane", "Invalid cross-device link")},
    {ENODEV, KORVANE_TEXT("korvane", "No such device")},
    {ENOTDIR, KORVANE_TEXT("korvane", "Not a directory")},
    {EISDIR, KORVANE_TEXT("korvane", "Is a directory")},
    {EINVAL, KORVANE_TEXT("korvane", "Invalid argument")},
    {ENFILE, KORVANE_TEXT("korvane", "Too many open files in system")},
    {EMFILE, KORVANE_TEXT("korvane", "Too many open files")},
    {ETXTBSY, KORVANE_TEXT("korvane", "Text file busy")},
    {EFBIG, KORVANE_TEXT("korvane", "File too large")},
    {ENOSPC, KORVANE_TEXT("korvane", "No space left on device")},
    {EROFS, KORVANE_TEXT("korvane", "Read-only file system")},
    {ENAMETOOLONG, KORVANE_TEXT("korvane", "File name too long")},
    {ENOTEMPTY, KORVANE_TEXT("korvane", "Directory not empty")},
    {ELOOP, KORVANE_TEXT("korvane", "Too many levels of symbolic links")},
    {EILSEQ, KORVANE_TEXT("korvane", "Invalid or incomplete multibyte or wide character")},
    {EOPNOTSUPP, KORVANE_TEXT("korvane", "Operation not supported")},
    {ESTALE, KORVANE_TEXT("korvane", "Stale file handle")},
    {EUCLEAN, KORVANE_TEXT("korvane", "Structure needs cleaning")},
    {EDQUOT, KORVANE_TEXT("korvane", "Disk quota exceeded")},
};

// The failure of an errno the list above lacks.
constexpr char kSystemErrorNumber[] = KORVANE_TEXT("korvane", "system error %1");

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
  qtCatalogInstalled_ = qtCatalog_.load(QString::fromLatin1(kQtChineseTranslation),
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
