#include "checks/cable_check_window.h"

#include "ui/window_frame.h"

namespace kestrovin {

TForm8::TForm8(QWidget* parent) : QWidget(parent) {
    SetUpWindowFrame(this, 8);
}

}  // namespace kestrovin
