// The settings file's place and its whole-file reads and atomic replacements
// on a real disk.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/linux/posix_files.h"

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

std::vector<std::string> Names(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  return names;
}

class EnvironmentVariable {
 public:
  EnvironmentVariable(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = std::getenv(name)) saved_ = old;
    Set(value);
  }
  ~EnvironmentVariable() { Set(saved_); }

 private:
  void Set(const std::optional<std::string>& value) {
    if (value)
      setenv(name_, value->c_str(), 1);
    else
      unsetenv(name_);
  }
  const char* name_;
  std::optional<std::string> saved_;
};

TEST(PosixFiles, ContentRoundTripsAndReplacesTheOldFileWithoutLeavingATempFile) {
  TempFolder folder;
  PosixFiles files;
  const std::string path = folder / "重要配置.ini";
  const std::vector<std::string> contents = {
      std::string("[\xC5\xE4\xD6\xC3"
                  "1]\r\nX\xD7\xF8\xB1\xEA"
                  "1=12\r\n"),  // GBK with CR LF
      std::string(),
      std::string("nul\0inside", 10),
      std::string(3 << 20, 'x'),
  };
  for (const std::string& bytes : contents) {
    ASSERT_EQ(files.ReplaceFileAtomically(path, bytes), "");
    const Files::FileBytes read = files.ReadFileBytes(path);
    ASSERT_EQ(read.status, Status::Read);
    EXPECT_EQ(read.bytes, bytes);
    EXPECT_EQ(Names(folder.path()), std::vector<std::string>{"重要配置.ini"});
  }
}

TEST(PosixFiles, AReplacedFileKeepsItsPermissions) {
  TempFolder folder;
  const std::string path = folder / "a.ini";
  WriteFile(path, "old");
  ASSERT_EQ(chmod(path.c_str(), 0640), 0);
  ASSERT_EQ(PosixFiles().ReplaceFileAtomically(path, "new"), "");
  struct stat info;
  ASSERT_EQ(stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
}

TEST(PosixFiles, MissingAndUnreadableAreToldApart) {
  TempFolder folder;
  WriteFile(folder / "plain", "x");
  fs::create_directory(folder / "folder");
  struct Case {
    std::string path;
    Status status;
    std::string reason;
  };
  const std::vector<Case> cases = {
      {folder / "absent.ini", Status::Missing, ""},
      {folder / "absent/a.ini", Status::Missing, ""},
      {folder / "plain/a.ini", Status::Missing, ""},  // a file where a folder should be
      {folder / "folder", Status::Unreadable, "Is a directory"},
  };
  for (const Case& c : cases) {
    const Files::FileBytes read = PosixFiles().ReadFileBytes(c.path);
    EXPECT_EQ(read.status, c.status) << c.path;
    EXPECT_EQ(read.reason, c.reason) << c.path;
  }
}

TEST(PosixFiles, AFailedReplaceLeavesTheOldFileAndNoTempFile) {
  TempFolder folder;
  const std::string path = folder / "a.ini";
  WriteFile(path, "old");
  // As root a folder's mode bits do not stop a write; the immutable mark does.
  const std::string quoted = "'" + folder.path().string() + "'";
  if (geteuid() == 0 ? std::system(("chattr +i " + quoted + " 2>/dev/null").c_str()) != 0
                     : chmod(folder.path().c_str(), 0555) != 0)
    GTEST_SKIP() << "cannot make " << folder.path() << " read-only here (chattr unavailable?)";
  const std::string reason = PosixFiles().ReplaceFileAtomically(path, "new");
  const Files::FileBytes after = PosixFiles().ReadFileBytes(path);
  const std::vector<std::string> names = Names(folder.path());
  if (geteuid() == 0)
    (void)std::system(("chattr -i " + quoted).c_str());
  else
    chmod(folder.path().c_str(), 0755);

  EXPECT_EQ(reason, geteuid() == 0 ? "Operation not permitted" : "Permission denied");
  EXPECT_EQ(after.bytes, "old");
  EXPECT_EQ(names, std::vector<std::string>{"a.ini"});
}

TEST(PosixFiles, AReplaceIntoAMissingFolderSaysSo) {
  TempFolder folder;
  EXPECT_EQ(PosixFiles().ReplaceFileAtomically(folder / "absent/a.ini", "new"), "No such file or directory");
  EXPECT_TRUE(Names(folder.path()).empty());
}

TEST(PosixFiles, DocumentsFolderFollowsTheDesktopsUserDirs) {
  TempFolder home;
  EnvironmentVariable home_variable("HOME", home.path().string());
  EnvironmentVariable config("XDG_CONFIG_HOME", (home.path() / ".config").string());
  PosixFiles files;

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
