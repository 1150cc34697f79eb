// SPDX-License-Identifier: GPL-3.0-or-later
#include "graph/graph_range.h"

#include <algorithm>
#include <charconv>

#include "platform/translation.h"

namespace kestrovin {

// Adding n - 2 before the division rounds up: n = 8, q = 1 gives 606 / 7 = 86, where 600 / 7 is
// about 85.7.
int PointColumn(int q, int n) { return (600 * q + (n - 2)) / (n - 1); }

// Plain division rounds down, so with n = 8, offset 1 the marker sits at column 85, one column
// left of its point.
int MarkerColumn(int p, int n) { return 600 * p / (n - 1); }

int ClickOffset(int x, int n) {
    // A window of fewer than two frames has only offset 0, and this also avoids dividing by zero
    // below.
    if (n < 2) return 0;
    const long long num = static_cast<long long>(std::clamp(x, 0, 600)) * (n - 1);
    long long offset = num / 600;
    const long long twice_rest = 2 * (num % 600);
    // Example n = 5: x = 75 gives 300 / 600, an exact half with even offset 0, so 0; x = 225 gives
    // 900 / 600, half above the odd 1, so 2.
    if (twice_rest > 600 || (twice_rest == 600 && offset % 2 != 0)) ++offset;
    return static_cast<int>(std::clamp<long long>(offset, 0, n - 1));
}

std::string GraphTitle(int start, int length) {
    return Fill(Tr("Graph", "Графики  с %1 по %2 кадр"), {std::to_string(start), std::to_string(start + length - 1)});
}

GraphRangeChange ChooseGraphLength(int k, int m, int length) {
    GraphRangeChange change{};
    change.length = std::min(length, m);
    const int n = change.length;
    change.start_max = m - n + 1;
    // Centres frame k: k = 40, m = 100, length 20 give start_max 81, start 30, large_step 4,
    // marker_max 19, marker 10, which is frame 40.
    change.start = std::clamp(k - (n + 1) / 2, 1, change.start_max);
    // This is the ceiling of n / 5, so the page step is at least 1.
    change.large_step = (n + 4) / 5;
    change.marker_max = n - 1;
    change.marker = std::clamp(k - change.start, 0, change.marker_max);
    return change;
}

LengthEntry ReadGraphLength(const std::string& text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && text[begin] == ' ') ++begin;
    while (end > begin && text[end - 1] == ' ') --end;
    // One leading plus is skipped by hand because from_chars does not accept it; a minus reaches
    // from_chars and is then rejected as below 1.
    if (begin < end && text[begin] == '+') ++begin;
    int value = 0;
    const char* first = text.data() + begin;
    const char* last = text.data() + end;
    const auto result = std::from_chars(first, last, value);
    // An empty text, an overflow and any trailing character all fail here; the message quotes the
    // text as typed, spaces included.
    if (first == last || result.ec != std::errc() || result.ptr != last)
        return {std::nullopt, "'" + text + "' is not a valid integer value"};
    if (value < 1) return {std::nullopt, Fill(Tr("Graph", "Длина окна графика не может быть меньше 1 кадра: «%1»"), {text})};
    return {value, {}};
}

std::vector<std::string> LengthListAtShow(int m) {
    std::vector<std::string> entries;
    for (int step : {5, 10, 20, 50, 100, 200, 500, 1000, 2000})
        if (m >= step) entries.push_back(std::to_string(step));
    if (m > 5) entries.push_back(std::to_string(m));
    return entries;
}

}  // namespace kestrovin
