// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where windows open that have no place kept in the settings file (a first
// start): beside the main window, inside the screen, so that they never cover
// its controls. And how a window comes back without taking the focus.
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <functional>
#include <vector>

class QWidget;

namespace kestrovin {

// The top-left corner for a window of `frame_size` (with its border) beside
// `main_frame`: to its right, else to its left, else on the roomier side,
// moved as little as needed to stay inside `available`.
QPoint PlaceBeside(const QRect& main_frame, QSize frame_size, const QRect& available);

// Shows `window` where it stands in the stacking order of the desktop without
// activating it: it neither takes the focus nor rises over the window that has it.
void ShowWithoutActivating(QWidget& window);
// Runs `step` (which shows `window`, maybe after hiding it) without activating the window.
void WithoutActivating(QWidget& window, const std::function<void()>& step);

// Watches the windows without a kept place and puts each beside the main
// window when it first shows.
class FirstPlaces final : public QObject {
public:
    explicit FirstPlaces(QWidget& main_window) : main_window_(main_window) {}

    // `window` has no kept place: it opens beside the main window, and so do
    // its `partners` (windows that take its place on the screen).
    void Await(QWidget& window, std::vector<QWidget*> partners = {});
    // `window` has a place now and keeps it.
    void Placed(QWidget& window);
    bool Awaits(const QWidget& window) const;
    // Where `window` stands, or would open if it has not opened yet.
    QPoint PlaceOf(QWidget& window) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Awaited {
        QWidget* window;
        std::vector<QWidget*> partners;
    };
    QPoint Beside(QWidget& window) const;

    QWidget& main_window_;
    std::vector<Awaited> awaited_;
};

}  // namespace kestrovin
