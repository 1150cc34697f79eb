// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The timing check in the desktop program: N25Click opens the check port and
// starts the timing worker; the worker's run comes back to the user-interface
// thread as a posted event, and Timer3 (100 ms later) closes the port and
// shows the result. The main window stays usable meanwhile.
#include <QObject>
#include <QTimer>
#include <functional>
#include <optional>
#include <string>

#include "checks/check_port.h"
#include "checks/timing_check.h"
#include "platform/counter.h"
#include "platform/dialogs.h"
#include "platform/locale_format.h"

namespace kestrovin {

class TimingCheckRunner final : public QObject {
    Q_OBJECT
public:
    // `wait` is the worker's wait for each mark (SleepingMarkWait in the program).
    TimingCheckRunner(Dialogs& dialogs, LocaleFormat locale, const PerformanceCounter& counter, MarkWait wait,
                      std::function<void(const std::string&)> set_info);
    ~TimingCheckRunner() override;

    // The handler of "Проверка производительности" with the port selector's text.
    void N25Click(SerialPortOpener& opener, const std::string& port_selector_text);
    void Timer3Timer();

    bool running() const { return port_.is_open(); }
    QTimer& timer3() { return Timer3; }

protected:
    void customEvent(QEvent* event) override;

private:
    Dialogs& dialogs_;
    LocaleFormat locale_;
    const PerformanceCounter& counter_;
    MarkWait wait_;
    std::function<void(const std::string&)> set_info_;
    CheckPort port_;
    std::optional<std::string> result_text_;  // shown by Timer3Timer
    QTimer Timer3;
};

}  // namespace kestrovin
