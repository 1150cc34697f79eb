// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "capture/synthetic_drive.h"
#include "report/drive_findings.h"
#include "report/drive_report.h"
#include "report/report_thresholds.h"

namespace kestrovin {
namespace {

// Turns frame bytes into a stored frame. The first analogue.size() bytes are copied, and bytes 11
// and 12 are split bit by bit from bit 0, so 0b0010'0000 in byte 11 sets flags11[5].
StoredFrame Stored(const FrameBytes& bytes, DateTime time_stamp) {
    StoredFrame frame;
    std::copy_n(bytes.begin(), frame.analogue.size(), frame.analogue.begin());
    for (int j = 0; j < 8; ++j) {
        frame.flags11[static_cast<std::size_t>(j)] = (bytes[10] >> j) & 1u;
        frame.flags12[static_cast<std::size_t>(j)] = (bytes[11] >> j) & 1u;
    }
    frame.time_stamp = time_stamp;
    return frame;
}

// Byte numbers start at 1 and bits at 0: SetBit(b, 11, 5, true) sets bit 5 of b[10].
void SetBit(FrameBytes& b, int byte, int bit, bool on) {
    auto& x = b[static_cast<std::size_t>(byte - 1)];
    x = static_cast<std::uint8_t>(on ? x | (1u << bit) : x & ~(1u << bit));
}

// Frames built from a warm engine idling in closed loop, one every frame
// period from 12:00:00; each stretch changes what it needs.
class Drive {
public:
    static FrameBytes WarmIdle() {
        FrameBytes b{};
        b[0] = 20;                     // 2.5 ms
        b[1] = 85;                     // 10 degrees
        b[2] = 100;                    // idle valve
        b[3] = 30;                     // 750 rpm
        b[4] = 50;                     // intake
        b[5] = CoolantByteFor(88);
        b[7] = 0;                      // standing
        b[8] = 128;                    // left trim 2.5 V
        b[9] = 128;                    // right trim
        SetBit(b, 11, 5, true);        // closed loop
        SetBit(b, 12, 1, true);        // throttle closed
        SetBit(b, 12, 7, true);
        return b;
    }

    // Appends count frames, each built from WarmIdle and then passed to change with its index
    // inside this stretch, counted from 0. The time stamp is a fraction of a day that counts every
    // frame already held, so stretches follow on. Findings number frames from 1, so after Add(10)
    // the next stretch begins at frame 11.
    Drive& Add(int count, const std::function<void(FrameBytes&, int)>& change = {}) {
        for (int i = 0; i < count; ++i) {
            FrameBytes b = WarmIdle();
            if (change) change(b, i);
            const double seconds = 12 * 3600 + static_cast<double>(frames.size()) * kFramePeriodSeconds;
            frames.push_back(Stored(b, seconds / 86400));
        }
        return *this;
    }

    // Runs the analysis with default unit settings.
    DriveFindings Find() const { return FindDrive(frames, UnitSettings{}); }

    std::vector<StoredFrame> frames;
};

// The left mixture flag switching every frame, as a sampled working sensor does.
void Switching(FrameBytes& b, int i) {
    SetBit(b, 12, 4, i % 2 == 0);
    SetBit(b, 12, 5, i % 2 == 1);
}

// Besides raising the speed, it clears the bit that WarmIdle sets for a closed throttle, so these
// frames do not count as idle.
void Driving(FrameBytes& b, int) {
    b[3] = 100;  // 2500 rpm
    b[6] = 40;
    b[7] = 80;
    SetBit(b, 12, 1, false);
}

// A named scenario: build makes the frames, and check tests what FindDrive finds in them.
struct Case {
    const char* name;
    std::function<Drive()> build;
    std::function<void(const DriveFindings&)> check;
};

// Frame counts of the report's time limits; the cases build stretches of exactly these counts and
// one frame short of them.
const int kLong = FramesFor(report_limit::kLongStretchSeconds);
const int kIdleMinimum = FramesFor(report_limit::kIdleMinimumSeconds);

// Built once, on the first call; INSTANTIATE below calls it for the count, and each test instance
// indexes it.
const std::vector<Case>& Cases() {
    static const std::vector<Case> cases{
        {"warm-up found after the cold start",
         [] {
             // Cold frames have bit 1 of byte 11 set and bit 5 cleared. The ten hot frames that
             // keep bit 1 do not count as warm, so warmth begins at 100 + 10 + 1 = 111 and spans
             // the last 50 frames.
             return Drive()
                 .Add(100, [](FrameBytes& b, int) {
                     b[5] = CoolantByteFor(40);
                     SetBit(b, 11, 1, true);
                     SetBit(b, 11, 5, false);
                 })
                 .Add(10, [](FrameBytes& b, int) { SetBit(b, 11, 1, true); })  // hot enough, flag still on
                 .Add(50);
         },
         [](const DriveFindings& d) {
             EXPECT_FALSE(d.starts_warm);
             EXPECT_EQ(d.first_warm_frame, 111);
             EXPECT_EQ(d.warm_frames, 50);
         }},
        {"a recording that starts warm",
         [] { return Drive().Add(30); },
         [](const DriveFindings& d) {
             EXPECT_TRUE(d.starts_warm);
             EXPECT_EQ(d.first_warm_frame, 1);
         }},
        {"overheat",
         [] { return Drive().Add(10).Add(5, [](FrameBytes& b, int) { b[5] = CoolantByteFor(105); }).Add(10); },
         [](const DriveFindings& d) {
             // Frames 11–15 run hot; all five are equal, and the maximum is reported at the first
             // of them, frame 11.
             EXPECT_EQ(d.overheat, (std::vector<FrameRange>{{11, 15}}));
             EXPECT_EQ(d.coolant_max_frame, 11);
         }},
        {"no overheat at 100 degrees",
         [] { return Drive().Add(10, [](FrameBytes& b, int) { b[5] = CoolantByteFor(100); }); },
         [](const DriveFindings& d) { EXPECT_TRUE(d.overheat.empty()); }},
        {"warm running that stays open loop",
         [] { return Drive().Add(10).Add(kLong, [](FrameBytes& b, int) { SetBit(b, 11, 5, false); }).Add(10); },
         [](const DriveFindings& d) {
             // Open loop from frame 11 for kLong frames is reported. The 10 closed frames on
             // either side give 20 warm closed frames out of 20 + kLong running ones.
             EXPECT_EQ(d.open_long, (std::vector<FrameRange>{{11, 10 + kLong}}));
             EXPECT_EQ(d.warm_closed_frames, 20);
             EXPECT_EQ(d.warm_running_frames, 20 + kLong);
         }},
        {"short openings of the loop",
         [] {
             // One frame short of kLong, the opening is not reported.
             return Drive().Add(10).Add(kLong - 1, [](FrameBytes& b, int) { SetBit(b, 11, 5, false); }).Add(10);
         },
         [](const DriveFindings& d) { EXPECT_TRUE(d.open_long.empty()); }},
        {"a bank that stays rich, the other switching",
         [] {
             // Bit 4 of byte 12 is forced on while bit 5 keeps alternating. Bank 0 sticks rich
             // from frame 41, and its rich count adds the 20 even frames of the first 40 to all
             // kLong frames; bank 1 still switches.
             return Drive().Add(40, Switching).Add(kLong, [](FrameBytes& b, int i) {
                 Switching(b, i);
                 SetBit(b, 12, 4, true);
             });
         },
         [](const DriveFindings& d) {
             EXPECT_EQ(d.banks[0].stuck_rich, (std::vector<FrameRange>{{41, 40 + kLong}}));
             EXPECT_TRUE(d.banks[0].stuck_lean.empty());
             EXPECT_EQ(d.banks[0].rich_frames, 20 + kLong);
             EXPECT_TRUE(d.banks[1].stuck_rich.empty() && d.banks[1].stuck_lean.empty());
         }},
        {"a rich stretch broken by open loop counts only closed loop",
         [] {
             // Three open-loop frames split the rich run into two closed-loop pieces of kLong − 5
             // frames each. Neither is long enough, and the open frames do not join them.
             return Drive()
                 .Add(kLong - 5, [](FrameBytes& b, int) { SetBit(b, 12, 4, true); })
                 .Add(3, [](FrameBytes& b, int) {
                     SetBit(b, 12, 4, true);
                     SetBit(b, 11, 5, false);
                 })
                 .Add(kLong - 5, [](FrameBytes& b, int) { SetBit(b, 12, 4, true); });
         },
         [](const DriveFindings& d) { EXPECT_TRUE(d.banks[0].stuck_rich.empty()); }},
        {"a single-bank engine: right bank lean with trim byte 0",
         [] {
             // Bit 5 is never set and trim byte 0 makes bank 1 look absent; a trim of 0 is also
             // not counted as a trim held at its end.
             return Drive().Add(60, [](FrameBytes& b, int i) {
                 Switching(b, i);
                 SetBit(b, 12, 5, false);
                 b[9] = 0;
             });
         },
         [](const DriveFindings& d) {
             EXPECT_TRUE(d.banks[1].looks_absent());
             EXPECT_FALSE(d.banks[0].looks_absent());
             EXPECT_EQ(d.banks[1].trim_edge_frames, 0);
         }},
        {"a lean bank with a trim is no missing bank",
         [] {
             // The same silent flag, but with the warm-idle trim of 128: bank 1 counts as present
             // and lean over all 60 frames.
             return Drive().Add(60, [](FrameBytes& b, int i) {
                 Switching(b, i);
                 SetBit(b, 12, 5, false);
             });
         },
         [](const DriveFindings& d) {
             EXPECT_FALSE(d.banks[1].looks_absent());
             EXPECT_EQ(d.banks[1].stuck_lean, (std::vector<FrameRange>{{1, 60}}));
         }},
        {"a trim held at its end",
         [] {
             // Trim byte 63 lies outside the range, so all kLong frames from frame 11 count and
             // form one long stretch.
             return Drive().Add(10, Switching).Add(kLong, [](FrameBytes& b, int i) {
                 Switching(b, i);
                 b[8] = 63;  // 1.23 V
             });
         },
         [](const DriveFindings& d) {
             EXPECT_EQ(d.banks[0].trim_edge_frames, kLong);
             EXPECT_EQ(d.banks[0].trim_edge_long, (std::vector<FrameRange>{{11, 10 + kLong}}));
         }},
        {"a trim just inside its range",
         [] {
             // Alternating 64 and 192 shows that both ends of the range count as inside it.
             return Drive().Add(kLong + 5, [](FrameBytes& b, int i) {
                 Switching(b, i);
                 b[8] = i % 2 == 0 ? 64 : 192;
             });
         },
         [](const DriveFindings& d) { EXPECT_EQ(d.banks[0].trim_edge_frames, 0); }},
        {"enough warm idle, uneven",
         [] {
             // Five driving frames come first, so the idle stretch starts at frame 6. Odd frames
             // hold 28 and even frames 32, which give 700 and 800 rpm at 25 rpm per byte unit (30
             // gives 750), hence a mean of 750 and a deviation of 50.
             return Drive().Add(5, Driving).Add(kIdleMinimum, [](FrameBytes& b, int i) { b[3] = i % 2 ? 28 : 32; });
         },
         [](const DriveFindings& d) {
             EXPECT_TRUE(d.idle.enough);
             EXPECT_EQ(d.idle.stretches, (std::vector<FrameRange>{{6, 5 + kIdleMinimum}}));
             EXPECT_DOUBLE_EQ(d.idle.speed_mean, 750);
             EXPECT_DOUBLE_EQ(d.idle.speed_deviation, 50);
             EXPECT_EQ(d.idle.speed_min, 700);
             EXPECT_EQ(d.idle.speed_max, 800);
             EXPECT_TRUE(d.idle.uneven);
         }},
        {"enough warm idle, steady",
         [] { return Drive().Add(kIdleMinimum, [](FrameBytes& b, int i) { b[3] = i % 2 ? 30 : 31; }); },
         [](const DriveFindings& d) {
             // Bytes 30 and 31 give 750 and 775 rpm, a spread small enough to count as steady.
             EXPECT_TRUE(d.idle.enough);
             EXPECT_FALSE(d.idle.uneven);
         }},
        {"too little warm idle",
         [] {
             // One frame short of warm idle. The driving and cold idle frames after it add
             // nothing, and with too little idle the speed is not called uneven.
             return Drive()
                 .Add(kIdleMinimum - 1)
                 .Add(50, Driving)
                 .Add(50, [](FrameBytes& b, int) { SetBit(b, 11, 1, true); });  // cold idle does not count
         },
         [](const DriveFindings& d) {
             EXPECT_EQ(d.idle.frames, kIdleMinimum - 1);
             EXPECT_FALSE(d.idle.enough);
             EXPECT_FALSE(d.idle.uneven);
         }},
        {"knock under load",
         [] {
             // Bit 4 of byte 11 is on over frames 11–13 at speed bytes 120, 140 and 160, which
             // gives one knock range with a mean of 3500 rpm.
             return Drive().Add(10, Driving).Add(3, [](FrameBytes& b, int i) {
                 Driving(b, i);
                 b[3] = static_cast<std::uint8_t>(120 + 20 * i);  // 3000, 3500, 4000 rpm
                 b[4] = 100;
                 SetBit(b, 11, 4, true);
             }).Add(10, Driving);
         },
         [](const DriveFindings& d) {
             ASSERT_EQ(d.knock.size(), 1u);
             EXPECT_EQ(d.knock[0].range, (FrameRange{11, 13}));
             EXPECT_DOUBLE_EQ(d.knock[0].speed_mean, 3500);
             EXPECT_EQ(d.knock[0].speed_max, 4000);
             EXPECT_EQ(d.knock[0].intake_mean, ExactNumber::Decimal(6515, 2));  // 100 x 0.6515 kPa
         }},
        {"no knock",
         [] { return Drive().Add(30, Driving); },
         [](const DriveFindings& d) { EXPECT_TRUE(d.knock.empty()); }},
        {"enrichment after start and additional enrichment",
         [] {
             // Bit 0 of byte 11 on frames 1–5 marks enrichment after start. Bit 6 on frames 16–17
             // and 21–24 gives two ranges because it is off on frames 18–20.
             return Drive()
                 .Add(5, [](FrameBytes& b, int) { SetBit(b, 11, 0, true); })
                 .Add(10)
                 .Add(2, [](FrameBytes& b, int) { SetBit(b, 11, 6, true); })
                 .Add(3)
                 .Add(4, [](FrameBytes& b, int) { SetBit(b, 11, 6, true); });
         },
         [](const DriveFindings& d) {
             EXPECT_EQ(d.after_start, (std::vector<FrameRange>{{1, 5}}));
             EXPECT_EQ(d.extra_enrichment, (std::vector<FrameRange>{{16, 17}, {21, 24}}));
         }},
        {"no enrichment",
         [] { return Drive().Add(20); },
         [](const DriveFindings& d) { EXPECT_TRUE(d.after_start.empty() && d.extra_enrichment.empty()); }},
        {"impossible values",
         [] {
             // Coolant bytes 14 and 245 on frames 1–3 form one out-of-range stretch, though they
             // fail at opposite ends. Byte 0 set to 0 with the throttle open gives frames 4–5, and
             // speed byte 251 gives frame 6.
             return Drive()
                 .Add(2, [](FrameBytes& b, int) { b[5] = 14; })   // below -40 degrees
                 .Add(1, [](FrameBytes& b, int) { b[5] = 245; })  // above 140 degrees
                 .Add(2, [](FrameBytes& b, int i) {
                     Driving(b, i);
                     b[0] = 0;
                 })
                 .Add(1, [](FrameBytes& b, int) { b[7] = 251; });
         },
         [](const DriveFindings& d) {
             EXPECT_EQ(d.coolant_out, (std::vector<FrameRange>{{1, 3}}));
             EXPECT_EQ(d.no_injection, (std::vector<FrameRange>{{4, 5}}));
             EXPECT_EQ(d.speed_out, (std::vector<FrameRange>{{6, 6}}));
         }},
        {"the ends of the ranges and a fuel cut are possible",
         [] {
             // The neighbouring values pass: coolant bytes 15 and 244, byte 0 set to 0 on frames
             // whose throttle bit is still set, and speed byte 250.
             return Drive()
                 .Add(1, [](FrameBytes& b, int) { b[5] = 15; })   // -40 degrees
                 .Add(1, [](FrameBytes& b, int) { b[5] = 244; })  // 131.8 degrees
                 .Add(2, [](FrameBytes& b, int) {                  // engine braking, throttle closed
                     b[0] = 0;
                     b[3] = 80;
                     b[7] = 250;
                 });
         },
         [](const DriveFindings& d) {
             EXPECT_TRUE(d.coolant_out.empty());
             EXPECT_TRUE(d.no_injection.empty());
             EXPECT_TRUE(d.speed_out.empty());
         }},
    };
    return cases;
}

class Observation : public ::testing::TestWithParam<std::size_t> {};

TEST_P(Observation, ShowsWhatTheFramesHold) {
    // SCOPED_TRACE adds the case name to every failure reported inside check.
    const Case& c = Cases()[GetParam()];
    SCOPED_TRACE(c.name);
    c.check(c.build().Find());
}

// One test instance per index of Cases().
INSTANTIATE_TEST_SUITE_P(Cases, Observation, ::testing::Range<std::size_t>(0, Cases().size()));

TEST(DriveFindings, DistanceAndFuelSumOverTheFrames) {
    Drive drive;
    drive.Add(100, [](FrameBytes& b, int) {
        b[0] = 40;   // 5 ms
        b[3] = 100;  // 2500 rpm
        b[7] = 90;   // km/h
    });
    const DriveFindings d = drive.Find();
    // Speed times elapsed time: 90 km/h over 100 frame periods, with seconds turned into hours.
    EXPECT_NEAR(d.distance_km, 90 * 100 * kFramePeriodSeconds / 3600, 1e-9);
    // 40 x 100 x 1 x 4 x 55 injections x 6.25e-6 l/h each.
    EXPECT_NEAR(d.fuel_litres, 40 * 100 * 4 * 55 * 6.25e-6 * 100 * kFramePeriodSeconds / 3600, 1e-9);
}

// A record file keeps only the time of day: the day turns where the time of
// day falls back.
TEST(DriveFindings, GapsAcrossMidnight) {
    std::vector<StoredFrame> frames;
    // Each time wraps modulo 86400 s and is rounded to a whole second, so the stamps fall back to
    // near zero after midnight.
    auto add = [&](double seconds_of_day) {
        frames.push_back(Stored(Drive::WarmIdle(), std::fmod(seconds_of_day, 86400) / 86400));
    };
    double t = 86400 - 5;
    for (int i = 0; i < 6; ++i, t += kFramePeriodSeconds) add(std::round(t));  // steady across midnight
    // Ten extra seconds before the seventh frame make the only gap, after frame 6.
    t += 10;
    add(std::round(t));                                                        // ten seconds lost
    t += kFramePeriodSeconds;
    add(std::round(t));
    const DriveFindings d = FindDrive(frames, UnitSettings{});
    ASSERT_EQ(d.gaps.size(), 1u);
    // The wrap is read as a new day, so the steady frames across midnight raise no gap, and the
    // jump after frame 6 measures about 11 s.
    EXPECT_EQ(d.gaps[0].before, 6);
    EXPECT_NEAR(d.gaps[0].seconds, 11, 1);

    DriveInput input;
    input.frames = frames;
    const DriveReport report = AnalyseDrive(input);
    ASSERT_GE(report.glance.size(), 4u);
    // Glance rows 1 and 2 show the times of the first and last frames, across midnight.
    EXPECT_EQ(report.glance[1].value, "23:59:55");
    EXPECT_EQ(report.glance[2].value, "0:00:14");
    EXPECT_NE(report.glance[3].value.find("после кадра 6"), std::string::npos);
}

TEST(DriveReport, TooLittleIdleGivesNoIdleFigures) {
    Drive drive;
    // With kIdleMinimum − 1 warm idle frames, the idle observation (the fourth of seven) reports
    // too little data, with no rpm figure and no plot.
    drive.Add(kIdleMinimum - 1);
    DriveInput input;
    input.frames = drive.frames;
    const DriveReport report = AnalyseDrive(input);
    ASSERT_EQ(report.observations.size(), 7u);
    const ReportObservation& idle = report.observations[3];
    EXPECT_EQ(idle.heading, "Холостой ход");
    EXPECT_EQ(idle.finding.rfind("Недостаточно данных: ", 0), 0u) << idle.finding;
    EXPECT_EQ(idle.finding.find("об/м"), std::string::npos) << idle.finding;
    EXPECT_FALSE(idle.plot.has_value());

    // One more frame reaches exactly kIdleMinimum, so the minimum is inclusive and the figures
    // appear; every frame is at 750 rpm, so the spread is 0.
    drive.Add(1);
    input.frames = drive.frames;
    const std::string enough = AnalyseDrive(input).observations[3].finding;
    EXPECT_NE(enough.find("в среднем 750 об/м, разброс (СКО) 0 об/м"), std::string::npos) << enough;
}

TEST(DriveReport, OneFrame) {
    Drive drive;
    drive.Add(1);
    DriveInput input;
    input.frames = drive.frames;
    // The run counts 1 and 2 show in the last observation as "2 из 3".
    input.run = RunCounts{1, 2};
    input.description.mileage = "?";  // whatever the user wrote is kept
    input.description.engine_model = "  ";
    const DriveReport report = AnalyseDrive(input);
    ASSERT_EQ(report.car.size(), 11u);
    EXPECT_EQ(report.car[2].label, "Автомобиль: Пробег");
    EXPECT_EQ(report.car[2].value, "?");
    // car[3] shows a dash for the blank engine model.
    EXPECT_EQ(report.car[3].value, "—");
    EXPECT_EQ(report.strip.series.size(), 3u);
    // The strip holds three series; the first is engine speed, 750 rpm from the single idle frame.
    EXPECT_EQ(report.strip.series[0].name, "Частота вращения");
    EXPECT_EQ(report.strip.series[0].unit, "об/м");
    EXPECT_EQ(report.strip.series[0].values, std::vector<double>{750});
    EXPECT_EQ(report.observations.size(), 7u);
    EXPECT_NE(report.observations[6].finding.find("плохих кадров в сеансе чтения 2 из 3"), std::string::npos);
    // Every threshold from ReportThresholds is listed.
    EXPECT_EQ(report.thresholds.size(), ReportThresholds().size());
}

TEST(DriveReport, MixtureNeverCountsSwitches) {
    Drive drive;
    // Bank 0 alternates, while bank 1 never flags and has trim 0, as in the single-bank case
    // above.
    drive.Add(60, [](FrameBytes& b, int i) {
        Switching(b, i);
        SetBit(b, 12, 5, false);
        b[9] = 0;
    });
    DriveInput input;
    input.frames = drive.frames;
    input.locale.decimal_separator = ".";
    const ReportObservation mixture = AnalyseDrive(input).observations[2];
    // Bank 0 is rich on the 30 even frames of 60, hence 50 %. With "." as the separator, the
    // sampling note prints 1.34 with a point, and no count of switches appears in the finding.
    EXPECT_NE(mixture.finding.find("«Богатая» 50 %"), std::string::npos) << mixture.finding;
    EXPECT_NE(mixture.finding.find("возможно, у двигателя один ряд"), std::string::npos) << mixture.finding;
    EXPECT_NE(mixture.sampling_note.find("1.34 с"), std::string::npos) << mixture.sampling_note;
    EXPECT_EQ(mixture.finding.find("переключ"), std::string::npos) << mixture.finding;

    // With both banks silent, neither is taken for a missing one.
    for (StoredFrame& frame : drive.frames) {
        frame.flags12[4] = 0;
        frame.analogue[8] = 0;
    }
    input.frames = drive.frames;
    const std::string silent = AnalyseDrive(input).observations[2].finding;
    EXPECT_EQ(silent.find("один ряд"), std::string::npos) << silent;
    EXPECT_NE(silent.find("«Бедная» дольше 30 с: кадры 1–60"), std::string::npos) << silent;
}

TEST(DriveReport, SyntheticDrive) {
    std::vector<StoredFrame> frames;
    // Time stamps start at midnight and step one frame period each.
    for (long i = 0; i < 1000; ++i) frames.push_back(Stored(SyntheticDriveFrame(i), (i * kFramePeriodSeconds) / 86400));
    const DriveFindings d = FindDrive(frames, UnitSettings{});
    ASSERT_TRUE(d.first_warm_frame.has_value());
    // Time before the first warm frame, in minutes, must fall between 5 and 7.
    const double warm_minutes = (*d.first_warm_frame - 1) * kFramePeriodSeconds / 60;
    EXPECT_GT(warm_minutes, 5);
    EXPECT_LT(warm_minutes, 7);
    EXPECT_TRUE(d.idle.enough);
    EXPECT_FALSE(d.idle.uneven);
    EXPECT_TRUE(d.knock.empty());
    EXPECT_TRUE(d.gaps.empty());
    // The synthetic drive keeps bank 1 silent, so it looks absent, while bank 0 sticks neither
    // rich nor lean.
    EXPECT_TRUE(d.banks[1].looks_absent());
    EXPECT_TRUE(d.banks[0].stuck_rich.empty() && d.banks[0].stuck_lean.empty());
    EXPECT_TRUE(d.coolant_out.empty() && d.no_injection.empty() && d.speed_out.empty());

    DriveInput input;
    input.frames = frames;
    const DriveReport report = AnalyseDrive(input);
    ASSERT_EQ(report.observations.size(), 7u);
    // No observation may lack data, and every plotted series must hold values.
    for (const ReportObservation& o : report.observations) {
        EXPECT_EQ(o.finding.find("Недостаточно данных"), std::string::npos) << o.heading << ": " << o.finding;
        if (o.plot) {
            for (const ReportSeries& s : o.plot->series) EXPECT_FALSE(s.values.empty()) << o.heading;
        }
    }
}

}  // namespace
}  // namespace kestrovin
