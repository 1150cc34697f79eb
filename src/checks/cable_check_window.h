// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The cable check (TForm8): the raw level of the chosen port's DSR line as a
// large digit, so that a user applying +5 V to the wire meant for VF1 sees
// whether the cable inverts ("1": it does not, "0": it does). A port record
// and worker thread of its own; the main window is hidden while it is open.
#include <QWidget>
#include <array>
#include <functional>
#include <string>

#include "checks/check_port.h"
#include "platform/dialogs.h"

class QLabel;
class QPushButton;

namespace kestrovin {

// What the cable check asks of the program. Every function must be set.
struct CableCheckRequests {
    std::function<SerialPortOpener&()> port_opener;
    std::function<void()> hide_main_window;
    std::function<void()> show_main_window;
};

class TForm8 final : public QWidget {
    Q_OBJECT
public:
    TForm8(Dialogs& dialogs, CableCheckRequests requests, QWidget* parent = nullptr);
    ~TForm8() override;

    // The handler of "Проверка кабеля на инверсию" with the main window's port
    // selector text: hides the main window and shows this one, or asks for a
    // port first. The check opens that port (the main window stays hidden meanwhile).
    void N32Click(const std::string& port_text);
    void Button1Click();
    // Ends a running check: port closed after its thread, button back to start.
    void StopCheck();

    bool stopped() const { return stopped_; }
    QLabel* level_digit() const { return Label1; }
    QPushButton* button() const { return Button1; }
    bool port_open() const { return port_.is_open(); }

protected:
    void closeEvent(QCloseEvent* event) override;  // FormClose
    void customEvent(QEvent* event) override;

private:
    Dialogs& dialogs_;
    CableCheckRequests requests_;
    std::string port_text_;
    CheckPort port_;
    bool stopped_ = true;
    int run_ = 0;  // which check a posted event belongs to
    QLabel* Label1 = nullptr;
    QPushButton* Button1 = nullptr;
    std::array<QLabel*, 7> instructions_{};
};

}  // namespace kestrovin
