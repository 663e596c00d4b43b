// The manifest of a pair of copies of the data files: each copy's length and CRC-32, what it says
// of the table of product codes, and when the pair was made. It is verified like the copies and
// takes its name last, after the copies have taken theirs, so a folder whose manifest agrees with
// its copies holds one whole pair from one moment; a restore checks a pair against it before
// anything is written.
//
//   korvane manifest 2
//   made 2026-03-07 10:30:05
//   data1.dat 6600 1a2b3c4d
//   dat2.dat 22 0badf00d
//   korvane-product-codes.txt 120 9c0ffee5
//   check 5e6f7a8b
//
// Lengths in decimal bytes, checksums as eight lower-case hexadecimal digits; "check" is the
// CRC-32 of every byte before its line, so a manifest damaged anywhere is seen as damaged. Every
// line ends with a line feed. The table's line is "korvane-product-codes.txt none" for a pair
// without a table (the shop had none). Version 1, which Korvane wrote before it kept a table, is
// the same without the table's line, and is read as it always was: it says nothing of a table.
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

// What a manifest says of the table of product codes beside its pair.
enum class TableInManifest {
  Unsaid,  // version 1: a manifest of before the table, which says nothing of one
  None,    // the pair has no table: the data folder had none when it was made
  Held,    // the pair's table, of the length and CRC-32 given
};

struct Manifest {
  std::string made;              // local time, "2026-03-07 10:30:05"
  std::array<FileSum, 2> files;  // by dataFileIndex
  TableInManifest table = TableInManifest::Unsaid;
  FileSum tableSum{};  // for Held
  friend bool operator==(const Manifest&, const Manifest&) = default;
};

// Version 1 when the manifest leaves the table Unsaid, else version 2.
std::string manifestText(const Manifest& manifest);

// The manifest the text holds; nullopt for anything but exactly the layout above with a check
// that agrees.
std::optional<Manifest> parseManifest(std::string_view text);

// Stages (verified_copy.h) the manifest of the two data files' staged copies, in data-file order,
// made at `made`, beside them in `folder`: a manifest of version 2, which vouches for the staged
// copy of the table as well, or says the pair has none (nullopt).
StagedFile stageManifest(FileSystem& fileSystem, const std::string& folder,
                         const std::vector<StagedFile>& copies,
                         const std::optional<StagedFile>& table, const std::string& made);

struct BackupPairCheck {
  // A manifest vouches for both copies. False when the folder has no manifest at all (filled by
  // hand, or by a Korvane that wrote none): the pair is unchecked.
  bool checked = false;
  std::string made;  // when the manifest says the pair was made
  // What the manifest says of the table (Unsaid when there is none, or of version 1); for Held,
  // the table's copy in the folder is a plain file that agrees with it.
  TableInManifest table = TableInManifest::Unsaid;
  FileSum tableSum{};
};

// Checks the data files' copies in folder against its manifest, reading both whole, and the
// table's copy when the manifest vouches for one. Raises the Io error, naming the file, when the
// manifest cannot be read as one, when a copy's length or checksum is not what it says (the
// table's, too, when it is anything but a plain file: a link there is never followed), or when
// there is no manifest but a temporary one beside the copies (a copy cut off before its manifest
// took its name). A copy that is missing is PathNotFound. Whether the table reads as a table is
// not asked here (restore.h asks it).
BackupPairCheck checkBackupPair(FileSystem& fileSystem, const std::string& folder);

}  // namespace korvane
