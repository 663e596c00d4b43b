// base/: what every other folder builds on: the one error, messages, the clock, calendar days,
// byte fields and the CRC.
//
// The one error type of the store and of everything built on it. An error is raised where it
// arises, carries its kind and what it concerns, and is handled in one place only: the shell's
// runShowingError, which shows it and ends the press, the Load or the step of the start.
#pragma once

#include <stdexcept>
#include <string>
#include <utility>

#include "base/message.h"

namespace korvane {

enum class ErrorKind {
  Overflow,         // a number or a counter outside -32768..32767
  TypeMismatch,     // a text that a strict conversion does not take as a number
  BadRecordNumber,  // a record number outside 1..32767
  BadChannel,       // a channel outside 1..10
  FileAlreadyOpen,  // a channel opened again before it was closed
  PathNotFound,     // the folder of a data file does not exist
  DiskFull,         // the system refused a write for lack of space
  Io,               // any other refusal of the system; systemText holds its own words
};

class StoreError : public std::runtime_error {
 public:
  // `context` says what the error concerns: which box, file, channel or record, in the
  // clerk's words. `systemText` is the system's own text for an Io or DiskFull error.
  StoreError(ErrorKind kind, std::string context, std::string systemText = {});
  // The same with the context and the system's words as messages, so that the command line can
  // say them in the user's language; context() and systemText() are them as written.
  StoreError(ErrorKind kind, Message context, Message systemText = {});

  ErrorKind kind() const { return kind_; }
  const std::string& context() const { return context_; }
  const std::string& systemText() const { return systemText_; }
  // The error told whole as a message (errorMessage): what() is it as written.
  Message message() const;

  // Whether the context already names the values that would have been right (as an Overflow
  // raised by a conversion does), so that a message adds no range of its own.
  bool contextGivesRange() const { return contextGivesRange_; }
  StoreError& markContextGivesRange() {
    contextGivesRange_ = true;
    return *this;
  }

  // The box whose text is at fault, by the name the clerk knows it by ("数量"): the box a
  // conversion read, or the box whose number made a sum overflow. Empty when the error is not
  // about what was typed (a file, a counter), so the window knows where to send the clerk back.
  const std::string& box() const { return box_; }
  StoreError& inBox(std::string box) {
    box_ = std::move(box);
    return *this;
  }

  // The same error about something else: the kind and the system's words kept, the context
  // replaced (a failure on the journal is told as a failure of the press on its data files).
  StoreError about(std::string context) const;

 private:
  ErrorKind kind_;
  std::string context_;
  std::string systemText_;
  Message contextMessage_;
  Message systemMessage_;
  std::string box_;
  bool contextGivesRange_ = false;
};

// What an Io error says of a path that names a folder, a link or a FIFO where a file belongs.
inline constexpr char kNotAPlainFile[] = KORVANE_TEXT("korvane", "不是普通文件");
// Said of a file longer than any data file can be (kMaxDataFileLength), %1 its length.
inline constexpr char kLongerThanADataFile[] =
    KORVANE_TEXT("korvane", "长度 %1 字节，超出数据文件所能有的长度");
// Said of a path where Korvane keeps a folder of its own (ownFoldersThatAreNot, data_folder.h).
inline constexpr char kNotKorvanesOwnFolder[] =
    KORVANE_TEXT("korvane",
                 "是一个链接或别的东西，不是 Korvane 自己的文件夹：其中的备份和账本不被读取、"
                 "不被写入，也不被清理；请把它换成真正的文件夹（例如把链接指向的文件夹移到这里）");
// And of a link there that leads to nothing.
inline constexpr char kLinkToNothing[] = KORVANE_TEXT("korvane", "链接指向的文件不存在");

// The error's name as the clerk reads it ("溢出", "类型不匹配", ...), UTF-8; a marked text.
const char* errorKindName(ErrorKind kind);

// An error told whole: its name, what it concerns and the system's words, each left out when
// empty ("文件错误: /data/data1.dat (No space left on device)").
Message errorMessage(ErrorKind kind, const Message& context, const Message& systemText);

// Raises the Io or DiskFull error for a failed system call; errno is passed in, saved at once by
// the caller, and translated here only; the system's words are those of errno (systemWords).
[[noreturn]] void throwSystemError(int savedErrno, const std::string& context);
// The same about something that is not a path, told as a message.
[[noreturn]] void throwSystemError(int savedErrno, Message context);

}  // namespace korvane
