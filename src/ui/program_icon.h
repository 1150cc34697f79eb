// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's icon for its windows (the window manager shows it in the
// title bar and the task list), drawn at the usual sizes: the same picture as
// the installed kestrovin.svg, which the toolkit cannot read without its SVG
// module.
#include <QIcon>

namespace kestrovin {

QIcon ProgramIcon();

}  // namespace kestrovin
