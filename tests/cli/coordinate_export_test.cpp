// rawbridge csv and dxf: the coordinate exports, byte for byte against small
// golden files, and every file they write read back by real readers: GDAL's
// ogrinfo for both (names, coordinates, count), ezdxf's audit for DXF.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "cli/cli_fixture.h"
#include "inspect/coordinate_emitter.h"
#include "inspect/job.h"
#include "inspect/plan_view.h"
#include "rawbridge.h"
#include "support/test_support.h"
#include "util/lines.h"
#include "util/text.h"

using rawbridge::test::Cli;
using rawbridge::test::Outcome;
using rawbridge::test::Quoted;
using rawbridge::test::ReadFile;

namespace {

// A feature as ogrinfo lists it: its name (the CSV's name column, the DXF
// label's text) and its point.
struct Feature {
    std::string Name;
    bool Label = false; // a DXF TEXT
    double X = 0.0, Y = 0.0;
};

bool HasTool(const char *command)
{
    return std::system((std::string("command -v ") + command + " >/dev/null 2>&1").c_str()) == 0;
}

std::vector<Feature> OgrFeatures(const std::string &file, const std::string &options)
{
    std::string out;
    EXPECT_EQ(
        rawbridge::test::RunThroughPipe("ogrinfo -ro -al -q " + options + " " + Quoted(file), out),
        0)
        << out;
    std::vector<Feature> features;
    for (const std::string &line : rawbridge::SplitLines(out)) {
        std::string_view l = rawbridge::TrimSpacesView(line);
        if (l.rfind("OGRFeature(", 0) == 0)
            features.emplace_back();
        else if (features.empty())
            continue;
        else if (l.rfind("name (String) = ", 0) == 0)
            features.back().Name = std::string(l.substr(16));
        else if (l.rfind("Text (String) = ", 0) == 0) {
            features.back().Name = std::string(l.substr(16));
            features.back().Label = true;
        } else if (l.rfind("POINT", 0) == 0) {
            std::size_t open = l.find('(');
            std::string coords(l.substr(open + 1));
            features.back().X = std::strtod(coords.c_str(), nullptr);
            features.back().Y = std::strtod(coords.c_str() + coords.find(' '), nullptr);
        }
    }
    return features;
}

// Where the engine places the job's points, read in this process.
std::vector<rawbridge::inspect::PlacedPoint> EnginePoints(const std::string &job)
{
    rawbridge::inspect::PlacedPoints points;
    rawbridge::inspect::CoordinateEmitter emitter(points);
    rawbridge::TextLines lines(ReadFile(job));
    rawbridge::inspect::ReadNikonJob(lines.Lines(), emitter);
    return points.Points;
}

// The features of one kind agree with the engine's points, name by name.
void ExpectSamePoints(const std::vector<Feature> &features,
                      const std::vector<rawbridge::inspect::PlacedPoint> &points)
{
    ASSERT_EQ(features.size(), points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        SCOPED_TRACE(points[i].Name);
        EXPECT_EQ(features[i].Name, rawbridge::TrimSpacesRight(points[i].Name));
        EXPECT_NEAR(features[i].X, points[i].East, 6e-5);
        EXPECT_NEAR(features[i].Y, points[i].North, 6e-5);
    }
}

// Reads both exports of a job back and compares them with the engine.
void ReadBack(const std::string &job, const std::string &csv, const std::string &dxf)
{
    std::vector<rawbridge::inspect::PlacedPoint> points = EnginePoints(job);
    ExpectSamePoints(OgrFeatures(csv, "-oo X_POSSIBLE_NAMES=easting -oo Y_POSSIBLE_NAMES=northing "
                                      "-oo KEEP_GEOM_COLUMNS=NO"),
                     points);
    std::vector<Feature> entities = OgrFeatures(dxf, ""), marks, labels;
    for (const Feature &f : entities)
        (f.Label ? labels : marks).push_back(f);
    ASSERT_EQ(marks.size(), points.size());
    for (std::size_t i = 0; i < points.size(); ++i)
        marks[i].Name = labels[i].Name;
    ExpectSamePoints(marks, points);

    static const char *const Audit = "import ezdxf, sys\n"
                                     "doc = ezdxf.readfile(sys.argv[1])\n"
                                     "auditor = doc.audit()\n"
                                     "for e in auditor.errors: print(e)\n"
                                     "print(len(doc.modelspace().query('POINT')))\n"
                                     "sys.exit(1 if auditor.has_errors else 0)\n";
    rawbridge::test::TempDir dir;
    rawbridge::test::WriteFile(dir.File("audit.py"), Audit);
    std::string out;
    EXPECT_EQ(rawbridge::test::RunThroughPipe("/usr/bin/python3 " + Quoted(dir.File("audit.py")) +
                                                  " " + Quoted(dxf) + " 2>&1",
                                              out),
              0)
        << out;
    EXPECT_EQ(out, std::to_string(points.size()) + "\n");
}

bool ReadersInstalled()
{
    return HasTool("ogrinfo") &&
           std::system("/usr/bin/python3 -c 'import ezdxf' >/dev/null 2>&1") == 0;
}

} // namespace

// The layout is the point: whole files. By hand: S1 as recorded; P "1" 10
// feet east of S1 (azimuth 90 + 0) at 50 + 1.5 + 0 - 1.5; P2 has no
// distance; LOCAL starts a local frame at 0,0,0 and Q is 5 north in it.
TEST_F(Cli, CoordinateExportsWriteTheirGoldenFiles)
{
    const std::string job = rawbridge::test::TestDataPath("cli/data/exports.raw");
    for (const char *format : {"csv", "dxf"}) {
        SCOPED_TRACE(format);
        std::string out = Dir.File(std::string("exports.") + format);
        Outcome r = Rawbridge({format, job, "-o", out});
        ASSERT_EQ(r.Status, 0) << r.Err;
        EXPECT_EQ(ReadFile(out), ReadFile(rawbridge::test::TestDataPath(
                                     std::string("cli/data/exports.") + format)));
        // The library reaches the same row by its command name.
        std::string viaLibrary = Dir.File(std::string("library.") + format);
        EXPECT_EQ(RawbridgeConvert(job.c_str(), viaLibrary.c_str(), format), -1);
        EXPECT_EQ(ReadFile(viaLibrary), ReadFile(out));
    }
    if (!ReadersInstalled())
        GTEST_SKIP() << "ogrinfo (gdal-bin) or ezdxf (python3-ezdxf) is not installed";
    ReadBack(job, Dir.File("exports.csv"), Dir.File("exports.dxf"));
}

// Every corpus job exports, and both files read back as the engine placed them.
TEST_F(Cli, CoordinateExportsOfEveryCorpusJobReadBack)
{
    std::vector<std::string> jobs = rawbridge::test::CorpusNikonFiles();
    if (jobs.empty())
        GTEST_SKIP() << "no corpus beside the source tree";
    if (!ReadersInstalled())
        GTEST_SKIP() << "ogrinfo (gdal-bin) or ezdxf (python3-ezdxf) is not installed";
    for (const std::string &job : jobs) {
        SCOPED_TRACE(job);
        std::string csv = Dir.File("job.csv"), dxf = Dir.File("job.dxf");
        ASSERT_EQ(Rawbridge({"csv", job, "-o", csv, "--force"}).Status, 0);
        ASSERT_EQ(Rawbridge({"dxf", job, "-o", dxf, "--force"}).Status, 0);
        ReadBack(job, csv, dxf);
    }
}

// The batch options of the other conversions: folders, -d, -j, standard
// input and output.
TEST_F(Cli, CoordinateExportsTakeTheBatchOptions)
{
    std::filesystem::create_directory(Dir.File("in"));
    Input("in/a.raw");
    Input("in/b.RAW");
    Outcome r = Rawbridge({"csv", Dir.File("in"), "-d", Dir.File("out"), "-j", "2"});
    ASSERT_EQ(r.Status, 0) << r.Err;
    EXPECT_EQ(r.Err, "2 converted, 0 failed\n");
    std::string a = ReadFile(Dir.File("out/a.csv"));
    EXPECT_EQ(a.rfind("name,northing,easting,elevation,code,kind,station,frame\r\n", 0), 0u) << a;
    r = Rawbridge({"dxf", "-", "-o", "-"}, Dir.File("in/a.raw"));
    ASSERT_EQ(r.Status, 0) << r.Err;
    EXPECT_NE(r.Out.find("AC1009"), std::string::npos);
    EXPECT_EQ(Rawbridge({"csv", Dir.File("in/a.raw"), "-d", Dir.File("out")}).Status, 1);
    EXPECT_EQ(Rawbridge({"csv", Dir.File("in/a.raw"), "-d", Dir.File("out"), "--force"}).Status, 0);
    EXPECT_EQ(RawbridgeConvert(Dir.File("in/a.raw").c_str(), Dir.File("x.out").c_str(), "shp"), 0);
}
