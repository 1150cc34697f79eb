// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window's status-bar panel of the reading run's bad frames: the
// count and, as its tooltip, why the bad frames were bad.
#include <string>

#include "capture/frame_grid.h"

namespace kestrovin {

// "Ошибок: 3 из 120".
std::string BadFramesText(int bad, int frames);

// One line per reason that occurred, in the order of BadReason
// ("фронт между границами бит: 3"); a short line when no frame was bad.
std::string BadFramesTip(const BadReasonCounts& reasons);

}  // namespace kestrovin
