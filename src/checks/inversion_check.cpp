// SPDX-License-Identifier: GPL-3.0-or-later
#include "checks/inversion_check.h"

namespace kestrovin {

void RunInversionCheck(SerialLine& line, const std::atomic<bool>& stop, InversionCheckSink& sink) {
    line.ReadDsr();  // once at the start; the digit keeps what it showed last
    while (!stop.load()) {
        const WaitResult result = line.WaitForDsrChange();
        if (stop.load()) return;
        if (result == WaitResult::Cancelled || result == WaitResult::OtherEvent) continue;
        const std::optional<bool> dsr = result == WaitResult::DsrChanged ? line.ReadDsr() : std::nullopt;
        if (!dsr) {
            // Waiting again would fail at once, forever: end and say so.
            sink.LineLost();
            return;
        }
        sink.ShowLevel(*dsr);
    }
}

}  // namespace kestrovin
