#include "views/bad_frames.h"

namespace kestrovin {

std::string BadFramesText(int bad, int frames) {
    return "Ошибок: " + std::to_string(bad) + " из " + std::to_string(frames);
}

std::string BadFramesTip(const BadReasonCounts& reasons) {
    std::string tip;
    for (int i = 0; i < kBadReasons; ++i) {
        const int count = reasons[static_cast<std::size_t>(i)];
        if (count == 0) continue;
        if (!tip.empty()) tip += '\n';
        tip += BadReasonText(static_cast<BadReason>(i));
        tip += ": " + std::to_string(count);
    }
    return tip.empty() ? "Ошибок не было" : tip;
}

}  // namespace kestrovin
