// Stakeout observations with and without a "SO DELTAS" comment before them.
#include <gtest/gtest.h>

#include "nikon/golden_files.h"

namespace rawbridge::test {
namespace {

// The deltas wait over other lines for the next SO record and are reversed;
// a later SO record without new deltas is a plain observation; a second
// deltas comment replaces the first; the design name from "PT:" keeps its
// case and blanks after a label are passed over; design and code make the
// code, with a B6 record when it passes 16 characters; a design name on the
// SO line goes into the code whole, however long ("VERYLONGPOINTNAME12345:
// BLDG"), while the "PT:" name of the deltas fills its 16 columns.
TEST(Stakeout, WithAndWithoutDeltas)
{
    golden::ExpectGolden("stakeout");
}

} // namespace
} // namespace rawbridge::test
