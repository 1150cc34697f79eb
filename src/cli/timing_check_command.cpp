// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/timing_check_command.h"
#include "cli/ports_command.h"

#include <future>
#include <ostream>

#include "capture/reading_control.h"
#include "checks/check_port.h"
#include "checks/timing_check.h"
#include "platform/translation.h"

namespace kestrovin::cli {

// Takes exactly one port argument, opens it through CheckPort and waits on a future for the
// measurement the open callback makes; argument errors and an unmeasured run give 2, a port that
// will not open gives kExitCannotOpenPort.
int TimingCheckCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                       const LocaleFormat& locale, SerialPortOpener& opener, const PerformanceCounter& counter,
                       const MarkWait& wait) {
    auto fail = [&](const std::string& message) {
        err << "kestrovin-cli: " << message << '\n';
        return 2;
    };
    // args[0] is the command itself, so a third entry means a second port; that entry is named in
    // the message.
    if (args.size() > 2) return fail(Fill(Tr("Cli", "команда timing-check принимает один порт: %1"), {args[2]}));
    const std::string port = args.size() == 2 ? args[1] : "";
    if (port.empty()) return fail(kChoosePortText);
    // Both "5" and "COM5" become "COM5" before parsing, so either form is accepted.
    const PortChoice choice = PortFromSelector(port.rfind("COM", 0) == 0 ? port : "COM" + port);
    if (!choice.number) return fail(NotAnIntegerMessage(choice.number_text));

    // The callback hands its TimingRun through this promise; get() below blocks until set_value
    // runs.
    std::promise<TimingRun> result;
    std::future<TimingRun> measured = result.get_future();
    CheckPort check;
    const bool opened = check.Open(opener, *choice.number, [&](SerialLine& line, const std::atomic<bool>& stop) {
        result.set_value(MeasureTiming(counter, line, wait, stop));
    });
    if (!opened) {
        const std::string reason = opener.LastError();
        fail(reason.empty() ? Fill(Tr("Cli", "Ошибка открытия COM%1"), {choice.number_text})
                            : Fill(Tr("Cli", "Ошибка открытия COM%1: %2"), {choice.number_text, reason}));
        // The status 2 from fail is dropped here: only its message is printed.
        return kExitCannotOpenPort;
    }
    const TimingRun run = measured.get();
    // Closed only after get() returns, so MeasureTiming has already finished.
    check.Close();
    if (run.end != TimingRun::End::Measured) return fail(kNoCounterText);
    const TimingSummary summary = SummariseTiming(run.samples, run.frequency);
    out << TimingResultText(summary, locale.decimal_separator) << '\n'
        << TimingDistributionText(summary, locale.decimal_separator) << '\n';
    return 0;
}

}  // namespace kestrovin::cli
