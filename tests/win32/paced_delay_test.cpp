// What only the Win32 wait must show (the port's promises are in the Input
// contract): a quit message is left for the main loop.
#include <gtest/gtest.h>

#include "platform/win32/win32_system.h"
#include "test_window.h"

namespace vornick::win32::testing {
namespace {

class PacedDelayTest : public ::testing::Test {
 protected:
  TestWindow window;
  Win32System system;

  PacedDelayTest() { system.AttachMainWindow(window.hwnd()); }
  ~PacedDelayTest() override {
    MSG msg;  // leave nothing behind for the next test
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
  }
};

TEST_F(PacedDelayTest, LeavesAQueuedQuitMessageForTheMainLoop) {
  PostMessageW(window.hwnd(), WM_APP, 0, 0);
  PostQuitMessage(7);
  EXPECT_FALSE(system.PacedDelay(60000));
  EXPECT_EQ(window.app_messages, 1);  // messages queued before it still run
  MSG msg;
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(msg.wParam, 7u);
}

}  // namespace
}  // namespace vornick::win32::testing
