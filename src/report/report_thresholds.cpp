// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/report_thresholds.h"

#include <cmath>

#include "params/number_format.h"
#include "platform/translation.h"
#include "report/report_counts.h"

namespace kestrovin {

// Gets the frame count by dividing by the frame period (about 1.3366 s) and rounding up, after
// taking off 1e-9 so that a quotient a hair above a whole number does not gain an extra frame; for
// example 30 s gives 22.45 and so 23 frames, and 120 s gives 89.78 and so 90.
int FramesFor(double seconds) { return static_cast<int>(std::ceil(seconds / kFramePeriodSeconds - 1e-9)); }

// Each row holds four texts in the same order: the name, the rule with its numbers filled in, why
// the rule holds, and where the figure comes from.
std::vector<ReportThreshold> ReportThresholds(const std::string& decimal_separator) {
    using namespace report_limit;
    // Every figure in the table goes through this one formatter, so the caller's separator and the
    // given number of decimals apply throughout.
    auto number = [&](double value, int decimals) { return FormatPD(value, 6, decimals, decimal_separator); };
    // The template is translated before the value is put in, so the translation still contains the
    // placeholder.
    auto seconds = [&](const std::string& value) { return Fill(Tr("Report", "%1 с"), {value}); };
    // Writes a duration both in seconds and in frames; for the 30 s rows this gives 30 seconds and
    // 23 frames, counted with FramesFor.
    auto stretch = [&](double s) {
        return Fill(Tr("Report", "%1 с (%2 подряд)"), {number(s, 0), CountText(FramesFor(s), kFrameCount)});
    };
    // The frame period with four decimals, which is 1,3366 with the default separator; several
    // rows' texts reuse it.
    const std::string period = seconds(number(kFramePeriodSeconds, 4));
    const std::string warm = number(kWarmCoolant, 0);
    // These two texts are shared by both trim rows (volts and percent), so the two rows always
    // read the same.
    const std::string trim_rule = Tr("Report", "Правило программы: метки коррекции («плохо») в окне графиков.");
    const std::string trim_reason = Tr("Report", "У края диапазона блоку почти некуда поправлять смесь.");
    // Shared by the open-loop row and the trim-at-its-end row, which both rest on the frame
    // period.
    const std::string transients =
        Fill(Tr("Report", "Поведение двигателя: переходные режимы длятся секунды; период кадра %1."), {period});
    // 120 s divided by 60 and written with no decimals gives 2 minutes; the frame count for the
    // same span is 90.
    const std::string idle_minutes = number(kIdleMinimumSeconds / 60, 0);
    const long idle_frames = FramesFor(kIdleMinimumSeconds);
    // Rows come in a fixed order, and each number is filled into a translated template. The gap
    // row multiplies kGapPeriods by the period, so 2 × 1.3366 is written to two decimals as 2,67
    // s. The warm-engine row and the percent-trim row both use the same `warm` text, so both quote
    // the same coolant figure.
    return {
        {Tr("Report", "Тёплый двигатель"),
         Fill(Tr("Report", "ОЖ выше %1 °C и флаг 11.1 «Холодный двиг.» = «Нет»"), {warm}),
         Tr("Report", "Ниже этой температуры блок ещё ведёт прогрев; флаг холодного двигателя должен погаснуть раньше."),
         Fill(Tr("Report", "Правило программы: стрелка ОЖ на приборной панели зеленеет выше %1 °C, метки коррекции "
                           "судят только выше %1 °C."),
              {warm})},
        {Tr("Report", "Перегрев"), Fill(Tr("Report", "ОЖ выше %1 °C"), {number(kOverheatCoolant, 0)}),
         Tr("Report", "Выше этой температуры двигатель работает горячее, чем держит исправный термостат."),
         Fill(Tr("Report", "Правило программы: стрелка ОЖ на приборной панели краснеет выше %1 °C."),
              {number(kOverheatCoolant, 0)})},
        {Tr("Report", "Долго без обратной связи"), stretch(kLongStretchSeconds),
         Tr("Report", "Блок размыкает обратную связь на секунды (полный дроссель, торможение двигателем); тёплый "
                      "двигатель, работающий без неё дольше, уже не в переходном режиме."),
         transients},
        {Tr("Report", "Смесь на одной стороне"), stretch(kLongStretchSeconds),
         Fill(Tr("Report", "Исправный кислородный датчик в обратной связи переключается много раз за %1 с; столько "
                           "выборок подряд на одной стороне — не случайность выборки."),
              {number(kLongStretchSeconds, 0)}),
         Tr("Report", "Опубликованная сервисная проверка кислородного датчика: несколько переключений за 10 с при "
                      "2500 об/м.")},
        {Tr("Report", "Коррекция у края (В)"),
         Fill(Tr("Report", "ниже %1 В или выше %2 В (байт меньше 64 или больше 192; байт 0 — нет ряда)"),
              {number(kTrimLowestVolts, 2), number(kTrimHighestVolts, 2)}),
         trim_reason, trim_rule},
        {Tr("Report", "Коррекция у края (%)"),
         Fill(Tr("Report", "дальше ±%1 % при вращающемся двигателе и ОЖ выше %2 °C"), {number(kTrimPercent, 0), warm}),
         trim_reason, trim_rule},
        {Tr("Report", "Долго у края коррекции"), stretch(kLongStretchSeconds),
         Tr("Report", "На резкой смене нагрузки коррекция касается края на миг; столько времени у края значит, что "
                      "блок не справляется со смесью в своём диапазоне."),
         transients},
        {Tr("Report", "Наименьший холостой ход"),
         Fill(Tr("Report", "%1 мин (%2) тёплого холостого хода"), {idle_minutes, CountText(idle_frames, kFrameCount)}),
         Fill(Tr("Report", "Среднее и разброс по меньшему числу выборок ненадёжны: за %1 мин набирается %2 (среднее "
                           "точнее десятой доли разброса), и медленные качания регулятора холостого хода (десятки "
                           "секунд) видны несколько раз."),
              {idle_minutes, CountText(idle_frames, kSampleCount)}),
         Fill(Tr("Report", "Период кадра %1 (одна выборка на кадр)."), {period})},
        {Tr("Report", "Неровный холостой ход"),
         Fill(Tr("Report", "разброс (СКО) частоты вращения больше %1 % её среднего"), {number(kIdleSpreadShare * 100, 0)}),
         Tr("Report", "На холостом ходу 700–800 об/м это 35–40 об/м — больше шага байта (25 об/м), так что шаг байта "
                      "сам порога не достигает."),
         Tr("Report", "Запись самого двигателя: его собственное среднее на холостом ходу.")},
        {Tr("Report", "Пропуск во времени"),
         Fill(Tr("Report", "соседние кадры дальше %1 периодов кадра (%2)"),
              {number(kGapPeriods, 0), seconds(number(kGapPeriods * kFramePeriodSeconds, 2))}),
         Fill(Tr("Report", "Кадры идут через %1; файл хранит целые секунды, так что и ровная запись даёт 1 или 2 с; "
                           "больший разрыв значит, что кадры не записаны."),
              {period}),
         Fill(Tr("Report", "Период кадра: %1 ячейки по %2 мс."), {std::to_string(kFrameCells), number(kCellMs, 1)})},
        {Tr("Report", "ОЖ вне характеристики"),
         Fill(Tr("Report", "ниже %1 °C или выше %2 °C"), {number(kCoolantLowest, 0), number(kCoolantHighest, 0)}),
         Tr("Report", "За этими концами характеристики датчика лежат только показания оборванного или замкнутого "
                      "датчика."),
         Fill(Tr("Report", "Характеристика датчика ОЖ программы: %1 °C у байта 15, выше %2 °C лишь крайние байты, где "
                           "шаг почти 10 °C."),
              {number(kCoolantLowest, 0), number(kCoolantHighest, 0)})},
        {Tr("Report", "Скорость выше возможной"),
         Fill(Tr("Report", "выше %1 км/ч"), {std::to_string(kRoadSpeedHighest)}),
         Tr("Report", "Так быстро не ездит ни одна машина с таким блоком; 251–255 — край байта."),
         Fill(Tr("Report", "Опубликованные наибольшие скорости машин с такими блоками (все ниже %1 км/ч)."),
              {std::to_string(kRoadSpeedHighest)})},
        {Tr("Report", "Нет впрыска при открытом дросселе"),
         Tr("Report", "впрыск 0 мс при вращающемся двигателе и открытом дросселе (12.1 «Откр»)"),
         Tr("Report", "Топливо блок отключает только при торможении двигателем, с закрытым дросселем."),
         Tr("Report", "Поведение двигателя: отключение топлива при торможении двигателем.")},
    };
}

}  // namespace kestrovin
