// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/gauges/gauge_geometry.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>

namespace kestrovin {
namespace {

// Converts degrees to radians for std::sin and std::cos; every angle here stays in degrees until
// it reaches OnDial or DropBelowPivot.
double Radians(double degrees) { return degrees * std::numbers::pi / 180.0; }

// How far below the pivot the arc's ends reach, as a share of the radius.
double DropBelowPivot() { return std::max(0.0, -std::sin(Radians(kDialStartAngle))); }

// Turns a scale value into label text. It rounds to one decimal, writes the shortest form
// std::to_chars finds, then swaps the point for a comma, so 2.5 gives "2,5" and 15.0 gives "15".
std::string NumberText(double value) {
    // Scale values are whole or have one decimal; shortest form, "," as in every text of the program.
    const double rounded = std::round(value * 10) / 10;
    char buffer[32];
    // A rounded zero is replaced by a plain 0.0, so a negative zero prints as "0" and not as "-0";
    // -0.04, for example, rounds to -0.0.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, rounded == 0 ? 0.0 : rounded);
    // The text runs from the buffer's start to result.ptr, the end of what to_chars wrote.
    std::string text(buffer, result.ptr);
    std::replace(text.begin(), text.end(), '.', ',');
    return text;
}

}  // namespace

// The first test is written as !(value > minimum) so that a NaN, which fails every comparison,
// lands on the minimum.
double ClampToScale(const GaugeScale& scale, double value) {
    if (!(value > scale.minimum)) return scale.minimum;  // NaN too
    // With maximum below minimum, std::max gives the minimum, so an upside-down range such as
    // 10..0 pins every value to 10 through either branch.
    if (value > scale.maximum) return std::max(scale.minimum, scale.maximum);
    return value;
}

// Finds the largest radius that leaves a margin on every side. Half the width less the margin
// bounds it across; down the box, the height less two margins must hold one radius above the pivot
// plus the drop below it. For 200x100, margin is 4, by_width is 96, the drop is sin 10° ≈ 0.174,
// by_height is 92 / 1.174 ≈ 78.4, so the radius is 78.4 and the pivot is (100, 82.4).
Dial DialIn(double width, double height) {
    // The margin is 4% of the shorter side, never under 2 pixels.
    const double margin = std::max(2.0, std::min(width, height) * 0.04);
    const double by_width = width / 2 - margin;
    const double by_height = (height - 2 * margin) / (1 + DropBelowPivot());
    Dial dial;
    // A radius of at least 1 keeps tiny or empty boxes from giving a zero or negative radius.
    dial.radius = std::max(1.0, std::min(by_width, by_height));
    // The pivot sits one radius below the top margin, so the top of the arc touches the margin and
    // the drop below the pivot uses the height left over.
    dial.pivot = {width / 2, margin + dial.radius};
    return dial;
}

// On a 0..10 scale a value of 5 gives 190 - 200 * 5 / 10 = 90, straight up, and a value of 10
// gives -10, just below 3 o'clock.
double NeedleAngle(const GaugeScale& scale, double value) {
    const double span = scale.maximum - scale.minimum;
    // A span that is zero, negative or NaN cannot be divided by, so the needle rests at the start
    // angle.
    if (!(span > 0)) return kDialStartAngle;
    return kDialStartAngle - kDialSweep * (ClampToScale(scale, value) - scale.minimum) / span;
}

// y is subtracted because widget y grows downwards while angles count counter-clockwise, so angle
// 90 points up the screen.
Point OnDial(const Dial& dial, double angle, double distance) {
    return {dial.pivot.x + distance * std::cos(Radians(angle)), dial.pivot.y - distance * std::sin(Radians(angle))};
}

// Splits the scale into intervals × minor_per_interval equal steps and emits steps + 1 ticks, both
// ends included. A count below 1 is taken as 1. With 10 intervals and 2 minor steps that is 21
// ticks, majors at the even indices.
std::vector<ScaleTick> ScaleTicks(const GaugeScale& scale, const Dial& dial, int minor_per_interval) {
    const int intervals = std::max(1, scale.intervals);
    const int steps = intervals * std::max(1, minor_per_interval);
    std::vector<ScaleTick> ticks;
    ticks.reserve(static_cast<std::size_t>(steps) + 1);
    for (int i = 0; i <= steps; ++i) {
        const double value = scale.minimum + (scale.maximum - scale.minimum) * i / steps;
        const bool major = i % std::max(1, minor_per_interval) == 0;
        const double angle = NeedleAngle(scale, value);
        // A major tick is twice as long as a minor one, 14% against 7% of the radius, both
        // reaching inward from the rim.
        const double length = dial.radius * (major ? 0.14 : 0.07);
        ticks.push_back({value, major, OnDial(dial, angle, dial.radius), OnDial(dial, angle, dial.radius - length)});
    }
    return ticks;
}

// Takes 15% of the radius, kept between 7 and 22 pixels; a radius of 78.4 gives 11.76.
double LabelFontSize(const Dial& dial) { return std::clamp(dial.radius * 0.15, 7.0, 22.0); }

std::vector<ScaleLabel> ScaleLabels(const GaugeScale& scale, const Dial& dial, double divisor) {
    const int intervals = std::max(1, scale.intervals);
    // Label centres sit inside the ticks, at 86% of the radius less 0.95 of the font size, so a
    // larger font moves them further in; a radius of 78.4 with font 11.76 gives 67.4 - 11.2 ≈
    // 56.3.
    const double distance = dial.radius * 0.86 - LabelFontSize(dial) * 0.95;
    std::vector<ScaleLabel> labels;
    labels.reserve(static_cast<std::size_t>(intervals) + 1);
    for (int i = 0; i <= intervals; ++i) {
        const double value = scale.minimum + (scale.maximum - scale.minimum) * i / intervals;
        // A zero divisor is treated as 1 rather than divided by.
        labels.push_back({NumberText(value / (divisor != 0 ? divisor : 1)),
                          OnDial(dial, NeedleAngle(scale, value), distance)});
    }
    return labels;
}

// Returns four corners in drawing order tip, left base, tail, right base, which makes a kite. It
// reaches 92% of the radius forward and 16% behind the pivot, and is widest at the pivot, at least
// 1.2 pixels each side.
std::array<Point, 4> NeedleOutline(const Dial& dial, double angle) {
    const double half_width = std::max(1.2, dial.radius * 0.028);
    const Point base_left = OnDial(dial, angle + 90, half_width);
    const Point base_right = OnDial(dial, angle - 90, half_width);
    const Point tip = OnDial(dial, angle, dial.radius * 0.92);
    const Point tail = OnDial(dial, angle + 180, dial.radius * 0.16);
    return {tip, base_left, tail, base_right};
}

// Gives 7.5% of the radius, never below 2.5 pixels.
double PinRadius(const Dial& dial) { return std::max(2.5, dial.radius * 0.075); }

// Looks a digit up in the table by character - '0'; a character other than '0'..'9' or '-' gets 0,
// no lit segment, which is how a blank place shows.
unsigned SegmentsOf(char character) {
    //                                        0     1     2     3     4     5     6     7     8     9
    static constexpr std::array<unsigned, 10> kDigits{0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};
    if (character >= '0' && character <= '9') return kDigits[static_cast<std::size_t>(character - '0')];
    if (character == '-') return 0x40;
    return 0;
}

// With 3 places, 90 gives " 90" and -20 gives "-20". The minus sign takes a place, so -100 gives
// "---".
std::string ReadoutCharacters(long value, int digit_count) {
    // A digit count under 1 is taken as 1.
    const int places = std::max(1, digit_count);
    std::string text = std::to_string(value);
    // The returned string always has exactly `places` characters, whether padded or filled with
    // dashes.
    if (static_cast<int>(text.size()) > places) return std::string(static_cast<std::size_t>(places), '-');
    return std::string(static_cast<std::size_t>(places) - text.size(), ' ') + text;
}

// Divides the width less the padding on both sides into one equal pitch per place and keeps 20% of
// each pitch as a gap, half on either side. For 120x40 with 4 places, pad is 4.8, pitch 27.6, and
// cell 1 has left 35.16, top 4.8, width 22.08 and height 30.4.
Rect DigitCell(double width, double height, int digit_count, int i) {
    const int places = std::max(1, digit_count);
    const double pad = std::max(2.0, height * 0.12);
    const double inner_width = width - 2 * pad;
    const double pitch = inner_width / places;
    const double gap = pitch * 0.2;
    return {pad + pitch * i + gap / 2, pad, pitch - gap, height - 2 * pad};
}

std::array<Point, 6> SegmentShape(const Rect& cell, int segment) {
    // For a 22.08x30.4 cell, t is min(4.42, 3.34) = 3.34, h is 1.67 and gap is 0.5.
    const double t = std::max(1.0, std::min(cell.width * 0.2, cell.height * 0.11));  // bar thickness
    const double h = t / 2;
    const double gap = std::max(0.5, t * 0.12);
    const double l = cell.left, r = cell.left + cell.width;
    // top and bottom are pulled in by half a bar so the horizontal bars stay inside the cell; mid
    // is the cell's centre line.
    const double top = cell.top + h, mid = cell.top + cell.height / 2, bottom = cell.top + cell.height - h;
    // A horizontal bar along y from x0 to x1 (centre line), or a vertical one along x from y0 to y1.
    auto horizontal = [&](double y, double x0, double x1) {
        // Each end moves in by h + gap and its pointed corner then reaches back out by h, so the
        // tip stops `gap` short of the centre line of the bar it meets.
        x0 += h + gap;
        x1 -= h + gap;
        return std::array<Point, 6>{{{x0 - h, y}, {x0, y - h}, {x1, y - h}, {x1 + h, y}, {x1, y + h}, {x0, y + h}}};
    };
    auto vertical = [&](double x, double y0, double y1) {
        y0 += h + gap;
        y1 -= h + gap;
        return std::array<Point, 6>{{{x, y0 - h}, {x + h, y0}, {x + h, y1}, {x, y1 + h}, {x - h, y1}, {x - h, y0}}};
    };
    // xl and xr are the centre lines of the vertical bars, half a thickness in from the cell's
    // sides.
    const double xl = l + h, xr = r - h;
    switch (segment) {
        case 0: return horizontal(top, xl, xr);
        case 1: return vertical(xr, top, mid);
        case 2: return vertical(xr, mid, bottom);
        case 3: return horizontal(bottom, xl, xr);
        case 4: return vertical(xl, mid, bottom);
        case 5: return vertical(xl, top, mid);
        // Any segment number outside 0..5, negative ones included, gives the middle bar.
        default: return horizontal(mid, xl, xr);
    }
}

}  // namespace kestrovin
