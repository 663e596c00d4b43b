// The day's takings asked for one day of a data folder that keeps 200 day folders of full sales
// files, against the floor of reading one full sales file whole: the days it does not need are
// never read, so the figure stays a few such reads however many days are kept.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "base/calendar_day.h"
#include "bench_fixture.h"
#include "readouts/takings.h"
#include "records/record_walk.h"

namespace korvane::bench {
namespace {

constexpr int kDaysKept = 200;

// The first day kept; today is the day after the last.
CalendarDay firstDayKept() {
  return CalendarDay{2026, 1, 1};
}

// The data folder of the largest files with kDaysKept day folders, each a copy of both files,
// made once per run.
const std::string& folderWithManyDays() {
  static const std::unique_ptr<detail::BenchDataFolder> folder = [] {
    auto made = std::make_unique<detail::BenchDataFolder>(kMaxRecordNumber);
    CalendarDay day = firstDayKept();
    for (int i = 0; i < kDaysKept; ++i, day = nextDay(day)) {
      const std::string dayFolder = DataFolder(made->path()).backupOfDay(calendarDayName(day));
      std::filesystem::create_directories(dayFolder);
      for (const DataFile file : kDataFiles)
        std::filesystem::copy_file(dataFileIn(made->path(), file), dataFileIn(dayFolder, file));
    }
    return made;
  }();
  return folder->path();
}

CalendarDay today() {
  CalendarDay day = firstDayKept();
  for (int i = 0; i < kDaysKept; ++i) day = nextDay(day);
  return day;
}

void BM_TakingsOfOneDayAmong200(benchmark::State& state) {
  const std::string& folder = folderWithManyDays();
  const CalendarDay day = today();
  for (auto _ : state) {
    const Takings takings = takingsOf(posixFileSystem(), folder, day, day, day);
    benchmark::DoNotOptimize(takings.sales);
  }
}
BENCHMARK(BM_TakingsOfOneDayAmong200)->Unit(benchmark::kMillisecond);

// The floor: one full sales file read whole, as each copy a day rests on is.
void BM_WholeSalesFileRead(benchmark::State& state) {
  const std::string path = dataFileIn(folderWithManyDays(), DataFile::Sales);
  for (auto _ : state) benchmark::DoNotOptimize(wholeRecordsOf(posixFileSystem(), path).size());
}
BENCHMARK(BM_WholeSalesFileRead)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace korvane::bench
