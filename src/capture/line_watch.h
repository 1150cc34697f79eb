// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The watch on a reading run's line: a line on which DSR has not changed for
// several seconds carries no engine unit (one frame every 1.34 s brings dozens
// of changes), and the user is told what to check. The window looks now and
// then; the verdict is judged on the reading's own counter.
#include <cstdint>
#include <optional>
#include <string>

namespace kestrovin {

inline constexpr std::int64_t kLineSilenceMs = 5000;

// What the window sees of the line at one look.
struct LineActivity {
    std::uint64_t changes = 0;              // DSR changes seen since the port opened
    std::int64_t now = 0;                   // the reading's counter
    std::optional<std::int64_t> frequency;  // its counts per second; empty: unknown
};

// The info text of a silent line.
std::string SilentLineText();

class LineWatch {
public:
    // A reading run begins: the line counts as alive from now.
    void Start(const LineActivity& activity);
    // Another look; true when the verdict changed with it.
    bool Look(const LineActivity& activity);
    bool silent() const { return silent_; }

private:
    std::uint64_t changes_ = 0;
    std::int64_t last_change_ = 0;  // counter value of the look that saw the latest change
    bool silent_ = false;
};

}  // namespace kestrovin
