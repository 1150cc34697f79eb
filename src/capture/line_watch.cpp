// SPDX-License-Identifier: GPL-3.0-or-later
#include "capture/line_watch.h"

#include "platform/translation.h"

namespace kestrovin {

std::string SilentLineText() {
    return Fill(Tr("Reading", "Нет сигнала %1 с: проверьте кабель, порт, зажигание, перемычку TE2–E1"),
                {std::to_string(kLineSilenceMs / 1000)});
}

void LineWatch::Start(const LineActivity& activity) {
    changes_ = activity.changes;
    last_change_ = activity.now;
    silent_ = false;
}

bool LineWatch::Look(const LineActivity& activity) {
    // Any difference in the count counts as activity, not only a rise; the result is true only
    // when this look ends a silence.
    if (activity.changes != changes_) {
        changes_ = activity.changes;
        last_change_ = activity.now;
        const bool was_silent = silent_;
        silent_ = false;
        return was_silent;
    }
    // Without a known rate the counter says nothing about seconds.
    if (silent_ || !activity.frequency || *activity.frequency <= 0) return false;
    const std::int64_t quiet = activity.now - last_change_;
    // The threshold is in counter ticks: kLineSilenceMs times the rate, multiplied before dividing
    // by 1000. For example, at 10,000,000 counts per second the line turns silent after 50,000,000
    // quiet counts.
    silent_ = quiet >= kLineSilenceMs * *activity.frequency / 1000;
    return silent_;
}

}  // namespace kestrovin
