// rawbridge info and plot: a look at a Nikon raw job before importing it.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "cli/common.h"
#include "cli/options.h"
#include "cli/system.h"
#include "inspect/job.h"
#include "inspect/plan_svg.h"
#include "inspect/plan_view.h"
#include "inspect/summary.h"
#include "platform/codepage.h"
#include "util/failure_reason.h"
#include "util/lines.h"
#include "util/output_file.h"

namespace rawbridge::cli {

namespace {

using namespace rawbridge::inspect;

// The job as the conversions read it; false after saying why.
bool LoadJob(const std::string &input, JobRecords &job)
{
    std::vector<std::string> lines;
    try {
        if (IsStdStream(input)) {
            SetBinary(stdin);
            std::string text;
            char buf[65536];
            std::size_t n;
            while ((n = std::fread(buf, 1, sizeof buf, stdin)) > 0)
                text.append(buf, n);
            if (std::ferror(stdin)) {
                Fail(ShownInput(input), "cannot be read: " + std::string(std::strerror(errno)));
                return false;
            }
            lines = SplitLines(text);
        } else {
            if (!CheckInput(input))
                return false;
            lines = LoadLines(input);
        }
    } catch (const IoError &e) {
        Fail(ShownInput(input), std::string("cannot be read: ") + e.what());
        return false;
    }
    if (lines.empty()) {
        Fail(ShownInput(input), "is empty: nothing to show");
        return false;
    }
    job = ReadNikonJobLines(lines);
    return true;
}

// A JSON string: UTF-8, with quotes, backslashes and control characters escaped.
std::string Json(std::string_view text)
{
    std::string utf8 = platform::ToUtf8(text), out = "\"";
    for (char c : utf8) {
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
    std::string out;
    for (char c : platform::ToUtf8(text))
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f)
            out += c;
    return out;
}

// "2015-03-03T16:00:43" as "2015-03-03 16:00:43"; a time alone stays a time.
std::string ShownStamp(const std::string &stamp)
{
    std::string s = stamp;
    std::size_t t = s.find('T');
    if (t != std::string::npos)
        s[t] = ' ';
    std::size_t first = s.find_first_not_of(' ');
    return first == std::string::npos ? "" : s.substr(first);
}

std::string UnitsText(const JobHeader &h)
{
    return std::string(DistanceUnitName(h.DistanceUnit)) + ", " + AngleUnitName(h.AngleUnit) +
           ", " + TemperatureUnitName(h.TemperatureUnit) + ", " + PressureUnitName(h.PressureUnit);
}

std::string CoordinateOrderText(const JobHeader &h)
{
    return h.NorthEastOrder ? "north, east, elevation" : "east, north, elevation";
}

std::string VerticalAnglesText(const JobHeader &h)
{
    return h.ZenithZero ? "from the zenith" : "from the horizon";
}

void PrintText(const std::string &input, const JobRecords &job, const JobSummary &s)
{
    const JobHeader &h = job.Header;
    auto row = [](const char *label, const std::string &value) {
        std::printf("%-18s %s\n", label, value.c_str());
    };
    auto count = [](int n) { return std::to_string(n); };
    row("file", Plain(ShownInput(input)));
    row("job", Plain(h.JobName));
    row("created", h.Created.empty() ? "(not recorded)" : ShownStamp(h.Created));
    row("instrument", Plain(h.Instrument));
    row("software", Plain(h.Software));
    row("units", UnitsText(h));
    row("coordinate order", CoordinateOrderText(h));
    row("vertical angles", VerticalAnglesText(h));
    row("stations", count(s.Stations) + " (" + count(s.CoordinatedStations) +
                        " with coordinates, " + count(s.Resections) + " by resection)");
    row("backsights", count(s.Backsights));
    row("observations", count(s.Observations) + " (" + count(s.Stakeouts) + " stakeouts, " +
                            count(s.Offsets) + " offsets)");
    row("coordinate points", count(s.CoordinatePoints));
    row("stakeouts", count(s.Stakeouts));
    row("offsets", count(s.Offsets));
    row("resections", count(s.Resections));
    row("residuals", count(s.Residuals));
    row("observed", s.FirstObservation.empty()
                        ? "(no times recorded)"
                        : ShownStamp(s.FirstObservation) + " to " + ShownStamp(s.LastObservation));
    row("notes", count(static_cast<int>(job.Notes.size())));
    for (const std::string &note : job.Notes)
        std::printf("  %s\n", Plain(note).c_str());
}

void PrintJson(const std::string &input, const JobRecords &job, const JobSummary &s)
{
    const JobHeader &h = job.Header;
    std::string j = "{\n";
    auto field = [&](const char *name, const std::string &value, bool last = false) {
        j += "  \"" + std::string(name) + "\": " + value + (last ? "\n" : ",\n");
    };
    auto number = [](int n) { return std::to_string(n); };
    field("file", Json(ShownInput(input)));
    field("job", Json(h.JobName));
    field("created", Json(h.Created));
    field("instrument", Json(h.Instrument));
    field("software", Json(h.Software));
    field("software_version", Json(h.SoftwareVersion));
    field("units", std::string("{\"distance\": ") + Json(DistanceUnitName(h.DistanceUnit)) +
                       ", \"angle\": " + Json(AngleUnitName(h.AngleUnit)) +
                       ", \"temperature\": " + Json(TemperatureUnitName(h.TemperatureUnit)) +
                       ", \"pressure\": " + Json(PressureUnitName(h.PressureUnit)) + "}");
    field("coordinate_order", Json(h.NorthEastOrder ? "NEZ" : "ENZ"));
    field("vertical_angles", Json(h.ZenithZero ? "zenith" : "horizon"));
    field("header",
          "{\"dist_units\": " + Json(h.DistUnits) + ", \"angle_units\": " + Json(h.AngleUnits) +
              ", \"coord_order\": " + Json(h.CoordOrder) + ", \"zero_va\": " + Json(h.ZeroVa) +
              ", \"ha_raw_data\": " + Json(h.HaRawData) +
              ", \"description\": " + Json(h.Description) + "}");
    field("stations", number(s.Stations));
    field("coordinated_stations", number(s.CoordinatedStations));
    field("backsights", number(s.Backsights));
    field("observations", number(s.Observations));
    field("coordinate_points", number(s.CoordinatePoints));
    field("stakeouts", number(s.Stakeouts));
    field("offsets", number(s.Offsets));
    field("resections", number(s.Resections));
    field("residuals", number(s.Residuals));
    field("first_observation", Json(s.FirstObservation));
    field("last_observation", Json(s.LastObservation));
    std::string notes = "[";
    for (std::size_t i = 0; i < job.Notes.size(); ++i)
        notes += (i ? ", " : "") + Json(job.Notes[i]);
    field("notes", notes + "]", true);
    j += "}\n";
    std::fputs(j.c_str(), stdout);
}

// Writes the picture: to standard output, or as the library writes its
// conversions (straight into a device or FIFO, else through a temporary file
// beside the file a link leads to, keeping its permissions), so that a failed
// write leaves no half picture and never replaces what it may not.
bool WritePicture(const std::string &output, const std::string &svg)
{
    if (IsStdStream(output)) {
        SetBinary(stdout);
        if (std::fwrite(svg.data(), 1, svg.size(), stdout) != svg.size() ||
            std::fflush(stdout) != 0) {
            Fail(ShownOutput(output), "write failed: " + std::string(std::strerror(errno)));
            return false;
        }
        return true;
    }
    ClearFailureReason();
    if (WriteWholeFile(output, svg))
        return true;
    Fail(output, FailureReason().empty() ? std::string("cannot be written") : FailureReason());
    return false;
}

} // namespace

int RunInfo(const Options &o)
{
    JobRecords job;
    if (!LoadJob(o.Inputs.front(), job))
        return 1;
    JobSummary summary = SummariseJob(job);
    if (o.Json)
        PrintJson(o.Inputs.front(), job, summary);
    else
        PrintText(o.Inputs.front(), job, summary);
    return std::fflush(stdout) == 0 ? 0 : 1;
}

int RunPlot(const Options &o)
{
    const std::string &input = o.Inputs.front();
    std::string output = OutputNameFor(o, input);
    if (!IsStdStream(output) && !CheckOutput(output, o.Force, InputFiles({input})))
        return 1;
    JobRecords job;
    if (!LoadJob(input, job))
        return 1;
    return WritePicture(output, PlanSvg(BuildPlanView(job))) ? 0 : 1;
}

} // namespace rawbridge::cli
