// What only the Win32 file services must show on the real disk (the port's
// promises are in the Files contract): a file held exclusively, attributes kept.
#include "platform/win32/settings_io.h"

#include <gtest/gtest.h>

#include "temp_folder.h"

namespace vornick::win32 {
namespace {

using Status = Files::FileBytes::Status;

class SettingsIoTest : public ::testing::Test {
 protected:
  testing::TempFolder folder{L"设置文件"};
  const std::string file = folder.File("重要配置.ini");
};

// Held open by another program without sharing: unreadable, not missing.
TEST_F(SettingsIoTest, AFileHeldExclusivelyIsUnreadable) {
  testing::TempFolder::WriteBytes(file, "[a]");
  HANDLE exclusive = CreateFileW(Widen(file).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  const Files::FileBytes read = ReadWholeFile(file);
  CloseHandle(exclusive);
  EXPECT_EQ(read.status, Status::Unreadable);
  EXPECT_NE(read.reason.find("(error "), std::string::npos) << read.reason;
}

TEST_F(SettingsIoTest, AReplacedFileKeepsItsAttributes) {
  testing::TempFolder::WriteBytes(file, "first");
  SetFileAttributesW(Widen(file).c_str(), FILE_ATTRIBUTE_HIDDEN);
  EXPECT_EQ(ReplaceWholeFile(file, "second, longer"), "");
  EXPECT_EQ(testing::TempFolder::ReadBytes(file), "second, longer");
  EXPECT_TRUE(GetFileAttributesW(Widen(file).c_str()) & FILE_ATTRIBUTE_HIDDEN);
}

}  // namespace
}  // namespace vornick::win32
