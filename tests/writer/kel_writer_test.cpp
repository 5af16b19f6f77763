// TWriteRawData in format 1: the writer's kept values (units, correction
// flags, target height, prism constant, STN1) reach the KEL lines.
#include <gtest/gtest.h>

#include <string>

#include "support/test_support.h"
#include "support/writers.h"
#include "util/line_sink.h"
#include "util/number.h"
#include "writer/write_raw_data.h"

using namespace rawbridge;
using rawbridge::test::ToCrLf;

// The expected text lists only what KEL has a line for. The header, scale factor, instrument,
// target height, residual and time stamp calls add none of their own, though some change later
// lines.
TEST(KelWriter, GonUsFeetJobThroughTheWriter)
{
    MemoryLineSink sink;
    TWriteRawData writer(test::EmitterOf(FormatId::Kel, sink), false, "out.kel");
    const std::string ts = "2024-05-06T10:11:12";

    writer.WriteHeaderRecord("06-May-24 10:11", test::Units(1, 2, 1, 1), true, false);
    // The second flag turns on CR, written with 0.142; the first, false here, governs ATMOS.
    writer.WriteJobRecord("Nikon Data      ", false, true, false, ts);
    writer.WriteScaleFactor(1.0);
    // The blank name is replaced in this variable, so the calls below pass STN1 on.
    std::string station = "   ";
    writer.WriteStationRecord(station, " BASE ", "TP", 5.25, NullValue, NullValue, NullValue);
    EXPECT_EQ(station, "STN1");
    // The two angles are written in reverse: 50 gons, 0.7853981633974, comes first.
    writer.WriteBacksightRecord(station, "BS1", "TP", 0.0, 50.0);
    // No target height has been given yet, so the field after the code is empty.
    writer.WriteObservation(station, "P1", "WALL", 250.0, 100.0, 100.0, '1', ts);

    // The constant -30.0 is kept and shows up in the P2 line as it is, not converted to metres.
    writer.WriteInstrumentRecord("NPL-332", "S12345", "1.10", "", "", 0.0, 0.0, -30.0, NullValue,
                                 NullValue);
    // Kept for P2, P3 and P4: 6.5 * 0.304800609601 = 1.9812039624065 m.
    writer.WriteTargetHeight(6.5);
    writer.WriteObservation(station, "P2", "WALL", 250.0, 300.0, 300.0, '2', ts);

    // Puts the constant back to zero, which the P3 and P4 lines show.
    writer.SetPrismConstants(0.0, NullValue);
    writer.WriteInstrumentRecord("NPL-332", "S12345", "1.10", "", "", 0.0, 0.0, NullValue,
                                 NullValue, NullValue); // an absent constant changes nothing
    writer.WriteStakeoutObservation(station, "P3", "STK", 100.0, 99.5, 50.0, '1', ts, "D3", 0.03,
                                    0.0, 0.0, "P3 dN 0.030");
    // Only the first set of measurements is written: 40.0 feet, 101.0 and 150.0 gons. The second
    // set, starting with 41.0, leaves no trace.
    writer.WriteOffsetObservation(station, "P4", "", 40.0, 101.0, 150.0, '1', ts, 41.0, 101.5,
                                  151.0, 1.0, 0.0, 0.0);
    // Coordinates stay in feet even though the lengths above were converted.
    writer.WritePointRecord("P5", "CP", "NE", 10000.25, 20000.5, 500.0);
    // The three error values are not part of the NEZ line.
    writer.WritePointRecordWithErrors("RS1", "", "RS", 10100.0, 20100.0, 501.0, 0.01, 0.01, 0.02);
    writer.AddResectionResidual("P5", 0.001, 0.002, 0.003, 0.0, 0.0, 0.0);
    writer.WriteResectionResiduals(true);
    writer.WriteAtmosphereRecord(29.92, 68.0);
    writer.SetJobTimeStamp(ts);
    writer.WriteNote("Checked ");

    EXPECT_EQ(sink.Text(), ToCrLf(R"(JOB,"Nikon Data      "
VERSION,1
DISPLAY UNITS,USFEET,GONS,FAHRENHEIT,INCHES
COORD ORDER,NORTH-EAST
PROJ TYPE,1,
PROJ PARAMS,,,,,,,,,,,,,,,
ELLIPSOID,6378137.0000000,298.25722293287
DATUM,1,,,,,,,,,,
HZ ADJ,,,,,,
VT ADJ,1,,,,,,
ATMOS,OFF
CR,ON,0.142
STN,"STN1","BASE",1.6002032004053,,,,1.0000000000000
BS,"BS1",0.7853981633974,0.0000000000000
F1,"P1","WALL",,0.0000000000000,1.5707963267949,1.5707963267949,76.2001524002500
F2,"P2","WALL",1.9812039624065,-30.0000000000000,4.7123889803847,4.7123889803847,76.2001524002500
F1,"P3","STK",1.9812039624065,0.0000000000000,0.7853981633974,1.5629423451609,30.4800609601000
NOTE,"P3 dN 0.030"
F1,"P4","",1.9812039624065,0.0000000000000,2.3561944901923,1.5865042900628,12.1920243840400
NEZ,"P5","CP",20000.5000000000000,10000.2500000000000,500.0000000000000
NEZ,"RS1","",20100.0000000000000,10100.0000000000000,501.0000000000000
TEMP,20.00
PRESS,1013.21
NOTE,"Checked"
)"));
}

// The flags are swapped against the job above, so ATMOS is on and CR is off. Without a header the
// writer leaves the same default units as the bare emitter.
TEST(KelWriter, CorrectionFlagsOfTheJobRecordAndDefaultUnits)
{
    MemoryLineSink sink;
    TWriteRawData writer(test::EmitterOf(FormatId::Kel, sink), false, "out.kel");
    writer.WriteJobRecord("J", true, false, false, "");
    ASSERT_EQ(sink.Lines.size(), 12u);
    EXPECT_EQ(sink.Lines[2], "DISPLAY UNITS,METERS,DMS,CELSIUS,MM");
    EXPECT_EQ(sink.Lines[3], "COORD ORDER,EAST-NORTH");
    EXPECT_EQ(sink.Lines[10], "ATMOS,ON");
    EXPECT_EQ(sink.Lines[11], "CR,OFF");
}
