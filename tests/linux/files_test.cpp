// What the POSIX files adapter alone must show on a real disk (the port's
// promises are in the Files contract): permissions kept, the desktop's
// user-dirs file, a missing home.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "environment_variable.h"
#include "platform/qt/posix_files.h"

namespace vornick::x11 {
namespace {

namespace fs = std::filesystem;
using Status = Files::FileBytes::Status;

class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (fs::temp_directory_path() / "vornick-files-XXXXXX").string();
    path_ = mkdtemp(pattern.data());
  }
  ~TempFolder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  const fs::path& path() const { return path_; }
  std::string operator/(const std::string& name) const { return (path_ / name).string(); }

 private:
  fs::path path_;
};

void WriteFile(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

using testing::EnvironmentVariable;

TEST(PosixFiles, AReplacedFileKeepsItsPermissions) {
  TempFolder folder;
  const std::string path = folder / "a.ini";
  WriteFile(path, "old");
  ASSERT_EQ(chmod(path.c_str(), 0640), 0);
  ASSERT_EQ(qt::PosixFiles().ReplaceFileAtomically(path, "new"), "");
  struct stat info;
  ASSERT_EQ(stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
}

// A file where a folder should be is missing, not unreadable (the rest of
// the rule is in the Files contract).
TEST(PosixFiles, AFileUnderAPlainFileIsMissing) {
  TempFolder folder;
  WriteFile(folder / "plain", "x");
  const Files::FileBytes read = qt::PosixFiles().ReadFileBytes(folder / "plain/a.ini");
  EXPECT_EQ(read.status, Status::Missing);
  EXPECT_EQ(read.reason, "");
}

TEST(PosixFiles, DocumentsFolderFollowsTheDesktopsUserDirs) {
  TempFolder home;
  EnvironmentVariable home_variable("HOME", home.path().string());
  EnvironmentVariable config("XDG_CONFIG_HOME", (home.path() / ".config").string());
  qt::PosixFiles files;

  EXPECT_EQ(files.DocumentsFolder(), home / "Documents");
  EXPECT_EQ(files.BareNameFolder(), home.path().string());
  EXPECT_FALSE(fs::exists(home / "Documents"));  // asking creates nothing

  fs::create_directories(home.path() / ".config");
  WriteFile(home / ".config/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/文档\"\n");
  EXPECT_EQ(files.DocumentsFolder(), home / "文档");

  EnvironmentVariable no_home("HOME", std::nullopt);
  EXPECT_EQ(files.DocumentsFolder(), std::nullopt);
}

}  // namespace
}  // namespace vornick::x11
