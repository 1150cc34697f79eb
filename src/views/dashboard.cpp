#include "views/dashboard.h"

#include "ui/window_frame.h"

namespace kestrovin {

TForm10::TForm10(QWidget* parent) : QWidget(parent) {
    SetUpWindowFrame(this, 10);
}

}  // namespace kestrovin
