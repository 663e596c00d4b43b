// libFuzzer target: any text in a barcode box read as a short barcode, a product code or a misread
// scan as the reference says, and any text of a table decoded as the reference decodes it, a
// table encoding back to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "product_code_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string failure = korvane::fuzz::checkProductCodes(data, size);
  if (!failure.empty()) {
    std::fprintf(stderr, "%s\n", failure.c_str());
    std::abort();
  }
  return 0;
}
