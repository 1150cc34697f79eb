// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The ports the system has, found without opening any of them: the device
// folders of /sys/class/tty and the nodes of /dev, judged through the port map.
#include <sys/types.h>

#include <string>
#include <vector>

#include "platform/port_map.h"

namespace kestrovin {

enum class PortAccess {
    MayOpen,       // the node's owner, group and mode let the user read and write it
    NoPermission,  // the node is there, but not for this user
    Missing,       // the system knows the port, but there is no node for it
};

struct PortEntry {
    int number = 0;       // "COM" + number
    std::string device;   // the path, or kSimulatorDevice
    std::string product;  // what a USB adapter calls itself; empty for others
    PortAccess access = PortAccess::MayOpen;
};

// The user a judgement is made for: effective user and every group.
struct UserIds {
    uid_t uid = 0;
    std::vector<gid_t> groups;  // the primary group included
};

UserIds CurrentUserIds();

// Whether `user` may open the node at `path` for reading and writing, from its
// owner, group and mode alone.
PortAccess JudgeAccess(const std::string& path, const UserIds& user);

// Ports 1..kLastPort that exist, in order. `root` is put before every path
// looked at ("/sys/...", "/dev/..."); empty on a real system.
//   /dev/ttySn            only with a device folder and a type other than 0 (the
//                         kernel registers ports without hardware as type 0)
//   /dev/ttyUSBn, ttyACMn the node or the device folder exists
//   any other path        it is a character device
//   the simulator         always
std::vector<PortEntry> ListPorts(const PortOverrides& overrides, const UserIds& user, const std::string& root = {});

// A port's line for people and for `kestrovin-cli ports`: the access as a word.
const char* AccessWord(PortAccess access);

}  // namespace kestrovin
