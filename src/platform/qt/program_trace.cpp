#include "platform/qt/program_trace.h"

#include <cstdlib>

namespace vornick::qt {

ProgramTrace::ProgramTrace() {
  const char* path = std::getenv("VORNICK_CLICK_TRACE");
  if (path == nullptr || *path == '\0') return;
  file_ = std::fopen(path, "ae");
  // Fully buffered: a write per click would cost more than the click. The
  // buffer is larger than what is written between flushes, so every write
  // to the file ends at a line's end (several traces may append to it).
  if (file_ != nullptr) std::setvbuf(file_, nullptr, _IOFBF, 1 << 16);
}

ProgramTrace::~ProgramTrace() {
  if (file_ != nullptr) std::fclose(file_);
}

void ProgramTrace::Write(char what, std::int64_t ns) {
  std::fprintf(file_, "%c %lld\n", what, static_cast<long long>(ns / 1000));
  // Flushed now and then, and at once for the rare moments a reader waits
  // for (a hotkey, a capture).
  if (++unflushed_ >= 256 || what == 'h' || what == 'r') {
    std::fflush(file_);
    unflushed_ = 0;
  }
}

}  // namespace vornick::qt
