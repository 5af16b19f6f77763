// The blocks after the FieldBook: Reductions, and the Environment with the
// display settings, the latest coordinate system, the job settings and the
// time zone of the computer that wrote the file.
#include <string>

#include "formats/fieldledger/field_ledger_file.h"
#include "formats/fieldledger/names.h"
#include "formats/fieldledger/xml_text.h"
#include "platform/clock.h"

namespace rawbridge {

using namespace fieldledger;

namespace {

// Start tag, text and end tag, also for an empty text.
std::string TextElement(int level, std::string_view tag, std::string_view text)
{
    return TFieldLedgerFile::StartTag(level, tag) + EscapeXmlValue(text) + "</" + std::string(tag) +
           ">";
}

} // namespace

void TFieldLedgerFile::AddClosing()
{
    AddLine(EndTag(1, TagFieldBook));
    AddLine("");
    AddLine(StartTag(1, TagReductions));
    AddLine("");
    AddLine(EndTag(1, TagReductions));
    AddLine("");
    AddLine(StartTag(1, TagEnvironment));
    AddLine("");
    AddDisplaySettings();
    for (const std::string &line : FEnvLines)
        EmitUtf8(line);
    AddJobSettings();
    if (FFileVersion >= 4.0)
        AddTimeZone();
    AddLine(EndTag(1, TagEnvironment));
}

void TFieldLedgerFile::AddDisplaySettings()
{
    AddLine(StartTag(2, TagDisplaySettings));
    if (FDistanceUnit >= 0 && FDistanceUnit <= 2) {
        AddElement(3, TagDistanceUnits, DistanceUnitNames[FDistanceUnit]);
        AddElement(3, TagHeightUnits, DistanceUnitNames[FDistanceUnit]);
    }
    if (FAngleUnit >= 0 && FAngleUnit <= 2)
        AddElement(3, TagAngleUnits, AngleUnitNames[FAngleUnit]);
    if (FFileVersion >= 4.0)
        AddElement(3, TagAzimuthFormat, ValueAzimuth);
    AddElement(3, TagLatitudeLongitudeUnits, ValueDMSDegrees);
    AddElement(3, TagCoordinateOrder,
               FNorthEastOrder ? ValueNorthEastElevation : ValueEastNorthElevation);
    AddElement(3, TagTemperatureUnits, FTemperatureUnit == 0 ? ValueCelsius : ValueFahrenheit);
    if (FPressureUnit >= 0 && FPressureUnit <= 2)
        AddElement(3, TagPressureUnits, PressureUnitNames[FPressureUnit]);
    AddElement(3, TagGradeUnits, ValuePercentage);
    AddElement(3, TagAreaUnits, FDistanceUnit == 0 ? ValueSquareMetres : ValueSquareFeet);
    AddElement(3, TagStationingFormat, ValueStationingFormat);
    AddLine(EndTag(2, TagDisplaySettings));
    AddLine("");
}

void TFieldLedgerFile::AddJobSettings()
{
    AddLine(StartTag(2, TagJobSettings));
    AddLine(StartTag(3, TagNeighbourhoodAdjustment));
    AddLine(TextElement(4, TagApplied, FNeighbourhoodApplied ? ValueTrue : ValueFalse));
    AddLine(TextElement(4, TagWeightExponent, FormatFixedOrEmpty(FWeightExponent, 1)));
    AddLine(EndTag(3, TagNeighbourhoodAdjustment));
    AddLine(EndTag(2, TagJobSettings));
}

void TFieldLedgerFile::AddTimeZone()
{
    platform::TimeZoneInfo zone = platform::CurrentTimeZone();
    // Biases are minutes from local time to UTC, daylight saving included
    // in the active one.
    const std::string &name =
        zone.ActiveBiasMinutes == zone.BiasMinutes ? zone.StandardName : zone.DaylightName;
    double hours = static_cast<double>(zone.ActiveBiasMinutes) / 60.0;
    AddLine("");
    AddLine(StartTag(2, TagTimeZone));
    AddLine(TextElement(3, TagZoneName, name));
    AddLine(TextElement(3, TagHoursToUTC, FormatFixedOrEmpty(hours, 1)));
    AddLine(EndTag(2, TagTimeZone));
}

} // namespace rawbridge
