// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/cli_commands.h"
#include "cli/ports_command.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>

#include "capture/edge_list.h"
#include "capture/frame_encoder.h"
#include "capture/port_opener.h"
#include "capture/synthetic_drive.h"
#include "cli/record_command.h"
#include "cli/timing_check_command.h"
#include "files/record_file.h"
#include "platform/atomic_file.h"
#include "platform/settings_path.h"
#include "support/plugin_folder.h"
#include "support/shared_data.h"
#include "support/temp_path.h"

#ifdef KESTROVIN_WITH_PLOT
#include <QImage>
#endif

namespace kestrovin {
namespace {

struct Result {
    int status;
    std::string out;
    std::string err;
};

Result RunCli(const std::vector<std::string>& args, const std::string& input = "") {
    std::istringstream in(input);
    std::ostringstream out;
    std::ostringstream err;
    // Runs the command line entirely in memory: `input` stands in for stdin, and the decimal comma
    // with the H:mm:ss time format is what lets the tests below compare printed numbers such as
    // "80,0" exactly.
    const int status = cli::Run(args, in, out, err, LocaleFormat{",", "H:mm:ss"});
    return {status, out.str(), err.str()};
}

// Splits on '\n' with getline, so a text that ends in a newline gives no empty last element, and
// an empty text gives an empty vector.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Runs `record` on the simulator with a manual clock, so frames come at once.
Result RecordSimulated(const std::vector<std::string>& args, SimulatorOptions simulator, const LocaleFormat& locale = {}) {
    // The same clock is handed to both the opener and the command, so the simulator and the
    // recorder share one notion of time.
    ManualClock clock;
    PortOpener opener(clock, {}, std::move(simulator));
    std::ostringstream out;
    std::ostringstream err;
    const int status = cli::Record(args, out, err, locale, opener, clock);
    return {status, out.str(), err.str()};
}

// Replays the shared real-drive frames instead of generated ones, so tests can compare what was
// written with `simulator.replay` byte for byte.
SimulatorOptions RealDriveReplay() {
    SimulatorOptions simulator;
    simulator.replay = testing::RealDriveFrames();
    return simulator;
}

// Gives each test its own input file named after the test, so tests in one process never share a
// file. Only `path_` is removed on teardown; files derived from it are removed by the tests
// themselves.
class CliTest : public ::testing::Test {
protected:
    void SetUp() override {
        path_ = testing::ProcessTempPath("cli-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                                         ".csv")
                    .string();
    }
    void TearDown() override { std::filesystem::remove(path_); }
    std::string path_;
};

TEST_F(CliTest, SheetPrintsTwentyEightRowsPerFrame) {
    // The first line is a header and is skipped, leaving two frames; PrFors, KolFors and ChastFors
    // below feed the consumption rows 23 and 24.
    WriteFileAtomically(path_, "b1;b2;b3;b4;b5;b6;b7;b8;b9;b10;b11;b12\r\n80;0;0;120;0;228;0;60;0;0;0;0\r\n1;2;3;4;5;6;7;8;9;10;11;12\r\n");
    const Result r = RunCli({"sheet", "--frames", path_, "--set", "PrFors=55", "--set", "KolFors=4", "--set", "ChastFors=2"});
    ASSERT_EQ(r.status, 0) << r.err;
    const auto lines = Lines(r.out);
    // Two frames of 28 rows each give 56 lines; row 26 of frame 2 sits at index 28 + 26.
    ASSERT_EQ(lines.size(), 56u);
    EXPECT_EQ(lines[6], "1\t6\t6.А  Темпер. ОЖ(Прям.):\t80,0 град.С");
    EXPECT_EQ(lines[23], "1\t23\tПрибл.расход л/час:\t26,40");
    EXPECT_EQ(lines[24], "1\t24\tПрибл.расход л/100:\t44,0");
    EXPECT_EQ(lines[26], "1\t26\tКадр/Всего:\t1 / 2");
    EXPECT_EQ(lines[28 + 26], "2\t26\tКадр/Всего:\t2 / 2");
}

TEST_F(CliTest, SetChangesTheUnits) {
    WriteFileAtomically(path_, "header\n0;0;0;0;255;0;0;0;0;0;0;0\n");
    const Result r = RunCli({"sheet", "--frames", path_, "--set", "Vozduh=6", "--set", "Temperature=2"});
    ASSERT_EQ(r.status, 0) << r.err;
    const auto lines = Lines(r.out);
    EXPECT_EQ(lines[5], "1\t5\t5.А  VAF, В:\t5,00 В");
    EXPECT_EQ(lines[6], "1\t6\t6.А  Темпер. ОЖ(Обр.):\t240,0 град.С");
}

TEST_F(CliTest, BadInputExitsWithStatusTwoAndNamesThePlace) {
    WriteFileAtomically(path_, "header\n1;2;3;4;5;6;7;8;9;10;11;12\n1;2;3;4;5;6;7;8;9;10;11;256\n");
    struct Case {
        std::vector<std::string> args;
        std::string input;
        std::string named;
    };
    for (const Case& c : {Case{{"sheet", "--frames", path_}, "", path_ + ":3:"},
                          Case{{"sheet", "--frames", path_ + ".missing"}, "", ".missing"},
                          Case{{"sheet", "--frames", path_, "--set", "Colour=3"}, "", "Colour"},
                          Case{{"sheet", "--frames", path_, "--set", "KHH=two"}, "", "KHH"},
                          Case{{"sheet"}, "", "--frames"},
                          Case{{"frobnicate"}, "", "frobnicate"},
                          Case{{}, "", "--help"},
                          Case{{"decode"}, "0:13 1:2\n0:13 x\n", "stdin:2:"},
                          Case{{"decode"}, "2:13\n", "stdin:1:"}}) {
        const Result r = RunCli(c.args, c.input);
        EXPECT_EQ(r.status, 2) << c.named;
        EXPECT_NE(r.err.find(c.named), std::string::npos) << r.err;
        // Every input error is reported on exactly one stderr line.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << "one line: " << r.err;
    }
}

TEST_F(CliTest, GraphPrintsTheScaleThenRowAndValueOfEveryFrame) {
    // Frame 2: coolant 95 degrees (byte 233) and a trim of +19.84 % with the engine turning.
    WriteFileAtomically(path_, "header\n0;0;0;0;0;0;0;0;0;0;0;0\n0;0;0;40;0;233;0;0;255;0;0;0\n");
    // The last argument picks the parameter to graph. The output is a scale line first, then one
    // line per frame holding frame number, row and value.
    Result r = RunCli({"graph", "--frames", path_, "--set", "Korr=2", "9"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Lines(r.out), (std::vector<std::string>{"scale\t20%\t0%\t-20%", "1\t199\t-20,00%",
                                                      "2\t-1\t19,80% - плохо"}));
    r = RunCli({"graph", "--frames", path_, "17"});
    EXPECT_EQ(Lines(r.out)[0], "scale\tЗакр\t\tОткр");
    EXPECT_EQ(Lines(r.out)[1], "1\t198\tОткр.");
    // With DZ=5 the parameter is not shown, and every field prints as "-".
    r = RunCli({"graph", "--frames", path_, "--set", "DZ=5", "7"});
    EXPECT_EQ(Lines(r.out), (std::vector<std::string>{"scale\t-", "1\t-\t-", "2\t-\t-"}));
    // A parameter number of 23, a missing number and a non-number are all refused with status 2.
    for (const std::vector<std::string>& bad : {std::vector<std::string>{"graph", "--frames", path_, "23"},
                                                {"graph", "--frames", path_}, {"graph", "--frames", path_, "x"}}) {
        r = RunCli(bad);
        EXPECT_EQ(r.status, 2) << bad.back();
    }
}

#ifdef KESTROVIN_WITH_PLOT
TEST_F(CliTest, PlotWritesTheWindowsBitmap) {
    // Three all-zero frames, so the idle valve sits at its lowest row in every frame.
    WriteFileAtomically(path_, "header\n0;0;0;0;0;0;0;0;0;0;0;0\n0;0;0;0;0;0;0;0;0;0;0;0\n0;0;0;0;0;0;0;0;0;0;0;0\n");
    const std::string png = path_ + ".png";
    // Idle valve at 0 lies on row 199, drawn as series 1 (black).
    Result r = RunCli({"plot", "--frames", path_, "--series", "3", "--length", "3", "--marker", "1", "--out", png});
    ASSERT_EQ(r.status, 0) << r.err;
    const QImage plot(QString::fromStdString(png));
    std::filesystem::remove(png);
    // The expected image is 601 by 201 pixels; the checks below sample the background, the frame
    // border, the dotted grid (x 10 black, x 11 white on row 99), the marker column and the series
    // line.
    ASSERT_EQ(plot.size(), QSize(601, 201));
    EXPECT_EQ(plot.pixel(10, 10), qRgb(255, 255, 255)) << "standard background";
    EXPECT_EQ(plot.pixel(10, 0), qRgb(0, 0, 0)) << "frame";
    EXPECT_EQ(plot.pixel(10, 99), qRgb(0, 0, 0)) << "grid, dotted";
    EXPECT_EQ(plot.pixel(11, 99), qRgb(255, 255, 255));
    EXPECT_EQ(plot.pixel(300, 10), qRgb(0, 0, 0)) << "marker at offset 1 of 3";
    EXPECT_EQ(plot.pixel(300, 11), qRgb(255, 255, 255));
    EXPECT_EQ(plot.pixel(150, 198), qRgb(0, 0, 0)) << "series 1 black, 2 pixels wide on rows 198..199";
    // Each bad plot request (a length past the three frames, a start too late, a marker past the
    // length, an unknown series, no --out) must leave no image behind.
    for (const std::vector<std::string>& bad :
         {std::vector<std::string>{"plot", "--frames", path_, "--out", png, "--length", "4"},
          {"plot", "--frames", path_, "--out", png, "--start", "2"},
          {"plot", "--frames", path_, "--out", png, "--marker", "3"},
          {"plot", "--frames", path_, "--out", png, "--series", "1,99"},
          {"plot", "--frames", path_}}) {
        r = RunCli(bad);
        EXPECT_EQ(r.status, 2) << r.err;
        EXPECT_FALSE(std::filesystem::exists(png));
    }
}

TEST_F(CliTest, PlotRefusesACompareFileAsRecordRefusesIt) {
    WriteFileAtomically(path_, "header\n0;0;0;0;0;0;0;0;0;0;0;0\n0;0;0;0;0;0;0;0;0;0;0;0\n");
    const std::string png = path_ + ".png";
    const std::string record = path_ + ".kvr";
    // A real recording of three frames, used as the good file and as the source for the damaged
    // copy.
    ASSERT_EQ(RecordSimulated({"record", "COM50", "--frames", "3", "--out", record}, RealDriveReplay()).status, 0);
    std::string file;
    ASSERT_TRUE(ReadWholeFile(record, file));
    const std::string damaged = path_ + ".damaged.kvr";
    const std::string empty = path_ + ".empty.kvr";
    // The first 200 bytes of a record file stand for a damaged one.
    WriteFileAtomically(damaged, file.substr(0, 200));
    WriteFileAtomically(empty, "");
    // For every unreadable file, --compare must fail with the same status and the same stderr text
    // as reading it through --record, and no image may be written.
    for (const std::string& bad : {damaged, empty, path_, path_ + ".missing.kvr"}) {
        const Result as_record = RunCli({"plot", "--record", bad, "--out", png});
        const Result compared = RunCli({"plot", "--frames", path_, "--compare", bad, "--shift", "1", "--out", png});
        EXPECT_EQ(compared.status, 2) << bad;
        EXPECT_EQ(compared.status, as_record.status) << bad;
        EXPECT_EQ(compared.err, as_record.err);
        EXPECT_FALSE(std::filesystem::exists(png)) << bad;
    }
    // A shift needs a recording to shift.
    const Result alone = RunCli({"plot", "--frames", path_, "--shift", "1", "--out", png});
    EXPECT_EQ(alone.status, 2);
    EXPECT_NE(alone.err.find("--compare"), std::string::npos) << alone.err;
    EXPECT_FALSE(std::filesystem::exists(png));
    // A good one draws.
    EXPECT_EQ(RunCli({"plot", "--frames", path_, "--compare", record, "--shift", "-5", "--out", png}).status, 0);
    EXPECT_TRUE(std::filesystem::exists(png));
    for (const std::string& path : {png, record, damaged, empty}) std::filesystem::remove(path);
}
#endif

TEST(Cli, DecodeJudgesEveryList) {
    // Turns runs back into the "level:cells" text that decode reads, one line per list.
    auto line = [](const std::vector<EdgeRecord>& runs) {
        std::string text;
        for (const EdgeRecord& run : runs)
            text += (text.empty() ? "" : " ") + std::to_string(run.level) + ":" + std::to_string(run.cells);
        return text + "\n";
    };
    const Frame frame = MakeFrame({17, 113, 96, 45, 4, 228, 0, 60, 128, 0, 0, 146}, {0, 1});
    std::vector<EdgeRecord> long_list(331, EdgeRecord{1, 0});
    // The input is four lines: the encoded frame, an empty line, the list "0:14 1:2", and a list
    // of 331 empty runs. The expected output gives one verdict per line in that order, with bits
    // and bytes printed only for the good frame.
    const Result r = RunCli({"decode"}, line(EncodeEdgeList(frame)) + "\n0:14 1:2\n" + line(long_list));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "good\t010000000000\t17 113 96 45 4 228 0 60 128 0 0 146\nbad\nbad\nignored\n");
}

#ifdef KESTROVIN_CLI
// `decode < FOLDER` from a shell: an input that cannot be read is an input error.
TEST(Cli, DecodeOfAnUnreadableInputExitsWithStatusTwo) {
    const std::filesystem::path folder = testing::ProcessTempPath("decode-folder");
    std::filesystem::create_directories(folder);
    const std::string err_path = folder.string() + ".err";
    const int status = std::system((std::string(KESTROVIN_CLI) + " decode < '" + folder.string() + "' 2> '" + err_path + "'").c_str());
    std::string err;
    // The error file is read and both paths removed before the asserts, so a failed assert leaves
    // nothing behind.
    EXPECT_TRUE(ReadWholeFile(err_path, err));
    std::filesystem::remove(folder);
    std::filesystem::remove(err_path);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 2) << err;
    // rfind with position 0 tests that the text starts with the program name and place.
    EXPECT_EQ(err.rfind("kestrovin-cli: stdin:1: ", 0), 0u) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
}
#endif

TEST(Cli, HelpDocumentsEveryCommand) {
    const Result r = RunCli({"--help"});
    EXPECT_EQ(r.status, 0);
    // Each word, including the Russian exit-code note, must appear somewhere in the help text.
    for (const char* word : {"sheet", "--frames", "--set", "decode", "good", "ignored", "graph", "plot", "--marker", "--edges", "report",
                             "kestrovin-cli ports", "dialout", "код выхода 3"})
        EXPECT_NE(r.out.find(word), std::string::npos) << word;
}

TEST(Cli, PortsPrintsTheListOnePortALine) {
    struct Listing final : SerialPortOpener {
        // Open is never reached by the listing command, so it may return nothing.
        std::unique_ptr<SerialLine> Open(int /*port_number*/) override { return nullptr; }
        std::vector<PortEntry> ListPorts() const override {
            return {{1, "/dev/ttyS0", "", PortAccess::MayOpen},
                    {33, "/dev/ttyUSB0", "FTDI FT232R USB UART", PortAccess::NoPermission},
                    {42, "/dev/ttyACM1", "", PortAccess::Missing},
                    {50, kSimulatorDevice, "", PortAccess::MayOpen}};
        }
    } listing;
    std::ostringstream out;
    EXPECT_EQ(cli::ListPortsCommand({"ports"}, out, listing), 0);
    // Each port prints as COM plus its number, device, description and an access word;
    // kSimulatorDevice is shown as "simulator".
    EXPECT_EQ(out.str(), "COM1\t/dev/ttyS0\t\tok\n"
                         "COM33\t/dev/ttyUSB0\tFTDI FT232R USB UART\tno-permission\n"
                         "COM42\t/dev/ttyACM1\t\tmissing\n"
                         "COM50\tsimulator\t\tok\n");
    // The command itself lists this system's ports, the simulator last.
    const Result system = RunCli({"ports"});
    EXPECT_EQ(system.status, 0);
    // Only the tail is checked, since the ports before the simulator depend on the machine running
    // the test.
    EXPECT_TRUE(system.out.ends_with("COM50\tsimulator\t\tok\n")) << system.out;
    // The ports command takes no further argument.
    EXPECT_EQ(RunCli({"ports", "COM1"}).status, 2);
}

// The port names of the command line's own settings file count for its ports,
// as the program's for the program's: COM5 mapped to a character device is listed.
TEST(Cli, PortsFollowTheOwnSettingsFilesPortNames) {
    // Writes into the real settings path of the running program and removes it again right after
    // the run, before any expectation can stop the test.
    const std::string settings = RunningProgramSettingsPath();
    std::filesystem::create_directories(std::filesystem::path(settings).parent_path());
    // The file maps COM5 to /dev/null, a character device present on the system.
    WriteFileAtomically(settings, "[Ports]\r\nCOM5=/dev/null\r\n");
    const Result listed = RunCli({"ports"});
    std::filesystem::remove(settings);
    EXPECT_NE(listed.out.find("COM5\t/dev/null\t"), std::string::npos) << listed.out;
}

TEST(Cli, RealDriveSheetCoversEveryFrame) {
    const Result r = RunCli({"sheet", "--frames", testing::SharedDataPath("real-drive.csv")});
    ASSERT_EQ(r.status, 0) << r.err;
    const auto frames = testing::RealDriveFrames();
    const auto lines = Lines(r.out);
    // Every frame of the shared table must appear, 28 lines each, and the last line must start
    // with the last frame number.
    ASSERT_EQ(lines.size(), frames.size() * 28);
    EXPECT_EQ(lines.back().substr(0, lines.back().find('\t')), std::to_string(frames.size()));
}


TEST_F(CliTest, RecordPrintsFramesAndWritesTheRawTable) {
    const SimulatorOptions simulator = RealDriveReplay();
    const Result r = RecordSimulated({"record", "COM50", "--frames", "10", "--out", path_}, simulator, LocaleFormat{",", "H:mm:ss"});
    ASSERT_EQ(r.status, 0) << r.err;
    const auto lines = Lines(r.out);
    // Thirteen lines are the port line, ten frame lines and two summary lines.
    ASSERT_EQ(lines.size(), 13u);
    EXPECT_EQ(lines[0].rfind("# COM50: ", 0), 0u) << lines[0];
    EXPECT_EQ(lines[lines.size() - 2], "# good 10, bad 0");
    // The second summary line counts framing, between, missed, no-grid and length failures; a
    // clean replay has none.
    EXPECT_EQ(lines.back(), "# framing 0, between 0, missed 0, no-grid 0, length 0");
    EXPECT_EQ(lines[1].substr(0, 2), "1\t");
    EXPECT_NE(lines[1].find("\t2,125 мс.\t"), std::string::npos) << lines[1];  // b1 = 17
    EXPECT_NE(lines[1].find("\t80,0 град.С\t"), std::string::npos) << lines[1];  // b6 = 228
    std::string written;
    ASSERT_TRUE(ReadWholeFile(path_, written));
    const auto frames = ParseRawFrames(written);
    // The raw table written by --out must hold exactly the first ten replayed frames.
    EXPECT_EQ(frames, std::vector<FrameBytes>(simulator.replay.begin(), simulator.replay.begin() + 10));
}

TEST_F(CliTest, RecordShowsBadFramesAndRefusesBadPorts) {
    SimulatorOptions simulator;
    // About half the frames are spoiled, so the run needs extra attempts to collect its 20 good
    // frames.
    simulator.bad_share = 0.5;
    const Result r = RecordSimulated({"record", "50", "--frames", "20"}, simulator);
    ASSERT_EQ(r.status, 0) << r.err;
    const auto lines = Lines(r.out);
    // Each spoiled frame prints as a single "bad" line.
    const long bad = std::count(lines.begin(), lines.end(), "bad");
    EXPECT_GT(bad, 3);
    // Besides the bad lines there are 23: the port line, 20 good frames and two summary lines.
    EXPECT_EQ(static_cast<long>(lines.size()) - bad, 23);
    EXPECT_EQ(lines[lines.size() - 2], "# good 20, bad " + std::to_string(bad));
    // The simulator spoils a stop cell: the frames are placed, and their framing fails.
    EXPECT_EQ(lines.back(), "# framing " + std::to_string(bad) + ", between 0, missed 0, no-grid 0, length 0");

    // Port 49 cannot be opened, so the command must return kExitCannotOpenPort and name the port.
    const Result closed = RecordSimulated({"record", "COM49"}, simulator);
    EXPECT_EQ(closed.status, cli::kExitCannotOpenPort);
    EXPECT_NE(closed.err.find("Ошибка открытия COM49"), std::string::npos);
    // A frame count of zero is not reported through the status: the command throws.
    EXPECT_THROW(RecordSimulated({"record", "COM50", "--frames", "0"}, simulator), std::invalid_argument);
}


TEST_F(CliTest, ReplayWithoutLoopEndsTheRecordAfterItsLastFrame) {
    SimulatorOptions simulator = RealDriveReplay();
    // Five frames without looping end the replay before the hundred frames asked for.
    simulator.replay.resize(5);
    simulator.loop = false;
    const Result r = RecordSimulated({"record", "COM50", "--frames", "100", "--out", path_}, simulator);
    ASSERT_EQ(r.status, 0) << r.err;
    const auto lines = Lines(r.out);
    // Eight lines are the port line, five frames and two summary lines.
    ASSERT_EQ(lines.size(), 8u) << r.out;
    EXPECT_EQ(lines[lines.size() - 2], "# good 5, bad 0");
    std::string written;
    ASSERT_TRUE(ReadWholeFile(path_, written));
    EXPECT_EQ(ParseRawFrames(written), simulator.replay);
}

TEST_F(CliTest, RecordFilesFeedSheetAndExport) {
    const std::string record = path_ + ".kvr";
    // A recording of twelve frames in the record format, read back below by sheet and by export.
    const Result recorded = RecordSimulated({"record", "COM50", "--frames", "12", "--out", record}, RealDriveReplay());
    ASSERT_EQ(recorded.status, 0) << recorded.err;

    const Result sheet = RunCli({"sheet", "--record", record});
    ASSERT_EQ(sheet.status, 0) << sheet.err;
    const auto lines = Lines(sheet.out);
    // 12 frames of 28 rows each give 336 lines.
    ASSERT_EQ(lines.size(), 12u * 28);
    EXPECT_EQ(lines[26], "1\t26\tКадр/Всего:\t1 / 12");
    EXPECT_EQ(lines[6], "1\t6\t6.А  Темпер. ОЖ(Прям.):\t80,0 град.С");

    const std::string csv = path_ + ".export.csv";
    const Result exported = RunCli({"export", record, csv});
    ASSERT_EQ(exported.status, 0) << exported.err;
    std::string bytes;
    ASSERT_TRUE(ReadWholeFile(csv, bytes));
    // The export starts with its title in Windows-1251, not UTF-8.
    EXPECT_EQ(bytes.rfind("\xC7\xE0\xEF\xE8\xF1\xFC", 0), 0u) << "starts with «Запись» in Windows-1251";
    // The row for frame 12 is found by its content, which depends on the replayed frames.
    EXPECT_NE(bytes.find("\r\n12;18;99;95;49;4;230;0;68;128;0;0000000000000;"), std::string::npos) << "frame 12 row";
    std::remove(record.c_str());
    std::remove(csv.c_str());

    EXPECT_EQ(RunCli({"export", path_ + ".missing.kvr", csv}).status, 2);
    // A raw frame table passed as --record is refused.
    EXPECT_EQ(RunCli({"sheet", "--record", path_}).status, 2) << "a raw table is no record file";
    // --record and --frames together are refused.
    EXPECT_EQ(RunCli({"sheet", "--record", record, "--frames", path_}).status, 2);
}


TEST_F(CliTest, SheetTakesUnitsFromASettingsFile) {
    WriteFileAtomically(path_, "header\n80;0;0;120;255;0;0;60;0;0;0;0\n");
    const std::string ini = path_ + ".ini";
    // Sets Vozduh and the three consumption values in [Param]; the Version line in [Main] is
    // needed for [Param] to be read at all.
    WriteFileAtomically(ini, "[Main]\nVersion=8000\n[Param]\nVozduh=6\nPrFors=55\nKolFors=4\nChastFors=2\n");
    // The --set value replaces the file's KolFors of 4.
    const Result r = RunCli({"sheet", "--frames", path_, "--settings", ini, "--set", "KolFors=8"});
    ASSERT_EQ(r.status, 0) << r.err;
    const auto lines = Lines(r.out);
    EXPECT_EQ(lines[5], "1\t5\t5.А  VAF, В:\t5,00 В");
    // The file's values give 26,40 as in the first test; KolFors 8 instead of 4 doubles it to
    // 52,80.
    EXPECT_EQ(lines[23], "1\t23\tПрибл.расход л/час:\t52,80") << "ChastFors from the file, KolFors from --set";
    EXPECT_EQ(RunCli({"sheet", "--frames", path_, "--settings", ini + ".missing"}).status, 2);
    std::remove(ini.c_str());
}

// Values of a settings file that are not taken are warnings with file and
// line; the sheet is printed with the defaults instead.
TEST_F(CliTest, SettingsValuesThatAreNotTakenAreWarnedAboutWithTheirLines) {
    WriteFileAtomically(path_, "header\n80;0;0;120;255;0;0;60;0;0;0;0\n");
    const std::string ini = path_ + ".ini";
    // The sheet with no settings file at all, against which each warned run is compared.
    const Result defaults = RunCli({"sheet", "--frames", path_});
    struct Case {
        std::string file;
        std::vector<std::string> warnings;  // each line of stderr begins so
    };
    for (const Case& c : {Case{"[Main]\nVersion=8000\n[Param]\nVozduh=99\nPrFors=abc\n",
                               {ini + ":4: Vozduh=99", ini + ":5: PrFors=abc"}},
                          Case{"[Param]\nVozduh=6\n", {ini + ":1: раздел [Param] не читается: в [Main] нет Version"}}}) {
        WriteFileAtomically(ini, c.file);
        const Result r = RunCli({"sheet", "--frames", path_, "--settings", ini});
        EXPECT_EQ(r.status, 0) << r.err;
        // Values that are not taken leave the defaults, so stdout matches the run without a
        // settings file.
        EXPECT_EQ(r.out, defaults.out);
        const std::vector<std::string> said = Lines(r.err);
        ASSERT_EQ(said.size(), c.warnings.size()) << r.err;
        for (std::size_t i = 0; i < said.size(); ++i) EXPECT_EQ(said[i].rfind("kestrovin-cli: " + c.warnings[i], 0), 0u) << said[i];
    }
    std::remove(ini.c_str());
}

// Inputs that once printed a made-up frame, grew without bound or widened a
// file's permissions.
TEST_F(CliTest, HostileInputsAreRefusedAtOnce) {
    struct Case {
        const char* what;
        std::string table;  // written to the input file
        std::string named;
    };
    for (const Case& c : {Case{"empty table", "", ":1: нет кадров"}, Case{"header only", "b1;b2\r\n", ":1: нет кадров"},
                          Case{"only CR", "\r", ":1: нет кадров"},
                          Case{"endless line", "b1\n" + std::string(1'000'000, '1') + "\n", ":2: строка длиной 1000000 байт"}}) {
        WriteFileAtomically(path_, c.table);
        const Result r = RunCli({"sheet", "--frames", path_});
        EXPECT_EQ(r.status, 2) << c.what;
        // Nothing at all may be printed to stdout before the refusal.
        EXPECT_EQ(r.out, "") << c.what;
        EXPECT_NE(r.err.find(path_ + c.named), std::string::npos) << c.what << ": " << r.err;
    }
    // An endless device, an empty device and a folder are each refused as record files, named in
    // the error.
    for (const std::string& device : {std::string("/dev/zero"), std::string("/dev/null"), std::filesystem::temp_directory_path().string()}) {
        const Result r = RunCli({"sheet", "--record", device});
        EXPECT_EQ(r.status, 2) << device;
        EXPECT_NE(r.err.find(device + ": "), std::string::npos) << r.err;
    }
    const Result endless = RunCli({"decode"}, std::string(1'000'000, '1'));
    EXPECT_EQ(endless.status, 2);
    EXPECT_NE(endless.err.find("stdin:1: строка длиннее"), std::string::npos) << endless.err;
}

TEST_F(CliTest, TableWithoutHeaderKeepsItsFirstRow) {
    // The first line is all numbers, so it is read as a frame, not skipped as a header: three
    // frames in all.
    WriteFileAtomically(path_, "1;2;3;4;5;6;7;8;9;10;11;12\n4;0;0;0;0;0;0;0;0;0;0;0\n9;0;0;0;0;0;0;0;0;0;0;0\n");
    const Result r = RunCli({"sheet", "--frames", path_});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Lines(r.out).size(), 3u * 28);
    EXPECT_EQ(Lines(r.out)[26], "1\t26\tКадр/Всего:\t1 / 3");
}

// A port that is lost before its first frame.
class LostLine final : public SerialLine {
public:
    // Every wait fails and the DSR state is unknown, so no frame can ever be read from this line.
    WaitResult WaitForDsrChange() override { return WaitResult::Failed; }
    std::optional<bool> ReadDsr() override { return std::nullopt; }
    void CancelWait() override {}
    WaitMethod wait_method() const override { return WaitMethod::Polling; }
    std::string Description() const override { return "потерянный порт"; }
};

class LostLineOpener final : public SerialPortOpener {
public:
    // Every port number opens the same lost line.
    std::unique_ptr<SerialLine> Open(int) override { return std::make_unique<LostLine>(); }
};

TEST_F(CliTest, RecordThatReadNoFrameWritesNoFile) {
    const std::string record = path_ + ".kvr";
    // Both the record format and the raw table must be left unwritten when no frame arrives.
    for (const std::string& out : {record, path_}) {
        // Removes any earlier file, so the exists check below can only see a file this run
        // created.
        std::filesystem::remove(out);
        ManualClock clock;
        LostLineOpener opener;
        std::ostringstream printed;
        std::ostringstream err;
        const int status = cli::Record({"record", "COM5", "--out", out}, printed, err, LocaleFormat{}, opener, clock);
        EXPECT_NE(status, 0);
        // The error names the file that was not written.
        EXPECT_NE(err.str().find("ни одного кадра не принято, файл " + out + " не записан"), std::string::npos) << err.str();
        EXPECT_FALSE(std::filesystem::exists(out)) << out;
    }
}

// An export into a file the user keeps private stays private; through a link
// it reaches the link's target; a damaged record file is named with its line,
// and one cut in its description is exported with a warning.
TEST_F(CliTest, ExportKeepsWhatTheUserSetUp) {
    const std::string record = path_ + ".kvr";
    ASSERT_EQ(RecordSimulated({"record", "COM50", "--frames", "2", "--out", record}, RealDriveReplay()).status, 0);
    const std::string csv = path_ + ".export.csv";
    WriteFileAtomically(csv, "old");
    // The user's 0600 mode must survive the export, with no group or other bits added.
    ASSERT_EQ(chmod(csv.c_str(), 0600), 0);
    ASSERT_EQ(RunCli({"export", record, csv}).status, 0);
    EXPECT_EQ(std::filesystem::status(csv).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    const std::string link = path_ + ".link.csv";
    std::filesystem::remove(link);
    // The link points at csv; csv is then recreated, and the export through the link must keep the
    // link and write its target.
    std::filesystem::create_symlink(csv, link);
    std::filesystem::remove(csv);
    WriteFileAtomically(csv, "old");
    ASSERT_EQ(RunCli({"export", record, link}).status, 0);
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    std::string bytes;
    ASSERT_TRUE(ReadWholeFile(csv, bytes));
    EXPECT_EQ(bytes.rfind("\xC7\xE0\xEF\xE8\xF1\xFC", 0), 0u);

    std::string file;
    ASSERT_TRUE(ReadWholeFile(record, file));
    // Cutting the last 20 bytes damages only the description: the export still succeeds with
    // status 0 and a warning.
    WriteFileAtomically(record, file.substr(0, file.size() - 20));
    const Result cut = RunCli({"export", record, csv});
    EXPECT_EQ(cut.status, 0) << cut.err;
    EXPECT_NE(cut.err.find("описание неполное"), std::string::npos) << cut.err;
    // Keeping only the first 200 bytes makes the file unreadable, and the error names the record
    // file and a line.
    WriteFileAtomically(record, file.substr(0, 200));
    const Result damaged = RunCli({"export", record, csv});
    EXPECT_EQ(damaged.status, 2);
    EXPECT_NE(damaged.err.find(record + ": строка "), std::string::npos) << damaged.err;
    for (const std::string& path : {record, csv, link}) std::filesystem::remove(path);
}

TEST(Cli, PluginsReportsEveryFileAndTheErrorThatEndsTheScan) {
    testing::PluginFolder folder;
    folder.Add("menu.so", "entry_plugin");
    folder.Add("bare.so", "no_init_plugin");
    folder.Add("boom.so", "throwing_plugin");
    // With no further argument the command scans only the given folder.
    const Result result = RunCli({"plugins", folder.path()});

    std::vector<std::string> expected{"# " + folder.path()};
    int status = 0;
    // The expected lines follow the order in which the folder lists its files; the throwing
    // plug-in ends the scan with status 1, so names after it get no line.
    for (const std::string& name : folder.ListedNames()) {
        if (name == "menu.so") expected.push_back("menu.so\tloaded\tПункт menu");
        if (name == "bare.so") expected.push_back("bare.so\tskipped\tнет точки входа InitPlugin");
        if (name == "boom.so") {
            expected.push_back("boom.so\tОшибка boom.so\tОшибка загрузки ! (сбой в модуле)");
            status = 1;
            break;
        }
    }
    EXPECT_EQ(Lines(result.out), expected);
    EXPECT_EQ(result.status, status);

    const Result missing = RunCli({"plugins", folder.path() + "/none"});
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.err.find("папка не найдена"), std::string::npos);
}

// Sets an environment variable for one test.
class ScopedVariable {
public:
    // Saves any earlier value, so the destructor can restore it; a variable that was unset is
    // unset again.
    ScopedVariable(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedVariable() {
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }
    // Copying is deleted so the restore runs exactly once per variable.
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    // Kept as a pointer, not a copy; the tests pass string literals, which outlive the object.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(Cli, PluginsOpensNothingTheStartWouldRefuse) {
    testing::PluginFolder root;
    const std::string mark = root.path() + "/mark.txt";
    // A plug-in built from mark_plugin can create this file when its code runs, so the file
    // existing afterwards shows that code ran.
    const ScopedVariable marking("KESTROVIN_TEST_MARK", mark);
    const std::string open = root.AddFolder("open");
    root.Add("open/marked.so", "mark_plugin");
    // A folder that anyone may write to is skipped as a whole, in one line, without looking at its
    // files.
    chmod(open.c_str(), 0777);
    const std::string mine = root.AddFolder("mine");
    const std::string loose = root.Add("mine/loose.so", "mark_plugin");
    // A library file that anyone may write to is skipped by itself, while the rest of its folder
    // is still listed.
    chmod(loose.c_str(), 0666);
    root.Add("mine/menu.so", "entry_plugin");
    // Its permissions are accepted, but it has no plug-in entry point.
    root.Add("mine/bare.so", "mark_plugin");  // trusted, but no plug-in

    const Result refused = RunCli({"plugins", open});
    EXPECT_EQ(refused.status, 0) << refused.err;
    EXPECT_EQ(Lines(refused.out), std::vector<std::string>{"# " + open +
                                                           "\tskipped\tзапись в папку разрешена не только владельцу "
                                                           "(права 777)"});

    const Result listed = RunCli({"plugins", mine});
    EXPECT_EQ(listed.status, 0) << listed.err;
    std::vector<std::string> expected{"# " + mine};
    // Expected lines follow the directory's own order, as the command reads it.
    for (const auto& entry : std::filesystem::directory_iterator(mine)) {
        const std::string name = entry.path().filename().string();
        if (name == "menu.so") expected.push_back("menu.so\tloaded\tПункт menu");
        if (name == "bare.so") expected.push_back("bare.so\tskipped\tнет точки входа InitPlugin");
        if (name == "loose.so")
            expected.push_back("loose.so\tskipped\tзапись в файл разрешена не только владельцу (права 666)");
    }
    EXPECT_EQ(Lines(listed.out), expected);
    // The mark must not exist: neither the refused libraries nor the one without an entry point
    // had code run.
    EXPECT_FALSE(std::filesystem::exists(mark)) << "the listing ran the code of a refused library or of no plug-in";
}

TEST(Cli, PluginsSkipsANameAnEarlierFolderHad) {
    testing::PluginFolder extra;
    testing::PluginFolder data_home;
    extra.Add("same.so", "entry_plugin");
    data_home.AddFolder("kestrovin");
    const std::string user = data_home.AddFolder("kestrovin/plugins");
    data_home.Add("kestrovin/plugins/same.so", "entry_plugin");
    // The extra folder from KESTROVIN_PLUGIN_DIR and the user folder under XDG_DATA_HOME are both
    // scanned, with the extra folder first.
    const ScopedVariable extra_folder("KESTROVIN_PLUGIN_DIR", extra.path());
    const ScopedVariable user_folder("XDG_DATA_HOME", data_home.path());

    const Result result = RunCli({"plugins"});

    EXPECT_EQ(result.status, 0) << result.err;
    std::vector<std::string> lines = Lines(result.out);
    // Other folders may be listed before the extra one, so only the lines from its header onward
    // are compared.
    const auto from = std::find(lines.begin(), lines.end(), "# " + extra.path());
    ASSERT_NE(from, lines.end()) << result.out;
    EXPECT_EQ(std::vector<std::string>(from, lines.end()),
              (std::vector<std::string>{"# " + extra.path(), "same.so\tloaded\tПункт same", "# " + user,
                                        "same.so\tskipped\tфайл с этим именем уже найден в папке " + extra.path()}));
}

TEST(Cli, TimingCheckPrintsTheResultAndTheDistribution) {
    struct Case {
        std::vector<std::string> args;
        std::optional<std::int64_t> frequency;
        int status;
        std::string out;
        std::string err;
    };
    // At a clock frequency of 1e9, the 20,000 ticks added after each mark are 20 us, that is
    // 0,0200 ms, for the mean, the median, the 99th percentile and the maximum alike.
    const std::string result =
        "Средняя неточность отсчёта - 0,0200мс. Мах - 0,0200мс. При неточности 2 мс. и более возможны сбои\n"
        "медиана 0,0200 мс, 99 % 0,0200 мс, максимум 0,0200 мс\n";
    // The cases cover the port by name and by number, no port, a number that does not parse, a
    // port that cannot be opened, and a clock with no frequency.
    for (const Case& c : std::vector<Case>{
             {{"timing-check", "COM50"}, 1'000'000'000, 0, result, ""},
             {{"timing-check", "50"}, 1'000'000'000, 0, result, ""},
             {{"timing-check"}, 1'000'000'000, 2, "", "kestrovin-cli: Необходимо выбрать порт\n"},
             {{"timing-check", "COMx"}, 1'000'000'000, 2, "", "kestrovin-cli: 'x' is not a valid integer value\n"},
             {{"timing-check", "COM49"}, 1'000'000'000, cli::kExitCannotOpenPort, "", "kestrovin-cli: Ошибка открытия COM49: COM49: такого порта нет\n"},
             {{"timing-check", "COM50"}, std::nullopt, 2, "", "kestrovin-cli: Однако не хотит:)\n"},
         }) {
        // Every case starts its clock at zero.
        ManualClock clock(c.frequency, 0);
        // The opener gets empty simulator options; COM50 still opens and COM49 does not.
        PortOpener opener(clock, {}, {});
        std::ostringstream out;
        std::ostringstream err;
        // The worker wakes 20 us after every mark of 1 ms.
        const int status = cli::TimingCheckCommand(c.args, out, err, LocaleFormat{",", "H:mm:ss"}, opener, clock, [&](std::int64_t mark) {
            // Moves the clock to 20,000 ticks past the mark, however far it has already advanced.
            clock.Advance(mark + 20'000 - clock.Now());
        });
        EXPECT_EQ(status, c.status) << c.args.back();
        EXPECT_EQ(out.str(), c.out) << c.args.back();
        EXPECT_EQ(err.str(), c.err) << c.args.back();
    }
}

}  // namespace
}  // namespace kestrovin

#ifdef KESTROVIN_WITH_PLOT
namespace kestrovin {
namespace {

// The bytes of a record file of `frames` frames of the synthetic drive.
std::string SmallRecordFile(int frames) {
    FrameStore store;
    // Frame k is stored at position k and is built from synthetic frame k - 1, so positions start
    // at 1 and synthetic frames at 0.
    for (int k = 1; k <= frames; ++k) store.StoreFrame(k, MakeFrame(SyntheticDriveFrame(k - 1)), 0);
    // The count is set separately from the stored frames, to the number just stored.
    store.SetFrameCount(frames);
    return WriteRecordFile(store, RecordingExtras{}, LocaleFormat{});
}

// The command makes its own application to draw with: this test program has none.
TEST_F(CliTest, ReportWritesTheHtmlOrPdfOfARecordFile) {
    const std::string record = path_ + ".kvr";
    WriteFileAtomically(record, SmallRecordFile(30));
    const std::string name = std::filesystem::path(record).filename().string();
    // The output format follows the extension of --out, in any case: ".PDF" must still give a PDF.
    for (const auto& [extension, start] : {std::pair{".html", "<!DOCTYPE html>"}, {".PDF", "%PDF-"}}) {
        const std::string out = path_ + extension;
        const Result r = RunCli({"report", record, "--out", out, "--set", "Vozduh=2"});
        EXPECT_EQ(r.status, 0) << r.err;
        std::string bytes;
        EXPECT_TRUE(ReadWholeFile(out, bytes)) << extension;
        EXPECT_EQ(bytes.rfind(start, 0), 0u) << extension;
        if (extension == std::string(".html")) {
            // Only the file name is shown as the source, never the full path.
            EXPECT_NE(bytes.find("Источник: " + name + "<"), std::string::npos) << "the file's name, not its path";
        }
        std::filesystem::remove(out);
    }
    std::filesystem::remove(record);
}

TEST_F(CliTest, ReportOfAnUnreadableRecordWritesNothing) {
    const std::string good = SmallRecordFile(30);
    const std::string empty = path_ + ".empty.kvr", damaged = path_ + ".damaged.kvr", missing = path_ + ".missing.kvr";
    WriteFileAtomically(empty, "");
    // Half of a good record file stands for a damaged one.
    WriteFileAtomically(damaged, good.substr(0, good.size() / 2));
    // A raw frame table, which is not a record file.
    WriteFileAtomically(path_, "b1;b2;b3;b4;b5;b6;b7;b8;b9;b10;b11;b12\n1;2;3;4;5;6;7;8;9;10;11;12\n");  // not ours
    const std::string fresh = path_ + ".html", kept = path_ + ".kept.pdf";
    // An existing report that a failed run must leave untouched.
    WriteFileAtomically(kept, "an earlier report");
    // Each unreadable input must fail with status 2 and an error that starts with the input's
    // name, for a new output and for an existing one alike.
    for (const std::string& input : {empty, damaged, path_, missing}) {
        for (const std::string& out : {fresh, kept}) {
            const Result r = RunCli({"report", input, "--out", out});
            EXPECT_EQ(r.status, 2) << input;
            EXPECT_EQ(r.err.rfind("kestrovin-cli: " + input + ": ", 0), 0u) << r.err;
            if (input == empty) {
                EXPECT_EQ(r.err, "kestrovin-cli: " + input + ": файл пуст, в нём нет записи\n");
            }
        }
        // A failed report neither creates a new file nor replaces an existing one.
        EXPECT_FALSE(std::filesystem::exists(fresh)) << input;
        std::string bytes;
        EXPECT_TRUE(ReadWholeFile(kept, bytes));
        EXPECT_EQ(bytes, "an earlier report") << input;
    }
    // A report the command cannot write is refused before the record is read.
    for (const std::string& out : {path_ + ".png", path_ + ".html.txt", std::string("report")}) {
        const Result r = RunCli({"report", missing, "--out", out});
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err, "kestrovin-cli: " + out + ": отчёт пишется в файл .html, .htm или .pdf\n");
        EXPECT_FALSE(std::filesystem::exists(out));
    }
    // A report needs both an input record and --out.
    EXPECT_EQ(RunCli({"report", missing}).status, 2);
    EXPECT_EQ(RunCli({"report", "--out", fresh}).status, 2);
    for (const std::string& file : {empty, damaged, kept}) std::filesystem::remove(file);
}

}  // namespace
}  // namespace kestrovin
#endif
