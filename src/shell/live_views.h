// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Part of the program object's wiring: the big display and the dashboard take
// turns with the main window at one place on the screen. Showing either one
// hides the main window and the other secondary views and draws the current
// frame again; closing it brings the main window back. The big display's
// "Читать" is the main window's.
namespace kestrovin {

class Program;

void WireLiveViews(Program& program);

}  // namespace kestrovin
