// rawbridge info and plot: a look at a Nikon raw job before importing it.
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "cli/common.h"
#include "cli/options.h"
#include "cli/system.h"
#include "inspect/job.h"
#include "inspect/plan_svg.h"
#include "inspect/plan_view.h"
#include "inspect/summary.h"
#include "nikon/reader.h"
#include "platform/codepage.h"
#include "util/conversion_watch.h"
#include "util/failure_reason.h"
#include "util/lines.h"
#include "util/output_file.h"

namespace rawbridge::cli {

namespace {

using namespace rawbridge::inspect;

// The input's lines, held once; false after saying why.
bool LoadInput(const std::string &input, TextLines &lines)
{
    try {
        if (IsStdStream(input)) {
            // Must come before the first read, so that the bytes arrive without line end
            // translation.
            SetBinary(stdin);
            std::string text;
            char buf[65536];
            std::size_t n;
            while ((n = std::fread(buf, 1, sizeof buf, stdin)) > 0)
                text.append(buf, n);
            // fread returns 0 both at the end and on an error, and only ferror tells them apart.
            // Without this test a broken read would pass for a shorter job.
            if (std::ferror(stdin)) {
                Fail(ShownInput(input), "cannot be read: " + std::string(std::strerror(errno)));
                return false;
            }
            lines = TextLines(std::move(text));
        } else {
            if (!CheckInput(input))
                return false;
            lines = LoadTextLines(input);
        }
    } catch (const IoError &e) {
        // Only IoError becomes a message and a false here; any other exception goes on to the
        // caller.
        Fail(ShownInput(input), std::string("cannot be read: ") + e.what());
        return false;
    }
    // Applies to files and standard input alike, so a caller that gets true has at least one line.
    if (lines.Lines().empty()) {
        Fail(ShownInput(input), "is empty: nothing to show");
        return false;
    }
    return true;
}

// Reads the job as the conversions read it, through emitter; 0, or the
// exit status after saying why it was not read.
int ReadJob(const std::string &input, CoordinateEmitter &emitter, JobHeader &header)
{
    TextLines lines;
    if (!LoadInput(input, lines))
        return 1;
    // Tested before the reader runs, so for such input the emitter is fed nothing and header keeps
    // its old value. The separate status lets a script tell a wrong kind of file from one that
    // could not be read, which gives 1.
    if (!HoldsNikonRecord(lines.Lines())) {
        Fail(ShownInput(input), NoNikonRecordReason);
        return StatusNotNikon;
    }
    header = ReadNikonJob(lines.Lines(), emitter);
    return 0;
}

// A JSON string: UTF-8, with quotes, backslashes and control characters escaped.
std::string Json(std::string_view text)
{
    // The conversion comes first because the escaping works byte by byte: in UTF-8 the bytes of a
    // longer character are all 0x80 or above, so none of them can look like a quote, a backslash
    // or a control character.
    std::string utf8 = platform::ToUtf8(text), out = "\"";
    for (char c : utf8) {
        // Where char is signed, bytes from 0x80 up are negative and would pass the test for less
        // than 0x20 below.
        auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (u < 0x20 || u == 0x7f) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", u);
            out += buf;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// Text for the terminal: the code page's text as UTF-8, control characters out.
std::string Plain(std::string_view text)
{
    // Tabs and line ends are dropped as well, so a value from the job stays on the row it is
    // printed in.
    std::string out;
    for (char c : platform::ToUtf8(text))
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f)
            out += c;
    return out;
}

// The notes shown without --notes.
constexpr std::size_t NotesShown = 20;

// A JSON number of a count.
std::string Count(std::uint64_t n)
{
    return std::to_string(n);
}

// A number as the shortest text that reads back the same, "." as its point.
std::string Number(double v)
{
    // to_chars ignores the locale, so the point stays "." where printf might write a comma. 64
    // characters are ample for the shortest form of a double: 0.5 gives "0.5" and 1.0 gives "1".
    char buf[64];
    auto [end, error] = std::to_chars(buf, buf + sizeof buf, v);
    return error == std::errc() ? std::string(buf, end) : "null";
}

// A time stamp as ISO 8601 in JSON, or null when its text is not a time.
std::string JsonTime(const std::string &stamp)
{
    std::optional<std::string> iso = IsoTime(stamp);
    // The null stands without quotes, so a reader of the JSON can tell a missing time from a text.
    return iso ? Json(*iso) : "null";
}

// The same for people: a blank in place of the "T".
std::string ShownTime(const std::string &stamp)
{
    // An empty stamp is told apart from one that cannot be understood; the latter is shown as it
    // was found, to help trace it in the file.
    if (stamp.empty())
        return "(not recorded)";
    std::optional<std::string> iso = IsoTime(stamp);
    if (!iso)
        return "(not a time: " + Plain(stamp) + ")";
    std::string s = *iso;
    std::size_t t = s.find('T');
    if (t != std::string::npos)
        s[t] = ' ';
    return s;
}

// The order is distance, angle, temperature, pressure, the same as in the JSON units object.
std::string UnitsText(const JobSettings &h)
{
    return std::string(DistanceUnitName(h.DistanceUnit)) + ", " + AngleUnitName(h.AngleUnit) +
           ", " + TemperatureUnitName(h.TemperatureUnit) + ", " + PressureUnitName(h.PressureUnit);
}

// Shared by both printers so that they agree. Every reference other than Zenith is shown as the
// horizon.
bool FromZenith(const JobSettings &h)
{
    return h.Reference == VerticalReference::Zenith;
}

// What RunInfo gathers for the two printers. Header comes from ReadJob; the other three are taken
// from the emitter once reading has succeeded.
struct Job {
    JobHeader Header;
    JobSettings Settings;
    JobSummary Summary;
    PlacementCounts Points;
};

void PrintText(const std::string &input, const Job &job)
{
    const JobSettings &h = job.Settings;
    const JobSummary &s = job.Summary;
    const PlacementCounts &p = job.Points;
    // Labels are padded to 18 columns; a longer one would push its value out of line.
    auto row = [](const char *label, const std::string &value) {
        std::printf("%-18s %s\n", label, value.c_str());
    };
    row("file", Plain(ShownInput(input)));
    row("job", Plain(h.JobName));
    row("created", ShownTime(h.Created));
    row("instrument", Plain(job.Header.Instrument));
    row("software", Plain(job.Header.Software));
    row("units", UnitsText(h));
    row("coordinate order", h.NorthEastOrder ? "north, east, elevation" : "east, north, elevation");
    row("vertical angles", FromZenith(h) ? "from the zenith" : "from the horizon");
    row("scale factor", Number(h.ScaleFactor));
    row("stations", Count(s.Stations) + " (" + Count(s.CoordinatedStations) +
                        " with coordinates, " + Count(s.Resections) + " by resection)");
    row("backsights", Count(s.Backsights));
    row("observations", Count(s.Observations) + " (" + Count(s.Stakeouts) + " stakeouts, " +
                            Count(s.Offsets) + " offsets)");
    row("coordinate points", Count(s.CoordinatePoints));
    row("residuals", Count(s.Residuals));
    // The first time decides for both: when it is empty, the last one is not looked at.
    row("observed", s.FirstObservation.empty()
                        ? "(no times recorded)"
                        : ShownTime(s.FirstObservation) + " to " + ShownTime(s.LastObservation));
    row("points", Count(p.Placed) + " placed, " + Count(p.Unplaced()) + " without coordinates, " +
                      Count(p.LocalFrames) + " local frames");
    row("notes", Count(s.Notes));
    for (const std::string &note : s.FirstNotes)
        std::printf("  %s\n", Plain(note).c_str());
    // Notes counts all of them while FirstNotes holds at most the limit given to the emitter: 25
    // notes with 20 kept print "5 more". With --notes the limit is SIZE_MAX and this line does not
    // appear.
    if (s.Notes > s.FirstNotes.size())
        std::printf("  (%s more; --notes shows them all)\n",
                    Count(s.Notes - s.FirstNotes.size()).c_str());
}

// Builds the whole object in one string and writes it at the end. The field names are what scripts
// read, so renaming one breaks them.
void PrintJson(const std::string &input, const Job &job, bool allNotes)
{
    const JobSettings &h = job.Settings;
    const JobHeader &t = job.Header;
    const JobSummary &s = job.Summary;
    const PlacementCounts &p = job.Points;
    std::string j = "{\n";
    // value must already be JSON, made by Json, Count, Number or JsonTime, or put together from
    // them, as it goes in unescaped. Exactly the final field passes last, because JSON allows no
    // comma before the closing brace.
    auto field = [&](const char *name, const std::string &value, bool last = false) {
        j += "  \"" + std::string(name) + "\": " + value + (last ? "\n" : ",\n");
    };
    field("file", Json(ShownInput(input)));
    field("job", Json(h.JobName));
    field("created", JsonTime(h.Created));
    field("instrument", Json(t.Instrument));
    field("software", Json(t.Software));
    field("software_version", Json(h.SoftwareVersion));
    field("units", std::string("{\"distance\": ") + Json(DistanceUnitName(h.DistanceUnit)) +
                       ", \"angle\": " + Json(AngleUnitName(h.AngleUnit)) +
                       ", \"temperature\": " + Json(TemperatureUnitName(h.TemperatureUnit)) +
                       ", \"pressure\": " + Json(PressureUnitName(h.PressureUnit)) + "}");
    field("coordinate_order", Json(h.NorthEastOrder ? "NEZ" : "ENZ"));
    field("vertical_angles", Json(FromZenith(h) ? "zenith" : "horizon"));
    field("scale_factor", Number(h.ScaleFactor));
    // These are the header's own texts, given beside the values from Settings above, so the two
    // can be compared.
    field("header",
          "{\"dist_units\": " + Json(t.DistUnits) + ", \"angle_units\": " + Json(t.AngleUnits) +
              ", \"coord_order\": " + Json(t.CoordOrder) + ", \"zero_va\": " + Json(t.ZeroVa) +
              ", \"ha_raw_data\": " + Json(t.HaRawData) +
              ", \"description\": " + Json(t.Description) + "}");
    field("stations", Count(s.Stations));
    field("coordinated_stations", Count(s.CoordinatedStations));
    field("resections", Count(s.Resections));
    field("backsights", Count(s.Backsights));
    field("observations", Count(s.Observations));
    field("stakeouts", Count(s.Stakeouts));
    field("offsets", Count(s.Offsets));
    field("coordinate_points", Count(s.CoordinatePoints));
    field("residuals", Count(s.Residuals));
    field("first_observation", JsonTime(s.FirstObservation));
    field("last_observation", JsonTime(s.LastObservation));
    field("points", "{\"placed\": " + Count(p.Placed) + ", \"unplaced\": " + Count(p.Unplaced()) +
                        ", \"without_distance\": " + Count(p.WithoutDistance) +
                        ", \"without_angle\": " + Count(p.WithoutAngle) +
                        ", \"without_setup\": " + Count(p.WithoutSetup) +
                        ", \"without_coordinates\": " + Count(p.WithoutCoordinates) +
                        ", \"not_finite\": " + Count(p.NotFinite) +
                        ", \"local_frames\": " + Count(p.LocalFrames) + "}");
    field("note_count", Count(s.Notes));
    // False tells a script that the notes list was cut at the limit and that note_count is larger
    // than its length.
    field("notes_complete", allNotes || s.Notes <= s.FirstNotes.size() ? "true" : "false");
    std::string notes = "[";
    for (std::size_t i = 0; i < s.FirstNotes.size(); ++i)
        notes += (i ? ", " : "") + Json(s.FirstNotes[i]);
    field("notes", notes + "]", true);
    j += "}\n";
    std::fputs(j.c_str(), stdout);
}

// Counts nothing but what the engine counts itself.
class NoPoints : public CoordinateOutput {
public:
    // The emitter needs an output to be built on, but info shows counts alone, so the points
    // themselves are dropped.
    void Place(const PlacedPoint &) override {}
};

// Writes the picture: to standard output, or as the library writes its
// conversions (straight into a device or FIFO, else through a temporary file
// beside the file a link leads to, keeping its permissions), so that a failed
// write leaves no half picture and never replaces what it may not.
bool WritePicture(const std::string &output, const std::string &svg)
{
    if (IsStdStream(output)) {
        // Keeps the line ends of the picture as they are in svg.
        SetBinary(stdout);
        // Both tests are needed: fwrite may accept every byte into the buffer, and the failure
        // then appears only in the flush.
        if (std::fwrite(svg.data(), 1, svg.size(), stdout) != svg.size() ||
            std::fflush(stdout) != 0) {
            Fail(ShownOutput(output), "write failed: " + std::string(std::strerror(errno)));
            return false;
        }
        return true;
    }
    // Clears what an earlier step may have left, so that a reason found after the write belongs to
    // this write.
    ClearFailureReason();
    if (WriteWholeFile(output, svg))
        return true;
    Fail(output, FailureReason().empty() ? std::string("cannot be written") : FailureReason());
    return false;
}

} // namespace

int RunInfo(const Options &o)
{
    NoPoints points;
    // The limit bounds the notes that are kept, not the count of them.
    SummaryEmitter emitter(points, o.AllNotes ? SIZE_MAX : NotesShown);
    Job job;
    // The emitter is filled during this call, so its settings, summary and counts are read only
    // after it. A failure returns before anything goes to standard output.
    if (int status = ReadJob(o.Inputs.front(), emitter, job.Header); status != 0)
        return status;
    job.Settings = emitter.Settings();
    job.Summary = emitter.Summary();
    job.Points = emitter.Counts();
    if (o.Json)
        PrintJson(o.Inputs.front(), job, o.AllNotes);
    else
        PrintText(o.Inputs.front(), job);
    // The printers do not check their writes; a failed flush turns into status 1 here.
    return std::fflush(stdout) == 0 ? 0 : 1;
}

int RunPlot(const Options &o)
{
    const std::string &input = o.Inputs.front();
    std::string output = OutputNameFor(o, input);
    // Done before the job is read, so a refused output costs no work. Standard output has no file
    // to check.
    if (!IsStdStream(output) && !CheckOutput(output, o.Force, InputFiles({input})))
        return 1;
    // The plan collects the points while the emitter runs, and is declared first so that it
    // outlives the emitter that was built on it.
    PlanCollector plan;
    CoordinateEmitter emitter(plan);
    JobHeader header;
    if (int status = ReadJob(input, emitter, header); status != 0)
        return status;
    // Take comes after reading because the settings and counts are complete only then. The picture
    // is made whole in memory before the output is opened.
    return WritePicture(output, PlanSvg(plan.Take(emitter.Settings(), emitter.Counts()))) ? 0 : 1;
}

} // namespace rawbridge::cli
