#include "press/product_codes_file.h"

#include <string_view>

#include "base/store_error.h"
#include "disk/data_folder.h"
#include "disk/framed_file.h"
#include "disk/set_aside.h"

namespace korvane {

ProductCodesFile readProductCodesFile(FileSystem& fileSystem, const std::string& path) {
  const PathInfo info = fileSystem.inspect(path);
  ProductCodesFile read;
  if (info.kind == PathKind::Missing) return read;
  read.state = ProductCodesFile::State::Damaged;
  if (info.kind != PathKind::PlainFile) {
    read.fault = kNotAPlainFile;
    return read;
  }
  auto bytes = readFramedFile(fileSystem, path, info, kMaxProductCodeTableLength);
  if (!bytes) {
    read.fault =
        "文件长于任何条码表（最多 " + std::to_string(kMaxProductCodeTableLength) + " 字节）";
    return read;
  }
  DecodedTable decoded = decodeProductCodeTable(
      std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
  if (!decoded.table) {
    read.fault = (decoded.line ? "第 " + std::to_string(decoded.line) + " 行：" : std::string()) +
                 tableFaultText(decoded.fault);
    return read;
  }
  read.state = ProductCodesFile::State::Whole;
  read.table = std::move(*decoded.table);
  read.bytes = std::move(*bytes);
  return read;
}

std::optional<SetAsideTable> setAsideDamagedProductCodes(FileSystem& fileSystem,
                                                         const std::string& dataFolder,
                                                         const Clock& clock) {
  const std::string path = DataFolder(dataFolder).productCodes();
  ProductCodesFile read = readProductCodesFile(fileSystem, path);
  if (read.state != ProductCodesFile::State::Damaged) return std::nullopt;
  return SetAsideTable{std::move(read.fault), setAsideFile(fileSystem, path, clock())};
}

}  // namespace korvane
