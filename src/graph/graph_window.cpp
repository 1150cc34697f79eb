#include "graph/graph_window.h"

#include "ui/window_frame.h"

namespace kestrovin {

TForm3::TForm3(QWidget* parent) : QWidget(parent) {
    SetUpWindowFrame(this, 3);
}

}  // namespace kestrovin
