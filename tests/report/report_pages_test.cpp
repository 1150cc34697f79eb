// SPDX-License-Identifier: GPL-3.0-or-later
// The drive report's pages over a small report built by hand.
#include <QBuffer>
#include <QImage>
#include <QTest>
#include <set>

#include "report/report_pages.h"

namespace kestrovin {
namespace {

// Typed by a user into the car's description.
const std::string kHostile = "<script>alert('x')</script> & Co \"Ltd\"";

// Values climb evenly from `bottom` to `top`, so the last frame is exactly `top`: 100 frames from
// 0 to 3000 step by 3000/99. `std::max(frames - 1, 1)` keeps a single frame from dividing by zero,
// and that frame gets `bottom`.
ReportSeries Ramp(const std::string& name, const std::string& unit, int frames, double bottom, double top) {
    ReportSeries series{name, unit, {}, bottom, top, false, "", ""};
    for (int i = 0; i < frames; ++i) series.values.push_back(bottom + (top - bottom) * i / std::max(frames - 1, 1));
    return series;
}

// A two-state series, drawn as a flag with the labels "Вкл" and "Выкл": on for five frames and off
// for the next five, repeating.
ReportSeries Flag(int frames) {
    ReportSeries series{"Обратн.связь", "", {}, 0, 1, true, "Вкл", "Выкл"};
    for (int i = 0; i < frames; ++i) series.values.push_back(i % 10 < 5 ? 1 : 0);
    return series;
}

// The hostile text goes both into the car's table and into an observation's text, so escaping is
// checked in two places. The strip and the two observations' plots give the page exactly three
// pictures, and each plot has one marked frame range.
DriveReport SmallReport() {
    DriveReport report;
    report.title = "Отчёт о поездке";
    report.source = "поездка.kvr";
    report.car = {{"Марка", "Тойота"}, {"Дополнительно", kHostile}};
    report.glance = {{"Длительность", "2 мин 14 с"}, {"Кадров", "100"}};
    report.units_used = {{"Датчик воздуха", "MAP в кПа"}};
    report.strip.first_frame = 1;
    report.strip.series = {Ramp("Частота вращения", "об/м", 100, 0, 3000), Ramp("Температура ОЖ", "град.С", 100, 20, 90)};
    report.limits = "Кадр раз в 1,34 с: быстрые колебания не видны.";
    ReportPlot warm_up{1, {Ramp("Температура ОЖ", "град.С", 60, 20, 90)}, {{40, 60}}};
    ReportPlot loop{41, {Flag(60), Ramp("Частота вращения", "об/м", 60, 700, 900)}, {{50, 55}}};
    report.observations = {{"Прогрев", "Двигатель прогрелся за 4,5 мин.", "", "", warm_up},
                           {"Обратная связь", kHostile, "может указывать на датчик", "кадр раз в 1,34 с", loop}};
    report.thresholds = {{"Тёплый двигатель", "80 град.С", "стрелка зелёная", "правило программы"}};
    return report;
}

// The values of every src="..." of the page.
std::vector<std::string> Sources(const std::string& html) {
    // Each match is skipped past `src="` and read up to the next quote; the next search starts
    // inside that value.
    std::vector<std::string> sources;
    for (std::size_t at = html.find("src=\""); at != std::string::npos; at = html.find("src=\"", at)) {
        at += 5;
        sources.push_back(html.substr(at, html.find('"', at) - at));
    }
    return sources;
}

// The columns of `row` painted in `rgb`.
std::vector<int> ColumnsOf(const QImage& image, int row, QRgb rgb) {
    // Exact match on the whole QRgb, alpha included, so smoothed pixels near the colour are not
    // counted.
    std::vector<int> columns;
    for (int x = 0; x < image.width(); ++x)
        if (image.pixel(x, row) == rgb) columns.push_back(x);
    return columns;
}

// Pixels of `rgb`, or near it (within `slack` in every channel: smoothed edges).
int CountOf(const QImage& image, QRgb rgb, int slack = 0) {
    // Alpha is ignored; each pixel adds 1 when all three channels are within `slack`.
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            count += std::abs(qRed(pixel) - qRed(rgb)) <= slack && std::abs(qGreen(pixel) - qGreen(rgb)) <= slack &&
                     std::abs(qBlue(pixel) - qBlue(rgb)) <= slack;
        }
    return count;
}

}  // namespace

class ReportPagesTest : public QObject {
    Q_OBJECT

private slots:
    // Only the extension of the last path part counts, in any case: a folder named "dir.pdf" gives
    // Pdf for "a.Pdf" but nothing for "report", and a bare "html" or a trailing dot has no format.
    void FormatFollowsTheExtensionInAnyCase() {
        const std::pair<std::string, std::optional<ReportFormat>> cases[] = {
            {"a.html", ReportFormat::Html}, {"A.HTM", ReportFormat::Html}, {"dir.pdf/a.Pdf", ReportFormat::Pdf},
            {"a.png", std::nullopt},        {"html", std::nullopt},        {"a.pdf/report", std::nullopt},
            {"a.", std::nullopt}};
        for (const auto& [path, format] : cases) QVERIFY2(ReportFormatOf(path) == format, path.c_str());
    }

    void HtmlIsSelfContainedWithEveryTextEscaped() {
        const std::string html = ReportHtml(SmallReport());
        for (const char* outside : {"http:", "https:", "file:", "<script"})
            QVERIFY2(html.find(outside) == std::string::npos, outside);
        // The page carries its own print rule.
        QVERIFY(html.find("@page") != std::string::npos);
        // All five special characters escaped, each once: `&` becomes `&amp;` without touching the
        // other entities.
        QVERIFY(html.find("&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt; &amp; Co &quot;Ltd&quot;") != std::string::npos);
        const std::vector<std::string> sources = Sources(html);
        QCOMPARE(sources.size(), std::size_t{3});  // the strip and the two observations' plots
        const std::string prefix = "data:image/png;base64,";
        for (const std::string& source : sources) {
            // `rfind(prefix, 0) == 0` tests that the source starts with the prefix.
            QVERIFY2(source.rfind(prefix, 0) == 0, source.substr(0, 40).c_str());
            QImage picture;
            // Each picture must decode as PNG from its own base64 text, with nothing fetched from
            // outside.
            QVERIFY(picture.loadFromData(QByteArray::fromBase64(QByteArray::fromStdString(source.substr(prefix.size()))),
                                         "PNG"));
            QVERIFY(picture.width() >= 680);
        }
    }

    void PdfPutsTheObservationsOnAPageOfTheirOwn() {
        const std::string pdf = ReportPdf(SmallReport());
        QVERIFY(pdf.rfind("%PDF-", 0) == 0);
        QVERIFY(pdf.find("%%EOF") != std::string::npos);
        int pages = 0;
        // "/Type /Page" also matches the start of "/Type /Pages", the page tree, so those matches
        // are skipped; searching from `at + 1` moves past each match.
        for (std::size_t at = pdf.find("/Type /Page"); at != std::string::npos; at = pdf.find("/Type /Page", at + 1))
            if (pdf.compare(at, 12, "/Type /Pages") != 0) ++pages;
        QVERIFY2(pages >= 2, std::to_string(pages).c_str());
        QVERIFY(pdf.find("/Subtype /Image") != std::string::npos);
    }

    void FirstPageIsAnA4Picture() {
        const QImage page = ReportFirstPage(SmallReport(), 96);
        // A4 at 96 dpi: 210 mm / 25.4 × 96 ≈ 793.7 → 794 and 297 mm / 25.4 × 96 ≈ 1122.5 → 1123
        // pixels.
        QCOMPARE(page.size(), QSize(794, 1123));
        QVERIFY(CountOf(page, qRgb(255, 255, 255)) < page.width() * page.height());
    }

    void PlotShadesTheMarkedFramesOnly() {
        // A flat series at zero with no marks: not a single pixel may carry the shade colour.
        ReportPlot plot{101, {Ramp("Частота вращения", "об/м", 100, 0, 0)}, {}};
        const QImage plain = DrawReportPlot(plot, 680, 200);
        QCOMPARE(CountOf(plain, kReportMarkShade), 0);

        // The plot covers frames 101..200. The first range sits in the middle, the second is
        // wholly outside and must add nothing, and the third is cut at frame 200.
        plot.marked = {{151, 175}, {1, 50}, {190, 500}};  // the second lies before the plot, the third runs past its end
        const QImage marked = DrawReportPlot(plot, 680, 200);
        const std::vector<int> shaded = ColumnsOf(marked, 60, kReportMarkShade);
        QVERIFY(!shaded.empty());
        // Two runs: frames 151..175 in the middle, 190..200 at the right end; nothing left of the middle.
        std::vector<std::pair<int, int>> runs;
        // Shaded columns less than four pixels apart join one run, so a thin line painted over the
        // shade does not split a run in two.
        for (int x : shaded)
            if (runs.empty() || x > runs.back().second + 3)
                runs.push_back({x, x});
            else
                runs.back().second = x;
        QCOMPARE(runs.size(), std::size_t{2});
        const double from = runs[0].first, to = runs[0].second, end = runs[1].second;
        // Frame 151 of 101..200 lies halfway, so the first run must start right of the middle.
        QVERIFY(from > 680 / 2);
        // The first run is 25 frames wide, the second 11; both in the plot's scale.
        const double per_frame = (to - from) / 25;
        QVERIFY(std::abs((runs[1].second - runs[1].first) / per_frame - 11) < 1.5);
        QVERIFY(end < 680);
        // Frames 176..189 lie between the runs: 14 frames, measured with the scale found from the
        // first run, within 1.5 frames.
        QVERIFY(std::abs((runs[1].first - to) / per_frame - 14) < 1.5);
    }

    void PlotOfOneFrameOrNoSeriesIsDrawnInside() {
        // A single frame marked by its own number: the curve, the flag and the shade must still
        // fill the plot's width.
        ReportPlot one{7, {Ramp("Частота вращения", "об/м", 1, 800, 800), Flag(1)}, {{7, 7}}};
        one.series[0].bottom = 0;
        one.series[0].top = 1600;  // halfway up its band
        const QImage picture = DrawReportPlot(one, 680, 240);
        QCOMPARE(picture.size(), QSize(680, 240));
        QVERIFY(CountOf(picture, kReportCurve, 40) > 300);  // a level line across the plot, not a lone dot
        QVERIFY(CountOf(picture, kReportFlag, 40) > 300);
        QVERIFY(!ColumnsOf(picture, 20, kReportMarkShade).empty());

        // A default plot and a plot whose one series has no values both draw no curve and no
        // shade, even with frames 1..5 marked.
        for (const ReportPlot& empty : {ReportPlot{}, ReportPlot{1, {ReportSeries{"Пусто", "", {}, 0, 1, false, "", ""}}, {{1, 5}}}}) {
            const QImage nothing = DrawReportPlot(empty, 400, 150);
            QCOMPARE(nothing.size(), QSize(400, 150));
            QCOMPARE(CountOf(nothing, kReportCurve, 40), 0);
            QCOMPARE(CountOf(nothing, kReportMarkShade), 0);
            QVERIFY(CountOf(nothing, qRgb(255, 255, 255)) < 400 * 150);  // the frame and its words
        }
        // No width gives a null image rather than a picture.
        QVERIFY(DrawReportPlot(one, 0, 100).isNull());
    }
};

}  // namespace kestrovin

QTEST_MAIN(kestrovin::ReportPagesTest)
#include "report_pages_test.moc"
