// What every implementation of the Files port keeps, written once and run on
// each of them. A harness owns an empty folder of its own and gives:
//
//   Files& files();
//   std::string Path(std::string_view name);          a file in its folder
//   std::string MissingFolderPath(std::string_view name);  a file in a folder that does not exist
//   void Write(const std::string& path, std::string_view bytes);
//   std::string Content(const std::string& path);     as another program reads it
//   std::vector<std::string> Names();                 what the folder holds
//   auto MakeUnreadable(const std::string& path);     the path exists but cannot be read
//   std::vector<std::pair<std::string, Failure>> MakeNonFiles();
//                                                     in its folder, each kind of thing that is not a
//                                                     file the system has (a folder everywhere, a FIFO
//                                                     with no writer on POSIX): its path and its failure
//   auto RefuseReplacement(const std::string& path);  replacing the file fails while the result lives
//   Matcher<std::string> Why(Failure);                the system's words for that failure
//   std::optional<std::string> DocumentsFolder(); std::string BareNameFolder(); char Separator();
//                                                     as the system reports them
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/files.h"

namespace vornick::contracts {

enum class Failure { Unreadable, Refused, MissingFolder, Folder, NotAFile };

template <class Harness>
class FilesContract : public ::testing::Test {};

TYPED_TEST_SUITE_P(FilesContract);

using FileStatus = Files::FileBytes::Status;

TYPED_TEST_P(FilesContract, AReplacementWritesTheWholeFileAndLeavesNothingElse) {
  TypeParam h;
  const std::string path = h.Path("重要配置.ini");
  const std::string contents[] = {
      std::string("[\xC5\xE4\xD6\xC3"
                  "1]\r\nX\xD7\xF8\xB1\xEA"
                  "1=12\r\n"),  // GBK with CR LF
      std::string("second, longer than the first one"),
      std::string(),
      std::string("nul\0inside\xFF", 11),
      std::string(3 << 20, 'x'),
  };
  for (const std::string& bytes : contents) {
    SCOPED_TRACE(bytes.size());
    ASSERT_EQ(h.files().ReplaceFileAtomically(path, bytes), "");
    EXPECT_EQ(h.Content(path), bytes);
    const Files::FileBytes read = h.files().ReadFileBytes(path);
    EXPECT_EQ(read.status, FileStatus::Read);
    EXPECT_EQ(read.bytes, bytes);
    EXPECT_EQ(h.Names(), std::vector<std::string>{"重要配置.ini"});
  }
}

// A file that exists but cannot be read is never taken for a missing one
// (which the program would replace with a new one).
TYPED_TEST_P(FilesContract, MissingAndUnreadableAreToldApart) {
  TypeParam h;
  EXPECT_EQ(h.files().ReadFileBytes(h.Path("absent.ini")).status, FileStatus::Missing);
  EXPECT_EQ(h.files().ReadFileBytes(h.MissingFolderPath("a.ini")).status, FileStatus::Missing);

  const std::string path = h.Path("重要配置.ini");
  h.Write(path, "[a]\r\n");
  [[maybe_unused]] const auto unreadable = h.MakeUnreadable(path);
  const Files::FileBytes read = h.files().ReadFileBytes(path);
  EXPECT_EQ(read.status, FileStatus::Unreadable);
  EXPECT_THAT(read.reason, h.Why(Failure::Unreadable));
}

// What is not a file is reported as such, never read or waited on: a read of
// a FIFO with no writer that waited would hang the program at start-up.
TYPED_TEST_P(FilesContract, WhatIsNotAFileIsReportedAtOnce) {
  TypeParam h;
  const std::vector<std::pair<std::string, Failure>> non_files = h.MakeNonFiles();
  ASSERT_FALSE(non_files.empty());
  for (const auto& [path, failure] : non_files) {
    SCOPED_TRACE(path);
    const Files::FileBytes read = h.files().ReadFileBytes(path);
    EXPECT_EQ(read.status, FileStatus::Unreadable);
    EXPECT_THAT(read.reason, h.Why(failure));
  }
}

// A replacement that fails says why in the system's words and leaves the old
// file as it was, with nothing beside it.
TYPED_TEST_P(FilesContract, AFailedReplacementLeavesTheOldFileAndSaysWhy) {
  TypeParam h;
  const std::string path = h.Path("重要配置.ini");
  h.Write(path, "old");
  {
    [[maybe_unused]] const auto refusal = h.RefuseReplacement(path);
    EXPECT_THAT(h.files().ReplaceFileAtomically(path, "new"), h.Why(Failure::Refused));
  }
  EXPECT_EQ(h.Content(path), "old");
  EXPECT_EQ(h.Names(), std::vector<std::string>{"重要配置.ini"});

  EXPECT_THAT(h.files().ReplaceFileAtomically(h.MissingFolderPath("a.ini"), "new"), h.Why(Failure::MissingFolder));
  EXPECT_EQ(h.Names(), std::vector<std::string>{"重要配置.ini"});
}

TYPED_TEST_P(FilesContract, TheFoldersAreTheSystems) {
  TypeParam h;
  EXPECT_EQ(h.files().DocumentsFolder(), h.DocumentsFolder());
  EXPECT_EQ(h.files().BareNameFolder(), h.BareNameFolder());
  EXPECT_EQ(h.files().PathSeparator(), h.Separator());
}

REGISTER_TYPED_TEST_SUITE_P(FilesContract, AReplacementWritesTheWholeFileAndLeavesNothingElse,
                            MissingAndUnreadableAreToldApart, WhatIsNotAFileIsReportedAtOnce,
                            AFailedReplacementLeavesTheOldFileAndSaysWhy, TheFoldersAreTheSystems);

}  // namespace vornick::contracts
