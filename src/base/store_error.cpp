#include "base/store_error.h"

#include <cerrno>

namespace korvane {

Message errorMessage(ErrorKind kind, const Message& context, const Message& systemText) {
  const Message name = Message::of(errorKindName(kind));
  if (context.empty() && systemText.empty()) return name;
  if (systemText.empty()) return Message::of(KORVANE_TEXT("korvane", "%1: %2"), name, context);
  if (context.empty()) return Message::of(KORVANE_TEXT("korvane", "%1 (%2)"), name, systemText);
  return Message::of(KORVANE_TEXT("korvane", "%1: %2 (%3)"), name, context, systemText);
}

StoreError::StoreError(ErrorKind kind, std::string context, std::string systemText)
    : StoreError(kind, Message::verbatim(std::move(context)),
                 Message::verbatim(std::move(systemText))) {}

StoreError::StoreError(ErrorKind kind, Message context, Message systemText)
    : std::runtime_error(say(errorMessage(kind, context, systemText))),
      kind_(kind),
      context_(say(context)),
      systemText_(say(systemText)),
      contextMessage_(std::move(context)),
      systemMessage_(std::move(systemText)) {}

StoreError StoreError::about(std::string context) const {
  StoreError error(kind_, Message::verbatim(std::move(context)), systemMessage_);
  error.contextGivesRange_ = contextGivesRange_;
  return error;
}

Message StoreError::message() const {
  return errorMessage(kind_, contextMessage_, systemMessage_);
}

const char* errorKindName(ErrorKind kind) {
  switch (kind) {
    case ErrorKind::Overflow:
      return KORVANE_TEXT("korvane", "溢出");
    case ErrorKind::TypeMismatch:
      return KORVANE_TEXT("korvane", "类型不匹配");
    case ErrorKind::BadRecordNumber:
      return KORVANE_TEXT("korvane", "记录号错误");
    case ErrorKind::BadChannel:
      return KORVANE_TEXT("korvane", "通道号错误");
    case ErrorKind::FileAlreadyOpen:
      return KORVANE_TEXT("korvane", "文件已打开");
    case ErrorKind::PathNotFound:
      return KORVANE_TEXT("korvane", "路径未找到");
    case ErrorKind::DiskFull:
      return KORVANE_TEXT("korvane", "磁盘已满");
    case ErrorKind::Io:
      return KORVANE_TEXT("korvane", "文件错误");
  }
  return KORVANE_TEXT("korvane", "错误");
}

void throwSystemError(int savedErrno, const std::string& context) {
  throwSystemError(savedErrno, Message::verbatim(context));
}

void throwSystemError(int savedErrno, Message context) {
  const ErrorKind kind = savedErrno == ENOSPC || savedErrno == EDQUOT    ? ErrorKind::DiskFull
                         : savedErrno == ENOENT || savedErrno == ENOTDIR ? ErrorKind::PathNotFound
                                                                         : ErrorKind::Io;
  throw StoreError(kind, std::move(context), Message::systemWords(savedErrno));
}

}  // namespace korvane
