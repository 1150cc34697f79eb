// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/dashboard.h"

#include <QEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPaintEvent>
#include <QPushButton>
#include <QScrollBar>

#include "platform/translation.h"
#include "ui/text.h"
#include "ui/window_frame.h"
#include "views/frame_keys.h"
#include "views/gauges/instruments.h"

namespace kestrovin {
namespace {

// Navy for the bold panel titles that Title makes.
const QColor kNavy(0, 0, 128);

// Copies the three channels of an Rgb straight into an opaque QColor.
QColor Colour(Rgb rgb) { return {rgb.red, rgb.green, rgb.blue}; }

// A panel of the instrument board: brushed steel with a screw in each corner.
class InstrumentPanel final : public QWidget {
public:
    // The geometry is in the parent's coordinates; the board's panels are given fixed rectangles
    // and are never resized here.
    InstrumentPanel(QWidget* parent, QRect geometry) : QWidget(parent) { setGeometry(geometry); }

protected:
    void paintEvent(QPaintEvent* event) override {
        // Children repaint often and the panel shows through around the dials: draw it once.
        const qreal ratio = devicePixelRatioF();
        // The cached pixmap is built on the first paint and again only when the device pixel ratio
        // differs from the one it was made at, as after a move to a screen of another scale.
        if (background_.isNull() || background_.devicePixelRatio() != ratio) background_ = Background(ratio);
        QPainter painter(this);
        // The pixmap holds device pixels, so the source rectangle is the dirty rectangle scaled by
        // the ratio: at ratio 2, a dirty rectangle at (10, 20) of 30 × 40 is taken from (20, 40)
        // of 60 × 80.
        painter.drawPixmap(event->rect(), background_,
                           QRectF(QPointF(event->rect().topLeft()) * ratio, QSizeF(event->rect().size()) * ratio));
    }

private:
    // The pixmap is sized in device pixels but carries the ratio, so everything below is drawn in
    // the widget's logical coordinates.
    QPixmap Background(qreal ratio) const {
        QPixmap pixmap(size() * ratio);
        pixmap.setDevicePixelRatio(ratio);
        // Transparent first, so the corners outside the rounded rectangle show the parent.
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        // Inset by half a pixel so the 1 px outline lands on pixel centres and is not clipped at
        // the widget's edge.
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        QLinearGradient steel(box.topLeft(), box.bottomLeft());
        steel.setColorAt(0, QColor(226, 229, 234));
        steel.setColorAt(1, QColor(190, 195, 204));
        painter.setPen(QPen(QColor(110, 114, 124), 1));
        painter.setBrush(steel);
        painter.drawRoundedRect(box, 6, 6);
        // Each screw sits 7 px in from its corner, clear of the 6 px corner rounding.
        const double inset = 7;
        for (const QPointF corner : {QPointF(inset, inset), QPointF(width() - inset, inset),
                                     QPointF(inset, height() - inset), QPointF(width() - inset, height() - inset)}) {
            // The highlight is centred 1 px up and left of the head, so the light seems to fall
            // from the top left.
            QRadialGradient head(corner - QPointF(1, 1), 3.5);
            head.setColorAt(0, QColor(250, 250, 252));
            head.setColorAt(1, QColor(130, 134, 142));
            painter.setPen(QPen(QColor(90, 92, 100), 0.8));
            painter.setBrush(head);
            painter.drawEllipse(corner, 3, 3);
            // One diagonal slot across each head.
            painter.drawLine(corner + QPointF(-2, 2), corner + QPointF(2, -2));
        }
        return pixmap;
    }

    // The cached background; its own devicePixelRatio tells which ratio it was made for.
    mutable QPixmap background_;
};

// The coolant panel's picture: a thermometer in coolant.
QPixmap ThermometerPicture() {
    // Drawn at a fixed ratio of 2, so the 32 × 32 picture keeps detail on screens up to twice the
    // density.
    const qreal ratio = 2;
    QPixmap picture(QSize(32, 32) * ratio);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath tube;
    tube.addRoundedRect(QRectF(13, 2, 6, 20), 3, 3);
    // The bulb overlaps the bottom of the tube; simplified() below merges the two into one outline
    // without a seam.
    tube.addEllipse(QPointF(16, 24), 5, 5);
    painter.setPen(QPen(QColor(40, 40, 50), 1.2));
    painter.setBrush(Qt::white);
    painter.drawPath(tube.simplified());
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(220, 30, 30));
    // The red column runs from y 9 down to y 23, into the bulb centred at 24, so column and bulb
    // read as one.
    painter.drawRect(QRectF(14.8, 9, 2.4, 14));
    painter.drawEllipse(QPointF(16, 24), 3.6, 3.6);
    painter.setPen(QPen(QColor(40, 40, 50), 1));
    // Four scale ticks right of the tube, at y 5, 9, 13 and 17.
    for (int i = 0; i < 4; ++i) painter.drawLine(QPointF(20.5, 5 + 4 * i), QPointF(23, 5 + 4 * i));
    QPen wave(QColor(40, 90, 200), 1.4);
    painter.setPen(wave);
    for (const double y : {27.5, 30.5}) {
        QPainterPath path(QPointF(2, y));
        // Each wave line has four crests, their end points 7.5 px apart (5.75, 13.25, 20.75,
        // 28.25), each control point 2 px above the line.
        for (int i = 0; i < 4; ++i) path.quadTo(QPointF(4 + 7.5 * i, y - 2), QPointF(5.75 + 7.5 * i, y));
        painter.drawPath(path);
    }
    return picture;
}

// A bold 13 px navy label, 16 px high; the default width of 300 fits the long titles of the big
// panels.
QLabel* Title(QWidget* parent, const QString& text, int x, int y, int width = 300) {
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setPixelSize(13);
    font.setBold(true);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, kNavy);
    label->setPalette(palette);
    label->setGeometry(x, y, width, 16);
    return label;
}

// A plain label; it takes its font from its parent, which is the window's Courier New unless the
// parent sets another.
QLabel* Text(QWidget* parent, const QString& text, QRect geometry) {
    auto* label = new QLabel(text, parent);
    label->setGeometry(geometry);
    return label;
}

// The gauge is given the scale's minimum, maximum and number of intervals.
NeedleGauge* Gauge(QWidget* parent, QRect geometry, const GaugeScale& scale) {
    auto* gauge = new NeedleGauge(parent);
    gauge->setGeometry(geometry);
    gauge->SetScale(scale.minimum, scale.maximum, scale.intervals);
    return gauge;
}

SegmentReadout* Readout(QWidget* parent, QRect geometry, int digits) {
    auto* readout = new SegmentReadout(parent);
    readout->setGeometry(geometry);
    readout->SetDigitCount(digits);
    return readout;
}

}  // namespace

// The font is set before the Build steps, so every label they make inherits it; BuildLampsAndFuel
// also takes it to derive the bold number font.
TForm10::TForm10(const UnitSettings& units, Recording& recording, Playback& playback, QWidget* parent)
    : QWidget(parent), units_(units), recording_(recording), playback_(playback) {
    SetUpWindowFrame(this, 10);
    CloseOnEscape(this);
    QFont font(QStringLiteral("Courier New"));
    font.setPixelSize(13);
    setFont(font);

    BuildSpeedBand();
    BuildCoolantAndIntake();
    BuildSmallGauges();
    BuildLampsAndFuel(font);

    // Bottom bar.
    counter_ = Text(this, QStringLiteral("1/1"), QRect(10, 602, 200, 18));
    Button6 = new QPushButton(QStringLiteral(">"), this);
    Button6->setObjectName(QStringLiteral("Button6"));
    Button6->setToolTip(Q(Tr("Dashboard", "Проиграть с этого места/остановить")));
    Button6->setGeometry(8, 623, 25, 24);
    // The button only toggles playback; its caption follows through ShowPlaying.
    connect(Button6, &QPushButton::clicked, this, [this] { playback_.Toggle(); });
    ScrollBar1 = new QScrollBar(Qt::Horizontal, this);
    ScrollBar1->setObjectName(QStringLiteral("ScrollBar1"));
    // Frames are numbered from 1, so the range starts at 1; ShowFramePosition sets the real
    // maximum.
    ScrollBar1->setRange(1, 1);
    // A page step of 10 is what PageUp and PageDown move through FrameKeys.
    ScrollBar1->setPageStep(10);
    ScrollBar1->setToolTip(Q(Tr("Dashboard", "Позиция относительно всей записи")));
    ScrollBar1->setGeometry(41, 626, 641, 18);
    // Moves the one current frame: every scroll bar follows, the showing views draw it.
    connect(ScrollBar1, &QScrollBar::valueChanged, this, [this](int p) {
        // Changes made while the window is hidden do not move the recording.
        if (isVisible()) recording_.MoveToFrame(p);
    });
    // Parented to this window; its shortcuts and scroll bar filter act on this window and its bar.
    frame_keys_ = new FrameKeys(this, ScrollBar1);
}

// All positions, colours and texts come from ReadDashboard; this method only hands them to the
// instruments.
void TForm10::ShowFrame(const ShownFrame& frame) {
    const DashboardReading reading = ReadDashboard(frame.bytes, frame.fuel, units_);
    NeedleGauge& tacho = engine_speed_gauge();
    tacho.SetPosition(reading.engine_speed);
    tacho.SetPointerColor(Colour(reading.engine_speed_pointer));
    // The speed readouts show the gauge's position rather than the raw reading, so digits and
    // needle always agree.
    engine_speed_readout().SetValue(tacho.position());
    road_speed_gauge().SetPosition(reading.road_speed);
    road_speed_readout().SetValue(road_speed_gauge().position());
    coolant_gauge().SetPosition(reading.coolant);
    coolant_gauge().SetPointerColor(Colour(reading.coolant_pointer));
    coolant_readout().SetValue(reading.coolant_readout);
    fuel_gauge().SetPosition(reading.fuel);
    fuel_gauge().SetPointerColor(Colour(reading.fuel_pointer));
    ignition_gauge().SetPosition(reading.ignition);
    idle_valve_gauge().SetPosition(reading.idle_valve);
    throttle_gauge().SetPosition(reading.throttle);
    intake_gauge().SetPosition(reading.intake);
    intake_readout().SetValue(reading.intake_readout);
    // The counter is taken as the sheet already wrote it, e.g. "12 / 340".
    counter_->setText(Q(frame.sheet[kFrameCounterRow].value));
    per_hour_->setText(Q(reading.per_hour_text));
    per_100km_->setText(Q(reading.per_100km_text));
    // Lamps and their colours are paired by index, in DashboardLamp order.
    for (int i = 0; i < kLampCount; ++i) lamps_[static_cast<std::size_t>(i)]->SetColor(Colour(reading.lamps[static_cast<std::size_t>(i)]));
}

// While reading, the play button is disabled and the frame keys do nothing.
void TForm10::ShowIdle(bool idle) {
    Button6->setEnabled(idle);
    frame_keys_->SetIdle(idle);
}

void TForm10::ShowPlaying(bool playing) { Button6->setText(playing ? QStringLiteral("||") : QStringLiteral(">")); }

void TForm10::ShowFramePosition(int count, int position) {
    // Without the blocker, the changes below would emit valueChanged and call MoveToFrame, which
    // would come back here. The maximum is set first, so a position above the old maximum is not
    // clamped: with the old maximum 1, setting 50 first would give 1.
    const QSignalBlocker blocker(ScrollBar1);
    ScrollBar1->setMaximum(count);
    ScrollBar1->setValue(position);
}

bool TForm10::event(QEvent* event) {
    // The base class handles the event first; the result is returned unchanged.
    const bool handled = QWidget::event(event);
    // Clicking into another window puts the main window back, without a redraw.
    if (event->type() == QEvent::WindowDeactivate && isVisible()) {
        hide();
        if (on_left) on_left();
    }
    return handled;
}

void TForm10::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Playback may have started or stopped while the window was hidden, so the caption is brought
    // up to date on each show.
    ShowPlaying(playback_.playing());  // the play caption as the main button has it
    if (on_showing) on_showing();
}

void TForm10::closeEvent(QCloseEvent* event) {
    // Visibility is read before the base handler runs, and on_closed fires only for a window that
    // was showing.
    const bool was_open = isVisible();
    QWidget::closeEvent(event);
    if (was_open && on_closed) on_closed();
}


// The constructor's steps, in the order the instruments are made.

// Upper band: engine speed and road speed.
void TForm10::BuildSpeedBand() {
    // Two columns of panels 339 px wide, at x 4 and 347, with 4 px between them and at the edges.
    auto* tacho_panel = new InstrumentPanel(this, QRect(4, 4, 339, 232));
    Title(tacho_panel, Q(Tr("Dashboard", "Тахометр")), 14, 5);
    // gauges_ indices match the accessors in the header: 0 engine speed, 1 road speed, 2 coolant,
    // 3 intake, 4 to 7 the small gauges.
    gauges_[0] = Gauge(tacho_panel, QRect(13, 23, 313, 160), kEngineSpeedScale);
    // Scale labels are divided by 1000, so 8000 is shown as 8; the caption names the factor.
    gauges_[0]->SetLabelDivisor(1000);
    gauges_[0]->SetCaption(QStringLiteral("×1000"));
    // The same 6000 above which ReadDashboard turns the pointer yellow.
    gauges_[0]->SetWarningFrom(6000);
    // Four digits for speeds up to the scale's 8000.
    readouts_[0] = Readout(tacho_panel, QRect(119, 189, 84, 34), 4);
    Text(tacho_panel, Q(Tr("Dashboard", "об/мин")), QRect(211, 199, 80, 16));

    auto* speed_panel = new InstrumentPanel(this, QRect(347, 4, 339, 232));
    Title(speed_panel, Q(Tr("Dashboard", "Спидометр")), 14, 5);
    gauges_[1] = Gauge(speed_panel, QRect(13, 23, 313, 161), kRoadSpeedScale);
    readouts_[1] = Readout(speed_panel, QRect(130, 189, 64, 34), 3);
    Text(speed_panel, Q(Tr("Dashboard", "км/ч")), QRect(202, 199, 80, 16));
}

// Lower band, upper row: coolant and intake.
void TForm10::BuildCoolantAndIntake() {
    auto* coolant_panel = new InstrumentPanel(this, QRect(4, 240, 339, 176));
    Title(coolant_panel, Q(Tr("Dashboard", "Температура")), 14, 5);
    auto* picture = new QLabel(coolant_panel);
    picture->setGeometry(14, 60, 32, 32);
    picture->setPixmap(ThermometerPicture());
    // The coolant gauge is narrower than the speed gauges, leaving the left of the panel for the
    // thermometer at x 14.
    gauges_[2] = Gauge(coolant_panel, QRect(57, 23, 225, 113), kCoolantScale);
    gauges_[2]->SetCaption(QStringLiteral("°C"));
    // The same 100 above which ReadDashboard turns the coolant pointer red.
    gauges_[2]->SetWarningFrom(100);
    readouts_[2] = Readout(coolant_panel, QRect(140, 139, 58, 30), 3);

    auto* intake_panel = new InstrumentPanel(this, QRect(347, 240, 339, 176));
    Title(intake_panel, Q(Tr("Dashboard", "Давление на впуске")), 14, 5);
    gauges_[3] = Gauge(intake_panel, QRect(57, 23, 225, 113), kIntakeScale);
    readouts_[3] = Readout(intake_panel, QRect(140, 139, 58, 30), 3);
    Text(intake_panel, Q(Tr("Dashboard", "мм.рт.ст.")), QRect(206, 146, 90, 16));
}

// Lower band, lower row, right: four small gauges.
void TForm10::BuildSmallGauges() {
    auto* small_panel = new InstrumentPanel(this, QRect(347, 420, 339, 178));
    struct Small {
        const char* title;
        QRect place;
        GaugeScale scale;
    };
    // The titles are kept as source texts and passed through Tr when the labels are made.
    const Small smalls[4] = {{KV_TEXT("Dashboard", "Дроссель, град."), QRect(16, 20, 133, 65), kThrottleScale},
                             {KV_TEXT("Dashboard", "Зажигание, град."), QRect(186, 20, 129, 65), kIgnitionScale},
                             {KV_TEXT("Dashboard", "КХХ, град."), QRect(16, 107, 133, 65), kIdleValveScale},
                             {KV_TEXT("Dashboard", "Расход, л."), QRect(186, 107, 129, 65), kFuelScale}};
    for (int i = 0; i < 4; ++i) {
        const Small& small = smalls[i];
        // Each title sits 17 px above and 2 px left of its gauge; the first at (14, 3).
        Title(small_panel, Q(Tr("Dashboard", small.title)), small.place.x() - 2, small.place.y() - 17, 160);
        // Indices 4 to 7 follow the table's order: throttle, ignition, idle valve, fuel, as the
        // header's accessors expect.
        gauges_[static_cast<std::size_t>(4 + i)] = Gauge(small_panel, small.place, small.scale);
    }
}

// Lower band, lower row, left: the lamps and the fuel estimates.
void TForm10::BuildLampsAndFuel(const QFont& font) {
    auto* lamp_panel = new InstrumentPanel(this, QRect(4, 420, 339, 178));
    // The texts must stay in DashboardLamp order, since lamps_ and ShowFrame index by that enum.
    static const char* const kLampTexts[kLampCount] = {
        KV_TEXT("Dashboard", "Переобогащение после запуска"), KV_TEXT("Dashboard", "Дополнительное обогащение"),
        KV_TEXT("Dashboard", "Длительная детонация"), KV_TEXT("Dashboard", "Обратная связь")};
    for (int i = 0; i < kLampCount; ++i) {
        auto* lamp = new Lamp(lamp_panel);
        // Lamps are 24 px apart: y 14, 38, 62 and 86.
        lamp->setGeometry(16, 14 + 24 * i, 17, 17);
        lamps_[static_cast<std::size_t>(i)] = lamp;
        Text(lamp_panel, Q(Tr("Dashboard", kLampTexts[i])), QRect(40, 14 + 24 * i, 290, 17));
    }
    Text(lamp_panel, Q(Tr("Dashboard", "Приблизительный расход, л/час")), QRect(16, 118, 250, 20));
    Text(lamp_panel, Q(Tr("Dashboard", "Приблизительный расход, л/100км")), QRect(16, 146, 250, 20));
    // A bold 15 px copy of the window font, for the two estimates only.
    QFont number_font = font;
    number_font.setBold(true);
    number_font.setPixelSize(15);
    // "0" until the first frame's estimates arrive; both are right-aligned against x 330.
    per_hour_ = Text(lamp_panel, QStringLiteral("0"), QRect(270, 118, 60, 20));
    per_100km_ = Text(lamp_panel, QStringLiteral("0"), QRect(270, 146, 60, 20));
    for (QLabel* number : {per_hour_, per_100km_}) {
        number->setFont(number_font);
        number->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
}

}  // namespace kestrovin
