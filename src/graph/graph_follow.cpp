// SPDX-License-Identifier: GPL-3.0-or-later
#include "graph/graph_follow.h"

namespace kestrovin {

GraphFollow ComputeGraphFollow(int p) {
    constexpr int kFollowLength = 50;
    if (p > kFollowLength) {
        // Example p = 120: marker_max and marker 49, start_max, start and first_frame 71, length
        // 50, so frames 71..120 are drawn with the marker on 120.
        return {kFollowLength - 1, kFollowLength - 1, p - (kFollowLength - 1), p - (kFollowLength - 1), kFollowLength,
                p - kFollowLength + 1};
    }
    // Example p = 30: marker 29, start 1, length 30; the window holds frames 1..30.
    return {p - 1, p - 1, 1, 1, p, 1};
}

GraphRange KeepFrameInGraph(int p, int start, int marker_max) {
    if (p < start) start = p;
    // Example start 10, marker_max 49: p = 5 gives start 5, marker 0; p = 80 gives start 31,
    // marker 49.
    if (start + marker_max < p) start = p - marker_max;
    return {start, p - start};
}

std::vector<std::string> GraphLengthChoices(int frame_count) {
    // "5" always comes first, even with fewer frames; 300 frames give 5, 10, 20, 50, 100, 200,
    // 300.
    std::vector<std::string> choices{"5"};
    for (int length : {10, 20, 50, 100, 200, 500, 1000, 2000})
        if (frame_count >= length) choices.push_back(std::to_string(length));
    if (frame_count > 5) choices.push_back(std::to_string(frame_count));
    return choices;
}

}  // namespace kestrovin
