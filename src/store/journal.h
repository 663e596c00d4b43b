// The journal that makes a writing press all or nothing. Before a press writes its first record,
// "korvane.journal" in the data folder holds what every record it is going to write holds now and
// how long each file it writes is; the journal is on the disk before the first data write and is
// removed only once every data write is. A press cut off between the two (a crash, a power loss,
// a write or sync the system refused) is undone from the journal: each record gets its old bytes
// back and each file its old length.
//
// The journal file, every number little-endian:
//
//   offset   width  what
//        0       8  magic "KVJOURN1"
//        8       4  body length B in bytes
//       12       B  body
//   12 + B       4  CRC-32 (the zlib polynomial) of bytes 0 .. 11 + B
//
// The body:
//
//   1 byte          file count F (1 or 2), then F entries of 9 bytes:
//                     1 byte   file: 1 the stock file "data1.dat", 2 the sales file "dat2.dat"
//                     8 bytes  the file's length before the press
//   4 bytes         record count R (at least 1), then R entries of 25 bytes, in the press's order:
//                     1 byte   file, one of the F above
//                     2 bytes  record number, 1 .. 32767
//                    22 bytes  what the record held before the press; zeros where it lay past
//                              the end of the file
//
// A journal of any other length, magic or checksum, or one naming a file twice or a record of a
// file it has no length for, is damaged. Since the journal is synced before the first data
// write, a damaged or cut-off journal means no data write had begun, and it is simply removed.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "store/data_file.h"
#include "store/file.h"
#include "store/goods_record.h"

namespace korvane {

inline constexpr char kJournalFileName[] = "korvane.journal";

struct Journal {
  struct FileBefore {
    DataFile file;
    std::uint64_t length;
    friend bool operator==(const FileBefore&, const FileBefore&) = default;
  };
  struct RecordBefore {
    DataFile file;
    int recordNumber;
    RecordBytes bytes;
    friend bool operator==(const RecordBefore&, const RecordBefore&) = default;
  };
  std::vector<FileBefore> files;
  std::vector<RecordBefore> records;

  friend bool operator==(const Journal&, const Journal&) = default;
};

// "<dataFolder>/korvane.journal".
std::string journalPath(const std::string& dataFolder);

// The journal's bytes as laid out above. The journal must name at least one record, and every
// record's file must be among its files.
std::vector<std::uint8_t> encodeJournal(const Journal& journal);

// The journal the bytes hold; nullopt when they are damaged or cut off.
std::optional<Journal> decodeJournal(const std::vector<std::uint8_t>& bytes);

// Writes the journal and puts it and its entry in the folder on the disk. Raises the error of a
// write or sync the system refuses; the journal may then be left behind, whole or in part.
void writeJournal(FileSystem& fileSystem, const std::string& dataFolder, const Journal& journal);

// Removes the journal and puts the removal on the disk; from then on the press cannot be undone.
void removeJournal(FileSystem& fileSystem, const std::string& dataFolder);

// The open file that a rollback writes for each data file the journal names.
using DataFileOpener = std::function<File&(DataFile)>;

// Undoes a press: gives the first recordsBegun records of the journal their old bytes (newest
// first, so a record the press wrote twice ends with what it held before the press), sets every
// file the journal names to its old length, and syncs every file it changed. Raises the error of a
// write, truncate or sync the system refuses; the journal must then stay for the next start.
void rollBack(const Journal& journal, const DataFileOpener& fileOf, std::size_t recordsBegun);
void rollBack(const Journal& journal, const DataFileOpener& fileOf);

// Run at start, after taking the lock and before any screen opens a file. When the data folder
// holds a whole journal, a press was cut off: it is undone, the journal removed, and the result
// is true (the clerk is told "上次操作未完成，已撤销"). A damaged or cut-off journal, or a dangling
// link in its place, is removed and the result is false, as it is when there is none. Raises
// StoreError when the journal cannot be read or the rollback is refused; the journal then stays, so
// the next start tries again.
bool recoverInterruptedPress(FileSystem& fileSystem, const std::string& dataFolder);

// What the shell tells the clerk when recoverInterruptedPress undid a press.
inline constexpr char kPressUndoneMessage[] = "上次操作未完成，已撤销";

}  // namespace korvane
