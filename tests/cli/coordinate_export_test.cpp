// rawbridge csv and dxf: the coordinate exports, byte for byte against small
// golden files, and every file they write read back by real readers: GDAL's
// ogrinfo for both (names, coordinates, count), ezdxf's audit for DXF.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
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

// Reads both exports of a job back with ogrinfo and compares them with the
// engine; the number of points the DXF file should hold.
std::size_t ReadBack(const std::string &job, const std::string &csv, const std::string &dxf)
{
    std::vector<rawbridge::inspect::PlacedPoint> points = EnginePoints(job);
    ExpectSamePoints(OgrFeatures(csv, "-oo X_POSSIBLE_NAMES=easting -oo Y_POSSIBLE_NAMES=northing "
                                      "-oo KEEP_GEOM_COLUMNS=NO"),
                     points);
    std::vector<Feature> entities = OgrFeatures(dxf, ""), marks, labels;
    for (const Feature &f : entities)
        (f.Label ? labels : marks).push_back(f);
    EXPECT_EQ(marks.size(), points.size());
    EXPECT_EQ(labels.size(), points.size());
    for (std::size_t i = 0; i < marks.size() && i < labels.size(); ++i)
        marks[i].Name = labels[i].Name;
    ExpectSamePoints(marks, points);
    return points.size();
}

// ezdxf's audit finds no error in any of the files, and each holds as many
// POINT entities as it should; one Python run for them all.
void Audit(const std::vector<std::pair<std::string, std::size_t>> &files)
{
    static const char *const Check = "import ezdxf, sys\n"
                                     "args = sys.argv[1:]\n"
                                     "for name, count in zip(args[::2], args[1::2]):\n"
                                     "    doc = ezdxf.readfile(name)\n"
                                     "    auditor = doc.audit()\n"
                                     "    for e in auditor.errors: print(name, e)\n"
                                     "    points = len(doc.modelspace().query('POINT'))\n"
                                     "    if auditor.has_errors or points != int(count):\n"
                                     "        print(name, points, 'points'); sys.exit(1)\n";
    rawbridge::test::TempDir dir;
    rawbridge::test::WriteFile(dir.File("audit.py"), Check);
    std::string command = "/usr/bin/python3 " + Quoted(dir.File("audit.py"));
    for (const auto &[file, count] : files)
        command += " " + Quoted(file) + " " + std::to_string(count);
    std::string out;
    EXPECT_EQ(rawbridge::test::RunThroughPipe(command + " 2>&1", out), 0) << out;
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
    Audit({{Dir.File("exports.dxf"),
            ReadBack(job, Dir.File("exports.csv"), Dir.File("exports.dxf"))}});
}

// Every job of the suite's data and of the corpus exports, and both files
// read back as the engine placed them, hostile values included.
TEST_F(Cli, CoordinateExportsOfEveryJobReadBack)
{
    if (!ReadersInstalled())
        GTEST_SKIP() << "ogrinfo (gdal-bin) or ezdxf (python3-ezdxf) is not installed";
    std::vector<std::string> jobs = rawbridge::test::CorpusNikonFiles();
    if (jobs.empty())
        std::printf("no corpus beside the source tree: the suite's jobs only\n");
    for (const char *folder : {"nikon/data", "nikon/data/kel", "library/data/hostile"})
        for (const auto &e :
             std::filesystem::directory_iterator(rawbridge::test::TestDataPath(folder)))
            if (e.path().extension() == ".raw")
                jobs.push_back(e.path().string());
    std::vector<std::pair<std::string, std::size_t>> drawings;
    for (const std::string &job : jobs) {
        SCOPED_TRACE(job);
        std::string csv = Dir.File("job.csv");
        std::string dxf = Dir.File("job" + std::to_string(drawings.size()) + ".dxf");
        ASSERT_EQ(RawbridgeConvert(job.c_str(), csv.c_str(), "csv"), -1) << RawbridgeLastError();
        ASSERT_EQ(RawbridgeConvert(job.c_str(), dxf.c_str(), "dxf"), -1) << RawbridgeLastError();
        drawings.emplace_back(dxf, ReadBack(job, csv, dxf));
    }
    Audit(drawings);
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
    rawbridge::test::WriteFile(Dir.File("a.dxf"), r.Out);
    if (!ReadersInstalled())
        GTEST_SKIP() << "ogrinfo (gdal-bin) or ezdxf (python3-ezdxf) is not installed";
    Audit({{Dir.File("a.dxf"),
            ReadBack(Dir.File("in/a.raw"), Dir.File("out/a.csv"), Dir.File("a.dxf"))}});
    ReadBack(Dir.File("in/b.RAW"), Dir.File("out/b.csv"), Dir.File("a.dxf"));
    EXPECT_EQ(Rawbridge({"csv", Dir.File("in/a.raw"), "-d", Dir.File("out")}).Status, 1);
    EXPECT_EQ(Rawbridge({"csv", Dir.File("in/a.raw"), "-d", Dir.File("out"), "--force"}).Status, 0);
    EXPECT_EQ(RawbridgeConvert(Dir.File("in/a.raw").c_str(), Dir.File("x.out").c_str(), "shp"), 0);
}
