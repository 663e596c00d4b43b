// The journal that makes a writing press all or nothing. Before a press writes its first record,
// "korvane.journal" in the data folder holds what every record it is going to write holds now and
// will hold after it, and how long each file it writes is now and will be after it; for a press
// that also writes the table of product codes (DataFolder::productCodes), the table's whole bytes
// before it (or that there was none) and the new table's length and checksum. The journal is on
// the disk before the first data write and is removed only once every data write is. A press cut
// off between the two (a crash, a power loss, a write or sync the system refused) is undone from
// the journal: each record gets its old bytes back, each file its old length, and the table its
// old bytes (or is removed where there was none).
//
// A press that writes the table writes it in this order, each step on the disk before the next:
// the journal; the new table, created new at "<table>.korvane-new" (never through a link) and
// synced; the records, and each data file synced; the new table renamed over the table's name
// and the folder synced; the journal removed. So while the journal is in the folder the table at
// its name is the old one or the new one, whole, and a staged file may lie beside it.
//
// The journal file, a framed file (disk/framed_file.h) whose header is checked, every number
// little-endian:
//
//   offset   width  what
//        0       8  magic "KVJOURN3" for a press of records alone, "KVJOURN4" for one that also
//                   writes the table
//        8       4  body length B in bytes
//       12       4  CRC-32 (the zlib polynomial) of bytes 0 .. 11
//       16       B  body
//   16 + B       4  CRC-32 of bytes 0 .. 15 + B
//
// The header (bytes 0 .. 15) vouches for itself, so its body length is trusted before the body
// is judged: only then can a journal be known to have been cut off while it was written.
//
// The body:
//
//   1 byte          file count F (1 or 2), then F entries of 17 bytes:
//                     1 byte   file: 1 the stock file "data1.dat", 2 the sales file "dat2.dat"
//                     8 bytes  the file's length before the press, at most 32767 * 22 + 21
//                     8 bytes  its length after the press: the length before, or the end of
//                              the furthest record the press writes past it
//   4 bytes         record count R (1 .. 2 * 32767), then R entries of 47 bytes, in the press's
//                   order:
//                     1 byte   file, one of the F above
//                     2 bytes  record number, 1 .. 32767
//                    22 bytes  what the record held before the press; zeros where it lay past
//                              the end of the file
//                    22 bytes  what the press writes there
//   and in "KVJOURN4" only, the table of product codes:
//                     1 byte   before the press: 0 there was no table, 1 there was one
//                     4 bytes  its length L: 0 where there was none, else at most
//                              kMaxProductCodeTableLength
//                     L bytes  its bytes, as they were
//                     4 bytes  the new table's length N, 1 .. kMaxProductCodeTableLength
//                     4 bytes  CRC-32 of the new table's bytes
//
// A journal of "KVJOURN3" is written for every press that leaves the table alone (one whose new
// table is byte for byte the old one among them), so such a press's journal is what it was before
// the table came.
//
// Journals of earlier builds:
//   - "KVJOURN2": the same body as "KVJOURN3" after a header of 12 bytes without its own checksum
//     (magic, body length), the last 4 bytes the CRC-32 of everything before them. One may be
//     left by a press cut off under an earlier build. A whole one whose checksum is right is read
//     and applied as a journal of "KVJOURN3" is; any other is set aside, since nothing it holds
//     proves when it was cut off.
//   - "KVJOURN1" (no length after, no new bytes): never applied, since what its press wrote
//     cannot be checked; it is set aside.
//
// A journal of "KVJOURN3" or "KVJOURN4" shorter than its header and agreeing with either magic as
// far as it goes, or one whose header checksum is right and which is shorter than its header says
// (a length no longer than kMaxJournalLength), was cut off while it was written, or cut short
// since; since no data write begins (and no table is staged) before the whole journal is on the
// disk, it holds nothing to undo and is removed when the data files show none of its press
// (recoverInterruptedPress). Any other journal that is not whole and right (a wrong magic or
// checksum, one longer than its header says, one naming a file twice or a record of a file it has
// no length for, one no press can have written: a length, record number, record count or table
// state out of the ranges above, a length after that does not follow from its records) is
// damaged: it is set aside.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "disk/data_file.h"
#include "disk/data_folder.h"
#include "disk/file.h"
#include "records/goods_record.h"
#include "records/product_code_table.h"

namespace korvane {

// The most records one press writes: every record of both files once.
inline constexpr std::size_t kMaxPressRecords = 2 * std::size_t{kMaxRecordNumber};

// The longest journal of a press of records alone (both files, kMaxPressRecords records).
inline constexpr std::uint64_t kMaxRecordsJournalLength =
    8 + 4 + 4 + 1 + 2 * 17 + 4 + kMaxPressRecords * (1 + 2 + 2 * kRecordSize) + 4;

// The longest journal a press can need: that press, and a table of the longest length before it.
inline constexpr std::uint64_t kMaxJournalLength =
    kMaxRecordsJournalLength + 1 + 4 + kMaxProductCodeTableLength + 4 + 4;

struct Journal {
  struct FileEntry {
    DataFile file;
    std::uint64_t lengthBefore;
    friend bool operator==(const FileEntry&, const FileEntry&) = default;
  };
  struct RecordEntry {
    DataFile file;
    int recordNumber;
    RecordBytes before;
    RecordBytes after;
    friend bool operator==(const RecordEntry&, const RecordEntry&) = default;
  };
  // What a press that writes the table of product codes does to it.
  struct TableEntry {
    std::optional<std::vector<std::uint8_t>> before;  // its bytes; nullopt where there was none
    std::uint64_t lengthAfter = 0;
    std::uint32_t checksumAfter = 0;  // CRC-32 of the new table's bytes
    friend bool operator==(const TableEntry&, const TableEntry&) = default;
  };
  Journal() = default;
  Journal(std::vector<FileEntry> files, std::vector<RecordEntry> records,
          std::optional<TableEntry> table = std::nullopt)
      : files(std::move(files)), records(std::move(records)), table(std::move(table)) {}

  std::vector<FileEntry> files;
  std::vector<RecordEntry> records;
  std::optional<TableEntry> table;  // nullopt for a press that leaves the table alone

  friend bool operator==(const Journal&, const Journal&) = default;
};

// The file's length once the press has written every record: its length before, or the end of
// the furthest of its records past that.
std::uint64_t lengthAfter(const Journal& journal, DataFile file);

// The journal's bytes as laid out above: "KVJOURN4" when it has a table, else "KVJOURN3". The
// journal must name at least one record, every record's file must be among its files, and a
// table's lengths must lie in the ranges above.
std::vector<std::uint8_t> encodeJournal(const Journal& journal);

// The journal the bytes hold, as "KVJOURN4", "KVJOURN3" or "KVJOURN2"; nullopt when they are
// damaged or cut off, or of the first format.
std::optional<Journal> decodeJournal(const std::vector<std::uint8_t>& bytes);

// True when the bytes are provably the beginning of a journal of "KVJOURN3" or "KVJOURN4" cut off
// while it was written: shorter than a header and agreeing with either magic as far as they go,
// or shorter than a header whose checksum is right says (a header that promises a journal longer
// than any press writes is damage, not the start of one).
bool isCutOffJournal(const std::vector<std::uint8_t>& bytes);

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

// As rollBack of every record, but a step the system refuses does not stop the next one: as much
// of the press as the system lets is undone. False when any step was refused.
bool rollBackAsFarAsPossible(const Journal& journal, const DataFileOpener& fileOf);

// Whether what lies at the table's staged name "<table>.korvane-new" is what staging a table
// there removes first (nothing, a file or a link): anything else (a folder) would refuse it.
bool tableStagingClear(FileSystem& fileSystem, const std::string& dataFolder);

// Creates the table's staged name new, never through a link (FileSystem::createNew), writes the
// bytes and syncs them, so that the table is whole on the disk before it can take its name.
// Raises the error of a refused call.
void stageTableBytes(FileSystem& fileSystem, const std::string& dataFolder,
                     const std::uint8_t* bytes, std::size_t length);

// Gives the data folder's table of product codes back what the press found, whatever the press
// got to: where there was none, whatever lies at its name is removed; where there was one and its
// name holds other bytes, the old bytes are created new at the staged name "<table>.korvane-new"
// (never through a link), synced and renamed over it. A staged file left behind is removed, and
// the folder synced. Raises the error of a refused call; the journal must then stay for the next
// start, which finds the table old or new, whole, as before.
void putTableBack(FileSystem& fileSystem, const std::string& dataFolder,
                  const Journal::TableEntry& table);

// What the start found of a press an earlier run left.
struct Recovery {
  enum class Outcome {
    NothingToUndo,  // no journal, or one cut off before any data write (removed)
    Undone,         // the press was undone and its journal removed
    FilesChanged,   // the data files are in no state the press can have left: nothing written
    Damaged,        // the journal is damaged, of the first format or no plain file: nothing written
  };
  Outcome outcome = Outcome::NothingToUndo;
  // Where the journal now lies, for FilesChanged and Damaged.
  std::string setAsidePath;
};

// Run at start, after taking the lock and before any screen opens a file: settles the journal a
// cut-off press left; a journal with a table settles the table with the data files, all or
// nothing. A journal cut off while it was written (isCutOffJournal) is removed and
// nothing else written (NothingToUndo) when it is shorter than its header, or when, as far as its
// bytes go, it names each file's length before the press, each file has that length and each
// record whose entry is whole holds what it held before; one cut short otherwise (after its press
// began writing, or naming too little to tell) is set aside as Damaged. A whole journal whose data
// files are each as its press can have left them, every byte explained by the press, has the press
// undone and is removed (Undone). Otherwise nothing is written and the journal is set aside at the
// clock's time (set_aside.h), kept for good under a name no later press takes: FilesChanged when
// its files were changed since, Damaged when it is damaged, of the first format, too long for any
// press (it is then not read) or no plain file (it is then not opened, so a FIFO never blocks).
// For a journal with a table, the files are as its press can have left them only when the table's
// name also holds, as a plain file, the old table's bytes or the new table's (its length and CRC),
// or nothing where there was no table and the new one has not yet taken its name, and nothing but
// a plain file or a link lies at the staged name; undoing it then puts the table back
// (putTableBack). A staged table beside a journal set aside is left as it is: nothing reads it,
// and the next press that stages one removes it first.
// Raises StoreError when a file cannot be read, the rollback is refused, or the journal cannot be
// set aside or removed; the journal then stays, so the next start tries again.
Recovery recoverInterruptedPress(FileSystem& fileSystem, const std::string& dataFolder,
                                 const Clock& clock);

// Whether anything lies where the journal belongs.
bool journalLeft(FileSystem& fileSystem, const std::string& dataFolder);

}  // namespace korvane
