// Coordinate records: derivations, axis order, names and codes; lengths in
// feet and US survey feet reach the DC file as read.
#include <gtest/gtest.h>

#include "nikon/golden_files.h"

namespace rawbridge::test {
namespace {

// UP, UC, MP keyed in (KI), MC observed (TP), CC computed (CG), RE resected
// (RS); a second name replaces the first, a long name is cut to 16, a long
// code continues in a B6 record, fields that are not numbers stay blank.
TEST(CoordinateRecords, EveryDerivationNorthFirst)
{
    golden::ExpectGolden("coordinates_nez");
}

// COORD ORDER ENZ: the first coordinate of the line is the east; the header
// says so and the record keeps east in the first column.
TEST(CoordinateRecords, EveryDerivationEastFirst)
{
    golden::ExpectGolden("coordinates_enz");
}

TEST(CoordinateRecords, FeetAndUsSurveyFeetKeepTheirValues)
{
    golden::ExpectGolden("feet");
    golden::ExpectGolden("us_feet");
}

} // namespace
} // namespace rawbridge::test
