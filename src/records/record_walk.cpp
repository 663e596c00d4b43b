#include "records/record_walk.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace korvane {

RecordShape walkRecords(File& file, const RecordVisit& visit) {
  constexpr std::size_t kRecordsPerChunk = 4096;
  const RecordShape shape = recordShapeOf(file.size());

  const std::uint64_t reached = std::min<std::uint64_t>(shape.wholeRecords, kMaxRecordNumber);
  std::vector<std::uint8_t> chunk(kRecordsPerChunk * kRecordSize);
  RecordBytes record;
  for (std::uint64_t first = 0; first < reached; first += kRecordsPerChunk) {
    const std::uint64_t count = std::min<std::uint64_t>(kRecordsPerChunk, reached - first);
    const std::size_t wanted = static_cast<std::size_t>(count * kRecordSize);
    // A file cut short meanwhile reads as zeros past its new end.
    std::fill(chunk.begin(), chunk.end(), 0);
    file.readAt(first * kRecordSize, chunk.data(), wanted);
    for (std::uint64_t i = 0; i < count; ++i) {
      std::memcpy(record.data(), chunk.data() + i * kRecordSize, kRecordSize);
      visit(static_cast<int>(first + i + 1), record);
    }
  }
  return shape;
}

std::vector<RecordBytes> wholeRecordsOf(FileSystem& fileSystem, const std::string& path) {
  std::vector<RecordBytes> records;
  const std::unique_ptr<File> file = fileSystem.openExisting(path);
  if (file) walkRecords(*file, [&](int, const RecordBytes& bytes) { records.push_back(bytes); });
  return records;
}

}  // namespace korvane
