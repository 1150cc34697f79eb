// SPDX-License-Identifier: GPL-3.0-or-later
#include "checks/check_port.h"

#include <chrono>
#include <system_error>

#include "platform/thread_priority.h"

namespace kestrovin {

CheckPort::~CheckPort() { Close(); }

bool CheckPort::Open(SerialPortOpener& opener, int port_number, Worker worker) {
    if (line_) return false;
    line_ = opener.Open(port_number);
    if (!line_) return false;
    stop_.store(false);
    finished_.store(false);
    try {
        thread_ = std::thread([this, worker = std::move(worker), line = line_.get()] {
            RaiseCurrentThreadPriority();
            worker(*line, stop_);
            finished_.store(true);
        });
    } catch (const std::system_error&) {
        line_.reset();
        return false;
    }
    return true;
}

void CheckPort::Close() {
    stop_.store(true);
    if (thread_.joinable()) {
        // A wake can fall just before the worker enters its wait; repeat it
        // until the worker has seen the stop flag.
        while (!finished_.load()) {
            line_->CancelWait();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        thread_.join();
    }
    line_.reset();
}

}  // namespace kestrovin
