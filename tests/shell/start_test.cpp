// The start before the main menu: the data folder made, the one-Korvane lock, and the undoing of
// a press an earlier run left half done, on a real folder.
#include "shell/start.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>

#include "shell/messages.h"
#include "store/journal.h"
#include "support/data_folder.h"

namespace korvane {
namespace {

using testing::DataFolder;
using testing::readBytes;
using testing::record;

// A child process that holds the data folder's lock until it is killed.
class LockHolder {
 public:
  explicit LockHolder(const std::string& folder) {
    int ready[2];
    if (::pipe(ready) != 0) throw std::runtime_error("pipe");
    pid_ = ::fork();
    if (pid_ == 0) {
      auto lock = posixFileSystem().tryLock(folder + "/" + kLockFileName);
      const char held = lock ? 'y' : 'n';
      (void)!::write(ready[1], &held, 1);
      for (;;) ::pause();
    }
    char held = 'n';
    (void)!::read(ready[0], &held, 1);
    ::close(ready[0]);
    ::close(ready[1]);
    if (held != 'y') throw std::runtime_error("the child could not take the lock");
  }
  ~LockHolder() { kill(); }

  void kill() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
};

TEST(StartTest, MakesAMissingFolderAndTakesTheLockButCreatesNoDataFile) {
  DataFolder root;
  const std::string folder = root.path() + "/share/korvane";
  MessageRecorder messages;

  const StartOutcome start = prepareDataFolder(posixFileSystem(), folder);

  EXPECT_TRUE(start.mayRun);
  EXPECT_NE(start.lock, nullptr);
  EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join('|').toStdString();
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{kLockFileName});
}

TEST(StartTest, ASecondStartIsRefusedWhileOneRunsAndTakesOverOnceItWasKilled) {
  DataFolder folder;
  LockHolder running(folder.path());
  {
    MessageRecorder messages;
    const StartOutcome second = prepareDataFolder(posixFileSystem(), folder.path());
    EXPECT_FALSE(second.mayRun);
    EXPECT_EQ(messages.texts(), QStringList{QString::fromUtf8(kAlreadyRunningMessage)});
  }
  running.kill();  // SIGKILL: the system frees the lock with the process
  MessageRecorder messages;
  const StartOutcome next = prepareDataFolder(posixFileSystem(), folder.path());
  EXPECT_TRUE(next.mayRun);
  EXPECT_TRUE(messages.texts().isEmpty());
}

TEST(StartTest, ALockThatCannotBeTakenEndsTheStart) {
  DataFolder folder;
  std::filesystem::create_directory(folder.file(kLockFileName));
  MessageRecorder messages;

  const StartOutcome start = prepareDataFolder(posixFileSystem(), folder.path());

  EXPECT_FALSE(start.mayRun);
  ASSERT_EQ(messages.texts().size(), 1);
  EXPECT_FALSE(messages.texts().front().contains(QString::fromUtf8(kAlreadyRunningMessage)));
}

TEST(StartTest, APressCutOffByAnEarlierRunIsUndoneAndTheClerkIsTold) {
  DataFolder folder;
  folder.writeStock({record(1, U"米", 1, 2, 10, 4, 7)});
  const auto before = readBytes(folder.stockPath());
  // The press had journalled record 1 and grown the file by record 2 when the run ended.
  Journal journal;
  journal.files = {{DataFile::Stock, before.size()}};
  RecordBytes oldRecord;
  std::copy(before.begin(), before.end(), oldRecord.begin());
  const GoodsRecord lowered = record(1, U"米", 1, 2, 9, 4, 7);
  const GoodsRecord added = record(2, U"米", 1, 2, 1, 4, 7);
  journal.records = {{DataFile::Stock, 1, oldRecord, encodeRecord(lowered)},
                     {DataFile::Stock, 2, RecordBytes{}, encodeRecord(added)}};
  writeJournal(posixFileSystem(), folder.path(), journal);
  folder.writeStock({lowered, added});
  MessageRecorder messages;

  const StartOutcome start = prepareDataFolder(posixFileSystem(), folder.path());

  EXPECT_TRUE(start.mayRun);
  EXPECT_EQ(messages.texts(), QStringList{QString::fromUtf8(kPressUndoneMessage)});
  EXPECT_EQ(readBytes(folder.stockPath()), before);
  EXPECT_FALSE(testing::fileExists(journalPath(folder.path())));
}

}  // namespace
}  // namespace korvane
