// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/gauges/instruments.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>

namespace kestrovin {
namespace {

// Converts a geometry Point into a QPointF, one component at a time.
QPointF Q(const Point& p) { return {p.x, p.y}; }

// Copies an array of geometry points, in order, into a QPolygonF; it serves both the 4-corner
// needle and the 6-corner segments.
template <std::size_t N>
QPolygonF Polygon(const std::array<Point, N>& points) {
    QPolygonF polygon;
    for (const Point& p : points) polygon << Q(p);
    return polygon;
}

// kFaceLight is used at the centre of the dial paper's gradient and kFaceDark at its outer radius.
const QColor kFaceLight(252, 250, 240);
const QColor kFaceDark(222, 218, 202);
const QColor kInk(24, 24, 28);
const QColor kPinColour(0, 0, 128);  // navy

}  // namespace

// --- needle gauge ---

NeedleGauge::NeedleGauge(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent, false); }

// A new scale changes the ticks, labels and warning band, so the cached face is dropped. The
// position is clamped again so the needle stays within the new range. Intervals under 1 become 1.
void NeedleGauge::SetScale(double minimum, double maximum, int intervals) {
    scale_ = {minimum, maximum, std::max(1, intervals)};
    position_ = ClampToScale(scale_, position_);
    // An empty pixmap tells Face to paint the face again at the next paint.
    face_ = QPixmap();
    update();
}

void NeedleGauge::SetPosition(double value) {
    const double clamped = ClampToScale(scale_, value);
    // Only the needle moves, and it is drawn over the cached face in paintEvent, so a new position
    // costs no face redraw; an unchanged clamped value skips even the repaint.
    if (clamped == position_) return;
    position_ = clamped;
    update();
}

void NeedleGauge::SetPointerColor(const QColor& colour) {
    // Only the needle uses this colour, so the cached face is kept.
    if (colour == pointer_) return;
    pointer_ = colour;
    update();
}

void NeedleGauge::SetLabelDivisor(double divisor) {
    // The divisor changes the label texts, so the face is dropped.
    divisor_ = divisor;
    face_ = QPixmap();
    update();
}

void NeedleGauge::SetCaption(const QString& caption) {
    caption_ = caption;
    face_ = QPixmap();
    update();
}

void NeedleGauge::SetWarningFrom(double value) {
    // Turns the band on and sets where it starts; the face is painted again with it.
    warning_from_ = value;
    warning_ = true;
    face_ = QPixmap();
    update();
}

void NeedleGauge::resizeEvent(QResizeEvent* event) {
    // The face pixmap has the widget's size, so every resize drops it.
    face_ = QPixmap();
    QWidget::resizeEvent(event);
}

// Returns the cached face while it exists at the requested pixel ratio. Otherwise it paints a new
// one into a transparent pixmap sized in device pixels and drawn in logical coordinates, so a
// 200x100 widget at ratio 2 gets a sharp 400x200 pixmap.
QPixmap NeedleGauge::Face(qreal pixel_ratio) {
    if (!face_.isNull() && face_.devicePixelRatio() == pixel_ratio) return face_;
    QPixmap face(size() * pixel_ratio);
    face.setDevicePixelRatio(pixel_ratio);
    face.fill(Qt::transparent);
    QPainter painter(&face);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const Dial dial = DialIn(width(), height());
    // The layers are painted in this order so each one covers the one before: the warning band
    // lies under the ticks, and the labels and caption lie over them.
    DrawBezelAndFace(painter, dial);
    DrawWarningBand(painter, dial);
    DrawScale(painter, dial);
    DrawScaleLabels(painter, dial);
    DrawCaption(painter, dial);
    // The painter has to end before the pixmap is copied into face_.
    painter.end();
    face_ = face;
    return face_;
}

// A round dial whose lower part the box cuts off flat.
void NeedleGauge::DrawBezelAndFace(QPainter& painter, const Dial& dial) const {
    const QPointF pivot = Q(dial.pivot);
    // Clipping to the widget cuts off the part of the round bezel that reaches below the box,
    // which happens when the pivot sits low.
    painter.setClipRect(rect());
    // The bezel reaches 7% beyond the tick radius plus 2 pixels. Its gradient centre lies above
    // the pivot, so the ring is lighter at the top.
    const double bezel = dial.radius * 1.07 + 2;
    QRadialGradient ring(pivot - QPointF(0, bezel * 0.5), bezel * 1.6);
    ring.setColorAt(0, QColor(150, 154, 160));
    ring.setColorAt(1, QColor(40, 42, 48));
    painter.setPen(QPen(QColor(20, 20, 24), 1));
    painter.setBrush(ring);
    painter.drawEllipse(pivot, bezel, bezel);
    QRadialGradient paper(pivot - QPointF(0, dial.radius * 0.4), dial.radius * 1.2);
    paper.setColorAt(0, kFaceLight);
    paper.setColorAt(1, kFaceDark);
    painter.setPen(Qt::NoPen);
    painter.setBrush(paper);
    // The face is the bezel radius without its + 2, less a rim of 3.5% of the radius (at least 1.5
    // pixels), so a band of the ring always shows around it.
    const double face_radius = dial.radius * 1.07 - std::max(1.5, dial.radius * 0.035);
    painter.drawEllipse(pivot, face_radius, face_radius);
}

// Drawn under the ticks.
void NeedleGauge::DrawWarningBand(QPainter& painter, const Dial& dial) const {
    // Nothing is drawn unless a warning start was set and lies below the maximum.
    if (warning_ && warning_from_ < scale_.maximum) {
        const QPointF pivot = Q(dial.pivot);
        const double from = NeedleAngle(scale_, warning_from_), to = NeedleAngle(scale_, scale_.maximum);
        const double band = std::max(2.0, dial.radius * 0.07);
        // The band's centre line lies half a band width inside the tick radius, so its outer edge
        // meets the scale arc.
        const double r = dial.radius - band / 2;
        painter.setPen(QPen(QColor(210, 30, 30), band, Qt::SolidLine, Qt::FlatCap));
        painter.setBrush(Qt::NoBrush);
        // drawArc takes a start and a span in sixteenths of a degree, counter-clockwise. It starts
        // at the maximum and spans back to the warning start: on 0..10 with a warning from 8, from
        // is 30 and to is -10, giving start -160 and span 640.
        painter.drawArc(QRectF(pivot.x() - r, pivot.y() - r, 2 * r, 2 * r), static_cast<int>(std::lround(to * 16)),
                        static_cast<int>(std::lround((from - to) * 16)));
    }
}

// The scale's arc and ticks.
void NeedleGauge::DrawScale(QPainter& painter, const Dial& dial) const {
    const QPointF pivot = Q(dial.pivot);
    // A scale with four intervals or fewer gets four minor steps per interval, any other gets two.
    const int minor = scale_.intervals <= 4 ? 4 : 2;
    painter.setBrush(Qt::NoBrush);
    const double major_width = std::max(1.2, dial.radius * 0.022);
    painter.setPen(QPen(kInk, major_width * 0.6));
    // The arc starts at the maximum's angle, -10 degrees, and runs kDialSweep counter-clockwise to
    // the minimum.
    const double start = kDialStartAngle - kDialSweep;
    painter.drawArc(QRectF(pivot.x() - dial.radius, pivot.y() - dial.radius, 2 * dial.radius, 2 * dial.radius),
                    static_cast<int>(std::lround(start * 16)), static_cast<int>(std::lround(kDialSweep * 16)));
    for (const ScaleTick& tick : ScaleTicks(scale_, dial, minor)) {
        // A major tick gets the full width; a minor tick, like the arc, gets 60% of it.
        painter.setPen(QPen(kInk, tick.major ? major_width : major_width * 0.6, Qt::SolidLine, Qt::FlatCap));
        painter.drawLine(Q(tick.outer), Q(tick.inner));
    }
}

void NeedleGauge::DrawScaleLabels(QPainter& painter, const Dial& dial) const {
    QFont label_font(QStringLiteral("Liberation Sans"));
    label_font.setPixelSize(static_cast<int>(std::lround(LabelFontSize(dial))));
    label_font.setBold(true);
    painter.setFont(label_font);
    painter.setPen(kInk);
    for (const ScaleLabel& label : ScaleLabels(scale_, dial, divisor_)) {
        // Each text is centred in a 60x30 box around its label point, so the middle of the text
        // lands on the point whatever its length.
        const QRectF box(label.centre.x - 30, label.centre.y - 15, 60, 30);
        painter.drawText(box, Qt::AlignCenter, QString::fromStdString(label.text));
    }
}

// The caption under the scale, if any.
void NeedleGauge::DrawCaption(QPainter& painter, const Dial& dial) const {
    if (!caption_.isEmpty()) {
        QFont caption_font(QStringLiteral("Liberation Sans"));
        // The caption font is three quarters of the label size, at least 7 pixels.
        caption_font.setPixelSize(std::max(7, static_cast<int>(std::lround(LabelFontSize(dial) * 0.75))));
        painter.setFont(caption_font);
        painter.setPen(QColor(70, 70, 80));
        // The caption's centre line is 36% of the radius above the pivot, in a box as wide as the
        // dial's diameter.
        const double y = dial.pivot.y - dial.radius * 0.36;
        painter.drawText(QRectF(dial.pivot.x - dial.radius, y - 12, 2 * dial.radius, 24), Qt::AlignCenter, caption_);
    }
}

// Copies the cached face, then draws only the needle over it: shadow, blade, pin.
void NeedleGauge::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawPixmap(0, 0, Face(devicePixelRatioF()));
    painter.setRenderHint(QPainter::Antialiasing);
    // The dial is worked out with the same call Face uses, so needle and face line up; resizeEvent
    // drops the face whenever the size changes.
    const Dial dial = DialIn(width(), height());
    const double angle = NeedleAngle(scale_, position_);
    // Shadow, blade with a dark edge (a yellow needle stays visible on the light face), pin.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 50));
    // The shadow is the same outline moved 1.2 right and 1.6 down, in translucent black.
    painter.drawPolygon(Polygon(NeedleOutline(dial, angle)).translated(1.2, 1.6));
    // The edge pen is a darker shade of the needle colour, at least 0.8 pixels wide.
    painter.setPen(QPen(pointer_.darker(260), std::max(0.8, dial.radius * 0.008)));
    painter.setBrush(pointer_);
    painter.drawPolygon(Polygon(NeedleOutline(dial, angle)));
    const double pin = PinRadius(dial);
    // The gradient centre of the pin lies up and to the left of the pivot, so the cap is lightest
    // towards that corner.
    QRadialGradient cap(Q(dial.pivot) - QPointF(pin * 0.35, pin * 0.35), pin * 1.3);
    cap.setColorAt(0, kPinColour.lighter(260));
    cap.setColorAt(1, kPinColour);
    painter.setPen(QPen(QColor(0, 0, 40), 0.8));
    painter.setBrush(cap);
    painter.drawEllipse(Q(dial.pivot), pin, pin);
}

// --- seven-segment readout ---

SegmentReadout::SegmentReadout(QWidget* parent) : QWidget(parent) {}

void SegmentReadout::SetDigitCount(int count) {
    // A count under 1 becomes 1; the cells are worked out from it at the next paint.
    digit_count_ = std::max(1, count);
    update();
}

void SegmentReadout::SetValue(double value) {
    // Infinite and NaN values show as 0. Others are rounded half away from zero, so 2.5 shows 3
    // and -2.5 shows -3.
    const long rounded = std::isfinite(value) ? std::lround(value) : 0;
    if (rounded == value_) return;
    value_ = rounded;
    update();
}

// Uses the same characters that paintEvent draws.
QString SegmentReadout::shown() const { return QString::fromStdString(ReadoutCharacters(value_, digit_count_)); }

void SegmentReadout::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset puts the 1-pixel frame on pixel centres.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(QColor(90, 90, 96), 1));
    painter.setBrush(QColor(18, 16, 14));
    painter.drawRoundedRect(box, 3, 3);
    const QColor lit(255, 72, 40);
    const QColor unlit(60, 26, 20);
    // The string has exactly digit_count_ characters, one per place, so indexing with i below
    // digit_count_ stays in range.
    const std::string characters = ReadoutCharacters(value_, digit_count_);
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < digit_count_; ++i) {
        const Rect cell = DigitCell(width(), height(), digit_count_, i);
        const unsigned segments = SegmentsOf(characters[static_cast<std::size_t>(i)]);
        for (int s = 0; s < kSegments; ++s) {
            // Every segment is drawn; bit s of the mask decides whether it gets the lit or the dim
            // colour.
            painter.setBrush((segments >> s) & 1u ? lit : unlit);
            painter.drawPolygon(Polygon(SegmentShape(cell, s)));
        }
    }
}

// --- lamp ---

Lamp::Lamp(QWidget* parent) : QWidget(parent) {}

void Lamp::SetColor(const QColor& colour) {
    if (colour == colour_) return;
    colour_ = colour;
    update();
}

void Lamp::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The 0.75 inset keeps the 1.5-pixel rim pen inside the widget.
    const QRectF box = QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75);
    const QPointF centre = box.center();
    // The lens is the largest circle the shorter side allows.
    const double r = std::min(box.width(), box.height()) / 2;
    // Lens: bright in the middle, the colour towards the rim, with a glint up left.
    QRadialGradient lens(centre, r);
    lens.setColorAt(0, colour_.lighter(170));
    lens.setColorAt(0.55, colour_);
    lens.setColorAt(1, colour_.darker(170));
    painter.setPen(QPen(Qt::black, 1.5));
    painter.setBrush(lens);
    painter.drawEllipse(centre, r, r);
    // The glint sits up and to the left at half the lens radius, fading from mostly opaque white
    // to transparent.
    QRadialGradient glint(centre - QPointF(r * 0.35, r * 0.4), r * 0.5);
    glint.setColorAt(0, QColor(255, 255, 255, 200));
    glint.setColorAt(1, QColor(255, 255, 255, 0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(glint);
    painter.drawEllipse(centre - QPointF(r * 0.35, r * 0.4), r * 0.5, r * 0.5);
}

}  // namespace kestrovin
