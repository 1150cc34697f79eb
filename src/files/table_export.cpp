// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/table_export.h"

#include <algorithm>
#include <string_view>

#include "platform/codec_1251.h"
#include "platform/translation.h"
#include "record/date_time.h"

namespace kestrovin {
namespace {

// A number as a spreadsheet reads it: digits with an optional sign and one
// decimal separator.
bool PlainNumber(std::string_view text) {
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) text.remove_prefix(1);
    bool digits = false;
    bool separator = false;
    for (const char c : text) {
        if (c >= '0' && c <= '9') {
            digits = true;
        } else if ((c == ',' || c == '.') && !separator && digits) {
            separator = true;
        } else {
            return false;
        }
    }
    return digits && (text.back() >= '0' && text.back() <= '9');
}

}  // namespace

std::string SafeTableCell(const std::string& text) {
    // A spreadsheet starts a new cell at every ";" and a new row at every line
    // break, CR alone included, so each piece between them is judged on its own.
    // A piece that begins with a double quote would be read as a quoted field,
    // which may hide a formula behind the quote or run over the following ";":
    // it gets the apostrophe too, so that no cell the spreadsheet sees begins
    // with a quote and the pieces here are exactly its cells.
    std::string out;
    std::size_t at = 0;
    while (true) {
        const std::size_t end = std::min(text.find_first_of(";\r\n", at), text.size());
        const std::string_view piece(text.data() + at, end - at);
        if (!piece.empty() && !PlainNumber(piece)) {
            const char first = piece.front();
            if (first == '=' || first == '+' || first == '-' || first == '@' || first == '\t' || first == '"') out += '\'';
        }
        out += piece;
        if (end == text.size()) return out;
        out += text[end];
        at = end + 1;
    }
}

std::string WriteTableExport(const FrameStore& store, const Samples& samples, const std::string& additional_description,
                             const LocaleFormat& locale) {
    CheckSamplesWritable(samples);
    CheckWritable(additional_description, Tr("RecordFile", "Дополнительное описание"));
    const int count = store.frame_count();
    std::string out = "Запись с Kestrovin;;;;;;" + std::to_string(count) + " кадров\r\n";
    out += "Кадр;1:A;2:A;3:A;4:A;5:A;6:A;7:A;8:A;9:A;10:A;Идентификатор;11:0;11:1;11:2;11:3;11:4;11:5;11:6;11:7;"
           "12:0;12:1;12:2;12:3;12:4;12:5;12:6;12:7;Нечто;Время\r\n";
    auto digit = [](std::uint8_t bit) { return bit != 0 ? '1' : '0'; };
    for (int k = 1; k <= count; ++k) {
        const StoredFrame& frame = store.frame(k);
        std::string row = std::to_string(k) + ';';
        for (std::uint8_t byte : frame.analogue) row += std::to_string(byte) + ';';
        row += k > 1 ? digit(store.frame(k - 1).identifier_bits[11]) : '0';
        for (std::uint8_t bit : frame.identifier_bits) row += digit(bit);
        row += ';';
        for (std::uint8_t bit : frame.flags11) row += {digit(bit), ';'};
        for (std::uint8_t bit : frame.flags12) row += {digit(bit), ';'};
        row += {digit(frame.spare), ';'};
        const CivilTime time = FromDateTime(frame.time_stamp);
        row += SafeTableCell(TimeOfDayForFile(locale.long_time_pattern, time.hour, time.minute, time.second));
        out += row + "\r\n";
    }
    out += "\r\n";
    for (std::size_t n = 0; n < samples.size(); ++n) {
        out += "Отсчёт№" + std::to_string(n + 1) + "\r\n";
        for (int row = 0; row < kExportSampleRows; ++row)
            out += (row < static_cast<int>(samples[n].size()) ? SafeTableCell(samples[n][static_cast<std::size_t>(row)]) : "") + "\r\n";
        out += "\r\n";
    }
    for (const std::string& line : TextLines(additional_description)) out += SafeTableCell(line) + "\r\n";
    return Utf8ToCp1251(out);
}

}  // namespace kestrovin
