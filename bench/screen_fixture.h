// A screen to print on in the benchmarks that need the shell: one QApplication for the whole run,
// offscreen unless a platform is chosen, made at the first use, and a visible window with the
// stocktaking screen's client area and a ReportArea over it, as a loaded screen has.
#pragma once

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QWidget>
#include <QWindow>
#include <cstdlib>
#include <memory>
#include <stdexcept>

#include "screens/form5_stocktaking.h"
#include "widgets/layout.h"
#include "widgets/report_area.h"

namespace korvane::bench {

// The run's application, made at the first call with the fonts the program installs at its
// start. Never destroyed: taking Qt down after main has returned, behind the benchmark library's
// back, is not safe, and the system frees everything at exit anyway.
inline QApplication& application() {
  static QApplication* const app = [] {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char name[] = "korvane_bench";
    static char* argv[] = {name, nullptr};
    auto* made = new QApplication(argc, argv);
    installFontSubstitutions();
    return made;
  }();
  return *app;
}

// A shown window of the stocktaking screen's size with nothing on it but its report area.
class ScreenOnBench {
 public:
  ScreenOnBench() {
    application();
    window_ = std::make_unique<QWidget>();
    // The stocktaking screen prints the most lines.
    setClientSize(window_.get(), Form5::kClientSize);
    report_ = new ReportArea(window_.get());
    window_->show();
    // Until the window is exposed, nothing paints and update() costs nothing, unlike on a
    // screen the clerk sees.
    for (int i = 0; i < 1000 && !isExposed(); ++i) QApplication::processEvents();
    if (!isExposed()) throw std::runtime_error("the benchmark's window was never exposed");
    settle();
  }

  QWidget& window() { return *window_; }
  ReportArea& report() { return *report_; }

  // Handles what is pending, the repaints that printing asked for among it, as the event loop
  // does once a press has returned.
  void settle() { QApplication::processEvents(); }

 private:
  bool isExposed() const { return window_->windowHandle() && window_->windowHandle()->isExposed(); }

  std::unique_ptr<QWidget> window_;
  ReportArea* report_;  // owned by the window
};

// The screen of one iteration of a benchmark that prints onto a screen just loaded: the screen of
// the iteration before is taken down and a new one shown, both outside the timing. `screen` keeps
// it for the checks after the loop.
inline ScreenOnBench& screenJustLoaded(benchmark::State& state,
                                       std::unique_ptr<ScreenOnBench>& screen) {
  state.PauseTiming();
  screen.reset();
  screen = std::make_unique<ScreenOnBench>();
  state.ResumeTiming();
  return *screen;
}

}  // namespace korvane::bench
