// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/usb_latency.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/atomic_file.h"
#include "support/temp_path.h"

namespace kestrovin {
namespace {

class UsbLatencyTest : public ::testing::Test {
protected:
    // Each test gets its own fake sysfs root, named after the test and emptied first, so files
    // left by an earlier run cannot leak in.
    void SetUp() override {
        root_ = testing::ProcessTempPath("sysfs-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
    }
    void TearDown() override { std::filesystem::remove_all(root_); }

    // This is the latency timer path for a tty, as CheckUsbLatency must find it under the given
    // root.
    std::string Timer(const std::string& tty) {
        return (root_ / "bus/usb-serial/devices" / tty / "latency_timer").string();
    }
    void Adapter(const std::string& tty, const std::string& latency) {
        std::filesystem::create_directories(std::filesystem::path(Timer(tty)).parent_path());
        // The value gets a trailing newline, and a failed set must leave this text unchanged,
        // newline included.
        WriteFileAtomically(Timer(tty), latency + "\n");
    }
    std::string Read(const std::string& tty) {
        std::string text;
        ReadWholeFile(Timer(tty), text);
        return text;
    }

    std::filesystem::path root_;
};

TEST_F(UsbLatencyTest, MotherboardPortHasNoTimerAndNoHint) {
    // A tty without a latency_timer file yields no latency and no hint.
    const LatencyCheck check = CheckUsbLatency(root_.string(), "/dev/ttyS0", "ttyS0");
    EXPECT_FALSE(check.latency_ms.has_value());
    EXPECT_TRUE(check.hint.empty());
}

TEST_F(UsbLatencyTest, FastAdapterIsLeftAlone) {
    Adapter("ttyUSB0", "1");
    int writes = 0;
    // The writer counts its calls: a timer already at 1 ms must not be written.
    const LatencyCheck check = CheckUsbLatency(root_.string(), "/dev/ttyUSB0", "ttyUSB0", [&](const std::string&, const std::string&) {
        ++writes;
        return true;
    });
    EXPECT_EQ(check.latency_ms, 1);
    EXPECT_TRUE(check.hint.empty());
    EXPECT_EQ(writes, 0);
}

TEST_F(UsbLatencyTest, SlowAdapterIsSetToOneMillisecond) {
    Adapter("ttyUSB1", "16");
    // Without a writer argument the check writes the file itself. Only the first character is
    // compared, so a trailing newline is allowed.
    const LatencyCheck check = CheckUsbLatency(root_.string(), "/dev/ttyUSB1", "ttyUSB1");
    EXPECT_EQ(check.latency_ms, 1);
    EXPECT_TRUE(check.hint.empty());
    EXPECT_EQ(Read("ttyUSB1").substr(0, 1), "1");
}

TEST_F(UsbLatencyTest, SlowAdapterThatCannotBeSetGetsOneHint) {
    Adapter("ttyUSB2", "16");
    const LatencyCheck check =
        CheckUsbLatency(root_.string(), "/dev/ttyUSB2", "ttyUSB2", [](const std::string&, const std::string&) { return false; });
    EXPECT_EQ(check.latency_ms, 16);
    EXPECT_NE(check.hint.find("/dev/ttyUSB2"), std::string::npos) << check.hint;
    EXPECT_NE(check.hint.find("16 мс"), std::string::npos) << check.hint;
    EXPECT_NE(check.hint.find("echo 1 | sudo tee " + Timer("ttyUSB2")), std::string::npos) << check.hint;
    // The file keeps its original text exactly.
    EXPECT_EQ(Read("ttyUSB2"), "16\n");
}

}  // namespace
}  // namespace kestrovin
