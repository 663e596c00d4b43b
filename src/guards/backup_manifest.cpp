#include "guards/backup_manifest.h"

#include <memory>

#include "base/byte_fields.h"
#include "base/store_error.h"

namespace korvane {
namespace {

constexpr char kFirstLine[] = "korvane manifest 1\n";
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

std::optional<FileSum> fileLine(std::string_view line, DataFile file) {
  const std::string prefix = std::string(dataFileName(file)) + " ";
  if (!line.starts_with(prefix)) return std::nullopt;
  line.remove_prefix(prefix.size());
  const auto blank = line.find(' ');
  if (blank == std::string_view::npos) return std::nullopt;
  const auto length = digitsValue(line.substr(0, blank), 10, 19);
  const auto checksum = digitsValue(line.substr(blank + 1), 16, 8);
  if (!length || !checksum || line.substr(blank + 1).size() != 8) return std::nullopt;
  return FileSum{*length, static_cast<std::uint32_t>(*checksum)};
}

}  // namespace

std::string manifestText(const Manifest& manifest) {
  std::string text = std::string(kFirstLine) + "made " + manifest.made + "\n";
  for (const DataFile file : kDataFiles) {
    const FileSum& sum = manifest.files[dataFileIndex(file)];
    text += std::string(dataFileName(file)) + " " + std::to_string(sum.length) + " " +
            hex8(sum.checksum) + "\n";
  }
  return text + "check " + hex8(crc32Of(text)) + "\n";
}

std::optional<Manifest> parseManifest(std::string_view text) {
  const std::string_view whole = text;
  Manifest manifest;
  if (!text.starts_with(kFirstLine)) return std::nullopt;
  text.remove_prefix(sizeof kFirstLine - 1);
  const auto made = takeLine(text);
  if (!made || !made->starts_with("made ")) return std::nullopt;
  manifest.made = std::string(made->substr(5));
  for (const DataFile file : kDataFiles) {
    const auto line = takeLine(text);
    const auto sum = line ? fileLine(*line, file) : std::nullopt;
    if (!sum) return std::nullopt;
    manifest.files[dataFileIndex(file)] = *sum;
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
                         const std::vector<StagedFile>& copies, const std::string& made) {
  Manifest manifest;
  manifest.made = made;
  for (const DataFile file : kDataFiles) {
    const StagedFile& copy = copies.at(dataFileIndex(file));
    manifest.files[dataFileIndex(file)] = {copy.length, copy.checksum};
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
  // A manifest is a few dozen bytes; anything far longer is not one.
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
    if (sum->length != expected.length)
      throw StoreError(ErrorKind::Io, Message::verbatim(copy),
                       Message::of(KORVANE_TEXT("korvane",
                                                "长度 %1 字节，备份的清单记的是 %2 "
                                                "字节：这不是清单所记的那份备份"),
                                   sum->length, expected.length));
    if (sum->checksum != expected.checksum)
      throw StoreError(
          ErrorKind::Io, Message::verbatim(copy),
          Message::of(KORVANE_TEXT("korvane", "内容与备份的清单不符：这不是清单所记的那份备份")));
  }
  return {true, manifest->made};
}

}  // namespace korvane
