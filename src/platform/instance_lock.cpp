// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace kestrovin {
namespace {

int OpenMarker(const std::string& path) {
    // O_NOFOLLOW makes the open fail when the marker path is a symbolic link. Mode 0600 applies
    // only when the file is created.
    return open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
}

}  // namespace

std::string RuntimeFolder() {
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && *runtime == '/') return runtime;
    std::string folder = "/tmp/kestrovin-" + std::to_string(getuid());
    // EEXIST means the folder is already there, whoever made it; the ownership check below decides
    // whether it is used.
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return {};
    struct stat info {};
    // A folder someone else made there is not ours to trust.
    if (lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != getuid()) return {};
    return folder;
}

InstanceLock::InstanceLock(std::string name, std::string folder) {
    if (folder.empty()) folder = RuntimeFolder();
    // Without a folder path_ stays empty, so HeldElsewhere answers false and Hold does nothing.
    if (!folder.empty()) path_ = folder + "/" + name + ".lock";
}

InstanceLock::~InstanceLock() {
    if (fd_ >= 0) close(fd_);
}

bool InstanceLock::HeldElsewhere() const {
    // Once this object holds its own shared lock, the exclusive probe would fail because of it, so
    // the question is only answered before Hold.
    if (path_.empty() || fd_ >= 0) return false;
    const int probe = OpenMarker(path_);
    if (probe < 0) return false;
    // An exclusive probe fails exactly while some process holds its shared lock.
    const bool elsewhere = flock(probe, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    close(probe);
    return elsewhere;
}

void InstanceLock::Hold() {
    if (fd_ >= 0 || path_.empty()) return;
    const int fd = OpenMarker(path_);
    if (fd < 0) return;
    // A shared non-blocking lock fails only while some process holds an exclusive lock, such as
    // another copy's probe at that instant. The copy then runs unmarked.
    if (flock(fd, LOCK_SH | LOCK_NB) != 0) {
        close(fd);
        return;
    }
    fd_ = fd;
}

}  // namespace kestrovin
