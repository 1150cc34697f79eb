// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/bad_frames.h"

#include "platform/translation.h"

namespace kestrovin {

std::string BadFramesText(int bad, int frames) {
    // Fill puts `bad` into %1 and `frames` into %2 of the translated pattern.
    return Fill(Tr("BadFrames", "Ошибок: %1 из %2"), {std::to_string(bad), std::to_string(frames)});
}

std::string BadFramesTip(const BadReasonCounts& reasons) {
    std::string tip;
    // Index i stands for BadReason i. Zero counts are skipped, and lines are joined by '\n' with
    // none leading or trailing. For counts {0, 3, 1} the tip has two lines. With all zeros the
    // fallback text is returned.
    for (int i = 0; i < kBadReasons; ++i) {
        const int count = reasons[static_cast<std::size_t>(i)];
        if (count == 0) continue;
        if (!tip.empty()) tip += '\n';
        tip += Fill(Tr("BadFrames", "%1: %2"), {BadReasonText(static_cast<BadReason>(i)), std::to_string(count)});
    }
    return tip.empty() ? Tr("BadFrames", "Ошибок не было") : tip;
}

}  // namespace kestrovin
