#include "store/store.h"

#include <string>

#include "store/journal.h"
#include "store/store_error.h"

namespace korvane {

struct Store::Channel {
  DataFile file;
  std::unique_ptr<File> handle;
};

namespace {

std::string channelText(int channel) {
  return "通道 " + std::to_string(channel);
}

void requireChannelNumber(int channel) {
  if (channel < kFirstChannel || channel > kLastChannel)
    throw StoreError(ErrorKind::BadRecordNumber,
                     "通道号 " + std::to_string(channel) + " 不在 1 到 10 之间");
}

// The path is built only for the message: this check runs once for every record a scan reads.
void requireRecordNumber(int recordNumber, const Store& store, DataFile file) {
  if (recordNumber <= 0)
    throw StoreError(
        ErrorKind::BadRecordNumber,
        store.pathOf(file) + " 的第 " + std::to_string(recordNumber) + " 号记录：允许 1 到 32767");
}

constexpr char kRestartNeeded[] = "写盘失败，请重新启动程序";

// Gives the first `begun` records of the press their old bytes and the files their old lengths,
// then removes the journal. False when the system refused any of it: the journal then stays,
// and the next start undoes the press.
bool undoPress(FileSystem& fileSystem, const std::string& dataFolder, const Journal& journal,
               const DataFileOpener& fileOf, std::size_t begun) {
  try {
    rollBack(journal, fileOf, begun);
    removeJournal(fileSystem, dataFolder);
    return true;
  } catch (const StoreError&) {
    return false;
  }
}

}  // namespace

Store::Store(std::string dataFolder, FileSystem& fileSystem)
    : dataFolder_(std::move(dataFolder)), fileSystem_(fileSystem) {}

Store::~Store() = default;

std::string Store::pathOf(DataFile file) const {
  return dataFolder_ + "/" + dataFileName(file);
}

void Store::openChannel(int channel, DataFile file) {
  requireChannelNumber(channel);
  if (channels_[channel])
    throw StoreError(ErrorKind::FileAlreadyOpen, channelText(channel) + "：" + pathOf(file));
  auto handle = fileSystem_.openFile(pathOf(file));
  channels_[channel] = std::make_unique<Channel>(Channel{file, std::move(handle)});
}

const Store::Channel& Store::openedChannel(int channel) const {
  requireChannelNumber(channel);
  if (!channels_[channel]) throw StoreError(ErrorKind::Io, channelText(channel), "通道未打开");
  return *channels_[channel];
}

double Store::recordCount(int channel) {
  return static_cast<double>(openedChannel(channel).handle->size()) / kRecordSize;
}

void Store::readRecord(int channel, int recordNumber, GoodsRecord& working) {
  const Channel& open = openedChannel(channel);
  requireRecordNumber(recordNumber, *this, open.file);
  RecordBytes bytes{};  // bytes past the end of the file read as zeros
  open.handle->readAt(byteOffsetOf(recordNumber), bytes.data(), bytes.size());
  working = decodeRecord(bytes);
}

void Store::writeRecord(int channel, int recordNumber, const GoodsRecord& working) {
  const Channel& open = openedChannel(channel);
  requireRecordNumber(recordNumber, *this, open.file);
  const RecordBytes bytes = encodeRecord(working);
  open.handle->writeAt(byteOffsetOf(recordNumber), bytes.data(), bytes.size());
}

void Store::commit(const std::vector<RecordWrite>& writes) {
  // Every channel and record number is checked, and every record encoded, before the journal is
  // written, so a bad one changes nothing.
  std::vector<RecordBytes> encoded;
  encoded.reserve(writes.size());
  for (const RecordWrite& w : writes) {
    requireRecordNumber(w.recordNumber, *this, openedChannel(w.channel).file);
    encoded.push_back(encodeRecord(w.record));
  }
  if (writes.empty()) return;
  if (needsRestart_ || fileSystem_.exists(journalPath(dataFolder_))) {
    // A journal left behind holds what an earlier press must be undone to; a new one in its
    // place would lose that.
    needsRestart_ = true;
    throw StoreError(ErrorKind::Io, kRestartNeeded);
  }

  // One open file per data file the press writes, for its length, its sync and its rollback.
  File* fileOf[2] = {};
  Journal journal;
  for (const RecordWrite& w : writes) {
    const Channel& open = openedChannel(w.channel);
    File*& file = fileOf[dataFileIndex(open.file)];
    if (!file) {
      file = open.handle.get();
      journal.files.push_back({open.file, file->size()});
    }
    Journal::RecordBefore before{open.file, w.recordNumber, {}};  // zeros past the end
    file->readAt(byteOffsetOf(w.recordNumber), before.bytes.data(), before.bytes.size());
    journal.records.push_back(before);
  }
  const DataFileOpener opener = [&fileOf](DataFile file) -> File& {
    return *fileOf[dataFileIndex(file)];
  };

  try {
    writeJournal(fileSystem_, dataFolder_, journal);
  } catch (const StoreError&) {
    // No data write has begun, so the journal, whole or not, only has to go.
    try {
      removeJournal(fileSystem_, dataFolder_);
    } catch (const StoreError&) {
      needsRestart_ = true;
    }
    throw;
  }

  std::size_t begun = 0;
  try {
    for (std::size_t i = 0; i < writes.size(); ++i) {
      ++begun;  // a write that fails may have changed part of its record
      File& file = *openedChannel(writes[i].channel).handle;
      file.writeAt(byteOffsetOf(writes[i].recordNumber), encoded[i].data(), encoded[i].size());
    }
  } catch (const StoreError&) {
    if (!undoPress(fileSystem_, dataFolder_, journal, opener, begun)) needsRestart_ = true;
    throw;
  }

  try {
    for (File* file : fileOf)
      if (file) file->sync();
  } catch (const StoreError&) {
    // Not undone here: once a sync has failed the system may have dropped written pages and a
    // later sync that succeeds proves nothing. The journal stays and the next start undoes it.
    needsRestart_ = true;
    throw;
  }

  try {
    fileSystem_.removeFile(journalPath(dataFolder_));
  } catch (const StoreError&) {
    // The journal is still whole in the folder and undoes the press at the next start. It is
    // undone now as well, so that until then the files agree with the error the clerk is shown.
    needsRestart_ = true;
    try {
      rollBack(journal, opener);
    } catch (const StoreError&) {
      // The journal is still there for the next start.
    }
    throw;
  }
  try {
    fileSystem_.syncFolder(dataFolder_);
  } catch (const StoreError&) {
    // The press stands: its records are on the disk and its journal is gone from the folder.
    // Only a power loss before the folder reaches the disk could bring the journal back, and
    // then the next start undoes the press and says so. Raising now would tell the clerk that
    // the press had failed while it stands; instead nothing more is written until a restart.
    needsRestart_ = true;
  }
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
