// What the benchmarks run over and measure against. largestStockFolder() is a data folder whose
// two files hold 32767 records each, the most a record number can reach, made once per run;
// bareScanFloor() is the least a scan can cost on the store's access pattern (the file's length
// asked before every step, one 22-byte read per record), so that every scan's figure is given as
// a multiple of it, measured on the same machine in the same run.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "store/conversions.h"
#include "store/goods_record.h"
#include "store/store.h"

namespace korvane::bench {

// Every kMakerCodeCount-th record or so carries a given maker code; kSearchedMakerCode is the one
// the searching benchmarks look for.
inline constexpr int kMakerCodeCount = 97;
inline constexpr std::int16_t kSearchedMakerCode = 42;

// Record n of the benchmark's stock file: purchase number n, a name taken in turn from a shop's
// mix of Chinese, Latin and mixed names (some longer than the field, so they are cut), and
// numbers that vary from record to record. Maker codes are spread, not sorted.
inline GoodsRecord stockRecordOfBench(int recordNumber) {
  static const Text kNames[] = {
      U"大米",      U"食用油",     U"酱油500ml", U"Cola 330ml", U"绿茶",         U"饼干 Oreo",
      U"矿泉水",    U"ABCDEFGHIJ", U"方便面",    U"牙膏 中华",  U"洗衣粉",       U"Soap",
      U"火腿肠",    U"啤酒青岛",   U"白砂糖1kg", U"鸡蛋",       U"Milk 1L",      U"花生油5升",
      U"酸奶 原味", U"卫生纸",     U"面粉",      U"X-200",      U"五香瓜子仁儿", U"盐"};
  const auto n = static_cast<unsigned>(recordNumber);
  GoodsRecord record;
  record.goodsNo = static_cast<std::int16_t>(recordNumber);
  record.name = nameEntry(kNames[n % std::size(kNames)]);
  record.netWeight = static_cast<std::int16_t>(100 + n % 900);
  record.unitPrice = static_cast<std::int16_t>(1 + n * 37 % 5000);
  record.quantity = static_cast<std::int16_t>(n * 13 % 200);
  record.makerCode = static_cast<std::int16_t>(1 + n * 7919 % kMakerCodeCount);
  record.barcode = static_cast<std::int16_t>(n * 40503 % 65536 - 32768);
  return record;
}

// Sale n: one piece of stock record n sold.
inline GoodsRecord saleRecordOfBench(int recordNumber) {
  GoodsRecord sale = stockRecordOfBench(recordNumber);
  sale.quantity = 1;
  return sale;
}

namespace detail {

inline void writeRecordsFile(const std::string& path, GoodsRecord (*recordOf)(int)) {
  std::vector<std::uint8_t> bytes;
  bytes.reserve(static_cast<std::size_t>(kMaxRecordNumber) * kRecordSize);
  for (int n = 1; n <= kMaxRecordNumber; ++n) {
    const RecordBytes encoded = encodeRecord(recordOf(n));
    bytes.insert(bytes.end(), encoded.begin(), encoded.end());
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path);
}

// A temporary data folder with both files at their largest, removed when the program ends.
class LargestDataFolder {
 public:
  LargestDataFolder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "korvane-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
    writeRecordsFile(path_ + "/" + dataFileName(DataFile::Stock), stockRecordOfBench);
    writeRecordsFile(path_ + "/" + dataFileName(DataFile::Sales), saleRecordOfBench);
  }
  ~LargestDataFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  LargestDataFolder(const LargestDataFolder&) = delete;
  LargestDataFolder& operator=(const LargestDataFolder&) = delete;

  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace detail

// The data folder with "data1.dat" and "dat2.dat" of 32767 records each (stockRecordOfBench and
// saleRecordOfBench), made at the first call; the same folder for every benchmark of the run.
// Benchmarks that write must put back what they change.
inline const std::string& largestStockFolder() {
  static const detail::LargestDataFolder folder;
  return folder.path();
}

inline std::string largestStockPath() {
  return largestStockFolder() + "/" + dataFileName(DataFile::Stock);
}

// The floor of a scan over the open file: for each record, one fstat for the length and, while a
// whole record is left, one 22-byte pread; nothing decoded, nothing allocated. Returns how many
// records were read.
inline std::size_t bareScanFloor(int fd) {
  std::uint8_t record[kRecordSize];
  std::size_t recordsRead = 0;
  for (std::uint64_t n = 1; n <= static_cast<std::uint64_t>(kMaxRecordNumber); ++n) {
    struct stat st;
    if (::fstat(fd, &st) != 0) throw std::runtime_error("fstat failed");
    if (n * kRecordSize > static_cast<std::uint64_t>(st.st_size)) break;
    const auto offset = static_cast<off_t>((n - 1) * kRecordSize);
    if (::pread(fd, record, kRecordSize, offset) != static_cast<ssize_t>(kRecordSize))
      throw std::runtime_error("pread failed");
    ++recordsRead;
  }
  return recordsRead;
}

// The same over the file at path, opened and closed around the scan.
inline std::size_t bareScanFloor(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw std::runtime_error("cannot open " + path);
  try {
    const std::size_t recordsRead = bareScanFloor(fd);
    ::close(fd);
    return recordsRead;
  } catch (...) {
    ::close(fd);
    throw;
  }
}

}  // namespace korvane::bench
