// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/ports_command.h"

#include <stdexcept>

#include "platform/translation.h"

namespace kestrovin::cli {

// Writes one tab-separated line per listed port, named "COM" plus its number; an empty list writes
// nothing and still returns 0.
int ListPortsCommand(const std::vector<std::string>& args, std::ostream& out, const SerialPortOpener& opener) {
    // args[0] is the command word, so any further element is rejected.
    if (args.size() > 1)
        throw std::invalid_argument(Fill(Tr("Cli", "команда ports не принимает параметров: %1"), {args[1]}));
    for (const PortEntry& port : opener.ListPorts())
        out << "COM" << port.number << '\t' << port.device << '\t' << port.product << '\t' << AccessWord(port.access)
            << '\n';
    return 0;
}

}  // namespace kestrovin::cli
