// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The port record of a setup check: a line of its own, opened exactly as the
// capture port is (same port map, simulator included), and one worker thread
// at the capture thread's priority. Never shared with the capture.
//
// Threads: Open and Close run on the user-interface thread, which alone
// writes the stop flag; the worker reads it and owns the line while it runs.
// The line is closed only after the worker has ended.
#include <atomic>
#include <functional>
#include <memory>
#include <thread>

#include "platform/serial_line.h"

namespace kestrovin {

class CheckPort {
public:
    // The worker's body: runs on the worker thread until it returns.
    using Worker = std::function<void(SerialLine& line, const std::atomic<bool>& stop)>;

    CheckPort() = default;
    ~CheckPort();
    CheckPort(const CheckPort&) = delete;
    CheckPort& operator=(const CheckPort&) = delete;

    // Opens port n and starts the worker; false when the port cannot be opened
    // or this record already holds an open port (whose check goes on untouched).
    bool Open(SerialPortOpener& opener, int port_number, Worker worker);
    // Stop flag := 1, wakes a waiting worker, waits for it and closes the line.
    void Close();
    bool is_open() const { return line_ != nullptr; }
    // True once the worker's body has returned.
    bool worker_finished() const { return finished_.load(); }

private:
    std::atomic<bool> stop_{false};
    std::atomic<bool> finished_{false};
    std::unique_ptr<SerialLine> line_;
    std::thread thread_;
};

}  // namespace kestrovin
