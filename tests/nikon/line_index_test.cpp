// The searches of a resection and of the point-form residuals answered from
// the line index, against the straightforward walks over the lines that they
// replace, on generated jobs full of resections.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "nikon/line_index.h"
#include "util/text.h"

using namespace rawbridge;

namespace {

// The walks return the index's own "no such line" value, so both answers can be compared directly.
constexpr std::size_t None = LineIndex::None;

std::string_view Code(std::string_view line)
{
    return line.substr(0, std::min<std::size_t>(2, line.size()));
}

bool IsStart(std::string_view line)
{
    // Both words may stand anywhere after the code and in any case, so "start of the resection"
    // counts and "Finish resection" does not. The code itself must be in capitals.
    std::string up = UpperAscii(line.size() > 3 ? line.substr(3) : std::string_view());
    return Code(line) == "CO" && Contains(up, "START") && Contains(up, "RESECTION");
}

bool IsFace(std::string_view line)
{
    return Code(line) == "F1" || Code(line) == "F2";
}

// The first field of a record line, blank-trimmed and cut to 16 bytes.
std::string Name(std::string_view line)
{
    std::string_view rest = line.size() > 3 ? line.substr(3) : std::string_view();
    // Trimming comes before the cut, so " 1 " and "1" are one name, and the two LONGNAME names
    // become the same 16 bytes. Without a comma the rest of the line is the name.
    return TruncateMbcs(TrimSpaces(rest.substr(0, rest.find(','))), 16);
}

// The plain walks.
LineIndex::ResectionBlock PlainAhead(const std::vector<std::string_view> &lines, std::size_t next)
{
    LineIndex::ResectionBlock block;
    std::size_t face = None, i = next;
    for (; i < lines.size() && Code(lines[i]) != "RE"; ++i) {
        // A start comment before the RE record means that the record belongs to a later resection.
        if (IsStart(lines[i]))
            return block;
        if (face == None && IsFace(lines[i]))
            face = i;
    }
    if (i == lines.size())
        return block;
    block.Record = i;
    block.FirstObservation = face;
    return block;
}

std::size_t PlainStationAfter(const std::vector<std::string_view> &lines, std::size_t from)
{
    // Strictly after from, unlike the StdDev and T-P searches below, which include their starting
    // line.
    for (std::size_t i = from + 1; i < lines.size(); ++i)
        if (Code(lines[i]) == "ST")
            return i;
    return None;
}

bool IsStdDev(std::string_view line)
{
    return Contains(UpperAscii(line), "STD DEV OF COORDS");
}

std::size_t PlainStdDevFrom(const std::vector<std::string_view> &lines, std::size_t start)
{
    for (std::size_t i = start; i < lines.size(); ++i)
        if (IsStdDev(lines[i]))
            return i;
    return None;
}

std::size_t PlainTpCorrectionFrom(const std::vector<std::string_view> &lines, std::size_t start)
{
    for (std::size_t i = start; i < lines.size(); ++i)
        if (Contains(UpperAscii(lines[i]), "T-P CORRECTION"))
            return i;
    return None;
}

std::size_t PlainStdDevUpTo(const std::vector<std::string_view> &lines, std::size_t start)
{
    for (std::size_t i = std::min(start + 1, lines.size()); i-- > 0;)
        if (IsStdDev(lines[i]))
            return i;
    return None;
}

std::size_t PlainResidual(const std::vector<std::string_view> &lines, std::size_t comment, int n)
{
    // Finds the nearest start comment above the comment line, then counts the face lines between
    // the two.
    std::size_t start = comment;
    bool found = false;
    while (start > 0 && !found)
        found = IsStart(lines[--start]);
    if (!found || start == 0)
        return None;
    int count = 0;
    // The count is at least 1 when it is compared, so n = 0 matches nothing, and an n above the
    // number of face lines gives None.
    for (std::size_t i = start + 1; i < comment; ++i)
        if (IsFace(lines[i]) && ++count == n)
            return i;
    return None;
}

std::size_t PlainCoordinate(const std::vector<std::string_view> &lines, const std::string &name)
{
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string_view code = Code(lines[i]);
        // Only these six codes carry coordinates; the first such record in file order wins,
        // whichever code it has.
        bool coordinate = code == "UC" || code == "UP" || code == "MC" || code == "MP" ||
                          code == "CC" || code == "RE";
        if (coordinate && Name(lines[i]) == TruncateMbcs(name, 16))
            return i;
    }
    return None;
}

// A job of short resection blocks, with start comments, RE records, ST
// records, deviations and residual comments scattered in every order.
std::vector<std::string> GeneratedJob(std::mt19937 &random, int lineCount)
{
    // Names that are easily confused: equal after trimming, different only in case, equal after
    // the cut to 16 bytes, empty, or spelled like the record code RE.
    static const char *const Names[] = {"1",
                                        "10",
                                        " 1 ",
                                        "A",
                                        "a",
                                        "TREE",
                                        "RE",
                                        "P1",
                                        "",
                                        "LONGNAME12345678X",
                                        "LONGNAME12345678Y"};
    // Near misses stand among the real ones: a finish comment, an SS record whose last field is
    // RE, an empty line and a "*" line.
    static const char *const Lines[] = {
        "CO,Start resection",
        "CO,START RESECTION AGAIN",
        "CO,start of the resection",
        "CO,Finish resection",
        "CO,RESIDUALS: HA=0.0005 VA=-0.0010 SD=0.002",
        "CO,P1: DHA=0.0012 DVD=0.004 DHD=-0.003",
        "CO,STD DEV OF COORDS N:0.005 E:0.004 Z:0.010",
        "CO,std dev of coords N:0.001",
        "CO,a note",
        "CO,T-P Correction: ON",
        "CO,t-p correction off",
        "SS,5,1.500,20.000,45.00000,90.00000,08:05:00,RE",
        "",
        "*comment",
        "ST,R1,,A,,1.600,0.00000",
    };
    // Of ten equally likely kinds, one is an RE record, three are face lines, one is a coordinate
    // record and the other five draw from Lines.
    std::uniform_int_distribution<int> kind(0, 9);
    std::uniform_int_distribution<std::size_t> name(0, std::size(Names) - 1);
    std::uniform_int_distribution<std::size_t> fixed(0, std::size(Lines) - 1);
    std::vector<std::string> job;
    for (int i = 0; i < lineCount; ++i) {
        std::string n = Names[name(random)];
        switch (kind(random)) {
        case 0: job.push_back("RE," + n + ",,100,200,10,"); break;
        case 1:
        case 2: job.push_back("F1," + n + ",10.000,0.00000,90.00000,08:00:00"); break;
        case 3: job.push_back("F2," + n + ",10.000,180.00000,270.00000,08:00:00"); break;
        case 4: job.push_back(std::string(i % 2 ? "UC," : "CC,") + n + ",,1,2,3,X"); break;
        default: job.push_back(Lines[fixed(random)]);
        }
    }
    return job;
}

// Every answer of index against the walk over the lines.
void Check(const LineIndex &index, const std::vector<std::string_view> &lines,
           const std::string &job)
{
    // Goes one past the last line, a position for which the index must answer too.
    for (std::size_t i = 0; i <= lines.size(); ++i) {
        SCOPED_TRACE(job + ", line " + std::to_string(i));
        LineIndex::ResectionBlock plain = PlainAhead(lines, i), indexed = index.ResectionAhead(i);
        EXPECT_EQ(indexed.Record, plain.Record);
        EXPECT_EQ(indexed.FirstObservation, plain.FirstObservation);
        EXPECT_EQ(index.StationAfter(i), PlainStationAfter(lines, i));
        EXPECT_EQ(index.StdDevFrom(i), PlainStdDevFrom(lines, i));
        EXPECT_EQ(index.StdDevUpTo(i), PlainStdDevUpTo(lines, i));
        EXPECT_EQ(index.TpCorrectionFrom(i), PlainTpCorrectionFrom(lines, i));
        for (int n = 0; n <= 6; ++n)
            EXPECT_EQ(index.ResidualObservation(i, n), PlainResidual(lines, i, n));
    }
    // The index is given a name already cut, while the walk cuts it itself. The name ending in Z
    // is in no job, yet it must find the X and Y records, whose first 16 bytes are the same.
    for (const std::string name : {"1", "10", "A", "a", "TREE", "RE", "P1", "", "LONGNAME12345678",
                                   "LONGNAME12345678Z", "MISSING"})
        EXPECT_EQ(index.FirstCoordinateRecord(TruncateMbcs(name, 16)), PlainCoordinate(lines, name))
            << job << ": " << name;
}

TEST(LineIndex, AnswersAsTheWalksOverTheLinesDo)
{
    // The fixed seed repeats the same jobs on each run with one standard library; another library
    // may draw different ones, because the distributions are not fixed by the standard.
    std::mt19937 random(2003);
    for (int job = 0; job < 200; ++job) {
        // Job lengths run from 1 to 150 lines and then start again at 1.
        const std::vector<std::string> text = GeneratedJob(random, 1 + job % 150);
        // The views point into text, which therefore has to outlive the index and the walks.
        const std::vector<std::string_view> lines(text.begin(), text.end());
        Check(LineIndex(lines), lines, "job " + std::to_string(job));
        // Read in chunks, down to one line each (and empty ones): the same
        // answers, the first coordinate record of a name among them.
        for (std::size_t chunks :
             {std::size_t(2), std::size_t(3), std::size_t(7), lines.size(), lines.size() + 2})
            Check(LineIndex(lines, chunks), lines,
                  "job " + std::to_string(job) + ", " + std::to_string(chunks) + " chunks");
    }
}

} // namespace
