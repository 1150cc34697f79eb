// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux_serial_line.h"

#include "platform/usb_latency.h"
#include "platform/translation.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>
#include <linux/serial.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <filesystem>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <mutex>

namespace kestrovin {
namespace {

// Interrupts a pending TIOCMIWAIT: the handler does nothing, and without
// SA_RESTART the ioctl returns EINTR.
int WakeSignal() { return SIGRTMIN + 4; }

// call_once installs the handler once per process, even when lines are opened from several
// threads. sa_flags stays 0 so that SA_RESTART is off.
void InstallWakeHandler() {
    static std::once_flag once;
    std::call_once(once, [] {
        struct sigaction action {};
        action.sa_handler = [](int) {};
        sigemptyset(&action.sa_mask);
        action.sa_flags = 0;
        sigaction(WakeSignal(), &action, nullptr);
    });
}

// Errors meaning the driver does not implement the requested ioctl; WaitInterrupt switches to
// polling on them.
bool UnsupportedIoctl(int error) { return error == ENOTTY || error == EINVAL || error == ENOSYS || error == 515; }

// One capture thread calls WaitForDsrChange repeatedly, while CancelWait may come from another
// thread. They share cancel_, the eventfd and waiter_, and the wait method can fall back from
// interrupt waiting to polling for good.
class LinuxSerialLine final : public SerialLine {
public:
    LinuxSerialLine(int fd, int wake_fd, std::string device, WaitMethod method, LatencyCheck latency)
        : fd_(fd), wake_fd_(wake_fd), device_(std::move(device)), method_(method), latency_(std::move(latency)) {}

    ~LinuxSerialLine() override {
        if (schedstat_fd_ >= 0) close(schedstat_fd_);
        close(wake_fd_);
        flock(fd_, LOCK_UN);
        close(fd_);
    }

    WaitResult WaitForDsrChange() override {
        // A cancel requested while no wait ran is consumed here, so the next wait returns
        // Cancelled at once instead of the request being lost.
        if (cancel_.exchange(false)) return WaitResult::Cancelled;
        // Read on every call, since WaitInterrupt may switch the method to Polling.
        if (method_.load() == WaitMethod::ModemInterrupt) return WaitInterrupt();
        return WaitPolling();
    }

    std::optional<bool> ReadDsr() override {
        int status = 0;
        if (ioctl(fd_, TIOCMGET, &status) != 0) return std::nullopt;
        return (status & TIOCM_DSR) != 0;
    }

    std::optional<std::uint64_t> DsrChangeCount() override {
        // After one failed TIOCGICOUNT the flag stays false, and later calls skip the ioctl.
        if (!counts_changes_) return std::nullopt;
        serial_icounter_struct counts{};
        if (ioctl(fd_, TIOCGICOUNT, &counts) != 0) {
            counts_changes_ = false;  // this driver keeps no counts
            return std::nullopt;
        }
        // Going through unsigned keeps a negative int counter from sign-extending; -1 becomes
        // 4294967295.
        return static_cast<std::uint64_t>(static_cast<unsigned>(counts.dsr));
    }

    // A wake that waited for a processor came back late by that much: the
    // scheduler's count of this thread's waiting time, since the wait began.
    std::optional<std::int64_t> WakeLateness() override {
        // Example: 5,000,000 ns of waiting before the wait and 5,300,000 now give 300,000 ns. The
        // result is nullopt after a polling wait, which clears the earlier figure.
        const std::optional<std::int64_t> now = RunDelay();
        if (!now || !delay_before_wait_) return std::nullopt;
        return *now - *delay_before_wait_;
    }

    void CancelWait() override {
        // The flag is set before both wakes so that the woken waiter finds it. The eventfd write
        // ends WaitPolling's ppoll, and the signal interrupts WaitInterrupt's ioctl.
        cancel_.store(true);
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = write(wake_fd_, &one, sizeof one);
        const pthread_t waiter = waiter_.load();
        // waiter_ holds pthread_t{} whenever no thread is inside WaitInterrupt.
        if (waiter != pthread_t{}) pthread_kill(waiter, WakeSignal());
    }

    WaitMethod wait_method() const override { return method_.load(); }
    std::optional<int> latency_ms() const override { return latency_.latency_ms; }
    std::string hint() const override { return latency_.hint; }

    std::string Description() const override {
        std::string text = device_ + (method_.load() == WaitMethod::ModemInterrupt ? ", ожидание TIOCMIWAIT"
                                                                                    : ", опрос TIOCMGET каждые 0,5 мс");
        if (latency_.latency_ms) text += ", задержка адаптера " + std::to_string(*latency_.latency_ms) + " мс";
        return text;
    }

private:
    bool counts_changes_ = true;
    int schedstat_fd_ = -2;  // the capture thread's scheduler statistics; -2 not opened yet
    std::optional<std::int64_t> delay_before_wait_;

    // Time the calling thread has waited for a processor, in ns; the file is
    // opened by the first call, on the capture thread.
    std::optional<std::int64_t> RunDelay() {
        // -2 tells "not yet opened" from a failed open (-1), so a failed open is not retried. The
        // descriptor keeps referring to the thread that opened it.
        if (schedstat_fd_ == -2) schedstat_fd_ = open("/proc/thread-self/schedstat", O_RDONLY | O_CLOEXEC);
        if (schedstat_fd_ < 0) return std::nullopt;
        char text[96];
        // pread at offset 0 re-reads current figures through the same descriptor on every call.
        const ssize_t n = pread(schedstat_fd_, text, sizeof text, 0);
        if (n <= 0) return std::nullopt;
        const char* end = text + n;
        // schedstat holds time on processor, time waiting on a run queue, and a count. The waiting
        // time is the number after the first space.
        const char* at = std::find(static_cast<const char*>(text), end, ' ');
        std::int64_t delay = 0;
        if (at == end || std::from_chars(at + 1, end, delay).ec != std::errc()) return std::nullopt;
        return delay;
    }

    WaitResult WaitInterrupt() {
        // Published before the cancel check, so a CancelWait from here on can direct its signal at
        // this thread.
        waiter_.store(pthread_self());
        if (cancel_.exchange(false)) {
            waiter_.store(pthread_t{});
            return WaitResult::Cancelled;
        }
        delay_before_wait_ = RunDelay();
        const int rc = ioctl(fd_, TIOCMIWAIT, TIOCM_DSR);
        // errno is saved at once, before the store and any later call can change it.
        const int error = errno;
        waiter_.store(pthread_t{});
        if (rc == 0) return WaitResult::DsrChanged;
        // EINTR without a pending cancel comes from some other signal; OtherEvent lets the caller
        // wait again.
        if (error == EINTR) return cancel_.exchange(false) ? WaitResult::Cancelled : WaitResult::OtherEvent;
        if (UnsupportedIoctl(error)) {
            method_.store(WaitMethod::Polling);  // this driver cannot wait for modem lines
            return WaitResult::OtherEvent;
        }
        return WaitResult::Failed;
    }

    WaitResult WaitPolling() {
        delay_before_wait_.reset();  // a poll sees a change up to a period late anyway
        const std::optional<bool> start = ReadDsr();
        if (!start) return WaitResult::Failed;
        const timespec period{0, 500'000};
        pollfd wake{wake_fd_, POLLIN, 0};
        while (true) {
            // ppoll times out after 0.5 ms so that DSR is sampled again, or returns early when
            // CancelWait has written the eventfd.
            const int ready = ppoll(&wake, 1, &period, nullptr);
            if (ready > 0) {
                std::uint64_t count = 0;
                // Reading drains the eventfd counter so that the next ppoll waits again. If no
                // cancel is pending, sampling simply continues.
                [[maybe_unused]] const ssize_t got = read(wake_fd_, &count, sizeof count);
                if (cancel_.exchange(false)) return WaitResult::Cancelled;
            }
            const std::optional<bool> now = ReadDsr();
            if (!now) return WaitResult::Failed;
            // DSR is compared with its level at the start, so a pulse that goes and comes back
            // within one period is not seen.
            if (*now != *start) return WaitResult::DsrChanged;
        }
    }

    int fd_;
    int wake_fd_;
    std::string device_;
    std::atomic<WaitMethod> method_;
    std::atomic<bool> cancel_{false};
    std::atomic<pthread_t> waiter_{};
    LatencyCheck latency_;
};

}  // namespace

OpenFailure ClassifyOpenError(int error) {
    switch (error) {
        case EACCES:
        case EPERM: return OpenFailure::NoPermission;
        case EBUSY:
        // EWOULDBLOCK comes from the flock in OpenLinuxSerialLine when another process holds the
        // lock.
        case EWOULDBLOCK: return OpenFailure::Busy;  // TIOCEXCL held by another, or its lock
        case ENOENT:
        case ENODEV:
        case ENXIO: return OpenFailure::Missing;
        default: return OpenFailure::Other;
    }
}

std::string OpenFailureText(const std::string& device, const char* step, int error) {
    switch (ClassifyOpenError(error)) {
        case OpenFailure::NoPermission:
            return Fill(Tr("Port", "%1: нет прав на этот порт. Доступ даёт группа dialout: выполните "
                                   "«sudo usermod -aG dialout $USER», затем выйдите из системы и войдите снова."),
                        {device});
        case OpenFailure::Busy:
            return Fill(Tr("Port", "%1: порт занят другой программой. Закройте её и попробуйте снова."), {device});
        case OpenFailure::Missing:
            return Fill(Tr("Port", "%1: такого устройства нет (адаптер не подключён?)."), {device});
        case OpenFailure::Other: break;
    }
    // Example of the other case: "/dev/ttyS0: <translated step> (<system error text>)".
    return device + ": " + Tr("Port", step) + " (" + std::strerror(error) + ")";
}

std::unique_ptr<SerialLine> OpenLinuxSerialLine(const std::string& device, std::string* error,
                                                const std::string& sysfs_root) {
    auto fail = [&](int fd, const char* what) -> std::unique_ptr<SerialLine> {
        // errno is taken before close can change it.
        const int code = errno;
        if (fd >= 0) close(fd);
        if (error != nullptr) *error = OpenFailureText(device, what, code);
        return nullptr;
    };
    // O_NOCTTY keeps the port from becoming the controlling terminal; O_NONBLOCK keeps open from
    // waiting for carrier.
    const int fd = open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return fail(-1, KV_TEXT("Port", "не открывается"));
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) return fail(fd, KV_TEXT("Port", "занят другой программой"));
    // ENOTTY is tolerated here; tcgetattr below then decides whether the device is a serial port
    // at all.
    if (ioctl(fd, TIOCEXCL) != 0 && errno != ENOTTY) return fail(fd, KV_TEXT("Port", "монопольный доступ не получен"));
    termios settings{};
    if (tcgetattr(fd, &settings) != 0) return fail(fd, KV_TEXT("Port", "не последовательный порт"));
    cfmakeraw(&settings);
    cfsetispeed(&settings, B9600);
    cfsetospeed(&settings, B9600);
    // Assigning c_cflag replaces every flag, including the speed bits that cfsetospeed stored
    // there on Linux, hence B9600 again. The result is 8 data bits, no parity, modem status
    // ignored and the receiver on.
    settings.c_cflag = CS8 | CLOCAL | CREAD | B9600;
    if (tcsetattr(fd, TCSANOW, &settings) != 0) return fail(fd, KV_TEXT("Port", "параметры линии не установлены"));
    int status = 0;
    // Every wait reads DSR through TIOCMGET, so a port without modem lines is refused.
    if (ioctl(fd, TIOCMGET, &status) != 0) return fail(fd, KV_TEXT("Port", "нет модемных линий"));
    const int outputs = TIOCM_DTR | TIOCM_RTS;  // the port raises both on open
    // Lowers DTR and RTS; a failure here is ignored.
    ioctl(fd, TIOCMBIC, &outputs);
    if (tcflush(fd, TCIOFLUSH) != 0) return fail(fd, KV_TEXT("Port", "очистка очередей не удалась"));
    // Ask the driver to hand modem-line changes on at once; not every driver can.
    serial_struct serial{};
    if (ioctl(fd, TIOCGSERIAL, &serial) == 0) {
        // The TIOCSSERIAL result is ignored, and a driver that refuses keeps its default.
        serial.flags |= ASYNC_LOW_LATENCY;
        ioctl(fd, TIOCSSERIAL, &serial);
    }
    std::error_code ignored;
    // canonical resolves links such as names under /dev/serial to the real tty name, and that file
    // name goes to CheckUsbLatency. On failure the given path's own file name is used.
    const std::filesystem::path real = std::filesystem::canonical(device, ignored);
    const LatencyCheck latency = CheckUsbLatency(sysfs_root, device, (ignored ? std::filesystem::path(device) : real).filename().string());
    serial_icounter_struct counts{};
    // Support for interrupt counters is taken as the sign that the driver can wait with
    // TIOCMIWAIT; otherwise DSR is polled.
    const WaitMethod method = ioctl(fd, TIOCGICOUNT, &counts) == 0 ? WaitMethod::ModemInterrupt : WaitMethod::Polling;
    const int wake_fd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wake_fd < 0) return fail(fd, KV_TEXT("Port", "нет eventfd"));
    // The handler is installed before any thread can be waiting on this line and receive the wake
    // signal.
    InstallWakeHandler();
    return std::make_unique<LinuxSerialLine>(fd, wake_fd, device, method, latency);
}

}  // namespace kestrovin
