// SPDX-License-Identifier: GPL-3.0-or-later
#include "capture/port_opener.h"

#include "platform/linux_serial_line.h"
#include "platform/translation.h"

namespace kestrovin {

// last_error_ is cleared first so that LastError describes only this attempt. An unmapped number
// fails here with its own message; a device that does not open hands last_error_ to
// OpenLinuxSerialLine for its reason.
std::unique_ptr<SerialLine> PortOpener::Open(int port_number) {
    last_error_.clear();
    const std::string device = DeviceForPort(port_number, overrides_);
    if (device.empty()) {
        last_error_ = Fill(Tr("Port", "COM%1: такого порта нет"), {std::to_string(port_number)});
        return nullptr;
    }
    if (device == kSimulatorDevice) return std::make_unique<SimulatorLine>(simulator_, clock_);
    return OpenLinuxSerialLine(device, &last_error_);
}

}  // namespace kestrovin
