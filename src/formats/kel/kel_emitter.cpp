#include "formats/kel/kel_emitter.h"

#include <numbers>
#include <string>
#include <string_view>

#include "util/line_buffer.h"
#include "util/line_sink.h"
#include "util/number.h"
#include "util/recent_texts.h"
#include "util/text.h"
#include "writer/write_raw_data.h"

namespace rawbridge {

namespace {

// Record keywords.
constexpr std::string_view KeywordJob = "JOB";
constexpr std::string_view KeywordStation = "STN";
constexpr std::string_view KeywordBacksight = "BS";
constexpr std::string_view KeywordObservation = "F"; // followed by the face character
constexpr std::string_view KeywordPoint = "NEZ";
constexpr std::string_view KeywordTemperature = "TEMP";
constexpr std::string_view KeywordPressure = "PRESS";
constexpr std::string_view KeywordNote = "NOTE";

// The header block: lines 2 to 12 around the job name.
constexpr std::string_view LineVersion = "VERSION,1";
constexpr std::string_view DisplayUnitsLead = "DISPLAY UNITS,";
constexpr std::string_view DistanceWords[] = {"METERS,", "FEET,", "USFEET,"};
constexpr std::string_view AngleWords[] = {"DMS,", "GONS,", "MILS,"};
constexpr std::string_view TemperatureWords[] = {"CELSIUS,", "FAHRENHEIT,"};
constexpr std::string_view PressureWords[] = {"MM", "INCHES", "MBAR"};
constexpr std::string_view LineNorthEast = "COORD ORDER,NORTH-EAST";
constexpr std::string_view LineEastNorth = "COORD ORDER,EAST-NORTH";
// A scale-only projection, the ellipsoid's semi-major axis and inverse
// flattening, and no datum or adjustment parameters.
constexpr std::string_view FixedProjectionLines[] = {
    "PROJ TYPE,1,",
    "PROJ PARAMS,,,,,,,,,,,,,,,",
    "ELLIPSOID,6378137.0000000,298.25722293287",
    "DATUM,1,,,,,,,,,,",
    "HZ ADJ,,,,,,",
    "VT ADJ,1,,,,,,",
};
constexpr std::string_view LineAtmosOn = "ATMOS,ON";
constexpr std::string_view LineAtmosOff = "ATMOS,OFF";
constexpr std::string_view LineCurvRefOn = "CR,ON,0.142";
constexpr std::string_view LineCurvRefOff = "CR,OFF";

constexpr int LengthDecimals = 13; // coordinates, heights, distances, angles, prism constant
constexpr int AtmosphereDecimals = 2;
constexpr int CodeBytes = 16;
// The constant that closes every station line.
constexpr double StationLastField = 1.0;

// The word of a unit code, or nothing for a code outside the table.
template <std::size_t N>
std::string_view UnitWord(const std::string_view (&words)[N], unsigned char code)
{
    return code < N ? words[code] : std::string_view();
}

// One line built field by field, each field after a comma, in a buffer that
// every line reuses.
class KelLine {
public:
    KelLine(LineBuffer &buffer, std::string_view keyword) : FText(buffer) { FText.Assign(keyword); }

    // Quoted as it is: embedded quotes and commas are not escaped.
    KelLine &Text(std::string_view text)
    {
        FText.Add(",\"");
        FText.Add(text);
        FText.Add('"');
        return *this;
    }
    // An absent value, or one that overflowed in a conversion, leaves the
    // field empty.
    KelLine &Number(double value, int decimals)
    {
        FText.Add(',');
        if (value != NullValue)
            FText.AddFixed(value, decimals);
        return *this;
    }
    // Number of each value, the text of the same values taken from kept.
    template <std::size_t N>
    KelLine &KeptNumbers(RecentTexts<N> &kept, const typename RecentTexts<N>::Key &values,
                         int decimals)
    {
        if (const std::string *text = kept.Find(values)) {
            FText.Add(*text);
            return *this;
        }
        const std::size_t start = FText.Size();
        for (double value : values)
            Number(value, decimals);
        kept.Keep(values, FText.View().substr(start));
        return *this;
    }
    std::string_view Line() const { return FText.View(); }

private:
    LineBuffer &FText;
};

class KelEmitter final : public RecordEmitter {
public:
    explicit KelEmitter(LineSink &lines) : FLines(lines) {}

    void HeaderRecord(const HeaderValues &h) override
    {
        FUnits = h.Units;
        FNorthEastOrder = h.NorthEastOrder;
    }
    void JobRecord(const JobValues &job) override { WriteKelHeader(job); }
    void StationRecord(const StationValues &s) override
    {
        WriteKelStation(s.Name, s.Code, s.InstrumentHeight, s.East, s.North, s.Elevation);
    }
    void Note(const NoteValues &note) override { WriteKelNote(note.Text); }
    void Observation(const ObservationValues &obs) override { WriteKelObservation(obs); }
    void StakeoutObservation(const StakeoutValues &stakeout) override
    {
        Observation(stakeout.Observation);
        WriteKelNote(stakeout.Text);
    }
    // The offsets themselves have no place in a KEL file.
    void OffsetObservation(const OffsetObservationValues &offset) override
    {
        Observation(offset.Observation);
    }
    // Nor have the standard errors of a resected point.
    void PointRecord(const PointValues &point) override
    {
        WriteKelPoint(point.Name, point.Code, point.East, point.North, point.Elevation);
    }
    void BacksightRecord(const BacksightValues &b) override
    {
        WriteKelBacksight(b.BacksightName, b.HorizontalCircle, b.Azimuth);
    }
    void AtmosphereRecord(const AtmosphereValues &a) override
    {
        WriteKelAtmosphere(a.Pressure, a.Temperature);
    }

private:
    void Emit(const KelLine &line) { FLines.WriteOutputLine(line.Line()); }
    void Emit(std::string_view line) { FLines.WriteOutputLine(line); }

    // The job name keeps its padding: the reader hands it blank-padded to 16
    // bytes and the blanks stay inside the quotes.
    void WriteKelHeader(const JobValues &job)
    {
        Emit(KelLine(FLine, KeywordJob).Text(job.JobName));
        Emit(LineVersion);
        std::string units(DisplayUnitsLead);
        units += UnitWord(DistanceWords, CodeOf(FUnits.Distance));
        units += UnitWord(AngleWords, CodeOf(FUnits.Angle));
        units += UnitWord(TemperatureWords, CodeOf(FUnits.Temperature));
        units += UnitWord(PressureWords, CodeOf(FUnits.Pressure));
        Emit(units);
        Emit(FNorthEastOrder ? LineNorthEast : LineEastNorth);
        for (std::string_view line : FixedProjectionLines)
            Emit(line);
        Emit(job.AtmosCorrection ? LineAtmosOn : LineAtmosOff);
        Emit(job.CurvRefCorrection ? LineCurvRefOn : LineCurvRefOff);
    }

    // North before East whatever the job's coordinate order.
    void WriteKelStation(std::string_view stationName, std::string_view code,
                         double instrumentHeight, double east, double north, double elevation)
    {
        Emit(KelLine(FLine, KeywordStation)
                 .Text(Name(stationName))
                 .Text(Code(code))
                 .Number(Metres(instrumentHeight), LengthDecimals)
                 .Number(Metres(north), LengthDecimals)
                 .Number(Metres(east), LengthDecimals)
                 .Number(Metres(elevation), LengthDecimals)
                 .Number(StationLastField, LengthDecimals));
    }

    // The azimuth comes before the circle reading.
    void WriteKelBacksight(std::string_view backsightName, double horizontalCircle, double azimuth)
    {
        Emit(KelLine(FLine, KeywordBacksight)
                 .Text(Name(backsightName))
                 .Number(Radians(azimuth), LengthDecimals)
                 .Number(Radians(horizontalCircle), LengthDecimals));
    }

    // The target height and prism constant are the ones current when the
    // line is written.
    void WriteKelObservation(const ObservationValues &obs)
    {
        char keyword[] = {KeywordObservation[0], obs.Face};
        Emit(KelLine(FLine, std::string_view(keyword, 2))
                 .Text(Name(obs.PointName))
                 .Text(Code(obs.Code))
                 .KeptNumbers(FTargetFields, {Metres(obs.TargetHeight), obs.PrismConstant},
                              LengthDecimals)
                 .Number(Radians(obs.HorizontalAngle), LengthDecimals)
                 .Number(Radians(obs.VerticalAngle), LengthDecimals)
                 .Number(Metres(obs.SlopeDistance), LengthDecimals));
    }

    // Point coordinates stay in the job's distance unit as received, unlike
    // the station's.
    void WriteKelPoint(std::string_view pointName, std::string_view code, double east, double north,
                       double elevation)
    {
        Emit(KelLine(FLine, KeywordPoint)
                 .Text(Name(pointName))
                 .Text(Code(code))
                 .Number(north, LengthDecimals)
                 .Number(east, LengthDecimals)
                 .Number(elevation, LengthDecimals));
    }

    void WriteKelAtmosphere(double pressure, double temperature)
    {
        if (temperature != NullValue) {
            temperature = TemperatureToCelsius(temperature, FUnits.Temperature);
            Emit(KelLine(FLine, KeywordTemperature).Number(temperature, AtmosphereDecimals));
        }
        if (pressure != NullValue) {
            pressure = PressureToMillibars(pressure, FUnits.Pressure);
            Emit(KelLine(FLine, KeywordPressure).Number(pressure, AtmosphereDecimals));
        }
    }

    // Notes are never cut.
    void WriteKelNote(std::string_view text)
    {
        Emit(KelLine(FLine, KeywordNote).Text(TrimView(text)));
    }

    static std::string_view Name(std::string_view name) { return TrimView(name); }
    static std::string_view Code(std::string_view code)
    {
        return TruncatedView(TrimView(code), CodeBytes);
    }

    double Metres(double value) const { return DistanceToMetres(value, FUnits.Distance); }
    double Radians(double value) const { return AngleToRadians(value, FUnits.Angle); }

    LineSink &FLines;
    JobUnits FUnits;              // from the header record
    bool FNorthEastOrder = false; // likewise
    LineBuffer FLine;
    RecentTexts<2> FTargetFields; // the target height and prism constant of observations
};

} // namespace

std::unique_ptr<RecordEmitter> MakeKelEmitter(LineSink &lines, const EmitterSettings &)
{
    return std::make_unique<KelEmitter>(lines);
}

} // namespace rawbridge
