// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <thread>

#include "platform/ini_file.h"
#include "platform/linux_serial_line.h"
#include "platform/port_map.h"
#include "support/temp_path.h"

namespace kestrovin {
namespace {

// DeviceForPort maps a 1-based port number to a device path: 1–32 give ttyS0–ttyS31, 33–40 give
// ttyUSB0–ttyUSB7 (33 − 33 = 0), 41–48 give ttyACM0–ttyACM7, and 50 gives the simulator device.
// Ports 0, 49 and 51 give an empty path. An entry in the overrides wins over every default, even
// the simulator's port 50.
TEST(PortMap, NamesMapToDevices) {
    const PortOverrides none;
    EXPECT_EQ(DeviceForPort(1, none), "/dev/ttyS0");
    EXPECT_EQ(DeviceForPort(32, none), "/dev/ttyS31");
    EXPECT_EQ(DeviceForPort(33, none), "/dev/ttyUSB0");
    EXPECT_EQ(DeviceForPort(40, none), "/dev/ttyUSB7");
    EXPECT_EQ(DeviceForPort(41, none), "/dev/ttyACM0");
    EXPECT_EQ(DeviceForPort(48, none), "/dev/ttyACM7");
    EXPECT_EQ(DeviceForPort(49, none), "");
    EXPECT_EQ(DeviceForPort(50, none), kSimulatorDevice);
    EXPECT_EQ(DeviceForPort(0, none), "");
    EXPECT_EQ(DeviceForPort(51, none), "");
    EXPECT_EQ(DeviceForPort(5, {{5, "/dev/ttyUSB3"}}), "/dev/ttyUSB3");
    EXPECT_EQ(DeviceForPort(50, {{50, "/dev/ttyS0"}}), "/dev/ttyS0");
}

TEST(PortMap, OverridesComeFromThePortsSection) {
    const std::string path = testing::ProcessTempPath("ports.ini").string();
    {
        // The ini object lives in its own block so it is destroyed after Flush, before the same
        // path is opened again for reading.
        auto ini = OpenIniFile(path);
        ini->WriteString("Ports", "COM5", "/dev/ttyUSB3");
        // Keys are matched without regard to case ("COM5", "com49"), and port 49, which has no
        // default device, can still be given one.
        ini->WriteString("Ports", "com49", "/dev/ttyAMA0");
        ini->Flush();
    }
    const PortOverrides overrides = ReadPortOverrides(*OpenIniFile(path));
    EXPECT_EQ(overrides, (PortOverrides{{5, "/dev/ttyUSB3"}, {49, "/dev/ttyAMA0"}}));
    std::remove(path.c_str());
}

TEST(LinuxSerialLine, NoDeviceOrNoModemLinesCannotBeOpened) {
    std::string error;
    // A missing device gives a null line and an error text that names the path.
    EXPECT_EQ(OpenLinuxSerialLine("/dev/ttyUSB-none", &error), nullptr);
    EXPECT_NE(error.find("/dev/ttyUSB-none"), std::string::npos);
    // /dev/null can be opened as a file but is still refused, because it has no modem lines.
    EXPECT_EQ(OpenLinuxSerialLine("/dev/null", &error), nullptr) << "not a serial port";
}

// The machines have a virtual UART whose DSR never changes: open, configure,
// wait and cancel for real.
TEST(LinuxSerialLine, WaitOnARealPortIsCancelledPromptly) {
    struct stat info {};
    if (stat("/dev/ttyS0", &info) != 0) GTEST_SKIP() << "no /dev/ttyS0";
    std::string error;
    auto line = OpenLinuxSerialLine("/dev/ttyS0", &error);
    // A failed open skips the test with the error text instead of failing it.
    if (!line) GTEST_SKIP() << error;
    EXPECT_TRUE(line->ReadDsr().has_value());
    // The first line is still held here, so the port must be opened exclusively.
    EXPECT_EQ(OpenLinuxSerialLine("/dev/ttyS0"), nullptr) << "a second open must fail while we hold it";

    // -1 means the waiter has not returned yet; the WaitResult is stored as an int so that the
    // atomic can hold this extra state.
    std::atomic<int> result{-1};
    std::thread waiter([&] { result = static_cast<int>(line->WaitForDsrChange()); });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(result.load(), -1) << "DSR does not change on this port";
    // The wait would last for ever; the bound only allows for a busy machine.
    const auto start = std::chrono::steady_clock::now();
    // CancelWait is sent again every 2 ms until the waiter returns, so a cancel that lands before
    // the thread has entered its wait cannot leave it blocked.
    while (result.load() == -1 && std::chrono::steady_clock::now() - start < std::chrono::seconds(30)) {
        line->CancelWait();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(result.load(), static_cast<int>(WaitResult::Cancelled));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
    // The thread is joined in every outcome, because destroying a joinable std::thread terminates
    // the process.
    waiter.join();
}

}  // namespace
}  // namespace kestrovin
