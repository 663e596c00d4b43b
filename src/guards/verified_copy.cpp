#include "guards/verified_copy.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>

#include "base/byte_fields.h"
#include "base/store_error.h"

namespace korvane {
namespace {

constexpr std::size_t kChunk = 64 * 1024;
constexpr char kReadBackDiffers[] = KORVANE_TEXT("korvane", "读回的副本与原文件不一致");

// Reads up to n bytes at offset of a byte source; fewer only at its end.
using ReadAt = std::function<std::size_t(std::uint64_t offset, std::uint8_t* out, std::size_t n)>;

ReadAt readerOf(File* file) {
  if (file == nullptr) return [](std::uint64_t, std::uint8_t*, std::size_t) { return 0; };
  return [file](std::uint64_t offset, std::uint8_t* out, std::size_t n) {
    return file->readAt(offset, out, n);
  };
}

// Whether the two sources hold the same bytes, read chunk by chunk to the end of both.
bool sameBytes(const ReadAt& a, const ReadAt& b) {
  std::vector<std::uint8_t> left(kChunk);
  std::vector<std::uint8_t> right(kChunk);
  for (std::uint64_t offset = 0;; offset += kChunk) {
    const std::size_t gotLeft = a(offset, left.data(), kChunk);
    const std::size_t gotRight = b(offset, right.data(), kChunk);
    if (gotLeft != gotRight || !std::equal(left.begin(), left.begin() + gotLeft, right.begin()))
      return false;
    if (gotLeft < kChunk) return true;
  }
}

void removeQuietly(FileSystem& fileSystem, const std::string& path) {
  try {
    fileSystem.removeFile(path);
  } catch (const StoreError&) {
    // The temporary file stays; the next copy to the same target writes over it.
  }
}

// Writes what `source` gives to a new temporary file, syncs it, and reads it back from the disk.
StagedFile stage(FileSystem& fileSystem, const ReadAt& source, const std::string& target,
                 bool sourceMissing) {
  StagedFile staged{temporaryOf(target), target, 0, sourceMissing, 0};
  try {
    const std::unique_ptr<File> out = fileSystem.createNew(staged.temporary);
    std::vector<std::uint8_t> chunk(kChunk);
    for (;;) {
      const std::size_t got = source(staged.length, chunk.data(), kChunk);
      if (got > 0) out->writeAt(staged.length, chunk.data(), got);
      staged.checksum = crc32(chunk.data(), got, staged.checksum);
      staged.length += got;
      if (got < kChunk) break;
    }
    out->sync();
    // Synced pages stay cached; dropped, the read-back below has to come from the disk.
    out->dropCachedPages();
    if (!sameBytes(source, readerOf(out.get())))
      throw StoreError(ErrorKind::Io, Message::verbatim(staged.temporary),
                       Message::of(kReadBackDiffers));
  } catch (...) {
    removeQuietly(fileSystem, staged.temporary);
    throw;
  }
  return staged;
}

}  // namespace

std::optional<FileSum> sumOfFile(FileSystem& fileSystem, const std::string& path) {
  const std::unique_ptr<File> file = fileSystem.openExisting(path);
  if (!file) return std::nullopt;
  FileSum sum;
  std::vector<std::uint8_t> chunk(kChunk);
  for (;;) {
    const std::size_t got = file->readAt(sum.length, chunk.data(), kChunk);
    sum.checksum = crc32(chunk.data(), got, sum.checksum);
    sum.length += got;
    if (got < kChunk) return sum;
  }
}

StagedFile stageCopy(FileSystem& fileSystem, const std::string& source, const std::string& target) {
  const std::unique_ptr<File> in = fileSystem.openExisting(source);
  return stage(fileSystem, readerOf(in.get()), target, in == nullptr);
}

StagedFile stageBytes(FileSystem& fileSystem, const std::vector<std::uint8_t>& bytes,
                      const std::string& target) {
  const ReadAt fromMemory = [&bytes](std::uint64_t offset, std::uint8_t* out, std::size_t n) {
    if (offset >= bytes.size()) return std::size_t{0};
    const std::size_t got = std::min<std::size_t>(n, bytes.size() - offset);
    std::memcpy(out, bytes.data() + offset, got);
    return got;
  };
  return stage(fileSystem, fromMemory, target, false);
}

void putInPlace(FileSystem& fileSystem, const std::vector<StagedFile>& staged,
                const std::string& folder) {
  for (std::size_t i = 0; i < staged.size(); ++i) {
    try {
      fileSystem.rename(staged[i].temporary, staged[i].target);
    } catch (const StoreError&) {
      removeStaged(fileSystem, {staged.begin() + static_cast<std::ptrdiff_t>(i), staged.end()});
      throw;
    }
  }
  fileSystem.syncFolder(folder);
}

void removeStaged(FileSystem& fileSystem, const std::vector<StagedFile>& staged) {
  for (const StagedFile& file : staged) removeQuietly(fileSystem, file.temporary);
}

void createFolderDurably(FileSystem& fileSystem, const std::string& folder) {
  if (fileSystem.inspect(folder).kind != PathKind::Missing) return;
  const std::string parent = folderOf(folder);
  if (parent != folder) createFolderDurably(fileSystem, parent);
  fileSystem.createFolders(folder);
  fileSystem.syncFolder(parent);
}

bool sameContents(FileSystem& fileSystem, const std::string& source, const std::string& copy) {
  const std::unique_ptr<File> copied = fileSystem.openExisting(copy);
  if (!copied) return false;
  const std::unique_ptr<File> original = fileSystem.openExisting(source);
  return sameBytes(readerOf(original.get()), readerOf(copied.get()));
}

}  // namespace korvane
