// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/big_display.h"

#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>

#include "params/conversions.h"
#include "platform/translation.h"
#include "ui/text.h"
#include "ui/window_frame.h"
#include "views/frame_keys.h"
#include "views/info_field.h"

namespace kestrovin {
namespace {

// Row r sits at y = 48 + 32·r. Labels are 30 high, leaving a 2-pixel gap. Flag row 11 is at y =
// 400, and its tile ends at 425, above the counter rows.
constexpr int kFirstRow = 48;
constexpr int kRowStep = 32;
constexpr int kRowHeight = 30;

// The parameter rows cycle through blue, green and red by row.
const QColor kBlue(0, 0, 255);
const QColor kGreen(0, 128, 0);
const QColor kRed(255, 0, 0);
const QColor kTeal(0, 128, 128);

// Flag tiles are pictures measured in pixels: drawn pixel-exact, without smoothing.
QPixmap MakeTile(const QColor& fill, const QString& text) {
    // The rectangle from 0 to 40 by 0 to 24 with the default one-pixel pen outlines all 41 × 25
    // pixels. The text starts at x = 16, and its baseline is set so its top lies 3 pixels down.
    QPixmap tile(41, 25);
    tile.fill(Qt::white);
    QPainter painter(&tile);
    painter.setPen(Qt::black);
    painter.setBrush(fill);
    painter.drawRect(0, 0, 40, 24);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(16);  // 12 points
    font.setBold(true);
    font.setStyleStrategy(QFont::NoAntialias);
    painter.setFont(font);
    const QFontMetrics metrics(font);
    painter.drawText(16, 3 + metrics.ascent(), text);
    return tile;
}

// An invalid colour (a default QColor) keeps the palette's text colour. The flag captions and the
// counter use that.
QLabel* MakeLabel(QWidget* parent, const QString& text, int x, int y, int width, const QColor& colour,
                  Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter) {
    auto* label = new QLabel(text, parent);
    label->setGeometry(x, y, width, kRowHeight);
    label->setAlignment(alignment);
    if (colour.isValid()) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, colour);
        label->setPalette(palette);
    }
    return label;
}

}  // namespace

TForm7::TForm7(Recording& recording, Playback& playback, QWidget* parent)
    : QWidget(parent), recording_(recording), playback_(playback) {
    // Caption, class name and the 687 × 473 client size come from row 7 of the window table.
    SetUpWindowFrame(this, 7);
    CloseOnEscape(this);
    // The two pixmaps are made once; each tile label only switches between them.
    set_tile_ = MakeTile(QColor(0, 255, 0), QStringLiteral("1"));
    clear_tile_ = MakeTile(QColor(255, 0, 0), QStringLiteral("0"));

    QFont large(QStringLiteral("Liberation Sans"));
    large.setPixelSize(24);
    large.setBold(true);
    // The window's font is inherited by every label unless one sets its own.
    setFont(large);

    BuildParameterRows();
    BuildFlagRows(large);
    BuildCounterAndFuel();
    BuildInfoLine();
    BuildButtons();
    BuildScrollBarAndKeys();
}

void TForm7::BuildParameterRows() {
    static const char* const kCaptions[10] = {
        KV_TEXT("BigDisplay", "Впрыск:"), KV_TEXT("BigDisplay", "Зажигание:"), KV_TEXT("BigDisplay", "Клапан ХХ:"),
        KV_TEXT("BigDisplay", "Обороты:"), KV_TEXT("BigDisplay", "MAP/MAF:"), KV_TEXT("BigDisplay", "Темп.ОЖ:"),
        KV_TEXT("BigDisplay", "Дрос.засл:"), KV_TEXT("BigDisplay", "Скорость:"),
        KV_TEXT("BigDisplay", "Коррекция Л:"), KV_TEXT("BigDisplay", "Коррекция Пр:")};
    const std::array<QColor, 3> row_colours{kBlue, kGreen, kRed};
    for (int row = 0; row < 10; ++row) {
        // Two pixels above the grid row, like the flag captions, so both columns line up. Rows 0,
        // 3, 6 and 9 are blue.
        const int y = kFirstRow + kRowStep * row - 2;
        const QColor colour = row_colours[static_cast<std::size_t>(row % 3)];
        // Captions end just before the values, so the short ones start further right.
        MakeLabel(this, Q(Tr("BigDisplay", kCaptions[row])), 12, y, 194, colour, Qt::AlignRight | Qt::AlignVCenter);
        // values_[row] is where ShowFrame writes parameter row + 1 of the sheet.
        values_[static_cast<std::size_t>(row)] = MakeLabel(this, QStringLiteral("0"), 210, y, 204, colour);
    }
}

void TForm7::BuildFlagRows(const QFont& large) {
    static const char* const kFlags[12] = {
        KV_TEXT("BigDisplay", "Переоб.посл.зап."), KV_TEXT("BigDisplay", "Холодный двиг."),
        KV_TEXT("BigDisplay", "Детонация"), KV_TEXT("BigDisplay", "Обратн.связь"),
        KV_TEXT("BigDisplay", "Доп.обогащение"), KV_TEXT("BigDisplay", "Стартер"),
        KV_TEXT("BigDisplay", "Дрос.заслонка"), KV_TEXT("BigDisplay", "Кондиционер"),
        KV_TEXT("BigDisplay", "Нейтраль"), KV_TEXT("BigDisplay", "Смесь Л."), KV_TEXT("BigDisplay", "Смесь Пр."),
        KV_TEXT("BigDisplay", "Диагностика?")};
    QFont flag_font = large;
    flag_font.setLetterSpacing(QFont::PercentageSpacing, 94);  // the longest caption fits beside its tile
    for (int row = 0; row < 12; ++row) {
        const int y = kFirstRow + kRowStep * row;
        auto* tile = new QLabel(this);
        tile->setGeometry(416, y, 41, 25);
        // Tiles start clear, matching tile_set_, which starts all false.
        tile->setPixmap(clear_tile_);
        tiles_[static_cast<std::size_t>(row)] = tile;
        // The caption is 221 wide, reaching the window's right edge at 687.
        QLabel* caption = MakeLabel(this, Q(Tr("BigDisplay", kFlags[row])), 466, y - 2, 687 - 466, QColor());
        caption->setFont(flag_font);
    }
}

void TForm7::BuildCounterAndFuel() {
    MakeLabel(this, Q(Tr("BigDisplay", "Кадр:")), 12, 374, 110, QColor());
    counter_ = MakeLabel(this, QStringLiteral("1/1"), 124, 374, 280, QColor());
    MakeLabel(this, Q(Tr("BigDisplay", "Расход:")), 12, 406, 110, kRed);
    per_hour_ = MakeLabel(this, Q(Fill(Tr("BigDisplay", "%1 л/ч"), {"0"})), 124, 406, 110, kTeal);
    per_100km_ = MakeLabel(this, Q(Fill(Tr("BigDisplay", "%1 л/100"), {"999,0"})), 236, 406, 178, kRed);
}

void TForm7::BuildInfoLine() {
    QFont line_font(QStringLiteral("Liberation Sans"));
    line_font.setPixelSize(16);
    line_font.setBold(true);
    Edit1 = new QLineEdit(Q(Tr("BigDisplay", "Нет данных")), this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    // Read-only and never focused: the line only shows what ShowInfo sets.
    Edit1->setReadOnly(true);
    Edit1->setFocusPolicy(Qt::NoFocus);
    Edit1->setFont(line_font);
    Edit1->setGeometry(8, 8, 505, 29);
    KeepInfoTextStartInView(Edit1);
}

void TForm7::BuildButtons() {
    QFont button_font(QStringLiteral("Liberation Sans"));
    button_font.setPixelSize(19);
    button_font.setBold(true);
    Button2 = new QPushButton(Q(Tr("BigDisplay", "Читать")), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setGeometry(528, 6, 97, 33);
    Button2->setFont(button_font);
    // With no on_read set, a click does nothing.
    connect(Button2, &QPushButton::clicked, this, [this] {
        if (on_read) on_read();
    });
    Button3 = new QPushButton(QStringLiteral(">"), this);
    Button3->setObjectName(QStringLiteral("Button3"));
    Button3->setToolTip(Q(Tr("BigDisplay", "Начать/остановить проигрывание записи")));
    Button3->setGeometry(640, 6, 33, 33);
    Button3->setFont(button_font);
    // The button's ">" or "||" is not changed here but by ShowPlaying.
    connect(Button3, &QPushButton::clicked, this, [this] { playback_.Toggle(); });
}

void TForm7::BuildScrollBarAndKeys() {
    ScrollBar1 = new QScrollBar(Qt::Horizontal, this);
    ScrollBar1->setObjectName(QStringLiteral("ScrollBar1"));
    // Frames count from 1. The range stays 1 to 1 until ShowFramePosition sets the frame count as
    // maximum.
    ScrollBar1->setRange(1, 1);
    ScrollBar1->setPageStep(10);
    ScrollBar1->setGeometry(7, 448, 673, 17);
    // Moves the one current frame: every scroll bar follows, the showing views draw it.
    connect(ScrollBar1, &QScrollBar::valueChanged, this, [this](int p) {
        // Only a visible window moves the current frame from its bar.
        if (isVisible()) recording_.MoveToFrame(p);
    });
    frame_keys_ = new FrameKeys(this, ScrollBar1);
}

void TForm7::ShowFrame(const ShownFrame& frame) {
    const FrameSheet& sheet = frame.sheet;
    per_hour_->setText(Q(Fill(Tr("BigDisplay", "%1л/ч"), {sheet[kFuelPerHourRow].value})));
    per_100km_->setText(Q(Fill(Tr("BigDisplay", "%1л/100"), {sheet[kFuelPer100kmRow].value})));
    // Sheet rows 1 to kAnalogueParameters go to values_[0] onwards. values_ has 10 labels, so
    // kAnalogueParameters must not exceed 10.
    for (int p = 1; p <= kAnalogueParameters; ++p)
        values_[static_cast<std::size_t>(p - 1)]->setText(Q(ShownValueText(sheet[static_cast<std::size_t>(p)].value)));
    for (int row = 0; row < 12; ++row) {
        const std::size_t i = static_cast<std::size_t>(row);
        const bool set = frame.flags[i];
        // A tile is redrawn only when its flag changed or it has no pixmap, so most frames touch
        // no tile.
        if (set == tile_set_[i] && !tiles_[i]->pixmap().isNull()) continue;
        tile_set_[i] = set;
        tiles_[i]->setPixmap(set ? set_tile_ : clear_tile_);
    }
    counter_->setText(Q(sheet[kFrameCounterRow].value));
}

void TForm7::ShowInfo(const std::string& text) { Edit1->setText(Q(text)); }

void TForm7::ShowIdle(bool idle) {
    Button2->setText(Q(idle ? Tr("BigDisplay", "Читать") : Tr("BigDisplay", "Стоп")));
    Button3->setEnabled(idle);
    // The frame keys are told the same state as the buttons.
    frame_keys_->SetIdle(idle);
}

void TForm7::ShowPlaying(bool playing) { Button3->setText(playing ? QStringLiteral("||") : QStringLiteral(">")); }

void TForm7::ShowFramePosition(int count, int position) {
    // The blocker keeps valueChanged from calling MoveToFrame back while the relay sets the bar.
    const QSignalBlocker blocker(ScrollBar1);
    // The maximum is set first, so the new position is not clamped by the old range. With a
    // maximum of 1, setting 250 of 500 first would leave the bar at 1.
    ScrollBar1->setMaximum(count);
    ScrollBar1->setValue(position);
}

void TForm7::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // on_showing runs after Qt's own show handling.
    if (on_showing) on_showing();
}

void TForm7::closeEvent(QCloseEvent* event) {
    const bool was_open = isVisible();  // the program's end closes hidden windows too
    QWidget::closeEvent(event);
    // on_closed fires only for a window that was open, so closing hidden windows at the program's
    // end calls nothing.
    if (was_open && on_closed) on_closed();
}

}  // namespace kestrovin
