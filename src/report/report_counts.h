// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The report's counts with their nouns (CountText): the form for exactly one is
// a text of the context "Report", every form for any other count one of
// "ReportPlural".
#include <string>

#include "platform/translation.h"

namespace kestrovin {

inline constexpr CountForms kFrameCount{"Report",
                                        KV_TEXT("Report", "%1 кадр"),
                                        "ReportPlural",
                                        KV_TEXT("ReportPlural", "%1 кадр"),
                                        KV_TEXT("ReportPlural", "%1 кадра"),
                                        KV_TEXT("ReportPlural", "%1 кадров")};
inline constexpr CountForms kSampleCount{"Report",
                                         KV_TEXT("Report", "%1 выборка"),
                                         "ReportPlural",
                                         KV_TEXT("ReportPlural", "%1 выборка"),
                                         KV_TEXT("ReportPlural", "%1 выборки"),
                                         KV_TEXT("ReportPlural", "%1 выборок")};
inline constexpr CountForms kTimesCount{"Report",
                                        KV_TEXT("Report", "%1 раз"),
                                        "ReportPlural",
                                        KV_TEXT("ReportPlural", "%1 раз"),
                                        KV_TEXT("ReportPlural", "%1 раза"),
                                        KV_TEXT("ReportPlural", "%1 раз")};
// The end of a list that names only its first stretches.
inline constexpr CountForms kMoreStretches{"Report",
                                           KV_TEXT("Report", "и ещё %1 участок"),
                                           "ReportPlural",
                                           KV_TEXT("ReportPlural", "и ещё %1 участок"),
                                           KV_TEXT("ReportPlural", "и ещё %1 участка"),
                                           KV_TEXT("ReportPlural", "и ещё %1 участков")};

}  // namespace kestrovin
