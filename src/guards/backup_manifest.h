// The manifest of a pair of copies of the data files: each copy's length and CRC-32, and when the
// pair was made. It is verified like the copies and takes its name last, after both copies have
// taken theirs, so a folder whose manifest agrees with both of its copies holds one whole pair
// from one moment; a restore checks a pair against it before anything is written.
//
//   korvane manifest 1
//   made 2026-03-07 10:30:05
//   data1.dat 6600 1a2b3c4d
//   dat2.dat 22 0badf00d
//   check 5e6f7a8b
//
// Lengths in decimal bytes, checksums as eight lower-case hexadecimal digits; "check" is the
// CRC-32 of every byte before its line, so a manifest damaged anywhere is seen as damaged. Every
// line ends with a line feed.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/message.h"
#include "disk/data_file.h"
#include "disk/data_folder.h"
#include "disk/file.h"
#include "guards/verified_copy.h"

namespace korvane {

// What an error says of a data file a backup lacks.
inline constexpr char kMissingFromBackup[] = KORVANE_TEXT("korvane", "备份中缺少这个文件");

struct Manifest {
  std::string made;              // local time, "2026-03-07 10:30:05"
  std::array<FileSum, 2> files;  // by dataFileIndex
  friend bool operator==(const Manifest&, const Manifest&) = default;
};

std::string manifestText(const Manifest& manifest);

// The manifest the text holds; nullopt for anything but exactly the layout above with a check
// that agrees.
std::optional<Manifest> parseManifest(std::string_view text);

// Stages (verified_copy.h) the manifest of the two data files' staged copies, in data-file order,
// made at `made`, beside them in `folder`.
StagedFile stageManifest(FileSystem& fileSystem, const std::string& folder,
                         const std::vector<StagedFile>& copies, const std::string& made);

struct BackupPairCheck {
  // A manifest vouches for both copies. False when the folder has no manifest at all (filled by
  // hand, or by a Korvane that wrote none): the pair is unchecked.
  bool checked = false;
  std::string made;  // when the manifest says the pair was made
};

// Checks the data files' copies in folder against its manifest, reading both whole. Raises the Io
// error, naming the file, when the manifest cannot be read as one, when a copy's length or
// checksum is not what it says, or when there is no manifest but a temporary one beside the copies
// (a copy cut off before its manifest took its name). A copy that is missing is PathNotFound.
BackupPairCheck checkBackupPair(FileSystem& fileSystem, const std::string& folder);

}  // namespace korvane
