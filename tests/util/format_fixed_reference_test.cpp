// FormatFixed against a plain reference: the exact decimal expansion of the
// double, cut to 18 significant digits and then to the decimals, each with
// halves rounded away from zero, worked on digit strings.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "util/number.h"

using namespace rawbridge;

namespace {

// Adds one at the last digit; true when it carried out of the first.
bool Increment(std::string &digits)
{
    // Works from the last digit to the first; testing before the decrement keeps the unsigned
    // index from wrapping. "199" becomes "200" and gives false, "999" becomes "000" and gives
    // true, and the caller must then supply the leading 1. An empty string counts as a carry.
    for (std::size_t i = digits.size(); i-- > 0;) {
        if (digits[i] != '9') {
            ++digits[i];
            return false;
        }
        digits[i] = '0';
    }
    return true;
}

// Rounds twice on digit strings, first to 18 significant digits and then to the decimals, so no
// floating-point arithmetic can blur a half. 1234.5 is held as the digits "12345" with exponent 4;
// zero is held as no digits at all.
std::string ReferenceFixed(double value, int decimals)
{
    if (!std::isfinite(value))
        return {};
    // Taken from the sign bit, so that -0.0 counts as negative too; the last line drops the sign
    // again when the digits come out as zeros.
    bool negative = std::signbit(value);
    double magnitude = std::fabs(value);
    std::string digits;
    int exponent = 0; // 0.d1d2... x 10^exponent
    if (magnitude != 0.0) {
        // A double has at most 767 significant digits, so 780 decimals in scientific form give its
        // exact value, and 900 bytes hold them with the point and the exponent.
        char buf[900];
        auto res =
            std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific, 780);
        std::string sci(buf, res.ptr);
        std::size_t e = sci.find('e');
        // Takes the point out and moves it before the first digit: "1.2345e+03" gives "12345" and
        // exponent 3 + 1 = 4.
        digits = sci.substr(0, 1) + sci.substr(2, e - 2);
        exponent = std::stoi(sci.substr(e + 1)) + 1;
        if (digits.size() > 18) {
            // The 19th digit has to be read before the resize cuts it off. As the digits are
            // exact, it alone decides between up and down.
            bool up = digits[18] >= '5';
            digits.resize(18);
            if (up && Increment(digits)) {
                digits.assign(18, '0'); // it carried: all nines became zeros
                digits[0] = '1';
                ++exponent;
            }
        }
        // Without trailing zeros the exponent form below comes out short: 1E20, not 1.00E20.
        while (!digits.empty() && digits.back() == '0')
            digits.pop_back();
    }
    // An exponent above 18 means a magnitude of 1e18 or more, which has no room in 18 digits.
    // 1.5e19 is "15" with exponent 20 and gives "1.5E19"; the decimals asked for play no part.
    if (!digits.empty() && exponent > 18) {
        std::string r = negative ? "-" : "";
        r += digits.substr(0, 1);
        if (digits.size() > 1)
            r.append(".").append(digits, 1);
        return r + "E" + std::to_string(exponent - 1);
    }
    std::string intPart = "0", fracPart;
    if (!digits.empty() && exponent > 0) {
        // Puts back the zeros a whole number lost above: 1500 is "15" with exponent 4 and becomes
        // "1500" again. Without them the second substr could start past the end and throw.
        digits.resize(std::max<std::size_t>(digits.size(), static_cast<std::size_t>(exponent)),
                      '0');
        intPart = digits.substr(0, static_cast<std::size_t>(exponent));
        fracPart = digits.substr(static_cast<std::size_t>(exponent));
    } else if (!digits.empty()) {
        // Here the exponent is zero or negative and counts the zeros after the point: 0.00125 is
        // "125" with exponent -2, so the fraction is "00125".
        fracPart = std::string(static_cast<std::size_t>(-exponent), '0') + digits;
    }
    std::size_t want = static_cast<std::size_t>(decimals);
    // The second rounding sees the digits left by the first. The deciding digit is read before the
    // resize, which cuts a long fraction and pads a short one.
    bool up = fracPart.size() > want && fracPart[want] >= '5';
    fracPart.resize(want, '0');
    std::string all = intPart + fracPart;
    // Whole part and fraction are rounded as one string, so that a carry crosses the point. 9.5
    // without decimals leaves "9", which turns to "0" with a carry and becomes "10".
    if (up && Increment(all))
        all = "1" + all;
    // Split from the right, since the carry may have made the whole part one digit longer.
    intPart = all.substr(0, all.size() - want);
    fracPart = all.substr(all.size() - want);
    bool zero = all.find_first_not_of('0') == std::string::npos;
    return (negative && !zero ? "-" : "") + intPart + (want > 0 ? "." + fracPart : "");
}

TEST(FormatFixed, AgreesWithTheExactReference)
{
    // The seed is fixed, so a failing value comes back on the next run with the same standard
    // library. Both loops give up after ten mismatches to keep a failing report readable.
    std::mt19937_64 random(12);
    std::uniform_int_distribution<int> decimalsOf(0, 19);
    std::uniform_int_distribution<int> orderOf(-12, 21);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    std::uniform_int_distribution<std::uint64_t> bits;
    int mismatches = 0;
    for (int i = 0; i < 400000 && mismatches < 10; ++i) {
        double v;
        switch (i % 4) {
        case 0: v = unit(random) * std::pow(10.0, orderOf(random)); break;
        // The bits may also form a NaN or an infinity, for which both sides have to give an empty
        // text.
        case 1: { // any double at all
            std::uint64_t b = bits(random);
            std::memcpy(&v, &b, sizeof v);
            break;
        }
        // Multiples of 0.0005 between -500 and 500, where the odd ones are halves at the third
        // decimal. Every other time 2^-40 moves the value just off them.
        case 2: // values on or near a decimal half
            v = (static_cast<double>(bits(random) % 2000001) - 1000000.0) / 2000.0 +
                (i % 8 == 2 ? 0.0 : std::ldexp(1.0, -40));
            break;
        default: // readings as field files hold them, and their neighbours
            v = std::nextafter(static_cast<double>(bits(random) % 100000000) / 1000.0,
                               (i % 3) ? 1e9 : -1e9);
        }
        // Now and then 30 to 68 decimals, far more than 18 digits can fill, to check the padding
        // with zeros.
        int d = i % 97 == 0 ? 30 + decimalsOf(random) * 2 : decimalsOf(random);
        std::string want = ReferenceFixed(v, d);
        std::string got = FormatFixed(v, d);
        if (got != want) {
            ++mismatches;
            ADD_FAILURE() << "value " << std::hexfloat << v << " decimals " << d << ": " << got
                          << " instead of " << want;
        }
    }
}

// Values next to the bound where rounding to 18 digits first carries into
// the last decimal: a text "...d4999...95" and the doubles around it.
TEST(FormatFixed, AgreesWithTheExactReferenceNearTheDoubleRounding)
{
    // The text has at least 19 significant digits, the last one random. For one decimal it may
    // read 1.2, then 4, fifteen nines and a 7: cut to 18 digits this is 1.25 and then 1.3, whereas
    // rounding once would give 1.2. With a last digit below 5 it stays 1.2.
    std::mt19937_64 random(7);
    std::uniform_int_distribution<int> decimalsOf(0, 19);
    std::uniform_int_distribution<int> digitOf(0, 9);
    int mismatches = 0;
    for (int i = 0; i < 20000 && mismatches < 10; ++i) {
        const int d = decimalsOf(random);
        const int wholeDigits = std::uniform_int_distribution<int>(0, 18)(random);
        std::string text;
        // The first digit is drawn from 1 to 9, because a leading zero would not count as
        // significant and the 19th digit would fall elsewhere.
        for (int k = 0; k < wholeDigits; ++k)
            text += static_cast<char>('0' + (k == 0 ? 1 + digitOf(random) % 9 : digitOf(random)));
        // Pads until a digit is left in front of the point: no digits and d = 3 give "0000", then
        // "0.000".
        while (static_cast<int>(text.size()) <= d)
            text.insert(text.begin(), '0');
        text.insert(text.end() - d, '.');
        text += '4';
        for (int k = wholeDigits + 1; k < 18; ++k)
            text += '9';
        text += static_cast<char>('0' + digitOf(random));
        double v = std::strtod(text.c_str(), nullptr);
        for (int step = 0; step < 5; ++step) {
            if (step > 0)
                v = std::nextafter(v, step % 2 ? 1e300 : -1e300);
            for (double value : {v, -v}) {
                std::string want = ReferenceFixed(value, d);
                std::string got = FormatFixed(value, d);
                if (got != want) {
                    ++mismatches;
                    ADD_FAILURE() << "value " << std::hexfloat << value << " (" << text
                                  << ") decimals " << d << ": " << got << " instead of " << want;
                }
            }
        }
    }
}

// Values whose scaled fraction lies a few units of the last place of the
// scaled value from the rounding bound (1/2 - 10^-j / 2), on both sides: the
// doubles where a rounding decided in double arithmetic would first go wrong.
TEST(FormatFixed, AgreesWithTheExactReferenceNextToTheRoundingBound)
{
    std::mt19937_64 random(5);
    int mismatches = 0;
    for (int i = 0; i < 40000 && mismatches < 10; ++i) {
        // The two remainders together go through each pairing of 0 to 15 decimals with 1 to 16
        // whole digits once in 256 rounds.
        const int d = i % 16;
        const int wholeDigits = 1 + i / 16 % 16;
        const std::uint64_t q = random() % static_cast<std::uint64_t>(std::pow(10.0, wholeDigits));
        // A whole part of zero uses up none of the 18 significant digits, so its length is 0 and
        // not 1.
        const int length = q == 0 ? 0 : static_cast<int>(std::to_string(q).size());
        // The lowest fraction that the first rounding lifts to one half. For q = 12, 16 fraction
        // digits remain and the bound is 0.49999999999999995: 12.49999999999999995 turns to 12.5
        // and then to 13, anything lower stays 12.
        const double bound = 0.5 - 0.5 * std::pow(10.0, -(18 - length));
        const double scaled = static_cast<double>(q) + bound;
        const double ulp = std::nextafter(scaled, 1e300) - scaled;
        for (double units : {-8.0, -3.0, -1.0, 0.0, 1.0, 3.0, 8.0}) {
            // Dividing by the power of ten rounds once more and may miss the double aimed at, so
            // the next two doubles are tried as well.
            double v = (scaled + units * ulp) / std::pow(10.0, d);
            for (int step = 0; step < 3; ++step, v = std::nextafter(v, 1e300)) {
                std::string want = ReferenceFixed(v, d);
                std::string got = FormatFixed(v, d);
                if (got != want) {
                    ++mismatches;
                    ADD_FAILURE() << "value " << std::hexfloat << v << " decimals " << d << ": "
                                  << got << " instead of " << want;
                }
            }
        }
    }
}

TEST(FormatFixed, AppendsToWhatIsThere)
{
    // The three texts follow one another without a separator: "-0.012", "1E20", and "0.000" for a
    // negative value that rounds to zero.
    std::string line = "A5SO";
    AppendFixed(line, -0.012, 3);
    AppendFixed(line, 1e20, 3);
    AppendFixed(line, -0.0001, 3);
    EXPECT_EQ(line, "A5SO-0.0121E200.000");
}

} // namespace

// FixedReadBack has to give the very double that formatting and parsing again would give, whatever
// way it takes to get there.
TEST(FixedReadBack, IsWhatTheTextReadsBackAs)
{
    std::mt19937_64 random(3);
    std::uniform_int_distribution<int> orderOf(-14, 20);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    std::uniform_int_distribution<std::uint64_t> bits;
    int mismatches = 0;
    for (int i = 0; i < 200000 && mismatches < 10; ++i) {
        double v = unit(random) * std::pow(10.0, orderOf(random));
        if (i % 5 == 0) { // any double at all
            std::uint64_t b = bits(random);
            std::memcpy(&v, &b, sizeof v);
        }
        const int d = i % 17 == 0 ? 16 + i % 5 : i % 16;
        const double want = NumberOrNull(FormatFixed(v, d));
        const double got = FixedReadBack(v, d);
        // Comparing bytes also settles the values that are not finite: they format as an empty
        // text, and == would fail on a NaN even if both sides agreed.
        if (std::memcmp(&want, &got, sizeof want) != 0) { // -0 apart from 0 too
            ++mismatches;
            ADD_FAILURE() << "value " << std::hexfloat << v << " decimals " << d << ": " << got
                          << " for " << want;
        }
    }
    // At ten decimals each of these lies below half a unit, 5e-11, and so reads back as zero,
    // which must not carry a minus sign.
    for (double v : {-0.0, -1e-12, 1e-11, -4.9999999999e-11, 0.0})
        EXPECT_FALSE(std::signbit(FixedReadBack(v, 10))) << v;
}
