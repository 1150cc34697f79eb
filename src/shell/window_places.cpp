// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/window_places.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QVariant>
#include <QWindow>
#include <QWidget>
#include <algorithm>

namespace kestrovin {

// Decides where windows without a kept place first open, and shows windows without activating
// them. PlaceBeside is pure geometry; FirstPlaces lists the awaited windows with their partners
// and filters their events, and on an awaited window's first show event it moves the window and
// its partners to the corner Beside computes, then drops them all from the list and stops
// filtering them. WithoutActivating sets a widget attribute and a platform window property around
// the caller's step and restores both afterwards.
QPoint PlaceBeside(const QRect& main_frame, QSize frame_size, const QRect& available) {
    constexpr int kGap = 4;
    const int width = frame_size.width();
    const int height = frame_size.height();
    // QRect::right() is the last pixel column, hence the + 1: a main frame over columns 100 to 599
    // puts the window at 604.
    const int right = main_frame.right() + 1 + kGap;
    const int left = main_frame.left() - kGap - width;
    // On a screen of columns 0 to 1919, the room to the right is 1920 - 604 = 1316 and the room to
    // the left is 100 - 4 - 0 = 96.
    const int room_right = available.right() + 1 - right;
    const int room_left = main_frame.left() - kGap - available.left();
    int x = 0;
    if (width <= room_right)
        x = right;
    else if (width <= room_left)
        x = left;
    else  // no room on either side: covering as little as the screen allows
        x = room_right >= room_left ? available.right() + 1 - width : available.left();
    // The max is taken last, so a window wider than the screen starts at the screen's left edge.
    x = std::max(available.left(), std::min(x, available.right() + 1 - width));
    // The top follows the main window's, raised only as far as keeps the bottom on screen; a
    // window taller than the screen starts at the top.
    const int y = std::max(available.top(), std::min(main_frame.top(), available.bottom() + 1 - height));
    return {x, y};
}

void WithoutActivating(QWidget& window, const std::function<void()>& step) {
    // The attribute serves a window the step makes; one made before reads the
    // property of its platform window when it shows.
    static const char* const kProperty = "_q_showWithoutActivating";
    // Both values are put back after the step, so later shows activate the window as usual.
    const bool before = window.testAttribute(Qt::WA_ShowWithoutActivating);
    window.setAttribute(Qt::WA_ShowWithoutActivating, true);
    QWindow* const handle = window.windowHandle();
    const QVariant kept = handle != nullptr ? handle->property(kProperty) : QVariant();
    if (handle != nullptr) handle->setProperty(kProperty, true);
    step();
    if (handle != nullptr) handle->setProperty(kProperty, kept);
    window.setAttribute(Qt::WA_ShowWithoutActivating, before);
}

void ShowWithoutActivating(QWidget& window) {
    WithoutActivating(window, [&window] { window.show(); });
}

void FirstPlaces::Await(QWidget& window, std::vector<QWidget*> partners) {
    // A window awaited twice keeps its first partners and gets one filter.
    if (Awaits(window)) return;
    awaited_.push_back({&window, std::move(partners)});
    window.installEventFilter(this);
}

void FirstPlaces::Placed(QWidget& window) {
    // Placed also serves partners that were never awaited themselves.
    std::erase_if(awaited_, [&](const Awaited& a) { return a.window == &window; });
    window.removeEventFilter(this);
}

bool FirstPlaces::Awaits(const QWidget& window) const {
    return std::any_of(awaited_.begin(), awaited_.end(), [&](const Awaited& a) { return a.window == &window; });
}

QPoint FirstPlaces::Beside(QWidget& window) const {
    // A window not shown yet has no border: it will have the one the main window has.
    const QRect main = main_window_.frameGeometry();
    // The border is the frame beyond the client area: a frame of 510 by 540 around a client of 500
    // by 500 gives 10 by 40.
    const QSize border = main.size() - main_window_.size();
    const QSize frame = window.isVisible() ? window.frameGeometry().size() : window.size() + border;
    QScreen* screen = main_window_.screen() != nullptr ? main_window_.screen() : QGuiApplication::primaryScreen();
    // Without any screen, the main frame is grown just enough to hold the window, so PlaceBeside
    // still has bounds.
    const QRect available = screen != nullptr ? screen->availableGeometry() : main.united(QRect(main.topLeft(), frame));
    return PlaceBeside(main, frame, available);
}

QPoint FirstPlaces::PlaceOf(QWidget& window) const { return Awaits(window) ? Beside(window) : window.pos(); }

bool FirstPlaces::eventFilter(QObject* watched, QEvent* event) {
    // The show event comes before the window appears on the screen.
    if (event->type() == QEvent::Show) {
        const auto at = std::find_if(awaited_.begin(), awaited_.end(), [&](const Awaited& a) { return a.window == watched; });
        if (at != awaited_.end()) {
            QWidget* const window = at->window;
            // The entry is copied because Placed erases it from the list.
            const std::vector<QWidget*> partners = at->partners;
            const QPoint place = Beside(*window);
            window->move(place);
            Placed(*window);
            for (QWidget* partner : partners) {
                // Partners take the same corner, worked out from the watched window's size.
                partner->move(place);
                Placed(*partner);
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace kestrovin
