// SPDX-License-Identifier: GPL-3.0-or-later
#include "capture/ticks.h"

#include "capture/line.h"

namespace kestrovin {

std::int64_t TicksFromCounts(std::int64_t counts, std::int64_t frequency) {
    // ticks = counts / frequency s / cell ns = counts * 10^9 / (frequency * cell ns)
    __extension__ using Wide = __int128;
    if (frequency <= 0) return 0;
    const Wide numerator = Wide{counts} * 1'000'000'000;
    const Wide denominator = Wide{frequency} * kCellNs;
    Wide quotient = numerator / denominator;
    Wide remainder = numerator % denominator;
    if (remainder < 0) {  // floor division for negative elapsed times
        remainder += denominator;
        --quotient;
    }
    const Wide twice = remainder * 2;
    if (twice > denominator || (twice == denominator && quotient % 2 != 0)) ++quotient;
    return static_cast<std::int64_t>(quotient);
}

}  // namespace kestrovin
