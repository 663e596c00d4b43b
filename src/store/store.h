// The goods store: the two data files and the channels through which the screens reach them.
//
// A channel (1 to 10) holds one file open; one file may be open on several channels at once, and
// since nothing is cached, a record written through one channel is what the next read through
// any other gives. Record numbers start at 1. Every error raises StoreError (store_error.h).
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "store/data_file.h"
#include "store/file.h"
#include "store/goods_record.h"

namespace korvane {

inline constexpr int kFirstChannel = 1;
inline constexpr int kLastChannel = 10;

// One record a press is going to write.
struct RecordWrite {
  int channel = 0;
  int recordNumber = 0;
  GoodsRecord record;
};

class Store {
 public:
  // The store of the data files in dataFolder, reached through fileSystem.
  explicit Store(std::string dataFolder, FileSystem& fileSystem = posixFileSystem());
  ~Store();
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;

  std::string pathOf(DataFile file) const;

  // Opens the data file on the channel, creating it empty when missing. FileAlreadyOpen when the
  // channel is open; PathNotFound when the data folder does not exist; the Io error for a path
  // that is not a plain file. On failure the channel stays closed.
  void openChannel(int channel, DataFile file);

  // The file's length divided by 22, taken from the file at this moment.
  double recordCount(int channel);

  // Reads record n into `working`, replacing all seven fields. BadRecordNumber for n <= 0;
  // bytes past the end of the file read as zero.
  void readRecord(int channel, int recordNumber, GoodsRecord& working);

  // Writes `working` as record n, growing the file to n * 22 bytes when n lies past its end
  // (records between read as zeros). BadRecordNumber for n <= 0, and nothing is written.
  void writeRecord(int channel, int recordNumber, const GoodsRecord& working);

  // Writes the records of one press, in order, and puts them on the disk before returning. All
  // or nothing, through the journal (journal.h): what the records hold is journaled and synced
  // before the first write, and the journal removed after the last sync.
  //  - No writes: nothing happens, and no journal is written.
  //  - A bad record number or a closed channel: the error, before anything is written.
  //  - A write the system refuses or takes in part (DiskFull for ENOSPC, else Io): the records
  //    written are restored from the journal, grown files cut back, the journal removed, and
  //    the error raised. Should that rollback fail too, the journal stays for the next start.
  //  - A data file's sync refused: the error is raised and the journal stays, since after a
  //    failed sync the system may have dropped what it held, and a later sync proves nothing.
  //    The store then takes no writing press until the program is started again, when the
  //    journal undoes the press (recoverInterruptedPress).
  //  - The journal's removal refused: the press is undone and the error raised; the journal
  //    stays for the next start. Its removal done but the folder's sync refused: the press
  //    stands (only a power loss could still bring the journal back, and the next start would
  //    then undo the press and say so), no error is raised, and the store takes no further
  //    writing press until a restart.
  //  - While a journal is left in the data folder (or after the above): the Io error
  //    "写盘失败，请重新启动程序", and nothing is written.
  void commit(const std::vector<RecordWrite>& writes);

  // True once a press left its journal behind: commit refuses every press until a restart.
  bool needsRestart() const { return needsRestart_; }

  // Closes the channel; closing a closed channel does nothing.
  void closeChannel(int channel);
  void closeAll();

  bool isOpen(int channel) const;
  DataFile fileOn(int channel) const;

 private:
  struct Channel;
  const Channel& openedChannel(int channel) const;

  std::string dataFolder_;
  FileSystem& fileSystem_;
  std::array<std::unique_ptr<Channel>, kLastChannel + 1> channels_;
  bool needsRestart_ = false;
};

// Visits records 1, 2, ... of the file on the channel in order, reading each into `working` and
// calling step(recordNumber, working). The record count is taken anew before each step, so
// records added meanwhile are reached and a partial trailing record never is. The scan ends
// after record 32767, the highest number a record can have.
template <typename Step>
void scanRecords(Store& store, int channel, GoodsRecord& working, Step&& step) {
  for (int i = 1; i <= kMaxRecordNumber && i <= store.recordCount(channel); ++i) {
    store.readRecord(channel, i, working);
    step(i, working);
  }
}

}  // namespace korvane
