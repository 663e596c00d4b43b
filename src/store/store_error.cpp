#include "store/store_error.h"

#include <cerrno>
#include <cstring>

namespace korvane {
namespace {

std::string composeWhat(ErrorKind kind, const std::string& context, const std::string& systemText) {
  std::string what = errorKindName(kind);
  if (!context.empty()) what += ": " + context;
  if (!systemText.empty()) what += " (" + systemText + ")";
  return what;
}

}  // namespace

StoreError::StoreError(ErrorKind kind, std::string context, std::string systemText)
    : std::runtime_error(composeWhat(kind, context, systemText)),
      kind_(kind),
      context_(std::move(context)),
      systemText_(std::move(systemText)) {}

StoreError StoreError::about(std::string context) const {
  StoreError error(kind_, std::move(context), systemText_);
  error.contextGivesRange_ = contextGivesRange_;
  return error;
}

const char* errorKindName(ErrorKind kind) {
  switch (kind) {
    case ErrorKind::Overflow:
      return "溢出";
    case ErrorKind::TypeMismatch:
      return "类型不匹配";
    case ErrorKind::BadRecordNumber:
      return "记录号错误";
    case ErrorKind::BadChannel:
      return "通道号错误";
    case ErrorKind::FileAlreadyOpen:
      return "文件已打开";
    case ErrorKind::PathNotFound:
      return "路径未找到";
    case ErrorKind::DiskFull:
      return "磁盘已满";
    case ErrorKind::Io:
      return "文件错误";
  }
  return "错误";
}

void throwSystemError(int savedErrno, const std::string& context) {
  char buffer[256];
  // The GNU strerror_r returns the text, which need not be in the buffer.
  const char* text = strerror_r(savedErrno, buffer, sizeof buffer);
  if (savedErrno == ENOSPC || savedErrno == EDQUOT)
    throw StoreError(ErrorKind::DiskFull, context, text);
  if (savedErrno == ENOENT || savedErrno == ENOTDIR)
    throw StoreError(ErrorKind::PathNotFound, context, text);
  throw StoreError(ErrorKind::Io, context, text);
}

}  // namespace korvane
