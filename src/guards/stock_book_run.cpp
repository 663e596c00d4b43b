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

Message refusalOf(const NewStockBookRun& run, FileSystem& fileSystem,
                  const std::string& dataFolder) {
  switch (run.refused) {
    case NewStockBookRun::Refused::No:
      break;
    case NewStockBookRun::Refused::NoDataFolder:
      return Message::of(
          KORVANE_TEXT("korvane", "还没有数据文件夹 %1：没有可以保存的库存。什么也没有改动。"),
          dataFolder);
    case NewStockBookRun::Refused::Running:
    case NewStockBookRun::Refused::PressLeft:
    case NewStockBookRun::Refused::StepLeft:
      return refusalOf(run.refused, dataFolder);
    case NewStockBookRun::Refused::Failed: {
      bool stepLeft = true;
      try {
        stepLeft = halfDone(fileSystem, dataFolder).step;
      } catch (const StoreError&) {
        // Said as when the plan is left: the next start looks.
      }
      return Message::of(
          stepLeft ? KORVANE_TEXT("korvane",
                                  "没有开始新的库存账本。\n%1\n下次启动 Korvane "
                                  "时会完成或撤销已经开始的部分。")
                   : KORVANE_TEXT("korvane", "没有开始新的库存账本。\n%1\n库存文件没有改动。"),
          run.error->message());
    }
  }
  return {};
}

}  // namespace korvane
