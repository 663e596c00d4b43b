// Every input the fuzz targets keep (fuzz/corpus/<target>/) and every input that once made one
// fail (fuzz/crashes/<target>/), replayed through the very checks the targets run, so the plain
// test run keeps what fuzzing found.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "../../fuzz/name_codec_check.h"
#include "../../fuzz/number_entry_check.h"
#include "../../fuzz/product_code_check.h"
#include "../../fuzz/record_check.h"

namespace korvane::fuzz {
namespace {

namespace fs = std::filesystem;

using Check = std::string (*)(const std::uint8_t*, std::size_t);

struct FuzzTarget {
  const char* name;
  Check check;
};

// Test names and messages show the target by its name.
void PrintTo(const FuzzTarget& target, std::ostream* out) {
  *out << target.name;
}

const FuzzTarget kTargets[] = {
    {"record", checkRecordRoundTrip},
    {"number_entry", checkNumberEntry},
    {"name_codec", checkNameCodec},
    {"product_code", checkProductCodes},
};

fs::path fuzzFolder(const char* kind, const FuzzTarget& target) {
  return fs::path(KORVANE_SOURCE_DIR) / "fuzz" / kind / target.name;
}

// The input files of a folder, in name order; none when the folder does not exist.
std::vector<fs::path> inputsIn(const fs::path& folder) {
  std::vector<fs::path> inputs;
  if (!fs::is_directory(folder)) return inputs;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    if (entry.is_regular_file() && entry.path().filename().string().front() != '.') {
      inputs.push_back(entry.path());
    }
  }
  std::sort(inputs.begin(), inputs.end());
  return inputs;
}

std::vector<std::uint8_t> contentsOf(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void replay(const FuzzTarget& target, const std::vector<fs::path>& inputs) {
  for (const fs::path& input : inputs) {
    const std::vector<std::uint8_t> bytes = contentsOf(input);
    const std::string failure = target.check(bytes.data(), bytes.size());
    EXPECT_TRUE(failure.empty()) << input.string() << ": " << failure;
  }
}

class FuzzReplay : public ::testing::TestWithParam<FuzzTarget> {};

TEST_P(FuzzReplay, CorpusPassesTheCheck) {
  const fs::path folder = fuzzFolder("corpus", GetParam());
  const std::vector<fs::path> inputs = inputsIn(folder);
  ASSERT_FALSE(inputs.empty()) << "no inputs in " << folder.string();
  replay(GetParam(), inputs);
}

// None as long as fuzzing has found nothing: the test then says it had nothing to replay.
TEST_P(FuzzReplay, CrashInputsPassTheCheck) {
  const fs::path folder = fuzzFolder("crashes", GetParam());
  const std::vector<fs::path> inputs = inputsIn(folder);
  if (inputs.empty()) GTEST_SKIP() << "no crash inputs in " << folder.string();
  replay(GetParam(), inputs);
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzReplay, ::testing::ValuesIn(kTargets),
                         [](const ::testing::TestParamInfo<FuzzTarget>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace korvane::fuzz
