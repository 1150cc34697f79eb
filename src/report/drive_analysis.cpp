// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "params/conversions.h"
#include "params/number_format.h"
#include "platform/translation.h"
#include "record/date_time.h"
#include "report/drive_findings.h"
#include "report/drive_report.h"
#include "report/report_counts.h"
#include "report/report_thresholds.h"

namespace kestrovin {
namespace {

using namespace report_limit;

// Frame ranges listed by number in a sentence; the rest are counted.
constexpr std::size_t kListedRanges = 8;
// Frames shown on each side of what a small plot marks.
constexpr int kPlotMargin = 20;

// The report's own short names of the parameters (the windows' row labels
// without their numbers and colons), the words of the flags and the units, as
// the conversions give them; the report shows each in the language set.
[[maybe_unused]] constexpr const char* kShownNames[] = {
    KV_TEXT("Report", "Форсунки"),
    KV_TEXT("Report", "Зажигание"),
    KV_TEXT("Report", "Клапан ХХ(% от 255)"),
    KV_TEXT("Report", "Клапан ХХ(шаг)"),
    KV_TEXT("Report", "Частота вращения"),
    KV_TEXT("Report", "MAP в кПа"),
    KV_TEXT("Report", "MAP в мм.рт.ст."),
    KV_TEXT("Report", "MAP-T в кПа"),
    KV_TEXT("Report", "MAP-T в мм.рт.ст."),
    KV_TEXT("Report", "MAF в г/сек"),
    KV_TEXT("Report", "VAF, В"),
    KV_TEXT("Report", "Темпер. ОЖ(Прям.)"),
    KV_TEXT("Report", "Темпер. ОЖ(Обр.)"),
    KV_TEXT("Report", "Дрос. засл.,град"),
    KV_TEXT("Report", "Дрос. засл.,%"),
    KV_TEXT("Report", "Скорость"),
    KV_TEXT("Report", "Коррекция Л"),
    KV_TEXT("Report", "Коррекция Пр"),
    KV_TEXT("Report", "Переоб.посл.зап."),
    KV_TEXT("Report", "Холодный двиг."),
    KV_TEXT("Report", "Детонация"),
    KV_TEXT("Report", "Обратн.связь"),
    KV_TEXT("Report", "Доп.обогащение"),
    KV_TEXT("Report", "Стартер"),
    KV_TEXT("Report", "Дроссельная засл."),
    KV_TEXT("Report", "Кондиционер"),
    KV_TEXT("Report", "Нейтраль"),
    KV_TEXT("Report", "Смесь Левая"),
    KV_TEXT("Report", "Смесь Правая"),
    KV_TEXT("Report", "Диагностика?"),
};
[[maybe_unused]] constexpr const char* kShownFlagWords[] = {
    KV_TEXT("Report", "Вкл"),     KV_TEXT("Report", "Откл"),    KV_TEXT("Report", "Да"),
    KV_TEXT("Report", "Нет"),     KV_TEXT("Report", "Закр"),    KV_TEXT("Report", "Откр"),
    KV_TEXT("Report", "Богатая"), KV_TEXT("Report", "Бедная"), KV_TEXT("Report", "Хорошо"),
    KV_TEXT("Report", "Плохо"),
};
[[maybe_unused]] constexpr const char* kShownUnits[] = {
    KV_TEXT("Report", "мс."),       KV_TEXT("Report", "град."), KV_TEXT("Report", "%"),
    KV_TEXT("Report", "шаг"),       KV_TEXT("Report", "об/м"),  KV_TEXT("Report", "кПа"),
    KV_TEXT("Report", "мм.рт.ст."), KV_TEXT("Report", "г/cек"), KV_TEXT("Report", "В"),
    KV_TEXT("Report", "град.С"),    KV_TEXT("Report", "%."),    KV_TEXT("Report", "км/ч"),
};

// A list of frame ranges, gaps or stretches that names only its first ones.
std::string AndOthers(const std::string& list) { return Fill(Tr("Report", "%1 и другие"), {list}); }

// Turns numbers, frame ranges and parameter values of one recording into report text and builds
// the series that plots draw. It keeps a reference to the input, that input's decimal separator,
// and a copy of each frame's bytes. ReadBytes has to run before Bytes, ValueText, Analogue or
// Flag, because those index the copied bytes by frame number.
class Writer {
public:
    // The separator is taken once from the locale, so every number in the report uses the same
    // one.
    explicit Writer(const DriveInput& input) : input_(input), sep_(input.locale.decimal_separator) {}

    // Every number in the report goes through here, so all of them share the locale's separator.
    // Callers choose the precision and decimals: (value, 3, 0) for whole degrees and (value, 4, 1)
    // for kilometres.
    std::string Number(double value, int precision, int decimals) const {
        return FormatPD(value, precision, decimals, sep_);
    }

    // The share of part in whole, rounded to a whole percent. 100.0 makes the division
    // floating-point: 30 of 120 gives 25 and reads "25 %". A whole of zero or less gives a dash
    // instead of dividing by zero.
    std::string Percent(int part, int whole) const {
        return whole > 0 ? Fill(Tr("Report", "%1 %"), {Number(100.0 * part / whole, 3, 0)}) : "—";
    }

    // Seconds with their unit: "30 с".
    std::string Seconds(double seconds, int precision, int decimals) const {
        return Fill(Tr("Report", "%1 с"), {Number(seconds, precision, decimals)});
    }

    // CountText picks the word form of kFrameCount that agrees with n.
    static std::string Frames(long n) { return CountText(n, kFrameCount); }

    // Whole seconds as "12 мин 05 с" (hours when there are any).
    static std::string Duration(double seconds) {
        // Negative input is clamped to zero and the rest is rounded to the nearest second. For
        // example, 3725.4 rounds to 3725, which is 1 h, 2 min and 5 s.
        const long total = std::lround(std::max(0.0, seconds));
        const long hours = total / 3600;
        // This gives the minutes within the hour: 3725 / 60 = 62, and 62 % 60 = 2.
        const long minutes = total / 60 % 60;
        const long rest = total % 60;
        // Pads to two digits. It is used only on minutes and seconds that follow a larger unit, so
        // 3725 reads "1 ч 02 мин 05 с" while a plain 5 reads "5 с".
        auto two = [](long v) { return (v < 10 ? "0" : "") + std::to_string(v); };
        if (hours > 0)
            return Fill(Tr("Report", "%1 ч %2 мин %3 с"), {std::to_string(hours), two(minutes), two(rest)});
        if (minutes > 0) return Fill(Tr("Report", "%1 мин %2 с"), {std::to_string(minutes), two(rest)});
        return Fill(Tr("Report", "%1 с"), {std::to_string(rest)});
    }

    // A count of frames becomes time by multiplying by the fixed frame period; Duration then
    // rounds it to whole seconds.
    static std::string FramesDuration(int frames) { return Duration(frames * kFramePeriodSeconds); }

    // A one-frame range uses the singular wording. A longer range shows both ends with an en dash.
    static std::string Range(const FrameRange& r) {
        return r.first == r.last ? Fill(Tr("Report", "кадр %1"), {std::to_string(r.first)})
                                 : Fill(Tr("Report", "кадры %1–%2"), {std::to_string(r.first), std::to_string(r.last)});
    }

    // "кадры 12–40 (38 с), кадр 77 (1 с) и ещё 3 участка"
    static std::string Ranges(const std::vector<FrameRange>& ranges) {
        // Lists at most kListedRanges ranges, each followed by its duration in brackets, with
        // comma separators.
        std::string text;
        for (std::size_t i = 0; i < ranges.size() && i < kListedRanges; ++i) {
            if (i > 0) text += ", ";
            text += Range(ranges[i]) + " (" + FramesDuration(ranges[i].length()) + ")";
        }
        // Ranges beyond the listed ones are only counted: with 11 ranges, 8 are listed and
        // CountText adds a phrase for the other 3.
        if (ranges.size() > kListedRanges) {
            text += " " + CountText(static_cast<long>(ranges.size() - kListedRanges), kMoreStretches);
        }
        return text;
    }

    // Only the time of day is shown, formatted with the locale's long time pattern; the date of
    // the stamp is dropped.
    std::string ClockTime(DateTime stamp) const {
        const CivilTime t = FromDateTime(stamp);
        return FormatTimeOfDay(input_.locale.long_time_pattern, t.hour, t.minute, t.second);
    }

    // k is a 1-based frame number, so frame k lives at index k - 1. at() throws std::out_of_range
    // for k outside 1..frame count, which is also what happens if ReadBytes has not run.
    const FrameBytes& Bytes(int k) const { return bytes_.at(static_cast<std::size_t>(k - 1)); }
    // Appends in the order of input.frames, so after one call index k - 1 holds frame k.
    void ReadBytes() {
        for (const StoredFrame& frame : input_.frames) bytes_.push_back(BytesOf(frame));
    }

    // The value text of analogue parameter 1..10 in frame k, as the windows
    // show it, with its unit in the language set.
    std::string ValueText(int parameter, int k) const {
        // The number part is formatted from the same bytes with the same settings. Its length
        // therefore marks where the number ends in the full value text.
        const std::string text = ParameterValueText(parameter, Bytes(k), input_.units, sep_);
        const std::size_t number = ParameterNumberText(parameter, Bytes(k), input_.units, sep_).size();
        // The unit starts at the first non-space after the number. For "850 об/м" the number has 3
        // characters and the unit starts at index 4.
        const std::size_t unit = text.find_first_not_of(' ', number);
        // A value text with no unit after its number is returned unchanged.
        if (unit == std::string::npos) return text;
        // Only the unit is translated. The number and the spaces before the unit stay as the
        // conversions wrote them.
        return text.substr(0, unit) + Tr("Report", text.substr(unit).c_str());
    }

    // The parameter's name without its number and colon: "Частота вращения".
    std::string Name(int parameter) const {
        // Removes the number and colon from the conversion's name first, then translates the bare
        // name.
        return Tr("Report", ShortName(ParameterName(parameter, input_.units)).c_str());
    }
    // Drops everything up to and including the first double space, then strips trailing colons and
    // spaces. A name with no double space keeps its beginning and only loses those trailing
    // characters.
    static std::string ShortName(std::string name) {
        const std::size_t gap = name.find("  ");
        if (gap != std::string::npos) name.erase(0, gap + 2);
        while (!name.empty() && (name.back() == ':' || name.back() == ' ')) name.pop_back();
        return name;
    }

    // The unit suffix of analogue parameter 1..10 without its leading space,
    // in the language set: "об/м".
    std::string Unit(int parameter) const { return Tr("Report", ConversionUnit(parameter).c_str()); }

    // The same as the conversions write it, whatever the language.
    std::string ConversionUnit(int parameter) const {
        // All-zero bytes are formatted only to learn the suffix. The result depends on the
        // parameter and the unit settings, not on any frame, so this works before ReadBytes.
        const FrameBytes zero{};
        const std::string text = ParameterValueText(parameter, zero, input_.units, sep_);
        // The suffix is whatever follows the number text. Its single leading space is removed, and
        // the suffix is not translated, so UnitFacts can compare it with the source strings in any
        // language.
        std::string unit = text.substr(ParameterNumberText(parameter, zero, input_.units, sep_).size());
        if (!unit.empty() && unit.front() == ' ') unit.erase(0, 1);
        return unit;
    }

    // A mean of exact values of parameter 1..10, with as many decimals as its value texts.
    std::string MeanText(int parameter, const ExactNumber& mean) const {
        // The number of decimals is read from how a zero value is printed.
        const FrameBytes zero{};
        const std::string text = ParameterNumberText(parameter, zero, input_.units, sep_);
        const std::size_t point = text.find(sep_);
        // Counts the characters after the separator, so a multi-character separator is skipped
        // whole. For "0,5" with "," this is 3 - 1 - 1 = 1 decimal; a text without a separator gets
        // 0.
        const int decimals = point == std::string::npos ? 0 : static_cast<int>(text.size() - point - sep_.size());
        // The mean is an ExactNumber, formatted to precision 4 with the parameter's own decimals
        // and followed by its translated unit.
        return FormatPD(mean, 4, decimals, sep_) + " " + Unit(parameter);
    }

    // The flag parameter 11..22 of flag byte.bit.
    static int FlagParameter(int byte, int bit) {
        // Searches the flag parameters, those after the analogue ones up to kParameterCount, for
        // the one whose FlagOfParameter has this byte and bit.
        for (int p = kAnalogueParameters + 1; p <= kParameterCount; ++p) {
            const FlagPosition f = FlagOfParameter(p);
            if (f.byte == byte && f.bit == bit) return p;
        }
        // A byte and bit that match no flag parameter yield the first flag parameter.
        return kAnalogueParameters + 1;
    }
    // The flag's name as the windows write it: "Обратн.связь".
    std::string FlagName(int byte, int bit) const { return Fill(Tr("Report", "«%1»"), {Name(FlagParameter(byte, bit))}); }

    // Builds a plot series of one analogue parameter's shown values over the range, with axis
    // limits rounded outward to a power of ten. The range must hold at least one frame, since the
    // minmax iterators are dereferenced.
    ReportSeries Analogue(int parameter, FrameRange range) const {
        ReportSeries s;
        s.name = Name(parameter);
        s.unit = Unit(parameter);
        for (int k = range.first; k <= range.last; ++k)
            s.values.push_back(ParameterShownValue(parameter, Bytes(k), input_.units));
        const auto [low, high] = std::minmax_element(s.values.begin(), s.values.end());
        // The span is at least 1, so a flat series still gets a finite log10 and a step of 1.
        const double span = std::max(1.0, *high - *low);
        // The step is the largest power of ten not above the span. Values from 780 to 920 give
        // span 140, log10 about 2.15, and step 100; the axis then runs from 700 to 1000.
        const double step = std::pow(10.0, std::floor(std::log10(span)));
        s.bottom = std::floor(*low / step) * step;
        s.top = std::ceil(*high / step) * step;
        // When every value is equal, for example all 90, both limits land on 90. The top is then
        // raised by one step, to 91, so the axis never has zero height.
        if (s.top <= s.bottom) s.top = s.bottom + step;
        return s;
    }

    // Builds a 0/1 series of flag byte.bit together with the words the conversions use for its two
    // states.
    ReportSeries Flag(int byte, int bit, FrameRange range) const {
        const int parameter = FlagParameter(byte, bit);
        ReportSeries s;
        s.name = Name(parameter);
        s.is_flag = true;
        // To get the "on" word, only this bit is set in this byte; byte is 1-based, like the
        // numbering of the flag bytes. The "off" word comes from all-zero bytes.
        FrameBytes on{};
        on[static_cast<std::size_t>(byte - 1)] = static_cast<std::uint8_t>(1u << bit);
        s.on_word = Tr("Report", ParameterValueText(parameter, on, input_.units, sep_).c_str());
        s.off_word = Tr("Report", ParameterValueText(parameter, FrameBytes{}, input_.units, sep_).c_str());
        for (int k = range.first; k <= range.last; ++k) s.values.push_back(FlagBit(Bytes(k), byte, bit) ? 1 : 0);
        return s;
    }

    // The frames a plot shows: what it marks with a margin, or the whole recording.
    FrameRange Window(const std::vector<FrameRange>& marked) const {
        const int n = static_cast<int>(input_.frames.size());
        // With nothing marked the plot covers the whole recording.
        if (marked.empty()) return {1, n};
        int first = n;
        int last = 1;
        for (const FrameRange& r : marked) {
            first = std::min(first, r.first);
            last = std::max(last, r.last);
        }
        return {std::max(1, first - kPlotMargin), std::min(n, last + kPlotMargin)};
    }

    // Only the window's first frame is stored; the length of the series fixes how many frames are
    // drawn. The marked ranges are copied as first/last pairs in the order they are given.
    static ReportPlot Plot(FrameRange window, std::vector<ReportSeries> series, const std::vector<FrameRange>& marked) {
        ReportPlot plot;
        plot.first_frame = window.first;
        plot.series = std::move(series);
        for (const FrameRange& r : marked) plot.marked.emplace_back(r.first, r.last);
        return plot;
    }

    // The input is held by reference, so the DriveInput must outlive the Writer. AnalyseDrive
    // keeps both in one call.
    const DriveInput& input_;
    const std::string sep_;
    std::vector<FrameBytes> bytes_;
};

// Ends a sentence with a full stop unless its last word brings one ("град.").
std::string Sentence(std::string text) {
    // An empty text becomes ".". A text that already ends in a point, such as a unit "град.", gets
    // no second one.
    if (text.empty() || text.back() != '.') text += '.';
    return text;
}

// Concatenates two lists of ranges and sorts them by first frame. Overlapping or repeated ranges
// are kept as they are, and std::sort may put ranges with the same first frame in either order.
std::vector<FrameRange> Joined(std::vector<FrameRange> a, const std::vector<FrameRange>& b) {
    a.insert(a.end(), b.begin(), b.end());
    std::sort(a.begin(), a.end(), [](const FrameRange& x, const FrameRange& y) { return x.first < y.first; });
    return a;
}

// "после кадра 6 — 11 с, после кадра 90 — 5 с", the first ones only.
std::string GapList(const std::vector<TimeGap>& gaps) {
    // Lists at most kListedRanges gaps, each as the frame it follows and the length of the pause.
    std::string list;
    for (std::size_t i = 0; i < gaps.size() && i < kListedRanges; ++i) {
        if (i > 0) list += ", ";
        list += Fill(Tr("Report", "после кадра %1 — %2"),
                     {std::to_string(gaps[i].before), Writer::Duration(gaps[i].seconds)});
    }
    // With more gaps than are listed, AndOthers marks the list as incomplete; the count itself is
    // written by the caller.
    return gaps.size() > kListedRanges ? AndOthers(list) : list;
}

// One fact per description field, in the order of this table, labelled with its translated section
// and field.
std::vector<ReportFact> CarFacts(const Description& d) {
    const std::pair<const std::string*, const char*> fields[] = {
        {&d.car_model, KV_TEXT("Report", "Автомобиль: Модель")},
        {&d.year, KV_TEXT("Report", "Автомобиль: Год")},
        {&d.mileage, KV_TEXT("Report", "Автомобиль: Пробег")},
        {&d.engine_model, KV_TEXT("Report", "Двигатель: Модель")},
        {&d.engine_type, KV_TEXT("Report", "Двигатель: Тип двигателя")},
        {&d.cylinders, KV_TEXT("Report", "Двигатель: Число цилиндров")},
        {&d.transmission_model, KV_TEXT("Report", "Трансмиссия: Модель")},
        {&d.gearbox, KV_TEXT("Report", "Трансмиссия: КПП")},
        {&d.drive, KV_TEXT("Report", "Трансмиссия: Привод")},
        {&d.additional, KV_TEXT("Report", "Дополнительное описание")},
        {&d.reasons, KV_TEXT("Report", "Причины проведения диагностики")}};
    std::vector<ReportFact> facts;
    for (const auto& [text, label] : fields)
        facts.push_back({Tr("Report", label), text->find_first_not_of(" \t\r\n") != std::string::npos ? *text : "—"});
    return facts;
}

// Each fact names a unit setting together with its key and raw value, and says how the report read
// it. The reading comes back from the conversions' own unit suffixes, except for the coolant
// characteristic.
std::vector<ReportFact> UnitFacts(const Writer& w, const UnitSettings& u) {
    // The setting as the report names it, with its key in the settings file.
    auto setting = [](const std::string& what, const char* key, int value) {
        return what + " (" + key + " = " + std::to_string(value) + ")";
    };
    // Only the value 1 reads as the direct characteristic; any other value reads as the reverse
    // one.
    const std::string temperature = u.Temperature == 1 ? Tr("Report", "прямая") : Tr("Report", "обратная");
    // Parameter 9 (the left trim) has the untranslated unit "В" exactly when the trim is converted
    // in volts. Because ConversionUnit does not translate, this comparison holds in any language.
    const bool volts = w.ConversionUnit(9) == "В";
    return {
        {setting(Tr("Report", "Впуск"), "Vozduh", u.Vozduh), w.Name(5)},
        {setting(Tr("Report", "Характеристика ОЖ"), "Temperature", u.Temperature), temperature},
        {setting(Tr("Report", "Коррекция"), "Korr", u.Korr),
         volts ? Tr("Report", "в вольтах") : Tr("Report", "в процентах")},
        {setting(Tr("Report", "Клапан ХХ"), "KHH", u.KHH),
         w.ConversionUnit(3) == "%" ? Tr("Report", "% от 255") : Tr("Report", "шаги")},
        {setting(Tr("Report", "Дроссельная заслонка"), "DZ", u.DZ),
         w.ConversionUnit(7) == "%." ? Tr("Report", "проценты") : Tr("Report", "градусы")},
    };
}

// The recording's main numbers as label/value facts. in.frames is never empty here, because
// AnalyseDrive returns before calling this on an empty recording.
std::vector<ReportFact> Glance(const Writer& w, const DriveInput& in, const DriveFindings& d) {
    const int n = d.frames;
    std::vector<ReportFact> facts;
    facts.push_back({Tr("Report", "Длина записи"),
                     Fill(Tr("Report", "%1 (%2 по %3 с)"), {Writer::Duration(n * kFramePeriodSeconds), Writer::Frames(n),
                                                            w.Number(kFramePeriodSeconds, 3, 2)})});
    facts.push_back({Tr("Report", "Первый кадр"), w.ClockTime(in.frames.front().time_stamp)});
    facts.push_back({Tr("Report", "Последний кадр"), w.ClockTime(in.frames.back().time_stamp)});
    // With gaps, the value starts with their full count and then lists the first ones.
    facts.push_back({Tr("Report", "Пропуски во времени"),
                     d.gaps.empty() ? Tr("Report", "нет") : std::to_string(d.gaps.size()) + ": " + GapList(d.gaps)});
    facts.push_back({Tr("Report", "Кадров"), std::to_string(n)});
    // The good and bad counts come only with a reading session. A recording without one says that
    // its file does not keep them.
    facts.push_back({Tr("Report", "Плохих кадров в сеансе чтения"),
                     in.run ? Fill(Tr("Report", "%1 из %2"),
                                   {std::to_string(in.run->bad), std::to_string(in.run->good + in.run->bad)})
                            : Tr("Report", "неизвестно: файл записи их не хранит")});
    facts.push_back({Tr("Report", "Пройдено"), Fill(Tr("Report", "%1 км (скорость × %2 с по каждому кадру)"),
                                                    {w.Number(d.distance_km, 4, 1), w.Number(kFramePeriodSeconds, 3, 2)})});
    const std::string constants =
        Fill(Tr("Report", "оценка по постоянным PrFors = %1, KolFors = %2, ChastFors = %3"),
             {std::to_string(in.units.PrFors), std::to_string(in.units.KolFors), std::to_string(in.units.ChastFors)});
    const std::string litres = w.Number(d.fuel_litres, 4, 2);
    // Litres per 100 km are computed only when the car moved, which avoids dividing by zero. For
    // example, 2.5 l over 50 km gives 2.5 / 50 × 100 = 5.0.
    facts.push_back({Tr("Report", "Топливо"),
                     d.distance_km > 0
                         ? Fill(Tr("Report", "%1 л, в среднем %2 л/100 км (%3)"),
                                {litres, w.Number(d.fuel_litres / d.distance_km * 100, 3, 1), constants})
                         : Fill(Tr("Report", "%1 л; машина не ехала, на 100 км не считается (%2)"), {litres, constants})});
    facts.push_back({Tr("Report", "Двигатель тёплый"), Writer::FramesDuration(d.warm_frames)});
    // Every frame that is not counted as warm is shown as the engine not warmed up.
    facts.push_back({Tr("Report", "Двигатель не прогрет"), Writer::FramesDuration(n - d.warm_frames)});
    facts.push_back(
        {Tr("Report", "Холостой ход (дроссель закрыт, машина стоит)"), Writer::FramesDuration(d.idle_frames)});
    facts.push_back({Tr("Report", "В обратной связи"), Writer::FramesDuration(d.closed_loop_frames)});
    facts.push_back(
        {Tr("Report", "Под нагрузкой (дроссель открыт, машина едет)"), Writer::FramesDuration(d.load_frames)});
    return facts;
}

// The warm-up observation: whether and when the engine warmed, how hot the coolant got, and
// whether it went above the overheat limit. The plot shows the whole recording.
ReportObservation WarmUp(const Writer& w, const DriveFindings& d) {
    ReportObservation o;
    o.heading = Tr("Report", "Прогрев");
    const std::string overheat = w.Number(kOverheatCoolant, 3, 0);
    // The two sentences about the highest coolant temperature differ only in naming the time above
    // the limit and its ranges. ValueText shows the temperature in the frame where it peaked.
    const std::string highest =
        d.overheat.empty()
            ? Fill(Tr("Report", "Наибольшая температура ОЖ — %1 (кадр %2); выше %3 °C не поднималась."),
                   {w.ValueText(6, d.coolant_max_frame), std::to_string(d.coolant_max_frame), overheat})
            : Fill(Tr("Report", "Наибольшая температура ОЖ — %1 (кадр %2); выше %3 °C — %4: %5."),
                   {w.ValueText(6, d.coolant_max_frame), std::to_string(d.coolant_max_frame), overheat,
                    Writer::FramesDuration(d.overheat_frames), Writer::Ranges(d.overheat)});
    const std::string warm_rule =
        Fill(Tr("Report", "ОЖ выше %1 °C и флаг %2 погас"), {w.Number(kWarmCoolant, 3, 0), w.FlagName(11, 1)});
    // There are three exclusive cases: the recording starts warm, the engine warmed at
    // first_warm_frame, or it never warmed.
    if (d.starts_warm)
        o.finding = Fill(Tr("Report", "Запись начинается с тёплым двигателем (%1 в кадре 1), прогрева в ней нет. %2"),
                         {w.ValueText(6, 1), highest});
    else if (d.first_warm_frame)
        o.finding = Fill(Tr("Report", "Двигатель прогрелся (%1) через %2, к кадру %3. %4"),
                         {warm_rule, Writer::FramesDuration(*d.first_warm_frame - 1),
                          std::to_string(*d.first_warm_frame), highest});
    else
        o.finding = Fill(Tr("Report", "За запись двигатель не прогрелся: ни в одном кадре не было «%1». %2"),
                         {warm_rule, highest});
    // The hint about cooling problems appears only when some frames were above the overheat limit.
    if (!d.overheat.empty())
        o.may_point_to = Fill(Tr("Report", "Работа выше %1 °C может указывать на неполадку охлаждения (термостат, "
                                           "вентилятор, насос, уровень ОЖ) или на неверные показания датчика ОЖ."),
                              {overheat});
    std::vector<FrameRange> marked = d.overheat;
    // The cold stretch 1..first_warm_frame - 1 is inserted at the front. Because it starts at
    // frame 1, the marks stay in frame order. A recording that is warm from frame 1 has no cold
    // stretch.
    if (d.first_warm_frame && *d.first_warm_frame > 1) marked.insert(marked.begin(), {1, *d.first_warm_frame - 1});
    const FrameRange all{1, d.frames};
    // Coolant (parameter 6) and flag 11.1 are drawn over every frame.
    o.plot = Writer::Plot(all, {w.Analogue(6, all), w.Flag(11, 1, all)}, marked);
    return o;
}

ReportObservation ClosedLoop(const Writer& w, const DriveFindings& d) {
    ReportObservation o;
    o.heading = Tr("Report", "Обратная связь");
    // Without warm running there is nothing to judge. The observation returns with only this
    // sentence and no plot.
    if (d.warm_running_frames == 0) {
        o.finding = Fill(Tr("Report", "Недостаточно данных: тёплой работы двигателя (%1 погас, ОЖ выше %2 °C) в записи "
                                      "нет, а обратную связь судят только в ней."),
                         {w.FlagName(11, 1), w.Number(kWarmCoolant, 3, 0)});
        return o;
    }
    const std::string warm = Writer::FramesDuration(d.warm_running_frames);
    // Percent is safe from division by zero here, since the early return has already ruled out
    // zero warm running frames.
    const std::string share = w.Percent(d.warm_closed_frames, d.warm_running_frames);
    const std::string limit = w.Seconds(kLongStretchSeconds, 3, 0);
    if (d.open_long.empty()) {
        o.finding = Fill(Tr("Report", "В тёплой работе (%1) флаг %2 включён %3 времени; без обратной связи дольше %4 "
                                      "тёплый двигатель не работал."),
                         {warm, w.FlagName(11, 5), share, limit});
    } else {
        o.finding = Fill(Tr("Report", "В тёплой работе (%1) флаг %2 включён %3 времени; без неё дольше %4: %5."),
                         {warm, w.FlagName(11, 5), share, limit, Writer::Ranges(d.open_long)});
        o.may_point_to = Tr("Report", "Долгая работа тёплого двигателя без обратной связи может указывать на "
                                      "неисправный кислородный датчик или его подогрев, на неверный сигнал температуры "
                                      "ОЖ, или просто на долгую полную нагрузку — сравните с положением дроссельной "
                                      "заслонки на графике.");
    }
    const FrameRange all{1, d.frames};
    // Parameters 4 and 7 and flag 11.5 are drawn over the whole recording, with the long open-loop
    // stretches marked.
    o.plot = Writer::Plot(all, {w.Analogue(4, all), w.Analogue(7, all), w.Flag(11, 5, all)}, d.open_long);
    return o;
}

// The banks as the report names them, left first.
const char* const kBankNames[2] = {KV_TEXT("Report", "левый ряд"), KV_TEXT("Report", "правый ряд")};
// The bit of flag byte 12 that says "Богатая" for each bank.
constexpr int kBankFlagBits[2] = {4, 5};

// bank is 0 for the left bank and 1 for the right, as the index into kBankNames.
std::string BankName(int bank) { return Tr("Report", kBankNames[bank]); }

// One wording of the long-stretch limit, shared by the mixture text and the bank clauses.
std::string LongStretchLimit(const Writer& w) { return w.Seconds(kLongStretchSeconds, 3, 0); }

// FramesFor turns kLongStretchSeconds into the number of samples that one long stretch on one side
// takes, and CountText words that count.
std::string MixtureSamplingNote(const Writer& w) {
    return Fill(Tr("Report", "Кадр приходит раз в %1 с: переключения кислородного датчика (несколько в секунду) между "
                             "кадрами не видны, и число переключений отчёт не называет. Доли «Богатая»/«Бедная» — доли "
                             "выборок; участок на одной стороне — %2 подряд без смены, чего при работающем датчике "
                             "почти не бывает."),
                {w.Number(kFramePeriodSeconds, 3, 2), CountText(FramesFor(kLongStretchSeconds), kSampleCount)});
}

// Only beside a bank that shows signs of life: two silent banks say nothing about the engine.
bool BankSeemsMissing(const DriveFindings& d, int bank) {
    // A bank counts as missing only while the other bank does not look absent. When both look
    // absent, both are still reported.
    return d.banks[bank].looks_absent() && !d.banks[1 - bank].looks_absent();
}

// Replaces a missing bank's whole clause, so no shares, stretches, hints or marks are given for
// it.
std::string MissingBankText(const Writer& w, int bank) {
    return Fill(Tr("Report", "%1 — флаг %2 всю обратную связь «Бедная» при байте коррекции 0 — возможно, у двигателя "
                             "один ряд и этот флаг не используется"),
                {BankName(bank), w.FlagName(12, kBankFlagBits[bank])});
}

// The bank's shares of rich and lean, its stretches on one side and its trim
// at the edge: clauses parted by semicolons.
std::string BankText(const Writer& w, const MixtureBank& b, int bank) {
    // Clauses are added in a fixed order: the shares, the long stretches on either side (or a note
    // that there were none), then the trim at its edge.
    const std::string limit = LongStretchLimit(w);
    // Every closed-loop frame counts as either rich or lean, so the lean share is the rest. For
    // example, 120 rich out of 300 reads 40 % and 60 %. With no closed-loop frames both shares are
    // dashes.
    std::string text = Fill(Tr("Report", "%1 — «Богатая» %2, «Бедная» %3"),
                            {BankName(bank), w.Percent(b.rich_frames, b.closed_loop_frames),
                             w.Percent(b.closed_loop_frames - b.rich_frames, b.closed_loop_frames)});
    if (!b.stuck_rich.empty())
        text += "; " + Fill(Tr("Report", "«Богатая» дольше %1: %2"), {limit, Writer::Ranges(b.stuck_rich)});
    if (!b.stuck_lean.empty())
        text += "; " + Fill(Tr("Report", "«Бедная» дольше %1: %2"), {limit, Writer::Ranges(b.stuck_lean)});
    if (b.stuck_rich.empty() && b.stuck_lean.empty())
        text += "; " + Fill(Tr("Report", "дольше %1 на одной стороне не стояла"), {limit});
    const std::string edge = Writer::Frames(b.trim_edge_frames);
    const std::string edge_share = w.Percent(b.trim_edge_frames, b.closed_loop_frames);
    // The number of frames with the trim at its edge is always given. Its long stretches are added
    // only when there are some.
    if (b.trim_edge_long.empty())
        text += "; " + Fill(Tr("Report", "коррекция у края: %1 (%2)"), {edge, edge_share});
    else
        text += "; " + Fill(Tr("Report", "коррекция у края: %1 (%2), дольше %3: %4"),
                            {edge, edge_share, limit, Writer::Ranges(b.trim_edge_long)});
    return text;
}

// What the bank's long stretches may point to, appended to `hints`.
void AddBankHints(const MixtureBank& b, int bank, std::vector<std::string>& hints) {
    // Adds at most one hint for each kind of long stretch the bank has: rich, lean, or trim at its
    // edge.
    const std::string name = BankName(bank);
    if (!b.stuck_rich.empty())
        hints.push_back(Fill(Tr("Report", "%1 долго «Богатая» — на богатую смесь (давление топлива, подтекающие "
                                          "форсунки) или на датчик, застывший на высоком напряжении"),
                             {name}));
    if (!b.stuck_lean.empty())
        hints.push_back(Fill(Tr("Report", "%1 долго «Бедная» — на подсос воздуха, низкое давление топлива или на "
                                          "вялый, неисправный кислородный датчик"),
                             {name}));
    if (!b.trim_edge_long.empty())
        hints.push_back(Fill(Tr("Report", "%1 с коррекцией у края — на то, что блоку не хватает его диапазона "
                                          "поправки (подсос воздуха, давление топлива, датчик воздуха)"),
                             {name}));
}

// "Может указывать: ...; ...." of the hints, none when there are none.
std::string MayPointTo(const std::vector<std::string>& hints) {
    // An empty string means the observation has no "may point to" line.
    if (hints.empty()) return {};
    std::string list;
    // The hints are joined by semicolons, and the closing point comes from the template.
    for (std::size_t i = 0; i < hints.size(); ++i) list += (i > 0 ? "; " : "") + hints[i];
    return Fill(Tr("Report", "Может указывать: %1."), {list});
}

// The closed-loop flag, then each bank's flag and trim, leaving out a bank that seems missing.
ReportPlot MixturePlot(const Writer& w, const DriveFindings& d, const std::vector<FrameRange>& marked) {
    // Flag 11.5 comes first, then for each present bank its flag 12 bit and its trim, parameter 9
    // + bank (9 left, 10 right).
    const FrameRange all{1, d.frames};
    std::vector<ReportSeries> series{w.Flag(11, 5, all)};
    for (int bank = 0; bank < 2; ++bank) {
        if (BankSeemsMissing(d, bank)) continue;
        series.push_back(w.Flag(12, kBankFlagBits[bank], all));
        series.push_back(w.Analogue(9 + bank, all));
    }
    return Writer::Plot(all, std::move(series), marked);
}

// The mixture observation. It is judged only in closed loop, bank by bank, and always carries the
// note about sampling.
ReportObservation Mixture(const Writer& w, const DriveFindings& d) {
    ReportObservation o;
    o.heading = Tr("Report", "Смесь");
    o.sampling_note = MixtureSamplingNote(w);
    // Bank 0's closed-loop count stands for the closed-loop time of the whole recording: it
    // decides the early return and the figures in the headline.
    if (d.banks[0].closed_loop_frames == 0) {
        o.finding = Fill(Tr("Report", "Недостаточно данных: кадров с включённым флагом %1 при вращающемся двигателе в "
                                      "записи нет, а смесь судят только в обратной связи."),
                         {w.FlagName(11, 5)});
        return o;
    }
    std::vector<std::string> hints;
    std::vector<FrameRange> marked;
    std::string parts;
    for (int bank = 0; bank < 2; ++bank) {
        const MixtureBank& b = d.banks[bank];
        // A semicolon goes before every bank clause after the first, including the clause of a
        // missing bank.
        if (!parts.empty()) parts += "; ";
        if (BankSeemsMissing(d, bank)) {
            parts += MissingBankText(w, bank);
            continue;
        }
        parts += BankText(w, b, bank);
        AddBankHints(b, bank, hints);
        // The long stretches of the present banks are merged into one list sorted by frame, and
        // all of them are marked on the plot.
        marked = Joined(Joined(Joined(marked, b.stuck_rich), b.stuck_lean), b.trim_edge_long);
    }
    o.finding = Sentence(Fill(Tr("Report", "В обратной связи (%1, %2): %3"),
                              {Writer::FramesDuration(d.banks[0].closed_loop_frames),
                               Writer::Frames(d.banks[0].closed_loop_frames), parts}));
    o.may_point_to = MayPointTo(hints);
    o.plot = MixturePlot(w, d, marked);
    return o;
}

// The warm-idle observation: mean and spread of engine speed, the lowest and highest speeds, and
// means of three more parameters. Too little idle gives only a note with no plot.
ReportObservation Idle(const Writer& w, const DriveFindings& d) {
    ReportObservation o;
    o.heading = Tr("Report", "Холостой ход");
    const IdleFindings& idle = d.idle;
    if (!idle.enough) {
        o.finding = Fill(Tr("Report", "Недостаточно данных: тёплого холостого хода (дроссель закрыт, машина стоит, "
                                      "двигатель тёплый) в записи %1 (%2), а для средних и разброса нужно не меньше "
                                      "%3 мин."),
                         {Writer::FramesDuration(idle.frames), Writer::Frames(idle.frames),
                          w.Number(kIdleMinimumSeconds / 60, 3, 0)});
        return o;
    }
    o.sampling_note = Fill(Tr("Report", "Среднее и разброс — по выборкам раз в %1 с: колебания оборотов быстрее "
                                        "примерно %2 Гц в них не видны или видны искажёнными."),
                           {w.Number(kFramePeriodSeconds, 3, 2), w.Number(kHighestVisibleHz, 2, 2)});
    // Number writes no unit, so the speed unit is added with a leading space after each mean and
    // deviation.
    const std::string rpm = " " + w.Unit(4);
    // The lowest and highest speeds are shown as the value texts of the frames where they
    // occurred, so they carry their own units.
    const std::string speed =
        Fill(Tr("Report", "Тёплый холостой ход — %1 (%2): частота вращения в среднем %3, разброс (СКО) %4, от %5 до %6"),
             {Writer::FramesDuration(idle.frames), Writer::Frames(idle.frames), w.Number(idle.speed_mean, 4, 0) + rpm,
              w.Number(idle.speed_deviation, 3, 0) + rpm, w.ValueText(4, idle.speed_min_frame),
              w.ValueText(4, idle.speed_max_frame)});
    // Parameter 3 (the idle valve), parameter 5 (intake) and parameter 2 (ignition) are averaged;
    // MeanText adds each one's unit.
    const std::string others =
        Fill(Tr("Report", "%1 в среднем %2, %3 %4, зажигание %5"),
             {w.Name(3), w.MeanText(3, idle.valve_mean), w.Name(5), w.MeanText(5, idle.intake_mean),
              w.MeanText(2, idle.ignition_mean)});
    o.finding = Sentence(speed + "; " + others);
    if (idle.uneven)
        o.may_point_to = Fill(Tr("Report", "Разброс больше %1 % среднего может указывать на неровный холостой ход: "
                                           "подсос воздуха, пропуски зажигания, загрязнённый клапан ХХ или "
                                           "дроссельная заслонка."),
                              {w.Number(kIdleSpreadShare * 100, 3, 0)});
    // The plot covers the idle stretches with a margin on each side, or the whole recording if
    // there are none.
    const FrameRange window = w.Window(idle.stretches);
    o.plot = Writer::Plot(window, {w.Analogue(4, window), w.Analogue(3, window)}, idle.stretches);
    return o;
}

// The knock observation: each stretch with flag 11.4 on, with its speed and intake. A recording
// without knock gets only one sentence and no plot.
ReportObservation Knock(const Writer& w, const DriveFindings& d) {
    ReportObservation o;
    o.heading = Tr("Report", "Детонация");
    o.sampling_note = Fill(Tr("Report", "Детонация длится доли секунды, а флаг виден раз в %1 с: короткие вспышки "
                                        "между кадрами запись не показывает."),
                           {w.Number(kFramePeriodSeconds, 3, 2)});
    const std::string flag = w.FlagName(11, 4);
    if (d.knock.empty()) {
        o.finding = Fill(Tr("Report", "Флаг %1 в записи не включался."), {flag});
        return o;
    }
    std::vector<FrameRange> ranges;
    int total = 0;
    // The total is the sum of the lengths of every stretch, including those that are not listed.
    for (const KnockStretch& k : d.knock) {
        ranges.push_back(k.range);
        total += k.range.length();
    }
    const std::string rpm = " " + w.Unit(4);
    std::string stretches;
    // Lists at most kListedRanges stretches, separated by semicolons; the rest are covered by
    // AndOthers, while the number of times still counts every stretch.
    for (std::size_t i = 0; i < d.knock.size() && i < kListedRanges; ++i) {
        const KnockStretch& k = d.knock[i];
        stretches += (i > 0 ? "; " : "") +
                     Fill(Tr("Report", "%1 — частота вращения в среднем %2, до %3, %4 %5"),
                          {Writer::Range(k.range), w.Number(k.speed_mean, 4, 0) + rpm, w.Number(k.speed_max, 4, 0) + rpm,
                           w.Name(5), w.MeanText(5, k.intake_mean)});
    }
    if (d.knock.size() > kListedRanges) stretches = AndOthers(stretches);
    o.finding = Sentence(Fill(Tr("Report", "Флаг %1 включался %2, всего %3: %4"),
                              {flag, CountText(static_cast<long>(d.knock.size()), kTimesCount),
                               Writer::FramesDuration(total), stretches}));
    o.may_point_to = Tr("Report", "Может указывать на детонацию под нагрузкой (топливо с низким октановым числом, "
                                  "слишком раннее зажигание, перегрев, нагар) или на помехи в цепи датчика детонации.");
    // Speed, intake and flag 11.4 are drawn around all the knock stretches.
    const FrameRange window = w.Window(ranges);
    o.plot = Writer::Plot(window, {w.Analogue(4, window), w.Analogue(5, window), w.Flag(11, 4, window)}, ranges);
    return o;
}

// The enrichment observation: one clause for the after-start flag (bit 0) and one for extra
// enrichment (bit 6), each with the number of times, the total time and the longest stretch.
ReportObservation Enrichment(const Writer& w, const DriveFindings& d) {
    ReportObservation o;
    o.heading = Tr("Report", "Обогащение");
    // The first flag's clause begins the sentence, the second's follows a semicolon.
    auto part = [&](bool first, int bit, const std::vector<FrameRange>& ranges) {
        const std::string flag = w.FlagName(11, bit);
        if (ranges.empty())
            return Fill(first ? Tr("Report", "Флаг %1 не включался") : Tr("Report", "флаг %1 не включался"), {flag});
        // max_element returns the first of equally long stretches, so a tie names the earliest one
        // in the list.
        const auto longest = std::max_element(ranges.begin(), ranges.end(), [](const FrameRange& a, const FrameRange& b) {
            return a.length() < b.length();
        });
        return Fill(first ? Tr("Report", "Флаг %1 включался %2, всего %3, самое долгое %4 (%5)")
                          : Tr("Report", "флаг %1 включался %2, всего %3, самое долгое %4 (%5)"),
                    {flag, CountText(static_cast<long>(ranges.size()), kTimesCount),
                     Writer::FramesDuration(TotalFrames(ranges)), Writer::FramesDuration(longest->length()),
                     Writer::Range(*longest)});
    };
    // The first clause starts with a capital letter and the second follows a semicolon; the full
    // stop is added here.
    o.finding = part(true, 0, d.after_start) + "; " + part(false, 6, d.extra_enrichment) + ".";
    const std::vector<FrameRange> marked = Joined(d.after_start, d.extra_enrichment);
    // A plot is made only when either flag was ever on.
    if (!marked.empty()) {
        const FrameRange window = w.Window(marked);
        o.plot = Writer::Plot(window, {w.Analogue(4, window), w.Flag(11, 0, window), w.Flag(11, 6, window)}, marked);
    }
    return o;
}

// The observation on the recording's data: bad frames, time gaps, and values that cannot occur.
// Every part is a clause of one sentence, and each kind of trouble found adds a hint.
ReportObservation DataItself(const Writer& w, const DriveInput& in, const DriveFindings& d) {
    ReportObservation o;
    o.heading = Tr("Report", "Данные записи");
    std::vector<std::string> parts;
    std::vector<std::string> hints;
    if (in.run)
        parts.push_back(Fill(Tr("Report", "плохих кадров в сеансе чтения %1 из %2"),
                             {std::to_string(in.run->bad), std::to_string(in.run->good + in.run->bad)}));
    else
        parts.push_back(Tr("Report", "плохие кадры неизвестны: файл записи их не хранит"));
    if (d.gaps.empty()) {
        parts.push_back(Tr("Report", "пропусков во времени нет"));
    } else {
        // A gap is reported as adjacent frames lying further apart than kGapPeriods frame periods.
        parts.push_back(Fill(Tr("Report", "пропусков во времени %1 (соседние кадры дальше %2 с): %3"),
                             {std::to_string(d.gaps.size()), w.Number(kGapPeriods * kFramePeriodSeconds, 3, 2),
                              GapList(d.gaps)}));
        hints.push_back(Tr("Report", "пропуски — на паузы в чтении (кабель, разъём, порт)"));
    }
    // The bad-frame hint needs a reading session with at least one bad frame; a recording without
    // one gives no hint.
    if (in.run && in.run->bad > 0) hints.push_back(Tr("Report", "плохие кадры — на помехи или плохой контакт в кабеле"));
    const std::string coolant_rule = Fill(Tr("Report", "ОЖ ниже %1 °C или выше %2 °C"),
                                          {w.Number(kCoolantLowest, 3, 0), w.Number(kCoolantHighest, 3, 0)});
    const std::string injection_rule = Tr("Report", "впрыск 0 мс при вращающемся двигателе и открытой дроссельной заслонке");
    const std::string speed_rule = Fill(Tr("Report", "скорость выше %1 км/ч"), {std::to_string(kRoadSpeedHighest)});
    // When no impossible values are found, all three rules are still named, so the reader sees
    // what was checked.
    if (d.coolant_out.empty() && d.no_injection.empty() && d.speed_out.empty()) {
        parts.push_back(
            Fill(Tr("Report", "невозможных значений нет (%1; %2; %3)"), {coolant_rule, injection_rule, speed_rule}));
    } else {
        if (!d.coolant_out.empty()) {
            parts.push_back(coolant_rule + ": " + Writer::Ranges(d.coolant_out));
            hints.push_back(Tr("Report", "ОЖ вне характеристики — на обрыв или замыкание датчика ОЖ или его проводки"));
        }
        if (!d.no_injection.empty()) parts.push_back(injection_rule + ": " + Writer::Ranges(d.no_injection));
        if (!d.speed_out.empty()) parts.push_back(speed_rule + ": " + Writer::Ranges(d.speed_out));
        // Impossible injection and impossible speed share one hint, added once even when both
        // occur.
        if (!d.no_injection.empty() || !d.speed_out.empty())
            hints.push_back(Tr("Report", "невозможные впрыск или скорость — на искажённые кадры"));
    }
    std::string list;
    for (std::size_t i = 0; i < parts.size(); ++i) list += (i > 0 ? "; " : "") + parts[i];
    o.finding = Sentence(Fill(Tr("Report", "В записи: %1"), {list}));
    o.may_point_to = MayPointTo(hints);
    // Coolant (6), injection (1) and speed (8) are drawn around every impossible value, and a plot
    // is made only when there is one.
    const std::vector<FrameRange> marked = Joined(Joined(d.coolant_out, d.no_injection), d.speed_out);
    if (!marked.empty()) {
        const FrameRange window = w.Window(marked);
        o.plot = Writer::Plot(window, {w.Analogue(6, window), w.Analogue(1, window), w.Analogue(8, window)}, marked);
    }
    return o;
}

}  // namespace

// Builds the whole report of one recording. The title, source and thresholds are filled in even
// for an empty recording, which returns here with nothing else.
DriveReport AnalyseDrive(const DriveInput& input) {
    DriveReport report;
    report.title = Tr("Report", "Отчёт о поездке");
    report.source = input.source;
    report.thresholds = ReportThresholds(input.locale.decimal_separator);
    if (input.frames.empty()) return report;

    Writer w(input);
    // The bytes are copied before any observation asks Writer for values, plots or flags, because
    // those read frames through Bytes.
    w.ReadBytes();
    // The findings are computed once and shared by every section below.
    const DriveFindings d = FindDrive(input.frames, input.units);
    report.car = CarFacts(input.description);
    report.glance = Glance(w, input, d);
    report.units_used = UnitFacts(w, input.units);
    const FrameRange all{1, d.frames};
    // The overview strip has no marks and shows parameters 4, 6 and 8 over every frame.
    report.strip = Writer::Plot(all, {w.Analogue(4, all), w.Analogue(6, all), w.Analogue(8, all)}, {});
    report.limits = Fill(
        Tr("Report", "Блок передаёт кадр раз в %1 с (%2 ячейки по %3 мс), поэтому запись показывает только то, что "
                     "меняется медленнее примерно %4 Гц (половина частоты кадров). Что быстрее — переключения "
                     "кислородного датчика, короткая детонация, рывки оборотов — между кадрами не видно, и отчёт этого "
                     "не считает. Замечания — наблюдения по записи, а не диагноз: «может указывать на» значит, что это "
                     "стоит проверить."),
        {w.Number(kFramePeriodSeconds, 3, 2), std::to_string(kFrameCells), w.Number(kCellMs, 3, 1),
         w.Number(kHighestVisibleHz, 2, 2)});
    // The observations follow a fixed order, which is the order the report shows them in.
    report.observations = {WarmUp(w, d),     ClosedLoop(w, d), Mixture(w, d),          Idle(w, d),
                           Knock(w, d),      Enrichment(w, d), DataItself(w, input, d)};
    return report;
}

}  // namespace kestrovin
