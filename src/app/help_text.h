// The text of --help, laid out for a terminal 80 columns wide in either language: a Chinese
// character takes two columns, and lines break at blanks or beside a Chinese character, never
// inside a word, a path or an option, and never before the punctuation that closes a phrase.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace korvane {

// What a terminal shows on one line.
inline constexpr int kTerminalColumns = 79;

// The text in lines of at most `columns` columns; a word longer than that stands alone.
QStringList wrapped(const QString& text, int columns);

// One option as --help lists it: its names with its value ("--backup-to <folder>") and what it
// does.
struct HelpEntry {
  QString names;
  QString description;
};

// The usage line, the description, then under the heading each option with its description in
// a column beside the names; every line ends with a newline.
QString helpText(const QString& usage, const QString& description, const QString& heading,
                 const std::vector<HelpEntry>& entries);

}  // namespace korvane
