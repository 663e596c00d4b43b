// The command line's verbs as one table, `kVerbs` in command_line.cpp: one row a verb with its
// name, what --help says of it, the name of its value and the function that runs it. The parser,
// --help (help_text.h), the checks (a verb given twice, two verbs at once, a value left empty,
// an argument no verb takes) and the dispatch all read the rows; a verb added is its function
// and one row. The build refuses a table in which two verbs share a name, a name is not a long
// option's, a row lacks its description, or a value name does not match what its function takes.
#pragma once

#include <span>

namespace korvane {

// What a verb's function is given (command_line.cpp): the words to say things in, the file seam,
// the data folder, and what the command line gave it.
struct VerbCall;

// How a verb's function is called, and what it takes from the command line besides its name.
struct VerbRun {
  int (*call)(const VerbCall&) = nullptr;  // gives the exit status
  bool takesValue = false;                 // the value of --name, as the bytes of the argument
  bool takesArguments = false;             // the positional arguments: --takings [FROM [TO]]
};

struct Verb {
  const char* name;                 // "backup-to": given as --backup-to
  const char* description;          // what --help says of it, marked with KORVANE_TEXT
  const char* valueName = nullptr;  // "folder", marked: --backup-to <folder>; none takes no value
  VerbRun run;
};

// The verbs in the order --help lists them.
std::span<const Verb> commandLineVerbs();

}  // namespace korvane
