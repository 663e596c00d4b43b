#include "store/csv_export.h"

#include <algorithm>
#include <memory>

#include "store/name_codec.h"
#include "store/verified_copy.h"

namespace korvane {
namespace {

constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";
constexpr char kLineEnd[] = "\r\n";

std::string quoted(const std::string& field) {
  std::string out = "\"";
  for (const char c : field) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

}  // namespace

const char* csvFileName(DataFile file) {
  return file == DataFile::Stock ? "stock.csv" : "sales.csv";
}

std::string csvHeader() {
  return std::string("recordNumber,goodsNo,name,netWeight,unitPrice,quantity,makerCode,barcode") +
         kLineEnd;
}

std::string csvRow(int recordNumber, const RecordBytes& bytes) {
  const GoodsRecord record = decodeRecord(bytes);
  NameBytes name;
  std::copy_n(bytes.begin() + kNameOffset, kNameBytes, name.begin());
  std::string row = std::to_string(recordNumber) + "," + std::to_string(record.goodsNo);
  row += "," + quoted(visibleName(name));
  for (const std::int16_t number :
       {record.netWeight, record.unitPrice, record.quantity, record.makerCode, record.barcode})
    row += "," + std::to_string(number);
  return row + kLineEnd;
}

std::vector<CsvExport> exportCsv(FileSystem& fileSystem, const std::string& dataFolder,
                                 const std::string& targetFolder) {
  createFolderDurably(fileSystem, targetFolder);
  std::vector<CsvExport> exports;
  std::vector<StagedFile> staged;
  try {
    for (const DataFile file : kDataFiles) {
      CsvExport done;
      done.file = file;
      done.path = targetFolder + "/" + csvFileName(file);
      std::string csv = std::string(kByteOrderMark) + csvHeader();
      const std::unique_ptr<File> data = fileSystem.openExisting(dataFilePath(dataFolder, file));
      done.sourceMissing = data == nullptr;
      if (data) {
        done.shape = walkRecords(*data, [&](int n, const RecordBytes& bytes) {
          csv += csvRow(n, bytes);
          ++done.rows;
        });
      }
      staged.push_back(
          stageBytes(fileSystem, std::vector<std::uint8_t>(csv.begin(), csv.end()), done.path));
      exports.push_back(done);
    }
  } catch (...) {
    discard(fileSystem, staged);
    throw;
  }
  putInPlace(fileSystem, staged, targetFolder);
  return exports;
}

}  // namespace korvane
