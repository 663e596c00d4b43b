// The report lines on a real screen: printing the stock listing of the largest stock file, its
// lines made beforehand, and one repaint of a screen that holds that many lines beside one that
// holds a handful, both when nothing has changed since the last paint and just after a print.
// Printing is measured against the bare scan floor of store_bench.cpp, the repaints against each
// other: a repaint of what has not changed copies the area's rendered layer, however many lines
// are held or in view; the first one after a print draws the lines in view, not the lines held.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <QScrollBar>
#include <cstdio>
#include <memory>
#include <vector>

#include "bench_fixture.h"
#include "press/store.h"
#include "report/report_line.h"
#include "report/report_lines.h"
#include "screen_fixture.h"
#include "screens/stocktaking.h"

namespace korvane::bench {
namespace {

// The zoned record lines of every record of the largest stock file, as the stock listing gives
// them to its window.
const ReportLines& stockListingOutcomeLines() {
  static const ReportLines lines = [] {
    Store store(largestStockFolder());
    store.openChannel(kStocktakingStockChannel, DataFile::Stock);
    StocktakingState state;
    return stockListing(store, state).lines;
  }();
  return lines;
}

// The same lines one by one, as ReportLine values.
const std::vector<ReportLine>& stockListingLines() {
  static const std::vector<ReportLine> lines = stockListingOutcomeLines();
  return lines;
}

// The 32767 lines printed onto a screen just loaded as the stock listing's window prints them
// once its scan is done, in one printLines. The repaint that follows, once the press has
// returned, is BM_RepaintScreen's.
void BM_PrintStockListingLines(benchmark::State& state) {
  const ReportLines& lines = stockListingOutcomeLines();
  std::unique_ptr<ScreenOnBench> screen;
  for (auto _ : state) {
    ReportArea& report = screenJustLoaded(state, screen).report();
    report.printLines(lines);
  }
  if (screen->report().lineCount() != kMaxRecordNumber)
    state.SkipWithError("not every line was printed");
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(lines.size()));
}
BENCHMARK(BM_PrintStockListingLines)->Unit(benchmark::kMillisecond);

// The same lines printed one printLine each, for information: what a line costs that its
// window prints alone.
void BM_PrintStockListingLineByLine(benchmark::State& state) {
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
BENCHMARK(BM_PrintStockListingLineByLine)->Unit(benchmark::kMillisecond);

// One synchronous repaint of the whole screen: the report area, and with it everything above it,
// the scroll bar and the window's controls. (The window's own repaint paints nothing here: the
// area covers it and paints all its pixels, so the window counts as hidden.)
void repaintWholeScreen(ScreenOnBench& screen) {
  screen.report().repaint();
}

// Prints the first `lineCount` lines of the listing on the screen.
void printListingLines(ScreenOnBench& screen, std::size_t lineCount) {
  const std::vector<ReportLine>& lines = stockListingLines();
  for (std::size_t i = 0; i < lineCount; ++i) screen.report().printLine(lines[i % lines.size()]);
}

void countLines(benchmark::State& state, const ReportArea& report) {
  state.counters["lines_held"] = report.lineCount();
  state.counters["lines_painted"] = report.layer().linesDrawnLast();
}

// One repaint of the whole screen holding the first `lineCount` lines of the listing, scrolled to
// the top, when nothing has changed since the screen was last painted: the clerk's screen
// uncovered or restored.
void repaintScreenHolding(benchmark::State& state, ScreenOnBench& screen, std::size_t lineCount) {
  printListingLines(screen, lineCount);
  screen.settle();  // the paint that follows the press, which draws the layer
  for (auto _ : state) repaintWholeScreen(screen);
  countLines(state, screen.report());
  if (screen.report().layer().linesDrawnLast() != 0)
    state.SkipWithError("the repaint drew lines anew, though nothing had changed");
}

// Holding 10 lines, and holding 32767: a repaint of what has not changed copies the layer.
void BM_RepaintScreen(benchmark::State& state) {
  ScreenOnBench screen;
  repaintScreenHolding(state, screen, static_cast<std::size_t>(state.range(0)));
}
BENCHMARK(BM_RepaintScreen)->Arg(10)->Arg(kMaxRecordNumber)->Unit(benchmark::kMicrosecond);

// One more line printed where the clerk sees it, then one repaint of the whole screen: the first
// paint after a print, which draws into the layer the line printed and, where the view was scrolled
// on to it, the band the scroll uncovered, with the rows beside them that the lines' ink reaches,
// then copies the layer to the screen. (Where the layer cannot follow the print, it is drawn anew
// with every line in view; lines_painted shows which.) A screen holding 10 lines has room for the
// line, and is brought back to its 10 lines before each iteration, outside the timing. On a screen
// holding 32767, scrolled to its end, the line lands below the bottom edge and the view is scrolled
// on to it, as the clerk does to read it; that screen holds one line more at each iteration.
void BM_RepaintScreenAfterPrint(benchmark::State& state) {
  const std::vector<ReportLine>& lines = stockListingLines();
  const auto lineCount = static_cast<std::size_t>(state.range(0));
  ScreenOnBench screen;
  ReportArea& report = screen.report();
  QScrollBar& bar = *report.scrollBar();
  printListingLines(screen, lineCount);
  bar.setValue(bar.maximum());
  screen.settle();
  const bool hasRoom =
      report.page().contentHeight() + report.page().lineHeight() <= report.height();
  for (auto _ : state) {
    if (hasRoom) {
      state.PauseTiming();
      report.clearReport();
      printListingLines(screen, lineCount);
      repaintWholeScreen(screen);
      state.ResumeTiming();
    }
    report.printLine(lines[std::size_t(report.lineCount()) % lines.size()]);
    bar.setValue(bar.maximum());
    repaintWholeScreen(screen);
  }
  countLines(state, report);
  if (report.layer().linesDrawnLast() == 0)
    state.SkipWithError("the repaint after the print drew no line");
}
BENCHMARK(BM_RepaintScreenAfterPrint)
    ->Arg(10)
    ->Arg(kMaxRecordNumber)
    ->Unit(benchmark::kMicrosecond);

// Holding just the lines that fill the screen from top to bottom: what the screen of 32767 lines
// shows, without the lines below the view and the scroll bar that they bring. Nothing changed, as
// for BM_RepaintScreen.
void BM_RepaintScreenOfOneScreenful(benchmark::State& state) {
  ScreenOnBench screen;
  const ReportArea& report = screen.report();
  const int lineHeight = report.page().lineHeight();
  const auto screenful = static_cast<std::size_t>((report.height() + lineHeight - 1) / lineHeight);
  repaintScreenHolding(state, screen, screenful);
}
BENCHMARK(BM_RepaintScreenOfOneScreenful)->Unit(benchmark::kMicrosecond);

// The process's resident memory in bytes, from /proc/self/statm.
double residentBytes() {
  long pages = 0, resident = 0;
  if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(statm);
  }
  return double(resident) * double(::sysconf(_SC_PAGESIZE));
}

// What a screen holding a full stock listing keeps resident beyond the screen just loaded: the
// listing pressed and its lines in view painted, as the clerk sees them. Memory freed before the
// screen is loaded goes back to the system first, so that what the listing takes shows.
void BM_ResidentMemoryOfStockListing(benchmark::State& state) {
  Store store(largestStockFolder());
  store.openChannel(kStocktakingStockChannel, DataFile::Stock);
  StocktakingState listing;
  std::unique_ptr<ScreenOnBench> screen;
  double added = 0;
  for (auto _ : state) {
    state.PauseTiming();
    screen.reset();
    ::malloc_trim(0);
    screen = std::make_unique<ScreenOnBench>();
    const double loaded = residentBytes();
    state.ResumeTiming();
    screen->report().printLines(stockListing(store, listing).lines);
    screen->settle();
    added = residentBytes() - loaded;
  }
  state.counters["listing_MB"] = added / (1024.0 * 1024.0);
}
BENCHMARK(BM_ResidentMemoryOfStockListing)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace korvane::bench
