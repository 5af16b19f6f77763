// Golden point upload files, driven through the export DCFileToNikon with
// the point name question answered through RawbridgeSetDialogs.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "rawbridge.h"
#include "support/test_support.h"

using rawbridge::test::CrLf;
using rawbridge::test::ReadFile;
using rawbridge::test::TempDir;
using rawbridge::test::WriteFile;

namespace {

// Return values of the point name hook, handed to the library as they are.
constexpr int Cancel = 0, KeepNames = 1, Renumber = 2;

// Answers the point name question and counts how often it is put; the
// library's default dialogs are back when it goes.
class PointNameAnswer {
public:
    // The library gets the address of this object as context, so the object has to outlive every
    // conversion that may ask. Copying is ruled out because the destructor of a copy would take
    // the hook away from the original.
    explicit PointNameAnswer(int answer) : FAnswer(answer)
    {
        RawbridgeSetDialogs(nullptr, nullptr, &Answer, this);
    }
    // Goes back to the defaults and not to an earlier hook, so two of these objects must not be
    // alive at the same time.
    ~PointNameAnswer() { RawbridgeSetDialogs(nullptr, nullptr, nullptr, nullptr); }
    PointNameAnswer(const PointNameAnswer &) = delete;
    PointNameAnswer &operator=(const PointNameAnswer &) = delete;
    int Questions() const { return FQuestions; }

private:
    // Static, since the library calls a plain function pointer; the object comes back through
    // context.
    static int RAWBRIDGE_CALL Answer(void *context)
    {
        auto *self = static_cast<PointNameAnswer *>(context);
        ++self->FQuestions;
        return self->FAnswer;
    }
    int FAnswer;
    int FQuestions = 0;
};

// What one conversion left behind. In these tests DCFileToNikon returns 1 when it wrote the file,
// 2 when there was no usable point and 0 when it was cancelled or failed; -1 is none of these. An
// Output without a value means that no file was made, which differs from an empty file.
struct Upload {
    short Result = -1;
    std::optional<std::string> Output; // the bytes written, if any
    int Questions = 0;
};

// Converts the DC lines (written with CR LF) with the given answer.
Upload RunUpload(const std::vector<std::string> &dcLines, int answer = KeepNames)
{
    // A new folder for each run, so out.txt can only exist afterwards if this conversion wrote it.
    TempDir dir;
    WriteFile(dir.File("in.dc"), CrLf(dcLines));
    PointNameAnswer hook(answer);
    Upload u;
    u.Result = DCFileToNikon(dir.File("in.dc").c_str(), dir.File("out.txt").c_str());
    // The count lives in the hook and has to be taken before the hook goes.
    u.Questions = hook.Questions();
    if (std::filesystem::exists(dir.File("out.txt")))
        u.Output = ReadFile(dir.File("out.txt"));
    return u;
}

// Record layout of the coordinate lines below: "69" or "08", derivation
// code, name right-justified in 5-20, first coordinate in 21-36, second in
// 37-52, elevation in 53-68, code in 69-84, "11". The header's column 45
// holds the coordinate order: 1 north first, 2 east first.
const char *const NorthFirstHeader = "00NMTH V10-70       000001-Jan-24 10:00 111111";
// Differs from NorthFirstHeader only in column 45, the fifth of the six digits at the end.
const char *const EastFirstHeader = "00NMTH V10-70       000001-Jan-24 10:00 111121";

// clang-format off

TEST(DCFileToNikon, FollowsTheCoordinateOrderOfTheHeaderInForce)
{
    // The upload lines put north first whatever the input order is. Point 2 reads 1000 and 2000
    // under an east first header, so its north is 2000 and the line becomes 2000.000,1000.000. The
    // name field ends right where the first coordinate starts: "21000.0" is the name 2 followed by
    // 1000.0.
    Upload u = RunUpload({
        "69KI               11000.0          2000.0          10.0            BEFORE          11",
        EastFirstHeader,
        "69KI               21000.0          2000.0          10.0                            11",
        NorthFirstHeader,
        "69KI               31000.0          2000.0                                          11",
        EastFirstHeader,
        "69KI               41000.0          2000.0                                          11",
        "00NMTH V10-70", // too short to hold the order: north first, as before any header
        "69KI               51000.0          2000.0                                          11",
    });
    EXPECT_EQ(u.Result, 1);
    EXPECT_EQ(u.Output, CrLf({
        "1,1000.000,2000.000,10.000,BEFORE",
        "2,2000.000,1000.000,10.000,",
        "3,1000.000,2000.000,,",
        "4,2000.000,1000.000,,",
        "5,1000.000,2000.000,,",
    }));
}

TEST(DCFileToNikon, WritesThreeDecimalsAndSkipsPointsWithoutBothCoordinates)
{
    // Points 5 to 8 each lack one coordinate: 5 and 8 have a blank field, 6 has letters and 7 a
    // hexadecimal number, which does not count as one. A bad elevation costs only the elevation,
    // as the "N/A" of point 2 and the "1,5" of point 4 show. An exponent is accepted, so "1e3"
    // gives 1000.000, and 0.0005 is rounded up to 0.001.
    Upload u = RunUpload({
        NorthFirstHeader,
        "69KI               11000            2000                                            11",
        "69KI               2-5.25           +7              N/A                             11",
        "69KI               31e3             .               -0.0001                         11",
        "69KI               412.3456         0.0005          1,5                             11",
        "69KI               5                2000            1                               11",
        "69KI               6ABC             2000                                            11",
        "69KI               71000            0x10                                            11",
        "08KI               81000                                                            11",
        "08KI               91.5             2.5             3.5             CODE            11",
    });
    EXPECT_EQ(u.Result, 1);
    EXPECT_EQ(u.Questions, 0);
    EXPECT_EQ(u.Output, CrLf({
        "1,1000.000,2000.000,,",
        "2,-5.250,7.000,,",      // an elevation that is no number is left out
        "3,1000.000,0.000,0.000,", // a lone "." is 0; no "-" on a zero
        "4,12.346,0.001,,",
        "9,1.500,2.500,3.500,CODE",
    }));
}

// A number may have leading zeros or a sign, and its text is kept: 007 does not become 7, nor +5
// become 5.
TEST(DCFileToNikon, NumericNamesAreWrittenAsReadWithoutAsking)
{
    // The station and observation records have numbers where a point has
    // its coordinates and alphanumeric names where a point has its name:
    // they are no points and must not bring up the question.
    Upload u = RunUpload({
        NorthFirstHeader,
        "E0KI             STN1.500                  1.00000001",
        "69KI               11.0             2.0                                             11",
        "69KI             0073.0             4.0                                             11",
        "D9F1             STN               512.345          90.00000        45.00000                        1                                                ",
        "69KI              +55.0             6.0                                             11",
        "69KI             -127.0             8.0                                             11",
    }, Cancel);
    EXPECT_EQ(u.Result, 1);
    // With Cancel as the answer a question would also show above, as Result 0 with no output.
    EXPECT_EQ(u.Questions, 0);
    EXPECT_EQ(u.Output, CrLf({
        "1,1.000,2.000,,",
        "007,3.000,4.000,,",
        "+5,5.000,6.000,,",
        "-12,7.000,8.000,,",
    }));
}

// Names 1, 2, 1500, A and x1 (not a number for an instrument). The station
// 9000 of the station and observation records does not count.
const std::vector<std::string> MixedNames = {
    NorthFirstHeader,
    "E0KI            90001.500                  1.00000001",
    "69KI               11.0             2.0                                             11",
    "69KI               23.0             4.0                                             11",
    "D9F1            9000               112.345          90.00000        45.00000                        1                                                ",
    "69KI            15005.0             6.0                                             11",
    "69KI               A7.0             8.0             9.0             TREE            11",
    "69KI              x19.0             10.0                                            11",
};

// New numbers start at the next full thousand above the largest numeric name: 1500 gives 2000 for
// A, and x1 follows with 2001. Had the station 9000 counted, they would start above 9000.
TEST(DCFileToNikon, RenumbersAlphanumericNamesAboveTheLargestNumber)
{
    Upload u = RunUpload(MixedNames, Renumber);
    EXPECT_EQ(u.Result, 1);
    // One question covers the whole file, though two names need a new number.
    EXPECT_EQ(u.Questions, 1);
    EXPECT_EQ(u.Output, CrLf({
        "1,1.000,2.000,,",
        "2,3.000,4.000,,",
        "1500,5.000,6.000,,",
        "2000,7.000,8.000,9.000,TREE",
        "2001,9.000,10.000,,",
    }));
}

// The output for MixedNames when the names are kept, shared by the test of that answer and the one
// that replaces an earlier file.
const std::string MixedNamesKept = CrLf({
    "1,1.000,2.000,,",
    "2,3.000,4.000,,",
    "1500,5.000,6.000,,",
    "A,7.000,8.000,9.000,TREE",
    "x1,9.000,10.000,,",
});

// The same input as for renumbering, so only the answer makes the difference: A and x1 go out
// unchanged, in their old places among the numbers.
TEST(DCFileToNikon, KeepsAlphanumericNamesWhenAskedTo)
{
    Upload u = RunUpload(MixedNames, KeepNames);
    EXPECT_EQ(u.Result, 1);
    EXPECT_EQ(u.Questions, 1);
    EXPECT_EQ(u.Output, MixedNamesKept);
}

// With no numeric name there is no largest number to go by, and the first new one is 1000. The
// "08" record takes part in the numbering just like the "69" records.
TEST(DCFileToNikon, RenumberingWithoutNumericNamesStartsAt1000)
{
    Upload u = RunUpload({
        NorthFirstHeader,
        "69KI               A1.0             2.0                                             11",
        "69KI               B3.0             4.0                                             11",
        "08KI               C5.0             6.0                                             11",
    }, Renumber);
    EXPECT_EQ(u.Questions, 1);
    EXPECT_EQ(u.Output, CrLf({
        "1000,1.000,2.000,,",
        "1001,3.000,4.000,,",
        "1002,5.000,6.000,,",
    }));
}

// The first name is 2147483647, the largest signed 32-bit number. The next full thousand,
// 2147484000, no longer fits that type, so the numbering needs a wider one.
TEST(DCFileToNikon, RenumbersPastThe32BitRange)
{
    Upload u = RunUpload({
        NorthFirstHeader,
        "69KI      21474836471.0             2.0                                             11",
        "69KI               A3.0             4.0                                             11",
        "69KI               B5.0             6.0                                             11",
    }, Renumber);
    EXPECT_EQ(u.Output, CrLf({
        "2147483647,1.000,2.000,,",
        "2147484000,3.000,4.000,,",
        "2147484001,5.000,6.000,,",
    }));
}

// The name columns of the first and third points are blank; the middle one is named 7.
const std::vector<std::string> BlankNames = {
    NorthFirstHeader,
    "69KI                1.0             2.0                                             11",
    "69KI               73.0             4.0                                             11",
    "69KI                5.0             6.0                                             11",
};

TEST(DCFileToNikon, BlankNamesAreAlphanumeric)
{
    // Point 7 keeps its name and uses up no new number, so the blank names around it get 1000 and
    // 1001.
    Upload renumbered = RunUpload(BlankNames, Renumber);
    EXPECT_EQ(renumbered.Questions, 1);
    EXPECT_EQ(renumbered.Output, CrLf({
        "1000,1.000,2.000,,",
        "7,3.000,4.000,,",
        "1001,5.000,6.000,,",
    }));
    // A kept blank name leaves the first field empty, and the line starts with its comma.
    Upload kept = RunUpload(BlankNames, KeepNames);
    EXPECT_EQ(kept.Questions, 1);
    EXPECT_EQ(kept.Output, CrLf({
        ",1.000,2.000,,",
        "7,3.000,4.000,,",
        ",5.000,6.000,,",
    }));
}

// The comma separates the fields of an upload line, so one inside a name or code would shift the
// fields behind it. Each comma is replaced, as the two in "A,B,C" show.
TEST(DCFileToNikon, CommasInNamesAndCodesBecomeUnderscores)
{
    Upload u = RunUpload({
        NorthFirstHeader,
        "69KI             P,11.0             2.0                             TREE,OAK        11",
        "69KI               23.0             4.0                             A,B,C           11",
    });
    EXPECT_EQ(u.Questions, 1); // P_1 is no number
    EXPECT_EQ(u.Output, CrLf({
        "P_1,1.000,2.000,,TREE_OAK",
        "2,3.000,4.000,,A_B_C",
    }));
}

// The hyphen at the end of an "08" code gives way to the text of the "13" record that follows, and
// the result is cut to 16 characters: "HEDGE-" and "ROW,NORTH SIDE OF FIELD" make "HEDGEROW_NORTH
// S". The comma is replaced in the note's text as well.
TEST(DCFileToNikon, CodeOfAPointRecordGoesOnInTheNoteAfterIt)
{
    Upload u = RunUpload({
        NorthFirstHeader,
        "08KI               11.0             2.0                             TREE-           11",
        "13NMOAK LEFT                                                    ",
        "08KI               23.0             4.0                             HEDGE-          11",
        "13NMROW,NORTH SIDE OF FIELD                                     ",
        "69KI               35.0             6.0                             FENCE-          11",
        "13NMPOST                                                        ",
        "08KI               47.0             8.0                             WALL-           11",
        "69KI               59.0             10.0                                            11",
        "08KI               611.0            12.0                            GATE-           11",
    });
    // The note is filled up with blanks, which stay in the code up to its 16 characters. With no
    // note after it, the code keeps its hyphen: WALL- is followed by another point and GATE- is
    // the last record.
    EXPECT_EQ(u.Output, CrLf({
        "1,1.000,2.000,,TREEOAK LEFT    ",
        "2,3.000,4.000,,HEDGEROW_NORTH S",
        "3,5.000,6.000,,FENCE-", // only "08" records go on in a note
        "4,7.000,8.000,,WALL-",
        "5,9.000,10.000,,",
        "6,11.000,12.000,,GATE-",
    }));
}

// A "B6" text replaces the code only if the record just before it is a point that is written. Here
// the others follow the header, a station, an observation, a rejected point and a note, and each
// of them has to be ignored. The one behind the rejected point 2 must not fall back on point 1.
TEST(DCFileToNikon, LongCodeAmendsOnlyThePointRightBeforeIt)
{
    Upload u = RunUpload({
        NorthFirstHeader,
        "B6NMBEFORE ANY POINT                                                                                    ",
        "69KI               11.0             2.0                             ROAD CL KERB AN 11",
        "B6NMROAD CL, KERB AND CHANNEL                                                                           ",
        "E0KI             STN1.500                  1.00000001",
        "B6NMSTATION LONG CODE TEXT                                                                              ",
        "D9F1             STN               112.345          90.00000        45.00000        OBS LONG CODE TE1                                                ",
        "B6NMOBS LONG CODE TEXT THAT WOULD LAND ON POINT 1                                                       ",
        "69KI               2                4.0                             REJECTED        11",
        "B6NMREJECTED POINT LONG CODE                                                                            ",
        "08KI               35.0             6.0                             X-              11",
        "13NMY                                                           ",
        "B6NMAFTER THE NOTE                                                                                      ",
    });
    EXPECT_EQ(u.Result, 1);
    // The comma in the long code tells the two sources apart: the coordinate record has "ROAD CL
    // KERB AN", so the underscore can only come from the "B6" text, cut to 16 characters.
    EXPECT_EQ(u.Output, CrLf({
        "1,1.000,2.000,,ROAD CL_ KERB AN",
        "3,5.000,6.000,,XY              ",
    }));
}

// Point 2 has no first coordinate and the second one of point 3 is no number; the remaining
// records are no points at all.
const std::vector<std::string> NoUsablePoint = {
    NorthFirstHeader,
    "E0KI             STN1.500                  1.00000001",
    "D9F1             STN               112.345          90.00000        45.00000                        1                                                ",
    "13NMJUST A NOTE                                                 ",
    "69KI               2                4.0                                             11",
    "69KI               35.0             N/A                                             11",
};

// clang-format on

TEST(DCFileToNikon, NoUsablePointWritesNothing)
{
    // Result 2 keeps this case apart from a cancelled conversion, which gives 0. As nothing would
    // be written, the question is not put either.
    Upload u = RunUpload(NoUsablePoint, Cancel);
    EXPECT_EQ(u.Result, 2);
    EXPECT_EQ(u.Questions, 0);
    EXPECT_FALSE(u.Output);

    EXPECT_EQ(RunUpload({}).Result, 2); // an empty file

    // RunUpload always starts without an output file, so the case of an earlier one needs its own
    // folder. No hook is set for this call; the check above has shown that this input brings up no
    // question.
    TempDir dir;
    WriteFile(dir.File("in.dc"), CrLf(NoUsablePoint));
    WriteFile(dir.File("out.txt"), "EARLIER\r\n");
    EXPECT_EQ(DCFileToNikon(dir.File("in.dc").c_str(), dir.File("out.txt").c_str()), 2);
    EXPECT_EQ(ReadFile(dir.File("out.txt")), "EARLIER\r\n");
}

// The question comes before anything is written, so a cancel leaves no output file behind and does
// not touch an existing one.
TEST(DCFileToNikon, CancelWritesNothingAndLeavesAnEarlierFile)
{
    Upload u = RunUpload(MixedNames, Cancel);
    EXPECT_EQ(u.Result, 0);
    EXPECT_EQ(u.Questions, 1);
    EXPECT_FALSE(u.Output);

    for (int answer : {Cancel, 7, -1}) { // anything but the two choices cancels
        TempDir dir;
        WriteFile(dir.File("in.dc"), CrLf(MixedNames));
        WriteFile(dir.File("out.txt"), "EARLIER\r\n");
        PointNameAnswer hook(answer);
        EXPECT_EQ(DCFileToNikon(dir.File("in.dc").c_str(), dir.File("out.txt").c_str()), 0)
            << answer;
        EXPECT_EQ(ReadFile(dir.File("out.txt")), "EARLIER\r\n");
        // Counting the entries also shows up a working file left beside the output, which a look
        // at out.txt alone would miss.
        std::size_t files = 0;
        for ([[maybe_unused]] const auto &entry : std::filesystem::directory_iterator(dir.Path()))
            ++files;
        EXPECT_EQ(files, 2u) << "nothing but the input and the earlier file";
    }
}

// The earlier file has 10000 bytes, far more than the new output, so writing over its start
// without shortening it would leave a tail of x and fail the comparison.
TEST(DCFileToNikon, ReplacesAnEarlierFileWhole)
{
    TempDir dir;
    WriteFile(dir.File("in.dc"), CrLf(MixedNames));
    WriteFile(dir.File("out.txt"), std::string(10000, 'x'));
    PointNameAnswer hook(KeepNames);
    EXPECT_EQ(DCFileToNikon(dir.File("in.dc").c_str(), dir.File("out.txt").c_str()), 1);
    EXPECT_EQ(ReadFile(dir.File("out.txt")), MixedNamesKept);
}

// Covers a missing input, a folder that does not exist, an empty output name and a null input
// name. The input of the second and third calls is usable, so there it is the output that fails.
TEST(DCFileToNikon, FailuresReturnZero)
{
    TempDir dir;
    WriteFile(dir.File("in.dc"), CrLf(MixedNames));
    PointNameAnswer hook(KeepNames);
    EXPECT_EQ(DCFileToNikon(dir.File("missing.dc").c_str(), dir.File("out.txt").c_str()), 0);
    EXPECT_EQ(DCFileToNikon(dir.File("in.dc").c_str(), dir.File("no/such/out.txt").c_str()), 0);
    EXPECT_EQ(DCFileToNikon(dir.File("in.dc").c_str(), ""), 0);
    EXPECT_EQ(DCFileToNikon(nullptr, dir.File("out.txt").c_str()), 0);
    // The two calls that name this file fail on their input, and that must not leave an empty
    // output behind.
    EXPECT_FALSE(std::filesystem::exists(dir.File("out.txt")));
}

// The lines of the DC file that NikonToDCFile makes of a raw job.
std::vector<std::string> NikonDcLines(const std::string &raw)
{
    // The raw text is given with LF ends and converted while it is written, so the records in the
    // tests stay readable.
    TempDir dir;
    WriteFile(dir.File("job.raw"), rawbridge::test::ToCrLf(raw));
    // NikonToDCFile reports success as -1, unlike DCFileToNikon with its 1. The check does not
    // stop the helper; if no file was made, ReadFile throws and the test fails there.
    EXPECT_EQ(NikonToDCFile(dir.File("job.raw").c_str(), dir.File("job.dc").c_str()), -1);
    std::string dc = ReadFile(dir.File("job.dc"));
    std::vector<std::string> lines;
    // Cuts at each CR LF and leaves the line ends out, as RunUpload adds them again. Text behind
    // the last CR LF would be dropped.
    for (std::size_t from = 0, end; (end = dc.find("\r\n", from)) != std::string::npos;
         from = end + 2)
        lines.push_back(dc.substr(from, end - from));
    return lines;
}

// Our own DC file back to the instrument: every coordinate record, in order,
// north and east as the job recorded them. Long codes go into "B6" records
// after the point (3), the observations (4, 8) and the stakeout (6); only
// the point's own one amends its upload line, and it gives the code cut to
// 16 with its blank, where the coordinate record alone gives it trimmed.
TEST(DCFileToNikon, RoundTripOfOurOwnDcFile)
{
    // Coordinates come from the UP, UC, MC and RE records, which give points 1, 21, 3, 5 and 7;
    // the UC record goes by its second number, 21. The ST, SS and SO records in between must not
    // produce upload lines.
    const std::string records =
        "UP,1,,1000.25,2000.5,30.125,CP\n"
        "UC,20,21,-10.5,20.25,,\n"
        "ST,1,,2,,1.500,0.00000,0.00000\n"
        "MC,3,,100,200,10,A POINT CODE OF 24 CHARS\n"
        "SS,4,1.500,10.000,45.00000,90.00000,09:00:00,AN OBSERVATION CODE 24\n"
        "UP,5,,300.125,400.875,-5.5,SHORT\n"
        "CO,SO DELTAS PT:6 N:0.1 E:0.2 Z:-0.3\n"
        "SO,6,DES6,1.500,10.000,0.00000,90.00000,09:05:00,STAKE CODE LONG\n"
        "RE,7,,500,600,70,\n"
        "ST,7,,1,,1.600,0.00000,0.00000\n"
        "SS,8,1.500,10.000,45.00000,90.00000,09:10:00,ANOTHER LONG CODE\n";
    // One coordinate order of the raw job, with the upload lines expected for it, without line
    // ends.
    struct Job {
        const char *order;
        std::vector<std::string> expected;
    };
    // Both jobs use the same records. Under ENZ the first number is east, so each pair comes out
    // the other way round: 1000.25,2000.5 gives 2000.500,1000.250.
    const Job jobs[] = {
        {"NEZ",
         {"1,1000.250,2000.500,30.125,CP", "21,-10.500,20.250,,",
          "3,100.000,200.000,10.000,A POINT CODE OF ", "5,300.125,400.875,-5.500,SHORT",
          "7,500.000,600.000,70.000,"}},
        {"ENZ",
         {"1,2000.500,1000.250,30.125,CP", "21,20.250,-10.500,,",
          "3,200.000,100.000,10.000,A POINT CODE OF ", "5,400.875,300.125,-5.500,SHORT",
          "7,600.000,500.000,70.000,"}},
    };
    for (const Job &job : jobs) {
        // Names the coordinate order in a failure message, since both jobs run through the same
        // checks.
        SCOPED_TRACE(job.order);
        std::vector<std::string> dc = NikonDcLines(
            "CO,NIKON RAW DATA FORMAT V2.00\nCO,ROUND\nCO,Downloaded: 12-Mar-03 14:38\n"
            "CO,Coord Order: " +
            std::string(job.order) + "\n" + records);
        std::vector<std::string> dcPointNames, longCodesAfter;
        for (std::size_t i = 0; i < dc.size(); ++i) {
            // The 16 characters from index 4 are the name field, columns 5 to 20, taken with its
            // blanks.
            if (dc[i].rfind("69", 0) == 0)
                dcPointNames.push_back(dc[i].substr(4, 16));
            // Notes the type of the record before each long code; i > 0 keeps dc[i - 1] within the
            // list.
            if (dc[i].rfind("B6", 0) == 0 && i > 0)
                longCodesAfter.push_back(dc[i - 1].substr(0, 2));
        }
        // The DC file holds what the upload has to cope with.
        EXPECT_EQ(longCodesAfter, (std::vector<std::string>{"69", "D9", "D9", "D9"}));

        Upload u = RunUpload(dc, Cancel); // numeric names: no question
        EXPECT_EQ(u.Result, 1);
        EXPECT_EQ(u.Questions, 0);
        EXPECT_EQ(u.Output, CrLf(job.expected));
        // Has to stop the test on a difference, because the loop below uses one index for both
        // lists.
        ASSERT_EQ(dcPointNames.size(), job.expected.size());
        for (std::size_t i = 0; i < dcPointNames.size(); ++i) {
            std::string name = job.expected[i].substr(0, job.expected[i].find(','));
            // The name must be right-justified in its 16 columns: 21 stands behind 14 blanks.
            EXPECT_EQ(dcPointNames[i], std::string(16 - name.size(), ' ') + name);
        }
    }
}

} // namespace
