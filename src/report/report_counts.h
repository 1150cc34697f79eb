#pragma once
// A count with its noun, in the language the report is written in. Russian
// picks the noun's form by the count's last digits (1, 21, 101 take the first
// form; 2-4, 22-24 the second; 0, 5-20, 25-30 the third), English only by
// whether the count is one. So the form for exactly one is a text of the
// context "Report", and every form for any other count (the first form too,
// for 21, 31, ...) a text of the context "ReportPlural".
#include <string>

#include "platform/translation.h"

namespace kestrovin {

struct CountForms {
    const char* single;  // 1, context "Report"
    const char* one;     // 21, 31, 101, ...: context "ReportPlural", as the two below
    const char* few;     // 2-4, 22-24, ...
    const char* many;    // 0, 5-20, 25-30, ...
};

// The form for `n` with %1 replaced by n.
inline std::string CountText(long n, const CountForms& forms) {
    const long tens = n % 100;
    const long last = n % 10;
    std::string form;
    if (n == 1)
        form = Tr("Report", forms.single);
    else if (tens >= 11 && tens <= 14)
        form = Tr("ReportPlural", forms.many);
    else if (last == 1)
        form = Tr("ReportPlural", forms.one);
    else if (last >= 2 && last <= 4)
        form = Tr("ReportPlural", forms.few);
    else
        form = Tr("ReportPlural", forms.many);
    return Fill(form, {std::to_string(n)});
}

inline constexpr CountForms kFrameCount{KV_TEXT("Report", "%1 кадр"), KV_TEXT("ReportPlural", "%1 кадр"),
                                        KV_TEXT("ReportPlural", "%1 кадра"), KV_TEXT("ReportPlural", "%1 кадров")};
inline constexpr CountForms kSampleCount{KV_TEXT("Report", "%1 выборка"), KV_TEXT("ReportPlural", "%1 выборка"),
                                         KV_TEXT("ReportPlural", "%1 выборки"), KV_TEXT("ReportPlural", "%1 выборок")};
inline constexpr CountForms kTimesCount{KV_TEXT("Report", "%1 раз"), KV_TEXT("ReportPlural", "%1 раз"),
                                        KV_TEXT("ReportPlural", "%1 раза"), KV_TEXT("ReportPlural", "%1 раз")};
// The end of a list that names only its first stretches.
inline constexpr CountForms kMoreStretches{
    KV_TEXT("Report", "и ещё %1 участок"), KV_TEXT("ReportPlural", "и ещё %1 участок"),
    KV_TEXT("ReportPlural", "и ещё %1 участка"), KV_TEXT("ReportPlural", "и ещё %1 участков")};

}  // namespace kestrovin
