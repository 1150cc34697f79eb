// SPDX-License-Identifier: GPL-3.0-or-later
#include "params/number_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>
#include <string_view>

namespace kestrovin {
namespace {

ExactInt Magnitude(ExactInt x) { return x < 0 ? -x : x; }

// Euclid's algorithm on the magnitudes, so the result is never negative; for example, -12 and 18
// go 12,18 → 18,12 → 12,6 → 6,0 and give 6. With b zero the result is |a|, and with both zero it
// is 0.
ExactInt GreatestCommonDivisor(ExactInt a, ExactInt b) {
    a = Magnitude(a);
    b = Magnitude(b);
    while (b != 0) {
        const ExactInt r = a % b;
        a = b;
        b = r;
    }
    return a;
}

// A decimal number: digits d0 d1 ... with the weight of d0 being 10^leading.
struct DecimalDigits {
    bool negative = false;
    std::string digits;  // no leading zeros; empty for zero
    int leading = 0;     // exponent of the first digit
};

// Removes leading zeros, lowering `leading` by their count ("0047" at leading 1 becomes "47" at
// leading -1, that is 0.47), then trailing zeros. A string of only zeros becomes the default,
// which stands for zero.
void Trim(DecimalDigits& d) {
    const std::size_t first = d.digits.find_first_not_of('0');
    if (first == std::string::npos) {
        d = {};
        return;
    }
    d.leading -= static_cast<int>(first);
    d.digits.erase(0, first);
    while (d.digits.back() == '0') d.digits.pop_back();
}

// The exact digits of a rational down to 10^-lowest_decimal. Digits further
// down never matter: rounding looks only at the first digit it drops.
DecimalDigits ToDecimal(const ExactNumber& value, int lowest_decimal) {
    // The digits are truncated, never rounded: the integer part comes from repeated % 10, then
    // reversed, and the decimals come from long division. For example, 11/20 with lowest_decimal 2
    // gives "0", then 110/20 = 5 (rest 10) and 100/20 = 5, so "055" trims to "55" at leading -1.
    // The do-while gives a zero integer part its single "0", which Trim removes.
    DecimalDigits d;
    d.negative = value.numerator() < 0;
    const ExactInt numerator = Magnitude(value.numerator());
    const ExactInt denominator = value.denominator();
    ExactInt whole = numerator / denominator;
    ExactInt rest = numerator % denominator;
    std::string integer_digits;
    do {
        integer_digits += static_cast<char>('0' + static_cast<int>(whole % 10));
        whole /= 10;
    } while (whole != 0);
    std::reverse(integer_digits.begin(), integer_digits.end());
    d.digits = integer_digits;
    d.leading = static_cast<int>(integer_digits.size()) - 1;
    for (int i = 0; i < lowest_decimal; ++i) {
        rest *= 10;
        d.digits += static_cast<char>('0' + static_cast<int>(rest / denominator));
        rest %= denominator;
    }
    Trim(d);
    return d;
}

// A double taken to 15 significant digits.
DecimalDigits ToDecimal15(double value) {
    DecimalDigits d;
    // Zero, infinity and NaN all give the empty digits, so they format as zero.
    if (value == 0.0 || !std::isfinite(value)) return d;
    char buffer[40];
    // Scientific with 14 decimals is 15 significant digits: 123.45 gives "1.23450000000000e+02",
    // so the digits are "123450000000000" and leading is 2, which trims to "12345".
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 14);
    std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
    if (text.front() == '-') {
        d.negative = true;
        text.remove_prefix(1);
    }
    const std::size_t e = text.find('e');
    for (char c : text.substr(0, e))
        if (c != '.') d.digits += c;
    std::string_view exponent_text = text.substr(e + 1);
    // std::from_chars does not take a leading '+', so it is removed first.
    if (exponent_text.front() == '+') exponent_text.remove_prefix(1);
    std::from_chars(exponent_text.data(), exponent_text.data() + exponent_text.size(), d.leading);
    Trim(d);
    return d;
}

// Rounds half away from zero, keeping no digit below 10^lowest.
void RoundAt(DecimalDigits& d, int lowest) {
    // Only the magnitude's digits are rounded and the sign stays apart, which makes the rounding
    // half away from zero. `keep` 0 means the first digit itself is the one dropped, so 0.6 at
    // lowest 0 rounds up to an inserted '1' at leading 0. `keep` below 0 means the value is under
    // half a unit and becomes zero. For example, "2396" at leading 2 and lowest 0 keeps "239",
    // sees '6', carries to "240" and trims to "24".
    if (d.digits.empty()) return;
    const int keep = d.leading - lowest + 1;  // digits that stay
    if (keep >= static_cast<int>(d.digits.size())) return;
    if (keep < 0) {
        d.digits.clear();
        return;
    }
    const bool up = d.digits[static_cast<std::size_t>(keep)] >= '5';
    d.digits.resize(static_cast<std::size_t>(keep));
    if (up) {
        int i = keep - 1;
        while (i >= 0 && d.digits[static_cast<std::size_t>(i)] == '9') d.digits[static_cast<std::size_t>(i--)] = '0';
        if (i >= 0) {
            ++d.digits[static_cast<std::size_t>(i)];
        } else {
            d.digits.insert(d.digits.begin(), '1');
            ++d.leading;
        }
    }
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
}

// The coarser of the two limits wins: 239.6 at 3/1 gives max(-1, 2-3+1 = 0) = 0, so it rounds to
// 240. Clearing the sign keeps a negative value that rounds away from printing as "-0,0".
DecimalDigits Rounded(DecimalDigits d, int precision, int decimals) {
    if (d.digits.empty()) return d;
    RoundAt(d, std::max(-decimals, d.leading - precision + 1));
    if (d.digits.empty()) d.negative = false;
    return d;
}

// Powers outside the stored digits read as '0', which pads fixed notation on both sides.
char DigitAt(const DecimalDigits& d, int power) {
    const int index = d.leading - power;
    return index >= 0 && index < static_cast<int>(d.digits.size()) ? d.digits[static_cast<std::size_t>(index)] : '0';
}

}  // namespace

// Throws std::domain_error for a zero denominator and moves any sign into the numerator. A zero
// numerator reduces to 0/1, since its divisor is the denominator.
ExactNumber::ExactNumber(ExactInt numerator, ExactInt denominator) {
    if (denominator == 0) throw std::domain_error("exact number with denominator 0");
    if (denominator < 0) {
        numerator = -numerator;
        denominator = -denominator;
    }
    const ExactInt divisor = GreatestCommonDivisor(numerator, denominator);
    numerator_ = divisor > 1 ? numerator / divisor : numerator;
    denominator_ = divisor > 1 ? denominator / divisor : denominator;
}

// Negative `decimals` leave the scale at 1.
ExactNumber ExactNumber::Decimal(ExactInt digits, int decimals) {
    ExactInt scale = 1;
    for (int i = 0; i < decimals; ++i) scale *= 10;
    return {digits, scale};
}

double ExactNumber::ToDouble() const {
    return static_cast<double>(static_cast<long double>(numerator_) / static_cast<long double>(denominator_));
}

ExactNumber operator+(const ExactNumber& a, const ExactNumber& b) {
    return {a.numerator_ * b.denominator_ + b.numerator_ * a.denominator_, a.denominator_ * b.denominator_};
}

ExactNumber operator-(const ExactNumber& a, const ExactNumber& b) {
    return {a.numerator_ * b.denominator_ - b.numerator_ * a.denominator_, a.denominator_ * b.denominator_};
}

// Cross-cancelling: 2/3 × 9/4 gives g1 = 2 and g2 = 3, so the result is (1×3)/(1×2) = 3/2.
ExactNumber operator*(const ExactNumber& a, const ExactNumber& b) {
    // Cross-cancel first so that the products stay small.
    const ExactInt g1 = std::max<ExactInt>(GreatestCommonDivisor(a.numerator_, b.denominator_), 1);
    const ExactInt g2 = std::max<ExactInt>(GreatestCommonDivisor(b.numerator_, a.denominator_), 1);
    return {(a.numerator_ / g1) * (b.numerator_ / g2), (a.denominator_ / g2) * (b.denominator_ / g1)};
}

// A zero divisor reaches the constructor with denominator 0 and throws there.
ExactNumber operator/(const ExactNumber& a, const ExactNumber& b) {
    return a * ExactNumber(b.denominator_, b.numerator_);
}

// Cross-multiplying keeps the order only because both denominators are positive.
bool operator<(const ExactNumber& a, const ExactNumber& b) {
    return a.numerator_ * b.denominator_ < b.numerator_ * a.denominator_;
}

namespace {

// Scientific notation is used when the rounded integer part needs more digits than the precision:
// 1234 at 3/1 rounds at 10^1 to "123" at leading 3 and writes "1,23E3", with no decimal padding.
// Otherwise the integer digits run from 10^leading (or 10^0, so 0.55 becomes "0,6") down to
// exactly `decimals` places.
std::string Written(const DecimalDigits& exact, int precision, int decimals, const std::string& decimal_separator) {
    const DecimalDigits d = Rounded(exact, precision, decimals);
    std::string text = d.negative ? "-" : "";
    if (!d.digits.empty() && d.leading + 1 > precision) {
        text += d.digits.front();
        if (d.digits.size() > 1) text += decimal_separator + d.digits.substr(1);
        char buffer[8];
        text += 'E';
        text.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, d.leading).ptr);
        return text;
    }
    const int top = d.digits.empty() ? 0 : std::max(d.leading, 0);
    for (int power = top; power >= 0; --power) text += DigitAt(d, power);
    if (decimals > 0) {
        text += decimal_separator;
        for (int power = -1; power >= -decimals; --power) text += DigitAt(d, power);
    }
    return text;
}

// Builds a decimal text whose exponent is the power of the last kept digit, so "24" at leading 2
// becomes "24e1", and parses it with std::from_chars to the double nearest that text.
double ReadBack(const DecimalDigits& exact, int precision, int decimals) {
    const DecimalDigits d = Rounded(exact, precision, decimals);
    if (d.digits.empty()) return 0.0;
    std::string text = d.negative ? "-" : "";
    text += d.digits + "e" + std::to_string(d.leading - static_cast<int>(d.digits.size()) + 1);
    double result = 0.0;
    std::from_chars(text.data(), text.data() + text.size(), result);
    return result;
}

}  // namespace

std::string FormatPD(const ExactNumber& value, int precision, int decimals, const std::string& decimal_separator) {
    // One decimal beyond the last one shown is enough for RoundAt. Negative `decimals` still get
    // one digit below the units.
    return Written(ToDecimal(value, std::max(decimals, 0) + 1), precision, decimals, decimal_separator);
}

double RoundPD(const ExactNumber& value, int precision, int decimals) {
    return ReadBack(ToDecimal(value, std::max(decimals, 0) + 1), precision, decimals);
}

// Binary noise below 15 significant digits is dropped before the exact rounding.
std::string FormatPD(double value, int precision, int decimals, const std::string& decimal_separator) {
    return Written(ToDecimal15(value), precision, decimals, decimal_separator);
}

double RoundPD(double value, int precision, int decimals) { return ReadBack(ToDecimal15(value), precision, decimals); }

}  // namespace kestrovin
