// The Files port on Linux: the desktop's documents folder, and whole-file
// reads and atomic replacements with POSIX calls. Paths are UTF-8 bytes.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/files.h"

namespace vornick::qt {

class PosixFiles : public Files {
 public:
  // XDG_DOCUMENTS_DIR of the user-dirs file, else ~/Documents; nothing
  // without a home folder.
  std::optional<std::string> DocumentsFolder() override;
  // The home folder.
  std::string BareNameFolder() override;
  char PathSeparator() override { return '/'; }
  FileBytes ReadFileBytes(std::string_view path) override;
  std::string ReplaceFileAtomically(std::string_view path, std::string_view bytes) override;
};

}  // namespace vornick::qt
