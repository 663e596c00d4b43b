#include "guards/sales_book_run.h"

#include "disk/data_file.h"
#include "guards/settle.h"
#include "records/goods_record.h"

namespace korvane {

NewSalesBookRun runNewSalesBook(FileSystem& fileSystem, const std::string& dataFolder,
                                const Clock& clock) {
  NewSalesBookRun run;
  try {
    Settled settled;
    run.refused = settleBeforeABook(fileSystem, dataFolder, clock, settled);
    run.settledStep = settled.step;
    run.settledBook = settled.book;
    run.settledTold = toldOf(settled);
    if (run.refused != NewSalesBookRun::Refused::No) return run;
    raiseBookError(settled);
    run.done = startNewSalesBook(fileSystem, dataFolder, clock);
    for (const FileCopy& copy : run.done.copies)
      if (copy.file == DataFile::Sales) run.sales = copy.length / kRecordSize;
  } catch (const StoreError& error) {
    run.refused = NewSalesBookRun::Refused::Failed;
    run.error = error;
  }
  return run;
}

// The step's own words for its refusals.
constexpr BookStepTexts kRefusalTexts = {
    .noDataFolder =
        KORVANE_TEXT("korvane", "还没有数据文件夹 %1：没有可以保存的销售。什么也没有改动。"),
    .failedAndLeft = KORVANE_TEXT(
        "korvane", "没有开始新的销售账本。\n%1\n下次启动 Korvane 时会完成或撤销已经开始的部分。"),
    .failedAndUnchanged = KORVANE_TEXT("korvane", "没有开始新的销售账本。\n%1\n销售文件没有改动。"),
};

Message refusalOf(const NewSalesBookRun& run, FileSystem& fileSystem,
                  const std::string& dataFolder) {
  return refusalOf(run.refused, run.error, kRefusalTexts, fileSystem, dataFolder);
}

}  // namespace korvane
