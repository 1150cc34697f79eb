// SPDX-License-Identifier: GPL-3.0-or-later
#include "checks/timing_check_runner.h"

#include <QCoreApplication>
#include <QEvent>

#include "capture/reading_control.h"
#include "platform/translation.h"

namespace kestrovin {
namespace {

// The timing worker's run, handed to the user-interface thread.
class TimingRunEvent final : public QEvent {
public:
    // Must differ from the cable window's event type; customEvent uses it to recognise the posted
    // run before casting.
    static constexpr QEvent::Type kType = static_cast<QEvent::Type>(QEvent::User + 0x458);
    explicit TimingRunEvent(TimingRun run) : QEvent(kType), run(std::move(run)) {}
    TimingRun run;
};

}  // namespace

TimingCheckRunner::TimingCheckRunner(Dialogs& dialogs, LocaleFormat locale, const PerformanceCounter& counter,
                                     MarkWait wait, std::function<void(const std::string&)> set_info)
    : dialogs_(dialogs), locale_(std::move(locale)), counter_(counter), wait_(std::move(wait)),
      set_info_(std::move(set_info)) {
    // Single-shot: it fires once, 100 ms after customEvent starts it, and Timer3Timer stops it
    // again in case it was called directly.
    Timer3.setSingleShot(true);
    Timer3.setInterval(100);
    connect(&Timer3, &QTimer::timeout, this, &TimingCheckRunner::Timer3Timer);
}

TimingCheckRunner::~TimingCheckRunner() { port_.Close(); }

void TimingCheckRunner::N25Click(SerialPortOpener& opener, const std::string& port_selector_text) {
    if (port_selector_text.empty()) {
        dialogs_.Message("Kestrovin", Tr("Checks", kChoosePortText), DialogIcon::None, DialogButtons::Ok);
        return;
    }
    const PortChoice port = PortFromSelector(port_selector_text);
    if (!port.number) {
        dialogs_.Error(NotAnIntegerMessage(port.number_text));
        return;
    }
    // A check already running keeps its port: a second start fails to open, as on a busy port.
    const bool was_running = running();
    // When a check is running, Open is not called at all, so the running check keeps its port and
    // worker. The message then carries an empty error text instead of the opener's last error.
    const bool opened = !was_running && port_.Open(opener, *port.number, [this](SerialLine& line, const std::atomic<bool>& stop) {
        TimingRun run = MeasureTiming(counter_, line, wait_, stop);
        // A stopped run, from Close in the destructor or Timer3Timer, posts nothing. The run is
        // moved into the event, which Qt owns once posted.
        if (run.end != TimingRun::End::Stopped) QCoreApplication::postEvent(this, new TimingRunEvent(std::move(run)));
    });
    if (!opened)
        dialogs_.Message("Kestrovin", OpenFailedMessage(port.number_text, was_running ? "" : opener.LastError()),
                         DialogIcon::None, DialogButtons::Ok);
}

void TimingCheckRunner::customEvent(QEvent* event) {
    if (event->type() != TimingRunEvent::kType) return;
    const TimingRun& run = static_cast<TimingRunEvent*>(event)->run;
    // The worker has already returned after posting, so Close only joins it and releases the line.
    if (run.end == TimingRun::End::NoFrequency) {
        set_info_(Tr("Checks", kNoCounterText));
        port_.Close();
        return;
    }
    // The port stays open until Timer3 fires, so running() stays true and a second N25Click in
    // those 100 ms is refused.
    result_text_ = TimingResultText(SummariseTiming(run.samples, run.frequency), locale_.decimal_separator);
    Timer3.start();
}

void TimingCheckRunner::Timer3Timer() {
    // The port is closed before the dialog opens, so a modal result box does not hold the line.
    // Without a stored result the call only closes the port.
    Timer3.stop();
    port_.Close();
    if (!result_text_) return;
    const std::string text = *result_text_;
    // Taken and cleared before the dialog, so a later shot while the box is open finds nothing to
    // show.
    result_text_.reset();
    dialogs_.Message(Tr("Checks", kTimingCheckCaption), text, DialogIcon::Information, DialogButtons::Ok);
}

}  // namespace kestrovin
