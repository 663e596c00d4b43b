#include "store/store.h"

#include <algorithm>
#include <string>

#include "store/store_error.h"

namespace korvane {

struct Store::Channel {
  DataFile file;
  std::unique_ptr<File> handle;
};

namespace {

std::string channelText(int channel) { return "通道 " + std::to_string(channel); }

void requireChannelNumber(int channel) {
  if (channel < kFirstChannel || channel > kLastChannel)
    throw StoreError(ErrorKind::BadRecordNumber, "通道号 " + std::to_string(channel) + " 不在 1 到 10 之间");
}

void requireRecordNumber(int recordNumber, const std::string& path) {
  if (recordNumber <= 0)
    throw StoreError(ErrorKind::BadRecordNumber,
                     path + " 的第 " + std::to_string(recordNumber) + " 号记录");
}

std::uint64_t byteOffsetOf(int recordNumber) {
  return static_cast<std::uint64_t>(recordNumber - 1) * kRecordSize;
}

}  // namespace

const char* dataFileName(DataFile file) {
  return file == DataFile::Stock ? "data1.dat" : "dat2.dat";
}

Store::Store(std::string dataFolder, FileSystem& fileSystem)
    : dataFolder_(std::move(dataFolder)), fileSystem_(fileSystem) {}

Store::~Store() = default;

std::string Store::pathOf(DataFile file) const { return dataFolder_ + "/" + dataFileName(file); }

void Store::openChannel(int channel, DataFile file) {
  requireChannelNumber(channel);
  if (channels_[channel])
    throw StoreError(ErrorKind::FileAlreadyOpen, channelText(channel) + "：" + pathOf(file));
  auto handle = fileSystem_.openFile(pathOf(file));
  channels_[channel] = std::make_unique<Channel>(Channel{file, std::move(handle)});
}

Store::Channel& Store::openedChannel(int channel) {
  requireChannelNumber(channel);
  if (!channels_[channel]) throw StoreError(ErrorKind::Io, channelText(channel), "通道未打开");
  return *channels_[channel];
}

double Store::recordCount(int channel) {
  return static_cast<double>(openedChannel(channel).handle->size()) / kRecordSize;
}

void Store::readRecord(int channel, int recordNumber, GoodsRecord& working) {
  Channel& open = openedChannel(channel);
  requireRecordNumber(recordNumber, pathOf(open.file));
  RecordBytes bytes{};  // bytes past the end of the file read as zeros
  open.handle->readAt(byteOffsetOf(recordNumber), bytes.data(), bytes.size());
  working = decodeRecord(bytes);
}

void Store::writeRecord(int channel, int recordNumber, const GoodsRecord& working) {
  Channel& open = openedChannel(channel);
  requireRecordNumber(recordNumber, pathOf(open.file));
  const RecordBytes bytes = encodeRecord(working);
  open.handle->writeAt(byteOffsetOf(recordNumber), bytes.data(), bytes.size());
}

void Store::commit(const std::vector<RecordWrite>& writes) {
  // Every record number is checked before the first write, so a bad one changes nothing.
  for (const RecordWrite& w : writes) requireRecordNumber(w.recordNumber, pathOf(openedChannel(w.channel).file));

  struct Undo {
    File* file;
    std::uint64_t lengthBefore;
    std::uint64_t offset;
    RecordBytes bytesBefore;
  };
  std::vector<Undo> undo;
  std::vector<File*> written;
  try {
    for (const RecordWrite& w : writes) {
      File& file = *openedChannel(w.channel).handle;
      Undo entry{&file, file.size(), byteOffsetOf(w.recordNumber), {}};
      file.readAt(entry.offset, entry.bytesBefore.data(), entry.bytesBefore.size());
      undo.push_back(entry);
      const RecordBytes bytes = encodeRecord(w.record);
      file.writeAt(entry.offset, bytes.data(), bytes.size());
      if (std::find(written.begin(), written.end(), &file) == written.end()) written.push_back(&file);
    }
    for (File* file : written) file->sync();
  } catch (const StoreError&) {
    // Put back what this press wrote, newest first, then the lengths the files had.
    for (auto it = undo.rbegin(); it != undo.rend(); ++it) {
      try {
        it->file->writeAt(it->offset, it->bytesBefore.data(), it->bytesBefore.size());
      } catch (const StoreError&) {
      }
    }
    for (const Undo& entry : undo) {
      try {
        if (entry.file->size() > entry.lengthBefore) entry.file->truncate(entry.lengthBefore);
      } catch (const StoreError&) {
      }
    }
    throw;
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
  requireChannelNumber(channel);
  if (!channels_[channel]) throw StoreError(ErrorKind::Io, channelText(channel), "通道未打开");
  return channels_[channel]->file;
}

}  // namespace korvane
