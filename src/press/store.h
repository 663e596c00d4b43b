// press/: the channels and their commit, the press journal.
//
// The goods store: the two data files and the channels through which the screens reach them.
//
// A channel (1 to 10) holds one file open; one file may be open on several channels at once, and
// since nothing is cached, a record written through one channel is what the next read through
// any other gives. Record numbers start at 1. Every error raises StoreError (store_error.h).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "disk/data_file.h"
#include "disk/data_folder.h"
#include "disk/file.h"
#include "records/goods_record.h"
#include "records/product_code_table.h"

namespace korvane {

inline constexpr int kFirstChannel = 1;
inline constexpr int kLastChannel = 10;

// Why a writing press was refused before anything was written: the context of the Io error.
inline constexpr char kRestartNeededMessage[] = "写盘失败，请重新启动程序";
inline constexpr char kReadOnlyRefusal[] =
    "数据文件夹只能读取，不能写入：可以浏览、查询和盘点，不能录入或更改";
inline constexpr char kLockLostRefusal[] =
    "锁文件已被删除或替换，可能另有一个 Korvane 在写同样的数据文件：请关闭所有 Korvane "
    "后重新启动程序";
// Follows the path of the data file in the context of the refusal.
inline constexpr char kDataFileReplacedRefusal[] =
    "数据文件已被替换、移走或删除，本次操作没有写入：请关闭 Korvane 后重新启动";

// One record a press is going to write.
struct RecordWrite {
  int channel = 0;
  int recordNumber = 0;
  GoodsRecord record;
};

// The store of the data files. What the clerk is told of a writing press holds in one sentence:
// a press that shows an error has changed nothing, a press that shows none stands unless the next
// start says "上次操作未完成，已撤销", and after "写盘失败，请重新启动程序" nothing more is
// written until the program is started again.
class Store {
 public:
  // The store of the data files in dataFolder, reached through fileSystem.
  explicit Store(std::string dataFolder, FileSystem& fileSystem = posixFileSystem());
  ~Store();
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;

  std::string pathOf(DataFile file) const;

  // From now on every writing press first checks that `lock`, taken on "<dataFolder>/korvane.lock",
  // is still the file of that name (the same device and inode). Once the lock file is removed or
  // replaced, another Korvane can take a lock of its own and write the same files, so the press
  // is refused (the Io error kLockLostRefusal) and nothing is written. `lock` outlives the store.
  void guardWith(const FileLock& lock);

  // From now on the store writes nothing, for a data folder that can be read but not written.
  // Files are opened for reading only; a missing data file is not created and reads as an empty
  // file (no records) for as long as its channel is open; every writing press is refused (the Io
  // error kReadOnlyRefusal). Called before the first channel is opened.
  void makeReadOnly();
  bool readOnly() const { return readOnly_; }

  // Opens the data file on the channel, creating it empty when missing. FileAlreadyOpen when the
  // channel is open; PathNotFound when the data folder does not exist; the Io error for a path
  // that is not a plain file. On failure the channel stays closed.
  void openChannel(int channel, DataFile file);

  // The file's length divided by 22, taken from the file at this moment.
  double recordCount(int channel);

  // The same length as whole records and a partial one, for a caller that counts records.
  RecordShape recordShape(int channel);

  // Reads record n into `working`, replacing all seven fields. BadRecordNumber for n outside
  // 1..32767; bytes past the end of the file read as zeros.
  void readRecord(int channel, int recordNumber, GoodsRecord& working);

  // Writes `working` as record n, growing the file to n * 22 bytes when n lies past its end
  // (records between read as zeros). BadRecordNumber for n outside 1..32767, and the refusals of
  // commit (a replaced data file among them); nothing is written then.
  void writeRecord(int channel, int recordNumber, const GoodsRecord& working);

  // Writes the records of one press, in order, and has them on the disk before it returns: all
  // or nothing, through the journal (journal.h), in four steps (journal, write, sync, retire the
  // journal; store.cpp says what each does when refused, and the two more of a press that writes
  // the table). Before anything is written it refuses,
  // raising the error, a bad record number or a closed channel, a file longer than
  // kMaxDataFileLength, a read-only store, a lost lock, a data file that is no longer the file at
  // its path (the Io error "<path>：" kDataFileReplacedRefusal) and a store that needs a restart.
  // A refusal after that raises the error with the press undone, as far as the system lets, and
  // its journal left for the next start to undo the rest; a press that may have left its journal
  // behind makes every later press refused until the program is started again (needsRestart).
  // No writes: nothing happens. An error that concerns the journal names the press's data files.
  void commit(const std::vector<RecordWrite>& writes);

  // The same press, which also writes `table` as the whole new table of product codes
  // (DataFolder::productCodes), all or nothing with its records under the same journal, through a
  // kill, a power loss or a refused call alike: the table is the new one, byte for byte, exactly
  // when the records are written, and the old one (or none, where there was none) exactly when
  // they are not; no staged file "<table>.korvane-new" is left once the press or the next start
  // has settled it. The new table is created new at the staged name and renamed over the table's
  // name (journal.h has the order), never written through a link at either. Besides the refusals
  // above, and after them, it refuses before anything is written a table at its name that is not
  // whole (readProductCodesFile: not a table, a bad checksum, a link, a folder, too long), with the
  // Io error "<path>：<why>，" kDamagedProductCodesRefusal: writing over it would drop the codes it
  // holds; and, with the Io error kNotAPlainFile, a folder (or anything but a file or a link) at
  // the staged name. A table byte for byte the one there, or empty where there is none, leaves the
  // table's file alone. `writes` must not be empty (std::invalid_argument): the table is written
  // only with the records that carry its short barcodes.
  void commit(const std::vector<RecordWrite>& writes, const ProductCodeTable& table);

  // The table of product codes as its file holds it at this moment (read anew at each call, as
  // the records are): the empty table when there is none. A table that is not whole
  // (press/product_codes_file.h) raises the Io error "<path>：<why>，" kDamagedProductCodesRefusal.
  ProductCodeTable productCodes();

  // True once a press may have left its journal behind: commit refuses every press until a
  // restart.
  bool needsRestart() const { return needsRestart_; }

  // Closes the channel; closing a closed channel does nothing.
  void closeChannel(int channel);
  void closeAll();

  bool isOpen(int channel) const;
  DataFile fileOn(int channel) const;

 private:
  struct Channel;
  struct Press;
  const Channel& openedChannel(int channel) const;
  std::uint64_t lengthOf(int channel);
  void refuseUnlessWritable();
  void refuseUnlessStillAtItsPath(const Channel& open);
  Press preparePress(const std::vector<RecordWrite>& writes);
  void journalTheTable(Press& press, const ProductCodeTable& table);
  void runPress(Press& press);
  void journalTheBeforeState(Press& press);
  void stageTheNewTable(Press& press);
  void writeAllOrUndo(Press& press);
  void syncOrUndo(Press& press);
  void renameTheTableOrUndo(Press& press);
  void retireTheJournal(Press& press);
  void undoAndRetire(Press& press);
  void undoAsFarAsPossible(Press& press);
  void applyRestartRule(const Press& press);

  DataFolder dataFolder_;
  FileSystem& fileSystem_;
  std::array<std::unique_ptr<Channel>, kLastChannel + 1> channels_;
  const FileLock* lock_ = nullptr;
  bool readOnly_ = false;
  bool needsRestart_ = false;
};

// Visits records 1, 2, ... of the file on the channel in order, reading each into `working` and
// calling step(recordNumber, working). The record count is taken anew before each step, so
// records added meanwhile are reached and a partial trailing record never is. The scan ends
// after record 32767, the highest number a record can have.
template <typename Step>
void scanRecords(Store& store, int channel, GoodsRecord& working, Step&& step) {
  for (int i = 1; i <= kMaxRecordNumber &&
                  static_cast<std::uint64_t>(i) <= store.recordShape(channel).wholeRecords;
       ++i) {
    store.readRecord(channel, i, working);
    step(i, working);
  }
}

}  // namespace korvane
