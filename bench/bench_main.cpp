// The benchmarks' main: runs them as Google Benchmark's own main does, then prints the table of
// ratios that tell where the program stands against its floors, each with its target and whether
// it holds, and writes the same table, `name ratio target` a line, to the file given.
//
//   korvane_bench [--ratios=FILE] [--start=HYPERFINE_JSON] [benchmark options]
//
// Ratios are of the medians of the repetitions (make bench runs five), or of the single figure of
// a run without repetitions. The start figures come from hyperfine's JSON export of the program
// and of the empty window (make bench runs it first); without it the start row is left out.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace {

// Each benchmark's real time in milliseconds and its counters, by name.
struct Figures {
  std::map<std::string, double> ms;
  std::map<std::string, std::map<std::string, double>> counters;

  std::optional<double> time(const std::string& name) const {
    const auto it = ms.find(name);
    return it == ms.end() ? std::nullopt : std::optional(it->second);
  }
  std::optional<double> counter(const std::string& name, const std::string& counter) const {
    const auto it = counters.find(name);
    if (it == counters.end()) return std::nullopt;
    const auto c = it->second.find(counter);
    return c == it->second.end() ? std::nullopt : std::optional(c->second);
  }
};

// The console's report as usual, and each figure kept: the median where there are repetitions.
class KeepingReporter : public benchmark::ConsoleReporter {
 public:
  explicit KeepingReporter(Figures& figures) : figures_(figures) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
      if (!median && !single) continue;
      const std::string name = run.run_name.str();
      figures_.ms[name] =
          run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e3;
      for (const auto& [counter, value] : run.counters) figures_.counters[name][counter] = value;
    }
  }

 private:
  Figures& figures_;
};

// The mean time in milliseconds of each command of a hyperfine JSON export, in order.
std::vector<double> hyperfineMeans(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  const std::string json = text.str();
  std::vector<double> means;
  for (std::size_t at = json.find("\"mean\""); at != std::string::npos;
       at = json.find("\"mean\"", at + 1)) {
    const std::size_t colon = json.find(':', at);
    if (colon == std::string::npos) break;
    means.push_back(std::strtod(json.c_str() + colon + 1, nullptr) * 1e3);
  }
  return means;
}

struct Row {
  std::string name;
  double value;
  std::optional<double> target;  // at most; none for a figure shown for information
};

std::vector<Row> ratioRows(const Figures& f, const std::vector<double>& start) {
  std::vector<Row> rows;
  const auto add = [&](const std::string& name, std::optional<double> value,
                       std::optional<double> target) {
    if (value) rows.push_back({name, *value, target});
  };
  const auto ratio = [](std::optional<double> a, std::optional<double> b) -> std::optional<double> {
    if (!a || !b || *b <= 0) return std::nullopt;
    return *a / *b;
  };
  const auto sum = [](std::optional<double> a, std::optional<double> b) -> std::optional<double> {
    if (!a || !b) return std::nullopt;
    return *a + *b;
  };
  const std::optional<double> sync = f.time("BM_SyncFloor");
  for (const char* n : {"1000", "8000", "32767"}) {
    const std::string size = n;
    const std::optional<double> floor = f.time("BM_BareScanFloor/" + size);
    add("scan_vs_floor_" + size, ratio(f.time("BM_StoreScan/" + size), floor), 1.2);
    add("listing_press_vs_floor_" + size, ratio(f.time("BM_PressStockListing/" + size), floor),
        1.5);
    // A writing press against its floor run beside it in the same iterations: the system calls
    // made, the syncs among them and the CPU time, which a loaded disk does not stretch. The wall
    // time, against floors timed apart, is shown for information.
    for (const auto& [press, benchmark, floorScans] :
         {std::tuple{"sale", "BM_PressSaleOfOneRecord/", 1.0},
          std::tuple{"return", "BM_PressCounterReturn/", 2.0}}) {
      const std::string name = benchmark + size;
      const std::string row = std::string(press) + "_press_";
      add(row + "calls_vs_floors_" + size,
          ratio(f.counter(name, "calls"), f.counter(name, "floor_calls")), 1.1);
      add(row + "syncs_vs_floors_" + size,
          ratio(f.counter(name, "syncs"), f.counter(name, "floor_syncs")), 1.0);
      add(row + "cpu_vs_floors_" + size,
          ratio(f.counter(name, "cpu_ms"), f.counter(name, "floor_cpu_ms")), 1.2);
      add(row + "wall_vs_floors_" + size,
          ratio(f.time(name), sum(floor ? std::optional(floorScans * *floor) : std::nullopt, sync)),
          std::nullopt);
    }
  }
  // A sale by the maker's code, its table of a code for every short barcode read and checked at
  // the press, against the same sale by the short barcode: the look-up must not be felt.
  for (const auto& [row, counter] : {std::pair{"code_sale_vs_short_sale_cpu", "cpu_ms"},
                                     std::pair{"code_sale_vs_short_sale_calls", "calls"}})
    add(row,
        ratio(f.counter("BM_PressSaleWithFullTableOfCodes/product_code", counter),
              f.counter("BM_PressSaleWithFullTableOfCodes/short_barcode", counter)),
        1.2);
  add("code_sale_vs_short_sale_wall",
      ratio(f.time("BM_PressSaleWithFullTableOfCodes/product_code"),
            f.time("BM_PressSaleWithFullTableOfCodes/short_barcode")),
      1.2);
  add("printing_vs_floor",
      ratio(f.time("BM_PrintStockListingLines"), f.time("BM_BareScanFloor/32767")), 0.25);
  add("repaint_after_print_32767_vs_10",
      ratio(f.time("BM_RepaintScreenAfterPrint/32767"), f.time("BM_RepaintScreenAfterPrint/10")),
      1.3);
  add("repaint_unchanged_32767_vs_10",
      ratio(f.time("BM_RepaintScreen/32767"), f.time("BM_RepaintScreen/10")), 1.5);
  // One day's takings reads the day's copy, the one before it (each checked against its manifest)
  // and the sales file: a handful of whole reads, never one per day kept.
  add("takings_one_day_of_200_vs_file_read",
      ratio(f.time("BM_TakingsOfOneDayAmong200"), f.time("BM_WholeSalesFileRead")), 8);
  add("listing_bytes_per_line", f.counter("BM_PressStockListing/32767", "bytes_per_line"), 64);
  add("listing_resident_MB",
      f.counter("BM_ResidentMemoryOfStockListing/iterations:1", "listing_MB"), 5);
  if (start.size() >= 2) add("start_over_empty_window_ms", start[0] - start[1], 100);
  add("printing_line_by_line_vs_floor",
      ratio(f.time("BM_PrintStockListingLineByLine"), f.time("BM_BareScanFloor/32767")),
      std::nullopt);
  add("scan_vs_whole_file_read", ratio(f.time("BM_StoreScan/32767"), f.time("BM_WholeFileDecode")),
      std::nullopt);
  add("scan_vs_sqlite", ratio(f.time("BM_StoreScan/32767"), f.time("BM_SqliteSelectByMakerCode")),
      std::nullopt);
  return rows;
}

void printTable(const std::vector<Row>& rows, std::FILE* out) {
  std::fprintf(out, "\n%-36s %10s %8s  %s\n", "ratio", "measured", "target", "holds");
  for (const Row& row : rows) {
    if (row.target)
      std::fprintf(out, "%-36s %10.3f %8.3g  %s\n", row.name.c_str(), row.value, *row.target,
                   row.value <= *row.target ? "yes" : "NO");
    else
      std::fprintf(out, "%-36s %10.3f %8s  (for information)\n", row.name.c_str(), row.value, "-");
  }
}

void writeRatios(const std::vector<Row>& rows, const std::string& path) {
  std::ofstream out(path, std::ios::trunc);
  for (const Row& row : rows) {
    out << row.name << ' ' << row.value << ' ';
    if (row.target)
      out << *row.target;
    else
      out << '-';
    out << '\n';
  }
}

// Takes `--name=value` out of the arguments, for the benchmark library not to see it.
std::optional<std::string> takeOption(int& argc, char** argv, const char* name) {
  const std::string prefix = std::string("--") + name + "=";
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], prefix.c_str(), prefix.size()) != 0) continue;
    std::string value = argv[i] + prefix.size();
    for (int j = i; j + 1 < argc; ++j) argv[j] = argv[j + 1];
    --argc;
    return value;
  }
  return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
  const std::optional<std::string> ratiosPath = takeOption(argc, argv, "ratios");
  const std::optional<std::string> startPath = takeOption(argc, argv, "start");
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  Figures figures;
  KeepingReporter reporter(figures);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  const std::vector<Row> rows =
      ratioRows(figures, startPath ? hyperfineMeans(*startPath) : std::vector<double>{});
  printTable(rows, stdout);
  if (ratiosPath) writeRatios(rows, *ratiosPath);
  return 0;
}
