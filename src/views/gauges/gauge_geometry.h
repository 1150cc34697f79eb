// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The geometry of the instrument widgets, free of any toolkit: where a needle
// points for a value, where the scale's ticks and labels go, which segments of
// a seven-segment digit light and what shape each segment has. The widgets only
// paint what these functions return. Coordinates are in widget pixels (x to the
// right, y downwards); angles in degrees, counter-clockwise from 3 o'clock.
#include <array>
#include <string>
#include <vector>

namespace kestrovin {

struct Point {
    double x = 0;
    double y = 0;
    bool operator==(const Point&) const = default;
};

struct Rect {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
    bool operator==(const Rect&) const = default;
};

// --- needle gauge ---

struct GaugeScale {
    double minimum = 0;
    double maximum = 10;
    int intervals = 10;  // labelled divisions of the scale; at least 1
};

// The value kept within minimum..maximum (a range given upside down is taken as its minimum).
double ClampToScale(const GaugeScale& scale, double value);

// The dial of a gauge in a width x height box: an arc of kDialSweep degrees,
// symmetric about the vertical, its pivot low in the box so that a wide, flat
// box (2:1) holds the whole arc with its labels.
inline constexpr double kDialStartAngle = 190;  // the minimum, a little below 9 o'clock
inline constexpr double kDialSweep = 200;       // clockwise to the maximum, a little below 3 o'clock

struct Dial {
    Point pivot;
    double radius = 0;  // outer end of the ticks
};
Dial DialIn(double width, double height);

// Angle of the needle for a value (clamped to the scale): kDialStartAngle at the
// minimum, kDialStartAngle - kDialSweep at the maximum, linear between.
double NeedleAngle(const GaugeScale& scale, double value);

// The point at `distance` from the pivot in direction `angle`.
Point OnDial(const Dial& dial, double angle, double distance);

struct ScaleTick {
    double value = 0;
    bool major = false;  // a labelled interval boundary
    Point outer;
    Point inner;
};
// Every interval boundary (major) and `minor_per_interval` - 1 marks between two boundaries.
std::vector<ScaleTick> ScaleTicks(const GaugeScale& scale, const Dial& dial, int minor_per_interval);

struct ScaleLabel {
    std::string text;
    Point centre;
};
// One label per interval boundary, inside the ticks; values are divided by
// `divisor` (a tachometer labelled in thousands) and written without a
// needless decimal ("0", "15", "-30", "2,5").
std::vector<ScaleLabel> ScaleLabels(const GaugeScale& scale, const Dial& dial, double divisor = 1);
// Pixel size of the label font for a dial, so that labels never crowd each other.
double LabelFontSize(const Dial& dial);

// The needle as a closed polygon: a slim tapered blade from behind the pivot to
// near the ticks.
std::array<Point, 4> NeedleOutline(const Dial& dial, double angle);
// Radius of the pin that holds the needle.
double PinRadius(const Dial& dial);

// --- seven-segment readout ---

// Segments a..g as bits 0..6: a top, b top right, c bottom right, d bottom,
// e bottom left, f top left, g middle.
inline constexpr int kSegments = 7;
// The lit segments of a character: '0'..'9', '-' (g), ' ' (none); anything else lights none.
unsigned SegmentsOf(char character);

// The characters of a readout of `digit_count` places for a whole value,
// right-aligned and padded with blanks. A value that does not fit shows a
// dash in every place, so it is never mistaken for a different number.
std::string ReadoutCharacters(long value, int digit_count);

// The place of digit i (0 = leftmost) in a width x height readout.
Rect DigitCell(double width, double height, int digit_count, int i);

// Segment s (0..6) of a digit cell as a six-cornered bar with pointed ends,
// kept apart from its neighbours by a small gap.
std::array<Point, 6> SegmentShape(const Rect& cell, int segment);

}  // namespace kestrovin
