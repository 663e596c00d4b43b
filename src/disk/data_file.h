// The two data files of the data folder: the stock file and the sales file, and their names.
#pragma once

#include <array>
#include <cstddef>

namespace korvane {

enum class DataFile { Stock, Sales };

// Both files, the stock file first: the order every pass over the two files keeps.
inline constexpr std::array<DataFile, 2> kDataFiles = {DataFile::Stock, DataFile::Sales};

// "data1.dat" for the stock file, "dat2.dat" for the sales file.
constexpr const char* dataFileName(DataFile file) {
  return file == DataFile::Stock ? "data1.dat" : "dat2.dat";
}

// 0 for the stock file, 1 for the sales file: a file's place in a pair kept for both files.
constexpr std::size_t dataFileIndex(DataFile file) {
  return file == DataFile::Stock ? 0 : 1;
}

}  // namespace korvane
