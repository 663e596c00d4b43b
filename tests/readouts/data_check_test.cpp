// The check of a data folder: what it finds in a folder in place of a data file, a folder that
// is not there and records past the last record number. Its report, on a clean and on a damaged
// folder, is tested beside the command line (tests/app/readout_texts_test.cpp).
#include "readouts/data_check.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "press/journal.h"
#include "support/data_folder.h"
#include "support/faulty_file_system.h"

namespace korvane {
namespace {

using testing::Bytes;
using testing::Call;
using testing::DataFolder;
using testing::FaultyFileSystem;
using testing::fromHex;
using testing::readBytes;
using testing::record;
using testing::recordBytes;
using testing::writeBytes;

TEST(DataCheckTest, AFolderInPlaceOfADataFileCannotBeReadAndAMissingFolderStaysMissing) {
  DataFolder folder;
  std::filesystem::create_directory(folder.salesPath());
  const DataFolderCheck check = checkDataFolder(posixFileSystem(), folder.path());
  EXPECT_TRUE(check.anythingFound());
  ASSERT_TRUE(check.sales.unreadable);
  EXPECT_EQ(check.sales.unreadable->systemText(), kNotAPlainFile);

  const std::string missing = folder.file("nowhere/korvane");
  const DataFolderCheck none = checkDataFolder(posixFileSystem(), missing);
  EXPECT_TRUE(none.anythingFound()) << "a folder that is not there holds no books to trust";
  EXPECT_FALSE(none.folderThere);
  EXPECT_FALSE(std::filesystem::exists(folder.file("nowhere")));
}

TEST(DataCheckTest, RecordsPastTheLastRecordNumberAreReported) {
  DataFolder folder;
  writeBytes(folder.stockPath(), {});
  testing::truncateTo(folder.stockPath(), (kMaxRecordNumber + 2) * kRecordSize);
  const DataFolderCheck check = checkDataFolder(posixFileSystem(), folder.path());
  EXPECT_TRUE(check.anythingFound());
  EXPECT_TRUE(check.stock.goodsNoMismatches.empty()) << "zero records are gaps";
  EXPECT_EQ(check.stock.shape.wholeRecords, std::uint64_t{kMaxRecordNumber} + 2);
}

}  // namespace
}  // namespace korvane
