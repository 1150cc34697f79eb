// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Esc typed into an open drop-down list closes the list and nothing else.
//
// Under a window manager the key reaches the open list first as a shortcut
// check; the list closes on it without taking it, and the window's own Esc
// (close the window) then matched as though no list had been open. The guard
// takes the check while the list is open, so the window never sees that key.
class QComboBox;

namespace kestrovin {

void KeepEscapeInOpenList(QComboBox* list);

}  // namespace kestrovin
