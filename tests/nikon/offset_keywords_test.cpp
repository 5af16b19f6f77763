// Offset keywords whose value is missing in the "CO,OFFSET" comment.
#include <gtest/gtest.h>

#include "nikon/offset_comments.h"

using namespace rawbridge;

// A keyword without a value reads as 0 and leaves the next keyword its own
// item, blanks after the empty keyword or not.
TEST(ParseOffsets, KeywordWithoutValueLeavesTheNextItemAlone)
{
    struct Case {
        const char *line;
        double right, out, up;
    } cases[] = {
        {"CO,OFFSET:RIGHT=1.2 OUT= UP=0.1", 1.2, 0.0, 0.1},
        {"CO,OFFSET:LEFT= OUT=0.5 DOWN=0.1", 0.0, 0.5, -0.1},
        {"CO,OFFSET:RIGHT=1.2 in=   down=0.1", 1.2, 0.0, -0.1},
    };
    for (const Case &c : cases) {
        Offsets o = ParseOffsets(c.line);
        EXPECT_EQ(o.Right, c.right) << c.line;
        EXPECT_EQ(o.Out, c.out) << c.line;
        EXPECT_EQ(o.Up, c.up) << c.line;
    }
}
