/*
 * Checks with tables of cases which point names count as whole numbers, at which number a
 * renumbering starts, and what a scan of DC lines reports about both. The three build on one
 * another: a name passes as an integer if it is plain decimal within 32 bits, the largest such
 * name sets the first new number, and the results expected of the scan follow from both rules. The
 * tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "formats/dc/dc_point.h"
#include "formats/upload/point_names.h"
#include "util/number.h"

using namespace rawbridge;

namespace {

TEST(IsIntegerName, DecimalWholeNumbersWithin32Bits)
{
    // The value decides, not the length: leading zeros are accepted in front of 2147483647, while
    // 99999999999999999999 would not fit in 64 bits either and must be turned down rather than
    // wrap.
    struct Case {
        const char *name;
        bool integer;
    } cases[] = {
        {"0", true},
        {"007", true},
        {"+5", true},
        {"-12", true},
        {"  42", true},
        {"2147483647", true},
        {"-2147483648", true},
        {"00000000002147483647", true},
        {"2147483648", false},
        {"-2147483649", false},
        {"99999999999999999999", false},
        {"", false},
        {" ", false},
        {"+", false},
        {"-", false},
        {"+-1", false},
        {"x1", false}, // hexadecimal forms are names, not numbers, for an instrument
        {"$A", false},
        {"0x1F", false},
        {"1A", false},
        {"1.0", false},
        {"1e3", false},
        {"A", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(IsIntegerName(c.name), c.integer) << '"' << c.name << '"';
    // A name that passes must also parse to its value: the lowest 32-bit number has no positive
    // counterpart, and leading zeros do not mean octal.
    EXPECT_EQ(rawbridge::ParseInt32("-2147483648"), INT32_MIN);
    EXPECT_EQ(rawbridge::ParseInt32("007"), 7);
}

TEST(FirstRenumberNumber, NextThousandLeavingAFreeNumber)
{
    // The result is the first multiple of 1000 above largest + 1, and at least 1000. After 1998
    // the number 1999 stays free, so 2000 will do; after 1999 nothing would lie between, so it is
    // 3000. The fields are 64 bits wide because the last two results exceed INT32_MAX.
    struct Case {
        std::int64_t largest, first;
    } cases[] = {
        {NoIntegerName, 1000},
        {1500, 2000},
        {1998, 2000},
        {1999, 3000},
        {2000, 3000},
        {999, 2000},
        {0, 1000},
        {1, 1000},
        {-5, 1000},
        {2147482999, 2147484000},
        {2147483647, 2147484000}, // past 32 bits
    };
    for (const Case &c : cases)
        EXPECT_EQ(FirstRenumberNumber(c.largest), c.first) << c.largest;
}

TEST(ScanPointNames, LooksOnlyAtAcceptedPointRecords)
{
    const char *header = "00NMTH V10-70       000001-Jan-24 10:00 111121";
    // clang-format off
    struct Case {
        bool alpha;
        std::int64_t first;
        // The name ends right where the first coordinate begins: "15005.0" is the name 1500
        // followed by 5.0, hence the start at 2000, and "A7.0" is the name A before 7.0. The
        // station line with 9000 would move the start to 10000 if it counted.
        std::vector<std::string> lines;
    } cases[] = {
        {false, 2000, {header,
          "69KI               11.0             2.0                                             11",
          "69KI            15005.0             6.0                                             11"}},
        {true, 2000, {header,
          "69KI            15005.0             6.0                                             11",
          "08KI               A7.0             8.0                                             11"}},
        // A station record has numbers where a point has its coordinates.
        {true, 1000, {header,
          "E0KI            90001.500                  1.00000001",
          "E0KI             STN1.500                  1.00000001",
          "69KI               A7.0             8.0                                             11"}},
        // A point without both coordinates gives no upload line.
        {false, 1000, {header,
          "69KI               B                8.0                                             11",
          "69KI            50007.0                                                             11",
          "69KI               27.0             8.0                                             11"}},
        // A blank name is no number.
        {true, 1000, {header,
          "69KI                7.0             8.0                                             11"}},
        {false, 1000, {}},
    };
    // clang-format on
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        PointNameScan scan = ScanPointNames(cases[i].lines);
        EXPECT_EQ(scan.AlphaFound, cases[i].alpha) << "case " << i;
        EXPECT_EQ(scan.FirstNumber, cases[i].first) << "case " << i;
    }
}

} // namespace
