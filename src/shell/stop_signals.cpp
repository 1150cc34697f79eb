// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/stop_signals.h"

#include <QSocketNotifier>
#include <sys/socket.h>
#include <unistd.h>

#include <csignal>

#include "shell/program.h"

namespace kestrovin {
namespace {

// Turns the three stop signals into an ordinary event: the handler writes one byte to one end of a
// socket pair, and a notifier on the other end calls the program's StopBySignal from the owner's
// event loop.
int stop_fds[2] = {-1, -1};

void OnStopSignal(int) {
    // The handler only calls write, which may run inside a signal handler; a failed write is
    // ignored.
    const char sign = 1;
    [[maybe_unused]] const ssize_t written = write(stop_fds[0], &sign, 1);
}

}  // namespace

void StopOnSignals(QObject* owner, Program& program) {
    // A second call closes the earlier pair before making a new one.
    for (int& fd : stop_fds) {
        if (fd >= 0) close(fd);
        fd = -1;
    }
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, stop_fds) != 0) return;
    auto* notifier = new QSocketNotifier(stop_fds[1], QSocketNotifier::Read, owner);
    QObject::connect(notifier, &QSocketNotifier::activated, owner, [&program] { program.StopBySignal(); });
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int stop : {SIGTERM, SIGINT, SIGHUP}) sigaction(stop, &action, nullptr);
}

}  // namespace kestrovin
