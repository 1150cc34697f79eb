// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The engine unit's coolant sensor as its frame byte reports it (the direct
// characteristic): ten straight segments, each from its first byte value on,
// with the temperature there in degrees and the rise per byte value in
// hundredths of a degree.
#include <array>
#include <cstddef>

namespace kestrovin {

struct CoolantSegment {
    int first;
    int start;
    int slope;
};

inline constexpr std::array<CoolantSegment, 10> kCoolantSegments{{{0, -70, 200},
                                                                   {15, -40, 83},
                                                                   {39, -20, 47},
                                                                   {82, 0, 38},
                                                                   {135, 20, 44},
                                                                   {180, 40, 67},
                                                                   {210, 60, 111},
                                                                   {228, 80, 211},
                                                                   {237, 99, 383},
                                                                   {243, 122, 980}}};

// The segment that byte value `v` (0..255) lies on.
constexpr const CoolantSegment& CoolantSegmentOf(int v) {
    std::size_t i = kCoolantSegments.size() - 1;
    while (v < kCoolantSegments[i].first) --i;
    return kCoolantSegments[i];
}

}  // namespace kestrovin
