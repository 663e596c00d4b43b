// The backup of the day as the running program makes it: a failure told once per run, in a
// message box, with the data files untouched.
#include "app/daily_backup.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "support/data_folder.h"
#include "support/faulty_file_system.h"
#include "widgets/messages.h"

namespace korvane {
namespace {

using testing::Call;
using testing::DataFolder;
using testing::FaultyFileSystem;
using testing::readBytes;
using testing::record;

const Clock kSomeDay = [] { return LocalTime{2026, 3, 7, 12, 0, 0}; };

TEST(DailyBackupRunTest, AFullDiskIsToldOnceAndTheProgramGoesOn) {
  DataFolder folder;
  folder.writeStock({record(1, U"可乐", 500, 3, 24, 88, 1001)});
  const auto stock = readBytes(folder.stockPath());
  FaultyFileSystem fileSystem;
  fileSystem.failCall(Call::Write, 1, ENOSPC, true);
  DailyBackupRun backup(fileSystem, folder.path(), kSomeDay);
  MessageRecorder messages;

  backup.makeNow();  // at start
  backup.makeNow();  // at the end

  ASSERT_EQ(messages.texts().size(), 1);
  EXPECT_TRUE(
      messages.texts()[0].startsWith(QString::fromUtf8(kBackupFailedMessage) + "\n磁盘已满"))
      << messages.texts()[0].toStdString();
  EXPECT_EQ(readBytes(folder.stockPath()), stock);
  EXPECT_FALSE(testing::fileExists(folder.file("backups/2026-03-07/data1.dat")));

  fileSystem.clearFaults();
  backup.makeNow();
  EXPECT_EQ(messages.texts().size(), 1);
  EXPECT_EQ(readBytes(folder.file("backups/2026-03-07/data1.dat")), stock);
}

}  // namespace
}  // namespace korvane
