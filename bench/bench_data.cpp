// Writes the benchmarks' two largest data files, of 32767 records each, into the folder given,
// for the start benchmark: the program is started over them.
//
//   korvane_bench_data FOLDER
#include <cstdio>
#include <exception>
#include <filesystem>

#include "bench_fixture.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: korvane_bench_data FOLDER\n");
    return 2;
  }
  using namespace korvane;
  try {
    std::filesystem::create_directories(argv[1]);
    const std::string folder = argv[1];
    bench::detail::writeRecordsFile(dataFileIn(folder, DataFile::Stock), kMaxRecordNumber,
                                    bench::stockRecordOfBench);
    bench::detail::writeRecordsFile(dataFileIn(folder, DataFile::Sales), kMaxRecordNumber,
                                    bench::saleRecordOfBench);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
  return 0;
}
