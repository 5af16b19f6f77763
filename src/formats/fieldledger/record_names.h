// The fixed texts of the FieldLedger survey records: setup records
// (instrument, atmosphere, station, target, back bearing), point records
// (observations, offsets, stakeouts, coordinates), residuals and notes.
// Other programs compare them as written.
#pragma once

#include <string_view>

namespace rawbridge::fieldledger {

// Shared by several records.
inline constexpr std::string_view TagMeasurementMethod = "MeasurementMethod";
inline constexpr std::string_view TagMeasuredHeight = "MeasuredHeight";
inline constexpr std::string_view TagHorizontalOffset = "HorizontalOffset";
inline constexpr std::string_view TagVerticalOffset = "VerticalOffset";
inline constexpr std::string_view ValueTrueHeight = "TrueHeight";
// Pressure and Temperature also stand in each observation, filled there from the last known
// values.
inline constexpr std::string_view TagPressure = "Pressure";
inline constexpr std::string_view TagTemperature = "Temperature";
// NameLineTail uses the length of this text to cut Name lines. ObservationIndex spells the same
// tag out in its NameLineStart, so a change here has to be made there too.
inline constexpr std::string_view TagName = "Name";
inline constexpr std::string_view TagCode = "Code";
// In an observation this stands within PointDesign and takes the value ToThePoint that SetStakeout
// stores.
inline constexpr std::string_view TagStakeoutMethod = "StakeoutMethod";
// Both circle names occur in Circle, RawObservation and AngleResidual, so the enclosing element
// tells measured values from residuals.
inline constexpr std::string_view TagHorizontalCircle = "HorizontalCircle";
inline constexpr std::string_view TagVerticalCircle = "VerticalCircle";

// InstrumentRecord.
inline constexpr std::string_view TagInstrumentRecord = "InstrumentRecord";
inline constexpr std::string_view TagRefractiveIndex = "RefractiveIndex";
inline constexpr std::string_view TagCarrierWavelength = "CarrierWavelength";
inline constexpr std::string_view TagEDMMeasurementMode = "EDMMeasurementMode";
inline constexpr std::string_view TagSetHorizontalCircleMode = "SetHorizontalCircleMode";
inline constexpr std::string_view TagServo = "Servo";
inline constexpr std::string_view TagAnglesOnlyRate = "AnglesOnlyRate";
inline constexpr std::string_view TagTurnToZero = "TurnToZero";
inline constexpr std::string_view TagAverageMeasurements = "AverageMeasurements";
inline constexpr std::string_view TagHorizontalAnglePrecision = "HorizontalAnglePrecision";
inline constexpr std::string_view TagVerticalAnglePrecision = "VerticalAnglePrecision";
inline constexpr std::string_view TagEDMPrecision = "EDMPrecision";
// Differs from the PPM of the atmosphere record in prefix and in case. XML names are
// case-sensitive, so neither spelling can be evened out.
inline constexpr std::string_view TagEDMppm = "EDMppm";
inline constexpr std::string_view TagCenteringError = "CenteringError";
inline constexpr std::string_view ValueManual = "Manual";
inline constexpr std::string_view ValueDefault = "Default";
inline constexpr std::string_view ValueDoNothing = "DoNothing";
inline constexpr std::string_view ValueNoServo = "NoServo";
inline constexpr std::string_view ValueOne = "1";

// AtmosphereRecord.
inline constexpr std::string_view TagAtmosphereRecord = "AtmosphereRecord";
inline constexpr std::string_view TagPPM = "PPM";
inline constexpr std::string_view TagRefraction = "Refraction";
// Held as finished text, so its digits do not depend on any number formatting.
inline constexpr std::string_view ValueRefraction = "0.142";
inline constexpr std::string_view TagPressureInputMethod = "PressureInputMethod";
// Point records with coordinates use this as their SurveyMethod as well, so a change would reach
// beyond the atmosphere record.
inline constexpr std::string_view ValueKeyedIn = "KeyedIn";

// StationRecord.
inline constexpr std::string_view TagStationRecord = "StationRecord";
// Shares its first seven letters with StationRecord, so it passes the quick eight-byte test of
// ObservationIndex and is sorted out only by the longer comparison.
inline constexpr std::string_view TagStationName = "StationName";
inline constexpr std::string_view TagTheodoliteHeight = "TheodoliteHeight";
inline constexpr std::string_view TagRawTheodoliteHeight = "RawTheodoliteHeight";
inline constexpr std::string_view TagInstrumentID = "InstrumentID";
inline constexpr std::string_view TagAtmosphereID = "AtmosphereID";
// Backsight has a small s here and in the next name, but a capital S in BackSight further down.
// The spellings must stay as they are.
inline constexpr std::string_view TagNumberOfBacksightMeasurements =
    "NumberOfBacksightMeasurements";
inline constexpr std::string_view TagNumberOfBacksightPoints = "NumberOfBacksightPoints";
inline constexpr std::string_view TagScaleFactor = "ScaleFactor";
inline constexpr std::string_view TagScaleType = "ScaleType";
inline constexpr std::string_view TagScaleFactorStandardError = "ScaleFactorStandardError";
inline constexpr std::string_view TagStationType = "StationType";
inline constexpr std::string_view ValueFixed = "Fixed";
inline constexpr std::string_view ValueFree = "Free";
// Station type codes 0 to 3.
inline constexpr std::string_view StationTypeNames[4] = {"StationSetup", "StationSetupPlus",
                                                         "StandardResection", "HelmertResection"};

// TargetRecord.
inline constexpr std::string_view TagTargetRecord = "TargetRecord";
inline constexpr std::string_view TagPrismType = "PrismType";
inline constexpr std::string_view ValueUnknownPrism = "UnknownPrism";
inline constexpr std::string_view TagPrismConstant = "PrismConstant";
inline constexpr std::string_view TagPrismOffset = "PrismOffset";
inline constexpr std::string_view TagTargetHeight = "TargetHeight";
inline constexpr std::string_view TagRawTargetHeight = "RawTargetHeight";

// BackBearingRecord.
inline constexpr std::string_view TagBackBearingRecord = "BackBearingRecord";
// Not the same as StationID, which observations carry: only this longer name begins with
// StationRecord and so counts as a station line for ObservationIndex.
inline constexpr std::string_view TagStationRecordID = "StationRecordID";
inline constexpr std::string_view TagStation = "Station";
// Same text as ValueBackSight, but an element name. The two constants keep tag and classification
// value apart.
inline constexpr std::string_view TagBackSight = "BackSight";
// Written out in full, not built from TagFace as the values of the Face element are.
inline constexpr std::string_view TagFace1HorizontalCircle = "Face1HorizontalCircle";
inline constexpr std::string_view TagFace2HorizontalCircle = "Face2HorizontalCircle";
inline constexpr std::string_view TagOrientationCorrection = "OrientationCorrection";
inline constexpr std::string_view TagOrientationCorrectionStandardError =
    "OrientationCorrectionStandardError";

// PointRecord.
inline constexpr std::string_view TagPointRecord = "PointRecord";
// Method and SurveyMethod go together: observations pair AngleOnly or DirectReading with Fix,
// coordinate points pair Coordinates or Resection with KeyedIn.
inline constexpr std::string_view TagMethod = "Method";
inline constexpr std::string_view TagSurveyMethod = "SurveyMethod";
inline constexpr std::string_view TagClassification = "Classification";
inline constexpr std::string_view TagDeleted = "Deleted";
// Chosen when the distance of the observation equals NullValue; otherwise DirectReading is used.
inline constexpr std::string_view ValueAngleOnly = "AngleOnly";
inline constexpr std::string_view ValueDirectReading = "DirectReading";
inline constexpr std::string_view ValueCoordinates = "Coordinates";
inline constexpr std::string_view ValueResection = "Resection";
inline constexpr std::string_view ValueFix = "Fix";
// Takes precedence over Stakeout when an observation qualifies for both; Normal is what remains
// when neither applies.
inline constexpr std::string_view ValueBackSight = "BackSight";
inline constexpr std::string_view ValueStakeout = "Stakeout";
inline constexpr std::string_view ValueNormal = "Normal";
// StationID, BackBearingID and TargetID carry record IDs in the form RecordIDText gives them,
// linking an observation to its setup records.
inline constexpr std::string_view TagStationID = "StationID";
inline constexpr std::string_view TagBackBearingID = "BackBearingID";
inline constexpr std::string_view TagTargetID = "TargetID";

// The circle of an observation and of its offset measurement.
inline constexpr std::string_view TagCircle = "Circle";
// Has the same children as Circle but another name, so the raw measurement of an offset is never
// taken for the circle of the observation.
inline constexpr std::string_view TagRawObservation = "RawObservation";
inline constexpr std::string_view TagEDMDistance = "EDMDistance";
// Also the beginning of the element's value, as in Face1.
inline constexpr std::string_view TagFace = "Face";
// The three standard errors of a circle are written empty, unlike those of a resected point, which
// carry figures.
inline constexpr std::string_view TagHorizontalCircleStandardError =
    "HorizontalCircleStandardError";
inline constexpr std::string_view TagVerticalCircleStandardError = "VerticalCircleStandardError";
inline constexpr std::string_view TagEDMDistanceStandardError = "EDMDistanceStandardError";

// Offsets.
inline constexpr std::string_view TagDistanceOffset = "DistanceOffset";
// Signed offsets, used from file version 4.0 on. Older files get Direction and Distance instead.
inline constexpr std::string_view TagLeftRightOffset = "LeftRightOffset";
inline constexpr std::string_view TagInOutOffset = "InOutOffset";
inline constexpr std::string_view TagDownUpOffset = "DownUpOffset";
inline constexpr std::string_view TagDirection = "Direction";
inline constexpr std::string_view TagDistance = "Distance";
// The sign of the offset picks the word: negative gives Left or In, otherwise Right or Out.
// Distance then holds the absolute value.
inline constexpr std::string_view ValueLeft = "Left";
inline constexpr std::string_view ValueRight = "Right";
inline constexpr std::string_view ValueIn = "In";
inline constexpr std::string_view ValueOut = "Out";

// Stakeout.
inline constexpr std::string_view TagStakeout = "Stakeout";
inline constexpr std::string_view TagPointDesign = "PointDesign";
inline constexpr std::string_view TagGridDeltas = "GridDeltas";
// The stakeout deltas begin with a capital D, those of the residuals with a small one. As XML
// tells case apart, the two sets are not interchangeable.
inline constexpr std::string_view TagDeltaNorth = "DeltaNorth";
inline constexpr std::string_view TagDeltaEast = "DeltaEast";
inline constexpr std::string_view TagDeltaElevation = "DeltaElevation";
inline constexpr std::string_view ValueToThePoint = "ToThePoint";

// Coordinates.
inline constexpr std::string_view TagGrid = "Grid";
inline constexpr std::string_view TagNorth = "North";
inline constexpr std::string_view TagEast = "East";
inline constexpr std::string_view TagElevation = "Elevation";
// Follows the Grid element, and only for points that were added with standard errors.
inline constexpr std::string_view TagResectionStandardErrors = "ResectionStandardErrors";
inline constexpr std::string_view TagNorthStandardError = "NorthStandardError";
inline constexpr std::string_view TagEastStandardError = "EastStandardError";
inline constexpr std::string_view TagElevationStandardError = "ElevationStandardError";

// Notes.
inline constexpr std::string_view TagNoteRecord = "NoteRecord";
// Notes is the container inside the NoteRecord, and Note holds the text itself.
inline constexpr std::string_view TagNotes = "Notes";
inline constexpr std::string_view TagNote = "Note";

// Residuals.
inline constexpr std::string_view TagStationResiduals = "StationResiduals";
inline constexpr std::string_view TagResidualsRecord = "ResidualsRecord";
// Missing from a ResidualsRecord for which no observation was found; such a record has no children
// at all.
inline constexpr std::string_view TagObservationID = "ObservationID";
inline constexpr std::string_view TagPointName = "PointName";
inline constexpr std::string_view TagGridResidual = "GridResidual";
// The small first letter is intended to differ from DeltaNorth of the stakeout and has to be kept.
inline constexpr std::string_view TagResidualDeltaNorth = "deltaNorth";
inline constexpr std::string_view TagResidualDeltaEast = "deltaEast";
inline constexpr std::string_view TagResidualDeltaElevation = "deltaElevation";
inline constexpr std::string_view TagAngleResidual = "AngleResidual";
// Stands in AngleResidual beside the two circle residuals, where a measured circle has
// EDMDistance.
inline constexpr std::string_view TagSlopeDistance = "SlopeDistance";

} // namespace rawbridge::fieldledger
