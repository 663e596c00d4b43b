// What an earlier run left half done, and the one step that settles it. A run cut off may leave
// three things in the data folder, and only the one Korvane holding the data folder's lock may
// settle them, always in this order:
//   1. the plan of a step that replaces data files whole (a restore, a new sales or stock book,
//      replace_plan.h): the journal and the book are judged by the data files it leaves, and no
//      press may write files that come from two sides;
//   2. the journal of a cut-off press (journal.h): undoing it puts the data files back as the
//      last whole press left them;
//   3. a sales book or a stock book still marked unfinished (sales_book.h, stock_book.h): it is
//      judged by comparing its data file with the book's copy, which the half-written records of a
//      cut-off press would blur, and settling it writes nothing in the data files.
// What each outcome and each refusal tells the clerk is said here once, for the windows and the
// command line alike: a window says it as written, the command line in its language.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "base/message.h"
#include "base/store_error.h"
#include "disk/file.h"
#include "guards/replace_plan.h"
#include "guards/sales_book.h"
#include "guards/stock_book.h"
#include "press/journal.h"

namespace korvane {

// What an earlier run left half done, as the data folder shows it; nothing is written to tell.
struct HalfDone {
  bool step = false;       // something lies where the replace plan belongs
  bool press = false;      // something lies where the journal belongs
  bool book = false;       // a sales book is marked unfinished (unfinishedSalesBookLeft)
  bool stockBook = false;  // a stock book is marked unfinished (unfinishedStockBookLeft)
  bool anything() const { return step || press || book || stockBook; }
  friend bool operator==(const HalfDone&, const HalfDone&) = default;
};

// The one question whether anything is half done, and what.
HalfDone halfDone(FileSystem& fileSystem, const std::string& dataFolder);

// How the settle step meets a cut-off press: the start undoes it; a verb refuses, since a press
// is undone only where the clerk is shown what became of it, at the start.
enum class CutOffPress { Undo, Refuse };

struct Settled {
  enum class Refused {
    No,         // everything half done was settled, or tried (the errors below)
    Running,    // another Korvane holds the lock: nothing was looked into
    PressLeft,  // CutOffPress::Refuse and a journal is there: the book is not looked into
  };
  Refused refused = Refused::No;
  std::unique_ptr<FileLock> lock;  // held while the caller goes on; null when Running
  Settlement step;
  Recovery press;
  SalesBookSettlement book;
  // A refused call while the press was undone (the book then waits, since it would be judged by
  // a sales file the press may have left half written), or while the book was settled; what
  // either left stays for the next try.
  std::optional<StoreError> pressError;
  std::optional<StoreError> bookError;
  StockBookSettlement stockBook;  // settled after the sales book, as it is
  std::optional<StoreError> stockBookError;
};

// Takes the data folder's lock and settles what an earlier run left half done, in the order
// above. Raises the error of the lock that cannot be taken at all (two programs must never
// write the same files), and of a plan the system refuses to settle: the data files may then
// come from two sides, so nothing else is looked into and the plan stays for the next start.
Settled takeLockAndSettle(FileSystem& fileSystem, const std::string& dataFolder, CutOffPress press,
                          const Clock& clock);

// What the clerk is told of what was settled, one line a stage, in the order above: nothing for
// a stage that found nothing, nor for a new sales book's plan finished or undone, which is told
// once, with its book, settled next.
Report toldOf(const Settled& settled);

// The outcomes, one text each; %1, where there is one, is the path of what was left or set
// aside.
inline constexpr char kRestoreFinishedMessage[] =
    KORVANE_TEXT("korvane", "上次恢复备份被中断，现已完成：两个数据文件都来自所恢复的备份。");
inline constexpr char kRestoreUndoneMessage[] =
    KORVANE_TEXT("korvane", "上次恢复备份被中断，现已撤销：两个数据文件都是恢复之前的样子。");
inline constexpr char kRestoreSetAsideMessage[] = KORVANE_TEXT(
    "korvane",
    "上次恢复备份被中断，但其计划文件已损坏或数据文件此后已被改动，无法完成也无法撤销："
    "数据文件保持原样，没有改动。计划文件已另存为 %1");
inline constexpr char kPressUndoneMessage[] = KORVANE_TEXT("korvane", "上次操作未完成，已撤销");
inline constexpr char kPressNotUndoneFilesChanged[] =
    KORVANE_TEXT("korvane",
                 "上次操作未完成，但数据文件此后已被改动，无法撤销：数据文件保持原样，没有改动。"
                 "上次操作的日志已另存为 %1");
inline constexpr char kPressNotUndoneJournalDamaged[] = KORVANE_TEXT(
    "korvane", "上次操作的日志已损坏，无法用来撤销：数据文件保持原样，没有改动。该日志已另存为 %1");
inline constexpr char kSalesBookFinishedMessage[] = KORVANE_TEXT(
    "korvane",
    "上次开始新的销售账本时被中断，现已完成：销售号从 1 重新开始，旧的销售账本完整地保存在 %1");
inline constexpr char kSalesBookUndoneMessage[] = KORVANE_TEXT(
    "korvane", "上次开始新的销售账本时被中断，现已撤销：销售文件保持原样，没有开始新的销售账本。");
// %1 the book's folder, %2 its marker (kUnfinishedBookMarker); then what only the shop can tell,
// and what to do either way.
inline constexpr char kSalesBookKeptMessage[] =
    KORVANE_TEXT("korvane",
                 "上次开始新的销售账本时被中断，但销售文件此后已被改动，无法判断是否已经完成："
                 "销售文件保持原样，没有改动；那时复制的副本留在 %1。如果那时销售号已从 1 "
                 "重新开始，请删除其中的 %2，把它留作销售账本；否则其中的销售仍在 "
                 "dat2.dat 中，可以删除这个文件夹。");

inline constexpr char kStockBookFinishedMessage[] = KORVANE_TEXT(
    "korvane",
    "上次开始新的库存账本时被中断，现已完成：进货号重新编号，旧的库存文件完整地保存在 %1");
inline constexpr char kStockBookUndoneMessage[] = KORVANE_TEXT(
    "korvane", "上次开始新的库存账本时被中断，现已撤销：库存文件保持原样，没有开始新的库存账本。");
// %1 the book's folder, %2 its marker, as kSalesBookKeptMessage.
inline constexpr char kStockBookKeptMessage[] =
    KORVANE_TEXT("korvane",
                 "上次开始新的库存账本时被中断，但库存文件此后已被改动，无法判断是否已经完成："
                 "库存文件保持原样，没有改动；那时复制的副本留在 %1。如果那时进货号已重新编号，"
                 "请删除其中的 %2，把它留作库存账本；否则其中的记录仍在 data1.dat 中，"
                 "可以删除这个文件夹。");

// The refusals; %1 is the data folder. Nothing was changed by any of them.
inline constexpr char kAlreadyRunningMessage[] =
    KORVANE_TEXT("korvane", "Korvane 已在 %1 上运行：请先退出它。什么也没有改动。");
inline constexpr char kPressLeftRefusal[] =
    KORVANE_TEXT("korvane",
                 "上次操作被中断，它的日志留在 %1 中：请先启动一次 Korvane，由它撤销那次操作。"
                 "什么也没有改动。");
// A verb that does not settle a plan (--backup-to, --export-csv) finds one.
inline constexpr char kRestoreLeftRefusal[] =
    KORVANE_TEXT("korvane",
                 "%1 中上次恢复备份被中断，还没有了结：请先启动一次 Korvane，由它完成或撤销。"
                 "什么也没有改动。");
// A plan that was set aside, or is still there after settling, before a new sales book.
inline constexpr char kStepLeftRefusal[] = KORVANE_TEXT(
    "korvane",
    "%1 中上次替换数据文件的操作被中断，无法了结：请先启动一次 Korvane。什么也没有改动。");

// Told once at a read-only start, after the refusal of a writing press, for what is left half
// done: no start can settle it until the folder can be written.
inline constexpr char kReadOnlyPressLeft[] =
    KORVANE_TEXT("korvane", "上次操作未完成，只读时无法撤销；数据文件夹可以写入时请重新启动程序。");
inline constexpr char kReadOnlyRestoreLeft[] =
    KORVANE_TEXT("korvane",
                 "上次恢复备份未完成，两个数据文件可能不是同一时刻的；只读时无法完成，"
                 "数据文件夹可以写入时请重新启动程序。");

// The refusal of a verb or the desktop's dialog that Settled::refused names (not No).
Message refusalOf(const Settled& settled, const std::string& dataFolder);

// Why a verb that closes a book (a new sales or stock book) was not run, or No.
enum class BookStepRefused {
  No,            // the book was closed
  NoDataFolder,  // there is no data folder, so nothing to close
  Running,       // a Korvane holds the data folder's lock
  PressLeft,     // a cut-off press's journal is there: only a start of Korvane undoes it
  StepLeft,      // a cut-off step could not be settled, or its plan was set aside
  Failed,        // a call was refused, or nothing to close
};

// The settle step before a book is closed: takes the lock and settles what an earlier run left
// half done into `settled` (takeLockAndSettle, refusing a cut-off press), and says whether the
// book may be closed (No) or why not; no book is closed of a data file that may come from two
// sides. Raises the error of a lock that cannot be taken, and of a plan the system refuses to
// settle.
BookStepRefused settleBeforeABook(FileSystem& fileSystem, const std::string& dataFolder,
                                  const Clock& clock, Settled& settled);

// Raises the error that settling a book left (bookError, then stockBookError), if any: no book is
// closed while one is left unsettled.
void raiseBookError(const Settled& settled);

// What the clerk is told of a book step refused for another Korvane or what was left half done
// (Running, PressLeft, StepLeft).
Message refusalOf(BookStepRefused refused, const std::string& dataFolder);

// A book step's own words for its refusals: no data folder (%1 the folder), and a refused call
// (%1 its error) after which the next start finishes or undoes what was begun, or after which
// the data file it closes is unchanged.
struct BookStepTexts {
  const char* noDataFolder;
  const char* failedAndLeft;
  const char* failedAndUnchanged;
};

// What the clerk is told of a book step that was refused (not No): the step's own words for
// NoDataFolder and Failed (`error`, judged by whether a plan is left), refusalOf above for the
// rest.
Message refusalOf(BookStepRefused refused, const std::optional<StoreError>& error,
                  const BookStepTexts& texts, FileSystem& fileSystem,
                  const std::string& dataFolder);

}  // namespace korvane
