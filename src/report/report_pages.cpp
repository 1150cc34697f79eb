// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/report_pages.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextFrame>
#include <QTextDocument>
#include <QUrl>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <utility>

#include "params/number_format.h"
#include "platform/translation.h"

namespace kestrovin {
namespace {

// ---- The page ---------------------------------------------------------------
// Everything is laid out in CSS pixels (96 per inch): an A4 sheet with 15 mm
// margins leaves 680 of them across, the width every picture takes.
constexpr double kCssPixelsPerInch = 96;
// The page and margin sizes are given in millimetres and turned into CSS pixels by CssPixels.
constexpr double kMillimetresPerInch = 25.4;
constexpr double kPageWidthMm = 210;
constexpr double kPageHeightMm = 297;
constexpr double kMarginMm = 15;
// A plot image exactly this wide draws at scale 1. The 1360-pixel images Picture asks for draw
// every length at scale 2.
constexpr int kPictureWidth = 680;
// Pictures carry twice the pixels they take on the page, so they stay sharp on paper.
constexpr int kPictureDensity = 2;
// The tallest picture: it always fits on a page below a heading.
constexpr int kPictureMaxHeight = 860;

// Converts millimetres to CSS pixels. For example, the 15 mm margin is 15 × 96 / 25.4 ≈ 56.7 px,
// and the 210 mm width is ≈ 793.7 px.
double CssPixels(double millimetres) { return millimetres * kCssPixelsPerInch / kMillimetresPerInch; }

// Installed with the program's fonts (Liberation, DejaVu as the fallback); both carry Cyrillic.
QFont ReportFont(double pixel_size) {
    QFont font(QStringLiteral("Liberation Sans"));
    font.setStyleHint(QFont::SansSerif);
    // Keeps antialiasing as grey levels only.
    font.setStyleStrategy(QFont::NoSubpixelAntialias);  // grey edges, no coloured fringes on paper
    // Rounds to whole pixels and never goes below 1. For example, 11 × scale 2 gives 22, and 0.4
    // gives 1.
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(pixel_size))));
    return font;
}

// Converts with the string's explicit byte length, reading the bytes as UTF-8.
QString Q(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// ---- The plot ---------------------------------------------------------------

// A value of the axis with as few decimals as say it exactly (at most three).
QString AxisText(double value, const std::string& decimal_separator) {
    // Infinities and NaN have no digits to show, so a dash stands in the axis label.
    if (!std::isfinite(value)) return QStringLiteral("—");
    int decimals = 0;
    // Adds decimals until RoundPD at that count lands within a relative 1e-9 of the value,
    // stopping at three.
    while (decimals < 3 && std::abs(RoundPD(value, 15, decimals) - value) > 1e-9 * std::max(1.0, std::abs(value)))
        ++decimals;
    return Q(FormatPD(value, 15, decimals, decimal_separator));
}

// 1, 2, 5, 10, 20, 50, ...: the first that is at least `at_least`.
long long RoundStep(double at_least) {
    // Walks the decades, trying 1, 2 and 5 times each. For 7.3, decade 1 gives 1, 2 and 5, all too
    // small, so decade 10 returns 10. For 0.5 the answer is 1.
    long long decade = 1;
    while (true) {
        for (long long factor : {1, 2, 5})
            if (static_cast<double>(decade * factor) >= at_least) return decade * factor;
        // Past 1e11 the search stops and returns the next decade, so the multiplication below can
        // never overflow a long long.
        if (decade > 100'000'000'000LL) return decade * 10;
        decade *= 10;
    }
}

// Integer division rounded toward minus infinity rather than toward zero. For example,
// FloorDiv(-7, 2): -7/2 is -3, the remainder -1 is not 0 and the signs differ, so the result is
// -4.
long long FloorDiv(long long a, long long b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0); }

// Draws one ReportPlot into an image. Each series gets a horizontal band, and the bands are
// stacked top to bottom over one shared frame axis. Names and value labels sit in a left gutter,
// and frame numbers run along the bottom. Every length is written for the 680-pixel page width and
// multiplied by scale_, so wider images only get finer.
class PlotPainter {
public:
    // The painter holds references to plot and decimal_separator, so both must outlive it.
    // DrawReportPlot uses it only as a temporary.
    PlotPainter(QImage& image, const ReportPlot& plot, const std::string& decimal_separator)
        : painter_(&image), plot_(plot), separator_(decimal_separator), scale_(image.width() / double(kPictureWidth)),
          font_(ReportFont(11 * scale_)), bold_(font_), metrics_(font_) {
        bold_.setBold(true);
        painter_.setRenderHint(QPainter::Antialiasing);
        painter_.setRenderHint(QPainter::TextAntialiasing);
        painter_.setFont(font_);
        for (const ReportSeries& series : plot.series)
            frames_ = std::max(frames_, static_cast<long long>(series.values.size()));
        // The gutter holds names and value labels. Below the area there is room for one line of
        // tick labels plus 10 px.
        const double gutter = 150 * scale_;
        const double right = 16 * scale_;
        const double top = 6 * scale_;
        const double axis = metrics_.height() + 10 * scale_;
        area_ = QRectF(gutter, top, image.width() - gutter - right, image.height() - top - axis);
    }

    void Draw() {
        // An image too small for a plot area stays plain white.
        if (area_.width() < 1 || area_.height() < 1) return;
        // The shading goes first, so frames, grid and curves are painted over it.
        DrawMarks();
        // With no series there is still one band, which shows the no-data text.
        const std::size_t bands = std::max<std::size_t>(plot_.series.size(), 1);
        double gap = 8 * scale_;
        // For example, an area 400 px high with 3 bands and a 16 px gap gives bands of (400 − 32)
        // / 3 ≈ 122.7 px.
        double band_height = (area_.height() - gap * static_cast<double>(bands - 1)) / static_cast<double>(bands);
        // When the bands would be thinner than 4 scaled px, the gaps are dropped so the bands get
        // all the height.
        if (band_height < 4 * scale_) {
            gap = 0;
            band_height = area_.height() / static_cast<double>(bands);
        }
        // The grid lines are drawn under the band frames and curves that follow.
        DrawTicks();
        for (std::size_t b = 0; b < bands; ++b) {
            const QRectF band(area_.left(), area_.top() + static_cast<double>(b) * (band_height + gap), area_.width(),
                              band_height);
            DrawBandFrame(band);
            // An empty series or a missing one says there is no data. Only a present series gets
            // its labels.
            if (b < plot_.series.size() && !plot_.series[b].values.empty())
                DrawSeries(plot_.series[b], band);
            else
                DrawNoData(band);
            if (b < plot_.series.size()) DrawBandLabels(plot_.series[b], band);
        }
    }

private:
    // At least one slot, so X never divides by zero when every series is empty.
    long long Slots() const { return std::max(frames_, 1LL); }
    // The left edge of frame slot i; frame i is drawn in the middle of its slot.
    double X(double slot) const { return area_.left() + slot * area_.width() / static_cast<double>(Slots()); }

    // Marked stretches are given in absolute frame numbers. Each becomes a shaded column across
    // the full height of the area.
    void DrawMarks() {
        for (auto [from, to] : plot_.marked) {
            // The ends may come in either order, and first_frame turns them into slot indexes. For
            // example, with first_frame 100, the mark (120, 110) gives slots 10 to 20, shaded from
            // X(10) to X(21).
            long long a = static_cast<long long>(std::min(from, to)) - plot_.first_frame;
            long long b = static_cast<long long>(std::max(from, to)) - plot_.first_frame;
            a = std::max(a, 0LL);
            // Clamped to the drawn slots. With no frames, b is -1, so every mark is skipped.
            b = std::min(b, frames_ - 1);
            if (a > b) continue;
            painter_.fillRect(QRectF(QPointF(X(double(a)), area_.top()), QPointF(X(double(b + 1)), area_.bottom())),
                              QColor(kReportMarkShade));
        }
    }

    void DrawTicks() {
        // Each label is given the width of five digits plus 18 scaled px. This decides how many
        // ticks the width can hold.
        const double label_room = metrics_.horizontalAdvance(QStringLiteral("00000")) + 18 * scale_;
        const double most = std::max(1.0, std::floor(area_.width() / label_room));
        // For example, with 1000 slots and room for 10 labels the step is 100, and with 1000 slots
        // and room for 7 the step is 200.
        const long long step = RoundStep(static_cast<double>(Slots()) / most);
        const long long first = plot_.first_frame;
        const long long last = first + Slots() - 1;
        std::vector<long long> ticks;
        // Starts at the first multiple of the step at or after the first frame. FloorDiv keeps
        // this right for negative frame numbers. For example, first frame 1234 with step 100
        // starts at 1300.
        for (long long f = FloorDiv(first + step - 1, step) * step; f <= last; f += step) ticks.push_back(f);
        // When no multiple falls in the range, the first frame alone is labelled.
        if (ticks.empty()) ticks.push_back(first);
        const QPen grid(QColor(0xD0, 0xD0, 0xD0), std::max(1.0, 0.8 * scale_), Qt::DotLine);
        const QPen tick(QColor(0x55, 0x55, 0x55), std::max(1.0, scale_));
        const double y = area_.bottom();
        for (long long f : ticks) {
            // Each tick sits in the middle of its frame's slot.
            const double x = X(static_cast<double>(f - first) + 0.5);
            painter_.setPen(grid);
            painter_.drawLine(QPointF(x, area_.top()), QPointF(x, y));
            painter_.setPen(tick);
            painter_.drawLine(QPointF(x, y), QPointF(x, y + 4 * scale_));
            const QString text = QString::number(f);
            const double width = metrics_.horizontalAdvance(text);
            // A label may reach up to 40 scaled px into the gutter on the left, but it never runs
            // past the image's right edge.
            const double left = std::clamp(x - width / 2, area_.left() - 40 * scale_,
                                           painter_.device()->width() - width - 1.0);
            painter_.setPen(Qt::black);
            painter_.drawText(QPointF(left, y + 5 * scale_ + metrics_.ascent()), text);
        }
        painter_.setPen(QColor(0x44, 0x44, 0x44));
        // The axis caption is right-aligned in the gutter, on the line of the tick labels.
        painter_.drawText(QRectF(0, y + 5 * scale_, area_.left() - 10 * scale_, metrics_.height()),
                          Qt::AlignRight | Qt::AlignTop, Q(Tr("Report", "кадр")));
    }

    void DrawBandFrame(const QRectF& band) {
        // No brush, so the frame does not cover the marks painted under it.
        painter_.setBrush(Qt::NoBrush);
        painter_.setPen(QPen(QColor(0xE0, 0xE0, 0xE0), std::max(1.0, 0.8 * scale_), Qt::DotLine));
        // A dotted line marks the band's middle, which is where a value lands when its range has
        // no height.
        painter_.drawLine(QPointF(band.left(), band.center().y()), QPointF(band.right(), band.center().y()));
        painter_.setPen(QPen(QColor(0x80, 0x80, 0x80), std::max(1.0, scale_)));
        painter_.drawRect(band);
    }

    void DrawNoData(const QRectF& band) {
        painter_.setPen(QColor(0x66, 0x66, 0x66));
        // The text is centred in the band.
        painter_.drawText(band, Qt::AlignCenter, Q(Tr("Report", "нет данных")));
    }

    // The band's height for a value, kept inside the band: a value off the
    // axis runs along its edge.
    double Y(const ReportSeries& series, double value, const QRectF& band) const {
        // The middle is kept when the range is empty or not finite, such as top == bottom.
        double share = 0.5;
        if (series.is_flag)
            share = value >= 0.5 ? 0.75 : 0.25;
        else if (series.top != series.bottom && std::isfinite(series.top - series.bottom))
            share = std::clamp((value - series.bottom) / (series.top - series.bottom), 0.0, 1.0);
        // The share is measured upward from the band's bottom, because image y grows downward.
        return band.bottom() - share * band.height();
    }

    void DrawSeries(const ReportSeries& series, const QRectF& band) {
        // Polylines through the finite values; a gap (a value that is not one) breaks the line.
        std::vector<std::vector<QPointF>> lines(1);
        const std::size_t n = series.values.size();
        for (std::size_t i = 0; i < n; ++i) {
            if (!std::isfinite(series.values[i])) {
                if (!lines.back().empty()) lines.emplace_back();
                continue;
            }
            const double y = Y(series, series.values[i], band);
            std::vector<QPointF>& line = lines.back();
            if (series.is_flag) {
                // A flag holds its level across the whole slot, which makes a step line.
                line.emplace_back(X(double(i)), y);
                line.emplace_back(X(double(i + 1)), y);
            } else {
                // A curve point sits at the middle of its slot, like the ticks.
                line.emplace_back(X(double(i) + 0.5), y);
            }
        }
        painter_.save();
        // The clip reaches 2 scaled px past the band, so a line along the band's edge keeps its
        // full width and round caps.
        painter_.setClipRect(band.adjusted(-2 * scale_, -2 * scale_, 2 * scale_, 2 * scale_));
        painter_.setBrush(Qt::NoBrush);
        // Flags and curves get different colours. The width is 1.6 scaled px, never less than 1.
        painter_.setPen(QPen(QColor(series.is_flag ? kReportFlag : kReportCurve), std::max(1.0, 1.6 * scale_),
                             Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        for (std::vector<QPointF>& line : lines) {
            if (line.size() == 1) {  // a lone value: a short level line over its slot, so it is seen
                const double x = line.front().x();
                // One slot's width is X(1) − X(0). The lone point becomes a level line of that
                // width, centred on the point.
                line = {QPointF(x - 0.5 * (X(1) - X(0)), line.front().y()), QPointF(x + 0.5 * (X(1) - X(0)), line.front().y())};
            }
            // In short pieces: a long stroke is filled as one polygon, whose
            // every row crosses all its edges, and a busy series has thousands.
            constexpr std::size_t kPiece = 32;
            // Neighbouring pieces share an end point, so the line stays unbroken. For example, 70
            // points are drawn as points 0–32, 32–64 and 64–69.
            for (std::size_t from = 0; from + 1 < line.size(); from += kPiece)
                painter_.drawPolyline(line.data() + from, static_cast<int>(std::min(kPiece + 1, line.size() - from)));
        }
        painter_.restore();
    }

    void DrawBandLabels(const ReportSeries& series, const QRectF& band) {
        QString high, low;
        // By default the labels sit at the band's edges. A flag moves them to its two levels.
        double high_y = band.top(), low_y = band.bottom();
        if (series.is_flag) {
            high = Q(series.on_word);
            low = Q(series.off_word);
            high_y = Y(series, 1, band);
            low_y = Y(series, 0, band);
        } else {
            // A curve is labelled with its range's top and bottom values.
            high = AxisText(series.top, separator_);
            low = AxisText(series.bottom, separator_);
        }
        const double values_right = band.left() - 4 * scale_;
        // Both labels are right-aligned to the wider of the two, just left of the band.
        const double values_width = std::max(metrics_.horizontalAdvance(high), metrics_.horizontalAdvance(low));
        const double h = metrics_.height();
        painter_.setPen(Qt::black);
        painter_.setFont(font_);
        if (series.is_flag) {
            painter_.drawText(QRectF(values_right - values_width, high_y - h / 2, values_width, h),
                              Qt::AlignRight | Qt::AlignVCenter, high);
            painter_.drawText(QRectF(values_right - values_width, low_y - h / 2, values_width, h),
                              Qt::AlignRight | Qt::AlignVCenter, low);
        } else {
            // Top and bottom label inside the band's height, so neighbours never touch.
            painter_.drawText(QRectF(values_right - values_width, band.top(), values_width, h),
                              Qt::AlignRight | Qt::AlignTop, high);
            painter_.drawText(QRectF(values_right - values_width, band.bottom() - h, values_width, h),
                              Qt::AlignRight | Qt::AlignBottom, low);
        }
        // The name box takes what is left of the gutter left of the value labels, and is at least
        // 1 px wide.
        const QRectF name_box(4 * scale_, band.top(), std::max(1.0, values_right - values_width - 12 * scale_),
                              band.height());
        painter_.save();
        // The clip keeps a long wrapped name out of the neighbouring bands and off the value
        // labels.
        painter_.setClipRect(QRectF(0, band.top(), name_box.right(), band.height()));
        const QString name = Q(series.name);
        const QString unit = Q(series.unit);
        painter_.setFont(bold_);
        const QFontMetricsF bold_metrics(bold_);
        const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
        // Measured with word wrap inside the box, so name_size gives the wrapped height.
        QRectF name_size = bold_metrics.boundingRect(name_box, flags, name);
        const QRectF unit_size = metrics_.boundingRect(name_box, flags, unit);
        const double total = name_size.height() + (unit.isEmpty() ? 0 : unit_size.height());
        // The name and the unit beneath it are centred as one block. A block taller than the band
        // starts at its top and is cut by the clip.
        const double top = band.top() + std::max(0.0, (band.height() - total) / 2);
        painter_.drawText(QRectF(name_box.left(), top, name_box.width(), name_size.height() + 1), flags, name);
        painter_.setFont(font_);
        painter_.setPen(QColor(0x33, 0x33, 0x33));
        // A series without a unit shows only its name.
        if (!unit.isEmpty())
            painter_.drawText(QRectF(name_box.left(), top + name_size.height(), name_box.width(), unit_size.height() + 1),
                              flags, unit);
        painter_.restore();
    }

    QPainter painter_;
    const ReportPlot& plot_;
    const std::string& separator_;
    double scale_;
    QFont font_;
    QFont bold_;
    QFontMetricsF metrics_;
    // The length of the longest series. It is 0 when every series is empty.
    long long frames_ = 0;
    // The rectangle the bands share. The gutter lies to its left and the frame axis below it.
    QRectF area_;
};

// The height a plot takes on the page, in CSS pixels, with bands of `band` pixels.
int PlotHeight(const ReportPlot& plot, int band = 80) {
    // Even with no series there is one band, matching Draw.
    const int bands = std::max<int>(static_cast<int>(plot.series.size()), 1);
    // 34 px for the axis and edges plus one band per series, capped at kPictureMaxHeight. For
    // example, 3 series at 80 give 274, and 12 series would give 994, capped to 860. The strip's 3
    // series at 55 give 199.
    return std::min(kPictureMaxHeight, 34 + band * bands);
}

// The strip of the whole drive is lower, so that page 1 holds it.
constexpr int kStripBand = 55;

// ---- The page's text --------------------------------------------------------

// Every text from the report is escaped: descriptions are typed by users.
std::string Escape(const std::string& text) {
    // A little room is kept for the longer escape sequences.
    std::string out;
    out.reserve(text.size() + 16);
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&#39;"; break;
            // Carriage returns are dropped so CRLF text breaks once. For example, "a\r\nb" becomes
            // "a<br>b".
            case '\r': break;
            case '\n': out += "<br>"; break;
            default: out += c;
        }
    }
    return out;
}

// How a picture is referred to from the page: an inline data address, or the
// name of a resource the PDF's document holds.
using PictureSource = std::function<std::string(const QImage&)>;

// Both outputs use this sheet. The browser-only rules are appended to it for HTML files only.
constexpr const char* kStyle =
    "@page { size: A4; margin: 15mm; }\n"
    "body { font-family: 'Liberation Sans', 'DejaVu Sans', sans-serif; font-size: 12px; color: #000;"
    " background: #fff; }\n"
    "h1 { font-size: 22px; margin: 0 0 2px 0; }\n"
    "h2 { font-size: 15px; margin: 12px 0 4px 0; }\n"
    "h3 { font-size: 13px; margin: 12px 0 3px 0; }\n"
    "p { margin: 2px 0 4px 0; }\n"
    "p.source { color: #333; margin-bottom: 8px; }\n"
    "p.hint { font-style: italic; }\n"
    "p.note { color: #444; font-size: 11px; }\n"
    "table { border-collapse: collapse; width: 100%; margin: 0; }\n"
    "th, td { border: 1px solid #999; padding: 2px 5px; text-align: left; vertical-align: top; }\n"
    "th { background: #eee; font-weight: bold; }\n"
    "tr { page-break-inside: avoid; }\n"
    "img { max-width: 100%; height: auto; display: block; }\n"
    ".break { page-break-before: always; }\n";
// A browser's window: the page's width in the middle (print has its own margins).
constexpr const char* kScreenStyle = "@media screen { body { max-width: 680px; margin: 8px auto; } }\n";

// Ruled tables, the attributes for the PDF's layout, the style for browsers.
constexpr const char* kTable =
    "<table width=\"100%\" border=\"1\" cellspacing=\"0\" cellpadding=\"2\" style=\"border-collapse: collapse\">\n";

// Builds the report as one HTML string by appending to out_ section by section. Pictures are drawn
// here and handed to source_, which decides what their img src says. The same builder makes the
// self-contained web page and the text that PrintedReport lays out for the PDF.
class HtmlBuilder {
public:
    // `for_browser`: the file is opened by a browser, which also shows it on screen.
    HtmlBuilder(const std::string& decimal_separator, PictureSource source, bool for_browser)
        : separator_(decimal_separator), source_(std::move(source)), for_browser_(for_browser) {}

    std::string Build(const DriveReport& report) {
        //: The language of the report's texts, as a web page names it.
        out_ += "<!DOCTYPE html>\n<html lang=\"" + Tr("Report", "ru") + "\">\n<head>\n<meta charset=\"utf-8\">\n<title>";
        out_ += Escape(report.title);
        // The page title is the report's title, followed by its source when there is one.
        if (!report.source.empty()) out_ += " — " + Escape(report.source);
        out_ += "</title>\n<style>\n";
        out_ += kStyle;
        if (for_browser_) out_ += kScreenStyle;
        out_ += "</style>\n</head>\n<body>\n";
        // Page 1, then observations on new sheets, then the threshold table.
        FirstPage(report);
        Observations(report);
        Thresholds(report);
        out_ += "</body>\n</html>\n";
        // The text is moved out rather than copied, so each builder serves one Build.
        return std::move(out_);
    }

private:
    void FirstPage(const DriveReport& report) {
        out_ += "<h1>" + Escape(report.title) + "</h1>\n";
        if (!report.source.empty()) out_ += "<p class=\"source\">" + Escape(Fill(Tr("Report", "Источник: %1"), {report.source})) + "</p>\n";
        // Car data and units go two facts to a row. The overview of the drive goes one per row.
        Facts(Tr("Report", "Автомобиль"), report.car, 2);
        Facts(Tr("Report", "Поездка в целом"), report.glance, 1);
        Facts(Tr("Report", "Единицы измерения"), report.units_used, 2);
        // The strip of the whole drive appears only when it has series, and it uses the lower band
        // height so page 1 can hold it.
        if (!report.strip.series.empty()) {
            const std::string whole = Tr("Report", "Вся поездка");
            out_ += "<h2>" + Escape(whole) + "</h2>\n";
            Picture(report.strip, whole, kStripBand);
        }
    }

    void Observations(const DriveReport& report) {
        if (report.limits.empty() && report.observations.empty()) return;
        // Shared by both headings, so only the first heading that appears starts a new sheet.
        bool first = true;
        if (!report.limits.empty()) {
            Heading2(Tr("Report", "Что запись может показать"), first);
            // When there are no limits, the observations heading gets the page break instead.
            out_ += "<p>" + Escape(report.limits) + "</p>\n";
        }
        if (report.observations.empty()) return;
        Heading2(Tr("Report", "Наблюдения"), first);
        for (const ReportObservation& observation : report.observations) {
            out_ += "<h3>" + Escape(observation.heading) + "</h3>\n";
            out_ += "<p>" + Escape(observation.finding) + "</p>\n";
            if (!observation.may_point_to.empty()) out_ += "<p class=\"hint\">" + Escape(observation.may_point_to) + "</p>\n";
            if (!observation.sampling_note.empty())
                out_ += "<p class=\"note\">" + Escape(observation.sampling_note) + "</p>\n";
            // An observation without a plot is text only. Its heading serves as the picture's alt
            // text.
            if (observation.plot) Picture(*observation.plot, observation.heading);
        }
    }

    void Thresholds(const DriveReport& report) {
        if (report.thresholds.empty()) return;
        out_ += "<h2>" + Escape(Tr("Report", "Пороги, по которым судит отчёт")) + "</h2>\n";
        // The column shares in percent, which add up to 100.
        static const std::vector<int> widths = {19, 21, 33, 27};
        BeginTable();
        out_ += "<thead>";  // repeated on every page the table runs onto
        Row({Escape(Tr("Report", "Порог")), Escape(Tr("Report", "Значение")), Escape(Tr("Report", "Почему")),
             Escape(Tr("Report", "Источник"))},
            widths, true);
        out_ += "</thead>";
        for (const ReportThreshold& row : report.thresholds)
            Row({Escape(row.name), Escape(row.value), Escape(row.reason), Escape(row.source)}, widths);
        EndTable();
    }

    // The first heading after page 1 starts a new sheet.
    void Heading2(const std::string& text, bool& first) {
        out_ += first ? "<h2 class=\"break\" style=\"page-break-before: always\">" : "<h2>";
        out_ += Escape(text);
        out_ += "</h2>\n";
        // Later headings that pass the same flag are plain.
        first = false;
    }

    // The facts as label and value, `per_row` of them side by side.
    void Facts(const std::string& heading, const std::vector<ReportFact>& facts, std::size_t per_row) {
        if (facts.empty()) return;
        out_ += "<h2>";
        out_ += Escape(heading);
        out_ += "</h2>\n";
        static const std::vector<int> one = {40, 60};
        static const std::vector<int> two = {22, 28, 22, 28};
        BeginTable();
        std::vector<std::string> cells;
        for (const ReportFact& fact : facts) {
            // Such a row spans the three other columns of a two-per-row table. A short fact read
            // before it waits in cells and is shown after it, beside the next short fact.
            if (per_row > 1 && Long(fact.value)) {  // a free text takes a row of its own
                out_ += "<tr><td width=\"22%\">" + Escape(fact.label) + "</td><td colspan=\"3\">" +
                        Escape(fact.value) + "</td></tr>\n";
                continue;
            }
            cells.push_back(Escape(fact.label));
            cells.push_back(Escape(fact.value));
            // std::exchange empties cells for the next row while handing the full row to Row.
            if (cells.size() == 2 * per_row) Row(std::exchange(cells, {}), per_row == 1 ? one : two);
        }
        if (!cells.empty()) {
            // The last row is padded with empty cells. For example, 3 facts two to a row end with
            // fact 3 beside two empty cells.
            cells.resize(2 * per_row);
            Row(cells, two);
        }
        EndTable();
    }

    // Longer than a short field's value: about 24 letters, or more than one line.
    static bool Long(const std::string& value) {
        // 48 bytes is about 24 Cyrillic letters, because each of them takes two bytes in UTF-8.
        return value.find('\n') != std::string::npos || value.size() > 48;
    }

    void BeginTable() { out_ += kTable; }
    void EndTable() { out_ += "</table>\n"; }
    // widths must have an entry for every cell. Each becomes the cell's width in percent.
    void Row(const std::vector<std::string>& cells, const std::vector<int>& widths, bool header = false) {
        out_ += "<tr>";
        for (std::size_t c = 0; c < cells.size(); ++c) {
            out_ += header ? "<th" : "<td";
            out_ += " width=\"" + std::to_string(widths[c]) + "%\">" + cells[c];
            out_ += header ? "</th>" : "</td>";
        }
        out_ += "</tr>\n";
    }

    void Picture(const ReportPlot& plot, const std::string& alt, int band = 80) {
        const int height = PlotHeight(plot, band);
        // The image has twice the page pixels. The img width and height below set its page size to
        // 680 by the plot height, so it prints at double density.
        const QImage image =
            DrawReportPlot(plot, kPictureWidth * kPictureDensity, height * kPictureDensity, separator_);
        // source_ writes the picture wherever this builder's output needs it and returns what the
        // src attribute should say.
        out_ += "<p><img src=\"" + source_(image) + "\" width=\"" + std::to_string(kPictureWidth) + "\" height=\"" +
                std::to_string(height) + "\" alt=\"" + Escape(alt) + "\"></p>\n";
    }

    const std::string& separator_;
    PictureSource source_;
    bool for_browser_;
    std::string out_;
};

// Encodes the image as PNG into a byte array through an in-memory buffer.
QByteArray PngOf(const QImage& image) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

// ---- The printed pages ------------------------------------------------------

// The report laid out on A4 sheets, its pictures held by the document.
class PrintedReport {
public:
    // Builds the HTML, loads it, sets the sheet and margin, then moves page breaks. KeepTogether
    // measures pages, so it must come after the page size is set.
    PrintedReport(const DriveReport& report, const std::string& decimal_separator) {
        document_.setDefaultFont(ReportFont(12));
        document_.setUndoRedoEnabled(false);
        int count = 0;
        // Each picture becomes a document resource named plot-1.png, plot-2.png and so on, and the
        // img tag refers to it by that name. count lives only through Build, which calls this
        // synchronously.
        const std::string html = HtmlBuilder(decimal_separator, [this, &count](const QImage& image) {
                                     const QString name = QStringLiteral("plot-%1.png").arg(++count);
                                     document_.addResource(QTextDocument::ImageResource, QUrl(name), image);
                                     return name.toStdString();
                                 },
                                 false)
                                 .Build(report);
        document_.setHtml(Q(html));
        document_.setDocumentMargin(CssPixels(kMarginMm));
        // The page size is in CSS pixels, about 793.7 × 1122.5, so the document is laid out in the
        // same units the HTML uses.
        document_.setPageSize(QSizeF(CssPixels(kPageWidthMm), CssPixels(kPageHeightMm)));
        KeepTogether();
    }

    int pages() const { return document_.pageCount(); }
    QSizeF page_size() const { return document_.pageSize(); }

    // Page `page` (0-based) on a painter whose units are CSS pixels.
    void DrawPage(QPainter& painter, int page) {
        // The laid-out document is one tall strip of pages, each page_size high. The page's slice
        // is shifted up to the origin and clipped to its sheet.
        const QSizeF size = page_size();
        const QRectF sheet(0, page * size.height(), size.width(), size.height());
        painter.save();
        painter.translate(0, -sheet.top());
        painter.setClipRect(sheet);
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = sheet;
        context.palette.setColor(QPalette::Text, Qt::black);
        document_.documentLayout()->draw(&painter, context);
        painter.restore();
        // A single-page report has no page numbers.
        if (pages() > 1) {
            painter.save();
            painter.setFont(ReportFont(10));
            painter.setPen(QColor(0x55, 0x55, 0x55));
            const double margin = CssPixels(kMarginMm);
            // The footer sits 8 px below where the bottom margin begins, right-aligned between the
            // side margins, and reads page + 1 of the page count.
            painter.drawText(QRectF(margin, size.height() - margin + 8, size.width() - 2 * margin, 20),
                             Qt::AlignRight | Qt::AlignTop,
                             Q(Fill(Tr("Report", "Страница %1 из %2"),
                                    {std::to_string(page + 1), std::to_string(pages())})));
            painter.restore();
        }
    }

private:
    // A block or a table of the page's main flow.
    struct Item {
        QTextBlock block;
        // Set for a table or another frame of the main flow. Otherwise block holds a paragraph,
        // heading or picture line.
        QTextFrame* frame = nullptr;
        int heading = 0;  // the heading's level; 0 for anything else
    };

    // The item's place in the document, in layout coordinates that run down through all pages.
    QRectF RectOf(const Item& item) {
        QAbstractTextDocumentLayout* layout = document_.documentLayout();
        return item.frame != nullptr ? layout->frameBoundingRect(item.frame) : layout->blockBoundingRect(item.block);
    }

    // True when the item already starts a new sheet, so KeepTogether does not add a second break.
    static bool BreaksBefore(const Item& item) {
        const QTextFormat::PageBreakFlags policy = item.frame != nullptr ? item.frame->frameFormat().pageBreakPolicy()
                                                                         : item.block.blockFormat().pageBreakPolicy();
        return policy.testFlag(QTextFormat::PageBreak_AlwaysBefore);
    }

    void BreakBefore(const Item& item) {
        if (item.frame != nullptr) {
            QTextFrameFormat format = item.frame->frameFormat();
            format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
            item.frame->setFrameFormat(format);
        } else {
            // An otherwise empty format is merged, so the block keeps the rest of its formatting
            // and only its break policy changes.
            QTextBlockFormat format;
            format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
            QTextCursor(item.block).mergeBlockFormat(format);
        }
        document_.pageCount();  // lays the rest out again before it is measured
    }

    // A sheet's end never parts a heading from what it heads, and never cuts
    // a section (an observation with its plot) that fits on a sheet: a page
    // break goes before it instead. Pictures are never cut (a line is not
    // split), and a table row that does not fit moves whole when its first
    // line does not fit either.
    void KeepTogether() {
        const double page = document_.pageSize().height();
        // The height one sheet can hold inside its top and bottom margins.
        const double room = page - 2 * document_.documentMargin();
        std::vector<Item> items;
        for (QTextFrame::iterator it = document_.rootFrame()->begin(); !it.atEnd(); ++it) {
            if (QTextFrame* frame = it.currentFrame())
                items.push_back({{}, frame, 0});
            else
                items.push_back({it.currentBlock(), nullptr, it.currentBlock().blockFormat().headingLevel()});
        }
        const double margin = document_.documentMargin();
        // Whether the items from `top` to `bottom` run past the end of the sheet they start on.
        const auto cut = [page, margin](double top, double bottom) {
            return bottom > (std::floor(top / page) + 1) * page - margin + 0.5;
        };
        // Forces the first layout before anything is measured.
        document_.pageCount();
        for (std::size_t i = 0; i < items.size(); ++i) {
            std::size_t end = i + 1;  // one past the items that stay together
            // Headings of level 2 and below, run together, stay with the item after them. A level
            // 1 heading is not grouped this way.
            if (items[i].heading >= 2) {
                while (end < items.size() && items[end].heading >= 2) ++end;
                end = std::min(end + 1, items.size());  // the headings with the first thing they head
                std::size_t section = end;
                while (section < items.size() && items[section].heading == 0) ++section;
                // When the whole section up to the next heading fits on a sheet, all of it is kept
                // together. For example, in h3, p, img, h3, the first three stay together.
                if (RectOf(items[section - 1]).bottom() - RectOf(items[i]).top() <= room) end = section;
            }
            const double top = RectOf(items[i]).top();
            const double bottom = RectOf(items[end - 1]).bottom();
            // A group taller than a sheet is left to be cut. A group that already starts a sheet
            // needs no break.
            if (bottom - top <= room && cut(top, bottom) && !BreaksBefore(items[i]))
                BreakBefore(items[i]);
        }
    }

    QTextDocument document_;
};

}  // namespace

std::optional<ReportFormat> ReportFormatOf(const std::string& path) {
    // The extension counts only when its dot comes after the last '/'. For example,
    // "dir.v2/report" has none and gives nullopt.
    const std::size_t slash = path.find_last_of('/');
    const std::size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return std::nullopt;
    std::string extension = path.substr(dot + 1);
    // Matching ignores case, so "Report.PDF" gives Pdf. "file." has an empty extension and gives
    // nullopt.
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (extension == "html" || extension == "htm") return ReportFormat::Html;
    if (extension == "pdf") return ReportFormat::Pdf;
    return std::nullopt;
}

QImage DrawReportPlot(const ReportPlot& plot, int width, int height, const std::string& decimal_separator) {
    // A size that is not positive gives a null image.
    if (width <= 0 || height <= 0) return {};
    // An opaque image filled with white, so the plot has a paper background.
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    PlotPainter(image, plot, decimal_separator).Draw();
    return image;
}

std::string ReportHtml(const DriveReport& report, const std::string& decimal_separator) {
    return HtmlBuilder(decimal_separator, [](const QImage& image) {
               // Every picture is embedded as base64 PNG data, so the HTML file needs no other
               // files.
               return "data:image/png;base64," + PngOf(image).toBase64().toStdString();
           },
           true)
        .Build(report);
}

std::string ReportPdf(const DriveReport& report, const std::string& decimal_separator) {
    PrintedReport printed(report, decimal_separator);
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setPageSize(QPageSize(QPageSize::A4));
        // No margins here: the margins are already part of each page the document draws.
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        writer.setResolution(300);
        writer.setTitle(Q(report.title));
        writer.setCreator(QStringLiteral("Kestrovin"));
        QPainter painter(&writer);
        const QSizeF size = printed.page_size();
        // Maps CSS pixels to the writer's 300 dpi device pixels, a factor of about 300 / 96 =
        // 3.125 each way.
        painter.scale(writer.width() / size.width(), writer.height() / size.height());
        for (int page = 0; page < printed.pages(); ++page) {
            // Every page after the first begins a new sheet.
            if (page > 0) writer.newPage();
            printed.DrawPage(painter, page);
        }
    }
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

std::string ReportBytes(const DriveReport& report, ReportFormat format, const std::string& decimal_separator) {
    // Any format other than Html produces a PDF.
    return format == ReportFormat::Html ? ReportHtml(report, decimal_separator) : ReportPdf(report, decimal_separator);
}

QImage ReportFirstPage(const DriveReport& report, int dots_per_inch, const std::string& decimal_separator) {
    // A resolution that is not positive gives a null image.
    if (dots_per_inch <= 0) return {};
    PrintedReport printed(report, decimal_separator);
    // For example, 48 dpi gives a scale of 0.5 and an image of about 397 × 561 pixels.
    const double scale = dots_per_inch / kCssPixelsPerInch;
    const QSizeF size = printed.page_size();
    QImage page(static_cast<int>(std::lround(size.width() * scale)), static_cast<int>(std::lround(size.height() * scale)),
                QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.scale(scale, scale);
    // The whole report is laid out, but only the first sheet is drawn. That sheet carries its
    // footer when the report has more than one page.
    printed.DrawPage(painter, 0);
    return page;
}

}  // namespace kestrovin
