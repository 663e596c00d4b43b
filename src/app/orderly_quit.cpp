#include "app/orderly_quit.h"

#include <fcntl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>
#include <cassert>
#include <cerrno>
#include <iterator>

namespace korvane {
namespace {

constexpr int kQuitSignals[] = {SIGTERM, SIGHUP, SIGINT};

// The pipe's write end while an OrderlyQuit lives, -1 otherwise: all the handler may touch.
volatile std::sig_atomic_t quitPipe = -1;

void onQuitSignal(int) {
  const int savedErrno = errno;
  const char byte = 1;
  // The pipe does not block: when it is full, a request is waiting already.
  [[maybe_unused]] const ssize_t written = ::write(quitPipe, &byte, 1);
  errno = savedErrno;
}

}  // namespace

static_assert(std::size(kQuitSignals) == 3, "earlier_ holds one action per signal");

OrderlyQuit::OrderlyQuit() {
  assert(quitPipe == -1 && "only one OrderlyQuit at a time");
  if (::pipe2(pipe_, O_CLOEXEC | O_NONBLOCK) != 0) {
    pipe_[0] = pipe_[1] = -1;
    return;
  }
  notifier_ = new QSocketNotifier(pipe_[0], QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, &OrderlyQuit::takeRequest);

  quitPipe = pipe_[1];
  struct sigaction action = {};
  action.sa_handler = onQuitSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (std::size_t i = 0; i < std::size(kQuitSignals); ++i) {
    ::sigaction(kQuitSignals[i], nullptr, &earlier_[i]);
    if (earlier_[i].sa_handler != SIG_IGN) ::sigaction(kQuitSignals[i], &action, nullptr);
  }
}

OrderlyQuit::~OrderlyQuit() {
  if (pipe_[1] == -1) return;
  for (std::size_t i = 0; i < std::size(kQuitSignals); ++i)
    ::sigaction(kQuitSignals[i], &earlier_[i], nullptr);
  quitPipe = -1;
  delete notifier_;
  ::close(pipe_[0]);
  ::close(pipe_[1]);
}

void OrderlyQuit::takeRequest() {
  char bytes[16];
  while (::read(pipe_[0], bytes, sizeof bytes) > 0) {
  }
  requested_ = true;
  // Every loop, the nested one of a message box too, ends once control is back in it.
  QCoreApplication::exit(0);
}

}  // namespace korvane
