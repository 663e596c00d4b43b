// What the closed books of either data file have in common: a folder of books in "backups" (the
// sales books', the stock books'), each book a folder "<YYYY-MM-DD-hhmmss>" kept for good, never
// pruned, that holds a pair of copies (backup_pair.h) and the copies of its own kind. While its
// step runs the book holds the marker kUnfinishedBookMarker, and no reader takes a folder with
// the marker for a book; the step's plan (replace_plan.h) names the copies, and what a cut-off
// step leaves marked is settled by what the data file it closes holds (each kind's own judge).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/clock.h"
#include "base/message.h"
#include "disk/data_file.h"
#include "disk/file.h"
#include "guards/backup_pair.h"
#include "guards/replace_plan.h"

namespace korvane {

// What a start can do with a book left with the marker.
enum class BookLeft {
  TheNextStartSettlesIt,  // closes it or drops it
  FolderNotWritable,      // it would, but cannot write in the book's folder or those above it
  NoStartCanTell,         // Kept: the data file it closes changed since; only the shop can tell
};

// What the shop is to do about a book left in `folder`, or what the next start does with it, as
// the end of a sentence: "the next start of Korvane finishes or undoes it", or what to make
// writable, or, when no start can tell, `noStartCanTell` of the book's kind (%1 the marker, %2
// the folder: what to remove once the shop knows whether the data file was replaced).
Message adviceOnBook(BookLeft left, const std::string& folder, const char* noStartCanTell);

struct ClosedBook {
  std::string name;    // "2026-03-07-181500": when it was closed
  std::string folder;  // where its copies lie
};

// The closed books in `books` (one of the data folder's books' folders), oldest first: its
// folders named "<day>-..." for a real calendar day, without the marker, that hold a copy of
// `closes` as a plain file. None while "backups" or `books` is not Korvane's own
// (ownFoldersThatAreNot), which is told instead.
std::vector<ClosedBook> closedBooksIn(FileSystem& fileSystem, const std::string& dataFolder,
                                      const std::string& books, DataFile closes);

// The names of the folders of `books` that hold the marker, sorted; none while it or "backups"
// is not Korvane's own.
std::vector<std::string> unfinishedBookNamesIn(FileSystem& fileSystem,
                                               const std::string& dataFolder,
                                               const std::string& books);

// Whether any folder of `books` holds the marker, judged by nothing else.
bool unfinishedBookLeftIn(FileSystem& fileSystem, const std::string& dataFolder,
                          const std::string& books);

// Whether nothing can be done with the books of `books`: "backups" or it is not Korvane's own.
bool booksNotOwn(FileSystem& fileSystem, const std::string& dataFolder, const std::string& books);

// The first steps of closing a book, before its plan: the marker on the disk in a new folder of
// `books` named by clock(), then the pair of copies (copyPairFiles) beside it. Refuses, before
// anything is written, while "backups" or a books' folder is not Korvane's own
// (requireOwnFolders) or the table of product codes is damaged (refuseADamagedTable). `fill` then
// puts in what else the kind keeps; on any error of it or the copies, what was made is removed
// (removeUnfinishedBook, `staged` among it) and the error raised.
struct OpenedBook {
  ClosedBook book;
  std::vector<FileCopy> copies;
  std::optional<TableCopy> table;  // the table of product codes, when the data folder has one
};
OpenedBook openBook(FileSystem& fileSystem, const std::string& dataFolder, const std::string& books,
                    const Clock& clock, const std::vector<std::string>& ownNames,
                    const std::string& staged, const std::function<void(OpenedBook&)>& fill);

// Removes what a step that never replaced its data file left: the unfinished book's pair, the
// files `ownNames` names in it (and their temporaries), the staged data file `staged` in the data
// folder, then its marker (last, so a book not wholly removed stays unfinished) and its folder
// when nothing else is in it.
void removeUnfinishedBook(FileSystem& fileSystem, const std::string& dataFolder,
                          const std::string& folder, const std::vector<std::string>& ownNames,
                          const std::string& staged);

// The marker removed: the book is closed.
void markBookFinished(FileSystem& fileSystem, const std::string& folder);

// The last steps of closing a book: the data file replaced as the plan says, as one step
// (replaceAsOneStep, replace_plan.h), then the marker removed. Once the replacement stands the
// book is closed, whether or not its marker goes: true when it stays (the next start removes it).
// Raises the error of the replacement.
bool replaceAndMarkBookFinished(FileSystem& fileSystem, const std::string& dataFolder,
                                const ReplacePlan& plan, const std::string& folder);

// Settles every book of `books` left with the marker by `settleOne` (given its folder), and
// removes an empty folder a step cut off before its marker left, calling `dropped` for it.
// Nothing is done while a plan is left (its step's copies are the plan's to keep or remove) or
// while "backups" or `books` is not Korvane's own.
void settleBooksIn(FileSystem& fileSystem, const std::string& dataFolder, const std::string& books,
                   const std::function<void(const std::string& folder)>& settleOne,
                   const std::function<void(const std::string& folder)>& dropped);

// Whether `written` and the folders a start writes in to settle a book there can be written.
bool bookFoldersWritable(FileSystem& fileSystem, const std::string& dataFolder,
                         const std::string& books, const std::string& folder);

}  // namespace korvane
