// The KEL emitter driven the way TWriteRawData drives it: through
// MakeKelEmitter, each record one value, and lines caught in memory.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "formats/kel/kel_emitter.h"
#include "support/test_support.h"
#include "util/line_sink.h"
#include "util/number.h"
#include "writer/emitter.h"

using namespace rawbridge;
using rawbridge::test::ToCrLf;

namespace {

// An observation with the target height and prism constant that the writer
// would hand on with it.
ObservationValues Obs(const char *point, const char *code, double slopeDistance,
                      double verticalAngle, double horizontalAngle, char face,
                      double targetHeight = 2.0, double prismConstant = -30.0)
{
    // The values are matched to members by position, and a swap of two neighbouring doubles would
    // still compile. The vertical angle comes before the horizontal one.
    return {"ST2",         point,           code, slopeDistance,
            verticalAngle, horizontalAngle, face, "2024-05-06T10:11:12",
            targetHeight,  prismConstant};
}

// One row of the table: the settings that vary from job to job and the text they must give. The
// records themselves are fixed in RunJob.
struct KelJob {
    const char *name;
    // Temperature stands before pressure here. The numbers are cast straight to the unit enums:
    // angle 0, 1, 2 shows as DMS, GONS, MILS and distance 0, 1, 2 as METERS, FEET, USFEET.
    unsigned char angleUnit, distanceUnit, temperatureUnit, pressureUnit;
    bool northEast, atmosCorrection, curvRefCorrection;
    double pressure, temperature; // in the job's units
    const char *expected;         // LF line ends here; the file has CR LF
};

// One small job: every record kind once, in job units, as the writer hands
// the values on.
std::string RunJob(const KelJob &job)
{
    MemoryLineSink sink;
    auto kel = MakeKelEmitter(sink, EmitterSettings{});
    const JobUnits units{static_cast<units::Angle>(job.angleUnit),
                         static_cast<units::Distance>(job.distanceUnit),
                         static_cast<units::Temperature>(job.temperatureUnit),
                         static_cast<units::Pressure>(job.pressureUnit)};
    // The header comes first, yet the output opens with the JOB line, so the emitter has to hold
    // the units and the coordinate order until the job record arrives.
    kel->HeaderRecord({"06-May-24 10:11", units, job.northEast, false, ""});
    kel->JobRecord({"Site 7          ", job.atmosCorrection, job.curvRefCorrection, false,
                    "2024-05-06T10:11:12"});
    // Scale factor and instrument give no line of their own; a scale of 1 closes the STN lines.
    kel->ScaleFactor({1.0});
    kel->InstrumentRecord({"NIKON", "123456", "1.0", 0.0, 0.0, 0.0, 1.0, 850.0});

    kel->StationRecord({"ST1", "CTRL", "TP", 1.5, 1000.25, 2000.5, 100.125});
    // Null coordinates become empty fields between their commas, so the scale keeps its place.
    kel->StationRecord({"ST2", "", "RS", 1.6, NullValue, NullValue, NullValue});
    // The second angle is written first: 45.5 and then 90, both in radians.
    kel->BacksightRecord({"ST2", "ST1", "TP", 90.0, 45.5});
    // The null target height leaves an empty field, while the zero prism constant is written out.
    kel->Observation(Obs("P1", "TREE", 25.25, 90.0, 100.0, '1', NullValue, 0.0));

    // Gives no line either. The emitter takes height and prism constant from the observation
    // itself, which is why Obs carries the same 2.0 and -30.0.
    kel->TargetRecord({2.0, -30.0, 0.0});
    kel->Observation(Obs("P2", "FENCE", 12.5, 270.25, 300.5, '2'));
    kel->PointRecord({"P3", "CP", "NE", 1010.5, 2020.25, 99.75});
    kel->AtmosphereRecord({job.pressure, job.temperature});
    // Becomes an F1 line and a NOTE with the closing text; design name and deltas have no fields
    // of their own.
    kel->StakeoutObservation({Obs("P4", "STAKE", 10.0, 95.0, 10.0, '1'), "D1", 0.01, -0.02, 0.0,
                              "Design D1 dN 0.010 dE -0.020"});
    // The line shows the first distance and angles, 30, 268 and 200; the second set and the three
    // offsets are left out.
    kel->OffsetObservation(
        {Obs("P5", "OFS", 30.0, 268.0, 200.0, '2'), 31.0, 268.5, 201.0, 1.0, 0.5, 0.25});
    kel->PointRecord({"P6", "RES", "RS", 500.0, 600.0, 50.0, true, 0.01, 0.02, 0.03});
    // The span merely points at this local value, so it has to live through the call below.
    // Residuals give no line in this format.
    const ResectionResidual residual{"ST1", 4, 0.001, 0.002, 0.003, 0.0, 0.0, 0.0};
    kel->StationResiduals({std::span<const ResectionResidual>(&residual, 1)});
    // The outer blanks of a note are trimmed, whereas the job name keeps its trailing ones.
    kel->Note({"  End of setup  "});
    // The text is read while the emitter still exists, so a line held back for its destructor
    // would be missing here.
    return sink.Text();
}

// Distances are already in metres, so the angles and the pressure are what changes: 45.5 degrees
// become 0.7941 radians and 760 mm become 1013.25 mbar. CR carries its coefficient when it is on.
const char *const ExpectedMetricDegrees = R"(JOB,"Site 7          "
VERSION,1
DISPLAY UNITS,METERS,DMS,CELSIUS,MM
COORD ORDER,EAST-NORTH
PROJ TYPE,1,
PROJ PARAMS,,,,,,,,,,,,,,,
ELLIPSOID,6378137.0000000,298.25722293287
DATUM,1,,,,,,,,,,
HZ ADJ,,,,,,
VT ADJ,1,,,,,,
ATMOS,OFF
CR,ON,0.142
STN,"ST1","CTRL",1.5000000000000,2000.5000000000000,1000.2500000000000,100.1250000000000,1.0000000000000
STN,"ST2","",1.6000000000000,,,,1.0000000000000
BS,"ST1",0.7941248096574,1.5707963267949
F1,"P1","TREE",,0.0000000000000,1.7453292519943,1.5707963267949,25.2500000000000
F2,"P2","FENCE",2.0000000000000,-30.0000000000000,5.2447144022430,4.7167523035147,12.5000000000000
NEZ,"P3","CP",2020.2500000000000,1010.5000000000000,99.7500000000000
TEMP,20.00
PRESS,1013.25
F1,"P4","STAKE",2.0000000000000,-30.0000000000000,0.1745329251994,1.6580627893946,10.0000000000000
NOTE,"Design D1 dN 0.010 dE -0.020"
F2,"P5","OFS",2.0000000000000,-30.0000000000000,3.4906585039887,4.6774823953448,30.0000000000000
NEZ,"P6","RES",600.0000000000000,500.0000000000000,50.0000000000000
NOTE,"End of setup"
)";

// STN values, target heights and slope distances turn into metres, 1.5 ft x 0.3048 = 0.4572, while
// NEZ coordinates stay in the job's unit. The prism constant stays at -30. 68 F gives 20.00, and
// 29.92 inches give 1013.21. CR,OFF has no coefficient.
const char *const ExpectedFeet = R"(JOB,"Site 7          "
VERSION,1
DISPLAY UNITS,FEET,DMS,FAHRENHEIT,INCHES
COORD ORDER,NORTH-EAST
PROJ TYPE,1,
PROJ PARAMS,,,,,,,,,,,,,,,
ELLIPSOID,6378137.0000000,298.25722293287
DATUM,1,,,,,,,,,,
HZ ADJ,,,,,,
VT ADJ,1,,,,,,
ATMOS,ON
CR,OFF
STN,"ST1","CTRL",0.4572000000000,609.7524000000001,304.8762000000000,30.5181000000000,1.0000000000000
STN,"ST2","",0.4876800000000,,,,1.0000000000000
BS,"ST1",0.7941248096574,1.5707963267949
F1,"P1","TREE",,0.0000000000000,1.7453292519943,1.5707963267949,7.6962000000000
F2,"P2","FENCE",0.6096000000000,-30.0000000000000,5.2447144022430,4.7167523035147,3.8100000000000
NEZ,"P3","CP",2020.2500000000000,1010.5000000000000,99.7500000000000
TEMP,20.00
PRESS,1013.21
F1,"P4","STAKE",0.6096000000000,-30.0000000000000,0.1745329251994,1.6580627893946,3.0480000000000
NOTE,"Design D1 dN 0.010 dE -0.020"
F2,"P5","OFS",0.6096000000000,-30.0000000000000,3.4906585039887,4.6774823953448,9.1440000000000
NEZ,"P6","RES",600.0000000000000,500.0000000000000,50.0000000000000
NOTE,"End of setup"
)";

// The US survey foot is 1200/3937 m, so 1.5 gives 0.4572009144015 against 0.4572 for the plain
// foot; the 13 decimals make the two distinguishable. Celsius and millibars pass through
// unchanged.
const char *const ExpectedUsFeet = R"(JOB,"Site 7          "
VERSION,1
DISPLAY UNITS,USFEET,DMS,CELSIUS,MBAR
COORD ORDER,EAST-NORTH
PROJ TYPE,1,
PROJ PARAMS,,,,,,,,,,,,,,,
ELLIPSOID,6378137.0000000,298.25722293287
DATUM,1,,,,,,,,,,
HZ ADJ,,,,,,
VT ADJ,1,,,,,,
ATMOS,OFF
CR,ON,0.142
STN,"ST1","CTRL",0.4572009144015,609.7536195068005,304.8768097534003,30.5181610363001,1.0000000000000
STN,"ST2","",0.4876809753616,,,,1.0000000000000
BS,"ST1",0.7941248096574,1.5707963267949
F1,"P1","TREE",,0.0000000000000,1.7453292519943,1.5707963267949,7.6962153924253
F2,"P2","FENCE",0.6096012192020,-30.0000000000000,5.2447144022430,4.7167523035147,3.8100076200125
NEZ,"P3","CP",2020.2500000000000,1010.5000000000000,99.7500000000000
TEMP,15.50
PRESS,1000.50
F1,"P4","STAKE",0.6096012192020,-30.0000000000000,0.1745329251994,1.6580627893946,3.0480060960100
NOTE,"Design D1 dN 0.010 dE -0.020"
F2,"P5","OFS",0.6096012192020,-30.0000000000000,3.4906585039887,4.6774823953448,9.1440182880300
NEZ,"P6","RES",600.0000000000000,500.0000000000000,50.0000000000000
NOTE,"End of setup"
)";

// A gon is pi/200, so 45.5 becomes 0.7147 and a horizontal angle of 100 becomes a right angle,
// 1.5708. 59 F gives 15.00.
const char *const ExpectedGons = R"(JOB,"Site 7          "
VERSION,1
DISPLAY UNITS,METERS,GONS,FAHRENHEIT,MM
COORD ORDER,EAST-NORTH
PROJ TYPE,1,
PROJ PARAMS,,,,,,,,,,,,,,,
ELLIPSOID,6378137.0000000,298.25722293287
DATUM,1,,,,,,,,,,
HZ ADJ,,,,,,
VT ADJ,1,,,,,,
ATMOS,OFF
CR,ON,0.142
STN,"ST1","CTRL",1.5000000000000,2000.5000000000000,1000.2500000000000,100.1250000000000,1.0000000000000
STN,"ST2","",1.6000000000000,,,,1.0000000000000
BS,"ST1",0.7147123286917,1.4137166941154
F1,"P1","TREE",,0.0000000000000,1.5707963267949,1.4137166941154,25.2500000000000
F2,"P2","FENCE",2.0000000000000,-30.0000000000000,4.7202429620187,4.2450770731632,12.5000000000000
NEZ,"P3","CP",2020.2500000000000,1010.5000000000000,99.7500000000000
TEMP,15.00
PRESS,1007.25
F1,"P4","STAKE",2.0000000000000,-30.0000000000000,0.1570796326795,1.4922565104552,10.0000000000000
NOTE,"Design D1 dN 0.010 dE -0.020"
F2,"P5","OFS",2.0000000000000,-30.0000000000000,3.1415926535898,4.2097341558103,30.0000000000000
NEZ,"P6","RES",600.0000000000000,500.0000000000000,50.0000000000000
NOTE,"End of setup"
)";

// The circle has 6400 mils: 100 x 2 pi / 6400 = 0.0982. The negative temperature keeps its sign.
const char *const ExpectedMils = R"(JOB,"Site 7          "
VERSION,1
DISPLAY UNITS,METERS,MILS,CELSIUS,INCHES
COORD ORDER,NORTH-EAST
PROJ TYPE,1,
PROJ PARAMS,,,,,,,,,,,,,,,
ELLIPSOID,6378137.0000000,298.25722293287
DATUM,1,,,,,,,,,,
HZ ADJ,,,,,,
VT ADJ,1,,,,,,
ATMOS,ON
CR,ON,0.142
STN,"ST1","CTRL",1.5000000000000,2000.5000000000000,1000.2500000000000,100.1250000000000,1.0000000000000
STN,"ST2","",1.6000000000000,,,,1.0000000000000
BS,"ST1",0.0446695205432,0.0883572933822
F1,"P1","TREE",,0.0000000000000,0.0981747704247,0.0883572933822,25.2500000000000
F2,"P2","FENCE",2.0000000000000,-30.0000000000000,0.2950151851262,0.2653173170727,12.5000000000000
NEZ,"P3","CP",2020.2500000000000,1010.5000000000000,99.7500000000000
TEMP,-5.25
PRESS,1019.31
F1,"P4","STAKE",2.0000000000000,-30.0000000000000,0.0098174770425,0.0932660319034,10.0000000000000
NOTE,"Design D1 dN 0.010 dE -0.020"
F2,"P5","OFS",2.0000000000000,-30.0000000000000,0.1963495408494,0.2631083847381,30.0000000000000
NEZ,"P6","RES",600.0000000000000,500.0000000000000,50.0000000000000
NOTE,"End of setup"
)";

// Comes after the expected texts because its rows point to them. The three flags are north first,
// atmospheric correction, and curvature and refraction. Between them the rows use the three angle
// units, the three distance units, both temperature units and the three pressure units.
const KelJob Jobs[] = {
    {"metric degrees", 0, 0, 0, 0, false, false, true, 760.0, 20.0, ExpectedMetricDegrees},
    {"feet", 0, 1, 1, 1, true, true, false, 29.92, 68.0, ExpectedFeet},
    {"US survey feet", 0, 2, 0, 2, false, false, true, 1000.5, 15.5, ExpectedUsFeet},
    {"gons", 1, 0, 1, 0, false, false, true, 755.5, 59.0, ExpectedGons},
    {"mils", 2, 0, 0, 1, true, true, true, 30.1, -5.25, ExpectedMils},
};

} // namespace

TEST(KelEmitter, WholeJobsByteForByte)
{
    // The expected texts have bare line feeds, so they are converted to CR LF before the
    // comparison. The job name in the message tells which row failed.
    for (const KelJob &job : Jobs)
        EXPECT_EQ(RunJob(job), ToCrLf(job.expected)) << job.name;
}
