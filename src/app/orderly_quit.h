// The signals that end a program, taken through Korvane's own exit: SIGTERM (a logout or a
// shutdown), SIGHUP (the terminal closed) and SIGINT (Ctrl+C). Each ends every event loop that
// runs: a message box or dialog open at that moment returns as if closed, the press it belongs to
// runs to its end, and app.exec() returns to main, which goes on to its exit steps (every channel
// closed, the exit backup, the lock let go). No press is cut in the middle: the request is taken
// between two events, never inside a handler.
//
// A signal handler may do next to nothing safely, so it writes one byte into a pipe; the event
// loop sees the byte through a socket notifier and takes the request from there.
#pragma once

#include <QObject>
#include <csignal>

class QSocketNotifier;

namespace korvane {

class OrderlyQuit : public QObject {
  Q_OBJECT

 public:
  // Takes the three signals over from here on; a signal the program was started with ignored
  // (nohup's SIGHUP) stays ignored. Only one may live at a time; make it once QApplication
  // exists. Should the pipe not be made, the signals keep their own actions.
  OrderlyQuit();
  // Gives the signals their earlier actions back.
  ~OrderlyQuit() override;
  OrderlyQuit(const OrderlyQuit&) = delete;
  OrderlyQuit& operator=(const OrderlyQuit&) = delete;

  // Whether the program has been asked to end. A request taken before app.exec() runs (during a
  // message box of the start) ends no loop that is yet to come: main asks this before it starts
  // the main loop.
  bool requested() const { return requested_; }

 private:
  void takeRequest();

  int pipe_[2] = {-1, -1};  // read end, write end
  QSocketNotifier* notifier_ = nullptr;
  struct sigaction earlier_[3] = {};
  bool requested_ = false;
};

}  // namespace korvane
