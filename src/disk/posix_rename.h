// How the real file system renames an entry without ever replacing what lies at the new name:
// in one step where the file system offers it (RENAME_NOREPLACE), otherwise by a second name,
// which is never made over another entry, and the first name removed.
#pragma once

namespace korvane {

// The system's renameat2(..., RENAME_NOREPLACE) in the folder the paths are relative to, or a
// test's stand-in for it. Returns 0, or -1 with errno set as the system sets it.
using SystemRenameWithoutReplacing = int (*)(const char* from, const char* to);

// Renames from to to; false, and nothing changed, when something (a file, a folder, a link, even
// a dangling one) lies at to. Where the file system refuses the one-step rename as unsupported,
// to is made a second name of from (link) and from removed; where it has no hard links either
// (or from is a folder), the link is still refused with EEXIST while to is taken, and a plain
// rename follows only while it was free, so only another program creating that very name in
// between could lose an entry. Raises the StoreError of a call the
// system refuses otherwise; from may then keep both names.
bool renameWithoutReplacing(const char* from, const char* to, SystemRenameWithoutReplacing rename);

// The same through the system's own renameat2.
bool renameWithoutReplacing(const char* from, const char* to);

}  // namespace korvane
