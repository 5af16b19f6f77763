// The fixed texts of a FieldLedger job file: element and attribute names and
// the values the format spells out. Other programs compare them as written.
#pragma once

#include <string_view>

namespace rawbridge::fieldledger {

// The document.
inline constexpr std::string_view XmlDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
inline constexpr std::string_view ProductName = "Tallyhand";
// The product version of the newer document form (file version 4.0), and the
// default: from it on the document also holds the offsets of an offset
// observation.
inline constexpr int NewestProductVersion = 1130;
inline constexpr double NewestFileVersion = 4.0;
inline constexpr double OlderFileVersion = 0.0;
// The instrument type of every instrument record.
inline constexpr std::string_view InstrumentType = "Nikon";
inline constexpr std::string_view TagJobFile = "JOBFile";
inline constexpr std::string_view TagFieldBook = "FieldBook";
inline constexpr std::string_view TagReductions = "Reductions";
inline constexpr std::string_view TagEnvironment = "Environment";

// Root element attributes.
inline constexpr std::string_view AttrJobName = "jobName";
inline constexpr std::string_view AttrVersion = "version";
inline constexpr std::string_view AttrIncrement = "increment";
inline constexpr std::string_view AttrProduct = "product";
inline constexpr std::string_view AttrProductVersion = "productVersion";
inline constexpr std::string_view AttrProductDBVersion = "productDBVersion";
inline constexpr std::string_view AttrTimeStamp = "TimeStamp";
// A time stamp is a date, TimeStampSeparator and a time, which holds
// TimeSeparator (2026-12-27T00:52:19).
inline constexpr std::string_view TimeStampSeparator = "T";
inline constexpr std::string_view TimeSeparator = ":";
inline constexpr std::string_view AttrXmlnsXsi = "xmlns:xsi";
inline constexpr std::string_view XsiNamespace = "http://www.w3.org/2001/XMLSchema-instance";
inline constexpr std::string_view AttrSchemaLocation = "xsi:schemaLocation";
// The two addresses of the schema location: scheme, "://", host, path, then
// the file version ("4_0" for the namespace, "4_0/FieldLedgerSchema-4.0.xsd"
// for the schema file).
inline constexpr std::string_view SchemaScheme = "http";
inline constexpr std::string_view SchemaPath = "/schema/FieldLedger/";
inline constexpr std::string_view SchemaFilePrefix = "/FieldLedgerSchema-";
inline constexpr std::string_view SchemaFileSuffix = ".xsd";
inline constexpr std::string_view SchemaHostVariable = "RAWBRIDGE_SCHEMA_HOST";
inline constexpr std::string_view DefaultSchemaHost = "schemas.fieldledger.org";
// The continuation lines of the version 4.0 root element.
inline constexpr std::string_view RootContinuationIndent = "         ";

// Records and their attributes.
inline constexpr std::string_view AttrID = "ID";
inline constexpr std::string_view TagCorrectionsRecord = "CorrectionsRecord";
inline constexpr std::string_view TagSouthAzimuth = "SouthAzimuth";
inline constexpr std::string_view TagGridOrientation = "GridOrientation";
inline constexpr std::string_view TagMagneticDeclination = "MagneticDeclination";
inline constexpr std::string_view TagDistances = "Distances";
inline constexpr std::string_view TagNeighbourhoodAdjustment = "NeighbourhoodAdjustment";
inline constexpr std::string_view TagApplied = "Applied";
inline constexpr std::string_view TagWeightExponent = "WeightExponent";
inline constexpr std::string_view ValueTrue = "true";
inline constexpr std::string_view ValueFalse = "false";
inline constexpr std::string_view ValueZero = "0";
inline constexpr std::string_view ValueGroundDistance = "GroundDistance";
// Grid orientation codes 1 to 4.
inline constexpr std::string_view GridOrientationNames[4] = {
    "IncreasingNorthEast", "IncreasingSouthWest", "IncreasingNorthWest", "IncreasingSouthEast"};

// Coordinate system records.
inline constexpr std::string_view TagCoordinateSystemRecord = "CoordinateSystemRecord";
inline constexpr std::string_view TagCoordinateSystem = "CoordinateSystem";
inline constexpr std::string_view TagSystemName = "SystemName";
inline constexpr std::string_view TagZoneName = "ZoneName";
inline constexpr std::string_view TagDatumName = "DatumName";
inline constexpr std::string_view TagEllipsoidRecord = "EllipsoidRecord";
inline constexpr std::string_view TagEllipsoid = "Ellipsoid";
inline constexpr std::string_view TagEarthRadius = "EarthRadius";
inline constexpr std::string_view TagFlattening = "Flattening";
inline constexpr std::string_view TagProjectionRecord = "ProjectionRecord";
inline constexpr std::string_view TagProjection = "Projection";
inline constexpr std::string_view TagType = "Type";
inline constexpr std::string_view TagScale = "Scale";
inline constexpr std::string_view TagLocalSite = "LocalSite";
inline constexpr std::string_view TagProjectLocationLatitude = "ProjectLocationLatitude";
inline constexpr std::string_view TagProjectLocationLongitude = "ProjectLocationLongitude";
inline constexpr std::string_view TagProjectLocationHeight = "ProjectLocationHeight";
inline constexpr std::string_view TagDatumRecord = "DatumRecord";
inline constexpr std::string_view TagDatum = "Datum";
inline constexpr std::string_view TagHorizontalAdjustmentRecord = "HorizontalAdjustmentRecord";
inline constexpr std::string_view TagHorizontalAdjustment = "HorizontalAdjustment";
inline constexpr std::string_view TagVerticalAdjustmentRecord = "VerticalAdjustmentRecord";
inline constexpr std::string_view TagVerticalAdjustment = "VerticalAdjustment";
inline constexpr std::string_view ValueScaleOnly = "ScaleOnly";
inline constexpr std::string_view ValueGrid = "Grid";
inline constexpr std::string_view ValueNoDatum = "NoDatum";
inline constexpr std::string_view ValueNoAdjustment = "NoAdjustment";

// Combined scale factor (Environment copy of the coordinate system).
inline constexpr std::string_view TagCombinedScaleFactor = "CombinedScaleFactor";
inline constexpr std::string_view TagLocation = "Location";
inline constexpr std::string_view TagLatitude = "Latitude";
inline constexpr std::string_view TagLongitude = "Longitude";
inline constexpr std::string_view TagHeight = "Height";
// The scale of a job without a scale factor of its own.
inline constexpr std::string_view ValueUnitScale = "1";

// Display settings.
inline constexpr std::string_view TagDisplaySettings = "DisplaySettings";
inline constexpr std::string_view TagDistanceUnits = "DistanceUnits";
inline constexpr std::string_view TagHeightUnits = "HeightUnits";
inline constexpr std::string_view TagAngleUnits = "AngleUnits";
inline constexpr std::string_view TagAzimuthFormat = "AzimuthFormat";
inline constexpr std::string_view TagLatitudeLongitudeUnits = "LatitudeLongitudeUnits";
inline constexpr std::string_view TagCoordinateOrder = "CoordinateOrder";
inline constexpr std::string_view TagTemperatureUnits = "TemperatureUnits";
inline constexpr std::string_view TagPressureUnits = "PressureUnits";
inline constexpr std::string_view TagGradeUnits = "GradeUnits";
inline constexpr std::string_view TagAreaUnits = "AreaUnits";
inline constexpr std::string_view TagStationingFormat = "StationingFormat";
// Distance, angle and pressure unit codes 0 to 2.
inline constexpr std::string_view DistanceUnitNames[3] = {"Metres", "InternationalFeet",
                                                          "USSurveyFeet"};
inline constexpr std::string_view AngleUnitNames[3] = {"DMSDegrees", "Gons", "Mils"};
inline constexpr std::string_view PressureUnitNames[3] = {"mmHg", "InchHg", "MilliBar"};
inline constexpr std::string_view ValueAzimuth = "Azimuth";
inline constexpr std::string_view ValueDMSDegrees = "DMSDegrees";
inline constexpr std::string_view ValueNorthEastElevation = "North-East-Elevation";
inline constexpr std::string_view ValueEastNorthElevation = "East-North-Elevation";
inline constexpr std::string_view ValueCelsius = "Celsius";
inline constexpr std::string_view ValueFahrenheit = "Fahrenheit";
inline constexpr std::string_view ValuePercentage = "Percentage";
inline constexpr std::string_view ValueSquareMetres = "SquareMetres";
inline constexpr std::string_view ValueSquareFeet = "SquareFeet";
inline constexpr std::string_view ValueStationingFormat = "1000.0";

// Job settings and time zone.
inline constexpr std::string_view TagJobSettings = "JobSettings";
inline constexpr std::string_view TagTimeZone = "TimeZone";
inline constexpr std::string_view TagHoursToUTC = "HoursToUTC";

} // namespace rawbridge::fieldledger
