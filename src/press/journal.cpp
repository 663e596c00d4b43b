#include "press/journal.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstring>
#include <memory>
#include <span>

#include "base/byte_fields.h"
#include "base/store_error.h"
#include "disk/framed_file.h"
#include "disk/set_aside.h"

namespace korvane {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The formats this build writes: of a press of records alone, and of one that also writes the
// table, whose body goes on after the records. The second format differs from the first of them
// only in its header, which has no checksum of its own.
constexpr FrameLayout kRecordsFormat{"KVJOURN3", true};
constexpr FrameLayout kTableFormat{"KVJOURN4", true};
constexpr FrameLayout kSecondFormat{"KVJOURN2", false};
constexpr std::size_t kHeaderSize = kRecordsFormat.headerSize();
constexpr std::size_t kFileEntrySize = 1 + 8 + 8;
constexpr std::size_t kRecordEntrySize = 1 + 2 + 2 * kRecordSize;
// The table's part without the old table's bytes: its state and length, the new length and CRC.
constexpr std::size_t kTablePartSize = 1 + 4 + 4 + 4;
static_assert(kHeaderSize == 16 && kTableFormat.headerSize() == kHeaderSize &&
              kFileEntrySize == 17 && kRecordEntrySize == 47);
static_assert(kMaxRecordsJournalLength == kHeaderSize + 1 + 2 * kFileEntrySize + 4 +
                                              kMaxPressRecords * kRecordEntrySize +
                                              kFrameChecksumSize);
static_assert(kMaxJournalLength ==
              kMaxRecordsJournalLength + kTablePartSize + kMaxProductCodeTableLength);

using Reader = FieldReader;

std::uint8_t fileCode(DataFile file) {
  return file == DataFile::Stock ? 1 : 2;
}

std::optional<DataFile> fileOfCode(std::uint64_t code) {
  if (code == 1) return DataFile::Stock;
  if (code == 2) return DataFile::Sales;
  return std::nullopt;
}

const Journal::FileEntry* entryOf(const Journal& journal, DataFile file) {
  for (const Journal::FileEntry& f : journal.files)
    if (f.file == file) return &f;
  return nullptr;
}

// The table's part of a "KVJOURN4" body; nullopt for one no press can have written.
std::optional<Journal::TableEntry> decodeTablePart(Reader& body) {
  Journal::TableEntry table;
  const std::uint64_t there = body.take(1);
  const std::uint64_t length = body.take(4);
  if (there > 1 || length > kMaxProductCodeTableLength || (there == 0 && length != 0))
    return std::nullopt;
  if (there == 1) {
    table.before.emplace(static_cast<std::size_t>(length));
    body.takeBytes(table.before->data(), table.before->size());
  }
  table.lengthAfter = body.take(4);
  table.checksumAfter = static_cast<std::uint32_t>(body.take(4));
  if (!body.ok() || table.lengthAfter < 1 || table.lengthAfter > kMaxProductCodeTableLength)
    return std::nullopt;
  return table;
}

std::optional<Journal> decodeBody(Reader& body, std::uint64_t bodyLength, bool withTable) {
  Journal journal;
  std::vector<std::uint64_t> storedAfter;
  const std::uint64_t fileCount = body.take(1);
  if (fileCount < 1 || fileCount > 2) return std::nullopt;
  for (std::uint64_t i = 0; i < fileCount; ++i) {
    const auto file = fileOfCode(body.take(1));
    const std::uint64_t before = body.take(8);
    storedAfter.push_back(body.take(8));
    if (!file || entryOf(journal, *file) || before > kMaxDataFileLength) return std::nullopt;
    journal.files.push_back({*file, before});
  }
  const std::uint64_t recordCount = body.take(4);
  // A count larger than the body could hold is damage, found before anything is reserved for it.
  if (recordCount < 1 || recordCount > kMaxPressRecords ||
      recordCount > bodyLength / kRecordEntrySize)
    return std::nullopt;
  journal.records.reserve(recordCount);
  for (std::uint64_t i = 0; i < recordCount; ++i) {
    Journal::RecordEntry r{};
    const auto file = fileOfCode(body.take(1));
    r.recordNumber = static_cast<int>(body.take(2));
    body.takeBytes(r.before.data(), r.before.size());
    body.takeBytes(r.after.data(), r.after.size());
    if (!file || !entryOf(journal, *file)) return std::nullopt;
    if (r.recordNumber < 1 || r.recordNumber > kMaxRecordNumber) return std::nullopt;
    r.file = *file;
    journal.records.push_back(r);
  }
  if (withTable) {
    journal.table = decodeTablePart(body);
    if (!journal.table) return std::nullopt;
  }
  if (!body.atEnd()) return std::nullopt;
  for (std::size_t i = 0; i < storedAfter.size(); ++i)
    if (storedAfter[i] != lengthAfter(journal, journal.files[i].file)) return std::nullopt;
  return journal;
}

// Runs each step of a rollback through `run`, which either lets a refusal end the rollback or
// notes it and goes on.
void rollBackSteps(const Journal& journal, const DataFileOpener& fileOf, std::size_t recordsBegun,
                   const std::function<void(const std::function<void()>&)>& run) {
  assert(recordsBegun <= journal.records.size());
  bool written[2] = {};
  for (std::size_t i = recordsBegun; i-- > 0;) {
    const Journal::RecordEntry& r = journal.records[i];
    written[dataFileIndex(r.file)] = true;
    const std::uint64_t offset = byteOffsetOf(r.recordNumber);
    const std::uint64_t length = entryOf(journal, r.file)->lengthBefore;
    // Bytes at or past the old end need no restoring: the truncation below takes them away.
    if (offset >= length) continue;
    const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(kRecordSize, length - offset));
    run([&] { fileOf(r.file).writeAt(offset, r.before.data(), n); });
  }
  for (const Journal::FileEntry& f : journal.files) {
    run([&] {
      File& file = fileOf(f.file);
      const bool resized = file.size() != f.lengthBefore;
      if (resized) file.truncate(f.lengthBefore);
      if (resized || written[dataFileIndex(f.file)]) file.sync();
    });
  }
}

// The data file for the rollback, opened only when a file is there to open: a missing one is no
// state a press leaves, and must not be created.
std::unique_ptr<File> openDataFileIfThere(FileSystem& fileSystem, const std::string& path) {
  const PathInfo info = fileSystem.inspect(path);
  if (info.kind != PathKind::PlainFile && info.kind != PathKind::Link) return nullptr;
  if (info.kind == PathKind::Link && !fileSystem.openExisting(path)) return nullptr;
  return fileSystem.openFile(path);
}

// Whether a byte of a record, `now` at `at` within it, is one the press explains. `writes` are the
// journal's writes of that record (none for a record the press does not write); `pastOldEnd` says
// whether the byte lies at or past the file's length before the press. Below the old end a
// written record's byte holds what it held before or what a write puts there, and any other byte
// is one the press never touched. Past it only a write or the lengthening can have put a byte,
// and the lengthening leaves zeros.
bool byteExplained(std::span<const Journal::RecordEntry* const> writes, std::size_t at,
                   std::uint8_t now, bool pastOldEnd) {
  if (pastOldEnd && now == 0) return true;
  if (writes.empty()) return !pastOldEnd;
  return std::any_of(writes.begin(), writes.end(), [&](const Journal::RecordEntry* w) {
    return w->after[at] == now || (!pastOldEnd && w->before[at] == now);
  });
}

// The journal's writes of the file, ordered by record number, so that the writes of one record
// lie together.
std::vector<const Journal::RecordEntry*> writesOf(const Journal& journal, DataFile file) {
  std::vector<const Journal::RecordEntry*> writes;
  for (const Journal::RecordEntry& r : journal.records)
    if (r.file == file) writes.push_back(&r);
  std::stable_sort(writes.begin(), writes.end(),
                   [](const auto* a, const auto* b) { return a->recordNumber < b->recordNumber; });
  return writes;
}

// Whether the file's length lies between its lengths before and after the press and every one
// of its bytes is one the press explains (byteExplained).
bool fileAsThePressCanHaveLeftIt(const Journal& journal, const Journal::FileEntry& entry,
                                 File& file) {
  const std::uint64_t length = file.size();
  if (length < entry.lengthBefore || length > lengthAfter(journal, entry.file)) return false;
  // The length is now at most 32767 records and a partial one: the file is read at once.
  Bytes now(static_cast<std::size_t>(length));
  if (file.readAt(0, now.data(), now.size()) != now.size()) return false;
  const std::vector<const Journal::RecordEntry*> writes = writesOf(journal, entry.file);
  auto first = writes.begin();
  for (std::uint64_t start = 0; start < length; start += kRecordSize) {
    const int recordNumber = static_cast<int>(start / kRecordSize) + 1;
    while (first != writes.end() && (*first)->recordNumber < recordNumber) ++first;
    auto last = first;
    while (last != writes.end() && (*last)->recordNumber == recordNumber) ++last;
    const std::span<const Journal::RecordEntry* const> writesOfRecord(first, last);
    for (std::size_t at = 0; at < kRecordSize && start + at < length; ++at)
      if (!byteExplained(writesOfRecord, at, now[start + at], start + at >= entry.lengthBefore))
        return false;
  }
  return true;
}

using OpenDataFiles = std::array<std::unique_ptr<File>, 2>;

// Whether every file the journal names is there (a link followed, as the press followed it) and
// as the press can have left it; a file copied in, deleted or changed since is not.
bool filesAsThePressCanHaveLeftThem(const Journal& journal, OpenDataFiles& open) {
  return std::all_of(journal.files.begin(), journal.files.end(), [&](const Journal::FileEntry& f) {
    File* file = open[dataFileIndex(f.file)].get();
    return file && fileAsThePressCanHaveLeftIt(journal, f, *file);
  });
}

// Renames the journal to a name of its own in the folder, never over anything that lies there,
// and syncs the folder; returns the new path.
std::string setAside(FileSystem& fileSystem, const std::string& dataFolder, const Clock& clock) {
  return setAsideFile(fileSystem, DataFolder(dataFolder).journal(), clock());
}

// Whether the data files show no byte of the press that a journal cut short (isCutOffJournal,
// its header whole) describes, as far as its bytes go: they name every file's length before the
// press, each file has that length, and each record whose entry is whole holds what it held
// before. A journal cut off while it was written, before any data write, always passes; one cut
// short after its press began writing does not, nor one that names too little to tell.
bool showsNoByteOfItsPress(FileSystem& fileSystem, const std::string& dataFolder,
                           const Bytes& bytes) {
  Reader body(bytes.data() + kHeaderSize, bytes.size() - kHeaderSize);
  const std::uint64_t fileCount = body.take(1);
  if (fileCount < 1 || fileCount > 2) return false;
  Journal journal;
  std::array<Bytes, 2> now;
  for (std::uint64_t i = 0; i < fileCount; ++i) {
    const auto file = fileOfCode(body.take(1));
    const std::uint64_t before = body.take(8);
    body.take(8);
    if (!body.ok() || !file || entryOf(journal, *file) || before > kMaxDataFileLength) return false;
    journal.files.push_back({*file, before});
    const std::string path = DataFolder(dataFolder).dataFile(*file);
    const PathKind kind = fileSystem.inspect(path).kind;
    if (kind != PathKind::Missing && kind != PathKind::PlainFile && kind != PathKind::Link)
      return false;
    const std::unique_ptr<File> opened = fileSystem.openExisting(path);
    const std::uint64_t length = opened ? opened->size() : 0;
    if (length != before) return false;
    Bytes& held = now[dataFileIndex(*file)];
    held.resize(static_cast<std::size_t>(length));
    if (opened && opened->readAt(0, held.data(), held.size()) != held.size()) return false;
  }
  body.take(4);  // the record count: the entries whole in the bytes are what can be compared
  for (;;) {
    const auto file = fileOfCode(body.take(1));
    const auto recordNumber = static_cast<int>(body.take(2));
    RecordBytes before{};
    body.takeBytes(before.data(), before.size());
    RecordBytes after{};
    body.takeBytes(after.data(), after.size());
    if (!body.ok()) return true;
    if (!file || !entryOf(journal, *file) || recordNumber < 1 || recordNumber > kMaxRecordNumber)
      return false;
    const Bytes& held = now[dataFileIndex(*file)];
    const std::uint64_t offset = byteOffsetOf(recordNumber);
    for (std::size_t at = 0; at < kRecordSize && offset + at < held.size(); ++at)
      if (held[static_cast<std::size_t>(offset + at)] != before[at]) return false;
  }
}

// The bytes of the plain file at the table's name, as any table's reader takes them: nullopt for
// a link, a folder, anything else or a file longer than any table.
std::optional<Bytes> tableBytesAt(FileSystem& fileSystem, const std::string& path) {
  return readFramedFile(fileSystem, path, fileSystem.inspect(path), kMaxProductCodeTableLength);
}

bool isTheNewTable(const Journal::TableEntry& table, const Bytes& bytes) {
  return bytes.size() == table.lengthAfter &&
         crc32(bytes.data(), bytes.size()) == table.checksumAfter;
}

// Whether the table's name holds what the press (or an undo of it cut off) can have left there:
// the old table or the new, whole, or nothing while there was none; and the staged name nothing
// that a removal of a file cannot take away.
bool tableAsThePressCanHaveLeftIt(FileSystem& fileSystem, const std::string& dataFolder,
                                  const Journal::TableEntry& table) {
  const std::string path = DataFolder(dataFolder).productCodes();
  if (!tableStagingClear(fileSystem, dataFolder)) return false;
  if (fileSystem.inspect(path).kind == PathKind::Missing) return !table.before;
  const std::optional<Bytes> now = tableBytesAt(fileSystem, path);
  return now && (isTheNewTable(table, *now) || (table.before && *now == *table.before));
}

}  // namespace

std::uint64_t lengthAfter(const Journal& journal, DataFile file) {
  const Journal::FileEntry* entry = entryOf(journal, file);
  std::uint64_t length = entry ? entry->lengthBefore : 0;
  for (const Journal::RecordEntry& r : journal.records)
    if (r.file == file) length = std::max(length, byteOffsetOf(r.recordNumber) + kRecordSize);
  return length;
}

Bytes encodeJournal(const Journal& journal) {
  assert(!journal.files.empty() && journal.files.size() <= 2 && "a press writes one or both files");
  assert(!journal.records.empty() && "a press without writes has no journal");
  assert(journal.records.size() <= kMaxPressRecords);
  Bytes body;
  putUint(body, journal.files.size(), 1);
  for (const Journal::FileEntry& f : journal.files) {
    putUint(body, fileCode(f.file), 1);
    putUint(body, f.lengthBefore, 8);
    putUint(body, lengthAfter(journal, f.file), 8);
  }
  putUint(body, journal.records.size(), 4);
  for (const Journal::RecordEntry& r : journal.records) {
    assert(entryOf(journal, r.file) && "every record's file has its length in the journal");
    assert(r.recordNumber >= 1 && r.recordNumber <= kMaxRecordNumber);
    putUint(body, fileCode(r.file), 1);
    putUint(body, static_cast<std::uint64_t>(r.recordNumber), 2);
    body.insert(body.end(), r.before.begin(), r.before.end());
    body.insert(body.end(), r.after.begin(), r.after.end());
  }
  if (!journal.table) return frame(kRecordsFormat, body);
  const Journal::TableEntry& table = *journal.table;
  assert(!table.before || table.before->size() <= kMaxProductCodeTableLength);
  assert(table.lengthAfter >= 1 && table.lengthAfter <= kMaxProductCodeTableLength);
  putUint(body, table.before ? 1 : 0, 1);
  putUint(body, table.before ? table.before->size() : 0, 4);
  if (table.before) body.insert(body.end(), table.before->begin(), table.before->end());
  putUint(body, table.lengthAfter, 4);
  putUint(body, table.checksumAfter, 4);
  return frame(kTableFormat, body);
}

std::optional<Journal> decodeJournal(const Bytes& bytes) {
  for (const FrameLayout* layout : {&kRecordsFormat, &kTableFormat, &kSecondFormat}) {
    if (const auto framed = bodyOfFrame(*layout, bytes)) {
      Reader body(framed->data(), framed->size());
      return decodeBody(body, framed->size(), layout == &kTableFormat);
    }
  }
  return std::nullopt;
}

bool isCutOffJournal(const Bytes& bytes) {
  return isCutOffFrame(kRecordsFormat, bytes, kMaxJournalLength) ||
         isCutOffFrame(kTableFormat, bytes, kMaxJournalLength);
}

void writeJournal(FileSystem& fileSystem, const std::string& dataFolder, const Journal& journal) {
  const Bytes bytes = encodeJournal(journal);
  {
    auto file = fileSystem.openFile(DataFolder(dataFolder).journal());
    file->writeAt(0, bytes.data(), bytes.size());
    // A journal left over from elsewhere may be longer; its tail would damage this one.
    if (file->size() != bytes.size()) file->truncate(bytes.size());
    file->sync();
  }
  // The journal's own sync does not make its entry in the folder durable.
  fileSystem.syncFolder(dataFolder);
}

void removeJournal(FileSystem& fileSystem, const std::string& dataFolder) {
  removeFramedFile(fileSystem, dataFolder, DataFolder(dataFolder).journal());
}

void rollBack(const Journal& journal, const DataFileOpener& fileOf, std::size_t recordsBegun) {
  rollBackSteps(journal, fileOf, recordsBegun, [](const std::function<void()>& step) { step(); });
}

void rollBack(const Journal& journal, const DataFileOpener& fileOf) {
  rollBack(journal, fileOf, journal.records.size());
}

bool rollBackAsFarAsPossible(const Journal& journal, const DataFileOpener& fileOf) {
  bool everyStep = true;
  rollBackSteps(journal, fileOf, journal.records.size(), [&](const std::function<void()>& step) {
    try {
      step();
    } catch (const StoreError&) {
      everyStep = false;
    }
  });
  return everyStep;
}

bool tableStagingClear(FileSystem& fileSystem, const std::string& dataFolder) {
  const PathKind staged =
      fileSystem.inspect(temporaryOf(DataFolder(dataFolder).productCodes())).kind;
  return staged == PathKind::Missing || staged == PathKind::PlainFile || staged == PathKind::Link;
}

void stageTableBytes(FileSystem& fileSystem, const std::string& dataFolder,
                     const std::uint8_t* bytes, std::size_t length) {
  const std::unique_ptr<File> file =
      fileSystem.createNew(temporaryOf(DataFolder(dataFolder).productCodes()));
  file->writeAt(0, bytes, length);
  file->sync();
}

void putTableBack(FileSystem& fileSystem, const std::string& dataFolder,
                  const Journal::TableEntry& table) {
  const std::string path = DataFolder(dataFolder).productCodes();
  const std::string staged = temporaryOf(path);
  if (!table.before) {
    if (fileSystem.inspect(path).kind != PathKind::Missing) fileSystem.removeFile(path);
  } else if (tableBytesAt(fileSystem, path) != table.before) {
    // On the disk before it takes the name, so that a power loss leaves the old table or the new
    // one there, never a part of either.
    stageTableBytes(fileSystem, dataFolder, table.before->data(), table.before->size());
    fileSystem.rename(staged, path);
  }
  fileSystem.removeFile(staged);
  fileSystem.syncFolder(dataFolder);
}

bool journalLeft(FileSystem& fileSystem, const std::string& dataFolder) {
  return framedFileLeft(fileSystem, DataFolder(dataFolder).journal());
}

namespace {

Recovery recoverOrRaise(FileSystem& fileSystem, const std::string& dataFolder, const Clock& clock) {
  const std::string path = DataFolder(dataFolder).journal();
  const PathInfo info = fileSystem.inspect(path);
  if (info.kind == PathKind::Missing) return {};

  const std::optional<Bytes> bytes = readFramedFile(fileSystem, path, info, kMaxJournalLength);
  if (bytes && isCutOffJournal(*bytes)) {
    // Shorter than its header, it names nothing; shorter than its header says, it is dropped
    // only when nothing of its press is in the files, else the press may stand half done.
    if (bytes->size() >= kHeaderSize && !showsNoByteOfItsPress(fileSystem, dataFolder, *bytes))
      return {Recovery::Outcome::Damaged, setAside(fileSystem, dataFolder, clock)};
    removeJournal(fileSystem, dataFolder);
    return {};
  }
  const std::optional<Journal> journal = bytes ? decodeJournal(*bytes) : std::nullopt;
  if (!journal) return {Recovery::Outcome::Damaged, setAside(fileSystem, dataFolder, clock)};

  OpenDataFiles open;
  for (const Journal::FileEntry& f : journal->files)
    open[dataFileIndex(f.file)] =
        openDataFileIfThere(fileSystem, DataFolder(dataFolder).dataFile(f.file));
  if (!filesAsThePressCanHaveLeftThem(*journal, open) ||
      (journal->table && !tableAsThePressCanHaveLeftIt(fileSystem, dataFolder, *journal->table)))
    return {Recovery::Outcome::FilesChanged, setAside(fileSystem, dataFolder, clock)};

  rollBack(*journal, [&](DataFile file) -> File& { return *open[dataFileIndex(file)]; });
  if (journal->table) putTableBack(fileSystem, dataFolder, *journal->table);
  removeJournal(fileSystem, dataFolder);
  return {Recovery::Outcome::Undone, {}};
}

}  // namespace

Recovery recoverInterruptedPress(FileSystem& fileSystem, const std::string& dataFolder,
                                 const Clock& clock) {
  try {
    return recoverOrRaise(fileSystem, dataFolder, clock);
  } catch (const StoreError& error) {
    // The clerk can act on the data files, not on the journal the error may have named.
    throw error.about("上次操作未完成，无法撤销：" +
                      DataFolder(dataFolder).dataFile(DataFile::Stock) + "、" +
                      DataFolder(dataFolder).dataFile(DataFile::Sales));
  }
}

}  // namespace korvane
