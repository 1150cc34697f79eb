// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one number format of every value text, written P/D: the value rounded half
// away from zero to at most P significant digits and at most D decimals, in fixed
// notation with exactly D decimals, or in scientific notation ("1,23E3") when the
// integer part would need more than P digits.
//
// Value texts are made from exact rationals (a byte times the decimal constants
// of its conversion, as integers over a power of ten, or a true quotient), so no
// binary representation error ever decides a half: 65 x 0.47 - 30 is 0.55 and
// shows «0,6». Only the rounding of that exact value decides.
#include <string>

namespace kestrovin {

// 128 bits: fuel figures of hand-edited constants reach 10^37.
__extension__ using ExactInt = __int128;

// numerator / denominator, kept in lowest terms with a positive denominator.
class ExactNumber {
public:
    constexpr ExactNumber() = default;
    ExactNumber(ExactInt numerator, ExactInt denominator = 1);
    // A decimal constant written as digits and decimals: Decimal(47, 2) is 0.47.
    static ExactNumber Decimal(ExactInt digits, int decimals);

    ExactInt numerator() const { return numerator_; }
    ExactInt denominator() const { return denominator_; }
    double ToDouble() const;

    friend ExactNumber operator+(const ExactNumber& a, const ExactNumber& b);
    friend ExactNumber operator-(const ExactNumber& a, const ExactNumber& b);
    friend ExactNumber operator*(const ExactNumber& a, const ExactNumber& b);
    friend ExactNumber operator/(const ExactNumber& a, const ExactNumber& b);
    friend bool operator==(const ExactNumber& a, const ExactNumber& b) = default;
    friend bool operator<(const ExactNumber& a, const ExactNumber& b);

private:
    ExactInt numerator_ = 0;
    ExactInt denominator_ = 1;
};

// The P/D text of an exact value.
std::string FormatPD(const ExactNumber& value, int precision, int decimals, const std::string& decimal_separator);
// The number that FormatPD's text reads back as (239.6 at 3/1 reads back as 240).
double RoundPD(const ExactNumber& value, int precision, int decimals);

// For numbers that arrive as doubles (no byte conversion behind them): the
// value is first taken to 15 significant digits, then formatted exactly.
std::string FormatPD(double value, int precision, int decimals, const std::string& decimal_separator);
double RoundPD(double value, int precision, int decimals);

}  // namespace kestrovin
