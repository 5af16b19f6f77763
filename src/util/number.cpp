#include "util/number.h"

#include <charconv>
#include <cmath>
#include <string>
#include <system_error>

namespace rawbridge {

namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Adds one unit at the last position of a digit string; true when it
// carried out of the first digit ("999" -> "000").
bool IncrementDigits(std::string &digits)
{
    for (std::size_t i = digits.size(); i-- > 0;) {
        if (digits[i] != '9') {
            ++digits[i];
            return false;
        }
        digits[i] = '0';
    }
    return true;
}

// Keeps the first `keep` digits of a significand, rounding halves away from
// zero on everything cut; adjusts the decimal exponent on a carry.
void RoundSignificand(std::string &digits, int &exponent, std::size_t keep)
{
    if (digits.size() <= keep)
        return;
    bool up = digits[keep] >= '5';
    digits.resize(keep);
    if (up && IncrementDigits(digits)) {
        digits.insert(digits.begin(), '1');
        digits.pop_back();
        ++exponent;
    }
}

// The power of ten of the first significant digit of a checked, non-zero
// decimal text: 2 for "123", -3 for "0.00123", 2 for "1.5e2". Only its sign
// matters to the caller, so a huge exponent is held at a bound.
long DecimalOrder(std::string_view mantissa, std::string_view exponentPart)
{
    std::size_t point = mantissa.find('.');
    long first = static_cast<long>(mantissa.find_first_of("123456789"));
    long order = static_cast<long>(point == std::string_view::npos ? mantissa.size() : point);
    order -= first + (first < order ? 1 : 0);
    long exponent = 0;
    bool negative = false;
    for (char c : exponentPart) {
        if (c == '-')
            negative = true;
        else if (IsDigit(c) && exponent < 100000000)
            exponent = exponent * 10 + (c - '0');
    }
    return order + (negative ? -exponent : exponent);
}

} // namespace

std::optional<double> ParseNumber(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    std::size_t mantissaStart = i;
    std::size_t intDigits = 0, fracDigits = 0;
    while (i < text.size() && IsDigit(text[i])) {
        ++i;
        ++intDigits;
    }
    bool point = false;
    if (i < text.size() && text[i] == '.') {
        point = true;
        ++i;
        while (i < text.size() && IsDigit(text[i])) {
            ++i;
            ++fracDigits;
        }
    }
    if (intDigits == 0 && fracDigits == 0 && !point)
        return std::nullopt;
    std::size_t mantissaEnd = i;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            ++i;
        std::size_t expDigits = 0;
        while (i < text.size() && IsDigit(text[i])) {
            ++i;
            ++expDigits;
        }
        if (expDigits == 0)
            return std::nullopt;
    }
    if (i != text.size())
        return std::nullopt;
    if (intDigits == 0 && fracDigits == 0) // ".", "-.", ".e5"
        return 0.0;
    // from_chars takes no "+" and no sign at all here: the sign is ours.
    std::string_view body = text.substr(mantissaStart);
    double value = 0.0;
    auto [end, ec] =
        std::from_chars(body.data(), body.data() + body.size(), value, std::chars_format::general);
    if (end != body.data() + body.size())
        return std::nullopt;
    if (ec == std::errc::result_out_of_range) {
        // Too small for a double reads as zero; too large is no number.
        if (DecimalOrder(text.substr(mantissaStart, mantissaEnd - mantissaStart),
                         text.substr(mantissaEnd)) >= 0)
            return std::nullopt;
        value = 0.0;
    } else if (ec != std::errc()) {
        return std::nullopt;
    }
    if (!std::isfinite(value))
        return std::nullopt;
    return negative ? -value : value;
}

std::optional<std::int32_t> ParseInt32(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    if (i == text.size())
        return std::nullopt;
    // The magnitude grows in 64 bits and the walk stops once it is past
    // 2^31, so no run of digits can overflow it.
    std::int64_t magnitude = 0;
    constexpr std::int64_t Limit = std::int64_t{1} << 31;
    for (; i < text.size(); ++i) {
        char c = text[i];
        if (c < '0' || c > '9')
            return std::nullopt;
        magnitude = magnitude * 10 + (c - '0');
        if (magnitude > Limit)
            return std::nullopt;
    }
    if (!negative && magnitude == Limit)
        return std::nullopt;
    return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}

double NumberOrNull(std::string_view text)
{
    auto v = ParseNumber(text);
    return v ? *v : NullValue;
}

std::string FormatFixed(double value, int decimals)
{
    if (!std::isfinite(value))
        return {};
    if (decimals < 0)
        decimals = 0;
    bool negative = std::signbit(value);
    double magnitude = std::fabs(value);
    std::string digits;
    int exponent = 0; // value = 0.d1d2d3... x 10^exponent
    if (magnitude != 0.0) {
        // 767 significant digits hold any double exactly.
        char buf[900];
        auto res =
            std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific, 780);
        std::string_view sci(buf, static_cast<std::size_t>(res.ptr - buf));
        std::size_t e = sci.find('e');
        digits.push_back(sci[0]);
        digits.append(sci.substr(2, e - 2));
        int exp10 = 0;
        std::from_chars(sci.data() + e + 1 + (sci[e + 1] == '+' ? 1 : 0), sci.data() + sci.size(),
                        exp10);
        exponent = exp10 + 1;
        RoundSignificand(digits, exponent, 18);
        while (!digits.empty() && digits.back() == '0')
            digits.pop_back();
    }
    if (!digits.empty() && exponent > 18) {
        // General form with up to 18 significant digits: 1E20, -1.5E19.
        std::string r = negative ? "-" : "";
        r += digits[0];
        if (digits.size() > 1) {
            r += '.';
            r.append(digits, 1, std::string::npos);
        }
        r += 'E';
        r += std::to_string(exponent - 1);
        return r;
    }
    // Digits before and after the point of the 18-digit value.
    std::string intPart, fracPart;
    if (digits.empty()) {
        intPart = "0";
    } else if (exponent <= 0) {
        intPart = "0";
        fracPart = std::string(static_cast<std::size_t>(-exponent), '0') + digits;
    } else if (static_cast<std::size_t>(exponent) >= digits.size()) {
        intPart = digits + std::string(static_cast<std::size_t>(exponent) - digits.size(), '0');
    } else {
        intPart = digits.substr(0, static_cast<std::size_t>(exponent));
        fracPart = digits.substr(static_cast<std::size_t>(exponent));
    }
    std::size_t want = static_cast<std::size_t>(decimals);
    bool up = fracPart.size() > want && fracPart[want] >= '5';
    fracPart.resize(want, '0');
    if (up) {
        std::string all = intPart + fracPart;
        if (IncrementDigits(all))
            all.insert(all.begin(), '1');
        intPart = all.substr(0, all.size() - want);
        fracPart = all.substr(all.size() - want);
    }
    bool allZero = intPart.find_first_not_of('0') == std::string::npos &&
                   fracPart.find_first_not_of('0') == std::string::npos;
    std::string r = (negative && !allZero) ? "-" : "";
    r += intPart;
    if (want > 0) {
        r += '.';
        r += fracPart;
    }
    return r;
}

} // namespace rawbridge
