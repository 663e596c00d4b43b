// The table of product codes as a file (records/product_code_table.h has its text): read whole
// from a folder, as every step that reads it must, so that a missing, damaged or foreign table is
// told the same way wherever it is met.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/clock.h"
#include "disk/file.h"
#include "records/product_code_table.h"

namespace korvane {

// Said of a table that cannot be read as one: its path and why come before it.
inline constexpr char kDamagedProductCodesRefusal[] =
    "商品条码表已损坏，本次操作没有写入：请关闭 Korvane 后重新启动，损坏的条码表会被移开并保留";

struct ProductCodesFile {
  enum class State {
    Missing,  // nothing at the path: the shop has booked in no product code yet (an empty table)
    Whole,    // a table that checks out
    Damaged,  // anything else: a link, a folder, a file too long or not a table
  };
  State state = State::Missing;
  ProductCodeTable table;           // empty unless Whole
  std::string fault;                // for Damaged, why, in the clerk's words ("第 3 行：…")
  std::vector<std::uint8_t> bytes;  // for Whole, the file's bytes as read
};

// What lies at path (the data folder's table, or one in a pair of copies), read once: at most
// kMaxProductCodeTableLength bytes, never through a link, never opening what is no plain file.
// Raises StoreError only when the system refuses to read it.
ProductCodesFile readProductCodesFile(FileSystem& fileSystem, const std::string& path);

// A table found damaged at the start and put out of the way.
struct SetAsideTable {
  std::string fault;  // why it is no table, as ProductCodesFile::fault says it
  std::string setAsidePath;
};

// Run at the start, once the lock is held and no press is left half done: a table in the data
// folder that is not whole (readProductCodesFile) is set aside at the clock's time (set_aside.h),
// kept under a name no later step takes, so that the shop goes on with no table (every press
// that writes the table refuses one that is not whole) and can mend it or book its codes in
// again; it is never dropped, emptied or rebuilt. Nothing is written, and nullopt given, for a
// table that is missing or whole. Raises the error of a refused call; the table then stays.
std::optional<SetAsideTable> setAsideDamagedProductCodes(FileSystem& fileSystem,
                                                         const std::string& dataFolder,
                                                         const Clock& clock);

}  // namespace korvane
