// Whole FieldLedger files from raw jobs, byte for byte: data/<name>.raw and
// data/<name>.<product version>.xml (see fieldledger_golden.h).
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "fieldledger/fieldledger_golden.h"

namespace rawbridge::test {
namespace {

// The header only: the 0.0 form for every product version with a database
// version of its own and one without, the 4.0 form for 1130.
TEST(FieldLedgerGolden, HeaderOnlyInEveryProductVersion)
{
    for (int version : {1100, 1110, 1120, 1121, 3, 1130})
        ExpectFieldLedgerGolden("header_only", version);
}

TEST(FieldLedgerGolden, JobsInBothFileVersions)
{
    // scale_factor: a second coordinate system, the one the Environment
    // repeats, with its scale as the combined scale factor (4.0).
    // feet_gons: feet, gons, Fahrenheit, inches of mercury, east first.
    // us_feet_mils: US survey feet, mils, Celsius, mmHg, north first.
    // name_escapes: the job name A&B<C>D"E.
    for (const char *name : {"scale_factor", "feet_gons", "us_feet_mils", "name_escapes"})
        for (int version : {1100, 1130})
            ExpectFieldLedgerGolden(name, version);
}

} // namespace
} // namespace rawbridge::test
