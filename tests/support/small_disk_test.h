// A test fixture whose folder holds a small file system of its own, a tmpfs at disk_, for the
// cases of a full disk; unmounted before the folder goes. Where the test has no right to
// mount one (not root, or a sandbox that forbids it) the case is reported as skipped, which
// CTest shows too when the case has a CTest entry of its own (suite_test's OWN_ENTRIES).
// Any other failure to mount fails the case.
#pragma once
#include "temp_directory_test.h"

#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>

class small_disk_test : public temp_directory_test
{
  protected:
    void SetUp() override
    {
        temp_directory_test::SetUp();
        if (!uses_disk_ || HasFatalFailure()) {
            return;
        }
        disk_ = path("disk");
        ASSERT_EQ(mkdir(disk_.c_str(), 0755), 0) << disk_;
        if (mount("tmpfs", disk_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, ("size=" + disk_size_).c_str()) !=
            0) {
            const int error = errno;
            if (error == EPERM || error == EACCES) {
                GTEST_SKIP() << "no right to mount a tmpfs here: " << std::strerror(error);
            }
            FAIL() << "cannot mount a tmpfs at " << disk_ << ": " << std::strerror(error);
        }
        mounted_ = true;
    }
    void TearDown() override
    {
        if (mounted_) {
            EXPECT_EQ(umount2(disk_.c_str(), MNT_DETACH), 0) << disk_ << ": " << std::strerror(errno);
            mounted_ = false;
        }
        temp_directory_test::TearDown();
    }
    std::string disk_;
    std::string disk_size_ = "1m"; // as mount's size option takes it: "64k", "8m"
    // Cleared (in a constructor) by the fixtures and cases that need no disk.
    bool uses_disk_ = true;

  private:
    bool mounted_ = false;
};
