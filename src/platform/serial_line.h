// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A serial line as the capture needs it: only the DSR input matters.
//
// Threads: a line is opened on the user-interface thread and then used by one
// capture thread only, except CancelWait(), which any thread may call.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/port_list.h"

namespace kestrovin {

class PerformanceCounter;

enum class WaitResult {
    DsrChanged,  // the DSR input changed
    OtherEvent,  // woke without a DSR change
    Cancelled,   // CancelWait() was called
    Failed,      // the line is gone or broken (adapter pulled, driver error)
    Ended,       // a finite source has sent everything it had (a replay without loop)
};

enum class WaitMethod { ModemInterrupt, Polling, Simulated };

class SerialLine {
public:
    virtual ~SerialLine() = default;
    // Sleeps until the DSR input changes, CancelWait() is called or the line fails.
    virtual WaitResult WaitForDsrChange() = 0;
    // Whether DSR is on now; empty when the status cannot be read.
    virtual std::optional<bool> ReadDsr() = 0;
    // Wakes a pending or the next wait, which then returns Cancelled. Thread-safe.
    virtual void CancelWait() = 0;
    virtual WaitMethod wait_method() const = 0;
    // The adapter's latency timer in ms, where it has one.
    virtual std::optional<int> latency_ms() const { return std::nullopt; }
    // A warning for the info field when the line cannot read cleanly (a slow adapter).
    virtual std::string hint() const { return {}; }
    // Changes of DSR counted by the driver since the line was opened; empty
    // where the driver does not count them. Read after every wake, it shows
    // the changes the thread missed.
    virtual std::optional<std::uint64_t> DsrChangeCount() { return std::nullopt; }
    // How long after the change the last wake came back, in ns, as far as the
    // system can tell (time the thread waited for a processor); empty when unknown.
    virtual std::optional<std::int64_t> WakeLateness() { return std::nullopt; }
    // The clock the line's changes are to be timed with, where the line brings
    // its own (a simulator on a virtual clock); empty for the system's counter.
    virtual const PerformanceCounter* OwnClock() const { return nullptr; }
    // Whether DSR already shows the levels as the reading takes them (a replay
    // of what a reading saw), so that the inverted-adapter setting must not be
    // applied again.
    virtual bool ShowsReadingLevels() const { return false; }
    // A line for people: "/dev/ttyUSB0, ожидание TIOCMIWAIT".
    virtual std::string Description() const = 0;
};

// Opens port names "COM1".."COM50" through the port map.
class SerialPortOpener {
public:
    virtual ~SerialPortOpener() = default;
    // Empty when the port cannot be opened or configured.
    virtual std::unique_ptr<SerialLine> Open(int port_number) = 0;
    // Why the last Open failed, for people; empty when unknown.
    virtual std::string LastError() const { return {}; }
    // The ports there are, as the system tells without opening any of them.
    virtual std::vector<PortEntry> ListPorts() const { return {}; }
    // Whether the port carries made-up data (the built-in engine simulator), not a car.
    virtual bool IsSimulator(int /*port_number*/) const { return false; }
};

}  // namespace kestrovin
