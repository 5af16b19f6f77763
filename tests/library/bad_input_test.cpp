// Input no field file should hold, through every conversion: each converts
// with its documented result (a Nikon raw file with a line always converts;
// an upload needs a usable point), without a crash or a hang, and writes
// nothing but the named output file.
#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "library/conversions.h"
#include "support/environment.h"
#include "support/same_text.h"
#include "support/test_support.h"

using namespace rawbridge::test;

namespace fs = std::filesystem;

namespace {

std::string Repeat(std::string_view piece, std::size_t times)
{
    std::string s;
    s.reserve(piece.size() * times);
    for (std::size_t i = 0; i < times; ++i)
        s += piece;
    return s;
}

std::string Garbage(std::size_t size)
{
    std::mt19937 random(20030312);
    std::string s(size, '\0');
    for (char &c : s)
        c = static_cast<char>(random() & 0xFF);
    return s;
}

// Line ends turned into CR, or into a mix of CR, LF and CR LF.
std::string WithLineEnds(const std::string &crLfText, bool mixed)
{
    std::string out;
    int line = 0;
    for (std::size_t i = 0; i < crLfText.size(); ++i) {
        if (crLfText[i] == '\r' && i + 1 < crLfText.size() && crLfText[i + 1] == '\n') {
            const char *ends[] = {"\r", "\n", "\r\n"};
            out += mixed ? ends[line++ % 3] : "\r";
            ++i;
        } else {
            out += crLfText[i];
        }
    }
    return out;
}

// Each line of a DC file cut to at most width bytes.
std::string CutLines(const std::string &dcText, std::size_t width)
{
    std::vector<std::string> lines = CrLfLines(dcText);
    for (std::string &line : lines)
        line.resize(std::min(line.size(), width));
    return CrLf(lines);
}

std::string Field16(std::string_view text)
{
    std::string s(text);
    s.resize(16, ' ');
    return s;
}

// A DC coordinate record: name, northing, easting, elevation, code.
std::string DcPoint(std::string_view name, std::string_view north, std::string_view east,
                    std::string_view elevation, std::string_view code)
{
    return "08KI" + Field16(name) + Field16(north) + Field16(east) + Field16(elevation) +
           std::string(code) + "\r\n";
}

const std::string Long(1000, 'N');
const std::string LongCode(1000, 'c');

const std::string RawHeader = "CO,Nikon RAW data format V2.00\r\n"
                              "CO,BAD <JOB> Created 12-Mar-2003 14:38:20\r\n"
                              "CO,Dist Units: Metres\r\n";

// Every numeric field of the common records, and the atmosphere and scale
// comments, holding each of the numbers.
std::string ExtremeNumbers(std::initializer_list<const char *> numbers)
{
    std::string raw = RawHeader + "CO,Angle Units: DDDMMSS\r\n";
    for (const char *n : numbers) {
        std::string v(n);
        raw += "ST,S,,B,," + v + "," + v + "," + v + "\r\n";
        raw += "F1,B," + v + "," + v + "," + v + "," + v + ",09:00:00\r\n";
        raw += "SS,P," + v + "," + v + "," + v + "," + v + ",09:01:00,CODE\r\n";
        raw +=
            "SO,D,,Q," + v + "," + v + "," + v + "," + v + "," + v + "," + v + ",09:02:00,CODE\r\n";
        raw += "UP,U,," + v + "," + v + "," + v + ",CODE\r\n";
        raw += "CO,Temp: " + v + " C Press: " + v + " mmHg\r\n";
        raw += "CO,Scale factor: " + v + "\r\n";
    }
    return raw;
}

struct BadInput {
    const char *Name;
    std::string Bytes;
    int UploadResult;
    // Bytes that must convert to the same outputs, where there are any.
    std::string SameAs;
    // Numbers only (no codes that spell "inf" or "nan"): none may be written.
    bool FiniteOutput = false;
};

std::vector<BadInput> BadInputs()
{
    std::string raw = ReadFile(TestDataPath("nikon/data/coordinates_nez.raw"));
    std::string stakeout = ReadFile(TestDataPath("nikon/data/stakeout.raw"));
    std::string dc = ReadFile(TestDataPath("nikon/data/coordinates_nez.dc"));
    std::string withNuls = raw;
    for (std::size_t i = 7; i < withNuls.size(); i += 11)
        withNuls[i] = '\0';
    // Out of range, tiny, negative zero, huge angles: whatever becomes of
    // them, no output number may be infinite or not a number.
    std::string extreme =
        ExtremeNumbers({"1e400", "-1e400", "-0", "1e-400", "4.9e-324", "-4.9e-324", "99999.99999",
                        "-99999.99999", "1.7976931348623157e308", "1e308", "-1e308"});
    // Spelled out, these are texts, and some records keep texts as they stand.
    std::string spelled = ExtremeNumbers({"NaN", "nan", "-nan", "inf", "-Infinity"});
    std::string dcExtreme = DcPoint("1", "100", "200", "10", "CP");
    for (const char *n : {"1e400", "NaN", "inf", "-0", "1e-400", "4.9e-324", "99999.99999"})
        dcExtreme += DcPoint("X", n, n, n, "CODE") + DcPoint("Y", "1", n, n, "CODE");
    return {
        {"binary garbage", Garbage(1 << 16), 2, "", false},
        {"NUL bytes in the records", withNuls, 2, "", false},
        {"one line of 50 MB", "CO," + std::string(50u << 20, 'x'), 2, "", false},
        {"only separators", Repeat(",", 5000) + "\r\n" + Repeat(",,,,\r\n", 1000), 2, "", false},
        {"only line ends", "\r\n\n\r\r\n\n\n", 2, "", false},
        {"a line of 100,000 fields",
         RawHeader + "SS,1" + Repeat(",1.5", 100000) + "\r\nST,2" + Repeat(",", 100000), 2, "",
         false},
        {"names and codes of 1,000 bytes",
         RawHeader + "ST," + Long + ",," + Long + ",," + "1.5,0,0\r\n" + "F1," + Long +
             ",1.5,10,90,90,09:00:00\r\n" + "SS," + Long + ",1.5,10,90,90,09:01:00," + LongCode +
             "\r\n" + "UP," + Long + ",," + "1,2,3," + LongCode + "\r\n" + "CO," + LongCode +
             "\r\n" + "SO," + Long + ",," + Long + ",1,2,3,4,5,6,09:02:00," + LongCode + "\r\n",
         2, "", false},
        {"extreme numbers and angles", extreme, 2, "", true},
        {"NaN and infinity spelled out", spelled, 2, "", false},
        {"a raw file with CR line ends", WithLineEnds(stakeout, false), 2, stakeout, false},
        {"a raw file with mixed line ends", WithLineEnds(stakeout, true), 2, stakeout, false},
        {"a DC file with CR line ends", WithLineEnds(dc, false), 1, dc, false},
        {"a DC file with mixed line ends", WithLineEnds(dc, true), 1, dc, false},
        {"DC records cut before the elevation", CutLines(dc, 52), 1, "", false},
        {"DC records cut in the first coordinate", CutLines(dc, 28), 2, "", false},
        {"a DC file cut inside its last record", dc.substr(0, dc.size() - 40), 1, "", false},
        {"DC points with extreme numbers", dcExtreme, 1, "", true},
        {"DC names and codes of 1,000 bytes",
         "00NMTH V10-70       000012-Mar-03 14:38 113111\r\n" +
             DcPoint(Long, "1", "2", "3", LongCode) + "13NM" + LongCode + "\r\nB6KI" + LongCode +
             "\r\n",
         1, "", false},
    };
}

bool OnlyCrLfLineEnds(const std::string &text)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'))
            return false;
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r'))
            return false;
    }
    return true;
}

std::string Lower(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

// Converts bytes as the only file of a fresh folder: the result, and the
// output ("" when none was written). Nothing else may appear there.
int Convert(const Conversion &c, const std::string &bytes, std::string &output)
{
    TempDir dir;
    WriteFile(dir.File("input"), bytes);
    int result = c.Run(dir.File("input").c_str(), dir.File("output").c_str());
    std::vector<std::string> listing = FolderListing(dir.Path());
    bool written = std::find(listing.begin(), listing.end(), "output") != listing.end();
    std::vector<std::string> expected = {"input"};
    if (written)
        expected.push_back("output");
    EXPECT_EQ(listing, expected);
    output = written ? ReadFile(dir.File("output")) : std::string();
    return result;
}

} // namespace

// Runs the conversions of run again, at most twice, while the clock's second
// ticks during them: a job that states no time of its own is stamped with the
// time of the conversion, and two conversions compared must share it.
template <class Run> void WithinOneClockSecond(Run run)
{
    for (int attempt = 0; attempt < 3; ++attempt) {
        std::time_t before = std::time(nullptr);
        run();
        if (std::time(nullptr) == before)
            return;
    }
}

TEST(BadInput, ConvertsWithTheDocumentedResultAndWritesOnlyTheOutput)
{
    RegistryFiles registry;
    HostDialogs dialogs;
    for (const BadInput &input : BadInputs()) {
        for (const Conversion &c : AllConversions()) {
            SCOPED_TRACE(std::string(input.Name) + ", " + c.Name);
            std::string output, same;
            int result = 0, sameResult = 0;
            WithinOneClockSecond([&] {
                result = Convert(c, input.Bytes, output);
                if (!input.SameAs.empty())
                    sameResult = Convert(c, input.SameAs, same);
            });
            int expected = c.FromDc ? input.UploadResult : c.Success;
            EXPECT_EQ(result, expected) << RawbridgeLastError();
            if (c.WritesLines) {
                EXPECT_TRUE(OnlyCrLfLineEnds(output));
            }
            if (input.FiniteOutput) {
                EXPECT_EQ(Lower(output).find("nan"), std::string::npos);
                EXPECT_EQ(Lower(output).find("inf"), std::string::npos);
            }
            if (!input.SameAs.empty()) {
                EXPECT_EQ(sameResult, expected);
                EXPECT_EQ(output, same);
            }
        }
    }
    EXPECT_TRUE(dialogs.ErrorBoxes.empty());
}
