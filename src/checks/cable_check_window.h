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

class TForm8 final : public QWidget {
    Q_OBJECT
public:
    explicit TForm8(Dialogs& dialogs, QWidget* parent = nullptr);
    ~TForm8() override;

    // What the window needs from the program.
    std::function<std::string()> port_selector_text;  // the main window's port selector
    std::function<SerialPortOpener&()> port_opener;
    std::function<void()> show_main_window;

    // The main window's handler of "Проверка кабеля на инверсию": hides
    // `main_window` and shows this window, or asks for a port first.
    void N32Click(QWidget& main_window);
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
    CheckPort port_;
    bool stopped_ = true;
    int run_ = 0;  // which check a posted event belongs to
    QLabel* Label1 = nullptr;
    QPushButton* Button1 = nullptr;
    std::array<QLabel*, 7> instructions_{};
};

}  // namespace kestrovin
