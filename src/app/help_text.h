// The text of --help, laid out for a terminal 80 columns wide in either language: a Chinese
// character takes two columns, and lines break at blanks or beside a Chinese character, never
// inside a word, a path or an option, and never before the punctuation that closes a phrase.
// What it lists are the options -h and -v and the rows of the table of verbs (verbs.h).
#pragma once

#include <QCommandLineOption>
#include <QString>
#include <QStringList>
#include <vector>

#include "app/cli_texts.h"
#include "app/verbs.h"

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

// A verb as the parser takes it and --help names it ("--backup-to <folder>"), described in the
// command line's language.
QCommandLineOption optionOf(const Verb& verb, const CommandLineTexts& texts);

// --help: "Usage: korvane [options]" whatever path the program was started by, what the program
// is, then `help`, `version` and each verb of the table, all described in the command line's own
// words.
QString commandLineHelp(const CommandLineTexts& texts, const QCommandLineOption& help,
                        const QCommandLineOption& version);

}  // namespace korvane
