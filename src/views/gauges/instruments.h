// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The instrument widgets of the dashboard: a needle gauge, a seven-segment
// readout and a lamp. Their geometry comes from gauge_geometry.h; here they
// only paint it, antialiased and at the screen's own pixel density.
#include <QColor>
#include <QPixmap>
#include <QString>
#include <QWidget>

#include "views/gauges/gauge_geometry.h"

class QPainter;

namespace kestrovin {

class NeedleGauge final : public QWidget {
    Q_OBJECT
public:
    explicit NeedleGauge(QWidget* parent = nullptr);

    // Scale: minimum, maximum and the number of labelled intervals (0..10 in 10 by default).
    void SetScale(double minimum, double maximum, int intervals);
    const GaugeScale& scale() const { return scale_; }
    // Keeps the position within the scale; read it back with position().
    void SetPosition(double value);
    double position() const { return position_; }
    void SetPointerColor(const QColor& colour);
    QColor pointer_color() const { return pointer_; }
    // Scale labels show value / divisor (a tachometer in thousands).
    void SetLabelDivisor(double divisor);
    // A text on the dial under the scale, such as the unit.
    void SetCaption(const QString& caption);
    // The part of the scale from `value` up is marked red.
    void SetWarningFrom(double value);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QPixmap Face(qreal pixel_ratio);
    // The face's layers, bottom to top.
    void DrawBezelAndFace(QPainter& painter, const Dial& dial) const;
    void DrawWarningBand(QPainter& painter, const Dial& dial) const;
    void DrawScale(QPainter& painter, const Dial& dial) const;
    void DrawScaleLabels(QPainter& painter, const Dial& dial) const;
    void DrawCaption(QPainter& painter, const Dial& dial) const;

    GaugeScale scale_;
    double position_ = 0;
    QColor pointer_{0, 0, 255};
    double divisor_ = 1;
    QString caption_;
    double warning_from_ = 0;
    bool warning_ = false;
    QPixmap face_;  // dial, scale and labels, drawn again only when they change
};

class SegmentReadout final : public QWidget {
    Q_OBJECT
public:
    explicit SegmentReadout(QWidget* parent = nullptr);

    void SetDigitCount(int count);
    int digit_count() const { return digit_count_; }
    // Shown without decimals (rounded half away from zero).
    void SetValue(double value);
    long value() const { return value_; }
    // What the places show, e.g. " 90" or "-20".
    QString shown() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int digit_count_ = 4;
    long value_ = 0;
};

class Lamp final : public QWidget {
    Q_OBJECT
public:
    explicit Lamp(QWidget* parent = nullptr);

    void SetColor(const QColor& colour);
    QColor color() const { return colour_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor colour_{0, 128, 0};
};

}  // namespace kestrovin
