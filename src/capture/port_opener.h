// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Opens "COM" + n: a serial device through the port map, or the simulator.
#include <string>

#include "capture/simulator.h"
#include "platform/counter.h"
#include "platform/port_map.h"
#include "platform/serial_line.h"

namespace kestrovin {

// It keeps its own copies of the port overrides and simulator options but only a reference to the
// clock, which must outlive it. Each simulator line it opens gets a copy of the options and this
// same clock.
class PortOpener final : public SerialPortOpener {
public:
    PortOpener(const WaitableClock& clock, PortOverrides overrides, SimulatorOptions simulator)
        : clock_(clock), overrides_(std::move(overrides)), simulator_(std::move(simulator)) {}

    std::unique_ptr<SerialLine> Open(int port_number) override;
    std::string LastError() const override { return last_error_; }
    std::vector<PortEntry> ListPorts() const override { return kestrovin::ListPorts(overrides_, CurrentUserIds()); }
    // This uses the same lookup as Open, so a port is reported as the simulator exactly when Open
    // would build one.
    bool IsSimulator(int port_number) const override {
        return DeviceForPort(port_number, overrides_) == kSimulatorDevice;
    }

private:
    const WaitableClock& clock_;
    PortOverrides overrides_;
    SimulatorOptions simulator_;
    std::string last_error_;
};

}  // namespace kestrovin
