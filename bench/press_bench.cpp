// One press of each screen operation on the largest files, from the operation's first read to its
// last line printed on a real screen: the stock listing, a search that finds nothing, a sale from
// the one record that holds a barcode, and a counter return. Each is measured against the bare
// scan floor of store_bench.cpp, in the same run.
//
// The sale and the return wait on the disk, which other programs' writes can hold up many times
// over: their wall time says more of the machine than of the code. So each also runs its floor
// (its bare scans and the sync floor, on its own files) in the same iteration, and the two are
// compared on what the thread does (thread_work.h): the system calls made, the syncs among them,
// and the CPU time.
//
// The sale and the return write and sync. They work on copies of the largest files in a folder
// of their own, and after each press, outside the timing, the records it changed get their old
// bytes back, the sales file its old length, both files are synced and saleCounter is put back,
// so every press finds the same files and the next press's syncs carry only its own writes.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench_fixture.h"
#include "disk/data_folder.h"
#include "press/store.h"
#include "records/conversions.h"
#include "records/product_code.h"
#include "records/product_code_table.h"
#include "report/press_outcome.h"
#include "screen_fixture.h"
#include "screens/counter_return.h"
#include "screens/counter_sale.h"
#include "screens/goods_search.h"
#include "screens/stocktaking.h"
#include "thread_work.h"

namespace korvane::bench {
namespace {

// The stock record the sale and the return act on in a file of `records`: the one just past the
// middle, which holds some pieces at every size measured. Its barcode is held by no other record of
// either file, since stockRecordOfBench gives every record number a barcode of its own.
int actedOnRecordOf(int records) {
  return records / 2 + 1;
}

// Every file size the presses are measured at.
void atEverySize(benchmark::internal::Benchmark* b) {
  for (int records : kBenchSizes) b->Arg(records);
}

Text barcodeText(int recordNumber) {
  return fromUtf8(std::to_string(stockRecordOfBench(recordNumber).barcode));
}

// What the screen's window does with a press's outcome: prints its lines in order. (Its message,
// if any, waits for the clerk in a message box, and is left out.)
void printOutcome(ReportArea& report, const PressOutcome& outcome) {
  report.printLines(outcome.lines);
}
// The same for an outcome the window is given to keep, as the stocktaking screen's is.
void printOutcome(ReportArea& report, PressOutcome&& outcome) {
  report.printLines(std::move(outcome.lines));
}

// A data folder for one benchmark that writes: the stock file of `records` records and the first
// `salesRecords` records of the sales file of as many, copied; removed with the object.
class PressFolder {
 public:
  PressFolder(int records, int salesRecords) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "korvane-press-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
    for (DataFile file : {DataFile::Stock, DataFile::Sales})
      std::filesystem::copy_file(dataFileIn(stockFolderOf(records), file), pathOf(file));
    std::filesystem::resize_file(pathOf(DataFile::Sales),
                                 static_cast<std::uintmax_t>(salesRecords) * kRecordSize);
  }
  ~PressFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  PressFolder(const PressFolder&) = delete;
  PressFolder& operator=(const PressFolder&) = delete;

  const std::string& path() const { return path_; }
  std::string pathOf(DataFile file) const { return dataFileIn(path_, file); }

 private:
  std::string path_;
};

// Puts a data file back as it was when the object was made: the bytes of the records named and
// the file's length, synced. Plain system calls beside the store, which caches nothing.
class FileRestorer {
 public:
  FileRestorer(const std::string& path, std::vector<int> recordNumbers)
      : fd_(::open(path.c_str(), O_RDWR | O_CLOEXEC)), recordNumbers_(std::move(recordNumbers)) {
    if (fd_ < 0) throw std::runtime_error("cannot open " + path);
    length_ = ::lseek(fd_, 0, SEEK_END);
    for (int n : recordNumbers_) {
      RecordBytes bytes;
      if (::pread(fd_, bytes.data(), bytes.size(), offsetOf(n)) != ssize_t(bytes.size()))
        throw std::runtime_error("cannot read a record of " + path);
      kept_.push_back(bytes);
    }
  }
  ~FileRestorer() { ::close(fd_); }
  FileRestorer(const FileRestorer&) = delete;
  FileRestorer& operator=(const FileRestorer&) = delete;

  void restore() {
    for (std::size_t i = 0; i < kept_.size(); ++i)
      if (::pwrite(fd_, kept_[i].data(), kept_[i].size(), offsetOf(recordNumbers_[i])) !=
          ssize_t(kept_[i].size()))
        throw std::runtime_error("cannot restore a record");
    if (::ftruncate(fd_, length_) != 0 || ::fdatasync(fd_) != 0)
      throw std::runtime_error("cannot restore a file");
  }

 private:
  static off_t offsetOf(int recordNumber) { return off_t(recordNumber - 1) * off_t(kRecordSize); }

  int fd_;
  off_t length_ = 0;
  std::vector<int> recordNumbers_;
  std::vector<RecordBytes> kept_;
};

// What a benchmark of a writing press works on: a PressFolder, the store over it with the
// screen's two channels open, a screen to print on, and the way back to the files as they were:
// the acted-on stock record, the sales records named and the sales file's length.
class WritingPressBench {
 public:
  WritingPressBench(int records, int salesRecords, int stockChannel, int salesChannel,
                    std::vector<int> salesRecordsChanged)
      : folder_(records, salesRecords),
        stockBack_(folder_.pathOf(DataFile::Stock), {actedOnRecordOf(records)}),
        salesBack_(folder_.pathOf(DataFile::Sales), std::move(salesRecordsChanged)),
        store_(folder_.path()) {
    store_.openChannel(stockChannel, DataFile::Stock);
    store_.openChannel(salesChannel, DataFile::Sales);
  }

  Store& store() { return store_; }
  ScreenOnBench& screen() { return screen_; }
  const PressFolder& folder() const { return folder_; }

  // Both files put back and synced, the screen cleared and its repaints done; for the paused
  // part of an iteration.
  void putBack() {
    stockBack_.restore();
    salesBack_.restore();
    screen_.report().clearReport();
    screen_.settle();
  }

 private:
  PressFolder folder_;
  FileRestorer stockBack_;
  FileRestorer salesBack_;
  Store store_;
  ScreenOnBench screen_;
};

// The floor of a writing press on its own files: the bare scan of each file it scans and the sync
// floor of a press that changes one record in each file, run in the paused part of the press's
// iteration, so that the press and its floor meet the same machine.
class FloorBeside {
 public:
  FloorBeside(const PressFolder& folder, std::initializer_list<DataFile> scanned)
      : folder_(folder.path()),
        stock_(openAsTheStoreDoes(folder.pathOf(DataFile::Stock), O_RDWR)),
        sales_(openAsTheStoreDoes(folder.pathOf(DataFile::Sales), O_RDWR)),
        journalBytes_(journalBytesOf(2, 2)) {
    for (DataFile file : scanned) scanned_.push_back(file == DataFile::Stock ? stock_ : sales_);
  }
  ~FloorBeside() {
    ::close(stock_);
    ::close(sales_);
  }
  FloorBeside(const FloorBeside&) = delete;
  FloorBeside& operator=(const FloorBeside&) = delete;

  void run() const {
    for (int fd : scanned_) benchmark::DoNotOptimize(bareScanFloor(fd));
    syncFloor(folder_, {stock_, sales_}, journalBytes_);
  }

 private:
  std::string folder_;
  int stock_;
  int sales_;
  std::size_t journalBytes_;
  std::vector<int> scanned_;
};

// Times each press and its floor beside it, and gives the benchmark their work per press as
// counters: cpu_ms and floor_cpu_ms, and where the kernel lets them be counted, calls and
// floor_calls (system calls), syncs and floor_syncs.
class PressWork {
 public:
  void pressBegins() { begun_ = work_.now(); }
  void pressEnded() { PressAndFloor::add(sum_.press, work_.between(begun_, work_.now())); }
  void runFloor(const FloorBeside& floor) {
    const ThreadWork::Sample before = work_.now();
    floor.run();
    PressAndFloor::add(sum_.floor, work_.between(before, work_.now()));
  }

  void report(benchmark::State& state) const {
    const auto perPress = [](double value) {
      return benchmark::Counter(value, benchmark::Counter::kAvgIterations);
    };
    state.counters["cpu_ms"] = perPress(double(sum_.press.cpuNs) / 1e6);
    state.counters["floor_cpu_ms"] = perPress(double(sum_.floor.cpuNs) / 1e6);
    if (!work_.countsCalls()) return;
    state.counters["calls"] = perPress(double(sum_.press.calls));
    state.counters["floor_calls"] = perPress(double(sum_.floor.calls));
    state.counters["syncs"] = perPress(double(sum_.press.syncs));
    state.counters["floor_syncs"] = perPress(double(sum_.floor.syncs));
  }

 private:
  ThreadWork work_;
  ThreadWork::Sample begun_;
  PressAndFloor sum_;
};

// "库 存 盘 点" on a stocktaking screen just loaded: the scan of the stock file and its zoned
// record lines printed, one a record. Also what the report area holds for each line.
void BM_PressStockListing(benchmark::State& state) {
  const int records = int(state.range(0));
  Store store(stockFolderOf(records));
  store.openChannel(kStocktakingStockChannel, DataFile::Stock);
  StocktakingState listing;
  std::unique_ptr<ScreenOnBench> screen;
  for (auto _ : state) {
    ReportArea& report = screenJustLoaded(state, screen).report();
    printOutcome(report, stockListing(store, listing));
  }
  ReportArea& report = screen->report();
  if (report.lineCount() != records) state.SkipWithError("the listing did not print every record");
  screen->settle();  // the lines in view painted, as the clerk sees them
  // The page's lines and the shaped lines its layer keeps for painting.
  const std::size_t held = report.page().bytesHeld() + report.layer().bytesHeld();
  state.counters["bytes_per_line"] = double(held) / report.lineCount();
}
BENCHMARK(BM_PressStockListing)->Apply(atEverySize)->Unit(benchmark::kMillisecond);

// A goods search for a maker code that no record carries: the whole stock file scanned, no line,
// "已售完".
void BM_PressSearchWithNoMatch(benchmark::State& state) {
  Store store(largestStockFolder());
  store.openChannel(kSearchStockChannel, DataFile::Stock);
  SearchState search;
  ScreenOnBench screen;
  const Text absentMakerCode = fromUtf8(std::to_string(kMakerCodeCount + 1));
  PressOutcome outcome;
  for (auto _ : state) {
    outcome = searchByMakerCode(store, absentMakerCode, search);
    printOutcome(screen.report(), outcome);
  }
  if (!outcome.lines.empty() || outcome.message != kSoldOutMessage)
    state.SkipWithError("the search found something");
}
BENCHMARK(BM_PressSearchWithNoMatch)->Unit(benchmark::kMillisecond);

// Sells one piece of `barcode` at each iteration on the press's files (a sales file one record
// short of the stock file), the press timed and its floor run beside it, and the files and
// saleCounter put back after it.
void timeSalesOfOnePiece(benchmark::State& state, WritingPressBench& press, int records,
                         const Text& barcode) {
  const int storedSales = records - 1;
  Store& store = press.store();
  CounterSaleState sale;
  startSaleCounter(store, sale);  // the screen's Load
  const FloorBeside floor(press.folder(), {DataFile::Stock});
  PressWork work;
  bool soldOnce = true;
  for (auto _ : state) {
    work.pressBegins();
    const PressOutcome outcome = sell(store, {.barcode = barcode, .quantity = U"1"}, sale);
    printOutcome(press.screen().report(), outcome);
    work.pressEnded();

    state.PauseTiming();
    soldOnce = soldOnce && outcome.lines.size() == 1 && sale.saleCounter == records &&
               store.recordCount(kCounterSaleSalesChannel) == records;
    press.putBack();
    sale.saleCounter = std::int16_t(storedSales);
    work.runFloor(floor);
    state.ResumeTiming();
  }
  if (!soldOnce) state.SkipWithError("a press did not make exactly one sale");
  work.report(state);
}

// A sale of one piece of the barcode that one stock record holds: the stock file scanned, the
// sale record written as the last record of a sales file one record short of the stock file, the
// stock record written back, both through the journal and synced, and the sale's line printed.
void BM_PressSaleOfOneRecord(benchmark::State& state) {
  const int records = int(state.range(0));
  WritingPressBench press(records, records - 1, kCounterSaleStockChannel, kCounterSaleSalesChannel,
                          {});
  timeSalesOfOnePiece(state, press, records, barcodeText(actedOnRecordOf(records)));
}
BENCHMARK(BM_PressSaleOfOneRecord)->Apply(atEverySize)->Unit(benchmark::kMillisecond);

// A table of kMaxProductCodes EAN-13 codes, one for each short barcode, written into the folder as
// the stock-in leaves it; gives the code of `shortBarcode`. The codes are spread over the short
// barcodes as goods come in, not in their order, so the table's lines, in the order of the short
// barcodes, are not in the order of the codes.
ProductCode writeFullTableOfCodes(const PressFolder& folder, std::int16_t shortBarcode) {
  const auto codeOf = [](int k) {
    // 7919 is odd, so k * 7919 runs over every number below 32768 once.
    const std::string digits = std::to_string(690000000000LL + k * 7919 % 32768);
    for (char check = '0'; check <= '9'; ++check)
      if (const auto code = ProductCode::fromDigits(digits + check)) return *code;
    throw std::logic_error("no check digit");
  };
  ProductCodeTable table;
  for (int k = kFirstShortBarcode; k <= kLastShortBarcode; ++k)
    table.add(codeOf(k), static_cast<std::int16_t>(k));
  const std::string text = encodeProductCodeTable(table);
  std::ofstream out(DataFolder(folder.path()).productCodes(), std::ios::binary);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  if (!out) throw std::runtime_error("cannot write the table of product codes");
  return codeOf(shortBarcode);
}

// The sale of BM_PressSaleOfOneRecord at the largest files, beside a table that holds a code for
// every short barcode: the barcode box holds the maker's code of the goods, looked up in the table
// (read and checked whole at each press), or their short barcode, which reads no table. The two
// are compared in the ratio table.
void BM_PressSaleWithFullTableOfCodes(benchmark::State& state, bool byProductCode) {
  const int records = kMaxRecordNumber;
  WritingPressBench press(records, records - 1, kCounterSaleStockChannel, kCounterSaleSalesChannel,
                          {});
  const int actedOn = actedOnRecordOf(records);
  const ProductCode code =
      writeFullTableOfCodes(press.folder(), stockRecordOfBench(actedOn).barcode);
  timeSalesOfOnePiece(state, press, records,
                      byProductCode ? fromUtf8(code.digits()) : barcodeText(actedOn));
}
BENCHMARK_CAPTURE(BM_PressSaleWithFullTableOfCodes, short_barcode, false)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PressSaleWithFullTableOfCodes, product_code, true)
    ->Unit(benchmark::kMillisecond);

// A counter return of one piece of the barcode that one stock record and one sale record hold:
// both files scanned, the stock record raised and the sale record lowered, both through the
// journal and synced, and the return line and the number line printed.
void BM_PressCounterReturn(benchmark::State& state) {
  const int records = int(state.range(0));
  const int actedOn = actedOnRecordOf(records);
  WritingPressBench press(records, records, kCounterReturnStockChannel, kCounterReturnSalesChannel,
                          {actedOn});
  Store& store = press.store();
  CounterReturnState counterReturn;
  const Text barcode = barcodeText(actedOn);
  const GoodsRecord stockBefore = stockRecordOfBench(actedOn);
  const FloorBeside floor(press.folder(), {DataFile::Stock, DataFile::Sales});
  PressWork work;
  bool returnedOnce = true;
  for (auto _ : state) {
    work.pressBegins();
    const PressOutcome outcome =
        takeBack(store, {.barcode = barcode, .quantity = U"1"}, counterReturn).press;
    printOutcome(press.screen().report(), outcome);
    work.pressEnded();

    state.PauseTiming();
    GoodsRecord stockAfter;
    store.readRecord(kCounterReturnStockChannel, actedOn, stockAfter);
    returnedOnce = returnedOnce && outcome.lines.size() == 2 && outcome.message.empty() &&
                   stockAfter.quantity == stockBefore.quantity + 1;
    press.putBack();
    work.runFloor(floor);
    state.ResumeTiming();
  }
  if (!returnedOnce) state.SkipWithError("a press did not take back exactly one record");
  work.report(state);
}
BENCHMARK(BM_PressCounterReturn)->Apply(atEverySize)->Unit(benchmark::kMillisecond);

// The sync floor of the two writing presses above, in a folder like theirs: what a press that
// changes one record in each data file must do besides its scans (syncFloor).
void BM_SyncFloor(benchmark::State& state) {
  const PressFolder folder(kMaxRecordNumber, kMaxRecordNumber);
  const int stock = openAsTheStoreDoes(folder.pathOf(DataFile::Stock), O_RDWR);
  const int sales = openAsTheStoreDoes(folder.pathOf(DataFile::Sales), O_RDWR);
  for (auto _ : state) syncFloor(folder.path(), {stock, sales}, journalBytesOf(2, 2));
  ::close(stock);
  ::close(sales);
}
BENCHMARK(BM_SyncFloor)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace korvane::bench
