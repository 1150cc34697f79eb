#include "views/big_display.h"

#include "ui/window_frame.h"

namespace kestrovin {

TForm7::TForm7(QWidget* parent) : QWidget(parent) {
    SetUpWindowFrame(this, 7);
}

}  // namespace kestrovin
