// A framed file: one of the program's own small files (the press journal, the replace plan) that
// holds its body between a magic, the body's length and a CRC-32 (the zlib polynomial), so that a
// file cut short, grown or damaged is known before a byte of its body is believed. Every number
// little-endian:
//
//   offset   width  what
//        0       8  magic
//        8       4  body length B in bytes
//       12       4  CRC-32 of bytes 0 .. 11, only in a layout whose header is checked
//        H       B  body (H, the header's size: 12, or 16 when the header is checked)
//    H + B       4  CRC-32 of bytes 0 .. H + B - 1
//
// A header that vouches for itself lets its body length be trusted before the body is there:
// only then can a file be known to have been cut off while it was written.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "disk/file.h"

namespace korvane {

inline constexpr std::size_t kFrameMagicSize = 8;
inline constexpr std::size_t kFrameLengthSize = 4;
inline constexpr std::size_t kFrameChecksumSize = 4;

// The header's size: magic and body length, and their own checksum when it is checked.
constexpr std::size_t frameHeaderSize(bool headerChecked) {
  return kFrameMagicSize + kFrameLengthSize + (headerChecked ? kFrameChecksumSize : 0);
}

// One kind of framed file.
struct FrameLayout {
  const char* magic;  // kFrameMagicSize characters
  bool headerChecked;
  constexpr std::size_t headerSize() const { return frameHeaderSize(headerChecked); }
};

// The body framed as the layout lays it out. The body is shorter than 2^32 bytes.
std::vector<std::uint8_t> frame(const FrameLayout& layout, std::span<const std::uint8_t> body);

// The body the bytes frame when they are one whole frame of the layout: its magic, the header's
// checksum right where it is checked, exactly as long as the header says, the last checksum
// right; nullopt otherwise.
std::optional<std::span<const std::uint8_t>> bodyOfFrame(const FrameLayout& layout,
                                                         std::span<const std::uint8_t> bytes);

// True when the bytes are provably the beginning of a frame of the layout cut off while it was
// written: shorter than a header and agreeing with the magic as far as they go, or shorter than a
// header whose checksum is right says, where that length is at most maxLength (a header that
// promises more than any writer writes is damage, not the start of a frame). The layout's header
// must be checked: an unchecked length proves nothing.
bool isCutOffFrame(const FrameLayout& layout, std::span<const std::uint8_t> bytes,
                   std::uint64_t maxLength);

// The bytes of the file at path, whose `info` was just looked at: read only when it is a plain
// file no longer than maxLength, and given only when no longer than that as read, should it have
// grown since; nullopt otherwise. What is no plain file is never opened, so a FIFO never blocks.
std::optional<std::vector<std::uint8_t>> readFramedFile(FileSystem& fileSystem,
                                                        const std::string& path,
                                                        const PathInfo& info,
                                                        std::uint64_t maxLength);

// Removes the file at path, which lies in `folder`, and syncs the folder: the removal is then on
// the disk. Raises the error of a refused call.
void removeFramedFile(FileSystem& fileSystem, const std::string& folder, const std::string& path);

// Whether anything at all lies at path: a file of the kind left behind by a step not yet settled.
bool framedFileLeft(FileSystem& fileSystem, const std::string& path);

}  // namespace korvane
