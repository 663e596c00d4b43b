#include "guards/stock_book_run.h"

namespace korvane {

NewStockBookRun runNewStockBook(FileSystem& fileSystem, const std::string& dataFolder,
                                const Clock& clock) {
  NewStockBookRun run;
  try {
    Settled settled;
    run.refused = settleBeforeABook(fileSystem, dataFolder, clock, settled);
    run.settledTold = toldOf(settled);
    if (run.refused != NewStockBookRun::Refused::No) return run;
    raiseBookError(settled);
    run.done = startNewStockBook(fileSystem, dataFolder, clock);
  } catch (const StoreError& error) {
    run.refused = NewStockBookRun::Refused::Failed;
    run.error = error;
  }
  return run;
}

// The step's own words for its refusals.
constexpr BookStepTexts kRefusalTexts = {
    .noDataFolder =
        KORVANE_TEXT("korvane", "还没有数据文件夹 %1：没有可以保存的库存。什么也没有改动。"),
    .failedAndLeft = KORVANE_TEXT(
        "korvane", "没有开始新的库存账本。\n%1\n下次启动 Korvane 时会完成或撤销已经开始的部分。"),
    .failedAndUnchanged = KORVANE_TEXT("korvane", "没有开始新的库存账本。\n%1\n库存文件没有改动。"),
};

Message refusalOf(const NewStockBookRun& run, FileSystem& fileSystem,
                  const std::string& dataFolder) {
  return refusalOf(run.refused, run.error, kRefusalTexts, fileSystem, dataFolder);
}

}  // namespace korvane
