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
    KelEmitter(const WriterState &state, LineSink &lines) : FState(state), FLines(lines) {}

    void JobRecord(std::string_view jobName, bool, bool, bool, std::string_view) override
    {
        WriteKelHeader(jobName);
    }
    void StationRecord(std::string_view stationName, std::string_view code, std::string_view,
                       double instrumentHeight, double east, double north,
                       double elevation) override
    {
        WriteKelStation(stationName, code, instrumentHeight, east, north, elevation);
    }
    void Note(std::string_view text) override { WriteKelNote(text); }
    void Observation(const ObservationValues &obs) override
    {
        WriteKelObservation(obs.PointName, obs.Code, obs.SlopeDistance, obs.VerticalAngle,
                            obs.HorizontalAngle, obs.Face);
    }
    void StakeoutObservation(const ObservationValues &obs, const StakeoutValues &stakeout) override
    {
        Observation(obs);
        WriteKelNote(stakeout.Text);
    }
    // The offsets themselves have no place in a KEL file.
    void OffsetObservation(const ObservationValues &obs, const OffsetValues &) override
    {
        Observation(obs);
    }
    void PointRecord(const PointValues &point) override
    {
        WriteKelPoint(point.Name, point.Code, point.East, point.North, point.Elevation);
    }
    // The standard errors have no place in a KEL file.
    void PointRecordWithErrors(const PointValues &point, double, double, double) override
    {
        PointRecord(point);
    }
    void BacksightRecord(std::string_view, std::string_view backsightName, std::string_view,
                         double horizontalCircle, double azimuth) override
    {
        WriteKelBacksight(backsightName, horizontalCircle, azimuth);
    }
    void AtmosphereRecord(double pressure, double temperature) override
    {
        WriteKelAtmosphere(pressure, temperature);
    }

private:
    void Emit(const KelLine &line) { FLines.WriteOutputLine(line.Line()); }
    void Emit(std::string_view line) { FLines.WriteOutputLine(line); }

    // The job name keeps its padding: the reader hands it blank-padded to 16
    // bytes and the blanks stay inside the quotes.
    void WriteKelHeader(std::string_view jobName)
    {
        Emit(KelLine(FLine, KeywordJob).Text(jobName));
        Emit(LineVersion);
        std::string units(DisplayUnitsLead);
        units += UnitWord(DistanceWords, FState.DistanceUnit);
        units += UnitWord(AngleWords, FState.AngleUnit);
        units += UnitWord(TemperatureWords, FState.TemperatureUnit);
        units += UnitWord(PressureWords, FState.PressureUnit);
        Emit(units);
        Emit(FState.NorthEastOrder ? LineNorthEast : LineEastNorth);
        for (std::string_view line : FixedProjectionLines)
            Emit(line);
        Emit(FState.AtmosCorrection ? LineAtmosOn : LineAtmosOff);
        Emit(FState.CurvRefCorrection ? LineCurvRefOn : LineCurvRefOff);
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
    void WriteKelObservation(std::string_view pointName, std::string_view code,
                             double slopeDistance, double verticalAngle, double horizontalAngle,
                             char face)
    {
        char keyword[] = {KeywordObservation[0], face};
        Emit(KelLine(FLine, std::string_view(keyword, 2))
                 .Text(Name(pointName))
                 .Text(Code(code))
                 .KeptNumbers(FTargetFields,
                              {Metres(FState.LastTargetHeight), FState.PrismConstant},
                              LengthDecimals)
                 .Number(Radians(horizontalAngle), LengthDecimals)
                 .Number(Radians(verticalAngle), LengthDecimals)
                 .Number(Metres(slopeDistance), LengthDecimals));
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
            temperature = TemperatureToCelsius(temperature, FState.TemperatureUnit);
            Emit(KelLine(FLine, KeywordTemperature).Number(temperature, AtmosphereDecimals));
        }
        if (pressure != NullValue) {
            pressure = PressureToMillibars(pressure, FState.PressureUnit);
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

    double Metres(double value) const { return DistanceToMetres(value, FState.DistanceUnit); }

    // Decimal degrees, gons or mils to radians by the job's angle unit; any
    // other unit code counts as degrees.
    double Radians(double value) const
    {
        if (value == NullValue)
            return value;
        double halfCircle = 180.0;
        if (FState.AngleUnit == 1)
            halfCircle = 200.0;
        else if (FState.AngleUnit == 2)
            halfCircle = 3200.0;
        return value * std::numbers::pi / halfCircle;
    }

    const WriterState &FState;
    LineSink &FLines;
    LineBuffer FLine;
    RecentTexts<2> FTargetFields; // the target height and prism constant of observations
};

} // namespace

std::unique_ptr<RecordEmitter> MakeKelEmitter(const WriterState &state, LineSink &lines)
{
    return std::make_unique<KelEmitter>(state, lines);
}

} // namespace rawbridge
