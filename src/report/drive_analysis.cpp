#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "params/conversions.h"
#include "params/number_format.h"
#include "record/date_time.h"
#include "report/drive_findings.h"
#include "report/drive_report.h"
#include "report/report_thresholds.h"

namespace kestrovin {
namespace {

using namespace report_limit;

// Frame ranges listed by number in a sentence; the rest are counted.
constexpr std::size_t kListedRanges = 8;
// Frames shown on each side of what a small plot marks.
constexpr int kPlotMargin = 20;

class Writer {
public:
    explicit Writer(const DriveInput& input) : input_(input), sep_(input.locale.decimal_separator) {}

    std::string Number(double value, int precision, int decimals) const {
        return FormatPD(value, precision, decimals, sep_);
    }

    std::string Percent(int part, int whole) const {
        return whole > 0 ? Number(100.0 * part / whole, 3, 0) + " %" : "—";
    }

    static std::string Plural(long n, const char* one, const char* few, const char* many) {
        const long tens = n % 100;
        const long last = n % 10;
        if (tens >= 11 && tens <= 14) return many;
        if (last == 1) return one;
        if (last >= 2 && last <= 4) return few;
        return many;
    }

    static std::string Frames(long n) { return std::to_string(n) + " " + Plural(n, "кадр", "кадра", "кадров"); }

    // Whole seconds as "12 мин 05 с" (hours when there are any).
    static std::string Duration(double seconds) {
        const long total = std::lround(std::max(0.0, seconds));
        const long hours = total / 3600;
        const long minutes = total / 60 % 60;
        const long rest = total % 60;
        auto two = [](long v) { return (v < 10 ? "0" : "") + std::to_string(v); };
        if (hours > 0) return std::to_string(hours) + " ч " + two(minutes) + " мин " + two(rest) + " с";
        if (minutes > 0) return std::to_string(minutes) + " мин " + two(rest) + " с";
        return std::to_string(rest) + " с";
    }

    static std::string FramesDuration(int frames) { return Duration(frames * kFramePeriodSeconds); }

    static std::string Range(const FrameRange& r) {
        return r.first == r.last ? "кадр " + std::to_string(r.first)
                                 : "кадры " + std::to_string(r.first) + "–" + std::to_string(r.last);
    }

    // "кадры 12–40 (38 с), кадр 77 (1 с) и ещё 3 участка"
    static std::string Ranges(const std::vector<FrameRange>& ranges) {
        std::string text;
        for (std::size_t i = 0; i < ranges.size() && i < kListedRanges; ++i) {
            if (i > 0) text += ", ";
            text += Range(ranges[i]) + " (" + FramesDuration(ranges[i].length()) + ")";
        }
        if (ranges.size() > kListedRanges) {
            const long more = static_cast<long>(ranges.size() - kListedRanges);
            text += " и ещё " + std::to_string(more) + " " + Plural(more, "участок", "участка", "участков");
        }
        return text;
    }

    std::string ClockTime(DateTime stamp) const {
        const CivilTime t = FromDateTime(stamp);
        return FormatTimeOfDay(input_.locale.long_time_pattern, t.hour, t.minute, t.second);
    }

    const FrameBytes& Bytes(int k) const { return bytes_.at(static_cast<std::size_t>(k - 1)); }
    void ReadBytes() {
        for (const StoredFrame& frame : input_.frames) bytes_.push_back(BytesOf(frame));
    }

    // The value text of parameter 1..22 in frame k, as the windows show it.
    std::string ValueText(int parameter, int k) const {
        return ParameterValueText(parameter, Bytes(k), input_.units, sep_);
    }

    // The parameter's name without its number and colon: "Частота вращения".
    std::string Name(int parameter) const { return ShortName(ParameterName(parameter, input_.units)); }
    static std::string ShortName(std::string name) {
        const std::size_t gap = name.find("  ");
        if (gap != std::string::npos) name.erase(0, gap + 2);
        while (!name.empty() && (name.back() == ':' || name.back() == ' ')) name.pop_back();
        return name;
    }

    // The unit suffix of analogue parameter 1..10 without its leading space: "об/м".
    std::string Unit(int parameter) const {
        const FrameBytes zero{};
        const std::string text = ParameterValueText(parameter, zero, input_.units, sep_);
        std::string unit = text.substr(ParameterNumberText(parameter, zero, input_.units, sep_).size());
        if (!unit.empty() && unit.front() == ' ') unit.erase(0, 1);
        return unit;
    }

    // A mean of exact values of parameter 1..10, with as many decimals as its value texts.
    std::string MeanText(int parameter, const ExactNumber& mean) const {
        const FrameBytes zero{};
        const std::string text = ParameterNumberText(parameter, zero, input_.units, sep_);
        const std::size_t point = text.find(sep_);
        const int decimals = point == std::string::npos ? 0 : static_cast<int>(text.size() - point - sep_.size());
        return FormatPD(mean, 4, decimals, sep_) + " " + Unit(parameter);
    }

    // The flag parameter 11..22 of flag byte.bit.
    static int FlagParameter(int byte, int bit) {
        for (int p = kAnalogueParameters + 1; p <= kParameterCount; ++p) {
            const FlagPosition f = FlagOfParameter(p);
            if (f.byte == byte && f.bit == bit) return p;
        }
        return kAnalogueParameters + 1;
    }
    // The flag's name as the windows write it: "Обратн.связь".
    std::string FlagName(int byte, int bit) const { return "«" + Name(FlagParameter(byte, bit)) + "»"; }

    ReportSeries Analogue(int parameter, FrameRange range) const {
        ReportSeries s;
        s.name = Name(parameter);
        s.unit = Unit(parameter);
        for (int k = range.first; k <= range.last; ++k)
            s.values.push_back(ParameterShownValue(parameter, Bytes(k), input_.units));
        const auto [low, high] = std::minmax_element(s.values.begin(), s.values.end());
        const double span = std::max(1.0, *high - *low);
        const double step = std::pow(10.0, std::floor(std::log10(span)));
        s.bottom = std::floor(*low / step) * step;
        s.top = std::ceil(*high / step) * step;
        if (s.top <= s.bottom) s.top = s.bottom + step;
        return s;
    }

    ReportSeries Flag(int byte, int bit, FrameRange range) const {
        const int parameter = FlagParameter(byte, bit);
        ReportSeries s;
        s.name = Name(parameter);
        s.is_flag = true;
        FrameBytes on{};
        on[static_cast<std::size_t>(byte - 1)] = static_cast<std::uint8_t>(1u << bit);
        s.on_word = ParameterValueText(parameter, on, input_.units, sep_);
        s.off_word = ParameterValueText(parameter, FrameBytes{}, input_.units, sep_);
        for (int k = range.first; k <= range.last; ++k) s.values.push_back(FlagBit(Bytes(k), byte, bit) ? 1 : 0);
        return s;
    }

    // The frames a plot shows: what it marks with a margin, or the whole recording.
    FrameRange Window(const std::vector<FrameRange>& marked) const {
        const int n = static_cast<int>(input_.frames.size());
        if (marked.empty()) return {1, n};
        int first = n;
        int last = 1;
        for (const FrameRange& r : marked) {
            first = std::min(first, r.first);
            last = std::max(last, r.last);
        }
        return {std::max(1, first - kPlotMargin), std::min(n, last + kPlotMargin)};
    }

    static ReportPlot Plot(FrameRange window, std::vector<ReportSeries> series, const std::vector<FrameRange>& marked) {
        ReportPlot plot;
        plot.first_frame = window.first;
        plot.series = std::move(series);
        for (const FrameRange& r : marked) plot.marked.emplace_back(r.first, r.last);
        return plot;
    }

    const DriveInput& input_;
    const std::string sep_;
    std::vector<FrameBytes> bytes_;
};

// Ends a sentence with a full stop unless its last word brings one ("град.").
std::string Sentence(std::string text) {
    if (text.empty() || text.back() != '.') text += '.';
    return text;
}

std::vector<FrameRange> Joined(std::vector<FrameRange> a, const std::vector<FrameRange>& b) {
    a.insert(a.end(), b.begin(), b.end());
    std::sort(a.begin(), a.end(), [](const FrameRange& x, const FrameRange& y) { return x.first < y.first; });
    return a;
}

std::vector<ReportFact> CarFacts(const Description& d) {
    const std::pair<const std::string*, const char*> fields[] = {
        {&d.car_model, "Автомобиль: Модель"},
        {&d.year, "Автомобиль: Год"},
        {&d.mileage, "Автомобиль: Пробег"},
        {&d.engine_model, "Двигатель: Модель"},
        {&d.engine_type, "Двигатель: Тип двигателя"},
        {&d.cylinders, "Двигатель: Число цилиндров"},
        {&d.transmission_model, "Трансмиссия: Модель"},
        {&d.gearbox, "Трансмиссия: КПП"},
        {&d.drive, "Трансмиссия: Привод"},
        {&d.additional, "Дополнительное описание"},
        {&d.reasons, "Причины проведения диагностики"}};
    std::vector<ReportFact> facts;
    for (const auto& [text, label] : fields)
        facts.push_back({label, text->find_first_not_of(" \t\r\n") != std::string::npos ? *text : "—"});
    return facts;
}

std::vector<ReportFact> UnitFacts(const Writer& w, const UnitSettings& u) {
    auto setting = [](const char* what, const char* key, int value) {
        return std::string(what) + " (" + key + " = " + std::to_string(value) + ")";
    };
    const std::string temperature = u.Temperature == 1 ? "прямая" : "обратная";
    const bool volts = w.Unit(9) == "В";
    return {
        {setting("Впуск", "Vozduh", u.Vozduh), w.Name(5)},
        {setting("Характеристика ОЖ", "Temperature", u.Temperature), temperature},
        {setting("Коррекция", "Korr", u.Korr), volts ? "в вольтах" : "в процентах"},
        {setting("Клапан ХХ", "KHH", u.KHH), w.Unit(3) == "%" ? "% от 255" : "шаги"},
        {setting("Дроссельная заслонка", "DZ", u.DZ), w.Unit(7) == "%." ? "проценты" : "градусы"},
    };
}

std::vector<ReportFact> Glance(const Writer& w, const DriveInput& in, const DriveFindings& d) {
    const int n = d.frames;
    std::vector<ReportFact> facts;
    facts.push_back({"Длина записи", Writer::Duration(n * kFramePeriodSeconds) + " (" + Writer::Frames(n) + " по " +
                                         w.Number(kFramePeriodSeconds, 3, 2) + " с)"});
    facts.push_back({"Первый кадр", w.ClockTime(in.frames.front().time_stamp)});
    facts.push_back({"Последний кадр", w.ClockTime(in.frames.back().time_stamp)});
    std::string gaps = d.gaps.empty() ? "нет" : std::to_string(d.gaps.size()) + ": ";
    for (std::size_t i = 0; i < d.gaps.size() && i < kListedRanges; ++i) {
        if (i > 0) gaps += ", ";
        gaps += "после кадра " + std::to_string(d.gaps[i].before) + " — " + Writer::Duration(d.gaps[i].seconds);
    }
    if (d.gaps.size() > kListedRanges) gaps += " и другие";
    facts.push_back({"Пропуски во времени", gaps});
    facts.push_back({"Кадров", std::to_string(n)});
    facts.push_back({"Плохих кадров в сеансе чтения",
                     in.run ? std::to_string(in.run->bad) + " из " + std::to_string(in.run->good + in.run->bad)
                            : "неизвестно: файл записи их не хранит"});
    facts.push_back({"Пройдено", w.Number(d.distance_km, 4, 1) + " км (скорость × " +
                                     w.Number(kFramePeriodSeconds, 3, 2) + " с по каждому кадру)"});
    const std::string constants = "оценка по постоянным PrFors = " + std::to_string(in.units.PrFors) +
                                  ", KolFors = " + std::to_string(in.units.KolFors) +
                                  ", ChastFors = " + std::to_string(in.units.ChastFors);
    std::string fuel = w.Number(d.fuel_litres, 4, 2) + " л";
    if (d.distance_km > 0)
        fuel += ", в среднем " + w.Number(d.fuel_litres / d.distance_km * 100, 3, 1) + " л/100 км";
    else
        fuel += "; машина не ехала, на 100 км не считается";
    facts.push_back({"Топливо", fuel + " (" + constants + ")"});
    facts.push_back({"Двигатель тёплый", Writer::FramesDuration(d.warm_frames)});
    facts.push_back({"Двигатель не прогрет", Writer::FramesDuration(n - d.warm_frames)});
    facts.push_back({"Холостой ход (дроссель закрыт, машина стоит)", Writer::FramesDuration(d.idle_frames)});
    facts.push_back({"В обратной связи", Writer::FramesDuration(d.closed_loop_frames)});
    facts.push_back({"Под нагрузкой (дроссель открыт, машина едет)", Writer::FramesDuration(d.load_frames)});
    return facts;
}

ReportObservation WarmUp(const Writer& w, const DriveFindings& d) {
    ReportObservation o;
    o.heading = "Прогрев";
    const std::string highest =
        "Наибольшая температура ОЖ — " + w.ValueText(6, d.coolant_max_frame) + " (кадр " +
        std::to_string(d.coolant_max_frame) + ")";
    const std::string warm_rule = "ОЖ выше " + w.Number(kWarmCoolant, 3, 0) + " °C и флаг " + w.FlagName(11, 1) + " погас";
    if (d.starts_warm)
        o.finding = "Запись начинается с тёплым двигателем (" + w.ValueText(6, 1) + " в кадре 1), прогрева в ней нет. " +
                    highest;
    else if (d.first_warm_frame)
        o.finding = "Двигатель прогрелся (" + warm_rule + ") через " +
                    Writer::FramesDuration(*d.first_warm_frame - 1) + ", к кадру " + std::to_string(*d.first_warm_frame) +
                    ". " + highest;
    else
        o.finding = "За запись двигатель не прогрелся: ни в одном кадре не было «" + warm_rule + "». " + highest;
    if (d.overheat.empty())
        o.finding += "; выше " + w.Number(kOverheatCoolant, 3, 0) + " °C не поднималась.";
    else
        o.finding += "; выше " + w.Number(kOverheatCoolant, 3, 0) + " °C — " + Writer::FramesDuration(d.overheat_frames) +
                     ": " + Writer::Ranges(d.overheat) + ".";
    if (!d.overheat.empty())
        o.may_point_to = "Работа выше " + w.Number(kOverheatCoolant, 3, 0) +
                         " °C может указывать на неполадку охлаждения (термостат, вентилятор, насос, уровень ОЖ) "
                         "или на неверные показания датчика ОЖ.";
    std::vector<FrameRange> marked = d.overheat;
    if (d.first_warm_frame && *d.first_warm_frame > 1) marked.insert(marked.begin(), {1, *d.first_warm_frame - 1});
    const FrameRange all{1, d.frames};
    o.plot = Writer::Plot(all, {w.Analogue(6, all), w.Flag(11, 1, all)}, marked);
    return o;
}

ReportObservation ClosedLoop(const Writer& w, const DriveFindings& d) {
    ReportObservation o;
    o.heading = "Обратная связь";
    if (d.warm_running_frames == 0) {
        o.finding = "Недостаточно данных: тёплой работы двигателя (" + w.FlagName(11, 1) + " погас, ОЖ выше " +
                    w.Number(kWarmCoolant, 3, 0) + " °C) в записи нет, а обратную связь судят только в ней.";
        return o;
    }
    o.finding = "В тёплой работе (" + Writer::FramesDuration(d.warm_running_frames) + ") флаг " + w.FlagName(11, 5) +
                " включён " + w.Percent(d.warm_closed_frames, d.warm_running_frames) + " времени; ";
    const std::string limit = w.Number(kLongStretchSeconds, 3, 0) + " с";
    if (d.open_long.empty()) {
        o.finding += "без обратной связи дольше " + limit + " тёплый двигатель не работал.";
    } else {
        o.finding += "без неё дольше " + limit + ": " + Writer::Ranges(d.open_long) + ".";
        o.may_point_to = "Долгая работа тёплого двигателя без обратной связи может указывать на неисправный кислородный "
                         "датчик или его подогрев, на неверный сигнал температуры ОЖ, или просто на долгую полную "
                         "нагрузку — сравните с положением дроссельной заслонки на графике.";
    }
    const FrameRange all{1, d.frames};
    o.plot = Writer::Plot(all, {w.Analogue(4, all), w.Analogue(7, all), w.Flag(11, 5, all)}, d.open_long);
    return o;
}

// The banks as the report names them, left first.
const char* const kBankNames[2] = {"левый ряд", "правый ряд"};
// The bit of flag byte 12 that says "Богатая" for each bank.
constexpr int kBankFlagBits[2] = {4, 5};

std::string LongStretchLimit(const Writer& w) { return w.Number(kLongStretchSeconds, 3, 0) + " с"; }

std::string MixtureSamplingNote(const Writer& w) {
    return "Кадр приходит раз в " + w.Number(kFramePeriodSeconds, 3, 2) +
           " с: переключения кислородного датчика (несколько в секунду) между кадрами не видны, и "
           "число переключений отчёт не называет. Доли «Богатая»/«Бедная» — доли выборок; участок на "
           "одной стороне — " + std::to_string(FramesFor(kLongStretchSeconds)) + " " +
           Writer::Plural(FramesFor(kLongStretchSeconds), "выборка", "выборки", "выборок") +
           " подряд без смены, чего при работающем датчике почти не бывает.";
}

// Only beside a bank that shows signs of life: two silent banks say nothing about the engine.
bool BankSeemsMissing(const DriveFindings& d, int bank) {
    return d.banks[bank].looks_absent() && !d.banks[1 - bank].looks_absent();
}

std::string MissingBankText(const Writer& w, int bank) {
    return std::string(kBankNames[bank]) + " — флаг " + w.FlagName(12, kBankFlagBits[bank]) +
           " всю обратную связь «Бедная» при байте "
           "коррекции 0 — возможно, у двигателя один ряд и этот флаг не используется";
}

// The bank's shares of rich and lean, its stretches on one side and its trim at the edge.
std::string BankText(const Writer& w, const MixtureBank& b, int bank) {
    const std::string limit = LongStretchLimit(w);
    std::string text = std::string(kBankNames[bank]) + " — «Богатая» " + w.Percent(b.rich_frames, b.closed_loop_frames) +
                       ", «Бедная» " + w.Percent(b.closed_loop_frames - b.rich_frames, b.closed_loop_frames);
    if (!b.stuck_rich.empty()) text += "; «Богатая» дольше " + limit + ": " + Writer::Ranges(b.stuck_rich);
    if (!b.stuck_lean.empty()) text += "; «Бедная» дольше " + limit + ": " + Writer::Ranges(b.stuck_lean);
    if (b.stuck_rich.empty() && b.stuck_lean.empty()) text += "; дольше " + limit + " на одной стороне не стояла";
    text += "; коррекция у края: " + Writer::Frames(b.trim_edge_frames) + " (" +
            w.Percent(b.trim_edge_frames, b.closed_loop_frames) + ")";
    if (!b.trim_edge_long.empty()) text += ", дольше " + limit + ": " + Writer::Ranges(b.trim_edge_long);
    return text;
}

// What the bank's long stretches may point to, appended to `hints`.
void AddBankHints(const MixtureBank& b, int bank, std::vector<std::string>& hints) {
    const std::string name = kBankNames[bank];
    if (!b.stuck_rich.empty())
        hints.push_back(name + " долго «Богатая» — на богатую смесь (давление топлива, "
                               "подтекающие форсунки) или на датчик, застывший на высоком напряжении");
    if (!b.stuck_lean.empty())
        hints.push_back(name + " долго «Бедная» — на подсос воздуха, низкое давление "
                               "топлива или на вялый, неисправный кислородный датчик");
    if (!b.trim_edge_long.empty())
        hints.push_back(name + " с коррекцией у края — на то, что блоку не хватает его "
                               "диапазона поправки (подсос воздуха, давление топлива, датчик воздуха)");
}

// The closed-loop flag, then each bank's flag and trim, leaving out a bank that seems missing.
ReportPlot MixturePlot(const Writer& w, const DriveFindings& d, const std::vector<FrameRange>& marked) {
    const FrameRange all{1, d.frames};
    std::vector<ReportSeries> series{w.Flag(11, 5, all)};
    for (int bank = 0; bank < 2; ++bank) {
        if (BankSeemsMissing(d, bank)) continue;
        series.push_back(w.Flag(12, kBankFlagBits[bank], all));
        series.push_back(w.Analogue(9 + bank, all));
    }
    return Writer::Plot(all, std::move(series), marked);
}

ReportObservation Mixture(const Writer& w, const DriveFindings& d) {
    ReportObservation o;
    o.heading = "Смесь";
    o.sampling_note = MixtureSamplingNote(w);
    if (d.banks[0].closed_loop_frames == 0) {
        o.finding = "Недостаточно данных: кадров с включённым флагом " + w.FlagName(11, 5) +
                    " при вращающемся двигателе в записи нет, а смесь судят только в обратной связи.";
        return o;
    }
    std::vector<std::string> hints;
    std::vector<FrameRange> marked;
    std::vector<std::string> parts;
    for (int bank = 0; bank < 2; ++bank) {
        const MixtureBank& b = d.banks[bank];
        if (BankSeemsMissing(d, bank)) {
            parts.push_back(MissingBankText(w, bank));
            continue;
        }
        parts.push_back(BankText(w, b, bank));
        AddBankHints(b, bank, hints);
        marked = Joined(Joined(Joined(marked, b.stuck_rich), b.stuck_lean), b.trim_edge_long);
    }
    o.finding = "В обратной связи (" + Writer::FramesDuration(d.banks[0].closed_loop_frames) + ", " +
                Writer::Frames(d.banks[0].closed_loop_frames) + "): ";
    for (std::size_t i = 0; i < parts.size(); ++i) o.finding += (i > 0 ? "; " : "") + parts[i];
    o.finding = Sentence(o.finding);
    if (!hints.empty()) {
        o.may_point_to = "Может указывать: ";
        for (std::size_t i = 0; i < hints.size(); ++i) o.may_point_to += (i > 0 ? "; " : "") + hints[i];
        o.may_point_to += ".";
    }
    o.plot = MixturePlot(w, d, marked);
    return o;
}

ReportObservation Idle(const Writer& w, const DriveFindings& d) {
    ReportObservation o;
    o.heading = "Холостой ход";
    const IdleFindings& idle = d.idle;
    const std::string what = "тёплого холостого хода (дроссель закрыт, машина стоит, двигатель тёплый)";
    if (!idle.enough) {
        o.finding = "Недостаточно данных: " + what + " в записи " + Writer::FramesDuration(idle.frames) + " (" +
                    Writer::Frames(idle.frames) + "), а для средних и разброса нужно не меньше " +
                    w.Number(kIdleMinimumSeconds / 60, 3, 0) + " мин.";
        return o;
    }
    o.sampling_note = "Среднее и разброс — по выборкам раз в " + w.Number(kFramePeriodSeconds, 3, 2) +
                      " с: колебания оборотов быстрее примерно " + w.Number(kHighestVisibleHz, 2, 2) +
                      " Гц в них не видны или видны искажёнными.";
    const std::string rpm = " " + w.Unit(4);
    o.finding = "Тёплый холостой ход — " + Writer::FramesDuration(idle.frames) + " (" + Writer::Frames(idle.frames) +
                "): частота вращения в среднем " + w.Number(idle.speed_mean, 4, 0) + rpm + ", разброс (СКО) " +
                w.Number(idle.speed_deviation, 3, 0) + rpm + ", от " + w.ValueText(4, idle.speed_min_frame) + " до " +
                w.ValueText(4, idle.speed_max_frame) + "; " + w.Name(3) + " в среднем " +
                w.MeanText(3, idle.valve_mean) + ", " + w.Name(5) + " " + w.MeanText(5, idle.intake_mean) +
                ", зажигание " + w.MeanText(2, idle.ignition_mean);
    o.finding = Sentence(o.finding);
    if (idle.uneven)
        o.may_point_to = "Разброс больше " + w.Number(kIdleSpreadShare * 100, 3, 0) +
                         " % среднего может указывать на неровный холостой ход: подсос воздуха, пропуски "
                         "зажигания, загрязнённый клапан ХХ или дроссельная заслонка.";
    const FrameRange window = w.Window(idle.stretches);
    o.plot = Writer::Plot(window, {w.Analogue(4, window), w.Analogue(3, window)}, idle.stretches);
    return o;
}

ReportObservation Knock(const Writer& w, const DriveFindings& d) {
    ReportObservation o;
    o.heading = "Детонация";
    o.sampling_note = "Детонация длится доли секунды, а флаг виден раз в " + w.Number(kFramePeriodSeconds, 3, 2) +
                      " с: короткие вспышки между кадрами запись не показывает.";
    const std::string flag = w.FlagName(11, 4);
    if (d.knock.empty()) {
        o.finding = "Флаг " + flag + " в записи не включался.";
        return o;
    }
    std::vector<FrameRange> ranges;
    int total = 0;
    for (const KnockStretch& k : d.knock) {
        ranges.push_back(k.range);
        total += k.range.length();
    }
    o.finding = "Флаг " + flag + " включался " + std::to_string(d.knock.size()) + " " +
                Writer::Plural(static_cast<long>(d.knock.size()), "раз", "раза", "раз") + ", всего " +
                Writer::FramesDuration(total) + ": ";
    const std::string rpm = " " + w.Unit(4);
    for (std::size_t i = 0; i < d.knock.size() && i < kListedRanges; ++i) {
        const KnockStretch& k = d.knock[i];
        o.finding += (i > 0 ? "; " : "") + Writer::Range(k.range) + " — частота вращения в среднем " +
                     w.Number(k.speed_mean, 4, 0) + rpm + ", до " + w.Number(k.speed_max, 4, 0) + rpm + ", " +
                     w.Name(5) + " " + w.MeanText(5, k.intake_mean);
    }
    if (d.knock.size() > kListedRanges) o.finding += " и другие";
    o.finding = Sentence(o.finding);
    o.may_point_to = "Может указывать на детонацию под нагрузкой (топливо с низким октановым числом, слишком раннее "
                     "зажигание, перегрев, нагар) или на помехи в цепи датчика детонации.";
    const FrameRange window = w.Window(ranges);
    o.plot = Writer::Plot(window, {w.Analogue(4, window), w.Analogue(5, window), w.Flag(11, 4, window)}, ranges);
    return o;
}

ReportObservation Enrichment(const Writer& w, const DriveFindings& d) {
    ReportObservation o;
    o.heading = "Обогащение";
    auto part = [&](const char* word, int bit, const std::vector<FrameRange>& ranges) {
        const std::string flag = word + w.FlagName(11, bit);
        if (ranges.empty()) return flag + " не включался";
        const auto longest = std::max_element(ranges.begin(), ranges.end(), [](const FrameRange& a, const FrameRange& b) {
            return a.length() < b.length();
        });
        return flag + " включался " + std::to_string(ranges.size()) + " " +
               Writer::Plural(static_cast<long>(ranges.size()), "раз", "раза", "раз") + ", всего " +
               Writer::FramesDuration(TotalFrames(ranges)) + ", самое долгое " + Writer::FramesDuration(longest->length()) +
               " (" + Writer::Range(*longest) + ")";
    };
    o.finding = part("Флаг ", 0, d.after_start) + "; " + part("флаг ", 6, d.extra_enrichment) + ".";
    const std::vector<FrameRange> marked = Joined(d.after_start, d.extra_enrichment);
    if (!marked.empty()) {
        const FrameRange window = w.Window(marked);
        o.plot = Writer::Plot(window, {w.Analogue(4, window), w.Flag(11, 0, window), w.Flag(11, 6, window)}, marked);
    }
    return o;
}

ReportObservation DataItself(const Writer& w, const DriveInput& in, const DriveFindings& d) {
    ReportObservation o;
    o.heading = "Данные записи";
    std::vector<std::string> parts;
    std::vector<std::string> hints;
    if (in.run)
        parts.push_back("плохих кадров в сеансе чтения " + std::to_string(in.run->bad) + " из " +
                        std::to_string(in.run->good + in.run->bad));
    else
        parts.push_back("плохие кадры неизвестны: файл записи их не хранит");
    if (d.gaps.empty()) {
        parts.push_back("пропусков во времени нет");
    } else {
        std::string gaps = "пропусков во времени " + std::to_string(d.gaps.size()) + " (соседние кадры дальше " +
                           w.Number(kGapPeriods * kFramePeriodSeconds, 3, 2) + " с): ";
        for (std::size_t i = 0; i < d.gaps.size() && i < kListedRanges; ++i)
            gaps += (i > 0 ? ", " : "") + std::string("после кадра ") + std::to_string(d.gaps[i].before) + " — " +
                    Writer::Duration(d.gaps[i].seconds);
        if (d.gaps.size() > kListedRanges) gaps += " и другие";
        parts.push_back(gaps);
        hints.push_back("пропуски — на паузы в чтении (кабель, разъём, порт)");
    }
    if (in.run && in.run->bad > 0) hints.push_back("плохие кадры — на помехи или плохой контакт в кабеле");
    const std::string coolant_rule = "ОЖ ниже " + w.Number(kCoolantLowest, 3, 0) + " °C или выше " +
                                     w.Number(kCoolantHighest, 3, 0) + " °C";
    const std::string injection_rule = "впрыск 0 мс при вращающемся двигателе и открытой дроссельной заслонке";
    const std::string speed_rule = "скорость выше " + std::to_string(kRoadSpeedHighest) + " км/ч";
    if (d.coolant_out.empty() && d.no_injection.empty() && d.speed_out.empty()) {
        parts.push_back("невозможных значений нет (" + coolant_rule + "; " + injection_rule + "; " + speed_rule + ")");
    } else {
        if (!d.coolant_out.empty()) {
            parts.push_back(coolant_rule + ": " + Writer::Ranges(d.coolant_out));
            hints.push_back("ОЖ вне характеристики — на обрыв или замыкание датчика ОЖ или его проводки");
        }
        if (!d.no_injection.empty()) parts.push_back(injection_rule + ": " + Writer::Ranges(d.no_injection));
        if (!d.speed_out.empty()) parts.push_back(speed_rule + ": " + Writer::Ranges(d.speed_out));
        if (!d.no_injection.empty() || !d.speed_out.empty())
            hints.push_back("невозможные впрыск или скорость — на искажённые кадры");
    }
    o.finding = "В записи: ";
    for (std::size_t i = 0; i < parts.size(); ++i) o.finding += (i > 0 ? "; " : "") + parts[i];
    o.finding = Sentence(o.finding);
    if (!hints.empty()) {
        o.may_point_to = "Может указывать: ";
        for (std::size_t i = 0; i < hints.size(); ++i) o.may_point_to += (i > 0 ? "; " : "") + hints[i];
        o.may_point_to += ".";
    }
    const std::vector<FrameRange> marked = Joined(Joined(d.coolant_out, d.no_injection), d.speed_out);
    if (!marked.empty()) {
        const FrameRange window = w.Window(marked);
        o.plot = Writer::Plot(window, {w.Analogue(6, window), w.Analogue(1, window), w.Analogue(8, window)}, marked);
    }
    return o;
}

}  // namespace

DriveReport AnalyseDrive(const DriveInput& input) {
    DriveReport report;
    report.title = "Отчёт о поездке";
    report.source = input.source;
    report.thresholds = ReportThresholds(input.locale.decimal_separator);
    if (input.frames.empty()) return report;

    Writer w(input);
    w.ReadBytes();
    const DriveFindings d = FindDrive(input.frames, input.units);
    report.car = CarFacts(input.description);
    report.glance = Glance(w, input, d);
    report.units_used = UnitFacts(w, input.units);
    const FrameRange all{1, d.frames};
    report.strip = Writer::Plot(all, {w.Analogue(4, all), w.Analogue(6, all), w.Analogue(8, all)}, {});
    report.limits = "Блок передаёт кадр раз в " + w.Number(kFramePeriodSeconds, 3, 2) +
                    " с (" + std::to_string(kFrameCells) + " ячейки по " +
                    w.Number(kCellMs, 3, 1) + " мс), поэтому запись показывает только то, что меняется медленнее "
                    "примерно " + w.Number(kHighestVisibleHz, 2, 2) +
                    " Гц (половина частоты кадров). Что быстрее — переключения кислородного датчика, короткая "
                    "детонация, рывки оборотов — между кадрами не видно, и отчёт этого не считает. Замечания — "
                    "наблюдения по записи, а не диагноз: «может указывать на» значит, что это стоит проверить.";
    report.observations = {WarmUp(w, d),     ClosedLoop(w, d), Mixture(w, d),          Idle(w, d),
                           Knock(w, d),      Enrichment(w, d), DataItself(w, input, d)};
    return report;
}

}  // namespace kestrovin
