// Test fixtures over a real data folder: a fresh temporary folder per test, and verbs that put
// records into the data files or damage them byte by byte, so each test is a few lines.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <iosfwd>
#include <set>
#include <string>
#include <vector>

#include "press/store.h"
#include "records/goods_record.h"

namespace korvane::testing {

using Bytes = std::vector<std::uint8_t>;

// A temporary folder, removed with everything in it when the object goes.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return pathIn(path_, name); }

 private:
  std::string path_;
};

// A record from its fields; the name is filled up with blanks to ten characters.
GoodsRecord record(std::int16_t goodsNo, const Text& name, std::int16_t netWeight,
                   std::int16_t unitPrice, std::int16_t quantity, std::int16_t makerCode,
                   std::int16_t barcode);

// A record whose every field differs from the zero record, so that a read which leaves any field
// untouched is seen.
GoodsRecord junkRecord();

// The record with another quantity, all else as it was.
GoodsRecord withQuantity(GoodsRecord record, std::int16_t quantity);

// The bytes of a file that holds these records, record i + 1 holding records[i].
Bytes recordBytes(const std::vector<GoodsRecord>& records);

// A data folder with verbs on its two files.
class DataFolder : public TempFolder {
 public:
  std::string stockPath() const { return file(dataFileName(korvane::DataFile::Stock)); }
  std::string salesPath() const { return file(dataFileName(korvane::DataFile::Sales)); }

  // Replaces the file with these records, record i + 1 holding records[i].
  void writeStock(std::initializer_list<GoodsRecord> records) const;
  void writeSales(std::initializer_list<GoodsRecord> records) const;
  void writeRecords(const std::string& path, const std::vector<GoodsRecord>& records) const;
  // A day folder "backups/<day>" holding these stock and sales records as its two data files, as
  // a day's backup filled by hand (no manifest).
  void writeDayFolder(const std::string& day, const std::vector<GoodsRecord>& stock,
                      const std::vector<GoodsRecord>& sales) const;

  // Record n of the file as it is on disk now (n from 1).
  GoodsRecord stockRecord(int n) const;
  GoodsRecord salesRecord(int n) const;
};

Bytes readBytes(const std::string& path);  // the whole file; empty when it is missing
void writeBytes(const std::string& path, const Bytes& bytes);
Bytes fromHex(const std::string& hex);  // "FE FF 2C01": blanks ignored
std::string toHex(const Bytes& bytes);
bool fileExists(const std::string& path);
std::set<std::string> entriesOf(const std::string& folder);  // the names in it, "." and ".." not
void truncateTo(const std::string& path, std::uint64_t length);
void setByte(const std::string& path, std::uint64_t byteOffset, std::uint8_t value);

}  // namespace korvane::testing

namespace korvane {

// How GoogleTest shows a record in a failed expectation: its seven fields, the name as UTF-8 with
// a zero character as \0 and a raw byte that is not GBK as \xNN.
void PrintTo(const GoodsRecord& record, std::ostream* os);

}  // namespace korvane
