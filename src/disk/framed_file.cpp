#include "disk/framed_file.h"

#include <algorithm>
#include <cassert>
#include <memory>

#include "base/byte_fields.h"

namespace korvane {
namespace {

std::uint64_t numberAt(std::span<const std::uint8_t> bytes, std::size_t offset, std::size_t width) {
  return FieldReader(bytes.data() + offset, width).take(width);
}

bool beginsWithMagic(const FrameLayout& layout, std::span<const std::uint8_t> bytes) {
  return bytes.size() >= kFrameMagicSize &&
         std::equal(layout.magic, layout.magic + kFrameMagicSize, bytes.begin());
}

// Whether the bytes hold a whole checked header that its checksum vouches for.
bool headerVouchedFor(std::span<const std::uint8_t> bytes) {
  constexpr std::size_t checked = kFrameMagicSize + kFrameLengthSize;
  if (bytes.size() < frameHeaderSize(true)) return false;
  return numberAt(bytes, checked, kFrameChecksumSize) == crc32(bytes.data(), checked);
}

std::uint64_t bodyLengthOf(std::span<const std::uint8_t> bytes) {
  return numberAt(bytes, kFrameMagicSize, kFrameLengthSize);
}

}  // namespace

std::vector<std::uint8_t> frame(const FrameLayout& layout, std::span<const std::uint8_t> body) {
  assert(body.size() <= 0xFFFFFFFFu);
  std::vector<std::uint8_t> out(layout.magic, layout.magic + kFrameMagicSize);
  putUint(out, body.size(), kFrameLengthSize);
  if (layout.headerChecked) putUint(out, crc32(out.data(), out.size()), kFrameChecksumSize);
  out.insert(out.end(), body.begin(), body.end());
  putUint(out, crc32(out.data(), out.size()), kFrameChecksumSize);
  return out;
}

std::optional<std::span<const std::uint8_t>> bodyOfFrame(const FrameLayout& layout,
                                                         std::span<const std::uint8_t> bytes) {
  const std::size_t headerSize = layout.headerSize();
  if (!beginsWithMagic(layout, bytes) || bytes.size() < headerSize + kFrameChecksumSize)
    return std::nullopt;
  if (layout.headerChecked && !headerVouchedFor(bytes)) return std::nullopt;
  const std::uint64_t bodyLength = bodyLengthOf(bytes);
  if (bytes.size() != headerSize + bodyLength + kFrameChecksumSize) return std::nullopt;
  const std::size_t summed = headerSize + static_cast<std::size_t>(bodyLength);
  if (numberAt(bytes, summed, kFrameChecksumSize) != crc32(bytes.data(), summed))
    return std::nullopt;
  return bytes.subspan(headerSize, static_cast<std::size_t>(bodyLength));
}

bool isCutOffFrame(const FrameLayout& layout, std::span<const std::uint8_t> bytes,
                   std::uint64_t maxLength) {
  assert(layout.headerChecked && "only a checked header can prove a frame cut off");
  const std::size_t magicBytes = std::min(bytes.size(), kFrameMagicSize);
  if (!std::equal(bytes.begin(), bytes.begin() + magicBytes, layout.magic)) return false;
  if (bytes.size() < layout.headerSize()) return true;
  if (!headerVouchedFor(bytes)) return false;
  const std::uint64_t whole = layout.headerSize() + bodyLengthOf(bytes) + kFrameChecksumSize;
  return whole <= maxLength && bytes.size() < whole;
}

std::optional<std::vector<std::uint8_t>> readFramedFile(FileSystem& fileSystem,
                                                        const std::string& path,
                                                        const PathInfo& info,
                                                        std::uint64_t maxLength) {
  if (info.kind != PathKind::PlainFile || info.size > maxLength) return std::nullopt;
  const std::unique_ptr<File> file = fileSystem.openExisting(path);
  if (!file) return std::nullopt;
  // At most one byte more than the longest, should it have grown since it was looked at.
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(std::min(file->size(), maxLength + 1)));
  bytes.resize(file->readAt(0, bytes.data(), bytes.size()));
  if (bytes.size() > maxLength) return std::nullopt;
  return bytes;
}

void removeFramedFile(FileSystem& fileSystem, const std::string& folder, const std::string& path) {
  fileSystem.removeFile(path);
  fileSystem.syncFolder(folder);
}

bool framedFileLeft(FileSystem& fileSystem, const std::string& path) {
  return fileSystem.inspect(path).kind != PathKind::Missing;
}

}  // namespace korvane
