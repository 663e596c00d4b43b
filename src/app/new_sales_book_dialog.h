// The new sales book as the desktop's action starts it (开始新的销售账本): with a display and no
// terminal to print to, the clerk is asked to confirm in a dialog that says what will happen, and
// the result or the refusal is shown in a message box. From a terminal the same verb prints, as
// the other verbs do (command_line.h).
#pragma once

#include <string>

#include "base/clock.h"
#include "disk/file.h"

namespace korvane {

// The confirmation's text, with %1 for the sales the sales file holds, and its button.
inline constexpr char kNewSalesBookQuestion[] =
    "开始新的销售账本：现在的销售文件（%1 笔销售）连同此刻的库存文件，会完整地保存到数据文件夹"
    "的 backups/sales-books 中，永远保留；然后销售文件清空，销售号从 1 重新开始。库存不变。\n\n"
    "开始之前请先退出 Korvane。要开始新的销售账本吗？";
inline constexpr char kNewSalesBookAccept[] = "开始新的销售账本";

// The result, with %1 for the sales of the closed book and %2 for its folder.
inline constexpr char kNewSalesBookDone[] =
    "已开始新的销售账本：旧的销售账本（%1 笔销售）连同当时的库存文件完整地保存在\n%2\n"
    "下一笔销售的销售号是 1。";
// The refusals and failures are the verb's own, said in the same words from a terminal
// (refusalOf, sales_book_run.h).

// Whether the arguments ask for the new sales book alone, with a display to show boxes on
// (DISPLAY, WAYLAND_DISPLAY or QT_QPA_PLATFORM set) and neither standard input nor standard
// output a terminal: the program was started from the desktop's action.
bool startedAsTheDesktopsNewSalesBook(int argc, char** argv);

// The same for any verb the desktop's actions start (`option` as "--new-stock-book").
bool startedAsTheDesktopsAction(int argc, char** argv, const char* option);

// Asks the clerk, starts the new sales book (runNewSalesBook) when the clerk agrees, and shows
// the result or the refusal (showMessage). Needs a QApplication. Returns the exit status: 0 when
// the book was closed, 1 otherwise (the clerk said no, or it was refused). The book is named by
// `clock`'s time.
int newSalesBookFromTheDesktop(FileSystem& fileSystem, const std::string& dataFolder,
                               const Clock& clock);

}  // namespace korvane
