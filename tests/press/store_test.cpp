// The channel store over real files in a temporary data folder: what each operation leaves on
// disk byte for byte, what one channel sees of another's writes, how a scan meets a file that
// grows under it, and which error each misuse raises.
#include "press/store.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "base/store_error.h"
#include "support/data_folder.h"
#include "support/faulty_file_system.h"
#include "support/press_checks.h"
#include "support/read_only_file_system.h"

namespace korvane {
namespace {

using testing::Bytes;
using testing::DataFolder;
using testing::entriesOf;
using testing::fileExists;
using testing::junkRecord;
using testing::raisedError;
using testing::readBytes;
using testing::toHex;
using testing::writeBytes;

GoodsRecord goods(std::int16_t goodsNo, const Text& name = U"大米", std::int16_t quantity = 10) {
  return testing::record(goodsNo, name, 500, 12, quantity, 7, 4242);
}

// Bytes that differ from one offset to the next, so a write at the wrong offset shows.
Bytes patternBytes(std::size_t length) {
  Bytes bytes(length);
  for (std::size_t i = 0; i < length; ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + 3);
  return bytes;
}

std::string bytesOf(const GoodsRecord& record) {
  const RecordBytes bytes = encodeRecord(record);
  return toHex(Bytes(bytes.begin(), bytes.end()));
}

std::string hexRange(const Bytes& bytes, std::size_t from, std::size_t to) {
  return toHex(Bytes(bytes.begin() + from, bytes.begin() + to));
}

// The record numbers a scan visits.
std::vector<int> scannedNumbers(Store& store, int channel) {
  std::vector<int> visited;
  GoodsRecord working;
  scanRecords(store, channel, working, [&](int n, const GoodsRecord&) { visited.push_back(n); });
  return visited;
}

class StoreTest : public ::testing::Test {
 protected:
  DataFolder folder_;
  Store store_{folder_.path()};
};

// --- Opening, growing and scanning a file --------------------------------------------------------

TEST_F(StoreTest, OpeningAMissingFileCreatesItEmpty) {
  store_.openChannel(1, DataFile::Stock);
  store_.openChannel(6, DataFile::Sales);

  for (const std::string& path : {folder_.stockPath(), folder_.salesPath()}) {
    EXPECT_TRUE(fileExists(path)) << path;
    EXPECT_TRUE(readBytes(path).empty()) << path;
  }
  EXPECT_EQ(store_.recordCount(1), 0.0);
  EXPECT_EQ(store_.recordCount(6), 0.0);
  EXPECT_TRUE(scannedNumbers(store_, 1).empty());
}

TEST_F(StoreTest, OpeningAnExistingFileKeepsItsRecords) {
  folder_.writeStock({goods(1), goods(2, U"食用油")});
  store_.openChannel(1, DataFile::Stock);

  EXPECT_EQ(store_.recordCount(1), 2.0);
  GoodsRecord working;
  store_.readRecord(1, 2, working);
  EXPECT_EQ(working, goods(2, U"食用油"));
}

// Records between the old end and the record written read as zero records: every number 0 and a
// name of ten zero characters.
TEST_F(StoreTest, WritingPastTheEndGrowsTheFileWithZeroRecords) {
  for (const int recordNumber : {1, 5, kMaxRecordNumber}) {
    SCOPED_TRACE("record " + std::to_string(recordNumber));
    DataFolder folder;
    Store store(folder.path());
    store.openChannel(1, DataFile::Stock);

    store.writeRecord(1, recordNumber, goods(9));

    const Bytes bytes = readBytes(folder.stockPath());
    const std::size_t gapBytes = static_cast<std::size_t>(recordNumber - 1) * kRecordSize;
    ASSERT_EQ(bytes.size(), gapBytes + kRecordSize);
    EXPECT_TRUE(
        std::all_of(bytes.begin(), bytes.begin() + gapBytes, [](auto b) { return b == 0; }));
    EXPECT_EQ(hexRange(bytes, gapBytes, bytes.size()), bytesOf(goods(9)));
    EXPECT_EQ(store.recordCount(1), recordNumber);
    for (int n = 1; n < std::min(recordNumber, 5); ++n) {
      GoodsRecord working = junkRecord();
      store.readRecord(1, n, working);
      EXPECT_EQ(working, GoodsRecord{}) << "record " << n;
      EXPECT_EQ(working.name, Text(kNameChars, U'\0'));
    }
  }
}

TEST_F(StoreTest, WritingARecordChangesItsTwentyTwoBytesOnly) {
  for (const int recordNumber : {1, 3, 5}) {
    SCOPED_TRACE("record " + std::to_string(recordNumber));
    const Bytes before = patternBytes(5 * kRecordSize);
    writeBytes(folder_.stockPath(), before);
    store_.openChannel(1, DataFile::Stock);

    store_.writeRecord(1, recordNumber, goods(77, U"ABCDEFGHIJ"));

    const Bytes after = readBytes(folder_.stockPath());
    ASSERT_EQ(after.size(), 110u);
    const std::size_t from = static_cast<std::size_t>(recordNumber - 1) * kRecordSize;
    const std::size_t to = from + kRecordSize;
    EXPECT_EQ(hexRange(after, 0, from), hexRange(before, 0, from));
    EXPECT_EQ(hexRange(after, from, to), bytesOf(goods(77, U"ABCDEFGHIJ")));
    EXPECT_EQ(hexRange(after, to, after.size()), hexRange(before, to, before.size()));
    store_.closeChannel(1);
  }
}

// 30 bytes: one whole record and 8 bytes that belong to none. A scan that writes back every record
// it visits, as the selling screens do, neither reaches nor changes those 8 bytes.
TEST_F(StoreTest, APartialTrailingRecordIsNeverScanned) {
  Bytes before = patternBytes(30);
  writeBytes(folder_.stockPath(), before);
  store_.openChannel(1, DataFile::Stock);

  EXPECT_DOUBLE_EQ(store_.recordCount(1), 30.0 / 22.0);
  std::vector<int> visited;
  GoodsRecord working;
  scanRecords(store_, 1, working, [&](int n, GoodsRecord& record) {
    visited.push_back(n);
    record.quantity = 1;
    store_.writeRecord(1, n, record);
  });

  EXPECT_EQ(visited, std::vector<int>{1});
  const Bytes after = readBytes(folder_.stockPath());
  ASSERT_EQ(after.size(), 30u);
  EXPECT_EQ(hexRange(after, 22, 30), hexRange(before, 22, 30));
}

// No screen reads past the count, but a read that does gets the bytes there are and zeros after.
TEST_F(StoreTest, BytesPastTheEndReadAsZeros) {
  writeBytes(folder_.stockPath(), patternBytes(30));
  store_.openChannel(1, DataFile::Stock);

  GoodsRecord working = junkRecord();
  store_.readRecord(1, 2, working);
  RecordBytes expected{};
  const Bytes tail = patternBytes(30);
  std::copy(tail.begin() + 22, tail.end(), expected.begin());
  EXPECT_EQ(working, decodeRecord(expected));

  store_.readRecord(1, 3, working);
  EXPECT_EQ(working, GoodsRecord{});
  EXPECT_EQ(readBytes(folder_.stockPath()).size(), 30u);
}

// The stock file on the counter sale's channel 5 and the counter return's channel 8: nothing is
// cached on either, so each sees the other's writes at its next read and count.
TEST_F(StoreTest, AWriteThroughOneChannelIsWhatAnotherReadsNext) {
  folder_.writeStock({goods(1), goods(2)});
  store_.openChannel(5, DataFile::Stock);
  store_.openChannel(8, DataFile::Stock);
  GoodsRecord working;
  store_.readRecord(8, 2, working);

  store_.writeRecord(5, 2, goods(2, U"大米", 3));
  store_.readRecord(8, 2, working);
  EXPECT_EQ(working, goods(2, U"大米", 3));

  store_.writeRecord(8, 3, goods(3, U"酱油"));
  EXPECT_EQ(store_.recordCount(5), 3.0);
  store_.readRecord(5, 3, working);
  EXPECT_EQ(working, goods(3, U"酱油"));
}

// The count is taken anew before each step, so a record that another screen appends during the
// scan is reached, and a scan ends where the file ends at that moment.
TEST_F(StoreTest, AScanReachesARecordAppendedWhileItRuns) {
  folder_.writeStock({goods(1), goods(2)});
  store_.openChannel(3, DataFile::Stock);
  store_.openChannel(1, DataFile::Stock);

  std::vector<int> visited;
  GoodsRecord working;
  scanRecords(store_, 3, working, [&](int n, const GoodsRecord& record) {
    visited.push_back(n);
    EXPECT_EQ(record.goodsNo, n);
    if (n == 1) store_.writeRecord(1, 3, goods(3));
  });

  EXPECT_EQ(visited, (std::vector<int>{1, 2, 3}));
}

TEST_F(StoreTest, AScanStopsAtTheHighestRecordNumber) {
  writeBytes(folder_.stockPath(), {});
  testing::truncateTo(folder_.stockPath(), (kMaxRecordNumber + 2) * kRecordSize);
  store_.openChannel(4, DataFile::Stock);

  int visits = 0;
  int last = 0;
  GoodsRecord working;
  scanRecords(store_, 4, working, [&](int n, const GoodsRecord&) {
    ++visits;
    last = n;
  });

  EXPECT_EQ(visits, kMaxRecordNumber);
  EXPECT_EQ(last, kMaxRecordNumber);
}

// --- Errors --------------------------------------------------------------------------------------

class BadRecordNumberTest : public StoreTest, public ::testing::WithParamInterface<int> {};

TEST_P(BadRecordNumberTest, ReadAndWriteRaiseItAndTouchNothing) {
  folder_.writeStock({goods(1), goods(2)});
  const Bytes before = readBytes(folder_.stockPath());
  store_.openChannel(1, DataFile::Stock);
  const int recordNumber = GetParam();

  GoodsRecord working = junkRecord();
  const StoreError readError = raisedError([&] { store_.readRecord(1, recordNumber, working); });
  EXPECT_EQ(readError.kind(), ErrorKind::BadRecordNumber) << readError.what();
  EXPECT_EQ(working, junkRecord());

  const StoreError writeError = raisedError([&] { store_.writeRecord(1, recordNumber, goods(9)); });
  EXPECT_EQ(writeError.kind(), ErrorKind::BadRecordNumber) << writeError.what();
  EXPECT_NE(writeError.context().find("data1.dat"), std::string::npos) << writeError.what();
  EXPECT_EQ(toHex(readBytes(folder_.stockPath())), toHex(before));
}

INSTANTIATE_TEST_SUITE_P(ZeroAndBelow, BadRecordNumberTest, ::testing::Values(0, -1, -32768));
// A journal holds record numbers in two bytes: none past the highest is ever read or written.
INSTANTIATE_TEST_SUITE_P(PastTheHighest, BadRecordNumberTest,
                         ::testing::Values(kMaxRecordNumber + 1, 65536));

// A channel outside 1..10 is no channel: every call on it is refused and nothing is opened,
// read or written.
TEST_F(StoreTest, AChannelOutsideTheTenIsBadChannelForEveryCall) {
  folder_.writeStock({goods(1)});
  const Bytes before = readBytes(folder_.stockPath());
  for (const int channel : {kFirstChannel - 1, kLastChannel + 1}) {
    SCOPED_TRACE(channel);
    GoodsRecord working = junkRecord();
    const std::vector<std::function<void()>> calls = {
        [&] { store_.openChannel(channel, DataFile::Stock); },
        [&] { store_.readRecord(channel, 1, working); },
        [&] { store_.writeRecord(channel, 1, goods(9)); },
        [&] { store_.recordShape(channel); },
    };
    for (const auto& call : calls) {
      const StoreError error = raisedError(call);
      EXPECT_EQ(error.kind(), ErrorKind::BadChannel) << error.what();
      EXPECT_NE(error.context().find(std::to_string(channel)), std::string::npos) << error.what();
    }
    EXPECT_EQ(working, junkRecord());
  }
  EXPECT_EQ(toHex(readBytes(folder_.stockPath())), toHex(before));
}

TEST_F(StoreTest, OpeningAnOpenChannelAgainIsFileAlreadyOpen) {
  store_.openChannel(1, DataFile::Stock);

  for (const DataFile file : {DataFile::Stock, DataFile::Sales}) {
    const StoreError error = raisedError([&] { store_.openChannel(1, file); });
    EXPECT_EQ(error.kind(), ErrorKind::FileAlreadyOpen) << error.what();
  }
  // The channel still holds the stock file it had.
  EXPECT_EQ(store_.fileOn(1), DataFile::Stock);
  store_.writeRecord(1, 1, goods(1));
  EXPECT_EQ(folder_.stockRecord(1), goods(1));
  EXPECT_FALSE(fileExists(folder_.salesPath()));
}

TEST_F(StoreTest, AClosedChannelCanBeOpenedAgain) {
  store_.openChannel(1, DataFile::Stock);
  store_.writeRecord(1, 1, goods(1));
  store_.closeChannel(1);
  EXPECT_FALSE(store_.isOpen(1));
  store_.closeChannel(1);  // closing a closed channel does nothing

  store_.openChannel(1, DataFile::Sales);
  EXPECT_EQ(store_.recordCount(1), 0.0);
  store_.closeChannel(1);
  store_.openChannel(1, DataFile::Stock);
  GoodsRecord working;
  store_.readRecord(1, 1, working);
  EXPECT_EQ(working, goods(1));
}

TEST_F(StoreTest, AMissingDataFolderIsPathNotFoundAndCreatesNothing) {
  const std::string missing = folder_.file("E");
  Store store(missing);

  const StoreError error = raisedError([&] { store.openChannel(1, DataFile::Stock); });
  EXPECT_EQ(error.kind(), ErrorKind::PathNotFound) << error.what();
  EXPECT_FALSE(store.isOpen(1));
  EXPECT_FALSE(fileExists(missing));

  // The failed open left the channel closed, so once the folder is there it opens.
  std::filesystem::create_directory(missing);
  store.openChannel(1, DataFile::Stock);
  EXPECT_TRUE(fileExists(missing + "/data1.dat"));
}

// A folder the system cannot look into (here a loop of links; an I/O error alike) is that error,
// not a missing path: the clerk must not be sent looking for a folder that is there.
TEST_F(StoreTest, AFolderThatCannotBeCheckedIsAnIoErrorNotAMissingPath) {
  const std::string loop = folder_.file("loop");
  std::filesystem::create_symlink(loop, loop);
  Store store(loop);

  const StoreError opening = raisedError([&] { store.openChannel(1, DataFile::Stock); });
  EXPECT_EQ(opening.kind(), ErrorKind::Io) << opening.what();
  const StoreError creating =
      raisedError([&] { posixFileSystem().createFolders(loop + "/korvane"); });
  EXPECT_EQ(creating.kind(), ErrorKind::Io) << creating.what();
}

// The count as whole records and a trailing part, for callers that count records.
TEST_F(StoreTest, TheShapeGivesWholeRecordsAndThePartialOneThatTrails) {
  struct Row {
    std::size_t length;
    std::uint64_t wholeRecords;
    std::uint64_t partialBytes;
  };
  store_.openChannel(1, DataFile::Stock);
  for (const Row& row : {Row{0, 0, 0}, Row{21, 0, 21}, Row{22, 1, 0}, Row{30, 1, 8},
                         Row{720874, 32767, 0}, Row{kMaxDataFileLength, 32767, 21}}) {
    SCOPED_TRACE(row.length);
    writeBytes(folder_.stockPath(), {});
    testing::truncateTo(folder_.stockPath(), row.length);
    const RecordShape shape = store_.recordShape(1);
    EXPECT_EQ(shape, (RecordShape{row.length, row.wholeRecords, row.partialBytes}));
    EXPECT_EQ(shape.partialTrails(), row.partialBytes != 0);
    EXPECT_DOUBLE_EQ(store_.recordCount(1), static_cast<double>(row.length) / 22);
  }
}

// A folder that can be read but not written: the files are read as they are, a missing one reads
// as empty and is not created, and no press writes anything.
TEST(ReadOnlyStore, ReadsTheFilesCreatesNothingAndRefusesEveryWrite) {
  DataFolder folder;
  folder.writeStock({goods(1), goods(2, U"酱油")});
  const Bytes stockBefore = readBytes(folder.stockPath());
  testing::ReadOnlyFileSystem fileSystem;
  Store store(folder.path(), fileSystem);
  store.makeReadOnly();

  store.openChannel(4, DataFile::Stock);
  store.openChannel(7, DataFile::Sales);

  EXPECT_EQ(scannedNumbers(store, 4), (std::vector<int>{1, 2}));
  GoodsRecord working;
  store.readRecord(4, 2, working);
  EXPECT_EQ(working, goods(2, U"酱油"));
  EXPECT_EQ(store.recordShape(7), RecordShape{});
  EXPECT_TRUE(scannedNumbers(store, 7).empty());
  store.readRecord(7, 1, working);
  EXPECT_EQ(working, GoodsRecord{});
  for (const auto& write : std::vector<std::function<void()>>{
           [&] {
             store.commit({{4, 3, goods(3)}});
           },
           [&] {
             store.commit({{7, 1, goods(1)}, {4, 1, goods(1, U"大米", 9)}});
           },
           [&] { store.writeRecord(4, 1, goods(1)); }}) {
    const StoreError error = raisedError(write);
    EXPECT_EQ(error.kind(), ErrorKind::Io);
    EXPECT_EQ(error.context(), kReadOnlyRefusal);
  }
  EXPECT_EQ(fileSystem.writeAttempts(), 0);
  EXPECT_EQ(entriesOf(folder.path()), std::set<std::string>{"data1.dat"});
  EXPECT_EQ(readBytes(folder.stockPath()), stockBefore);
}

TEST_F(StoreTest, UsingAClosedChannelRaisesAnError) {
  store_.openChannel(2, DataFile::Stock);
  store_.closeChannel(2);
  GoodsRecord working;
  EXPECT_EQ(raisedError([&] { store_.recordCount(2); }).kind(), ErrorKind::Io);
  EXPECT_EQ(raisedError([&] { store_.readRecord(2, 1, working); }).kind(), ErrorKind::Io);
  EXPECT_EQ(raisedError([&] { store_.writeRecord(2, 1, working); }).kind(), ErrorKind::Io);
  EXPECT_TRUE(readBytes(folder_.stockPath()).empty());
}

TEST_F(StoreTest, CloseAllClosesEveryChannel) {
  for (int channel = kFirstChannel; channel <= kLastChannel; ++channel)
    store_.openChannel(channel, channel % 2 ? DataFile::Stock : DataFile::Sales);

  store_.closeAll();

  for (int channel = kFirstChannel; channel <= kLastChannel; ++channel) {
    EXPECT_FALSE(store_.isOpen(channel)) << "channel " << channel;
    store_.openChannel(channel, DataFile::Stock);  // no FileAlreadyOpen
  }
}

// A path that is not a plain file is refused at once with the Io error: opening a FIFO must not
// wait for a writer, and a dangling link must not create the file it points to.
struct NotAFileRow {
  const char* name;
  void (*make)(const DataFolder& folder);
};

void PrintTo(const NotAFileRow& row, std::ostream* os) {
  *os << row.name;
}

class NotAFileTest : public StoreTest, public ::testing::WithParamInterface<NotAFileRow> {};

TEST_P(NotAFileTest, IsAnIoErrorAtOnceAndCreatesNothing) {
  GetParam().make(folder_);
  const std::set<std::string> entriesBefore = entriesOf(folder_.path());

  auto opening = std::async(std::launch::async, [&] {
    return raisedError([&] { store_.openChannel(1, DataFile::Stock); });
  });
  if (opening.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
    // Give a blocked open its writer so the test ends, then fail.
    const int fd = ::open(folder_.stockPath().c_str(), O_RDWR | O_NONBLOCK);
    opening.wait();
    if (fd >= 0) ::close(fd);
    FAIL() << "openChannel blocked";
  }
  const StoreError error = opening.get();

  EXPECT_EQ(error.kind(), ErrorKind::Io) << error.what();
  EXPECT_NE(error.context().find("data1.dat"), std::string::npos) << error.what();
  EXPECT_FALSE(store_.isOpen(1));
  EXPECT_EQ(entriesOf(folder_.path()), entriesBefore);
  EXPECT_FALSE(fileExists(folder_.file("elsewhere.dat")));
}

INSTANTIATE_TEST_SUITE_P(
    Rows, NotAFileTest,
    ::testing::Values(
        NotAFileRow{"Folder",
                    [](const DataFolder& f) { std::filesystem::create_directory(f.stockPath()); }},
        NotAFileRow{
            "Fifo",
            [](const DataFolder& f) { ASSERT_EQ(::mkfifo(f.stockPath().c_str(), 0644), 0); }},
        NotAFileRow{"DanglingLink",
                    [](const DataFolder& f) {
                      std::filesystem::create_symlink(f.file("elsewhere.dat"), f.stockPath());
                    }}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Commit --------------------------------------------------------------------------------------

// The writes, truncations and syncs the store asked of the two data files, in order, each as
// "write dat2.dat"; whatever else a press writes is left out.
std::vector<std::string> dataFileChanges(const testing::FaultyFileSystem& fileSystem) {
  std::vector<std::string> changes;
  for (const auto& logged : fileSystem.log()) {
    const std::string name = std::filesystem::path(logged.path).filename().string();
    const bool changesData = logged.call == testing::Call::Write ||
                             logged.call == testing::Call::Truncate ||
                             logged.call == testing::Call::Sync;
    if (changesData && (name == "data1.dat" || name == "dat2.dat"))
      changes.push_back(std::string(testing::callName(logged.call)) + " " + name);
  }
  return changes;
}

// A counter sale's press: the sale record appended to the sales file, the stock record lowered.
class CommitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_.writeStock({goods(1, U"大米", 10), goods(2, U"酱油", 5)});
    folder_.writeSales({goods(1, U"大米", 2)});
    stockBefore_ = readBytes(folder_.stockPath());
    salesBefore_ = readBytes(folder_.salesPath());
    store_.openChannel(5, DataFile::Stock);
    store_.openChannel(6, DataFile::Sales);
  }

  static std::vector<RecordWrite> counterSale() {
    return {{6, 2, goods(2, U"酱油", 1)}, {5, 2, goods(2, U"酱油", 4)}};
  }

  DataFolder folder_;
  testing::FaultyFileSystem fileSystem_;
  Store store_{folder_.path(), fileSystem_};
  Bytes stockBefore_;
  Bytes salesBefore_;
};

// Both records are written in the press's order, and only then is each file synced once, so the
// press is on the disk as a whole when commit returns.
TEST_F(CommitTest, WritesInOrderThenSyncsEachFile) {
  store_.commit(counterSale());

  const std::vector<std::string> calls = dataFileChanges(fileSystem_);
  ASSERT_EQ(calls.size(), 4u) << ::testing::PrintToString(calls);
  EXPECT_EQ(calls[0], "write dat2.dat");
  EXPECT_EQ(calls[1], "write data1.dat");
  EXPECT_EQ((std::set<std::string>{calls[2], calls[3]}),
            (std::set<std::string>{"sync dat2.dat", "sync data1.dat"}));
  EXPECT_EQ(folder_.salesRecord(2), goods(2, U"酱油", 1));
  EXPECT_EQ(folder_.stockRecord(2), goods(2, U"酱油", 4));
  EXPECT_EQ(folder_.stockRecord(1), goods(1, U"大米", 10));
}

TEST_F(CommitTest, TheLaterOfTwoWritesToOneRecordStays) {
  store_.commit({{5, 1, goods(1, U"大米", 9)}, {5, 1, goods(1, U"大米", 8)}});

  EXPECT_EQ(folder_.stockRecord(1), goods(1, U"大米", 8));
  EXPECT_EQ(dataFileChanges(fileSystem_),
            (std::vector<std::string>{"write data1.dat", "write data1.dat", "sync data1.dat"}));
}

// Every record number is checked before anything is written: a bad one anywhere in the list
// leaves both files as they were and nothing else written either.
TEST_F(CommitTest, ABadWriteInTheListWritesNothingAtAll) {
  struct Bad {
    const char* why;
    RecordWrite write;
  };
  for (const Bad& bad : {Bad{"record 0", {5, 0, goods(3)}}, Bad{"record -1", {6, -1, goods(3)}},
                         Bad{"closed channel", {9, 1, goods(3)}}}) {
    SCOPED_TRACE(bad.why);
    const int changesBefore = fileSystem_.calls(testing::Call::Change);
    std::vector<RecordWrite> writes = counterSale();
    writes.push_back(bad.write);

    const StoreError error = raisedError([&] { store_.commit(writes); });

    if (bad.write.recordNumber <= 0) {
      EXPECT_EQ(error.kind(), ErrorKind::BadRecordNumber) << error.what();
    }
    EXPECT_EQ(fileSystem_.calls(testing::Call::Change), changesBefore);
    EXPECT_EQ(entriesOf(folder_.path()), (std::set<std::string>{"data1.dat", "dat2.dat"}));
    EXPECT_EQ(toHex(readBytes(folder_.stockPath())), toHex(stockBefore_));
    EXPECT_EQ(toHex(readBytes(folder_.salesPath())), toHex(salesBefore_));
  }
}

}  // namespace
}  // namespace korvane
