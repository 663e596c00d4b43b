// How the real file system opens the files it reads and writes: reads through them leave the
// file's access time alone (O_NOATIME). Nothing here uses access times; kept, they make every read
// ask the clock, and the first read after a write change the file's inode, which the disk must
// then be told of too.
#pragma once

#include <sys/types.h>

namespace korvane {

// The system's open, or a test's stand-in for it.
using SystemOpen = int (*)(const char* path, int flags, mode_t mode);

// open(path, flags | O_NOATIME, mode). The system grants O_NOATIME only to the file's owner (or
// a process allowed to act as any owner) and refuses it to others with EPERM: the file is then
// opened again with `flags` alone, so a file of another user opens as it always did. Returns the
// descriptor, or -1 with errno set as open sets it.
int openLeavingAccessTime(const char* path, int flags, mode_t mode, SystemOpen open);

// The same through the system's own open.
int openLeavingAccessTime(const char* path, int flags, mode_t mode);

}  // namespace korvane
