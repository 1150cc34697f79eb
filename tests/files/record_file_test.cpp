// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/record_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <random>

#include "files/table_export.h"
#include "platform/translation.h"
#include "platform/codec_1251.h"
#include "record/date_time.h"

namespace kestrovin {
namespace {

// A comma decimal separator and "H:mm:ss" times, with no leading zero on the hour.
const LocaleFormat kRussian{",", "H:mm:ss"};

// Splits Windows-1251 text at each CR LF and converts each line to UTF-8. A tail without CR LF
// fails the expectation and is dropped.
std::vector<std::string> Lines(const std::string& cp1251) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < cp1251.size()) {
        const std::size_t end = cp1251.find("\r\n", at);
        EXPECT_NE(end, std::string::npos) << "every line ends with CR LF";
        if (end == std::string::npos) break;
        lines.push_back(Cp1251ToUtf8(cp1251.substr(at, end - at)));
        at = end + 2;
    }
    return lines;
}

// The inverse of Lines: every line is encoded to Windows-1251 and given CR LF, including the last.
std::string Join(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += Utf8ToCp1251(line) + "\r\n";
    return text;
}

// The first sample column gets 28 entries, three more than the file keeps, and the third column
// gets two. The additional text has an empty line inside it, and the year differs from the
// default.
RecordingExtras FullExtras() {
    RecordingExtras extras;
    for (int i = 0; i < 28; ++i) extras.samples[0].push_back("значение " + std::to_string(i));
    extras.samples[2] = {"Ёлка", "ёж"};
    extras.bookmarks = {"5", "0", "17", "0", "0", "0", "0", "0", "0", "3"};
    extras.description = DefaultDescription();
    extras.description.additional = "Строка один\nСтрока два: ёЁ\n\nпосле пустой";
    extras.description.reasons = "Плавают обороты";
    extras.description.year = "1989";
    return extras;
}

// A fixed seed makes the frames repeat from run to run. Every byte, bit and flag is drawn, and the
// time stamp is day 46000 plus a fraction in millisecond steps.
void FillRandom(FrameStore& store, int count, unsigned seed) {
    std::mt19937 random(seed);
    for (int k = 1; k <= count; ++k) {
        StoredFrame& f = store.frame(k);
        for (auto& b : f.analogue) b = static_cast<std::uint8_t>(random() % 256);
        for (auto& b : f.identifier_bits) b = random() % 2;
        for (auto& b : f.flags11) b = random() % 2;
        for (auto& b : f.flags12) b = random() % 2;
        f.spare = random() % 2;
        f.time_stamp = 46000 + (random() % 86400000) / 86400000.0;
    }
    // Frames are filled first and counted afterwards; the write and the checks then cover exactly
    // count frames.
    store.SetFrameCount(count);
}

TEST(RecordFile, RoundTripKeepsEverything) {
    FrameStore store;
    FillRandom(store, 300, 5);
    const RecordingExtras extras = FullExtras();
    const RecordLoad load = ReadRecordFile(WriteRecordFile(store, extras, kRussian));
    ASSERT_EQ(load.status, RecordLoad::Status::Loaded) << load.error;
    const LoadedRecording& r = load.recording;
    ASSERT_EQ(r.frames.size(), 300u);
    for (int k = 1; k <= 300; ++k) {
        StoredFrame expected = store.frame(k);
        const CivilTime time = FromDateTime(expected.time_stamp);
        // The file keeps only the time of day, to the whole second. For example, 14:03:27.64 on
        // any day reads back as ((14·60+3)·60+27)/86400 = 50607/86400 on day 0.
        expected.time_stamp = ((time.hour * 60 + time.minute) * 60 + time.second) / 86400.0;  // to the second, day 0
        ASSERT_EQ(r.frames[static_cast<std::size_t>(k - 1)], expected) << "frame " << k;
    }
    // Of the 28 entries in the first column only 25 survive, and index 24 is the last one.
    EXPECT_EQ(r.samples[0].size(), 25u);
    EXPECT_EQ(r.samples[0][24], "значение 24");
    // An unused column reads back as 25 empty strings.
    EXPECT_EQ(r.samples[1], std::vector<std::string>(25, ""));
    EXPECT_EQ(r.samples[2][0], "Ёлка");
    EXPECT_EQ(r.samples[2][1], "ёж");
    ASSERT_TRUE(r.bookmarks.has_value());
    EXPECT_EQ(*r.bookmarks, extras.bookmarks);
    EXPECT_EQ(r.description, extras.description);
}

TEST(RecordFile, EmptyRecordingLayout) {
    FrameStore store;
    // A new store holds one frame. This one is stamped 14:03:27.64, so the count line reads "1".
    store.frame(1).time_stamp = 45000 + (14 * 3600 + 3 * 60 + 27.64) / 86400;
    RecordingExtras extras;
    const std::vector<std::string> lines = Lines(WriteRecordFile(store, extras, kRussian));
    // The total is 139 lines: header and count (2), one frame of 40 values plus a time (41), three
    // sample columns of 25 (75), ten bookmarks, one count line for each empty text, and nine
    // vehicle lines.
    ASSERT_EQ(lines.size(), 2u + 41 + 75 + 10 + 1 + 1 + 9);
    EXPECT_EQ(lines[0], "File for Kestrovin 1.0.0.3");
    EXPECT_EQ(lines[1], "1");
    for (int i = 2; i < 2 + 40; ++i) EXPECT_EQ(lines[static_cast<std::size_t>(i)], "0") << i;
    // The 0.64 s is dropped, not rounded.
    EXPECT_EQ(lines[42], "14:03:27");
    for (int i = 43; i < 43 + 75; ++i) EXPECT_EQ(lines[static_cast<std::size_t>(i)], "") << i;
    for (int i = 118; i < 128; ++i) EXPECT_EQ(lines[static_cast<std::size_t>(i)], "0") << i;
    EXPECT_EQ(lines[128], "-1") << "an empty text is written as -1";
    EXPECT_EQ(lines[129], "-1");
    const RecordLoad load = ReadRecordFile(Join(lines));
    ASSERT_EQ(load.status, RecordLoad::Status::Loaded);
    EXPECT_EQ(load.recording.description.additional, "");
    // The stamp reads back as a time of day on day 0, to the second.
    EXPECT_DOUBLE_EQ(load.recording.frames[0].time_stamp, (14 * 3600 + 3 * 60 + 27) / 86400.0);
}

TEST(RecordFile, LineElevenRepeatsThePreviousIdentifierBitTwelve) {
    FrameStore store;
    // Frame 1's bit 12 (index 11) is set, and the file writes it on frame 2's eleventh line.
    store.frame(1).identifier_bits[11] = 1;
    store.SetFrameCount(2);
    const std::vector<std::string> lines = Lines(WriteRecordFile(store, {}, kRussian));
    // Frame 1 has no frame before it, so its eleventh line is 0.
    EXPECT_EQ(lines[2 + 10], "0");
    EXPECT_EQ(lines[2 + 41 + 10], "1");
}

// A file of frames only, then as many of the later sections as `sections` says (4..8).
std::string FileEndingAfter(int sections, const char* header = "File for Kestrovin 1.0.0.1") {
    FrameStore store;
    store.frame(1).analogue[0] = 42;
    std::vector<std::string> lines = Lines(WriteRecordFile(store, FullExtras(), kRussian));
    lines[0] = header;
    // ends[n] is the line count kept for n sections: 118 after the samples, 128 after the
    // bookmarks, then 5 more (count plus four lines of additional text), then 2 more (count plus
    // one reason line), and finally the whole file. Entries 0 to 3 are never used.
    const std::size_t ends[] = {0, 0, 0, 0, 2 + 41 + 75, 2 + 41 + 75 + 10, 2 + 41 + 75 + 10 + 5, 2 + 41 + 75 + 10 + 7,
                                lines.size()};
    lines.resize(ends[sections]);
    return Join(lines);
}

TEST(RecordFile, OlderAndShorterFilesLoad) {
    const RecordLoad after4 = ReadRecordFile(FileEndingAfter(4));
    ASSERT_EQ(after4.status, RecordLoad::Status::Loaded) << after4.error;
    EXPECT_EQ(after4.recording.frames[0].analogue[0], 42);
    EXPECT_EQ(after4.recording.samples[0][3], "значение 3");
    // A file that ends after the samples gives no bookmarks (nullopt) and an all-empty Description
    // rather than the defaults.
    EXPECT_FALSE(after4.recording.bookmarks.has_value()) << "the bookmarks keep their captions";
    EXPECT_EQ(after4.recording.description, Description{});

    const RecordLoad after5 = ReadRecordFile(FileEndingAfter(5, "File for Kestrovin 1.0.0.2"));
    ASSERT_EQ(after5.status, RecordLoad::Status::Loaded);
    EXPECT_EQ((*after5.recording.bookmarks)[2], "17");
    EXPECT_EQ(after5.recording.description.additional, "");

    const RecordLoad after6 = ReadRecordFile(FileEndingAfter(6));
    EXPECT_EQ(after6.recording.description.additional, FullExtras().description.additional);
    EXPECT_EQ(after6.recording.description.reasons, "");

    const RecordLoad after7 = ReadRecordFile(FileEndingAfter(7));
    EXPECT_EQ(after7.recording.description.reasons, "Плавают обороты");
    EXPECT_EQ(after7.recording.description.car_model, "");

    const RecordLoad whole = ReadRecordFile(FileEndingAfter(8));
    EXPECT_EQ(whole.recording.description, FullExtras().description);

    // Frames only: every sample entry reads as empty.
    std::vector<std::string> lines = Lines(WriteRecordFile(FrameStore{}, {}, kRussian));
    // Header, count and one 41-line frame: a file of frames only.
    lines.resize(43);
    const RecordLoad frames_only = ReadRecordFile(Join(lines));
    ASSERT_EQ(frames_only.status, RecordLoad::Status::Loaded);
    EXPECT_EQ(frames_only.recording.samples[2], std::vector<std::string>(25, ""));
}

TEST(RecordFile, ForeignHeadersAreNotOurs) {
    // A trailing space, different case, another version and an empty line are all refused as not
    // ours, so the header must match exactly.
    for (const char* header : {"File for Kestrovin 1.0.0.3 ", "file for kestrovin 1.0.0.3", "File for Kestrovin 1.0.0.4", ""})
        EXPECT_EQ(ReadRecordFile(FileEndingAfter(8, header)).status, RecordLoad::Status::NotOurs) << header;
}

TEST(RecordFile, EndOfFileMarkerLeavesChoiceFieldsEmpty) {
    std::vector<std::string> lines = Lines(WriteRecordFile(FrameStore{}, FullExtras(), kRussian));
    // The last nine lines are the vehicle fields.
    const std::size_t vehicle = lines.size() - 9;
    // Each vehicle line is replaced by the single character \x1A.
    for (std::size_t i = vehicle; i < lines.size(); ++i) lines[i] = "\x1A";
    const Description d = ReadRecordFile(Join(lines)).recording.description;
    // The three model fields keep the character as text, while the six choice fields read it as
    // empty.
    EXPECT_EQ(d.car_model, "\x1A");
    EXPECT_EQ(d.engine_model, "\x1A");
    EXPECT_EQ(d.transmission_model, "\x1A");
    for (const std::string* field : {&d.year, &d.mileage, &d.engine_type, &d.cylinders, &d.gearbox, &d.drive})
        EXPECT_EQ(*field, "");
}

TEST(RecordFile, DamagedFilesAreRefusedWithTheLine) {
    struct Case {
        const char* what;
        std::size_t line;  // 0-based line to replace
        const char* text;
        const char* named;
    };
    // line is 0-based, and the message names the 1-based line (0-based 1 is "строка 2"). Bad
    // counts are also quoted by value, and non-numbers in «».
    for (const Case& c : {Case{"count 0", 1, "0", "строка 2"}, Case{"count 2001", 1, "2001", "2001"},
                          Case{"negative count", 1, "-5", "-5"}, Case{"count no number", 1, "abc", "«abc»"},
                          Case{"byte 256", 2, "256", "строка 3"}, Case{"byte no number", 5, "x", "строка 6"},
                          Case{"time", 42, "25:00:00", "строка 43"}, Case{"text count", 128, "two", "строка 129"}}) {
        std::vector<std::string> lines = Lines(WriteRecordFile(FrameStore{}, FullExtras(), kRussian));
        lines[c.line] = c.text;
        const RecordLoad load = ReadRecordFile(Join(lines));
        EXPECT_EQ(load.status, RecordLoad::Status::Damaged) << c.what;
        EXPECT_NE(load.error.find(c.named), std::string::npos) << c.what << ": " << load.error;
        // A refused file gives no frames, so nothing of it can reach the store.
        EXPECT_TRUE(load.recording.frames.empty()) << c.what;
    }
}

// Inputs that loaded without a word before, each a fault of its own.
TEST(RecordFile, StrictReadingRefusesWhatCannotBeTrusted) {
    struct Case {
        const char* what;
        std::size_t line;  // 0-based line to replace
        std::string text;
        const char* named;  // in the message
    };
    // With the blanks, the time line is 8 + 1,000,000 = 1,000,008 bytes long, and that is the
    // length the error must quote.
    const std::string blanks(1'000'000, ' ');
    for (const Case& c : {Case{"number with junk", 2, "--96", "строка 3: ожидалось байт 1 кадра 1 из 2"},
                          Case{"byte with a blank", 3, "96 ", "строка 4"},
                          Case{"flag other than 0 or 1", 14, "x", "строка 15: ожидалось флаг 0 или 1"},
                          Case{"empty flag", 13, "", "строка 14"},
                          Case{"time cut", 42, "14:33:2", "строка 43: ожидалось время кадра 1"},
                          Case{"time without seconds", 42, "14:33", "строка 43"},
                          Case{"time of a million blanks", 42, "12:00:00" + blanks, "строка 43: длина 1000008 байт"},
                          Case{"count one with two blocks", 1, "1", "строка 44: здесь начинается ещё один кадр"},
                          Case{"text count with junk", 43 + 41 + 75 + 10, "--1", "строка 170"}}) {
        FrameStore store;
        FillRandom(store, 2, 7);
        std::vector<std::string> lines = Lines(WriteRecordFile(store, {}, kRussian));
        lines[c.line] = c.text;
        const RecordLoad load = ReadRecordFile(Join(lines));
        EXPECT_EQ(load.status, RecordLoad::Status::Damaged) << c.what;
        EXPECT_NE(load.error.find(c.named), std::string::npos) << c.what << ": " << load.error;
    }
    // More frame counts than blocks: the samples are no frame.
    FrameStore store;
    FillRandom(store, 2, 7);
    std::vector<std::string> lines = Lines(WriteRecordFile(store, FullExtras(), kRussian));
    lines[1] = "3";
    EXPECT_NE(ReadRecordFile(Join(lines)).error.find("строка 85: ожидалось байт 1 кадра 3 из 3"), std::string::npos);
    // A text count smaller than its lines, and lines past the description.
    lines = Lines(WriteRecordFile(store, FullExtras(), kRussian));
    // Counting back from the end: nine vehicle lines, two reason lines, then five lines for the
    // additional text. This index is that text's count, and a count of 2 leaves two of its lines
    // where the reasons' count should be.
    lines[lines.size() - 9 - 2 - 5] = "2";
    const RecordLoad spilled = ReadRecordFile(Join(lines));
    EXPECT_NE(spilled.error.find("ожидалось число строк текста"), std::string::npos) << spilled.error;
    lines = Lines(WriteRecordFile(store, FullExtras(), kRussian));
    // An empty line and then a text follow the description. The error names the last line,
    // lines.size(), not the empty one.
    lines.push_back("");
    lines.push_back("лишнее");
    const RecordLoad trailing = ReadRecordFile(Join(lines));
    EXPECT_NE(trailing.error.find("строка " + std::to_string(lines.size()) + ": после описания ожидался конец файла"),
              std::string::npos) << trailing.error;
}

// Every cut of a file either refuses it (inside the frames) or loads the
// frames; a cut inside the samples, bookmarks or description says so, a cut at
// the border of an optional section (as older versions end) does not.
TEST(RecordFile, EveryTruncationIsRefusedOrLoadsWithAWordOnIt) {
    FrameStore store;
    FillRandom(store, 2, 11);
    const std::string whole = WriteRecordFile(store, FullExtras(), kRussian);
    std::vector<std::size_t> borders;  // byte offsets where a section ends
    std::size_t line = 0;
    const std::size_t count = Lines(whole).size();
    // Section ends as line counts: the frames end after 2 + 2·41 = 84 lines, then come 75 sample
    // lines, 10 bookmark lines, 5 lines of additional text and 2 reason lines, and finally the
    // whole file.
    const std::size_t section_ends[] = {2 + 82, 2 + 82 + 75, 2 + 82 + 85, 2 + 82 + 85 + 5, 2 + 82 + 85 + 7, count};
    // Walks the file line by line and records the byte offset of every line that begins a new
    // section.
    for (std::size_t at = 0; at < whole.size(); at = whole.find("\r\n", at) + 2) {
        for (const std::size_t end : section_ends)
            if (line == end) borders.push_back(at);
        ++line;
    }
    borders.push_back(whole.size());
    // The first border is the byte offset just past the last time line.
    const std::size_t frames_end = borders.front();
    // Every cut from the end of the header line to the full size is tried, one byte at a time.
    for (std::size_t cut = whole.find("\r\n") + 2; cut <= whole.size(); ++cut) {
        const RecordLoad load = ReadRecordFile(std::string_view(whole).substr(0, cut));
        // The last time line may lose its CR LF, or its LF alone.
        if (cut + 2 < frames_end) {
            EXPECT_EQ(load.status, RecordLoad::Status::Damaged) << "cut at " << cut;
            continue;
        }
        ASSERT_EQ(load.status, RecordLoad::Status::Loaded) << "cut at " << cut << ": " << load.error;
        EXPECT_EQ(load.recording.frames.size(), 2u);
        // A line that ends in its CR alone is whole.
        const bool at_border = (cut + 2 >= frames_end && cut <= frames_end) ||
                               std::any_of(borders.begin(), borders.end(),
                                           [&](std::size_t border) { return cut == border || cut + 1 == border; });
        EXPECT_EQ(load.warning.empty(), at_border) << "cut at " << cut << ": " << load.warning;
    }
    std::vector<std::string> lines = Lines(whole);
    // Dropping twelve lines removes the nine vehicle lines, the two reason lines and the last line
    // of the additional text.
    lines.resize(lines.size() - 12);  // inside the reasons
    const RecordLoad cut = ReadRecordFile(Join(lines));
    // The warning names the first line that is gone, one past what is left.
    EXPECT_EQ(cut.warning, "файл обрывается на строке " + std::to_string(lines.size() + 1) + ": описание неполное");
}

// A loaded file, saved again, gives the same bytes, whatever its texts hold.
TEST(RecordFile, EveryByteOfALoadedFileSurvivesASave) {
    FrameStore store;
    FillRandom(store, 3, 2);
    std::string all;
    // All 254 byte values except CR and LF go into a single sample entry.
    for (int byte = 0; byte < 256; ++byte)
        if (byte != '\r' && byte != '\n') all += static_cast<char>(byte);
    std::string file = WriteRecordFile(store, FullExtras(), kRussian);
    const std::string first_sample = Utf8ToCp1251("значение 0");
    file.replace(file.find(first_sample), first_sample.size(), all);
    const std::string car = Utf8ToCp1251("Моя машина");
    // The car name is replaced by two raw bytes, which must also come through a load and a save
    // unchanged.
    file.replace(file.find(car), car.size(), "\x98\x98");
    const RecordLoad load = ReadRecordFile(file);
    ASSERT_EQ(load.status, RecordLoad::Status::Loaded) << load.error;
    FrameStore again;
    // The loaded frames and texts are written again through the normal save path, and the bytes
    // must equal the edited file.
    PutIntoStore(load.recording, again);
    RecordingExtras extras;
    extras.samples = load.recording.samples;
    extras.bookmarks = *load.recording.bookmarks;
    extras.description = load.recording.description;
    EXPECT_EQ(WriteRecordFile(again, extras, kRussian), file);
}

// A file whose texts some other tool wrote in UTF-8 shows them as written, its
// samples and its description each judged by their own bytes; a save writes
// them in Windows-1251 again. Windows-1251 text with capitals and the code
// page's punctuation is not taken for UTF-8.
TEST(RecordFile, TextsWrittenInUtf8ReadAsUtf8) {
    FrameStore store;
    FillRandom(store, 2, 9);
    RecordingExtras extras = FullExtras();
    // Guillemets, the numero sign and the degree sign are all in Windows-1251, so this text must
    // not be taken for UTF-8 when it is written in Windows-1251.
    extras.description.engine_model = "ДВС «3S-FE» №5, 20°";
    const std::vector<std::string> lines = Lines(WriteRecordFile(store, extras, kRussian));
    const std::size_t samples = 2 + 2 * 41;
    const std::size_t description = samples + 75 + 10;
    struct Case {
        const char* what;
        bool utf8_samples;
        bool utf8_description;
    };
    for (const Case& c : {Case{"Windows-1251", false, false}, Case{"UTF-8", true, true},
                          Case{"UTF-8 description", false, true}, Case{"UTF-8 samples", true, false}}) {
        std::string file;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            // The bookmarks fall between the two sections and stay in Windows-1251 in every case.
            const bool utf8 = i >= description ? c.utf8_description : i >= samples && c.utf8_samples;
            file += (utf8 ? lines[i] : Utf8ToCp1251(lines[i])) + "\r\n";
        }
        const RecordLoad load = ReadRecordFile(file);
        ASSERT_EQ(load.status, RecordLoad::Status::Loaded) << c.what << ": " << load.error;
        EXPECT_EQ(load.recording.description, extras.description) << c.what;
        EXPECT_EQ(load.recording.samples[2][0], "Ёлка") << c.what;
        EXPECT_EQ(load.recording.samples[0][3], "значение 3") << c.what;
        RecordingExtras again = extras;
        again.samples = load.recording.samples;
        // lines came from a Windows-1251 file, so an equal re-save shows the UTF-8 input was
        // written back in Windows-1251.
        EXPECT_EQ(Lines(WriteRecordFile(store, again, kRussian)), lines) << c.what << " is saved in Windows-1251";
    }
}

// A text that Windows-1251 cannot hold is refused at the save, with its field
// and the character named; nothing is written in its place.
TEST(RecordFile, TextWindows1251CannotHoldIsRefusedWithItsField) {
    FrameStore store;
    struct Case {
        const char* what;
        RecordingExtras extras;
        const char* field;
    };
    RecordingExtras engine = FullExtras();
    engine.description.engine_model = "1MZ Ω";
    RecordingExtras reasons = FullExtras();
    reasons.description.reasons = "дёргается\nна холостых 😀";
    RecordingExtras sample = FullExtras();
    sample.samples[1] = {"", "中"};
    // Each case holds one character outside Windows-1251, and the exception must name the field
    // that holds it.
    for (const Case& c : {Case{"engine", engine, "«Двигатель: Модель»: "}, Case{"reasons", reasons, "«Причины проведения диагностики»"},
                          Case{"sample", sample, "«Отсчёт №2»"}}) {
        try {
            WriteRecordFile(store, c.extras, kRussian);
            ADD_FAILURE() << c.what << " was written";
        } catch (const CodecError& error) {
            EXPECT_NE(std::string(error.what()).find(c.field), std::string::npos) << error.what();
        }
    }
    try {
        // The reasons text is passed as the export's free text, so the message names that text's
        // caption and quotes the emoji itself.
        WriteTableExport(store, reasons.samples, reasons.description.reasons, kRussian);
        ADD_FAILURE() << "the export was written";
    } catch (const CodecError& error) {
        EXPECT_NE(std::string(error.what()).find("«Дополнительное описание»: "), std::string::npos) << error.what();
        EXPECT_NE(std::string(error.what()).find("😀"), std::string::npos) << error.what();
    }
}

// The time line is written so that it reads back: a locale time that Windows-1251
// cannot hold, or that would not read as the same time, becomes HH:MM:SS.
TEST(RecordFile, TimeLinesReadBackInAnyLocale) {
    struct Case {
        const char* pattern;
        const char* line;
    };
    // Patterns whose output Windows-1251 can hold and that read back as the same time are kept,
    // such as "02:03:27 PM" and "14.03.27". The Korean pattern, the leading AM/PM pattern and the
    // pattern without seconds fall back to "14:03:27".
    for (const Case& c : {Case{"H:mm:ss", "14:03:27"}, Case{"hh:mm:ss tt", "02:03:27 PM"},
                          Case{"HH'시' mm'분' ss'초'", "14:03:27"}, Case{"tt h:mm:ss", "14:03:27"},
                          Case{"H 'ч' mm 'мин'", "14:03:27"}, Case{"HH.mm.ss", "14.03.27"}}) {
        FrameStore store;
        store.frame(1).time_stamp = (14 * 3600 + 3 * 60 + 27) / 86400.0;
        const LocaleFormat locale{",", c.pattern};
        std::string file;
        ASSERT_NO_THROW(file = WriteRecordFile(store, {}, locale)) << c.pattern;
        EXPECT_EQ(Lines(file)[42], c.line) << c.pattern;
        const RecordLoad load = ReadRecordFile(file);
        ASSERT_EQ(load.status, RecordLoad::Status::Loaded) << c.pattern;
        // The stamp has no fraction of a second, so it must read back exactly.
        EXPECT_EQ(load.recording.frames[0].time_stamp, store.frame(1).time_stamp) << c.pattern;
        std::vector<std::string> lines;
        ASSERT_NO_THROW(lines = Lines(WriteTableExport(store, {}, "", locale))) << c.pattern;
        // The time is the last field of the export's first frame row.
        EXPECT_EQ(lines[2].substr(lines[2].rfind(';') + 1), c.line) << c.pattern;
    }
}

// The user's own locale, where its long time format cannot be written in
// Windows-1251: recording and export still work and read back.
TEST(RecordFile, KoreanLocaleSavesAndLoads) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("kestrovin-locale-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    // Builds the locale into a private folder, so the test needs no system-wide locale; if it
    // cannot be built, the test is skipped.
    const std::string command = "localedef -i ko_KR -f UTF-8 '" + (folder / "ko_KR.UTF-8").string() + "' >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) {
        std::filesystem::remove_all(folder);
        GTEST_SKIP() << "localedef could not build ko_KR.UTF-8 (locale sources missing?)";
    }
    // LOCPATH points setlocale at the private folder. The locale is read once, then everything is
    // set back to C before any assertion runs.
    setenv("LOCPATH", folder.c_str(), 1);
    const bool switched = std::setlocale(LC_ALL, "ko_KR.UTF-8") != nullptr;
    const LocaleFormat korean = SystemLocaleFormat();
    std::setlocale(LC_ALL, "C");
    unsetenv("LOCPATH");
    std::filesystem::remove_all(folder);
    if (!switched) GTEST_SKIP() << "ko_KR.UTF-8 was built but cannot be used";

    // Proves the premise: this locale's own time text cannot be encoded, so the writers below must
    // fall back and still succeed.
    EXPECT_THROW(Utf8ToCp1251(FormatTimeOfDay(korean.long_time_pattern, 14, 3, 27)), CodecError)
        << "the locale's own time text, " << korean.long_time_pattern << ", has no Windows-1251 form";
    FrameStore store;
    FillRandom(store, 5, 3);
    std::string file;
    ASSERT_NO_THROW(file = WriteRecordFile(store, FullExtras(), korean));
    const RecordLoad load = ReadRecordFile(file);
    ASSERT_EQ(load.status, RecordLoad::Status::Loaded) << load.error;
    for (int k = 1; k <= 5; ++k) {
        const CivilTime time = FromDateTime(store.frame(k).time_stamp);
        EXPECT_EQ(load.recording.frames[static_cast<std::size_t>(k - 1)].time_stamp,
                  ((time.hour * 60 + time.minute) * 60 + time.second) / 86400.0);
    }
    EXPECT_NO_THROW(WriteTableExport(store, FullExtras().samples, "", korean));
}

// Cut or junk files after the header are refused with the line that is wrong
// and nothing of them kept; a cut inside the header is not taken for ours.
TEST(RecordFile, TruncatedOrJunkFilesAreRefusedWithTheirLine) {
    // A refusal must be Damaged, its error must start with the line number, and it must keep no
    // frames.
    auto refused = [](const RecordLoad& load, const std::string& what) {
        EXPECT_EQ(load.status, RecordLoad::Status::Damaged) << what;
        EXPECT_EQ(load.error.rfind("строка ", 0), 0u) << what << ": " << load.error;
        EXPECT_TRUE(load.recording.frames.empty()) << what;
    };
    FrameStore store;
    FillRandom(store, 20, 9);
    const std::string good = WriteRecordFile(store, FullExtras(), kRussian);
    // Cuts shorter than the header line cannot show the full header, so they count as not ours
    // rather than damaged.
    const std::size_t header = std::string_view(kRecordHeader).size();
    const std::vector<std::string> lines = Lines(good);
    // The byte length of header, count and 20·41 frame lines, which is where the frames end.
    const std::size_t frames_end = Join({lines.begin(), lines.begin() + 2 + 20 * 41}).size();
    // Cuts are tried every 7 bytes; those past the frames must keep all 20 frames.
    for (std::size_t cut = 0; cut < good.size(); cut += 7) {
        const RecordLoad load = ReadRecordFile(std::string_view(good).substr(0, cut));
        const std::string what = "cut at " + std::to_string(cut);
        if (cut < header)
            EXPECT_EQ(load.status, RecordLoad::Status::NotOurs) << what;
        else if (cut + 2 < frames_end)
            refused(load, what);
        else
            EXPECT_EQ(load.recording.frames.size(), 20u) << what << ": " << load.error;
    }
    std::mt19937 random(3);
    for (int n = 0; n < 200; ++n) {
        // Each junk file has a valid header, a random count below 3000 and 3000 random bytes, and
        // every one must be refused.
        std::string junk = "File for Kestrovin 1.0.0.3\r\n" + std::to_string(random() % 3000) + "\r\n";
        for (int i = 0; i < 3000; ++i) junk += static_cast<char>(random() % 256);
        refused(ReadRecordFile(junk), "junk " + std::to_string(n));
    }
    const RecordLoad long_line = ReadRecordFile("File for Kestrovin 1.0.0.3\r\n1\r\n" + std::string(1 << 20, '7'));
    refused(long_line, "a very long line");
    EXPECT_EQ(long_line.error.rfind("строка 3: длина 1048576 байт", 0), 0u) << long_line.error;
}

TEST(TableExport, EmptyRecording) {
    FrameStore store;
    store.frame(1).time_stamp = (9 * 3600 + 5 * 60 + 7) / 86400.0;
    const std::vector<std::string> lines = Lines(WriteTableExport(store, {}, "", kRussian));
    // A title line, a column header, one frame row and an empty line, then three sample blocks of
    // 30 lines each.
    ASSERT_EQ(lines.size(), 2u + 1 + 1 + 3 * 30);
    EXPECT_EQ(lines[0], "Запись с Kestrovin;;;;;;1 кадров");
    EXPECT_EQ(lines[1],
              "Кадр;1:A;2:A;3:A;4:A;5:A;6:A;7:A;8:A;9:A;10:A;Идентификатор;11:0;11:1;11:2;11:3;11:4;11:5;11:6;11:7;"
              "12:0;12:1;12:2;12:3;12:4;12:5;12:6;12:7;Нечто;Время");
    // The row holds the frame number, ten values, a 13-character identifier, sixteen flags, one
    // spare and the time: 30 fields. The time 9:05:07 follows "H:mm:ss".
    EXPECT_EQ(lines[2], "1;0;0;0;0;0;0;0;0;0;0;0000000000000;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;9:05:07");
    EXPECT_EQ(lines[3], "");
    EXPECT_EQ(lines[4], "Отсчёт№1");
    EXPECT_EQ(lines[34], "Отсчёт№2");
    EXPECT_EQ(lines.back(), "") << "an empty description ends with the line after the third sample";
}

TEST(TableExport, RowsSamplesAndDescription) {
    FrameStore store;
    FillRandom(store, 250, 4);
    Samples samples;
    samples[1] = std::vector<std::string>(25, "x");  // as loaded from a record file
    const std::vector<std::string> lines = Lines(WriteTableExport(store, samples, "первая\nвторая", kRussian));
    EXPECT_EQ(lines[0], "Запись с Kestrovin;;;;;;250 кадров");
    for (int k = 1; k <= 250; ++k) {
        const std::string& row = lines[static_cast<std::size_t>(k + 1)];
        // 29 semicolons means exactly 30 fields in every row, and each row starts with its frame
        // number.
        ASSERT_EQ(std::count(row.begin(), row.end(), ';'), 29) << row;
        ASSERT_EQ(row.substr(0, row.find(';')), std::to_string(k));
    }
    const std::string& second = lines[3];
    std::vector<std::string> fields;
    // The loop stops at the last semicolon, so the time field is not collected; fields[11] is the
    // identifier.
    for (std::size_t at = 0, end; (end = second.find(';', at)) != std::string::npos; at = end + 1) fields.push_back(second.substr(at, end - at));
    ASSERT_EQ(fields[11].size(), 13u);
    EXPECT_EQ(fields[11][0], store.frame(1).identifier_bits[11] ? '1' : '0') << "frame 2 starts with frame 1's bit 12";
    // Two header lines, 250 rows and an empty line, plus the 30-line first block, give the index
    // where the second block's title sits.
    const std::size_t block2 = 2 + 250 + 1 + 30;
    EXPECT_EQ(lines[block2], "Отсчёт№2");
    // The title is at offset 0 and the entries at 1 to 25, so offset 25 is the last "x". After it
    // come empty lines, up to offset 28.
    EXPECT_EQ(lines[block2 + 25], "x");
    EXPECT_EQ(lines[block2 + 26], "");
    EXPECT_EQ(lines[block2 + 28], "");
    // Each line of the free text becomes one line at the end of the file.
    EXPECT_EQ(lines[lines.size() - 2], "первая");
    EXPECT_EQ(lines.back(), "вторая");
}

// Text that a spreadsheet would run as a formula is written as text; numbers
// stay numbers. A spreadsheet strips the quotes of a field that begins with
// one and starts a row at a lone CR, so neither may bring a formula to the
// start of a cell.
TEST(TableExport, FormulaLikeTextIsWrittenAsText) {
    struct Case {
        const char* text;
        const char* written;
    };
    // A text start, and each point after CR, LF or ';', that begins with =, +, -, @, tab or a
    // double quote gets an apostrophe. Cells that read as numbers, such as -1,06, -12, +5 and 3.5,
    // are left alone, while "-5,0 град.С" is not a number and is prefixed. A quote in the middle
    // of a cell is untouched.
    for (const Case& c : {Case{"=HYPERLINK(\"http://x\";\"y\")", "'=HYPERLINK(\"http://x\";'\"y\")"},
                          Case{"+7 926", "'+7 926"}, Case{"-X", "'-X"}, Case{"@SUM(A1)", "'@SUM(A1)"},
                          Case{"\tтаб", "'\tтаб"}, Case{"\r=1+1", "\r'=1+1"}, Case{"a\r-X", "a\r'-X"},
                          Case{"a\n@b", "a\n'@b"}, Case{"ok;=1+1", "ok;'=1+1"},
                          Case{"\"=1+1\"", "'\"=1+1\""}, Case{"\"=2+2\";x", "'\"=2+2\";x"},
                          Case{"x;\"=3+3\"", "x;'\"=3+3\""}, Case{"\"\"=4+4\"", "'\"\"=4+4\""},
                          Case{"\"a;=5+5\"", "'\"a;'=5+5\""}, Case{"a\"b", "a\"b"},
                          Case{"-1,06", "-1,06"}, Case{"-12", "-12"}, Case{"+5", "+5"}, Case{"3.5", "3.5"},
                          Case{"-5,0 град.С", "'-5,0 град.С"}, Case{"80 град.С", "80 град.С"}, Case{"", ""}})
        EXPECT_EQ(SafeTableCell(c.text), c.written) << c.text;
    Samples samples;
    samples[0] = {"-1,06", "=2+3"};
    const std::vector<std::string> lines =
        Lines(WriteTableExport(FrameStore{}, samples, "=HYPERLINK(\"x\")\n\"=1+1\"\n@a", kRussian));
    EXPECT_EQ(lines[5], "-1,06");
    EXPECT_EQ(lines[6], "'=2+3");
    EXPECT_EQ(lines[lines.size() - 3], "'=HYPERLINK(\"x\")");
    EXPECT_EQ(lines[lines.size() - 2], "'\"=1+1\"");
    EXPECT_EQ(lines.back(), "'@a");
}

TEST(Description, LettersDigitsAndNames) {
    struct Case {
        const char* text;
        bool has;
    };
    // Latin letters, digits and Cyrillic letters count, but Ё or ё alone, punctuation and ß do
    // not. A dash followed by a Cyrillic letter counts.
    for (const Case& c : {Case{"", false}, Case{" -.,", false}, Case{"Ё", false}, Case{"ёЁ", false}, Case{"a", true},
                          Case{"Z", true}, Case{"7", true}, Case{"А", true}, Case{"я", true}, Case{"ж", true},
                          Case{"ß", false}, Case{"—Ж", true}})
        EXPECT_EQ(HasLetterOrDigit(c.text), c.has) << c.text;
    EXPECT_FALSE(DescriptionComplete(DefaultDescription())) << "the two texts start empty";
    Description d = DefaultDescription();
    d.additional = "текст";
    d.reasons = "причина";
    EXPECT_TRUE(DescriptionComplete(d));
    // A dash alone has no letter or digit, so a field holding only "—" makes the description
    // incomplete.
    d.drive = "—";
    EXPECT_FALSE(DescriptionComplete(d));

    EXPECT_EQ(ShortFileName("/home/u/drive.kvr"), "drive.kvr");
    EXPECT_EQ(ShortFileName("C:\\data\\drive.kvr"), "drive.kvr");
    EXPECT_EQ(ShortFileName("drive.kvr"), "drive.kvr");
    // Only the last extension is replaced, a dot in a folder name is ignored, and a name without
    // an extension gains one.
    EXPECT_EQ(ReplaceExtension("/tmp/drive.csv", ".kvr"), "/tmp/drive.kvr");
    EXPECT_EQ(ReplaceExtension("/tmp/drive", ".kvr"), "/tmp/drive.kvr");
    EXPECT_EQ(ReplaceExtension("/tmp/a.b/drive", ".csv"), "/tmp/a.b/drive.csv");
    EXPECT_EQ(ReplaceExtension("x.tar.gz", ".kvr"), "x.tar.kvr");
    // Empty text has no lines, a final newline adds no empty line, and CR LF and LF both split
    // lines.
    EXPECT_EQ(TextLines(""), std::vector<std::string>{});
    EXPECT_EQ(TextLines("a\n"), std::vector<std::string>{"a"});
    EXPECT_EQ(TextLines("a\r\n\nb"), (std::vector<std::string>{"a", "", "b"}));
}

}  // namespace
}  // namespace kestrovin

namespace kestrovin {
namespace {

// Files are formats, not messages: with every text of the program translated
// (here into a language that marks each one), a record file, a table export
// and a settings file come out byte for byte as in Russian, and read back the same.
TEST(RecordFile, FilesAreTheSameInEveryLanguage) {
    FrameStore store;
    FillRandom(store, 30, 7);
    const RecordingExtras extras = FullExtras();
    // The two writes are joined with "\n--\n", which cannot occur inside a record file because
    // each of its LFs follows a CR.
    const auto write_all = [&] {
        return WriteRecordFile(store, extras, kRussian) + "\n--\n" +
               WriteTableExport(store, extras.samples, extras.description.additional, kRussian);
    };
    const std::string russian = write_all();
    // Every translated text comes back in brackets, so any program text that reached a file would
    // show up in the bytes.
    SetTranslator([](const char*, const char* text) { return "[" + std::string(text) + "]"; });
    const std::string translated = write_all();
    // Only the record part before the separator is read back.
    const RecordLoad load = ReadRecordFile(translated.substr(0, translated.find("\n--\n")));
    // The default translator is restored before any assertion, so a failed ASSERT cannot leave the
    // bracketing translator in place for later tests.
    SetTranslator({});
    EXPECT_EQ(translated, russian);
    ASSERT_EQ(load.status, RecordLoad::Status::Loaded) << load.error;
    EXPECT_EQ(load.recording.description, extras.description);
}

}  // namespace
}  // namespace kestrovin
