// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/port_list.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/atomic_file.h"

namespace kestrovin {
namespace {

namespace fs = std::filesystem;

// stat follows links, so a link that leads nowhere counts as absent.
bool Exists(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0;
}

bool IsCharacterDevice(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISCHR(info.st_mode);
}

// A sysfs attribute's first line, without the line end.
std::string ReadAttribute(const fs::path& path) {
    std::string text;
    // An unreadable file gives an empty string, which the callers take as no attribute.
    if (!ReadWholeFile(path.string(), text)) return {};
    text = text.substr(0, text.find('\n'));
    while (!text.empty() && (text.back() == ' ' || text.back() == '\r')) text.pop_back();
    return text;
}

// A USB adapter names itself in the USB device's folder, two or three levels
// above the tty's device folder (interface, then device).
std::string ProductName(const std::string& sysfs, const std::string& tty) {
    std::error_code error;
    // Resolving the device link gives the real folder under the device tree, so its parents are
    // the interface and then the USB device.
    fs::path folder = fs::canonical(sysfs + "/class/tty/" + tty + "/device", error);
    if (error) return {};
    // Looks at the folder itself and at most two parents, stopping early at the filesystem root.
    // The first folder with a product file wins.
    for (int up = 0; up < 3 && folder.has_relative_path(); ++up, folder = folder.parent_path()) {
        const std::string product = ReadAttribute(folder / "product");
        if (product.empty()) continue;
        const std::string maker = ReadAttribute(folder / "manufacturer");
        // The maker is put in front unless the product already begins with it: "FTDI" and "FT232R
        // USB UART" give "FTDI FT232R USB UART".
        return maker.empty() || product.starts_with(maker) ? product : maker + " " + product;
    }
    return {};
}

// The tty name the kernel knows the device by (a link such as
// /dev/serial/by-id/... leads to it).
std::string TtyName(const std::string& node) {
    std::error_code error;
    const fs::path real = fs::canonical(node, error);
    // When the node cannot be resolved, for example because it is missing, its own file name is
    // used.
    return (error ? fs::path(node) : real).filename().string();
}

bool Listed(const std::string& device, const std::string& root) {
    // The sysfs folder is named after the device path's file name. Only ttyS paths also need a
    // type attribute that is present and not "0".
    const std::string sysfs = root + "/sys/class/tty/" + fs::path(device).filename().string();
    if (device.starts_with("/dev/ttyS")) {
        const std::string type = ReadAttribute(sysfs + "/type");
        return Exists(sysfs + "/device") && !type.empty() && type != "0";
    }
    if (device.starts_with("/dev/ttyUSB") || device.starts_with("/dev/ttyACM"))
        return Exists(root + device) || Exists(sysfs + "/device");
    return IsCharacterDevice(root + device);
}

}  // namespace

// The effective group comes first, then the supplementary groups. getgroups(0, ...) only counts
// them, and the second call may return fewer. If either call fails, only the effective group is
// kept.
UserIds CurrentUserIds() {
    UserIds user{geteuid(), {getegid()}};
    const int count = getgroups(0, nullptr);
    if (count > 0) {
        std::vector<gid_t> groups(static_cast<std::size_t>(count));
        const int got = getgroups(count, groups.data());
        if (got > 0) user.groups.insert(user.groups.end(), groups.begin(), groups.begin() + got);
    }
    return user;
}

// Uses the owner bits for the owner, else the group bits when any of the user's groups owns the
// node, else the other bits. For example, a node with mode 0660 in group dialout lets a member of
// dialout open it.
PortAccess JudgeAccess(const std::string& path, const UserIds& user) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) return PortAccess::Missing;
    // Once the node exists, user 0 is let through without looking at the mode.
    if (user.uid == 0) return PortAccess::MayOpen;
    mode_t needed = S_IROTH | S_IWOTH;
    if (info.st_uid == user.uid) {
        needed = S_IRUSR | S_IWUSR;
    } else if (std::find(user.groups.begin(), user.groups.end(), info.st_gid) != user.groups.end()) {
        needed = S_IRGRP | S_IWGRP;
    }
    return (info.st_mode & needed) == needed ? PortAccess::MayOpen : PortAccess::NoPermission;
}

// The simulator is listed without looking at the disk. Other ports are skipped when they have no
// device or are not Listed, and every path is prefixed with root.
std::vector<PortEntry> ListPorts(const PortOverrides& overrides, const UserIds& user, const std::string& root) {
    std::vector<PortEntry> ports;
    for (int n = 1; n <= kLastPort; ++n) {
        const std::string device = DeviceForPort(n, overrides);
        if (device == kSimulatorDevice) {
            ports.push_back({n, device, {}, PortAccess::MayOpen});
            continue;
        }
        if (device.empty() || !Listed(device, root)) continue;
        const std::string tty = TtyName(root + device);
        ports.push_back({n, device, ProductName(root + "/sys", tty), JudgeAccess(root + device, user)});
    }
    return ports;
}

const char* AccessWord(PortAccess access) {
    switch (access) {
        case PortAccess::MayOpen: return "ok";
        case PortAccess::NoPermission: return "no-permission";
        case PortAccess::Missing: return "missing";
    }
    return "";
}

}  // namespace kestrovin
