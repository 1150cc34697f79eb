// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The keys that step through the recording in a window that shows the current
// frame: Left and Right one frame, PageUp and PageDown ten, Home and End the
// first and the last frame, and the mouse wheel over the given areas one frame
// a notch. They move the window's frame scroll bar, whose change handling
// redraws; while reading they do nothing, since the newest frame is shown.
// A text field that has the focus keeps Left, Right, Home and End for its text.
#include <QObject>

class QScrollBar;
class QWidget;

namespace kestrovin {

class FrameKeys final : public QObject {
public:
    FrameKeys(QWidget* window, QScrollBar* bar);

    void SetIdle(bool idle) { idle_ = idle; }
    // The wheel over `area` steps frames.
    void AddWheelArea(QWidget* area);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Step(int action);

    QScrollBar* bar_;
    bool idle_ = true;
    int wheel_rest_ = 0;  // eighths of a degree not yet a whole notch
};

}  // namespace kestrovin
