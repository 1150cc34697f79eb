// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/linux_serial_line.h"
#include "platform/port_list.h"
#include "support/temp_path.h"

namespace kestrovin {
namespace {

namespace fs = std::filesystem;

class PortListTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::remove_all(root_);
        fs::create_directories(root_ / "dev");
    }
    void TearDown() override { fs::remove_all(root_); }

    void Write(const fs::path& path, const std::string& text, mode_t mode = 0644) {
        fs::create_directories(path.parent_path());
        std::ofstream(path) << text;
        chmod(path.c_str(), mode);
    }
    // A tty the kernel registered: its class folder, with a device folder when `device`.
    void Tty(const std::string& name, const std::string& type, bool device) {
        const fs::path folder = root_ / "sys/class/tty" / name;
        fs::create_directories(folder);
        if (!type.empty()) Write(folder / "type", type + "\n");
        if (device) fs::create_directories(folder / "device");
    }
    struct stat Stat(const fs::path& path) {
        struct stat info {};
        stat(path.c_str(), &info);
        return info;
    }

    fs::path root_ = testing::ProcessTempPath("ports-root");
};

TEST_F(PortListTest, TheSystemsPortsAreFoundWithoutHardwareLessOnesAndMissingOverrides) {
    Tty("ttyS0", "4", true);
    Write(root_ / "dev/ttyS0", "", 0660);
    Tty("ttyS1", "0", true);  // registered without hardware
    Write(root_ / "dev/ttyS1", "", 0660);
    Tty("ttyS2", "4", false);  // no device behind it
    Write(root_ / "dev/ttyS2", "", 0660);
    // A USB adapter: the tty's device folder lies below the interface, below the USB device.
    const fs::path usb = root_ / "sys/devices/pci0000:00/usb1/1-1";
    Write(usb / "product", "FT232R USB UART\n");
    Write(usb / "manufacturer", "FTDI\n");
    fs::create_directories(usb / "1-1:1.0/ttyUSB0");
    Tty("ttyUSB0", "", false);
    fs::create_directory_symlink(usb / "1-1:1.0/ttyUSB0", root_ / "sys/class/tty/ttyUSB0/device");
    Write(root_ / "dev/ttyUSB0", "", 0600);
    Tty("ttyACM1", "", true);  // the system has it, the node is not there (yet)
    fs::create_symlink("/dev/null", root_ / "dev/adapter");  // a character device
    Write(root_ / "dev/plain", "");                          // not one

    const struct stat node = Stat(root_ / "dev/ttyS0");
    const UserIds dialout_member{node.st_uid + 1, {node.st_gid}};
    const PortOverrides overrides{{5, "/dev/gone"}, {6, "/dev/adapter"}, {7, "/dev/plain"}};
    const std::vector<PortEntry> ports = ListPorts(overrides, dialout_member, root_.string());

    struct Expected {
        int number;
        const char* device;
        const char* product;
        PortAccess access;
    };
    const Expected expected[] = {
        {1, "/dev/ttyS0", "", PortAccess::MayOpen},
        {6, "/dev/adapter", "", PortAccess::MayOpen},
        {33, "/dev/ttyUSB0", "FTDI FT232R USB UART", PortAccess::NoPermission},
        {42, "/dev/ttyACM1", "", PortAccess::Missing},
        {50, kSimulatorDevice, "", PortAccess::MayOpen},
    };
    ASSERT_EQ(ports.size(), std::size(expected));
    for (std::size_t i = 0; i < ports.size(); ++i) {
        EXPECT_EQ(ports[i].number, expected[i].number);
        EXPECT_EQ(ports[i].device, expected[i].device);
        EXPECT_EQ(ports[i].product, expected[i].product) << ports[i].device;
        EXPECT_EQ(ports[i].access, expected[i].access) << ports[i].device;
    }
}

// Judged for an ordinary user from the node alone, whoever runs the test.
TEST_F(PortListTest, AccessFollowsOwnerGroupAndMode) {
    const fs::path node = root_ / "dev/ttyUSB0";
    Write(node, "");
    // Run by the superuser, the node goes to an ordinary owner, so that the owner's cases are not the superuser's.
    if (geteuid() == 0) {
        ASSERT_EQ(chown(node.c_str(), 4242, 4243), 0);
    }
    const struct stat info = Stat(node);
    const uid_t owner = info.st_uid;
    const uid_t stranger = owner + 1;
    const gid_t group = info.st_gid;
    const struct Case {
        mode_t mode;
        UserIds user;
        PortAccess access;
    } cases[] = {
        {0660, {owner, {group + 1}}, PortAccess::MayOpen},
        {0660, {stranger, {group + 1, group}}, PortAccess::MayOpen},  // in the node's group (dialout)
        {0660, {stranger, {group + 1}}, PortAccess::NoPermission},    // not in it
        {0640, {stranger, {group}}, PortAccess::NoPermission},        // the group may only read
        {0600, {stranger, {group}}, PortAccess::NoPermission},
        {0666, {stranger, {}}, PortAccess::MayOpen},
        {0066, {owner, {group}}, PortAccess::NoPermission},  // the owner's own bits decide
        {0600, {0, {}}, PortAccess::MayOpen},                // the superuser
        {0000, {0, {}}, PortAccess::MayOpen},
    };
    for (const Case& c : cases) {
        chmod(node.c_str(), c.mode);
        EXPECT_EQ(JudgeAccess(node.string(), c.user), c.access) << std::oct << c.mode << " uid " << std::dec << c.user.uid;
    }
    EXPECT_EQ(JudgeAccess((root_ / "dev/none").string(), {stranger, {group}}), PortAccess::Missing);
}

TEST(OpenFailure, TheErrorSaysWhyAndHowToPutItRight) {
    const struct Case {
        int error;
        OpenFailure failure;
        const char* says;
    } cases[] = {
        {EACCES, OpenFailure::NoPermission, "«sudo usermod -aG dialout $USER», затем выйдите из системы и войдите снова"},
        {EPERM, OpenFailure::NoPermission, "dialout"},
        {EBUSY, OpenFailure::Busy, "порт занят другой программой"},
        {EWOULDBLOCK, OpenFailure::Busy, "порт занят другой программой"},
        {ENOENT, OpenFailure::Missing, "такого устройства нет"},
        {ENODEV, OpenFailure::Missing, "такого устройства нет"},
        {ENXIO, OpenFailure::Missing, "такого устройства нет"},
        {EIO, OpenFailure::Other, "не открывается ("},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ClassifyOpenError(c.error), c.failure) << std::strerror(c.error);
        const std::string text = OpenFailureText("/dev/ttyUSB0", "не открывается", c.error);
        EXPECT_EQ(text.rfind("/dev/ttyUSB0: ", 0), 0u) << text;
        EXPECT_NE(text.find(c.says), std::string::npos) << text;
    }
    // An opening that fails says it the same way.
    std::string error;
    EXPECT_EQ(OpenLinuxSerialLine("/dev/kestrovin-no-such-port", &error), nullptr);
    EXPECT_EQ(error, "/dev/kestrovin-no-such-port: такого устройства нет (адаптер не подключён?).");
}

}  // namespace
}  // namespace kestrovin
