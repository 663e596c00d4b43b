// What happens to the data folder before the main menu is shown: it is created when missing, the
// lock that keeps a second Korvane out is taken, a press that an earlier run left half done is
// undone, or its journal set aside when the files no longer match it, and a data file that holds
// less than the newest backup is told, with the command that restores it. A folder that can be
// read but not written starts the run read-only.
#pragma once

#include <memory>
#include <string>

#include "disk/file.h"
#include "guards/settle.h"
#include "press/store.h"

namespace korvane {

// Told once at a read-only start: what a writing press is refused with (kReadOnlyRefusal), as a
// sentence (UTF-8), followed by kReadOnlyPressLeft when a journal is there (settle.h, where every
// message of what an earlier run left half done is said).
std::string readOnlyStartMessage();

// Told at every start for each of Korvane's own folders at which a link (or anything but a
// folder) lies, its path after it: no backup, book or warning is read from it or written there.
inline constexpr char kNotOwnFolderMessage[] =
    "Korvane 放备份和账本的文件夹是一个链接或别的东西，不是真正的文件夹：其中的备份和账本"
    "不被读取、不被写入，也不被清理；请把它换成真正的文件夹：";
// Told at the start for a table of product codes that is not whole, set aside
// (setAsideDamagedProductCodes): %1 the table's path, %2 why it is no table, %3 where it now lies.
inline constexpr char kDamagedProductCodesSetAsideMessage[] =
    "商品条码表 %1 已损坏（%2），没有使用，也没有删除：它已移到 %3 保留。"
    "在修好之前，按商品条码卖货会说“还没有进过货”：请在进货时重新录入本店商品的条码，"
    "或者退出 Korvane，把修好的文件放回 %1 后重新启动。";
// Told with the read-only start's message for such a table, which cannot be moved then: %1 its
// path, %2 why.
inline constexpr char kDamagedProductCodesReadOnlyMessage[] =
    "商品条码表 %1 已损坏（%2），只读时无法把它移开：按商品条码卖货会说“还没有进过货”；"
    "数据文件夹可以写入时请重新启动程序，它会被移开并保留。";
// Told at start when fewer than kFewNumbersLeft (stock_worth.h) purchase or sale numbers are
// left; each is followed by how many are left and what to do.
// Followed by kHowToStartNewStockBook (stock_book.h).
inline constexpr char kFewPurchaseNumbersMessage[] =
    "可用的进货号只剩 %1 个：每个进货号只能录入一次，最大为 32767。";
// Followed by kHowToStartNewSalesBook (sales_book.h).
inline constexpr char kFewSaleNumbersMessage[] =
    "可用的销售号只剩 %1 个，用完后柜台无法再记录销售。";

// Told at every start while a data file is missing or shorter than its copy in a kept backup,
// before the day's backup is made (which keeps that copy): %1 the file's name, %2 its records,
// %3 its bytes.
inline constexpr char kDataFileMissingMessage[] = "数据文件 %1 不见了。";
inline constexpr char kDataFileShorterMessage[] =
    "数据文件 %1 只有 %2 条记录（%3 字节），比备份短。";
// %1 the day of the newest backup that holds more, %2 its records of the file, %3 its bytes.
inline constexpr char kBackupHoldsMessage[] = "备份（%1）中有 %2 条记录（%3 字节）。";
// Told at the start while "backups/" holds day folders dated after today: %1 those days.
inline constexpr char kBackupsAfterTodayMessage[] =
    "备份文件夹中有日期在今天之后的备份：%1。电脑的时钟曾经调快了，或者现在调慢了；"
    "请核对电脑的日期和时间。今天的备份照常进行。";
// %1 the backup's day.
inline constexpr char kRestoreAdviceMessage[] =
    "如果这不是有意恢复或换上的文件，请退出 Korvane，再运行下面的命令用这个备份恢复：\n"
    "korvane --restore %1";

struct StartOutcome {
  bool mayRun = false;
  // The folder can be read but not written: nothing is created or written in it (no lock file,
  // no journal, no backup), and the store is to be made read-only.
  bool readOnly = false;
  std::unique_ptr<FileLock> lock;  // held for the whole run; null when read-only or missing
};

// Prepares dataFolder for this run, telling the clerk through showMessage what went wrong or
// what was undone:
//   - the folder cannot be created: the error is shown and the run goes on without it (each
//     screen's Load then says that the path is not found; the menu works);
//   - the folder cannot be written (FileSystem::canWriteIn): readOnly, mayRun, and
//     kReadOnlyStartMessage shown once (with kReadOnlyPressLeft when a journal is left,
//     kReadOnlyRestoreLeft when a restore was left half done, and a table of product codes that
//     is not whole); no lock is taken and no journal or plan looked into;
//   - another Korvane holds the lock: kAlreadyRunningMessage, and mayRun is false;
//   - the lock cannot be taken at all: the error is shown, and mayRun is false, since two
//     programs must never write the same files;
//   - what an earlier run left half done is settled by the settle step (takeLockAndSettle,
//     settle.h), in its one order, and each line it tells (toldOf) shown in a box of its own:
//     a restore's or new sales book's plan finished, undone or set aside (should settling it be
//     refused, the error is shown and mayRun is false: the data files may come from two sides,
//     and no press may write them so); then a cut-off press undone, or its journal set aside;
//     then a sales book left unfinished closed, dropped or kept. A refused call in the press's
//     stage (the book then waits for the next start) or the book's is shown and the run goes
//     on, taking presses;
//   - a table of product codes that is not whole is set aside (setAsideDamagedProductCodes) and
//     kDamagedProductCodesSetAsideMessage shown, once the press's stage has settled (a journal
//     that stays may still put the table back); at a read-only start it is told with the start's
//     message (kDamagedProductCodesReadOnlyMessage) and left where it is;
//   - a data file is missing or shorter than its copy in a kept backup that a restore would take
//     (dataFilesShortOfBackups): one message names each such file, what the backup holds of it,
//     and `korvane --restore <day>`.
StartOutcome prepareDataFolder(FileSystem& fileSystem, const std::string& dataFolder,
                               const Clock& clock);

// Tells the clerk, in one message box, when fewer than kFewNumbersLeft purchase numbers or sale
// numbers are left; says nothing otherwise, nor when the files cannot be read (each screen's
// Load then says why).
void tellOfNumbersRunningLow(FileSystem& fileSystem, const std::string& dataFolder);

// Makes the store keep what the start decided: read-only, or every writing press checked
// against the lock the start took.
void applyStart(const StartOutcome& start, Store& store);

}  // namespace korvane
