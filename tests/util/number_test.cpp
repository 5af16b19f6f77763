/*
 * Pins down the conversion between doubles and decimal text in both directions: how FormatFixed
 * rounds and when it changes to exponent form, which texts ParseNumber takes or refuses, and what
 * ScanDecimalDigits reads from the start of a text. Most tests walk a table of cases; the scan is
 * held against a slow reference on many random texts. Only the locale test touches state outside
 * itself, the locale of the process, and puts it back.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "util/number.h"

using namespace rawbridge;

TEST(FormatFixed, RoundsHalvesAwayFromZeroOnTheExactValue)
{
    // 999999999999999872 has 18 digits and is still written out, while 1e18 needs a 19th and takes
    // the exponent form, where the decimals no longer matter. A minus sign goes when nothing but
    // zeros is left: -0.0004 gives "0.000", but -0.0005 rounds to "-0.001".
    struct Case {
        double value;
        int decimals;
        const char *text;
    } cases[] = {
        {0.1245, 3, "0.125"}, // printf gives 0.124 or 0.125 by binary value; 18 digits say 0.1245
        {2.5, 0, "3"},
        {-2.5, 0, "-3"},
        {1.0, 10, "1.0000000000"},
        {1.0, 12, "1.000000000000"},
        {-0.0004, 3, "0.000"},
        {-0.0005, 3, "-0.001"},
        {1013.25, 2, "1013.25"},
        {20.0, 1, "20.0"},
        {123456789012.345, 3, "123456789012.345"},
        {0.30000000000000004, 13, "0.3000000000000"},
        {1e20, 3, "1E20"},
        {-1.5e19, 3, "-1.5E19"},
        {1e18, 3, "1E18"},
        {999999999999999872.0, 3, "999999999999999872.000"},
        {1.5707963267948966, 13, "1.5707963267949"},
        {0.0, 5, "0.00000"},
        {-0.0, 2, "0.00"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FormatFixed(c.value, c.decimals), c.text) << c.value << " with " << c.decimals;
}

// ParseNumber refuses the empty text in turn, so an absent value does not come back as zero.
TEST(FormatFixed, NotFiniteIsAbsent)
{
    EXPECT_EQ(FormatFixed(HUGE_VAL, 3), "");
    EXPECT_EQ(FormatFixed(std::nan(""), 3), "");
}

TEST(FormatFixed, IgnoresTheLocale)
{
    const char *old = std::setlocale(LC_ALL, nullptr);
    // Copied at once, because a later setlocale call may overwrite the string behind the pointer.
    std::string saved = old ? old : "C";
    // A failed call leaves the locale as it was, so the skip has nothing to restore.
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr)
        GTEST_SKIP() << "no German locale here";
    // In this locale the decimal sign is a comma, and printf or strtod would write and expect
    // "1,50". The checks are EXPECT, not ASSERT, so that a failure still reaches the line that
    // restores the locale.
    EXPECT_EQ(FormatFixed(1.5, 2), "1.50");
    EXPECT_EQ(ParseNumber("1.5"), 1.5);
    EXPECT_FALSE(ParseNumber("1,5"));
    std::setlocale(LC_ALL, saved.c_str());
}

TEST(ParseNumber, AcceptsOnlyPlainDecimalText)
{
    // Leading spaces are taken, but a tab or anything after the number is not. A point without
    // digits reads as zero, though a lone sign or exponent is refused. Too large a value is no
    // number, while too small a one is 0.
    struct Case {
        const char *text;
        std::optional<double> value;
    } cases[] = {
        {"12.345", 12.345},
        {"-12.345", -12.345},
        {"+1.5E3", 1500.0},
        {"  7", 7.0},
        {"1.5e-3", 0.0015},
        {".", 0.0},
        {"-.", 0.0},
        {".e5", 0.0},
        {"5.", 5.0},
        {".5", 0.5},
        {"", std::nullopt},
        {" ", std::nullopt},
        {"7 ", std::nullopt},
        {"-30 mm", std::nullopt},
        {"1,5", std::nullopt},
        {"inf", std::nullopt},
        {"nan", std::nullopt},
        {"0x1F", std::nullopt},
        {"1e999", std::nullopt},
        {"1e", std::nullopt},
        {"+", std::nullopt},
        {"e5", std::nullopt},
        {"1e-999", 0.0},
        {"\t7", std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ParseNumber(c.text), c.value) << '"' << c.text << '"';
}

// Whether a value is too large or too small for a double depends on its
// digits as well as on the sign of its exponent.
TEST(ParseNumber, OutOfRangeByTheWholeValue)
{
    // With 400 zeros the digits outweigh the exponent: a 1 in front of them with e-10 is still
    // 1e390 and too large, and "0.", the zeros and 1e420 make an ordinary 1e19.
    const std::string zeros(400, '0');
    struct Case {
        std::string text;
        std::optional<double> value;
    } cases[] = {
        {"1" + zeros + "e-10", std::nullopt}, // 1e390
        {"1" + zeros, std::nullopt},
        {"0." + zeros + "1", 0.0}, // 1e-401
        {"-0." + zeros + "1e-5", 0.0},
        {"0." + zeros + "1e420", 1e19},
        {zeros + "1e-330", 0.0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ParseNumber(c.text), c.value)
            << c.text.size() << " bytes: " << c.text.substr(0, 8);
}

namespace {

// What ScanDecimalDigits reads, byte by byte: the sign, the digits before
// and after the point, and where it stops.
struct Scanned {
    // Counts the digits on both sides of the point, whereas Number.Digits is their value with the
    // point left out: "12.345" gives 5 here, 12345 there, 3 decimals and a stop at 6.
    long Digits = 0;
    ShortDecimal Number;
    std::size_t Stop = 0;
};

Scanned ReferenceScan(std::string_view text)
{
    Scanned r;
    std::size_t i = 0;
    r.Number.Negative = i < text.size() && text[i] == '-';
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        ++i;
    // Runs once for each side of the point and goes on with the same value. Past 19 digits the
    // unsigned value may wrap, which is defined but no longer the number.
    auto digits = [&] {
        long count = 0;
        for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++count)
            r.Number.Digits = r.Number.Digits * 10 + static_cast<std::uint64_t>(text[i] - '0');
        return count;
    };
    r.Digits = digits();
    // A second point ends the number: "1..2" gives one digit, no decimals and a stop at 2.
    if (i < text.size() && text[i] == '.') {
        ++i;
        r.Number.Decimals = digits();
        r.Digits += r.Number.Decimals;
    }
    r.Stop = i;
    return r;
}

} // namespace

// The scan reads whole words of the text where it has them (a number of up
// to 8 digits with 8 bytes after its start, and 8 after its point) and byte
// by byte elsewhere; both give what the plain scan gives, wherever the
// number ends and whatever follows it.
TEST(ScanDecimalDigits, AgreesWithTheByteByByteScan)
{
    // Chosen around runs of 7, 8 and 9 digits before and after the point, where a scan by words of
    // 8 bytes has its edges.
    std::vector<std::string> texts = {
        "",          "-",         "+",         ".",         "-.",         "5.",
        ".5",        "0",         "00000000",  "1234567",   "12345678",   "123456789",
        "1234567.8", "1.2345678", "12345.678", ".12345678", "1.23456789", "12345678.",
        "-90.00000", "359.59599", "1.500",     "+0.0",      "1..2",       "1.2.3",
        "1-2",       "--1",       "9999999.9", "12345678.9"};
    std::mt19937 random(5);
    // The digits stand in here four times to make long runs likely; \xB0 is a byte with its top
    // bit set.
    const char pieces[] = "0123456789012345678901234567890123456789..-+ ,x\xB0";
    // sizeof counts the closing zero byte, so the last usable index is two less.
    std::uniform_int_distribution<int> piece(0, sizeof pieces - 2), length(0, 24);
    for (int i = 0; i < 100000; ++i) {
        std::string text;
        for (int n = length(random); n > 0; --n)
            text += pieces[piece(random)];
        texts.push_back(text);
    }
    // An empty tail leaves few bytes after the number, a long one fills whole words with digits or
    // points that must not be mixed in. The reference scans text and tail joined, because a tail
    // may continue the number.
    const std::string tails[] = {
        "", ",", ",0123456789,0123456789", " 1.500,10.000,0.00000", "x", "...................."};
    for (const std::string &text : texts) {
        for (const std::string &tail : tails) {
            if (text.empty() && tail.empty())
                continue;
            const std::string all = text + tail;
            const Scanned want = ReferenceScan(all);
            const char *p = all.data();
            ShortDecimal got;
            const long digits = ScanDecimalDigits(p, all.data() + all.size(), got);
            EXPECT_EQ(digits, want.Digits) << '"' << all << '"';
            EXPECT_EQ(static_cast<std::size_t>(p - all.data()), want.Stop) << '"' << all << '"';
            EXPECT_EQ(got.Negative, want.Number.Negative) << '"' << all << '"';
            EXPECT_EQ(got.Decimals, want.Number.Decimals) << '"' << all << '"';
            // 19 digits still fit in 64 bits, 20 may not. For longer runs just the count, the
            // sign, the decimals and the stop have to agree.
            if (digits <= 19) {
                EXPECT_EQ(got.Digits, want.Number.Digits) << '"' << all << '"';
            }
        }
    }
}
