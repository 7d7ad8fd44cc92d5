// The benchmarks' view of the program's timing: with VORNICK_CLICK_TRACE set
// to a file, one line per moment, "<what> <µs>", CLOCK_MONOTONIC, appended:
// "c" a click sent, "d" a wait's deadline, "h" a hotkey press handled, "r" a
// capture press handled (its point is in the table). Off (one pointer test)
// otherwise.
#pragma once

#include <cstdint>
#include <cstdio>

namespace vornick::qt {

class ProgramTrace {
 public:
  ProgramTrace();
  ProgramTrace(const ProgramTrace&) = delete;
  ProgramTrace& operator=(const ProgramTrace&) = delete;
  ~ProgramTrace();

  // `ns`: the moment recorded, CLOCK_MONOTONIC.
  void Record(char what, std::int64_t ns) {
    if (file_ != nullptr) Write(what, ns);
  }

 private:
  void Write(char what, std::int64_t ns);
  std::FILE* file_ = nullptr;
  unsigned unflushed_ = 0;
};

}  // namespace vornick::qt
