#include "base/message.h"

#include <cstring>

namespace korvane {
namespace {

class AsWritten final : public Wording {
 public:
  std::string text(const char* marked) const override { return marked; }
  std::string systemWords(int savedErrno) const override {
    char buffer[256];
    // The GNU strerror_r returns the text, which need not be in the buffer.
    return strerror_r(savedErrno, buffer, sizeof buffer);
  }
};

}  // namespace

const Wording& asWritten() {
  static const AsWritten wording;
  return wording;
}

std::string fillIn(std::string_view text, const std::vector<std::string>& parts) {
  std::string said;
  said.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 1 < text.size() && text[i + 1] >= '1' && text[i + 1] <= '9') {
      const std::size_t n = static_cast<std::size_t>(text[i + 1] - '1');
      if (n < parts.size()) {
        said += parts[n];
        ++i;
        continue;
      }
    }
    said += text[i];
  }
  return said;
}

std::string say(const Message& message, const Wording& wording) {
  if (message.systemErrno != 0) return wording.systemWords(message.systemErrno);
  if (message.text == nullptr) return message.bytes;
  std::vector<std::string> parts;
  parts.reserve(message.parts.size());
  for (const Message& part : message.parts) parts.push_back(say(part, wording));
  return fillIn(wording.text(message.text), parts);
}

std::string say(const Report& report, const Wording& wording) {
  std::string said;
  for (const Message& line : report) said += say(line, wording) + "\n";
  return said;
}

Message countOf(std::uint64_t n, const char* one, const char* many) {
  return Message::of(n == 1 ? one : many, n);
}

Message recordCount(std::uint64_t n) {
  return countOf(n, KORVANE_TEXT("korvane", "%1 record"), KORVANE_TEXT("korvane", "%1 records"));
}

Message byteCount(std::uint64_t n) {
  return countOf(n, KORVANE_TEXT("korvane", "%1 byte"), KORVANE_TEXT("korvane", "%1 bytes"));
}

}  // namespace korvane
