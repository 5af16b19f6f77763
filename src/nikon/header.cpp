// The header block of a Nikon raw file: the key texts, the job's units and
// settings, and the setup records every output begins with.
#include <array>
#include <string_view>

#include "nikon/nikon_reader.h"
#include "nikon/values.h"
#include "platform/clock.h"
#include "util/date_text.h"
#include "util/text.h"
#include "writer/write_raw_data.h"

namespace rawbridge {

namespace {

const char *const V2Banner = "NIKON RAW DATA FORMAT V2.00";
const char *const JobMark = "<JOB>";
const char *const TpNote = "Atmos. corrections have been applied to all dists by inst.";

// The value of a key at the start of the text: the key's length dropped, then
// one ":" if it comes next, then the blanks at both ends.
std::string KeyValue(std::string_view text, std::size_t keyLength)
{
    std::string_view rest = SafeSub(text, keyLength);
    // "DIST UNITS: METRES" with length 10 leaves ": METRES" and gives "METRES". One colon is
    // dropped; a second would stay in the value.
    if (!rest.empty() && rest[0] == ':')
        rest.remove_prefix(1);
    return TrimSpaces(rest);
}

// The text after the last "\" or ":", the whole text when it has neither.
std::string FinalPathComponent(std::string_view text)
{
    // "C:\JOBS\SITE1" gives "SITE1"; a text that ends in "\" gives an empty string.
    std::size_t cut = text.find_last_of("\\:");
    return std::string(cut == std::string_view::npos ? text : text.substr(cut + 1));
}

// The part from the first digit or "." to the last one.
std::string VersionDigits(std::string_view text)
{
    // Whatever stands between the two ends is kept: "VER 1.2 BUILD 7" gives "1.2 BUILD 7".
    const char *const Chars = "0123456789.";
    std::size_t first = text.find_first_of(Chars);
    if (first == std::string_view::npos)
        return {};
    std::size_t last = text.find_last_of(Chars);
    return std::string(text.substr(first, last - first + 1));
}

// The index of the first header line: leading lines that a terminal program
// put before the download (not led by a record code) are passed over when a
// comment line follows them. Otherwise the file starts at its first line.
std::size_t HeaderStart(std::span<const std::string_view> lines)
{
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (StartsWith(lines[i], "CO"))
            return i;
        if (IsRecordCode(SafeSub(lines[i], 0, 2)))
            return 0;
    }
    return 0;
}

} // namespace

void NikonReader::ParseDate(std::string_view text)
{
    // Parsed into locals first, so a text that holds no date leaves the run's date and time as
    // they were. Callers may therefore offer text that only might hold one, as the atmosphere
    // comment does with its last 20 characters.
    std::string date, time;
    if (!ParseCommentDate(text, date, time))
        return;
    FRun.DateText = date;
    FRun.TimeText = time;
    FTimePending = false;
    FWriter.SetJobTimeStamp(FRun.DateText + "T" + FRun.TimeText);
}

// Works in two phases: the leading CO lines fill Header, then the units are derived and the setup
// records written from it. firstRecord receives the index of the first line behind the CO block,
// which equals the line count when nothing else follows.
bool NikonReader::ReadNikonHeader(std::size_t &firstRecord)
{
    struct Key {
        const char *Text;
        std::string HeaderTexts::*Value;
    };
    // Member pointers let one loop fill Header, so a new key needs just a row here and its field.
    // The texts must be upper case, because they are looked for in the upper-cased line.
    static const Key Keys[] = {
        {"DESCRIPTION", &HeaderTexts::Description},
        {"CLIENT", &HeaderTexts::Client},
        {"COMMENTS", &HeaderTexts::Comments},
        {"DOWNLOADED", &HeaderTexts::Downloaded},
        {"SOFTWARE", &HeaderTexts::Software},
        {"INSTRUMENT", &HeaderTexts::Instrument},
        {"DIST UNITS", &HeaderTexts::DistUnits},
        {"ANGLE UNITS", &HeaderTexts::AngleUnits},
        {"ZERO VA", &HeaderTexts::ZeroVa},
        {"COORD ORDER", &HeaderTexts::CoordOrder},
        {"HA RAW DATA", &HeaderTexts::HaRawData},
        {"T-P CORRECTION", &HeaderTexts::TpCorrection},
        {"TEMPERATURE", &HeaderTexts::Temperature},
        {"PRESSURE", &HeaderTexts::Pressure},
        {"DIST SCALE CORRECTION", &HeaderTexts::DistScaleCorrection},
        {"TILT CORRECTION", &HeaderTexts::TiltCorrection},
        {"PRISM CONSTANT", &HeaderTexts::PrismConstant},
        {"C&R CORRECTION", &HeaderTexts::CrCorrection},
        {"SEA LEVEL CORRECTION", &HeaderTexts::SeaLevelCorrection},
    };

    const std::size_t count = FLines.size();
    const std::size_t start = HeaderStart(FLines);
    std::size_t index = start;
    while (index < count && StartsWith(FLines[index], "CO")) {
        // Advanced before the line is used, so the line at hand is index - 1 and position below
        // counts from 1.
        ++index;
        const std::string text(SafeSub(FLines[index - 1], 3));
        // Keys and marks are found in the upper-cased copy, values are cut from text, which keeps
        // their case.
        const std::string up = UpperAscii(text);
        if (Contains(up, V2Banner))
            IsV2File = true;
        // A key that appears again overwrites the earlier value, so the last line wins.
        for (const Key &key : Keys)
            if (Contains(up, key.Text))
                Header.*key.Value = KeyValue(text, std::string_view(key.Text).size());
        const std::size_t job = up.find(JobMark);
        // "SITE7 <JOB> CREATED ..." gives the name "SITE7", and the date text starts 8 characters
        // after the start of "CREATED": its seven letters and one separator.
        if (job != std::string::npos) {
            Header.JobName = TruncateMbcs(Trim(std::string_view(text).substr(0, job)), 16);
            const std::size_t created = up.find("CREATED");
            if (created != std::string::npos)
                ParseDate(SafeSub(text, created + 7 + 1));
        }
        // The job line by position; a "<JOB>" mark on it names the job better.
        const std::size_t position = index - start;
        if (((position == 1 && !IsV2File) || (position == 2 && IsV2File)) &&
            job == std::string::npos)
            Header.JobName = TruncateMbcs(FinalPathComponent(UpperStr(text)), 16);
    }
    firstRecord = index;

    // Needs the complete Header, so it runs after the loop, and it must run before the header
    // record, which carries the units it sets.
    ApplyUnitRules();

    // Without a download time in the file the current time is written, so two runs over such a
    // file can differ in this record.
    if (Header.Downloaded.empty())
        Header.Downloaded = ShortDateTimeOf(platform::Now());
    // Without the key the order set before stays. HandleCoordinate relies on this flag to tell
    // which of the two leading numbers is east.
    if (!Header.CoordOrder.empty())
        CoordOrderENZ = Header.CoordOrder == "ENZ";

    FWriter.WriteHeaderRecord(Header.Downloaded,
                              JobUnits{AngleUnit, DistanceUnit, TemperatureUnit, PressureUnit},
                              !CoordOrderENZ, true, Header.ZeroVa);

    // Some instruments write the correction setting after the header.
    if (Header.TpCorrection.empty()) {
        // The line is taken whole here, with its record code: 17 is the 3 characters of "CO," plus
        // the 14 of "T-P CORRECTION".
        const std::size_t at = FIndex.TpCorrectionFrom(firstRecord);
        if (at != LineIndex::None)
            Header.TpCorrection = KeyValue(FLines[at], 17);
    }

    FWriter.WriteJobRecord(Header.JobName.empty() ? std::string("Nikon Data")
                                                  : PadRight(Header.JobName, 16),
                           false, true, false, Stamp());

    // The note needs a setting that was found and does not say OFF; a file without the setting
    // gets no note.
    if (!Header.TpCorrection.empty() && !Contains(UpperAscii(Header.TpCorrection), "OFF"))
        FWriter.WriteNote(TpNote);

    // A missing text does not contain "HORIZ", so it counts as zenith zero and gives code "1".
    ZenithZero = !Contains(UpperAscii(Header.ZeroVa), "HORIZ");
    const char *const zeroVaCode = ZenithZero ? "1" : "2";
    double prismConstant = NumberOrNull(Header.PrismConstant);
    // A missing or unreadable constant is written as 0, not as a null value.
    if (prismConstant == NullValue)
        prismConstant = 0.0;
    FWriter.WriteInstrumentRecord(Header.Instrument, "", VersionDigits(Header.Software), "w",
                                  zeroVaCode, NullValue, NullValue, prismConstant, 275.0, 106.0);

    if (!Header.DistScaleCorrection.empty() &&
        !Contains(UpperAscii(Header.DistScaleCorrection), "OFF")) {
        // The number is read from behind the first blank, or from the whole text if it has none:
        // "ON 1.0002" and "1.0002" both give 1.0002. A lone "ON" is no number, and no scale record
        // is written.
        const std::string &scale = Header.DistScaleCorrection;
        std::size_t blank = scale.find(' ');
        double value = NumberOrNull(TrimSpaces(
            blank == std::string::npos ? std::string_view(scale) : SafeSub(scale, blank + 1)));
        if (value != NullValue)
            FWriter.WriteScaleFactor(value);
    }

    if (!Header.Description.empty())
        FWriter.WriteNote(Header.Description);
    if (!Header.Client.empty())
        FWriter.WriteNote("Client: " + Header.Client);
    if (!Header.Comments.empty())
        FWriter.WriteNote(Header.Comments);
    if (!Header.Software.empty())
        FWriter.WriteNote("Software: " + Header.Software);
    if (!Header.Instrument.empty())
        FWriter.WriteNote("Instrument: " + Header.Instrument);
    if (!Header.TiltCorrection.empty())
        FWriter.WriteNote("Tilt Correction: " + Header.TiltCorrection);

    if (!Header.HaRawData.empty())
        CircleIsAzimuth = UpperAscii(Header.HaRawData) == "AZIMUTH";

    // One known value is enough for the record; the other then goes out as NullValue.
    if (HeaderTemperature != NullValue || HeaderPressure != NullValue)
        FWriter.WriteAtmosphereRecord(HeaderPressure, HeaderTemperature);
    return true;
}

// Resets every unit, the angle factor and both header values before it reads the texts, so nothing
// from an earlier state remains. The distance unit has to be settled first, because temperature
// and pressure units follow it when they have no text of their own.
void NikonReader::ApplyUnitRules()
{
    DistanceUnit = units::Distance::Metres;
    AngleUnit = units::Angle::Degrees;
    TemperatureUnit = units::Temperature::Celsius;
    PressureUnit = units::Pressure::Hectopascals;
    AngleFactor = 1.0;
    HeaderTemperature = NullValue;
    HeaderPressure = NullValue;

    const std::string dist = UpperAscii(Header.DistUnits);
    if (!dist.empty()) {
        if (Contains(dist, "METRES"))
            DistanceUnit = units::Distance::Metres;
        // "FEET US" also contains "FEET", so this test has to come after the plain one; the other
        // way round, survey feet would end up as plain feet.
        if (Contains(dist, "FEET"))
            DistanceUnit = units::Distance::Feet;
        // Every output format has US survey feet.
        if (Contains(dist, "FEET US"))
            DistanceUnit = units::Distance::UsSurveyFeet;
    }

    const std::string angle = UpperAscii(Header.AngleUnits);
    if (!angle.empty()) {
        if (Contains(angle, "DEGREES") || Contains(angle, "DDDMMSS"))
            AngleUnit = units::Angle::Degrees;
        if (Contains(angle, "GONS"))
            AngleUnit = units::Angle::Gons;
        if (Contains(angle, "MILS")) {
            // The count is read behind the four letters of "MILS". "MILS 6000" gives gons with a
            // factor of 400 / 6000, about 0.0667 gons per mil, while "MILS" alone or "MILS 6400"
            // stays in mils with factor 1.
            double mils = NumberOrNull(TrimSpaces(SafeSub(angle, 4)));
            // A count of 0 is as good as none: there is no 0-mil circle.
            if (mils == NullValue || mils == 6400.0 || mils == 0.0) {
                AngleUnit = units::Angle::Mils;
                AngleFactor = 1.0;
            } else {
                AngleUnit = units::Angle::Gons;
                AngleFactor = 400.0 / mils;
            }
        }
    }

    const std::string temperature = UpperAscii(Header.Temperature);
    if (!temperature.empty()) {
        // A text that does not name Fahrenheit means Celsius, even in a job in feet; the distance
        // unit decides only when there is no text.
        TemperatureUnit = Contains(temperature, "FAHRENHEIT") ? units::Temperature::Fahrenheit
                                                              : units::Temperature::Celsius;
        // The value is what stands before the first blank: "15 CELSIUS" gives 15, whereas a text
        // without a blank sets the unit alone and leaves the value null.
        std::size_t blank = Header.Temperature.find(' ');
        if (blank != std::string::npos)
            HeaderTemperature = NumberOrNull(std::string_view(Header.Temperature).substr(0, blank));
    } else {
        TemperatureUnit = DistanceUnit == units::Distance::Metres ? units::Temperature::Celsius
                                                                  : units::Temperature::Fahrenheit;
    }

    const std::string pressure = UpperAscii(Header.Pressure);
    if (!pressure.empty()) {
        PressureUnit = PressureUnitNamed(pressure, units::Pressure::Hectopascals);
        std::size_t blank = Header.Pressure.find(' ');
        if (blank != std::string::npos)
            HeaderPressure = NumberOrNull(std::string_view(Header.Pressure).substr(0, blank));
    } else {
        // Both kinds of feet lead to inches of mercury.
        PressureUnit = DistanceUnit == units::Distance::Metres ? units::Pressure::Hectopascals
                                                               : units::Pressure::InchesOfMercury;
    }
}

} // namespace rawbridge
