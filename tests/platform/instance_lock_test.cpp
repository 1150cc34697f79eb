// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/instance_lock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace kestrovin {
namespace {

class InstanceLockTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The folder is named by process id so that parallel runs do not share lock files.
        folder_ = std::filesystem::temp_directory_path() / ("lock-test-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }
    std::filesystem::path folder_;
};

TEST_F(InstanceLockTest, FirstCopySeesNobodySecondSeesTheFirst) {
    InstanceLock first("Kestrovin", folder_);
    EXPECT_FALSE(first.HeldElsewhere());
    first.Hold();
    ASSERT_TRUE(first.held());

    InstanceLock second("Kestrovin", folder_);
    // HeldElsewhere only probes; it does not stop the second copy from calling Hold.
    EXPECT_TRUE(second.HeldElsewhere());
    // The second copy marks itself too; either copy alone keeps the marker.
    second.Hold();
    EXPECT_TRUE(second.held());

    // Locks are told apart by name, even in the same folder.
    InstanceLock other_name("Other", folder_);
    EXPECT_FALSE(other_name.HeldElsewhere());
}

TEST_F(InstanceLockTest, AKilledCopyLeavesNoMarkerBehind) {
    int ready[2];
    // The pipe makes the parent wait until the child reports whether it holds the lock.
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        InstanceLock lock("Kestrovin", folder_);
        lock.Hold();
        const char held = lock.held() ? 'y' : 'n';
        if (write(ready[1], &held, 1) != 1) _exit(1);
        // The child stays alive, still holding the lock, until it is killed.
        for (;;) pause();
    }
    close(ready[1]);
    char held = 0;
    ASSERT_EQ(read(ready[0], &held, 1), 1);
    close(ready[0]);
    ASSERT_EQ(held, 'y');

    InstanceLock probe("Kestrovin", folder_);
    EXPECT_TRUE(probe.HeldElsewhere());
    // SIGKILL gives the child no chance to clean up, yet after waitpid the probe no longer finds a
    // holder.
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_FALSE(probe.HeldElsewhere());
    EXPECT_TRUE(std::filesystem::exists(probe.path()));  // the file may stay; the lock never does
}

TEST_F(InstanceLockTest, AnUnusableFolderLeavesTheProgramUnmarked) {
    // A folder that does not exist is neither an error nor a holder: nothing is seen, and Hold
    // leaves held() false without throwing.
    InstanceLock lock("Kestrovin", (folder_ / "missing").string());
    EXPECT_FALSE(lock.HeldElsewhere());
    lock.Hold();
    EXPECT_FALSE(lock.held());
}

}  // namespace
}  // namespace kestrovin
