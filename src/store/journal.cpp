#include "store/journal.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstring>

#include "store/store_error.h"

namespace korvane {
namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr char kMagic[8] = {'K', 'V', 'J', 'O', 'U', 'R', 'N', '1'};
constexpr std::size_t kHeaderSize = sizeof kMagic + 4;
constexpr std::size_t kChecksumSize = 4;
constexpr std::size_t kFileEntrySize = 1 + 8;
constexpr std::size_t kRecordEntrySize = 1 + 2 + kRecordSize;
static_assert(kRecordEntrySize == 25);

std::uint32_t crc32(const std::uint8_t* data, std::size_t n) {
  static const auto table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
      std::uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  std::uint32_t c = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < n; ++i) c = table[(c ^ data[i]) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

void putUint(Bytes& out, std::uint64_t value, int width) {
  for (int i = 0; i < width; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// Reads fixed-width little-endian fields off the front of a byte range; once a read runs past
// the end, every later read gives zero and ok() stays false.
class Reader {
 public:
  Reader(const std::uint8_t* at, std::size_t n) : at_(at), left_(n) {}

  std::uint64_t take(std::size_t width) {
    if (!ok_ || left_ < width) {
      ok_ = false;
      return 0;
    }
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < width; ++i) value |= std::uint64_t{at_[i]} << (8 * i);
    at_ += width;
    left_ -= width;
    return value;
  }

  void takeBytes(std::uint8_t* out, std::size_t n) {
    if (!ok_ || left_ < n) {
      ok_ = false;
      return;
    }
    std::memcpy(out, at_, n);
    at_ += n;
    left_ -= n;
  }

  bool ok() const { return ok_; }
  bool atEnd() const { return ok_ && left_ == 0; }

 private:
  const std::uint8_t* at_;
  std::size_t left_;
  bool ok_ = true;
};

std::uint8_t fileCode(DataFile file) {
  return file == DataFile::Stock ? 1 : 2;
}

std::optional<DataFile> fileOfCode(std::uint64_t code) {
  if (code == 1) return DataFile::Stock;
  if (code == 2) return DataFile::Sales;
  return std::nullopt;
}

bool namesFile(const Journal& journal, DataFile file) {
  return std::any_of(journal.files.begin(), journal.files.end(),
                     [file](const Journal::FileBefore& f) { return f.file == file; });
}

std::string folderEntry(const std::string& dataFolder, const char* name) {
  return dataFolder + "/" + name;
}

Bytes readWhole(File& file) {
  Bytes bytes(file.size());
  bytes.resize(file.readAt(0, bytes.data(), bytes.size()));
  return bytes;
}

}  // namespace

std::string journalPath(const std::string& dataFolder) {
  return folderEntry(dataFolder, kJournalFileName);
}

Bytes encodeJournal(const Journal& journal) {
  assert(!journal.files.empty() && journal.files.size() <= 2 && "a press writes one or both files");
  assert(!journal.records.empty() && "a press without writes has no journal");
  Bytes body;
  putUint(body, journal.files.size(), 1);
  for (const Journal::FileBefore& f : journal.files) {
    putUint(body, fileCode(f.file), 1);
    putUint(body, f.length, 8);
  }
  putUint(body, journal.records.size(), 4);
  for (const Journal::RecordBefore& r : journal.records) {
    assert(namesFile(journal, r.file) && "every record's file has its length in the journal");
    assert(r.recordNumber >= 1 && r.recordNumber <= kMaxRecordNumber);
    putUint(body, fileCode(r.file), 1);
    putUint(body, static_cast<std::uint64_t>(r.recordNumber), 2);
    body.insert(body.end(), r.bytes.begin(), r.bytes.end());
  }

  Bytes out(kMagic, kMagic + sizeof kMagic);
  putUint(out, body.size(), 4);
  out.insert(out.end(), body.begin(), body.end());
  putUint(out, crc32(out.data(), out.size()), 4);
  return out;
}

std::optional<Journal> decodeJournal(const Bytes& bytes) {
  if (bytes.size() < kHeaderSize + kChecksumSize) return std::nullopt;
  if (!std::equal(kMagic, kMagic + sizeof kMagic, bytes.begin())) return std::nullopt;
  Reader header(bytes.data() + sizeof kMagic, 4);
  const std::uint64_t bodyLength = header.take(4);
  if (bytes.size() != kHeaderSize + bodyLength + kChecksumSize) return std::nullopt;
  Reader checksum(bytes.data() + kHeaderSize + bodyLength, kChecksumSize);
  if (checksum.take(4) != crc32(bytes.data(), kHeaderSize + bodyLength)) return std::nullopt;

  Reader body(bytes.data() + kHeaderSize, bodyLength);
  Journal journal;
  const std::uint64_t fileCount = body.take(1);
  if (fileCount < 1 || fileCount > 2) return std::nullopt;
  for (std::uint64_t i = 0; i < fileCount; ++i) {
    const auto file = fileOfCode(body.take(1));
    const std::uint64_t length = body.take(8);
    if (!file || namesFile(journal, *file)) return std::nullopt;
    journal.files.push_back({*file, length});
  }
  const std::uint64_t recordCount = body.take(4);
  // Each record takes 25 bytes, so a count larger than the body could hold is damage, found
  // before anything is reserved for it.
  if (recordCount < 1 || recordCount > bodyLength / kRecordEntrySize) return std::nullopt;
  for (std::uint64_t i = 0; i < recordCount; ++i) {
    Journal::RecordBefore r{};
    const auto file = fileOfCode(body.take(1));
    r.recordNumber = static_cast<int>(body.take(2));
    body.takeBytes(r.bytes.data(), r.bytes.size());
    if (!file || !namesFile(journal, *file)) return std::nullopt;
    if (r.recordNumber < 1 || r.recordNumber > kMaxRecordNumber) return std::nullopt;
    r.file = *file;
    journal.records.push_back(r);
  }
  if (!body.atEnd()) return std::nullopt;
  return journal;
}

void writeJournal(FileSystem& fileSystem, const std::string& dataFolder, const Journal& journal) {
  const Bytes bytes = encodeJournal(journal);
  {
    auto file = fileSystem.openFile(journalPath(dataFolder));
    file->writeAt(0, bytes.data(), bytes.size());
    // A journal left over from elsewhere may be longer; its tail would damage this one.
    if (file->size() != bytes.size()) file->truncate(bytes.size());
    file->sync();
  }
  // The journal's own sync does not make its entry in the folder durable.
  fileSystem.syncFolder(dataFolder);
}

void removeJournal(FileSystem& fileSystem, const std::string& dataFolder) {
  fileSystem.removeFile(journalPath(dataFolder));
  fileSystem.syncFolder(dataFolder);
}

void rollBack(const Journal& journal, const DataFileOpener& fileOf, std::size_t recordsBegun) {
  assert(recordsBegun <= journal.records.size());
  auto lengthBefore = [&journal](DataFile file) {
    for (const Journal::FileBefore& f : journal.files)
      if (f.file == file) return f.length;
    assert(false && "every record's file has its length in the journal");
    return std::uint64_t{0};
  };
  bool written[2] = {};
  for (std::size_t i = recordsBegun; i-- > 0;) {
    const Journal::RecordBefore& r = journal.records[i];
    written[dataFileIndex(r.file)] = true;
    const std::uint64_t offset = byteOffsetOf(r.recordNumber);
    const std::uint64_t length = lengthBefore(r.file);
    // Bytes at or past the old end need no restoring: the truncation below takes them away.
    if (offset >= length) continue;
    const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(kRecordSize, length - offset));
    fileOf(r.file).writeAt(offset, r.bytes.data(), n);
  }
  for (const Journal::FileBefore& f : journal.files) {
    File& file = fileOf(f.file);
    const bool resized = file.size() != f.length;
    if (resized) file.truncate(f.length);
    if (resized || written[dataFileIndex(f.file)]) file.sync();
  }
}

void rollBack(const Journal& journal, const DataFileOpener& fileOf) {
  rollBack(journal, fileOf, journal.records.size());
}

bool recoverInterruptedPress(FileSystem& fileSystem, const std::string& dataFolder) {
  std::optional<Journal> journal;
  {
    auto file = fileSystem.openExisting(journalPath(dataFolder));
    if (!file) {
      // A dangling link in the journal's place holds no press, but would keep every press out.
      if (fileSystem.exists(journalPath(dataFolder))) removeJournal(fileSystem, dataFolder);
      return false;
    }
    journal = decodeJournal(readWhole(*file));
  }
  if (!journal) {
    removeJournal(fileSystem, dataFolder);
    return false;
  }
  std::unique_ptr<File> open[2];
  rollBack(*journal, [&](DataFile file) -> File& {
    auto& slot = open[dataFileIndex(file)];
    if (!slot) slot = fileSystem.openFile(folderEntry(dataFolder, dataFileName(file)));
    return *slot;
  });
  removeJournal(fileSystem, dataFolder);
  return true;
}

}  // namespace korvane
