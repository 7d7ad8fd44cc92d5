// The Files port: where the settings file lives, and whole-file reads and
// atomic replacements. Paths are UTF-8.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vornick {

class Files {
 public:
  virtual ~Files() = default;

  // The current user's documents folder as the desktop reports it (without
  // creating it), or nothing when it cannot be determined.
  virtual std::optional<std::string> DocumentsFolder() = 0;
  // The folder a settings file named without any folder is opened in.
  virtual std::string BareNameFolder() = 0;
  // The system's folder separator ('\\' on Windows, '/' elsewhere).
  virtual char PathSeparator() = 0;

  // A whole file. Missing and unreadable are told apart, so that a file
  // which exists but cannot be read is never replaced by a new one. What is
  // not a regular file (a folder, a FIFO, a device) is unreadable, and is
  // neither read nor waited on.
  struct FileBytes {
    enum class Status { Read, Missing, Unreadable } status = Status::Missing;
    std::string bytes;   // when Read
    std::string reason;  // when Unreadable: the system's words, where it has some
  };
  virtual FileBytes ReadFileBytes(std::string_view path) = 0;

  // Replaces the file's content in one step: a temporary file beside it is
  // written and flushed, then renamed over it, so the file is always either
  // the old or the new one. Returns the system's words when it failed (the
  // old file is then untouched), empty on success.
  virtual std::string ReplaceFileAtomically(std::string_view path, std::string_view bytes) = 0;
};

}  // namespace vornick
