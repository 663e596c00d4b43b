// Files written so that they are whole or not there: the bytes go to a temporary name beside the
// target, into a file created new there (FileSystem::createNew, so no link left at that name is
// ever written through), are synced, the file's cached pages dropped, read back from the disk and
// compared byte for byte with their source, and only then renamed into place; the folder is
// synced after the rename. A copy that a faulty disk, a full disk or a change of the source spoils
// never takes the target's name.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "disk/data_folder.h"
#include "disk/file.h"

namespace korvane {

// A temporary file written, synced and verified, waiting to be renamed to its target.
struct StagedFile {
  std::string temporary;
  std::string target;
  std::uint64_t length = 0;
  bool sourceMissing = false;  // the source was not there: the copy is an empty file
  std::uint32_t checksum = 0;  // CRC-32 of the bytes the copy holds (crc32, byte_fields.h)
};

// Copies the file at `source` (opened read-only; a missing one copies as an empty file) to
// target + kTemporarySuffix, created new, and verifies it: synced, its cached pages dropped, and
// read back through the descriptor it was written by (a path opened again could by then name
// something else). Raises the error of any refused call, or the Io error when the bytes read back
// differ from the source; the temporary file is then removed (as far as the system lets it).
StagedFile stageCopy(FileSystem& fileSystem, const std::string& source, const std::string& target);

// The same for bytes the program made.
StagedFile stageBytes(FileSystem& fileSystem, const std::vector<std::uint8_t>& bytes,
                      const std::string& target);

// Renames every staged file to its target, in order, then syncs `folder`, the one folder all
// targets lie in. On a refused rename (or folder sync) the files not yet renamed are removed
// and the error raised: nothing is then said to be in place; those renamed before stay renamed.
void putInPlace(FileSystem& fileSystem, const std::vector<StagedFile>& staged,
                const std::string& folder);

// Removes the staged files' temporary files, ignoring any refusal: for cleaning up after an error.
void removeStaged(FileSystem& fileSystem, const std::vector<StagedFile>& staged);

// Creates the folder and any missing parent, each entry synced into its parent folder.
void createFolderDurably(FileSystem& fileSystem, const std::string& folder);

// The CRC-32 and length of the file at path as it reads now; nullopt when there is no such file.
struct FileSum {
  std::uint64_t length = 0;
  std::uint32_t checksum = 0;
  friend bool operator==(const FileSum&, const FileSum&) = default;
};
std::optional<FileSum> sumOfFile(FileSystem& fileSystem, const std::string& path);

// Whether the file at `copy` holds exactly what the file at `source` holds (a missing source
// counts as empty; a missing copy never matches).
bool sameContents(FileSystem& fileSystem, const std::string& source, const std::string& copy);

}  // namespace korvane
