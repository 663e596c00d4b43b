// The new stock book as the desktop's action starts it (开始新的库存账本), as the new sales book's
// (new_sales_book_dialog.h): a dialog to confirm, whose default is 取消, then the result or the
// refusal in a message box. From a terminal the same verb prints (command_line.h).
#pragma once

#include <string>

#include "base/clock.h"
#include "disk/file.h"

namespace korvane {

// The confirmation's text, with %1 for the stock file's records and %2 for those it would keep,
// and its button.
inline constexpr char kNewStockBookQuestion[] =
    "开始新的库存账本：现在的库存文件（%1 条记录）连同此刻的销售文件和商品条码表，会完整地保存到"
    "数据文件夹的 backups/stock-books 中，永远保留；然后库存文件只留下还要用的 %2 "
    "条记录（还有库存的，和每个卖完的条码的最后一条），重新编号为 1、2、3……。销售文件不变。\n\n"
    "开始之前请先退出 Korvane。要开始新的库存账本吗？";
inline constexpr char kNewStockBookAccept[] = "开始新的库存账本";

// The result: %1 the old records, %2 the folder, %3 the records kept, %4 the next purchase
// number, %5 the CSV of old and new purchase numbers.
inline constexpr char kNewStockBookDone[] =
    "已开始新的库存账本：旧的库存文件（%1 条记录）完整地保存在\n%2\n"
    "库存文件留下 %3 条记录，下一个进货号是 %4。新旧进货号的对照在\n%5";

// Whether the arguments ask for the new stock book alone, started from the desktop's action
// (startedAsTheDesktopsAction).
bool startedAsTheDesktopsNewStockBook(int argc, char** argv);

// Asks the clerk, starts the new stock book (runNewStockBook) when the clerk agrees, and shows
// the result or the refusal. Needs a QApplication. Returns 0 when the book was closed, 1
// otherwise.
int newStockBookFromTheDesktop(FileSystem& fileSystem, const std::string& dataFolder,
                               const Clock& clock);

}  // namespace korvane
