#include "guards/backup_manifest.h"

#include <memory>

#include "base/byte_fields.h"
#include "base/store_error.h"

namespace korvane {
namespace {

constexpr char kFirstLine[] = "korvane manifest 1\n";
constexpr char kFirstLineWithTable[] = "korvane manifest 2\n";
constexpr char kNoTable[] = "none";
constexpr char kUnreadable[] = KORVANE_TEXT("korvane", "备份的清单已损坏，无法核对");
constexpr char kUnfinished[] = KORVANE_TEXT("korvane", "这个备份没有做完（清单还没有写好）");

// Takes the next line (without its line feed) off text; nullopt when no line feed is left.
std::optional<std::string_view> takeLine(std::string_view& text) {
  const auto end = text.find('\n');
  if (end == std::string_view::npos) return std::nullopt;
  const std::string_view line = text.substr(0, end);
  text.remove_prefix(end + 1);
  return line;
}

// "<length> <checksum>" after the name of a file and its blank.
std::optional<FileSum> sumAfter(std::string_view line, std::string_view name) {
  const std::string prefix = std::string(name) + " ";
  if (!line.starts_with(prefix)) return std::nullopt;
  line.remove_prefix(prefix.size());
  const auto blank = line.find(' ');
  if (blank == std::string_view::npos) return std::nullopt;
  const auto length = digitsValue(line.substr(0, blank), 10, 19);
  const auto checksum = digitsValue(line.substr(blank + 1), 16, 8);
  if (!length || !checksum || line.substr(blank + 1).size() != 8) return std::nullopt;
  return FileSum{*length, static_cast<std::uint32_t>(*checksum)};
}

std::string sumText(const FileSum& sum) {
  return std::to_string(sum.length) + " " + hex8(sum.checksum);
}

// The table's line of a manifest of version 2 into manifest; false when it is none.
bool readTableLine(std::string_view line, Manifest& manifest) {
  if (line == std::string(kProductCodesFileName) + " " + kNoTable) {
    manifest.table = TableInManifest::None;
    return true;
  }
  const auto sum = sumAfter(line, kProductCodesFileName);
  if (!sum) return false;
  manifest.table = TableInManifest::Held;
  manifest.tableSum = *sum;
  return true;
}

// The error of a copy whose length or checksum is not what the manifest says.
StoreError disagrees(const std::string& copy, const FileSum& sum, const FileSum& expected) {
  if (sum.length != expected.length)
    return StoreError(ErrorKind::Io, Message::verbatim(copy),
                      Message::of(KORVANE_TEXT("korvane",
                                               "长度 %1 字节，备份的清单记的是 %2 "
                                               "字节：这不是清单所记的那份备份"),
                                  sum.length, expected.length));
  return StoreError(
      ErrorKind::Io, Message::verbatim(copy),
      Message::of(KORVANE_TEXT("korvane", "内容与备份的清单不符：这不是清单所记的那份备份")));
}

}  // namespace

std::string manifestText(const Manifest& manifest) {
  const bool saysTable = manifest.table != TableInManifest::Unsaid;
  std::string text =
      std::string(saysTable ? kFirstLineWithTable : kFirstLine) + "made " + manifest.made + "\n";
  for (const DataFile file : kDataFiles)
    text +=
        std::string(dataFileName(file)) + " " + sumText(manifest.files[dataFileIndex(file)]) + "\n";
  if (saysTable)
    text += std::string(kProductCodesFileName) + " " +
            (manifest.table == TableInManifest::Held ? sumText(manifest.tableSum) : kNoTable) +
            "\n";
  return text + "check " + hex8(crc32Of(text)) + "\n";
}

std::optional<Manifest> parseManifest(std::string_view text) {
  const std::string_view whole = text;
  Manifest manifest;
  const bool saysTable = text.starts_with(kFirstLineWithTable);
  if (!saysTable && !text.starts_with(kFirstLine)) return std::nullopt;
  text.remove_prefix(sizeof kFirstLine - 1);
  const auto made = takeLine(text);
  if (!made || !made->starts_with("made ")) return std::nullopt;
  manifest.made = std::string(made->substr(5));
  for (const DataFile file : kDataFiles) {
    const auto line = takeLine(text);
    const auto sum = line ? sumAfter(*line, dataFileName(file)) : std::nullopt;
    if (!sum) return std::nullopt;
    manifest.files[dataFileIndex(file)] = *sum;
  }
  if (saysTable) {
    const auto line = takeLine(text);
    if (!line || !readTableLine(*line, manifest)) return std::nullopt;
  }
  const std::size_t checkedBytes = whole.size() - text.size();
  const auto check = takeLine(text);
  if (!check || !text.empty() || !check->starts_with("check ") || check->size() != 14)
    return std::nullopt;
  const auto sum = digitsValue(check->substr(6), 16, 8);
  if (!sum || *sum != crc32Of(whole.substr(0, checkedBytes))) return std::nullopt;
  return manifest;
}

StagedFile stageManifest(FileSystem& fileSystem, const std::string& folder,
                         const std::vector<StagedFile>& copies,
                         const std::optional<StagedFile>& table, const std::string& made) {
  Manifest manifest{.made = made, .files = {}, .table = TableInManifest::None};
  for (const DataFile file : kDataFiles) {
    const StagedFile& copy = copies.at(dataFileIndex(file));
    manifest.files[dataFileIndex(file)] = {copy.length, copy.checksum};
  }
  if (table) {
    manifest.table = TableInManifest::Held;
    manifest.tableSum = {table->length, table->checksum};
  }
  const std::string text = manifestText(manifest);
  return stageBytes(fileSystem, std::vector<std::uint8_t>(text.begin(), text.end()),
                    manifestIn(folder));
}

BackupPairCheck checkBackupPair(FileSystem& fileSystem, const std::string& folder) {
  const std::string path = manifestIn(folder);
  if (fileSystem.inspect(path).kind == PathKind::Missing) {
    if (fileSystem.inspect(temporaryOf(path)).kind != PathKind::Missing)
      throw StoreError(ErrorKind::Io, Message::verbatim(folder), Message::of(kUnfinished));
    return {};
  }
  const std::unique_ptr<File> file = fileSystem.openExisting(path);
  if (!file) throw StoreError(ErrorKind::Io, Message::verbatim(path), Message::of(kUnreadable));
  // A manifest is a hundred bytes or two; anything far longer is not one.
  std::vector<std::uint8_t> bytes(512);
  bytes.resize(file->readAt(0, bytes.data(), bytes.size()));
  const auto manifest =
      parseManifest(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  if (!manifest) throw StoreError(ErrorKind::Io, Message::verbatim(path), Message::of(kUnreadable));

  for (const DataFile file : kDataFiles) {
    const std::string copy = dataFileIn(folder, file);
    const std::optional<FileSum> sum = sumOfFile(fileSystem, copy);
    if (!sum)
      throw StoreError(ErrorKind::PathNotFound, Message::verbatim(copy),
                       Message::of(kMissingFromBackup));
    const FileSum& expected = manifest->files[dataFileIndex(file)];
    if (*sum != expected) throw disagrees(copy, *sum, expected);
  }
  BackupPairCheck check{true, manifest->made, manifest->table, manifest->tableSum};
  if (manifest->table != TableInManifest::Held) return check;
  // The table is never read through a link: a copy at its name is the folder's own or none.
  const std::string table = productCodesIn(folder);
  const PathKind kind = fileSystem.inspect(table).kind;
  if (kind == PathKind::Missing)
    throw StoreError(ErrorKind::PathNotFound, Message::verbatim(table),
                     Message::of(kMissingFromBackup));
  if (kind != PathKind::PlainFile)
    throw StoreError(ErrorKind::Io, Message::verbatim(table), Message::of(kNotAPlainFile));
  const std::optional<FileSum> sum = sumOfFile(fileSystem, table);
  if (!sum)
    throw StoreError(ErrorKind::PathNotFound, Message::verbatim(table),
                     Message::of(kMissingFromBackup));
  if (*sum != manifest->tableSum) throw disagrees(table, *sum, manifest->tableSum);
  return check;
}

}  // namespace korvane
