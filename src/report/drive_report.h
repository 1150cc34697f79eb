// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A drive report: what a recording says about the engine, as texts and as
// series ready to draw. AnalyseDrive builds it in plain C++; report_pages.h
// draws it as a self-contained HTML page or as a PDF (QtGui only).
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "files/description.h"
#include "params/unit_settings.h"
#include "platform/locale_format.h"
#include "record/frame_store.h"

namespace kestrovin {

// One curve over the frames of its plot, one value per frame.
struct ReportSeries {
    std::string name;            // the parameter's short name in the language set: "Частота вращения"
    std::string unit;            // "об/м", in the language set too; empty for a flag
    std::vector<double> values;  // one per frame, in order
    double bottom = 0;           // the value axis
    double top = 1;
    bool is_flag = false;        // values 0 or 1, drawn as steps and labelled with the two words
    std::string on_word;         // the flag's word for 1 ("Вкл", "Богатая", ...)
    std::string off_word;        // and for 0
};

// A small plot: the series in bands one above the other over one frame axis
// that carries the program's frame numbers, so the user finds them there.
struct ReportPlot {
    int first_frame = 1;                      // the frame number of values[0] of every series
    std::vector<ReportSeries> series;         // all of the same length
    std::vector<std::pair<int, int>> marked;  // frame ranges [from, to] the text speaks of, shaded
};

struct ReportFact {
    std::string label;
    std::string value;
};

struct ReportObservation {
    std::string heading;
    std::string finding;        // one plain sentence of what was seen, with its figures,
                                // or why there is not enough data to say
    std::string may_point_to;   // careful words ("может указывать на"); empty when nothing stands out
    std::string sampling_note;  // where the frame period limits what the recording can show; may be empty
    std::optional<ReportPlot> plot;
};

// A number the report judges by, with why it is that number and where it comes from.
struct ReportThreshold {
    std::string name;    // as the report and the README call it
    std::string value;   // with its unit
    std::string reason;
    std::string source;  // a published service range, the program's own rule, or the engine's own recording
};

struct DriveReport {
    std::string title;                    // "Отчёт о поездке"
    std::string source;                   // the file's name, or that the recording is the one in memory
    std::vector<ReportFact> car;          // the description's fields with their labels
    std::vector<ReportFact> glance;       // the drive at a glance: length, clock times, frames, distance, fuel, ...
    std::vector<ReportFact> units_used;   // the unit settings that change what a byte means
    ReportPlot strip;                     // engine speed, coolant temperature, road speed over the whole drive
    std::string limits;                   // what the frame period lets the recording show, and what not
    std::vector<ReportObservation> observations;
    std::vector<ReportThreshold> thresholds;  // every number the observations use
};

// How the reading run that made the recording went, when the program knows it.
struct RunCounts {
    long good = 0;
    long bad = 0;
};

struct DriveInput {
    std::span<const StoredFrame> frames;  // frames 1..N in order
    Description description;
    UnitSettings units;
    LocaleFormat locale;
    std::optional<RunCounts> run;  // absent for a file: the file does not keep it
    std::string source;            // shown as the report's source
};

// The report of a recording; at least one frame.
DriveReport AnalyseDrive(const DriveInput& input);

}  // namespace kestrovin
