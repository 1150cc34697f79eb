// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A per-user marker that a copy of the program is running. Every running copy
// holds a shared lock on one file under $XDG_RUNTIME_DIR (or a per-user folder
// in /tmp); the kernel drops the lock with the process, so a crash never
// leaves it behind. The marker is only looked at, never waited on.
#include <string>

namespace kestrovin {

class InstanceLock {
public:
    // `folder` empty: the user's runtime folder.
    explicit InstanceLock(std::string name, std::string folder = {});
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // True when another process holds the marker of this name now; asked
    // before this object holds it.
    bool HeldElsewhere() const;
    // Takes the marker (shared, so that every copy can hold it at once).
    // Never fails loudly: without a usable folder the program runs unmarked.
    void Hold();
    bool held() const { return fd_ >= 0; }
    const std::string& path() const { return path_; }

private:
    std::string path_;
    int fd_ = -1;
};

// $XDG_RUNTIME_DIR when it is an absolute path, else /tmp/kestrovin-<uid>.
std::string RuntimeFolder();

}  // namespace kestrovin
