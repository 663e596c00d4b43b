// What the benchmarks run over and measure against. stockFolderOf(n) is a data folder whose two
// files hold n records each, made once per run; largestStockFolder() the one of 32767, the most a
// record number can reach. bareScanFloor() is the least a scan can cost on the store's access
// pattern (the file's length asked before every step, one 22-byte read per record), and
// syncFloor() the least a writing press must do besides its scans, so that every figure is given
// as a multiple of them, measured on the same machine in the same run.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "disk/data_folder.h"
#include "disk/posix_open.h"
#include "press/journal.h"
#include "press/store.h"
#include "records/conversions.h"
#include "records/goods_record.h"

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

inline void writeRecordsFile(const std::string& path, int records, GoodsRecord (*recordOf)(int)) {
  std::vector<std::uint8_t> bytes;
  bytes.reserve(static_cast<std::size_t>(records) * kRecordSize);
  for (int n = 1; n <= records; ++n) {
    const RecordBytes encoded = encodeRecord(recordOf(n));
    bytes.insert(bytes.end(), encoded.begin(), encoded.end());
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path);
}

// A temporary data folder with both files of `records` records, removed when the program ends.
class BenchDataFolder {
 public:
  explicit BenchDataFolder(int records) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "korvane-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
    writeRecordsFile(dataFileIn(path_, DataFile::Stock), records, stockRecordOfBench);
    writeRecordsFile(dataFileIn(path_, DataFile::Sales), records, saleRecordOfBench);
  }
  ~BenchDataFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  BenchDataFolder(const BenchDataFolder&) = delete;
  BenchDataFolder& operator=(const BenchDataFolder&) = delete;

  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace detail

// The file sizes every figure is measured at: the cost must grow linearly with the file.
inline constexpr int kBenchSizes[] = {1000, 8000, kMaxRecordNumber};

// The data folder with "data1.dat" and "dat2.dat" of `records` records each (stockRecordOfBench
// and saleRecordOfBench), made at the first call for that size; the same folder for every
// benchmark of the run. Benchmarks that write must put back what they change.
inline const std::string& stockFolderOf(int records) {
  static std::map<int, std::unique_ptr<detail::BenchDataFolder>> folders;
  auto& folder = folders[records];
  if (!folder) folder = std::make_unique<detail::BenchDataFolder>(records);
  return folder->path();
}

inline const std::string& largestStockFolder() {
  return stockFolderOf(kMaxRecordNumber);
}

inline std::string stockPathOf(int records) {
  return dataFileIn(stockFolderOf(records), DataFile::Stock);
}

inline std::string largestStockPath() {
  return stockPathOf(kMaxRecordNumber);
}

// The file at path opened as the store opens its data files (reads leave its access time alone),
// so that a floor's reads cost what the store's would.
inline int openAsTheStoreDoes(const std::string& path, int flags) {
  const int fd = openLeavingAccessTime(path.c_str(), flags | O_CLOEXEC, 0);
  if (fd < 0) throw std::runtime_error("cannot open " + path);
  return fd;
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
  const int fd = openAsTheStoreDoes(path, O_RDONLY);
  try {
    const std::size_t recordsRead = bareScanFloor(fd);
    ::close(fd);
    return recordsRead;
  } catch (...) {
    ::close(fd);
    throw;
  }
}

// Makes the entries of `folder` durable.
inline void syncFolderOrThrow(const std::string& folder) {
  const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  const bool folderSynced = folderFd >= 0 && ::fsync(folderFd) == 0;
  if (folderFd >= 0) ::close(folderFd);
  if (!folderSynced) throw std::runtime_error("cannot sync " + folder);
}

// The least one writing press does besides its scans, in `folder`, on the open data files
// `files`: a journal of `journalBytes` created, written and synced and the folder synced so that
// its name is durable too, 22 bytes written and synced in each data file (at its first record, with
// the bytes it holds), the journal removed and the folder synced. The same calls the store makes
// for them, and nothing else.
inline void syncFloor(const std::string& folder, std::initializer_list<int> files,
                      std::size_t journalBytes) {
  const std::string journal = pathIn(folder, "floor.journal");
  const std::vector<std::uint8_t> journalContent(journalBytes, 0x5a);
  const int fd = ::open(journal.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) throw std::runtime_error("cannot create " + journal);
  const bool journalWritten =
      ::pwrite(fd, journalContent.data(), journalContent.size(), 0) == ssize_t(journalBytes) &&
      ::fdatasync(fd) == 0;
  ::close(fd);
  if (!journalWritten) throw std::runtime_error("cannot write " + journal);
  // The journal's own sync does not make its name in the folder durable: until the folder is
  // synced a power loss can take the journal away while the data writes after it stay, and the
  // press could not be undone. So the folder is synced before the first data write, as a press
  // must.
  syncFolderOrThrow(folder);
  for (int file : files) {
    std::uint8_t record[kRecordSize];
    if (::pread(file, record, kRecordSize, 0) != ssize_t(kRecordSize) ||
        ::pwrite(file, record, kRecordSize, 0) != ssize_t(kRecordSize) || ::fdatasync(file) != 0)
      throw std::runtime_error("cannot write a record");
  }
  if (::unlink(journal.c_str()) != 0) throw std::runtime_error("cannot remove " + journal);
  syncFolderOrThrow(folder);
}

// The size of the journal the store writes for a press that changes `records` records in `files`
// files (each record's bytes before and after, each file's length before and after).
inline std::size_t journalBytesOf(int files, int records) {
  Journal journal;
  for (int f = 0; f < files; ++f)
    journal.files.push_back({f == 0 ? DataFile::Stock : DataFile::Sales, 0});
  for (int r = 0; r < records; ++r)
    journal.records.push_back(
        {journal.files[std::size_t(r % files)].file, r + 1, {}, RecordBytes{}});
  return encodeJournal(journal).size();
}

}  // namespace korvane::bench
