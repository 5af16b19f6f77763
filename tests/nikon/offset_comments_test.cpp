// The comment lines of an offset observation.
#include <gtest/gtest.h>

#include "nikon/offset_comments.h"

using namespace rawbridge;

TEST(ParseOffsetMeasurement, ReadsNameDistanceAndAnglesAfterTheLabel)
{
    struct Case {
        const char *line, *name;
        double sd, ha, va;
    } cases[] = {
        {"CO,O/S MSR:7 1.500 29.000 11.00000 90.00000", "7", 29.0, 11.0, 90.0},
        // Blanks after the separator do not empty the name.
        {"CO,O/S MSR: 7 1.500 29.000 11.00000 90.00000", "7", 29.0, 11.0, 90.0},
        {"CO,O/S MSR=A12  x  29.5  1.2  91.3", "A12", 29.5, 1.2, 91.3},
        {"CO,O/S MSR:7 1.500 29.000", "7", 29.0, NullValue, NullValue},
        {"CO,O/S MSR:7 1.5 ab 11 90", "7", NullValue, 11.0, 90.0},
        {"CO,O/S MSR", "", NullValue, NullValue, NullValue},
        {"CO,O/S MSR:ABCDEFGHIJKLMNOPQRS 1 2 3 4", "ABCDEFGHIJKLMNOP", 2.0, 3.0, 4.0},
    };
    for (const Case &c : cases) {
        OffsetMeasurement m = ParseOffsetMeasurement(c.line);
        EXPECT_EQ(m.Name, c.name) << c.line;
        EXPECT_EQ(m.SlopeDistance, c.sd) << c.line;
        EXPECT_EQ(m.HorizontalAngle, c.ha) << c.line;
        EXPECT_EQ(m.VerticalAngle, c.va) << c.line;
    }
}

TEST(ParseOffsets, ReadsSignedRightOutAndUp)
{
    struct Case {
        const char *line;
        double right, out, up;
    } cases[] = {
        {"CO,OFFSET:RIGHT=1.2 OUT=0.5 UP=0.1", 1.2, 0.5, 0.1},
        {"CO,OFFSET:LEFT=1.2 OUT=0.5 DOWN=0.1", -1.2, 0.5, -0.1},
        {"CO,OFFSET:left=1.2 in=0.5 down=0.1", -1.2, -0.5, -0.1},
        // Blanks after the separator are skipped.
        {"CO,OFFSET: LEFT=1.2 OUT=0.5 DOWN=0.1", -1.2, 0.5, -0.1},
        // The items are split at the blanks (a run
        // of blanks is one separator, NextField trims what is left): a
        // blank after a keyword ends its item (an empty value, 0), and what
        // follows is the next offset, without a keyword of its own, so with
        // the sign of the one before.
        {"CO,OFFSET:LEFT= 1.2 IN=  0.5 UP= 0.1", 0.0, -1.2, 0.0},
        {"CO,OFFSET:LEFT= 1.2 OUT=0.5 DOWN=0.1", 0.0, -1.2, 0.0},
        {"CO,OFFSET:RIGHT= 0 -1.5", 0.0, 0.0, -1.5},
        {"CO,OFFSET: OUT= 0.927", 0.0, 0.927, 0.0},
        // An item without its keyword keeps the sign of the one before.
        {"CO,OFFSET:LEFT=1.2 0.5 UP=0.1", -1.2, -0.5, 0.1},
        {"CO,OFFSET:RIGHT=1.2 IN=0.5 0.25", 1.2, -0.5, -0.25},
        // What is not a number is 0; missing items too.
        {"CO,OFFSET:RIGHT=x OUT=0.5 UP=", 0.0, 0.5, 0.0},
        {"CO,OFFSET:RIGHT=2", 2.0, 0.0, 0.0},
        {"CO,OFFSET", 0.0, 0.0, 0.0},
    };
    for (const Case &c : cases) {
        Offsets o = ParseOffsets(c.line);
        EXPECT_EQ(o.Right, c.right) << c.line;
        EXPECT_EQ(o.Out, c.out) << c.line;
        EXPECT_EQ(o.Up, c.up) << c.line;
    }
}
