// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/frame_keys.h"

#include <QKeySequence>
#include <QScrollBar>
#include <QShortcut>
#include <QWheelEvent>
#include <QWidget>

namespace kestrovin {
namespace {

constexpr int kNotch = 120;  // one step of a mouse wheel, in eighths of a degree

}  // namespace

FrameKeys::FrameKeys(QWidget* window, QScrollBar* bar) : QObject(window), bar_(bar) {
    // A click puts the keys on the bar, as on any control; while reading it takes none.
    bar_->setFocusPolicy(Qt::StrongFocus);
    bar_->installEventFilter(this);
    const struct {
        Qt::Key key;
        QAbstractSlider::SliderAction action;
    } keys[] = {
        {Qt::Key_Left, QAbstractSlider::SliderSingleStepSub}, {Qt::Key_Right, QAbstractSlider::SliderSingleStepAdd},
        {Qt::Key_PageUp, QAbstractSlider::SliderPageStepSub}, {Qt::Key_PageDown, QAbstractSlider::SliderPageStepAdd},
        {Qt::Key_Home, QAbstractSlider::SliderToMinimum},     {Qt::Key_End, QAbstractSlider::SliderToMaximum},
    };
    for (const auto& entry : keys) {
        auto* shortcut = new QShortcut(QKeySequence(entry.key), window);
        shortcut->setContext(Qt::WindowShortcut);
        const int action = entry.action;
        connect(shortcut, &QShortcut::activated, this, [this, action] { Step(action); });
    }
}

void FrameKeys::AddWheelArea(QWidget* area) { area->installEventFilter(this); }

bool FrameKeys::eventFilter(QObject* watched, QEvent* event) {
    if (watched == bar_) return event->type() == QEvent::KeyPress && !idle_;
    if (event->type() != QEvent::Wheel) return QObject::eventFilter(watched, event);
    wheel_rest_ += static_cast<QWheelEvent*>(event)->angleDelta().y();
    // Turning the wheel towards the user goes on through the recording, as in a list.
    for (; wheel_rest_ <= -kNotch; wheel_rest_ += kNotch) Step(QAbstractSlider::SliderSingleStepAdd);
    for (; wheel_rest_ >= kNotch; wheel_rest_ -= kNotch) Step(QAbstractSlider::SliderSingleStepSub);
    return true;
}

void FrameKeys::Step(int action) {
    if (!idle_ || !bar_->isEnabled()) return;
    bar_->triggerAction(static_cast<QAbstractSlider::SliderAction>(action));
}

}  // namespace kestrovin
