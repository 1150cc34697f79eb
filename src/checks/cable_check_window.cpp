// SPDX-License-Identifier: GPL-3.0-or-later
#include "checks/cable_check_window.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QEventLoopLocker>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <memory>

#include "capture/reading_control.h"
#include "checks/inversion_check.h"
#include "checks/timing_check.h"
#include "platform/translation.h"
#include "ui/text.h"
#include "ui/window_frame.h"

namespace kestrovin {
namespace {

// Shown as Tr("Checks", text).
constexpr const char* kStart = KV_TEXT("Checks", "Начать проверку");
constexpr const char* kStop = KV_TEXT("Checks", "Остановить проверку");
constexpr const char* kLostText =
    KV_TEXT("Checks", "Порт потерян: проверка остановлена. Подключите адаптер и начните проверку снова.");
constexpr const char* kCaption = KV_TEXT("Checks", "Проверка кабеля на инверсию");

// What the inversion check thread hands to the window.
class CheckEvent final : public QEvent {
public:
    // The type must differ from every other custom event type this window can receive; it is one
    // above the timing runner's event type. customEvent uses it to recognise check events before
    // casting.
    static constexpr QEvent::Type kType = static_cast<QEvent::Type>(QEvent::User + 0x459);
    CheckEvent(int run, bool lost, bool dsr_on) : QEvent(kType), run(run), lost(lost), dsr_on(dsr_on) {}
    int run;
    bool lost;
    bool dsr_on;
};

// Runs on the worker thread and never touches a widget. Each call allocates a CheckEvent and posts
// it to the window, and Qt delivers it on the window's thread, which takes ownership. Every event
// is stamped with the run number the sink was built with, so the window can drop events from an
// earlier check.
class PostingSink final : public InversionCheckSink {
public:
    PostingSink(QObject& window, int run) : window_(window), run_(run) {}
    void ShowLevel(bool dsr_on) override { QCoreApplication::postEvent(&window_, new CheckEvent(run_, false, dsr_on)); }
    void LineLost() override { QCoreApplication::postEvent(&window_, new CheckEvent(run_, true, false)); }

private:
    QObject& window_;
    int run_;
};

}  // namespace

// Builds the fixed layout. The large maroon digit starts at "0", the seven instruction labels sit
// to its right, and the start/stop button is below them.
TForm8::TForm8(Dialogs& dialogs, CableCheckRequests requests, QWidget* parent)
    : QWidget(parent), dialogs_(dialogs), requests_(std::move(requests)) {
    SetUpWindowFrame(this, 8);
    // FormCreate: key presses reach the window first; Esc closes it.
    CloseOnEscape(this);

    Label1 = new QLabel(QStringLiteral("0"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont digit(QStringLiteral("Courier New"));
    digit.setBold(true);
    digit.setPixelSize(133);
    Label1->setFont(digit);
    QPalette maroon = Label1->palette();
    maroon.setColor(QPalette::WindowText, QColor(128, 0, 0));
    Label1->setPalette(maroon);
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setGeometry(8, 8, 112, 160);

    // One text in lines of its own, a label each; lines past the last label join it.
    QStringList lines = Q(Tr("Checks",
                             "На подключёном кабеле\n"
                             "необходимо подавать +5 вольт\n"
                             "на контакт, который будет\n"
                             "подключен к Vf1.\n"
                             "Если при подаче +5 вольт\n"
                             "загорается 1 - то кабель без\n"
                             "инверсии, если 0 - то с инверсией."))
                            .split(QLatin1Char('\n'));
    while (lines.size() > static_cast<qsizetype>(instructions_.size()))
        lines[lines.size() - 2] += QLatin1Char(' ') + lines.takeLast();
    for (std::size_t i = 0; i < instructions_.size(); ++i) {
        instructions_[i] = new QLabel(lines.value(static_cast<qsizetype>(i)), this);
        // lines.value gives an empty string past the end, so a shorter text leaves the lower
        // labels blank. Labels are 20 px apart from y = 16, so the seventh (i = 6) sits at y =
        // 136, clear of the button at 176.
        instructions_[i]->setGeometry(136, 16 + 20 * static_cast<int>(i), 256, 18);
    }

    Button1 = new QPushButton(Q(Tr("Checks", kStart)), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(136, 176, 200, 33);
    connect(Button1, &QPushButton::clicked, this, &TForm8::Button1Click);
}

// Close waits for the worker to return before the line goes, so the worker never outlives the
// members it posts through.
TForm8::~TForm8() { port_.Close(); }

// An empty selector text only shows the "choose a port" message; the window stays hidden and the
// text is not stored. Otherwise the text is kept for Button1Click, which parses it only at the
// start of a check.
void TForm8::N32Click(const std::string& port_text) {
    if (port_text.empty()) {
        dialogs_.Message("Kestrovin", Tr("Checks", kChoosePortText), DialogIcon::None, DialogButtons::Ok);
        return;
    }
    port_text_ = port_text;
    requests_.hide_main_window();
    show();
    raise();
    activateWindow();
}

// The one button toggles between the two states, using stopped_ to decide: a press while checking
// stops the check, and a press while stopped starts one.
void TForm8::Button1Click() {
    if (!stopped_) {
        StopCheck();
        return;
    }
    stopped_ = false;
    Button1->setText(Q(Tr("Checks", kStop)));
    // After a failed start the window stays in the checking state; the next press returns it.
    const PortChoice port = PortFromSelector(port_text_);
    if (!port.number) {
        dialogs_.Error(NotAnIntegerMessage(port.number_text));
        return;
    }
    // run_ is bumped before the port opens, so events still queued from an earlier check carry an
    // older number and are ignored by customEvent.
    const int run = ++run_;
    // The lambda runs on the worker thread. Its sink lives on that thread's stack for the whole of
    // RunInversionCheck, and it captures the run number by value so it does not read run_, which
    // the window thread writes.
    const bool opened = port_.Open(requests_.port_opener(), *port.number, [this, run](SerialLine& line, const std::atomic<bool>& stop) {
        PostingSink sink(*this, run);
        RunInversionCheck(line, stop, sink);
    });
    // As with a bad port number, stopped_ stays false here, so the button still reads "stop" and
    // the next press goes through StopCheck.
    if (!opened)
        dialogs_.Message("Kestrovin", OpenFailedMessage(port.number_text, requests_.port_opener().LastError()),
                         DialogIcon::None, DialogButtons::Ok);
}

// Close returns only after the worker has returned. stopped_ is set after that, so an event posted
// in the worker's last moment arrives with stopped_ true and is dropped. With no check running,
// Close finds no thread and only clears the line.
void TForm8::StopCheck() {
    port_.Close();
    stopped_ = true;
    Button1->setText(Q(Tr("Checks", kStart)));
}

// Level events only change the digit. A loss event ends the check and warns, which is the one way
// a check stops without the user pressing the button.
void TForm8::customEvent(QEvent* event) {
    if (event->type() != CheckEvent::kType) return;
    const auto* check = static_cast<CheckEvent*>(event);
    if (check->run != run_ || stopped_) return;  // from a check that has ended since
    if (!check->lost) {
        Label1->setText(QString::fromLatin1(LevelDigit(check->dsr_on)));
        return;
    }
    // The worker has already returned after LineLost, so StopCheck only joins it and closes the
    // line before the warning is shown.
    StopCheck();
    dialogs_.Message(Tr("Checks", kCaption), Tr("Checks", kLostText), DialogIcon::Warning, DialogButtons::Ok);
}

void TForm8::closeEvent(QCloseEvent* event) {
    // Captured before StopCheck, so a close of a window that was never shown does not bring the
    // main window back.
    const bool was_shown = isVisible();
    StopCheck();
    event->accept();
    // The main window comes back half a second later; the window stays responsive
    // meanwhile. No window shows in that half second: the lock keeps the
    // application from ending on its last window closed.
    if (was_shown)
        QTimer::singleShot(500, this, [this, running = std::make_shared<QEventLoopLocker>()] {
            // The timer takes this window as its context, so Qt drops the call if the window is
            // destroyed within the half second. The locker is released when the lambda is
            // destroyed, after it has run or been dropped.
            requests_.show_main_window();
        });
}

}  // namespace kestrovin
