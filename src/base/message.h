// A text Korvane prints, kept apart from the parts only known when it runs (a path, a count, the
// system's words for a failure), so that the command line can say it in the user's language.
// The text is the one written in the code (English for the command line's own words, Chinese
// for what the windows show too) and names its parts %1 to %9, which lets a translation place
// them in another order. The store knows no catalog: the command line says a message through
// its own wording (app/cli_texts.h); as written, a message reads as the code wrote it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

// Marks a text for Qt's translation tools and leaves it as it is: lupdate reads it as
// QT_TRANSLATE_NOOP (-tr-function-alias), so the text and its context go into the catalogs. The
// context is always kTextContext, the one the command line looks texts up in.
#define KORVANE_TEXT(context, text) text

namespace korvane {

inline constexpr char kTextContext[] = "korvane";

// One of three: a text with the parts it names, each a message of its own (a number, a path, an
// error); bytes said as they are; or the system's words for an errno.
struct Message {
  const char* text = nullptr;  // marked with KORVANE_TEXT; null for the other two
  std::vector<Message> parts;  // %1 is parts[0]
  std::string bytes;           // said as they are when there is no text and no errno
  int systemErrno = 0;         // the system's words for this errno, when not 0

  // A marked text and its parts: messages, bytes (std::string, const char*) or numbers.
  template <typename... Parts>
  static Message of(const char* text, Parts&&... parts) {
    return {text, {Message::part(std::forward<Parts>(parts))...}, {}, 0};
  }
  // Bytes said as they are, in every language: a path, a name, a day.
  static Message verbatim(std::string bytes) { return {nullptr, {}, std::move(bytes), 0}; }
  // What the system says of a failure with this errno.
  static Message systemWords(int savedErrno) { return {nullptr, {}, {}, savedErrno}; }

  bool empty() const { return text == nullptr && bytes.empty() && systemErrno == 0; }

 private:
  static Message part(Message message) { return message; }
  static Message part(std::string bytes) { return verbatim(std::move(bytes)); }
  static Message part(const char* bytes) { return verbatim(bytes); }
  template <typename Number>
  requires std::is_integral_v<Number>
  static Message part(Number n) { return verbatim(std::to_string(n)); }
};

// Lines of text, one message a line.
using Report = std::vector<Message>;

// How messages are said: each marked text, and the system's words for each errno.
class Wording {
 public:
  virtual ~Wording() = default;
  virtual std::string text(const char* marked) const = 0;
  virtual std::string systemWords(int savedErrno) const = 0;
};

// As the code wrote it: each text itself, and strerror's words in the process's locale.
const Wording& asWritten();

// `text` with each %1..%9 replaced by that part, as bytes; what a part puts in is not read again,
// and a % not followed by the number of a part stays as it is.
std::string fillIn(std::string_view text, const std::vector<std::string>& parts);

// The message said in `wording`, each of its parts in the same.
std::string say(const Message& message, const Wording& wording = asWritten());

// Each line said in `wording` and ended with a newline.
std::string say(const Report& report, const Wording& wording = asWritten());

// "1 record", "2 records": `one` or `many` by n, each a marked text naming n as %1.
Message countOf(std::uint64_t n, const char* one, const char* many);

// The counts every report on the data files gives: "1 record", "44 bytes".
Message recordCount(std::uint64_t n);
Message byteCount(std::uint64_t n);

}  // namespace korvane
