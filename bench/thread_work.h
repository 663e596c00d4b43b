// What this thread does, apart from how long the disk and the other programs on the machine make
// it wait: the system calls it makes (all of them, and the fdatasyncs and fsyncs among them),
// counted by the kernel's syscall tracepoints through perf_event_open, and the CPU time it spends
// (CLOCK_THREAD_CPUTIME_ID). A writing press and its floor are compared on these, measured in the
// same iteration; their wall times, which a loaded disk stretches, are shown for information.
//
// The counts need a kernel that lets this process count tracepoints (root, or
// perf_event_paranoid at most 1, and tracefs mounted at /sys/kernel/tracing or under debugfs);
// where it does not, countsCalls() is false and only the CPU time is measured.
#pragma once

#include <linux/perf_event.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <ctime>
#include <fstream>
#include <string>

namespace korvane::bench {

class ThreadWork {
 public:
  struct Sample {
    std::uint64_t calls = 0;
    std::uint64_t syncs = 0;  // fdatasync and fsync
    std::int64_t cpuNs = 0;
  };

  ThreadWork() {
    leader_ = openTracepoint("raw_syscalls/sys_enter", -1);
    if (leader_ < 0) return;
    fdatasync_ = openTracepoint("syscalls/sys_enter_fdatasync", leader_);
    fsync_ = openTracepoint("syscalls/sys_enter_fsync", leader_);
    if (fdatasync_ < 0 || fsync_ < 0) {
      closeAll();
      return;
    }
    // Taking a sample makes system calls of its own (the counters' read, the clock): what two
    // samples in a row count is taken off every difference.
    const Sample a = now();
    const Sample b = now();
    overhead_ = b.calls - a.calls;
  }
  ~ThreadWork() { closeAll(); }
  ThreadWork(const ThreadWork&) = delete;
  ThreadWork& operator=(const ThreadWork&) = delete;

  bool countsCalls() const { return leader_ >= 0; }

  Sample now() const {
    Sample sample;
    if (leader_ >= 0) {
      // PERF_FORMAT_GROUP: the number of counters, then each one's value, in the order opened.
      std::array<std::uint64_t, 4> values{};
      if (::read(leader_, values.data(), sizeof values) == static_cast<ssize_t>(sizeof values)) {
        sample.calls = values[1];
        sample.syncs = values[2] + values[3];
      }
    }
    timespec cpu{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu);
    sample.cpuNs = std::int64_t{cpu.tv_sec} * 1'000'000'000 + cpu.tv_nsec;
    return sample;
  }

  // What the thread did from `before` to `after`, the sampling itself taken off.
  Sample between(const Sample& before, const Sample& after) const {
    return {after.calls - before.calls - overhead_, after.syncs - before.syncs,
            after.cpuNs - before.cpuNs};
  }

 private:
  static int openTracepoint(const std::string& event, int group) {
    std::uint64_t id = 0;
    for (const char* tracefs : {"/sys/kernel/tracing", "/sys/kernel/debug/tracing"}) {
      std::ifstream idFile(std::string(tracefs) + "/events/" + event + "/id");
      if (idFile >> id) break;
    }
    if (id == 0) return -1;
    perf_event_attr attr{};
    attr.size = sizeof attr;
    attr.type = PERF_TYPE_TRACEPOINT;
    attr.config = id;
    attr.read_format = PERF_FORMAT_GROUP;
    return static_cast<int>(::syscall(SYS_perf_event_open, &attr, 0, -1, group, 0));
  }

  void closeAll() {
    for (int* fd : {&fsync_, &fdatasync_, &leader_}) {
      if (*fd >= 0) ::close(*fd);
      *fd = -1;
    }
  }

  int leader_ = -1;
  int fdatasync_ = -1;
  int fsync_ = -1;
  std::uint64_t overhead_ = 0;
};

// The work of a press and of its floor, summed over a benchmark's iterations.
struct PressAndFloor {
  ThreadWork::Sample press;
  ThreadWork::Sample floor;

  static void add(ThreadWork::Sample& to, const ThreadWork::Sample& what) {
    to.calls += what.calls;
    to.syncs += what.syncs;
    to.cpuNs += what.cpuNs;
  }
};

}  // namespace korvane::bench
