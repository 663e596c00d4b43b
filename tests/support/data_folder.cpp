#include "data_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <stdexcept>

#include "records/conversions.h"
#include "records/name_codec.h"

namespace korvane::testing {

TempFolder::TempFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "korvane-test-XXXXXX").string();
  // mkdtemp writes the real name over the X's in the string's own buffer, so pattern must be
  // writable and is the folder's path only after the call.
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempFolder::~TempFolder() {
  // This overload reports a failed removal through the error_code; an exception leaving a
  // destructor would end the whole test run.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

GoodsRecord record(std::int16_t goodsNo, const Text& name, std::int16_t netWeight,
                   std::int16_t unitPrice, std::int16_t quantity, std::int16_t makerCode,
                   std::int16_t barcode) {
  // A longer name is cut without notice and a shorter one filled up: the two characters of U"可乐"
  // get eight blanks after them.
  Text padded = name.substr(0, kNameChars);
  padded.resize(kNameChars, U' ');
  return {goodsNo, padded, netWeight, unitPrice, quantity, makerCode, barcode};
}

GoodsRecord junkRecord() {
  return {111, Text(kNameChars, U'#'), 222, 333, 444, 555, 666};
}

GoodsRecord withQuantity(GoodsRecord record, std::int16_t quantity) {
  record.quantity = quantity;
  return record;
}

Bytes recordBytes(const std::vector<GoodsRecord>& records) {
  Bytes bytes;
  for (const GoodsRecord& r : records) {
    const RecordBytes encoded = encodeRecord(r);
    // Nothing stands between the records, which is why recordAt finds record n at (n - 1) *
    // kRecordSize.
    bytes.insert(bytes.end(), encoded.begin(), encoded.end());
  }
  return bytes;
}

void DataFolder::writeRecords(const std::string& path,
                              const std::vector<GoodsRecord>& records) const {
  writeBytes(path, recordBytes(records));
}

void DataFolder::writeDayFolder(const std::string& day, const std::vector<GoodsRecord>& stock,
                                const std::vector<GoodsRecord>& sales) const {
  const std::string folder = file("backups/" + day);
  std::filesystem::create_directories(folder);
  writeRecords(pathIn(folder, dataFileName(korvane::DataFile::Stock)), stock);
  writeRecords(pathIn(folder, dataFileName(korvane::DataFile::Sales)), sales);
}

void DataFolder::writeStock(std::initializer_list<GoodsRecord> records) const {
  writeRecords(stockPath(), records);
}

void DataFolder::writeSales(std::initializer_list<GoodsRecord> records) const {
  writeRecords(salesPath(), records);
}

namespace {

GoodsRecord recordAt(const std::string& path, int n) {
  const Bytes bytes = readBytes(path);
  const std::size_t offset = static_cast<std::size_t>(n - 1) * kRecordSize;
  // n < 1 has to be tested by itself: for n = 0 the offset wraps round to a huge number, and
  // adding kRecordSize brings it back to 0, which would pass the size test. A missing file reads
  // as empty and so throws here too, as does a last record that is cut short.
  if (n < 1 || offset + kRecordSize > bytes.size())
    throw std::out_of_range(path + " has no record " + std::to_string(n));
  RecordBytes one;
  std::copy(bytes.begin() + offset, bytes.begin() + offset + kRecordSize, one.begin());
  return decodeRecord(one);
}

}  // namespace

GoodsRecord DataFolder::stockRecord(int n) const {
  return recordAt(stockPath(), n);
}
GoodsRecord DataFolder::salesRecord(int n) const {
  return recordAt(salesPath(), n);
}

Bytes readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // A missing file and an empty one give the same answer; fileExists tells them apart.
  if (!in) return {};
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeBytes(const std::string& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  // This also catches a file that could not be opened, for instance in a folder that does not
  // exist, since the stream has then failed already.
  if (!out) throw std::runtime_error("cannot write " + path);
}

Bytes fromHex(const std::string& hex) {
  Bytes bytes;
  std::string digits;
  for (char c : hex)
    if (!std::isspace(static_cast<unsigned char>(c))) digits.push_back(c);
  // Blanks are gone before the digits are paired, so grouping is free: "2C01" and "2 C0 1" give
  // the same two bytes.
  if (digits.size() % 2 != 0) throw std::invalid_argument("odd number of hex digits");
  for (std::size_t i = 0; i < digits.size(); i += 2)
    bytes.push_back(static_cast<std::uint8_t>(std::stoi(digits.substr(i, 2), nullptr, 16)));
  return bytes;
}

std::string toHex(const Bytes& bytes) {
  static const char* digits = "0123456789ABCDEF";
  std::string out;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (i) out.push_back(' ');
    out.push_back(digits[bytes[i] >> 4]);
    out.push_back(digits[bytes[i] & 0xF]);
  }
  return out;
}

std::set<std::string> entriesOf(const std::string& folder) {
  std::set<std::string> names;
  // Goes one level deep: a subfolder's name is listed, its contents are not. A missing folder
  // throws.
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.insert(entry.path().filename().string());
  return names;
}

bool fileExists(const std::string& path) {
  struct stat st;
  // lstat does not follow a symbolic link, so a link whose target is gone still counts as there,
  // and so does a folder.
  return ::lstat(path.c_str(), &st) == 0;
}

void truncateTo(const std::string& path, std::uint64_t length) {
  if (::truncate(path.c_str(), static_cast<off_t>(length)) != 0)
    throw std::runtime_error("cannot truncate " + path);
}

void setByte(const std::string& path, std::uint64_t byteOffset, std::uint8_t value) {
  Bytes bytes = readBytes(path);
  // A byte past the end makes the file longer, with zeros in the gap: offset 5 in a file of 3
  // bytes gives 6 bytes, of which 3 and 4 are zero.
  if (byteOffset >= bytes.size()) bytes.resize(byteOffset + 1, 0);
  bytes[byteOffset] = value;
  writeBytes(path, bytes);
}

}  // namespace korvane::testing

namespace korvane {
namespace {

void printNameCharacter(char32_t c, std::ostream& os) {
  char buffer[8];
  if (c == U'\0') {
    os << "\\0";
  } else if (c >= kRawByteBase + 0x80 && c <= kRawByteBase + 0xFF) {
    // A raw byte is held as kRawByteBase plus its value, so kRawByteBase + 0xFE prints as \xFE;
    // these four characters and the closing zero fit the buffer.
    std::snprintf(buffer, sizeof buffer, "\\x%02X", static_cast<unsigned>(c - kRawByteBase));
    os << buffer;
  } else {
    os << toUtf8(Text(1, c));
  }
}

}  // namespace

// GoogleTest finds this function by argument-dependent lookup, so it has to stay in the namespace
// of GoodsRecord.
void PrintTo(const GoodsRecord& record, std::ostream* os) {
  *os << "{goodsNo " << record.goodsNo << ", name \"";
  for (const char32_t c : record.name) printNameCharacter(c, *os);
  *os << "\", netWeight " << record.netWeight << ", unitPrice " << record.unitPrice << ", quantity "
      << record.quantity << ", makerCode " << record.makerCode << ", barcode " << record.barcode
      << "}";
}

}  // namespace korvane
