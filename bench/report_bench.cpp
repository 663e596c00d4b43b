// The report lines on a real screen: printing the stock listing of the largest stock file, its
// lines made beforehand, and one repaint of a screen that holds that many lines beside one that
// holds a handful. Printing is measured against the bare scan floor of store_bench.cpp, the
// repaints against each other: a repaint paints what is exposed, however many lines are held.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench_fixture.h"
#include "screen_fixture.h"
#include "screens/channels.h"
#include "screens/stocktaking.h"
#include "shell/report_line.h"
#include "store/store.h"

namespace korvane::bench {
namespace {

// The zoned record lines of every record of the largest stock file, as the stock listing makes
// them.
const std::vector<ReportLine>& stockListingLines() {
  static const std::vector<ReportLine> lines = [] {
    Store store(largestStockFolder());
    store.openChannel(kStocktakingStockChannel, DataFile::Stock);
    StocktakingState state;
    return stockListing(store, state).lines;
  }();
  return lines;
}

// printLine of each of the 32767 lines, in order, onto a screen just loaded, as the stock
// listing's press prints them once its scan is done. The repaint that follows, once the press
// has returned, is BM_RepaintScreen's.
void BM_PrintStockListingLines(benchmark::State& state) {
  const std::vector<ReportLine>& lines = stockListingLines();
  std::unique_ptr<ScreenOnBench> screen;
  for (auto _ : state) {
    ReportArea& report = screenJustLoaded(state, screen).report();
    for (const ReportLine& line : lines) report.printLine(line);
  }
  if (screen->report().lineCount() != kMaxRecordNumber)
    state.SkipWithError("not every line was printed");
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(lines.size()));
}
BENCHMARK(BM_PrintStockListingLines)->Unit(benchmark::kMillisecond);

// One synchronous repaint of the whole screen, report area and scroll bar included, holding the
// first `lineCount` lines of the listing, scrolled to the top.
void repaintScreenHolding(benchmark::State& state, ScreenOnBench& screen, std::size_t lineCount) {
  const std::vector<ReportLine>& lines = stockListingLines();
  for (std::size_t i = 0; i < lineCount; ++i) screen.report().printLine(lines[i]);
  screen.settle();
  for (auto _ : state) screen.window().repaint();
  state.counters["lines_held"] = static_cast<double>(lineCount);
  state.counters["lines_painted"] = screen.report().linesPaintedLast();
  if (screen.report().linesPaintedLast() == 0) state.SkipWithError("the repaint painted no line");
}

// Holding 10 lines, and holding 32767: a repaint paints the lines in view, not the lines held.
void BM_RepaintScreen(benchmark::State& state) {
  ScreenOnBench screen;
  repaintScreenHolding(state, screen, static_cast<std::size_t>(state.range(0)));
}
BENCHMARK(BM_RepaintScreen)->Arg(10)->Arg(kMaxRecordNumber)->Unit(benchmark::kMicrosecond);

// Holding just the lines that fill the screen from top to bottom: what the screen of 32767 lines
// paints, without the lines below the view and the scroll bar that they bring.
void BM_RepaintScreenOfOneScreenful(benchmark::State& state) {
  ScreenOnBench screen;
  const ReportArea& report = screen.report();
  const int lineHeight = report.page().lineHeight();
  const auto screenful = static_cast<std::size_t>((report.height() + lineHeight - 1) / lineHeight);
  repaintScreenHolding(state, screen, screenful);
}
BENCHMARK(BM_RepaintScreenOfOneScreenful)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace korvane::bench
