// The command line's verbs as one table, `kVerbs` in command_line.cpp: one row a verb with its
// name, what --help says of it, the name of its value and the function that runs it. The parser,
// --help (help_text.h), the checks (a verb given twice, two verbs at once, a value left empty,
// an argument no verb takes) and the dispatch all read the rows; a verb added is its function
// and one row. The build refuses a table in which two verbs share a name, a name is not a long
// option's, a row lacks its description, or a value name does not match what its function takes.
#pragma once

#include <span>
#include <string_view>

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

// What the rows must keep, which the table's file checks as the program is built.

// No two verbs share a name.
constexpr bool eachVerbNamedOnce(std::span<const Verb> verbs) {
  for (std::size_t i = 0; i < verbs.size(); ++i)
    for (std::size_t j = i + 1; j < verbs.size(); ++j)
      if (std::string_view(verbs[i].name) == verbs[j].name) return false;
  return true;
}

// Each name is a long option's, of lowercase letters, digits and inner hyphens (a name of one
// letter would be a short option), and not the parser's own -h, --help, -v and --version.
constexpr bool eachNameALongOption(std::span<const Verb> verbs) {
  for (const Verb& verb : verbs) {
    const std::string_view name = verb.name;
    if (name.size() < 2 || name.front() == '-' || name.back() == '-') return false;
    for (const char c : name)
      if (!(c >= 'a' && c <= 'z') && !(c >= '0' && c <= '9') && c != '-') return false;
    if (name == "help" || name == "version") return false;
  }
  return true;
}

// Each verb has a description, and a value name exactly when its function takes a value.
constexpr bool eachDescribedAndRunOnWhatItIsGiven(std::span<const Verb> verbs) {
  for (const Verb& verb : verbs) {
    if (verb.description == nullptr || std::string_view(verb.description).empty()) return false;
    if ((verb.valueName != nullptr) != verb.run.takesValue) return false;
    if (verb.valueName != nullptr && std::string_view(verb.valueName).empty()) return false;
  }
  return true;
}

}  // namespace korvane
