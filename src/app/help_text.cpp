#include "app/help_text.h"

#include <algorithm>

#include "base/message.h"
#include "guards/day_backup.h"
#include "report/display_columns.h"

namespace korvane {
namespace {

// The columns the text takes on a terminal.
int columnsOf(const QString& text) {
  return displayColumns(text.toStdU32String());
}

// Where the names stand, and the most columns they may take before the descriptions' column.
constexpr int kNamesIndent = 2;
constexpr int kNamesGap = 2;
constexpr int kMostNamesColumns = 30;

// Punctuation that closes a phrase, which no line begins with, and that opens one, which no line
// ends with.
bool closesPhrase(char32_t c) {
  return c <= 0xFFFF && QStringView(u"，。、；：）」』”’！？》〉").contains(QChar(char16_t(c)));
}
bool opensPhrase(char32_t c) {
  return c <= 0xFFFF && QStringView(u"（「『“‘《〈").contains(QChar(char16_t(c)));
}

// A piece no line break falls inside: a run of narrow characters, a value's name in angle brackets
// ("<日期-时间>"), or one wide character with the punctuation that clings to it.
struct Piece {
  QString text;
  int columns = 0;
  bool blankBefore = false;
};

std::vector<Piece> piecesOf(const QString& text) {
  std::vector<Piece> pieces;
  bool blank = false;
  bool inNarrowRun = false;
  bool clingsToNext = false;
  bool inValueName = false;
  for (const char32_t c : text.toUcs4()) {
    if (QChar::isSpace(c)) {
      blank = true;
      inNarrowRun = false;
      inValueName = false;
      continue;
    }
    const QString character = QString::fromUcs4(&c, 1);
    const int columns = isWide(c) ? 2 : 1;
    const bool joins =
        !pieces.empty() && !blank &&
        (inValueName || (inNarrowRun && !isWide(c)) || closesPhrase(c) || clingsToNext);
    if (joins) {
      pieces.back().text += character;
      pieces.back().columns += columns;
    } else {
      pieces.push_back({character, columns, blank});
    }
    inNarrowRun = !isWide(c);
    clingsToNext = opensPhrase(c);
    if (c == '<') inValueName = true;
    if (c == '>') inValueName = false;
    blank = false;
  }
  return pieces;
}

// How --help names an option: "-h, --help", "--backup-to <folder>".
QString namesOf(const QCommandLineOption& option) {
  QStringList names;
  for (const QString& name : option.names())
    names << (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
  QString text = names.join(QStringLiteral(", "));
  if (!option.valueName().isEmpty()) text += QStringLiteral(" <") + option.valueName() + u'>';
  return text;
}

}  // namespace

QStringList wrapped(const QString& text, int columns) {
  QStringList lines;
  QString line;
  int used = 0;
  for (const Piece& piece : piecesOf(text)) {
    const int blank = piece.blankBefore && used > 0 ? 1 : 0;
    if (used > 0 && used + blank + piece.columns > columns) {
      lines << line;
      line.clear();
      used = 0;
    }
    if (used > 0 && piece.blankBefore) {
      line += QLatin1Char(' ');
      ++used;
    }
    line += piece.text;
    used += piece.columns;
  }
  if (!line.isEmpty() || lines.isEmpty()) lines << line;
  return lines;
}

QString helpText(const QString& usage, const QString& description, const QString& heading,
                 const std::vector<HelpEntry>& entries) {
  QString text = usage + QLatin1Char('\n');
  for (const QString& line : wrapped(description, kTerminalColumns))
    text += line + QLatin1Char('\n');
  text += QLatin1Char('\n') + heading + QLatin1Char('\n');

  int namesColumns = 0;
  for (const HelpEntry& entry : entries)
    namesColumns = std::max(namesColumns, columnsOf(entry.names));
  namesColumns = std::min(namesColumns, kMostNamesColumns);
  const int descriptionsAt = kNamesIndent + namesColumns + kNamesGap;
  const QString indent(descriptionsAt, QLatin1Char(' '));
  for (const HelpEntry& entry : entries) {
    QString first = QString(kNamesIndent, QLatin1Char(' ')) + entry.names;
    // Names wider than the column stand on a line of their own.
    if (columnsOf(first) + kNamesGap > descriptionsAt) {
      text += first + QLatin1Char('\n');
      first = indent;
    } else {
      first += QString(descriptionsAt - columnsOf(first), QLatin1Char(' '));
    }
    const QStringList lines = wrapped(entry.description, kTerminalColumns - descriptionsAt);
    for (qsizetype i = 0; i < lines.size(); ++i)
      text += (i == 0 ? first : indent) + lines[i] + QLatin1Char('\n');
  }
  return text;
}

QCommandLineOption optionOf(const Verb& verb, const CommandLineTexts& texts) {
  QCommandLineOption option(QString::fromLatin1(verb.name), texts.qText(verb.description));
  if (verb.valueName != nullptr) option.setValueName(texts.qText(verb.valueName));
  return option;
}

QString commandLineHelp(const CommandLineTexts& texts, const QCommandLineOption& help,
                        const QCommandLineOption& version) {
  std::vector<HelpEntry> entries{
      {namesOf(help),
       texts.qText(KORVANE_TEXT("korvane", "Displays help on commandline options."))},
      {namesOf(version), texts.qText(KORVANE_TEXT("korvane", "Displays version information."))}};
  for (const Verb& verb : commandLineVerbs()) {
    const QCommandLineOption option = optionOf(verb, texts);
    entries.push_back({namesOf(option), option.description()});
  }
  const QString description = QString::fromStdString(say(
      Message::of(KORVANE_TEXT("korvane",
                               "Korvane, bookkeeping for a shop. Without options it opens its main "
                               "menu. The data files data1.dat and dat2.dat lie in "
                               "$XDG_DATA_HOME/korvane (normally ~/.local/share/korvane); the "
                               "backup of each day in its backups folder, for %1 days."),
                  kBackupDaysKept),
      texts));
  return helpText(texts.qText(KORVANE_TEXT("korvane", "Usage: korvane [options]")), description,
                  texts.qText(KORVANE_TEXT("korvane", "Options:")), entries);
}

}  // namespace korvane
