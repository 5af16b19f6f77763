#include "util/number.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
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
    // Up to 15 digits and no exponent: the digits as a whole number and the
    // power of ten are exact doubles, so one division rounds correctly, as
    // from_chars does.
    if (mantissaEnd == text.size() && intDigits + fracDigits <= 15) {
        static constexpr double Powers[16] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                              1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
        std::uint64_t whole = 0;
        for (std::size_t k = mantissaStart; k < mantissaEnd; ++k)
            if (text[k] != '.')
                whole = whole * 10 + static_cast<std::uint64_t>(text[k] - '0');
        double value = static_cast<double>(whole) / Powers[fracDigits];
        return negative ? -value : value;
    }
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

namespace {

// The significant digits of a positive finite magnitude, rounded to 18 (halves
// away from zero, on the exact binary value) and without trailing zeros:
// magnitude ~ 0.d1d2d3... x 10^exponent. Returns the digit count.
int ExactDigits(double magnitude, char *digits, int &exponent)
{
    // 767 significant digits hold any double exactly.
    char buf[900];
    auto res = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific, 780);
    std::string_view sci(buf, static_cast<std::size_t>(res.ptr - buf));
    std::size_t e = sci.find('e');
    std::string all;
    all.push_back(sci[0]);
    all.append(sci.substr(2, e - 2));
    int exp10 = 0;
    std::from_chars(sci.data() + e + 1 + (sci[e + 1] == '+' ? 1 : 0), sci.data() + sci.size(),
                    exp10);
    exponent = exp10 + 1;
    RoundSignificand(all, exponent, 18);
    while (!all.empty() && all.back() == '0')
        all.pop_back();
    all.copy(digits, all.size());
    return static_cast<int>(all.size());
}

#if defined(__SIZEOF_INT128__)
constexpr std::uint64_t TenTo18 = 1000000000000000000ULL;
constexpr std::uint64_t TenTo19 = 10000000000000000000ULL;

// 10^0 .. 10^22.
constexpr std::uint64_t PowersOfTen[20] = {1ULL,
                                           10ULL,
                                           100ULL,
                                           1000ULL,
                                           10000ULL,
                                           100000ULL,
                                           1000000ULL,
                                           10000000ULL,
                                           100000000ULL,
                                           1000000000ULL,
                                           10000000000ULL,
                                           100000000000ULL,
                                           1000000000000ULL,
                                           10000000000000ULL,
                                           100000000000000ULL,
                                           1000000000000000ULL,
                                           10000000000000000ULL,
                                           100000000000000000ULL,
                                           1000000000000000000ULL,
                                           10000000000000000000ULL};

unsigned __int128 PowerOfTen(int s)
{
    if (s < 20)
        return PowersOfTen[s];
    return static_cast<unsigned __int128>(PowersOfTen[19]) * PowersOfTen[s - 19];
}

// floor(m x 2^b x 10^s) for 0 <= s <= 22, or false when it might not fit.
bool ScaledFloor(std::uint64_t m, int b, int s, unsigned __int128 &q)
{
    const unsigned __int128 p = PowerOfTen(s);
    if (b >= 0) {
        if (b > 11) // beyond 2^64 the magnitude has no 19-digit floor here
            return false;
        q = (static_cast<unsigned __int128>(m) << b) * p;
        return true;
    }
    // m < 2^53 and p <= 10^22 < 2^74: the product fits in 128 bits.
    unsigned __int128 product = static_cast<unsigned __int128>(m) * p;
    q = -b >= 128 ? 0 : product >> -b;
    return true;
}

// As ExactDigits, from the first 19 significant digits of the exact value
// (only the 19th decides the rounding of the 18th); false when the magnitude
// is out of the range this covers.
bool FastDigits(double magnitude, char *digits, int &count, int &exponent)
{
    std::uint64_t bits = 0;
    std::memcpy(&bits, &magnitude, sizeof bits);
    const int biased = static_cast<int>(bits >> 52);
    if (biased == 0) // subnormal: far below what this path covers
        return false;
    const std::uint64_t m = (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
    const int b = biased - 1075; // magnitude = m x 2^b exactly, 2^(b+52) <= magnitude
    // The decimal order of the magnitude from its binary one (78913 / 2^18
    // is a little below log10 2): right or one too small; the loop below
    // settles it.
    int s = 18 - ((b + 52) * 78913 >> 18);
    unsigned __int128 q = 0;
    for (int tries = 0;; ++tries) {
        if (tries == 4 || s < 0 || s > 22 || !ScaledFloor(m, b, s, q))
            return false;
        if (q >= TenTo19)
            --s;
        else if (q < TenTo18)
            ++s;
        else
            break;
    }
    auto first19 = static_cast<std::uint64_t>(q);
    exponent = 19 - s;
    std::uint64_t r = first19 / 10 + (first19 % 10 >= 5 ? 1 : 0);
    if (r == TenTo18) {
        r /= 10;
        ++exponent;
    }
    // Two halves of nine digits, worked side by side two digits at a time.
    static constexpr char Pairs[] = "00010203040506070809101112131415161718192021222324"
                                    "25262728293031323334353637383940414243444546474849"
                                    "50515253545556575859606162636465666768697071727374"
                                    "75767778798081828384858687888990919293949596979899";
    auto high = static_cast<std::uint32_t>(r / 1000000000U);
    auto low = static_cast<std::uint32_t>(r % 1000000000U);
    for (int i = 7; i >= 1; i -= 2) {
        std::memcpy(digits + i, Pairs + 2 * (high % 100), 2);
        std::memcpy(digits + 9 + i, Pairs + 2 * (low % 100), 2);
        high /= 100;
        low /= 100;
    }
    digits[0] = static_cast<char>('0' + high);
    digits[9] = static_cast<char>('0' + low);
    count = 18;
    while (count > 0 && digits[count - 1] == '0')
        --count;
    return true;
}
#else
// Without 128-bit integers every value takes the exact path.
bool FastDigits(double, char *, int &, int &)
{
    return false;
}
#endif

} // namespace

namespace {

// A magnitude as 0.d1d2d3... x 10^Exponent, with Count significant digits.
struct DecimalDigits {
    char Digits[20];
    int Count = 0;
    int Exponent = 0;

    // The digit at index i of the significand ('0' outside it).
    char At(long long i) const { return i >= 0 && i < Count ? Digits[i] : '0'; }
};

// The exact value of a finite magnitude rounded to 18 significant digits,
// without trailing zeros; no digits for zero.
DecimalDigits SignificantDigits(double magnitude)
{
    DecimalDigits d;
    if (magnitude != 0.0 && !FastDigits(magnitude, d.Digits, d.Count, d.Exponent))
        d.Count = ExactDigits(magnitude, d.Digits, d.Exponent);
    return d;
}

// Rounds to `decimals` decimals (halves away from zero): the digits kept are
// those before index Exponent + decimals.
void RoundToDecimals(DecimalDigits &d, int decimals)
{
    const long long keep = static_cast<long long>(d.Exponent) + decimals;
    if (keep >= 0 && keep < d.Count && d.Digits[keep] >= '5') {
        int i = static_cast<int>(keep);
        while (i > 0 && d.Digits[i - 1] == '9')
            --i;
        if (i == 0) { // carried out of the first digit: 999.5 -> 1000
            d.Digits[0] = '1';
            d.Count = 1;
            ++d.Exponent;
        } else {
            ++d.Digits[i - 1];
            d.Count = i;
        }
    } else if (keep < d.Count) {
        d.Count = keep < 0 ? 0 : static_cast<int>(keep);
    }
}

// From 1e18 upward numbers take the exponent form.
bool TakesExponentForm(const DecimalDigits &d)
{
    return d.Count > 0 && d.Exponent > 18;
}

} // namespace

void AppendFixed(std::string &out, double value, int decimals)
{
    if (!std::isfinite(value))
        return;
    if (decimals < 0)
        decimals = 0;
    const bool negative = std::signbit(value);
    DecimalDigits d = SignificantDigits(std::fabs(value));
    if (TakesExponentForm(d)) {
        // General form with up to 18 significant digits: 1E20, -1.5E19.
        if (negative)
            out += '-';
        out += d.Digits[0];
        if (d.Count > 1) {
            out += '.';
            out.append(d.Digits + 1, static_cast<std::size_t>(d.Count - 1));
        }
        out += 'E';
        char buf[8];
        auto res = std::to_chars(buf, buf + sizeof buf, d.Exponent - 1);
        out.append(buf, res.ptr);
        return;
    }
    RoundToDecimals(d, decimals);
    // No "-" when every digit written is zero.
    const bool sign = negative && d.Count > 0;
    const std::size_t intLength = d.Exponent <= 0 ? 1 : static_cast<std::size_t>(d.Exponent);
    const std::size_t length =
        (sign ? 1 : 0) + intLength + (decimals > 0 ? 1 + static_cast<std::size_t>(decimals) : 0);
    // Short texts (all that the formats write) are made on the stack.
    char local[64];
    std::string large;
    if (length > sizeof local)
        large.resize(length);
    char *const text = length > sizeof local ? large.data() : local;
    char *w = text;
    if (sign)
        *w++ = '-';
    if (d.Exponent <= 0)
        *w++ = '0';
    else
        for (int i = 0; i < d.Exponent; ++i)
            *w++ = d.At(i);
    if (decimals > 0) {
        *w++ = '.';
        for (int j = 0; j < decimals; ++j)
            *w++ = d.At(static_cast<long long>(d.Exponent) + j);
    }
    out.append(text, length);
}

std::optional<std::uint64_t> FixedDigits(double magnitude, int decimals)
{
    if (!std::isfinite(magnitude) || std::signbit(magnitude) || decimals < 0)
        return std::nullopt;
    DecimalDigits d = SignificantDigits(magnitude);
    if (TakesExponentForm(d))
        return std::nullopt;
    RoundToDecimals(d, decimals);
    const long long written = static_cast<long long>(d.Exponent) + decimals;
    if (written > 18)
        return std::nullopt;
    std::uint64_t n = 0;
    for (long long i = 0; i < written; ++i)
        n = n * 10 + static_cast<std::uint64_t>(d.At(i) - '0');
    return n;
}

std::string FormatFixed(double value, int decimals)
{
    std::string r;
    AppendFixed(r, value, decimals);
    return r;
}

} // namespace rawbridge
