// The command line's wording in each language: the catalogs embedded in the program, and the
// system's words for every errno, English as the C locale gives them and Chinese throughout.
#include "app/cli_texts.h"

#include <gtest/gtest.h>
#include <locale.h>

#include <cstring>

#include "base/store_error.h"

namespace korvane {
namespace {

bool holdsLatinLetter(const std::string& text) {
  for (const char c : text)
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return true;
  return false;
}

TEST(CommandLineTextsTest, EachLanguageHasItsCatalogForBothKindsOfText) {
  const CommandLineTexts english(Language::English);
  const CommandLineTexts chinese(Language::Chinese);
  // A text the command line writes in English, and one the windows show in Chinese.
  EXPECT_EQ(english.text("Nothing wrong."), "Nothing wrong.");
  EXPECT_EQ(chinese.text("Nothing wrong."), "没有问题。");
  EXPECT_EQ(english.text(kNotAPlainFile), "not a plain file");
  EXPECT_EQ(chinese.text(kNotAPlainFile), kNotAPlainFile);
  EXPECT_EQ(english.text(errorKindName(ErrorKind::DiskFull)), "disk full");
  EXPECT_EQ(chinese.text("a text in no catalog"), "a text in no catalog");
}

TEST(CommandLineTextsTest, TheSystemsWordsForEveryErrnoAreInTheLanguage) {
  const CommandLineTexts english(Language::English);
  const CommandLineTexts chinese(Language::Chinese);
  const locale_t c = ::newlocale(LC_ALL_MASK, "C", nullptr);
  ASSERT_NE(c, nullptr);
  for (int e = 1; e < 134; ++e) {
    // Copied at once: for a number it has no words for, the system's next call frees the text.
    const std::string system = ::strerror_l(e, c);
    EXPECT_EQ(english.systemWords(e), system) << e;
    const std::string words = chinese.systemWords(e);
    EXPECT_FALSE(words.empty()) << e;
    EXPECT_FALSE(holdsLatinLetter(words)) << e << ": " << words;
  }
  ::freelocale(c);
  EXPECT_EQ(chinese.systemWords(ENOSPC), "设备上没有剩余空间");
  EXPECT_EQ(chinese.systemWords(200), "系统错误（错误号 200）");
}

}  // namespace
}  // namespace korvane
