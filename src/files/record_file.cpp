// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/record_file.h"

#include <cmath>
#include <stdexcept>

#include "platform/codec_1251.h"
#include "platform/translation.h"
#include "record/date_time.h"

namespace kestrovin {
namespace {

constexpr std::array<const char*, 3> kReadableHeaders{"File for Kestrovin 1.0.0.1", "File for Kestrovin 1.0.0.2",
                                                      "File for Kestrovin 1.0.0.3"};

std::string TimeText(DateTime stamp, const LocaleFormat& locale) {
    const CivilTime time = FromDateTime(stamp);
    return TimeOfDayForFile(locale.long_time_pattern, time.hour, time.minute, time.second);
}

// Lines as a reader of the original files sees them: CR LF, LF or CR end a
// line; past the end every line reads as empty.
class LineReader {
public:
    explicit LineReader(std::string_view text) : text_(text) {}
    bool AtEnd() const { return at_ >= text_.size(); }
    // The bytes not read yet.
    std::string_view Rest() const { return AtEnd() ? std::string_view() : text_.substr(at_); }
    // A line was asked for after the end.
    bool ran_out() const { return ran_out_; }
    int line_number() const { return line_; }
    std::string_view Next() {
        ++line_;
        if (AtEnd()) {
            ran_out_ = true;
            return {};
        }
        const std::size_t end = text_.find_first_of("\r\n", at_);
        const std::size_t stop = end == std::string_view::npos ? text_.size() : end;
        const std::string_view line = text_.substr(at_, stop - at_);
        if (stop == text_.size()) {
            at_ = stop;
        } else if (text_[stop] == '\r' && stop + 1 < text_.size() && text_[stop + 1] == '\n') {
            at_ = stop + 2;
        } else {
            at_ = stop + 1;
        }
        return line;
    }

private:
    std::string_view text_;
    std::size_t at_ = 0;
    int line_ = 0;
    bool ran_out_ = false;
};

// The lines of a text as the file keeps them: every line break ("\n", "\r\n"
// or "\r") starts a new line, so a text loaded from a file is written back
// with the same lines.
std::vector<std::string> FileTextLines(const std::string& text) {
    std::vector<std::string> lines;
    if (text.empty()) return lines;
    LineReader reader(text);
    do lines.emplace_back(reader.Next());
    while (!reader.AtEnd());
    if (text.back() == '\n' || text.back() == '\r') lines.emplace_back();  // the line a final break starts
    return lines;
}

class LineWriter {
public:
    void Line(const std::string& text) { out_ += text + "\r\n"; }
    void Flag(bool on) { Line(on ? "1" : "0"); }
    void Number(long long value) { Line(std::to_string(value)); }
    void Text(const std::string& text) {
        const std::vector<std::string> lines = FileTextLines(text);
        Number(static_cast<long long>(lines.size()) - 1);
        for (const std::string& line : lines) Line(line);
    }
    const std::string& text() const { return out_; }

private:
    std::string out_;
};

struct Damaged {
    std::string message;
};

// Any line that must hold a number, a flag or a time is far shorter than this;
// a longer one is refused before anything looks at its text.
constexpr std::size_t kMaxValueLine = 4096;

// The start of a line for a message, as UTF-8.
std::string Shown(std::string_view line) {
    constexpr std::size_t kShown = 40;
    return "«" + Cp1251ToUtf8(line.substr(0, kShown)) + (line.size() > kShown ? "…" : "") + "»";
}

[[noreturn]] void Refuse(const LineReader& reader, const std::string& expected, std::string_view line) {
    throw Damaged{Fill(Tr("RecordFile", "строка %1: ожидалось %2, а в строке %3"),
                       {std::to_string(reader.line_number()), expected,
                        line.empty() ? Tr("RecordFile", "пусто") : Shown(line)})};
}

std::string_view ValueLine(LineReader& reader, const std::string& expected) {
    const std::string_view line = reader.Next();
    if (line.size() > kMaxValueLine)
        throw Damaged{Fill(Tr("RecordFile", "строка %1: длина %2 байт, а ожидалось %3"),
                           {std::to_string(reader.line_number()), std::to_string(line.size()), expected})};
    return line;
}

// Decimal digits only, an optional "-" where `signed_allowed`.
std::optional<long long> Decimal(std::string_view text, bool signed_allowed) {
    if (signed_allowed && !text.empty() && text.front() == '-') {
        const std::optional<long long> magnitude = Decimal(text.substr(1), false);
        if (!magnitude) return std::nullopt;
        return -*magnitude;
    }
    if (text.empty() || text.size() > 18) return std::nullopt;
    long long value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

std::uint8_t Byte(LineReader& reader, const std::string& expected) {
    const std::string_view line = ValueLine(reader, expected);
    const std::optional<long long> value = Decimal(line, false);
    if (!value || *value > 255) Refuse(reader, expected, line);
    return static_cast<std::uint8_t>(*value);
}

std::uint8_t Flag(LineReader& reader, const std::string& expected) {
    const std::string_view line = ValueLine(reader, expected);
    if (line != "0" && line != "1") Refuse(reader, expected, line);
    return line == "1" ? 1 : 0;
}

int TimeOfDay(LineReader& reader, const std::string& expected) {
    const std::string_view line = ValueLine(reader, expected);
    const std::optional<int> seconds = ParseTimeOfDay(std::string(line));
    if (!seconds) Refuse(reader, expected, line);
    return *seconds;
}

// What the lines of a frame block must hold, for messages; looked up once
// for all the blocks of a file.
struct FrameBlockTexts {
    std::string byte = Tr("RecordFile", "байт %1 кадра %2 из %3 (число 0..255)");
    std::string flag = Tr("RecordFile", "флаг 0 или 1 кадра %1 из %2");
    std::string time = Tr("RecordFile", "время кадра %1 из %2 (часы:минуты:секунды)");
};

// One frame block of 41 lines; `k` and `count` name it in messages.
StoredFrame FrameBlock(LineReader& reader, int k, long long count, const FrameBlockTexts& texts) {
    const std::string frame_number = std::to_string(k), frame_count = std::to_string(count);
    StoredFrame frame;
    int byte = 0;
    for (std::uint8_t& value : frame.analogue)
        value = Byte(reader, Fill(texts.byte, {std::to_string(++byte), frame_number, frame_count}));
    const std::string flag = Fill(texts.flag, {frame_number, frame_count});
    Flag(reader, flag);  // the previous frame's identifier bit 12 again
    for (std::uint8_t& bit : frame.identifier_bits) bit = Flag(reader, flag);
    for (std::uint8_t& bit : frame.flags11) bit = Flag(reader, flag);
    for (std::uint8_t& bit : frame.flags12) bit = Flag(reader, flag);
    frame.spare = Flag(reader, flag);
    frame.time_stamp = TimeOfDay(reader, Fill(texts.time, {frame_number, frame_count})) / 86400.0;
    return frame;
}

// True when the lines ahead hold one more whole frame block.
bool FrameBlockAhead(LineReader reader, const FrameBlockTexts& texts) {
    try {
        FrameBlock(reader, 0, 0, texts);
        return !reader.ran_out();
    } catch (const Damaged&) {
        return false;
    }
}

// Texts of a file are Windows-1251, as the program writes them; a file
// whose texts were written in UTF-8 by some other tool is read as such, so
// that they are neither shown garbled nor saved so.
std::string TextOfFile(std::string_view line, bool utf8) { return utf8 ? std::string(line) : Cp1251ToUtf8(line); }

// The steps of reading a record file, section by section; each throws
// Damaged for a line it cannot take.

bool KnownHeader(std::string_view header) {
    bool ours = false;
    for (const char* known : kReadableHeaders) ours = ours || header == known;
    return ours;
}

// The frame count and as many frame blocks, and not one more.
std::vector<StoredFrame> FrameBlocks(LineReader& reader) {
    const std::string count_expected = Fill(Tr("RecordFile", "число кадров 1..%1"), {std::to_string(kStoreCapacity)});
    const std::string_view count_line = ValueLine(reader, count_expected);
    const std::optional<long long> count = Decimal(count_line, false);
    if (!count || *count < 1 || *count > kStoreCapacity) Refuse(reader, count_expected, count_line);
    std::vector<StoredFrame> frames;
    frames.reserve(static_cast<std::size_t>(*count));
    const FrameBlockTexts texts;
    for (int k = 1; k <= *count; ++k) frames.push_back(FrameBlock(reader, k, *count, texts));
    if (FrameBlockAhead(reader, texts))
        throw Damaged{Fill(Tr("RecordFile", "строка %1: здесь начинается ещё один кадр, а в строке 2 указано кадров: %2"),
                           {std::to_string(reader.line_number() + 1), std::to_string(*count)})};
    return frames;
}

// The first section the file ends inside, for the warning.
struct CutOff {
    const LineReader& reader;
    std::string text;

    // `what`: a text marked with KV_TEXT("RecordFile", ...).
    void Check(const char* what) {
        if (text.empty() && reader.ran_out())
            text = Fill(Tr("RecordFile", "файл обрывается на строке %1: %2"),
                        {std::to_string(reader.line_number()), Tr("RecordFile", what)});
    }
};

// The three samples' rows, each text in the encoding all their entries have.
Samples SampleRows(LineReader& reader) {
    std::string sample_bytes;  // all entries, to tell their encoding
    std::vector<std::string_view> sample_lines;
    for (int row = 0; row < kSavedSampleRows * 3; ++row) {
        sample_lines.push_back(reader.Next());
        sample_bytes.append(sample_lines.back()).append("\n");
    }
    const bool samples_utf8 = LooksLikeUtf8(sample_bytes);
    Samples samples;
    for (std::size_t i = 0; i < sample_lines.size(); ++i)
        samples[i % 3].push_back(TextOfFile(sample_lines[i], samples_utf8));
    return samples;
}

Bookmarks BookmarkLines(LineReader& reader) {
    Bookmarks bookmarks;
    for (std::string& bookmark : bookmarks) {
        bookmark = Cp1251ToUtf8(reader.Next());
        if (bookmark.empty()) bookmark = "0";
    }
    return bookmarks;
}

// The two free texts, each its line count and lines, then the nine fields.
void ReadDescription(LineReader& reader, Description& d, CutOff& cut) {
    // Nothing but the description follows (and blank lines, checked after it).
    const bool description_utf8 = LooksLikeUtf8(reader.Rest());
    for (std::string* text : {&d.additional, &d.reasons}) {
        if (reader.AtEnd()) break;
        const std::string expected = Tr("RecordFile", "число строк текста минус один (-1 для пустого текста)");
        const std::string_view count_line = ValueLine(reader, expected);
        if (count_line.empty()) continue;
        const std::optional<long long> last = Decimal(count_line, true);
        if (!last) Refuse(reader, expected, count_line);
        std::vector<std::string> lines;
        for (long long i = 0; i <= *last && !reader.AtEnd(); ++i) lines.push_back(TextOfFile(reader.Next(), description_utf8));
        if (static_cast<long long>(lines.size()) <= *last && !reader.ran_out()) reader.Next();  // marks the cut
        cut.Check(KV_TEXT("RecordFile", "описание неполное"));
        *text = JoinLines(lines);
    }
    if (!reader.AtEnd()) {
        for (std::string* field : {&d.car_model, &d.engine_model, &d.transmission_model}) *field = TextOfFile(reader.Next(), description_utf8);
        for (std::string* field : {&d.year, &d.mileage, &d.engine_type, &d.cylinders, &d.gearbox, &d.drive}) {
            const std::string_view line = reader.Next();
            if (!line.empty() && line != "\x1A") *field = TextOfFile(line, description_utf8);
        }
        cut.Check(KV_TEXT("RecordFile", "описание неполное"));
    }
}

// Only blank lines or end-of-file markers may follow the description.
void SkipFileEnd(LineReader& reader) {
    while (!reader.AtEnd()) {
        const std::string_view line = reader.Next();
        if (!line.empty() && line != "\x1A")
            throw Damaged{Fill(Tr("RecordFile", "строка %1: после описания ожидался конец файла (число строк текста или "
                                                "число кадров не совпадает с содержимым)"),
                               {std::to_string(reader.line_number())})};
    }
}

}  // namespace

void CheckWritable(const std::string& text, const std::string& field) {
    try {
        Utf8ToCp1251(text);
    } catch (const CodecError& error) {
        throw CodecError(Fill(Tr("RecordFile", "поле «%1»: %2"), {field, error.what()}));
    }
}

void CheckDescriptionWritable(const Description& d) {
    const std::pair<const std::string*, const char*> fields[] = {
        {&d.car_model, KV_TEXT("RecordFile", "Автомобиль: Модель")},
        {&d.year, KV_TEXT("RecordFile", "Автомобиль: Год")},
        {&d.mileage, KV_TEXT("RecordFile", "Автомобиль: Пробег")},
        {&d.engine_model, KV_TEXT("RecordFile", "Двигатель: Модель")},
        {&d.engine_type, KV_TEXT("RecordFile", "Двигатель: Тип двигателя")},
        {&d.cylinders, KV_TEXT("RecordFile", "Двигатель: Число цилиндров")},
        {&d.transmission_model, KV_TEXT("RecordFile", "Трансмиссия: Модель")},
        {&d.gearbox, KV_TEXT("RecordFile", "Трансмиссия: КПП")},
        {&d.drive, KV_TEXT("RecordFile", "Трансмиссия: Привод")},
        {&d.additional, KV_TEXT("RecordFile", "Дополнительное описание")},
        {&d.reasons, KV_TEXT("RecordFile", "Причины проведения диагностики")}};
    for (const auto& [text, name] : fields) CheckWritable(*text, Tr("RecordFile", name));
}

void CheckSamplesWritable(const Samples& samples) {
    for (std::size_t n = 0; n < samples.size(); ++n)
        for (const std::string& entry : samples[n]) CheckWritable(entry, Fill(Tr("RecordFile", "Отсчёт №%1"), {std::to_string(n + 1)}));
}

std::string WriteRecordFile(const FrameStore& store, const RecordingExtras& extras, const LocaleFormat& locale) {
    CheckSamplesWritable(extras.samples);
    CheckDescriptionWritable(extras.description);
    LineWriter w;
    w.Line(kRecordHeader);
    const int count = store.frame_count();
    w.Number(count);
    for (int k = 1; k <= count; ++k) {
        const StoredFrame& frame = store.frame(k);
        for (std::uint8_t byte : frame.analogue) w.Number(byte);
        w.Flag(k > 1 && store.frame(k - 1).identifier_bits[11] != 0);
        for (std::uint8_t bit : frame.identifier_bits) w.Flag(bit != 0);
        for (std::uint8_t bit : frame.flags11) w.Flag(bit != 0);
        for (std::uint8_t bit : frame.flags12) w.Flag(bit != 0);
        w.Flag(frame.spare != 0);
        w.Line(TimeText(frame.time_stamp, locale));
    }
    for (int row = 0; row < kSavedSampleRows; ++row)
        for (const std::vector<std::string>& sample : extras.samples)
            w.Line(row < static_cast<int>(sample.size()) ? sample[static_cast<std::size_t>(row)] : "");
    for (const std::string& bookmark : extras.bookmarks) w.Line(bookmark);
    const Description& d = extras.description;
    w.Text(d.additional);
    w.Text(d.reasons);
    for (const std::string* field : {&d.car_model, &d.engine_model, &d.transmission_model, &d.year, &d.mileage,
                                     &d.engine_type, &d.cylinders, &d.gearbox, &d.drive})
        w.Line(*field);
    return Utf8ToCp1251(w.text());
}

RecordLoad ReadRecordFile(std::string_view bytes) {
    RecordLoad result;
    LineReader reader(bytes);
    if (!KnownHeader(reader.Next())) {
        result.status = RecordLoad::Status::NotOurs;
        return result;
    }
    try {
        LoadedRecording& loaded = result.recording;
        loaded.frames = FrameBlocks(reader);
        // From here on a file may end at the border of a section (older
        // versions do); one that ends inside a section loads with a warning.
        CutOff cut{reader, {}};
        const bool samples_present = !reader.AtEnd();
        loaded.samples = SampleRows(reader);
        if (samples_present) cut.Check(KV_TEXT("RecordFile", "отсчёты и описание неполные"));
        if (!reader.AtEnd()) {
            loaded.bookmarks = BookmarkLines(reader);
            cut.Check(KV_TEXT("RecordFile", "закладки и описание неполные"));
        }
        ReadDescription(reader, loaded.description, cut);
        SkipFileEnd(reader);
        const char last_byte = bytes.back();
        if (cut.text.empty() && samples_present && last_byte != '\n' && last_byte != '\r' && last_byte != '\x1A')
            cut.text = Fill(Tr("RecordFile", "последняя строка файла (%1) не закончена: описание может быть неполным"),
                            {std::to_string(reader.line_number())});
        result.warning = cut.text;
    } catch (const Damaged& damaged) {
        result.status = RecordLoad::Status::Damaged;
        result.error = damaged.message;
        result.recording = {};
        return result;
    }
    result.status = RecordLoad::Status::Loaded;
    return result;
}

void PutIntoStore(const LoadedRecording& recording, FrameStore& store) {
    store.ZeroAll();
    const int count = static_cast<int>(recording.frames.size());
    for (int k = 1; k <= count; ++k) store.frame(k) = recording.frames[static_cast<std::size_t>(k - 1)];
    store.SetFrameCount(count);
}

}  // namespace kestrovin
