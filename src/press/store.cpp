#include "press/store.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "base/byte_fields.h"
#include "base/store_error.h"
#include "press/journal.h"
#include "press/product_codes_file.h"

namespace korvane {

struct Store::Channel {
  DataFile file;
  std::unique_ptr<File> handle;  // null for a missing file opened read-only: it reads as empty
  // Which file the handle is open on, asked once at the open: an open file stays the file it is,
  // so each press asks only which file the path names now.
  FileIdentity identity{};
};

// One press on its way to the disk: what it writes, the journal of it, and how far it got.
struct Store::Press {
  std::vector<const RecordWrite*> writes;
  std::vector<RecordBytes> encoded;
  std::array<File*, 2> fileOf{};  // one open file per data file the press writes
  Journal journal;
  std::size_t begun = 0;  // writes begun; one that fails may have changed part of its record
  // The journal may still be in the folder, or come back after a power loss.
  bool journalMayRemain = false;
  std::string tableText;  // the new table, for a press whose journal has a table

  DataFileOpener opener() const {
    return [this](DataFile file) -> File& { return *fileOf[dataFileIndex(file)]; };
  }
};

namespace {

std::string channelText(int channel) {
  return "通道 " + std::to_string(channel);
}

// The refusals of the checks below, out of line: the checks run for every record a scan
// reads, and a message built in them would keep them from being inlined there.
[[noreturn, gnu::cold, gnu::noinline]] void throwBadChannel(int channel) {
  throw StoreError(ErrorKind::BadChannel, "通道号 " + std::to_string(channel) + " 不在 " +
                                              std::to_string(kFirstChannel) + " 到 " +
                                              std::to_string(kLastChannel) + " 之间");
}

[[noreturn, gnu::cold, gnu::noinline]] void throwBadRecordNumber(int recordNumber,
                                                                 const Store& store,
                                                                 DataFile file) {
  throw StoreError(ErrorKind::BadRecordNumber,
                   store.pathOf(file) + " 的第 " + std::to_string(recordNumber) +
                       " 号记录：允许 1 到 " + std::to_string(kMaxRecordNumber));
}

[[noreturn, gnu::cold, gnu::noinline]] void throwChannelNotOpen(int channel) {
  throw StoreError(ErrorKind::Io, channelText(channel), "通道未打开");
}

void requireChannelNumber(int channel) {
  if (channel < kFirstChannel || channel > kLastChannel) throwBadChannel(channel);
}

void requireRecordNumber(int recordNumber, const Store& store, DataFile file) {
  if (recordNumber < 1 || recordNumber > kMaxRecordNumber)
    throwBadRecordNumber(recordNumber, store, file);
}

// The refusal of a table that is not whole: neither read as the empty table nor written over.
[[noreturn]] void throwDamagedTable(const std::string& path, const std::string& fault) {
  throw StoreError(ErrorKind::Io, path + "：" + fault + "，" + kDamagedProductCodesRefusal);
}

const std::uint8_t* bytesOf(const std::string& text) {
  return reinterpret_cast<const std::uint8_t*>(text.data());
}

// The data files a press writes, "、" between them: what an error on its journal names.
std::string filesOfPress(const Store& store, const Journal& journal) {
  std::string files;
  for (const Journal::FileEntry& f : journal.files)
    files += (files.empty() ? "" : "、") + store.pathOf(f.file);
  return files;
}

}  // namespace

Store::Store(std::string dataFolder, FileSystem& fileSystem)
    : dataFolder_(std::move(dataFolder)), fileSystem_(fileSystem) {}

Store::~Store() = default;

std::string Store::pathOf(DataFile file) const {
  return dataFolder_.dataFile(file);
}

void Store::guardWith(const FileLock& lock) {
  lock_ = &lock;
}

void Store::makeReadOnly() {
  readOnly_ = true;
}

void Store::openChannel(int channel, DataFile file) {
  requireChannelNumber(channel);
  if (channels_[channel])
    throw StoreError(ErrorKind::FileAlreadyOpen, channelText(channel) + "：" + pathOf(file));
  auto handle =
      readOnly_ ? fileSystem_.openExisting(pathOf(file)) : fileSystem_.openFile(pathOf(file));
  const FileIdentity identity = handle ? handle->identity() : FileIdentity{};
  channels_[channel] = std::make_unique<Channel>(Channel{file, std::move(handle), identity});
}

const Store::Channel& Store::openedChannel(int channel) const {
  requireChannelNumber(channel);
  if (!channels_[channel]) throwChannelNotOpen(channel);
  return *channels_[channel];
}

std::uint64_t Store::lengthOf(int channel) {
  const Channel& open = openedChannel(channel);
  return open.handle ? open.handle->size() : 0;
}

double Store::recordCount(int channel) {
  return static_cast<double>(lengthOf(channel)) / kRecordSize;
}

RecordShape Store::recordShape(int channel) {
  return recordShapeOf(lengthOf(channel));
}

void Store::readRecord(int channel, int recordNumber, GoodsRecord& working) {
  const Channel& open = openedChannel(channel);
  requireRecordNumber(recordNumber, *this, open.file);
  RecordBytes bytes{};  // bytes past the end of the file read as zeros
  if (open.handle) open.handle->readAt(byteOffsetOf(recordNumber), bytes.data(), bytes.size());
  decodeRecordInto(bytes, working);
}

void Store::writeRecord(int channel, int recordNumber, const GoodsRecord& working) {
  const Channel& open = openedChannel(channel);
  requireRecordNumber(recordNumber, *this, open.file);
  refuseUnlessWritable();
  refuseUnlessStillAtItsPath(open);
  const RecordBytes bytes = encodeRecord(working);
  open.handle->writeAt(byteOffsetOf(recordNumber), bytes.data(), bytes.size());
}

// A file renamed over the data file (as a restore or another program's copy does), or the data
// file moved or removed, is no longer the file the channel holds open: what this store wrote into
// it would be lost while the press said it stands. The path is followed through a link, as the
// open did.
void Store::refuseUnlessStillAtItsPath(const Channel& open) {
  if (fileSystem_.identityAt(pathOf(open.file)) != open.identity)
    throw StoreError(ErrorKind::Io, pathOf(open.file) + "：" + kDataFileReplacedRefusal);
}

void Store::refuseUnlessWritable() {
  if (readOnly_) throw StoreError(ErrorKind::Io, kReadOnlyRefusal);
  if (lock_) {
    const PathInfo now = fileSystem_.inspect(dataFolder_.lock());
    if (now.kind == PathKind::Missing || now.identity != lock_->identity())
      throw StoreError(ErrorKind::Io, kLockLostRefusal);
  }
  // A journal left behind holds what an earlier press must be undone to; a new one in its place
  // would lose that.
  if (needsRestart_ || journalLeft(fileSystem_, dataFolder_.path())) {
    needsRestart_ = true;
    throw StoreError(ErrorKind::Io, kRestartNeededMessage);
  }
}

// Every channel and record number is checked, and every record encoded, before anything is
// written, so a bad one changes nothing; then what the records and files hold now is read into
// the journal.
Store::Press Store::preparePress(const std::vector<RecordWrite>& writes) {
  Press press;
  press.encoded.reserve(writes.size());
  for (const RecordWrite& w : writes) {
    requireRecordNumber(w.recordNumber, *this, openedChannel(w.channel).file);
    press.writes.push_back(&w);
    press.encoded.push_back(encodeRecord(w.record));
  }
  if (writes.empty()) return press;
  refuseUnlessWritable();
  if (writes.size() > kMaxPressRecords)
    throw StoreError(ErrorKind::Io, "一次操作要写 " + std::to_string(writes.size()) +
                                        " 条记录，最多 " + std::to_string(kMaxPressRecords) +
                                        " 条");

  for (std::size_t i = 0; i < writes.size(); ++i) {
    const Channel& open = openedChannel(writes[i].channel);
    File*& file = press.fileOf[dataFileIndex(open.file)];
    if (!file) {
      file = open.handle.get();
      refuseUnlessStillAtItsPath(open);
      const std::uint64_t length = file->size();
      // The journal can undo a press on a file of at most this length only.
      if (length > kMaxDataFileLength)
        throw StoreError(ErrorKind::Io, pathOf(open.file) + "：文件长 " + std::to_string(length) +
                                            " 字节，超过 " + std::to_string(kMaxRecordNumber) +
                                            " 条记录，不能写入");
      press.journal.files.push_back({open.file, length});
    }
    Journal::RecordEntry entry{open.file, writes[i].recordNumber, {}, press.encoded[i]};
    file->readAt(byteOffsetOf(writes[i].recordNumber), entry.before.data(),
                 entry.before.size());  // zeros past the end
    press.journal.records.push_back(entry);
  }
  return press;
}

void Store::commit(const std::vector<RecordWrite>& writes) {
  Press press = preparePress(writes);
  if (writes.empty()) return;
  runPress(press);
}

void Store::commit(const std::vector<RecordWrite>& writes, const ProductCodeTable& table) {
  if (writes.empty())
    throw std::invalid_argument("the table of product codes is written only with records");
  Press press = preparePress(writes);
  journalTheTable(press, table);
  runPress(press);
}

// The table's part of the journal, read before anything is written: a table that is not whole is
// refused, since writing over it would drop every code it holds. A new table byte for byte the
// one there (or empty where there is none) leaves the table alone: the press is one of records.
void Store::journalTheTable(Press& press, const ProductCodeTable& table) {
  const std::string path = dataFolder_.productCodes();
  ProductCodesFile now = readProductCodesFile(fileSystem_, path);
  if (now.state == ProductCodesFile::State::Damaged) throwDamagedTable(path, now.fault);
  if (now.state == ProductCodesFile::State::Missing && table.size() == 0) return;
  // The staged name takes a removal of what lies there; a folder there would refuse the press
  // only once its journal stood, and leave that journal for every start to set aside.
  if (!tableStagingClear(fileSystem_, dataFolder_.path()))
    throw StoreError(ErrorKind::Io, Message::verbatim(temporaryOf(path)),
                     Message::of(kNotAPlainFile));
  press.tableText = encodeProductCodeTable(table);
  if (now.state == ProductCodesFile::State::Whole &&
      std::equal(now.bytes.begin(), now.bytes.end(), bytesOf(press.tableText),
                 bytesOf(press.tableText) + press.tableText.size()))
    return;
  Journal::TableEntry entry;
  if (now.state == ProductCodesFile::State::Whole) entry.before = std::move(now.bytes);
  entry.lengthAfter = press.tableText.size();
  entry.checksumAfter = crc32Of(press.tableText);
  press.journal.table = std::move(entry);
}

void Store::runPress(Press& press) {
  try {
    journalTheBeforeState(press);
    stageTheNewTable(press);
    writeAllOrUndo(press);
    syncOrUndo(press);
    renameTheTableOrUndo(press);
    retireTheJournal(press);
  } catch (const StoreError&) {
    applyRestartRule(press);
    throw;
  }
  applyRestartRule(press);
}

// What a refusal before the records stand does: the records begun get their old bytes, the files
// their old lengths and the table what it was, the staged table goes, and then the journal. A
// refusal in any of these leaves the journal for the next start, which undoes the rest.
void Store::undoAndRetire(Press& press) {
  try {
    rollBack(press.journal, press.opener(), press.begun);
    if (press.journal.table) putTableBack(fileSystem_, dataFolder_.path(), *press.journal.table);
    removeJournal(fileSystem_, dataFolder_.path());
    press.journalMayRemain = false;
  } catch (const StoreError&) {
    // The journal stays, and the next start finishes the undoing.
  }
}

// What a refusal once the records may be on the disk does: as much of the press undone as the
// system lets, so that until the next start every read agrees with the error the clerk is shown;
// the journal stays, and that start undoes the press once more from it.
void Store::undoAsFarAsPossible(Press& press) {
  rollBackAsFarAsPossible(press.journal, press.opener());
  if (!press.journal.table) return;
  try {
    putTableBack(fileSystem_, dataFolder_.path(), *press.journal.table);
  } catch (const StoreError&) {
    // The table is the old one or the new one, whole, and the journal says which was which.
  }
}

// Step 1: what each record holds now and will hold, and each file's lengths, written and synced
// with its folder entry before the first data write. Refused: the journal is removed and the
// error raised. When the removal goes through, nothing had been written and nothing remains, so
// the next press is taken.
void Store::journalTheBeforeState(Press& press) {
  press.journalMayRemain = true;
  try {
    writeJournal(fileSystem_, dataFolder_.path(), press.journal);
  } catch (const StoreError& error) {
    // No data write has begun, so the journal, whole or not, only has to go.
    try {
      removeJournal(fileSystem_, dataFolder_.path());
      press.journalMayRemain = false;
    } catch (const StoreError&) {
    }
    throw error.about(filesOfPress(*this, press.journal));
  }
}

// Step 2, for a press that writes the table: the new table created new at its staged name (an
// entry left there, a link among them, is removed, never written through) and synced, so that it
// is whole on the disk before it can take the table's name. Refused: undone as in step 3.
void Store::stageTheNewTable(Press& press) {
  if (!press.journal.table) return;
  try {
    stageTableBytes(fileSystem_, dataFolder_.path(), bytesOf(press.tableText),
                    press.tableText.size());
  } catch (const StoreError&) {
    undoAndRetire(press);
    throw;
  }
}

// Step 3: a write the system refuses or takes in part (DiskFull for ENOSPC, else Io) gives the
// records written their old bytes and the files their old lengths, removes the staged table and
// the journal and raises the error (undoAndRetire).
void Store::writeAllOrUndo(Press& press) {
  try {
    for (std::size_t i = 0; i < press.writes.size(); ++i) {
      ++press.begun;
      File& file = *openedChannel(press.writes[i]->channel).handle;
      file.writeAt(byteOffsetOf(press.writes[i]->recordNumber), press.encoded[i].data(),
                   press.encoded[i].size());
    }
  } catch (const StoreError&) {
    undoAndRetire(press);
    throw;
  }
}

// Step 4: each data file synced. Refused: the old bytes and lengths are written back at once, as
// far as the system lets; the journal stays, and the next start undoes the press once more from
// it (harmless when it is undone).
void Store::syncOrUndo(Press& press) {
  try {
    for (File* file : press.fileOf)
      if (file) file->sync();
  } catch (const StoreError&) {
    // A later sync that succeeds would prove nothing, so the journal stays for the next start;
    // the press is undone in the files now, so that until then every read agrees with the error
    // the clerk is shown.
    undoAsFarAsPossible(press);
    throw;
  }
}

// Step 5, for a press that writes the table: the staged table renamed over the table's name, in
// one step, and the folder synced, so that the rename is on the disk before the journal's removal
// can be: else a power loss could keep the removal and lose the rename, and leave the new records
// with the old table. Refused: undone as in step 4, the journal left for the next start.
void Store::renameTheTableOrUndo(Press& press) {
  if (!press.journal.table) return;
  try {
    fileSystem_.rename(temporaryOf(dataFolder_.productCodes()), dataFolder_.productCodes());
    fileSystem_.syncFolder(dataFolder_.path());
  } catch (const StoreError&) {
    undoAsFarAsPossible(press);
    throw;
  }
}

// Step 6: the journal removed and the folder synced. The removal refused: the press is undone as
// in step 4 and the error raised, the journal left for the next start. The folder's sync refused:
// the press stands and no error is raised; only a power loss could bring the journal back, and
// the next start would then undo the press and say so.
void Store::retireTheJournal(Press& press) {
  try {
    fileSystem_.removeFile(dataFolder_.journal());
  } catch (const StoreError& error) {
    // The journal is still whole in the folder and undoes the press at the next start; it is
    // undone now as well, so that the files agree with the error the clerk is shown.
    undoAsFarAsPossible(press);
    throw error.about(filesOfPress(*this, press.journal));
  }
  try {
    fileSystem_.syncFolder(dataFolder_.path());
    press.journalMayRemain = false;
  } catch (const StoreError&) {
    // The press stands: its records are on the disk and its journal is gone from the folder.
    // Raising now would tell the clerk that the press had failed while it stands.
  }
}

// The restart rule: a press that may have left its journal in the folder (any refused removal or
// folder sync, a refused sync of a data file) makes every later writing press refused with
// kRestartNeededMessage until the program is started again, since a new journal in its place
// would lose what the old one undoes; so does a journal found in the folder
// (refuseUnlessWritable).
void Store::applyRestartRule(const Press& press) {
  if (press.journalMayRemain) needsRestart_ = true;
}

ProductCodeTable Store::productCodes() {
  const std::string path = dataFolder_.productCodes();
  ProductCodesFile read = readProductCodesFile(fileSystem_, path);
  if (read.state == ProductCodesFile::State::Damaged) throwDamagedTable(path, read.fault);
  return std::move(read.table);
}

void Store::closeChannel(int channel) {
  requireChannelNumber(channel);
  channels_[channel].reset();
}

void Store::closeAll() {
  for (auto& channel : channels_) channel.reset();
}

bool Store::isOpen(int channel) const {
  return channel >= kFirstChannel && channel <= kLastChannel && channels_[channel] != nullptr;
}

DataFile Store::fileOn(int channel) const {
  return openedChannel(channel).file;
}

}  // namespace korvane
