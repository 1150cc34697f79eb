// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ini_file.h"

#define SI_NO_CONVERSION  // the file keeps Windows-1251 bytes; conversion happens here
#define SI_IMPLEMENTATION  // the template bodies, instantiated in this file only
#include <SimpleIni.h>

#include <charconv>
#include <climits>

#include "platform/atomic_file.h"
#include "platform/codec_1251.h"
#include "platform/translation.h"

namespace kestrovin {
namespace {

// Holds the whole file in a CSimpleIniA, loaded once by the constructor and written back only by
// Flush. Names and values stay Windows-1251 bytes inside, and each accessor converts at the
// boundary.
class SimpleIniFile final : public IniFile {
public:
    explicit SimpleIniFile(std::string path) : path_(std::move(path)) {
        // Narrow mode keeps the loaded bytes as they are rather than reading them as UTF-8.
        ini_.SetUnicode(false);
        ini_.SetSpaces(false);  // "key=value", as the file has always been written
        std::string bytes;
        // A file that cannot be read leaves the store empty, so every read returns its fallback.
        if (ReadWholeFile(path_, bytes)) ini_.LoadData(bytes.data(), bytes.size());
    }

    std::string ReadString(const std::string& section, const std::string& key,
                           const std::string& fallback) const override {
        // A missing key gives nullptr and so the fallback; a key present with an empty value gives
        // "".
        const char* value = ini_.GetValue(Encode(section).c_str(), Encode(key).c_str(), nullptr);
        return value == nullptr ? fallback : Cp1251ToUtf8(value);
    }

    void WriteString(const std::string& section, const std::string& key, const std::string& value) override {
        ini_.SetValue(Encode(section).c_str(), Encode(key).c_str(), Utf8ToCp1251(value).c_str());
    }

    // A null key makes Delete remove the whole section with all its keys.
    void EraseSection(const std::string& section) override { ini_.Delete(Encode(section).c_str(), nullptr); }

    void Flush() override {
        if (path_.empty()) return;  // a settings store that lives in memory only
        std::string bytes;
        if (ini_.Save(bytes) < 0) throw FileWriteError(FileWriteError::Stage::Write, Fill(Tr("FileWrite", "Не удалось подготовить файл %1"), {path_}));
        WriteFileAtomically(path_, bytes);
    }

private:
    static std::string Encode(const std::string& text) { return Utf8ToCp1251(text); }

    std::string path_;
    CSimpleIniA ini_;
};

}  // namespace

bool ParseIniInteger(const std::string& text, int& value) {
    // Example: "  $FFFFFFFF\r" is trimmed to "$FFFFFFFF", read as base 16 with magnitude
    // 4294967295, and stored as -1. "-0x10" is negative with magnitude 16 and gives -16.
    std::string_view digits = text;
    while (!digits.empty() && (digits.front() == ' ' || digits.front() == '\t')) digits.remove_prefix(1);
    while (!digits.empty() && (digits.back() == ' ' || digits.back() == '\t' || digits.back() == '\r')) digits.remove_suffix(1);
    bool negative = false;
    if (!digits.empty() && (digits.front() == '-' || digits.front() == '+')) {
        negative = digits.front() == '-';
        digits.remove_prefix(1);
    }
    int base = 10;
    // The length checks keep a bare "0x" or "$" from being taken as a prefix with no digits. "0x"
    // then fails as decimal, because from_chars stops at the 'x'.
    if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
        base = 16;
        digits.remove_prefix(2);
    } else if (digits.size() > 1 && digits[0] == '$') {
        base = 16;
        digits.remove_prefix(1);
    }
    // from_chars would take a second sign ("--96"); only digits may follow here.
    if (digits.empty() || digits.front() == '-' || digits.front() == '+') return false;
    long long magnitude = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), magnitude, base);
    // from_chars reports out-of-range for magnitudes beyond long long; trailing characters, as in
    // "12ab" in base 10, also fail because end stops short.
    if (error != std::errc() || end != digits.data() + digits.size()) return false;
    const long long signed_value = negative ? -magnitude : magnitude;
    // Hexadecimal integers are 32-bit patterns: $FFFFFFFF is -1.
    if (base == 16 && !negative && magnitude <= 0xFFFFFFFFLL) {
        value = static_cast<int>(static_cast<std::uint32_t>(magnitude));
        return true;
    }
    // A decimal value outside int, such as "4294967295", is rejected rather than wrapped.
    if (signed_value < INT_MIN || signed_value > INT_MAX) return false;
    value = static_cast<int>(signed_value);
    return true;
}

int ReadInteger(const IniFile& ini, const std::string& section, const std::string& key, int fallback) {
    int value = 0;
    // The empty fallback makes a missing key fail to parse, which returns `fallback`.
    return ParseIniInteger(ini.ReadString(section, key, ""), value) ? value : fallback;
}

bool ReadBool(const IniFile& ini, const std::string& section, const std::string& key, bool fallback) {
    // Text that is no integer, such as "yes", gives the fallback as 1 or 0, which maps back to the
    // fallback boolean.
    return ReadInteger(ini, section, key, fallback ? 1 : 0) != 0;
}

void WriteInteger(IniFile& ini, const std::string& section, const std::string& key, int value) {
    // 16 bytes hold the longest int, "-2147483648" (11 characters). to_chars writes no NUL, so the
    // string is taken from buffer up to result.ptr.
    char buffer[16];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    ini.WriteString(section, key, std::string(buffer, result.ptr));
}

void WriteBool(IniFile& ini, const std::string& section, const std::string& key, bool value) {
    ini.WriteString(section, key, value ? "1" : "0");
}

std::unique_ptr<IniFile> OpenIniFile(const std::string& path) { return std::make_unique<SimpleIniFile>(path); }

}  // namespace kestrovin
