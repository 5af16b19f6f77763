// The table of name positions: every name set is found with its last
// position, through the table's growth, and no other name is.
#include <gtest/gtest.h>

#include <string>

#include "inspect/name_positions.h"

using rawbridge::inspect::NamePositions;
using rawbridge::inspect::Position;

TEST(NamePositions, FindsEveryNameWithItsLastPositionAsItGrows)
{
    NamePositions table;
    constexpr int Count = 20000; // several growths past the first 1024 slots
    for (int i = 0; i < Count; ++i)
        table.Set(std::to_string(i), Position{double(i), -double(i), 1.0, 0});
    // A second position replaces the first.
    for (int i = 0; i < Count; i += 3)
        table.Set(std::to_string(i), Position{0.5, 0.5, rawbridge::NullValue, 7});
    EXPECT_EQ(table.Size(), static_cast<std::size_t>(Count));
    for (int i = 0; i < Count; ++i) {
        const Position *p = table.Find(std::to_string(i));
        ASSERT_NE(p, nullptr) << i;
        EXPECT_EQ(p->North, i % 3 == 0 ? 0.5 : double(i)) << i;
        EXPECT_EQ(p->Frame, i % 3 == 0 ? 7u : 0u) << i;
    }
    // Byte for byte: no trimming, no case folding.
    EXPECT_EQ(table.Find("1 "), nullptr);
    EXPECT_EQ(table.Find(std::to_string(Count)), nullptr);
    EXPECT_EQ(table.Find(""), nullptr);
    table.Set("", Position{2.0, 3.0, 4.0, 0});
    ASSERT_NE(table.Find(""), nullptr);
    EXPECT_EQ(table.Find("")->East, 3.0);
    // A name longer than a name can be is kept by its first 65535 bytes.
    std::string longName(70000, 'x');
    table.Set(longName, Position{9.0, 9.0, 9.0, 0});
    ASSERT_NE(table.Find(longName), nullptr);
    EXPECT_EQ(table.Find(longName.substr(0, 65535)), table.Find(longName));
}

TEST(NamePositions, AnEmptyTableFindsNothing)
{
    NamePositions table;
    EXPECT_EQ(table.Find("A"), nullptr);
    EXPECT_EQ(table.Size(), 0u);
}

TEST(NamePositions, AWatchedNameTakesAPositionOnlyOnceOneIsSet)
{
    NamePositions table;
    table.Watch("S1");
    EXPECT_EQ(table.Find("S1"), nullptr);
    // Only a watched name, or one set before, takes an update.
    table.Update("S1", Position{1.0, 2.0, 3.0, 0});
    table.Update("P9", Position{4.0, 5.0, 6.0, 0});
    ASSERT_NE(table.Find("S1"), nullptr);
    EXPECT_EQ(table.Find("S1")->East, 2.0);
    EXPECT_EQ(table.Find("P9"), nullptr);
    table.Set("P9", Position{4.0, 5.0, 6.0, 0});
    table.Update("P9", Position{7.0, 8.0, 9.0, 2});
    ASSERT_NE(table.Find("P9"), nullptr);
    EXPECT_EQ(table.Find("P9")->North, 7.0);
    EXPECT_EQ(table.Find("P9")->Frame, 2u);
    // Watching a name again keeps its position.
    table.Watch("S1");
    ASSERT_NE(table.Find("S1"), nullptr);
    EXPECT_EQ(table.Find("S1")->Elevation, 3.0);
    EXPECT_EQ(table.Size(), 2u);
}
