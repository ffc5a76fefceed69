// GoogleTest's Notification for the Windows test programs: the toolchain's
// win32 thread model has no std::mutex to build GoogleTest's own on, so this
// one waits on a Windows event (gtest_notification.cpp). Included before
// GoogleTest's headers in every Windows test file (forced, tests/CMakeLists.txt).
#pragma once

#define GTEST_HAS_NOTIFICATION_ 1

namespace testing::internal {

class Notification {
public:
    Notification();
    ~Notification();
    Notification(const Notification&) = delete;
    Notification& operator=(const Notification&) = delete;
    // Lets every waiting thread go on, and any that waits later.
    void Notify();
    void WaitForNotification();

private:
    void* event_;  // a manual-reset event
};

}  // namespace testing::internal
