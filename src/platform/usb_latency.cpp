// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/usb_latency.h"

#include <fcntl.h>
#include <unistd.h>

#include "platform/atomic_file.h"
#include "platform/ini_file.h"
#include "platform/translation.h"

namespace kestrovin {
namespace {

// Yields nothing when the file cannot be read or does not parse as an integer, which the caller
// takes to mean the port has no latency timer.
std::optional<int> ReadLatency(const std::string& path) {
    std::string text;
    int value = 0;
    if (!ReadWholeFile(path, text)) return std::nullopt;
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    if (!ParseIniInteger(text, value)) return std::nullopt;
    return value;
}

}  // namespace

bool WriteSysfsFile(const std::string& path, const std::string& text) {
    const int fd = open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd < 0) return false;
    // A short write counts as failure.
    const bool written = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    // The descriptor is closed even after a failed write, and a failed close fails the call too.
    return close(fd) == 0 && written;
}

LatencyCheck CheckUsbLatency(const std::string& sysfs_root, const std::string& device, const std::string& tty,
                             const SysfsWriter& write) {
    LatencyCheck check;
    const std::string path = sysfs_root + "/bus/usb-serial/devices/" + tty + "/latency_timer";
    check.latency_ms = ReadLatency(path);
    // With a reading of 16 ms, the code goes on to lower the timer.
    if (!check.latency_ms || *check.latency_ms <= kLatencyLimitMs) return check;
    if (write(path, "1") ) {
        // The value is read back to confirm; if that read fails, the old value (say 16) stays and
        // leads to the hint.
        if (const std::optional<int> now = ReadLatency(path)) check.latency_ms = now;
        if (*check.latency_ms <= kLatencyLimitMs) return check;
    }
    // Reached when the write was refused or the timer still reads above the limit.
    check.hint = Fill(Tr("Port", "Адаптер %1 сообщает о фронтах с задержкой %2 мс, кадры будут теряться. Исправить: "
                                 "echo 1 | sudo tee %3 (или правило udev из README)"),
                      {device, std::to_string(*check.latency_ms), path});
    return check;
}

}  // namespace kestrovin
