// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The windows of a window table, made from it: every row has one maker, which
// makes the row's window; the windows are made in the order of the rows. A row
// without a maker, a maker without a row or a number given two makers stops
// the creation before any window is made. Every window made that is a frame
// view joins the relay of views.
#include <QWidget>
#include <functional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "ui/window_table.h"
#include "views/view_relay.h"

namespace kestrovin {

class WindowSet {
public:
    // Makes the window; the caller keeps it and it outlives the set's use of it.
    using Maker = std::function<QWidget*()>;

    // The maker of the window of row `number`.
    void Add(int number, Maker make);
    // Makes every row's window, in the order of the rows. Throws std::logic_error,
    // naming the window, when the table and the makers do not match.
    void Create(std::span<const WindowEntry> table);
    // Every window made that is a FrameView joins `relay`, in the order of the rows.
    void RegisterViews(ViewRelay& relay) const;

    // The windows in the order of the rows.
    const std::vector<QWidget*>& windows() const { return windows_; }
    // Window `number`; throws std::out_of_range for a number not made.
    QWidget& window(int number) const;

private:
    std::vector<std::pair<int, Maker>> makers_;
    std::vector<int> numbers_;  // of the windows made, in the order of the rows
    std::vector<QWidget*> windows_;
};

}  // namespace kestrovin
