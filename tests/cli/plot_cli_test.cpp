// rawbridge plot: the SVG picture rendered by a real renderer (librsvg's
// rsvg-convert) shows each mark where the job's geometry puts it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#ifdef RAWBRIDGE_TEST_PNG
#include <png.h>
#endif

#include "cli/cli_fixture.h"
#include "inspect/plan_svg.h"
#include "inspect/plan_view.h"
#include "support/test_support.h"
#include "util/lines.h"

using rawbridge::test::Cli;
using rawbridge::test::Outcome;
using rawbridge::test::Quoted;
using rawbridge::test::ReadFile;

namespace fs = std::filesystem;

namespace {

// A station on a coordinate point, oriented by a backsight azimuth of 90
// degrees on a circle reading of 0: the reading 0 looks east, 270 north.
const char *const PlanJob = "CO,Nikon RAW data format V2.00\r\n"
                            "CO,PLAN <&>\r\n"
                            "CO,Dist Units: Metres\r\n"
                            "CO,Angle Units: DDDMMSS\r\n"
                            "MP,S1,,2000.000,1000.000,50.000,\r\n"
                            "MP,C1,,1950.000,1050.000,50.000,\r\n"
                            "ST,S1,,B1,,1.500,90.0000,0.0000\r\n"
                            "SS,P1,1.500,100.000,0.0000,90.0000,10:00:00,\r\n"
                            "SS,P<2>,1.500,50.000,270.0000,60.0000,10:00:10,\r\n";

// The colour constants and the pixels read back are both brought to this form, so that Near can
// compare them channel by channel.
struct Rgb {
    int R = 0, G = 0, B = 0;
};

// Expects one leading character and six hex digits: "#336699" is read from its second character as
// 0x336699 and splits into 51, 102 and 153. The top channel is not masked, so longer strings would
// give an R above 255.
Rgb Colour(const char *hex)
{
    unsigned v = static_cast<unsigned>(std::strtoul(hex + 1, nullptr, 16));
    return Rgb{static_cast<int>(v >> 16), static_cast<int>((v >> 8) & 0xff),
               static_cast<int>(v & 0xff)};
}

// Each channel may differ by up to 39; a difference of 40 in a single one is already a mismatch.
bool Near(const Rgb &a, const Rgb &b)
{
    return std::abs(a.R - b.R) < 40 && std::abs(a.G - b.G) < 40 && std::abs(a.B - b.B) < 40;
}

} // namespace

TEST_F(Cli, PlotDrawsEachMarkWhereTheGeometryPutsIt)
{
    std::string job = Input("plan.raw", PlanJob);
    Outcome r = Rawbridge({"plot", job});
    ASSERT_EQ(r.Status, 0) << r.Err;
    // Without -o the picture goes beside the job, under the job's name with the extension svg.
    std::string svgFile = Dir.File("plan.svg");
    std::string svg = ReadFile(svgFile);
    EXPECT_EQ(svg.find("<script"), std::string::npos);
    // Names and comments of the job may hold markup characters, which must arrive escaped or the
    // SVG would not parse.
    EXPECT_NE(svg.find(">P&lt;2&gt;</text>"), std::string::npos);
    EXPECT_NE(svg.find(">S1</text>"), std::string::npos);
    EXPECT_NE(svg.find("PLAN &lt;&amp;&gt;"), std::string::npos);
    EXPECT_NE(svg.find("stroke-dasharray"), std::string::npos); // the backsight B1, unplaced
    // S1 has coordinates from its MP record, so the note about a local frame must not appear.
    EXPECT_EQ(svg.find("local frame"), std::string::npos);

    // An existing picture stays without --force; standard output works too.
    EXPECT_EQ(Rawbridge({"plot", job}).Status, 1);
    EXPECT_EQ(Rawbridge({"plot", job, "--force"}).Status, 0);
    // The text was read before the --force run, so this also shows that the same job gives the
    // same bytes each time.
    EXPECT_EQ(Rawbridge({"plot", job, "-o", "-"}).Out, svg);

    if (std::system("command -v rsvg-convert >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "rsvg-convert (librsvg2-bin) is not installed";
    std::string png = Dir.File("plan.png");
    ASSERT_EQ(std::system(("rsvg-convert " + Quoted(svgFile) + " -o " + Quoted(png)).c_str()), 0);
#ifndef RAWBRIDGE_TEST_PNG
    GTEST_SKIP() << "built without libpng: the picture is not read back";
#else
    png_image image{};
    // libpng's simplified reader requires a zeroed structure with the version set before the first
    // call.
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, png.c_str()));
    // The begin call fills in the file's own format, so the wanted one is set after it and before
    // PNG_IMAGE_SIZE, which depends on it. With RGB the buffer takes width * height * 3 bytes.
    image.format = PNG_FORMAT_RGB;
    std::vector<unsigned char> pixels(PNG_IMAGE_SIZE(image));
    // A row stride of 0 means rows without padding, which the index arithmetic in the lambda below
    // relies on.
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr));
    // The layout is worked out again from the same job, to translate ground coordinates into
    // pixels. That holds only if the rendered picture has the layout's size, which the next two
    // checks establish.
    rawbridge::inspect::PlanLayout layout =
        rawbridge::inspect::LayOutPlan(
            rawbridge::inspect::PlanOfLines(rawbridge::TextLines(ReadFile(job)).Lines()))
            .Layout;
    EXPECT_EQ(image.width, static_cast<unsigned>(layout.Width));
    EXPECT_EQ(image.height, static_cast<unsigned>(layout.Height));
    // Takes east before north, the reverse of the order in the MP records. dy is in pixels and is
    // added after scaling, so 1.0 samples just below the middle of a mark.
    auto at = [&](double east, double north, double dy = 0.0) {
        int x = static_cast<int>(std::lround(layout.X(east)));
        int y = static_cast<int>(std::lround(layout.Y(north) + dy));
        EXPECT_TRUE(x >= 0 && y >= 0 && x < static_cast<int>(image.width) &&
                    y < static_cast<int>(image.height));
        const unsigned char *p = &pixels[(static_cast<std::size_t>(y) * image.width + x) * 3];
        return Rgb{p[0], p[1], p[2]};
    };
    using rawbridge::inspect::CoordinatePointColour;
    using rawbridge::inspect::ObservedPointColour;
    using rawbridge::inspect::StationColour;
    // Worked out by hand: P1 100 m east of S1; P<2> north at 50 m times
    // the sine of a 60-degree zenith angle; C1 as recorded.
    EXPECT_TRUE(Near(at(1000.0, 2000.0, 1.0), Colour(StationColour)));
    // The backsight azimuth of 90 plus the reading 0 points east, and the zenith angle of 90 keeps
    // the full 100 m: east 1000 + 100.
    EXPECT_TRUE(Near(at(1100.0, 2000.0), Colour(ObservedPointColour)));
    // 90 plus the reading 270 is a full circle, so north. The slope distance shrinks to 50 *
    // 0.8660 = 43.301 m, which gives north 2043.301.
    EXPECT_TRUE(
        Near(at(1000.0, 2000.0 + 50.0 * std::sqrt(3.0) / 2.0), Colour(ObservedPointColour)));
    EXPECT_TRUE(Near(at(1050.0, 1950.0), Colour(CoordinatePointColour)));
    EXPECT_TRUE(Near(at(1075.0, 2030.0), Rgb{255, 255, 255})); // nothing there
#endif
}

TEST_F(Cli, PlotSaysWhichSetupsAreInALocalFrame)
{
    // The ST record has neither coordinates nor a backsight, and no MP record supplies a position
    // for 1000, so the setup can only be drawn in a frame of its own.
    std::string job = Input("local.raw", "CO,Nikon RAW data format V2.00\r\n"
                                         "CO,LOCAL\r\n"
                                         "ST,1000,,,,1.500,0.0000,0.0000\r\n"
                                         "SS,1001,1.5,5.74,0.0000,90.0000,11:24:32,\r\n");
    Outcome r = Rawbridge({"plot", job, "-o", Dir.File("local.svg")});
    ASSERT_EQ(r.Status, 0) << r.Err;
    std::string svg = ReadFile(Dir.File("local.svg"));
    EXPECT_NE(svg.find("Setups without coordinates (1000) are drawn in a local frame"),
              std::string::npos)
        << svg;
    // The renderer is optional here: without it the test still stands on the text check above.
    if (std::system("command -v rsvg-convert >/dev/null 2>&1") == 0) {
        EXPECT_EQ(std::system(("rsvg-convert " + Quoted(Dir.File("local.svg")) + " -o " +
                               Quoted(Dir.File("local.png")))
                                  .c_str()),
                  0);
    }
}

#ifdef RAWBRIDGE_TEST_PNG
namespace {

// Pixels are three bytes each, rows from the top without padding, so pixel x, y starts at (y *
// Width + x) * 3.
struct Picture {
    unsigned Width = 0, Height = 0;
    std::vector<unsigned char> Rgb;
};

// Returns false when the header or the pixels cannot be read. In the second case picture already
// has its size but not its full contents, so it may be used only after true.
bool ReadPng(const std::string &path, Picture &picture)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return false;
    image.format = PNG_FORMAT_RGB;
    picture.Rgb.resize(PNG_IMAGE_SIZE(image));
    picture.Width = image.width;
    picture.Height = image.height;
    return png_image_finish_read(&image, nullptr, picture.Rgb.data(), 0, nullptr) != 0;
}

} // namespace
#endif

// The densest corpus job, rendered: no two names' boxes overlap, and no ink
// of a name falls outside its box, so no name overprints another in a real
// renderer with a real font.
TEST_F(Cli, PlotNeverOverprintsNamesOfADenseJob)
{
    // Stays empty when no corpus file matches, which leads to the skip; with several matches the
    // last one is taken.
    std::string job;
    for (const std::string &file : rawbridge::test::CorpusNikonFiles())
        if (file.find("geocalculator_nivo3m") != std::string::npos)
            job = file;
    if (job.empty())
        GTEST_SKIP() << "no corpus beside the source tree";
    std::string svg = Dir.File("dense.svg");
    Outcome r = Rawbridge({"plot", job, "-o", svg});
    ASSERT_EQ(r.Status, 0) << r.Err;
    // Gives the label boxes that the SVG is expected to follow. The overlap check needs only these
    // boxes; the ink check further down ties them to the rendered picture.
    rawbridge::inspect::PlanPicture picture = rawbridge::inspect::LayOutPlan(
        rawbridge::inspect::PlanOfLines(rawbridge::TextLines(ReadFile(job)).Lines()));
    const auto &labels = picture.Labels.Labels;
    // Guards the pair loop, which would pass without checking anything if there were no labels.
    ASSERT_GT(labels.size(), 40u);
    EXPECT_GT(picture.Labels.LeftOut, 0u); // dense enough to leave names out
    // Starting j at i + 1 visits each pair once and never compares a box with itself: 41 labels
    // give 820 pairs.
    for (std::size_t i = 0; i < labels.size(); ++i)
        for (std::size_t j = i + 1; j < labels.size(); ++j)
            EXPECT_FALSE(labels[i].Box.Overlaps(labels[j].Box))
                << labels[i].Text << " and " << labels[j].Text;

    if (std::system("command -v rsvg-convert >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "rsvg-convert (librsvg2-bin) is not installed";
    std::string png = Dir.File("dense.png");
    ASSERT_EQ(std::system(("rsvg-convert " + Quoted(svg) + " -o " + Quoted(png)).c_str()), 0);
#ifndef RAWBRIDGE_TEST_PNG
    GTEST_SKIP() << "built without libpng: the picture is not read back";
#else
    Picture image;
    ASSERT_TRUE(ReadPng(png, image));
    // Names are the only black on the plan (marks, lines, the scale bar
    // and the north arrow are coloured or grey): every black pixel inside
    // the frame must lie in a name's box, give or take a pixel of blur.
    const rawbridge::inspect::PixelBox &frame = picture.Layout.Frame;
    int ink = 0, stray = 0;
    // Stays clear of the frame's own line on all sides: for Left 10 and Right 20, x runs from 12
    // to 18.
    for (int y = static_cast<int>(frame.Top) + 2; y < static_cast<int>(frame.Bottom) - 1; ++y)
        for (int x = static_cast<int>(frame.Left) + 2; x < static_cast<int>(frame.Right) - 1; ++x) {
            const unsigned char *p =
                &image.Rgb[(static_cast<std::size_t>(y) * image.Width + x) * 3];
            // Only a pixel dark in all three channels counts as ink, so coloured marks and the
            // pale edges of letters are passed over.
            if (p[0] >= 60 || p[1] >= 60 || p[2] >= 60)
                continue;
            ++ink;
            bool inBox = false;
            // The box is widened by one pixel on each side: one from 10 to 20 accepts 9 to 21.
            for (const auto &label : labels)
                inBox = inBox || (x + 1 >= label.Box.Left && x <= label.Box.Right + 1 &&
                                  y + 1 >= label.Box.Top && y <= label.Box.Bottom + 1);
            // The increment comes before the comparison, so every stray pixel is counted though
            // only the first five are reported.
            if (!inBox && ++stray <= 5)
                ADD_FAILURE() << "ink outside every name's box at " << x << "," << y;
        }
    // Without enough ink, a stray count of 0 would prove nothing, as when no names were drawn.
    EXPECT_GT(ink, 500);
    EXPECT_EQ(stray, 0);
#endif
}

// Every corpus job makes a picture that renders.
TEST_F(Cli, PlotsEveryCorpusJob)
{
    std::vector<std::string> jobs = rawbridge::test::CorpusNikonFiles();
    if (jobs.empty())
        GTEST_SKIP() << "no corpus beside the source tree";
    bool render = std::system("command -v rsvg-convert >/dev/null 2>&1") == 0;
    for (const std::string &job : jobs) {
        // There is no --force here, so each job needs a stem of its own: plot does not write over
        // an existing picture.
        std::string svg = Dir.File(fs::path(job).stem().string() + ".svg");
        Outcome r = Rawbridge({"plot", job, "-o", svg});
        EXPECT_EQ(r.Status, 0) << job << r.Err;
        // Checks that the SVG is well-formed XML, and does so even where no renderer is installed.
        EXPECT_EQ(std::system(("xmllint --noout " + Quoted(svg)).c_str()), 0) << job;
        if (!render)
            continue;
        std::string command = "rsvg-convert " + Quoted(svg) + " -o " + Quoted(svg + ".png");
        EXPECT_EQ(std::system(command.c_str()), 0) << job;
    }
}
