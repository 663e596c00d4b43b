#include "guards/book_shelf.h"

#include <algorithm>

#include "base/calendar_day.h"
#include "base/store_error.h"
#include "disk/data_folder.h"
#include "guards/replace_plan.h"
#include "guards/verified_copy.h"

namespace korvane {
namespace {

// Whether the name is one a book's folder can have: "<day>-..." for a calendar day.
bool isBookName(const std::string& name) {
  return name.size() > 11 && name[10] == '-' &&
         parseCalendarDay(std::string_view(name).substr(0, 10)).has_value();
}

bool isPlainFile(FileSystem& fileSystem, const std::string& path) {
  return fileSystem.inspect(path).kind == PathKind::PlainFile;
}

// Whether the folder is a book still being closed: it holds the marker, or the marker's temporary
// file that a step cut off while it made the marker leaves.
bool isUnfinished(FileSystem& fileSystem, const std::string& folder) {
  return fileSystem.inspect(unfinishedMarkerIn(folder)).kind != PathKind::Missing ||
         fileSystem.inspect(temporaryOf(unfinishedMarkerIn(folder))).kind != PathKind::Missing;
}

// "<YYYY-MM-DD-hhmmss>", with "-2", "-3", ... when a book has that name.
std::string newBookName(FileSystem& fileSystem, const std::string& books, const LocalTime& now) {
  const std::string base = pathIn(books, dayName(now) + "-" + timeOfDayName(now));
  return relativeTo(books, firstFreePath(fileSystem, base));
}

}  // namespace

Message adviceOnBook(BookLeft left, const std::string& folder, const char* noStartCanTell) {
  switch (left) {
    case BookLeft::TheNextStartSettlesIt:
      break;
    case BookLeft::FolderNotWritable:
      return Message::of(KORVANE_TEXT("korvane",
                                      "Korvane cannot write in %1 or the folders above it, so no "
                                      "start can settle it: make them writable, then start "
                                      "Korvane once"),
                         folder);
    case BookLeft::NoStartCanTell:
      return Message::of(noStartCanTell, kUnfinishedBookMarker, folder);
  }
  return Message::of(KORVANE_TEXT("korvane", "the next start of Korvane finishes or undoes it"));
}

bool booksNotOwn(FileSystem& fileSystem, const std::string& dataFolder, const std::string& books) {
  const std::vector<std::string> notOwn = ownFoldersThatAreNot(fileSystem, dataFolder);
  return std::any_of(notOwn.begin(), notOwn.end(), [&](const std::string& path) {
    return path == books || path == DataFolder(dataFolder).backups();
  });
}

std::vector<ClosedBook> closedBooksIn(FileSystem& fileSystem, const std::string& dataFolder,
                                      const std::string& books, DataFile closes) {
  std::vector<ClosedBook> found;
  if (booksNotOwn(fileSystem, dataFolder, books)) return found;  // told, not read
  if (fileSystem.inspect(books).kind != PathKind::Folder) return found;
  for (const std::string& name : fileSystem.listFolder(books)) {
    const std::string folder = pathIn(books, name);
    if (!isBookName(name) || fileSystem.inspect(folder).kind != PathKind::Folder ||
        isUnfinished(fileSystem, folder) || !isPlainFile(fileSystem, dataFileIn(folder, closes)))
      continue;
    found.push_back({name, folder});
  }
  std::sort(found.begin(), found.end(),
            [](const ClosedBook& a, const ClosedBook& b) { return a.name < b.name; });
  return found;
}

std::vector<std::string> unfinishedBookNamesIn(FileSystem& fileSystem,
                                               const std::string& dataFolder,
                                               const std::string& books) {
  std::vector<std::string> names;
  if (booksNotOwn(fileSystem, dataFolder, books)) return names;
  if (fileSystem.inspect(books).kind != PathKind::Folder) return names;
  for (const std::string& name : fileSystem.listFolder(books)) {
    const std::string folder = pathIn(books, name);
    if (fileSystem.inspect(folder).kind == PathKind::Folder && isUnfinished(fileSystem, folder))
      names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

bool unfinishedBookLeftIn(FileSystem& fileSystem, const std::string& dataFolder,
                          const std::string& books) {
  if (booksNotOwn(fileSystem, dataFolder, books)) return false;
  if (fileSystem.inspect(books).kind != PathKind::Folder) return false;
  const std::vector<std::string> names = fileSystem.listFolder(books);
  return std::any_of(names.begin(), names.end(), [&](const std::string& name) {
    const std::string folder = pathIn(books, name);
    return fileSystem.inspect(folder).kind == PathKind::Folder && isUnfinished(fileSystem, folder);
  });
}

void removeUnfinishedBook(FileSystem& fileSystem, const std::string& dataFolder,
                          const std::string& folder, const std::vector<std::string>& ownNames,
                          const std::string& staged) {
  std::vector<std::string> names(kPairFileNames.begin(), kPairFileNames.end());
  names.insert(names.end(), ownNames.begin(), ownNames.end());
  for (const std::string& name : names) {
    for (const std::string& path : {pathIn(folder, name), temporaryOf(pathIn(folder, name))})
      if (isPlainFile(fileSystem, path)) fileSystem.removeFile(path);
  }
  if (isPlainFile(fileSystem, staged)) fileSystem.removeFile(staged);
  fileSystem.syncFolder(dataFolder);
  // The marker goes last, so a book whose copies are not all gone is still taken for unfinished.
  fileSystem.syncFolder(folder);
  for (const std::string& path :
       {unfinishedMarkerIn(folder), temporaryOf(unfinishedMarkerIn(folder))})
    if (isPlainFile(fileSystem, path)) fileSystem.removeFile(path);
  if (fileSystem.listFolder(folder).empty()) fileSystem.removeFolder(folder);
  fileSystem.syncFolder(folderOf(folder));
}

void markBookFinished(FileSystem& fileSystem, const std::string& folder) {
  for (const std::string& path :
       {temporaryOf(unfinishedMarkerIn(folder)), unfinishedMarkerIn(folder)})
    if (fileSystem.inspect(path).kind != PathKind::Missing) fileSystem.removeFile(path);
  fileSystem.syncFolder(folder);
}

bool replaceAndMarkBookFinished(FileSystem& fileSystem, const std::string& dataFolder,
                                const ReplacePlan& plan, const std::string& folder) {
  replaceAsOneStep(fileSystem, dataFolder, plan);
  try {
    markBookFinished(fileSystem, folder);
  } catch (const StoreError&) {
    return true;
  }
  return false;
}

OpenedBook openBook(FileSystem& fileSystem, const std::string& dataFolder, const std::string& books,
                    const Clock& clock, const std::vector<std::string>& ownNames,
                    const std::string& staged, const std::function<void(OpenedBook&)>& fill) {
  requireOwnFolders(fileSystem, dataFolder);
  refuseADamagedTable(fileSystem, dataFolder);
  createFolderDurably(fileSystem, books);
  const std::string name = newBookName(fileSystem, books, clock());
  OpenedBook opened;
  opened.book = {name, pathIn(books, name)};
  const std::string& folder = opened.book.folder;
  try {
    // The marker is on the disk before the folder holds anything a reader could take for a book.
    createFolderDurably(fileSystem, folder);
    putInPlace(fileSystem, {stageBytes(fileSystem, {}, unfinishedMarkerIn(folder))}, folder);
    PairCopies copies = copyPairFiles(fileSystem, dataFolder, folder, clock);
    opened.copies = std::move(copies.files);
    opened.table = std::move(copies.table);
    fill(opened);
  } catch (const StoreError&) {
    try {
      removeUnfinishedBook(fileSystem, dataFolder, folder, ownNames, staged);
    } catch (const StoreError&) {
      // What stays is marked unfinished: no book, and the next new book or start drops it.
    }
    throw;
  }
  return opened;
}

void settleBooksIn(FileSystem& fileSystem, const std::string& dataFolder, const std::string& books,
                   const std::function<void(const std::string& folder)>& settleOne,
                   const std::function<void(const std::string& folder)>& dropped) {
  // While a plan is left, its step's copies are the plan's to keep or remove.
  if (replacementLeft(fileSystem, dataFolder)) return;
  // Nothing is removed through a link: the start tells of it.
  if (booksNotOwn(fileSystem, dataFolder, books)) return;
  if (fileSystem.inspect(books).kind != PathKind::Folder) return;
  for (const std::string& name : fileSystem.listFolder(books)) {
    const std::string folder = pathIn(books, name);
    if (!isBookName(name) || fileSystem.inspect(folder).kind != PathKind::Folder) continue;
    if (isUnfinished(fileSystem, folder)) {
      settleOne(folder);
    } else if (fileSystem.listFolder(folder).empty()) {
      // A step cut off between making the folder and its marker.
      fileSystem.removeFolder(folder);
      fileSystem.syncFolder(books);
      dropped(folder);
    }
  }
}

bool bookFoldersWritable(FileSystem& fileSystem, const std::string& dataFolder,
                         const std::string& books, const std::string& folder) {
  for (const std::string& written : {folder, books, dataFolder})
    if (!fileSystem.canWriteIn(written)) return false;
  return true;
}

}  // namespace korvane
