// The observation records read ahead on their own thread are the records the
// loop would read itself, however far ahead or behind the loop is.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "nikon/observations_ahead.h"

using namespace rawbridge;

namespace {

// A job long enough to be read ahead: observation records of every code
// between other lines, some of them short or with blank and odd fields.
std::vector<std::string> Lines(std::size_t count)
{
    std::vector<std::string> lines;
    lines.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::string n = std::to_string(i);
        switch (i % 9) {
        case 0:
            lines.push_back("SS," + n + ",1.500,10." + n + ",0." + n + ",90.00010,08:00:00,TOPO");
            break;
        case 1:
            lines.push_back("CP," + n + ",A" + n + ",1.6,12.5,181.3," + n + ",08:00:01,FENCE");
            break;
        case 2: lines.push_back("F1," + n + ",,11.1,1.32233,90.00007,08:00:07"); break;
        case 3: lines.push_back("F2," + n + ",1.7, 12.590 ,181.32233,x,"); break;
        case 4: lines.push_back("CO,a comment " + n); break;
        case 5: lines.push_back("SS"); break;
        case 6: lines.push_back("UC," + n + ",,5000.1,1000.0,101.3,CTRL"); break;
        case 7: lines.push_back("SS,1"); break;
        default: lines.push_back(""); break;
        }
    }
    return lines;
}

void ExpectSame(const ObservationFields &a, const ObservationFields &b, std::size_t line)
{
    SCOPED_TRACE("line " + std::to_string(line));
    EXPECT_EQ(a.PointName, b.PointName);
    EXPECT_EQ(a.AltName, b.AltName);
    EXPECT_EQ(a.TargetHeight, b.TargetHeight);
    EXPECT_EQ(a.SlopeDistance, b.SlopeDistance);
    EXPECT_EQ(a.HorizontalAngle, b.HorizontalAngle);
    EXPECT_EQ(a.VerticalAngle, b.VerticalAngle);
    EXPECT_EQ(a.Time, b.Time);
    EXPECT_EQ(a.Code, b.Code);
}

} // namespace

TEST(ObservationsAhead, GivesWhatTheLoopWouldReadWhereverTheLoopIs)
{
    const std::vector<std::string> strings = Lines(200000);
    const std::vector<std::string_view> lines(strings.begin(), strings.end());
    const ObservationLayout layout{units::Angle::Degrees, 1.0, true};
    struct Pace {
        const char *Name;
        std::size_t Step; // every step-th line is asked for
        bool Slow;        // the loop dawdles now and then: the ring fills
    };
    for (const Pace pace : {Pace{"every line", 1, false}, Pace{"every line, slowly", 1, true},
                            Pace{"leaps", 997, false}, Pace{"leaps, slowly", 4099, true}}) {
        SCOPED_TRACE(pace.Name);
        ObservationsAhead ahead;
        ahead.Start(lines, 3, layout);
        std::size_t given = 0;
        for (std::size_t i = 3; i < lines.size(); i += pace.Step) {
            if (pace.Slow && i % 20000 < pace.Step)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            if (!IsObservationLine(lines[i]))
                continue;
            const ObservationFields want =
                ReadObservationFields(FieldsOfLine(lines[i]), lines[i].substr(0, 2), layout);
            if (const ObservationFields *got = ahead.Take(i)) {
                ++given;
                ExpectSame(*got, want, i);
            }
        }
        if (pace.Slow) {
            EXPECT_GT(given, 0u); // the thread had time to read ahead
        }
    }
}

TEST(ObservationsAhead, AShortJobIsReadByTheLoop)
{
    const std::vector<std::string> strings = Lines(1000);
    const std::vector<std::string_view> lines(strings.begin(), strings.end());
    ObservationsAhead ahead;
    ahead.Start(lines, 0, {});
    EXPECT_EQ(ahead.Take(0), nullptr);
}

TEST(ObservationsAhead, StopsWhereverItIs)
{
    const std::vector<std::string> strings = Lines(300000);
    const std::vector<std::string_view> lines(strings.begin(), strings.end());
    for (std::size_t taken : {0, 1, 5000}) {
        ObservationsAhead ahead;
        ahead.Start(lines, 0, {});
        for (std::size_t i = 0; i < taken; ++i)
            ahead.Take(i);
    } // each stops and joins its thread here
}
