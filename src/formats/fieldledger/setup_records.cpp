// The records of a station setup: instrument, atmosphere, station, target
// and back bearing. Each remembers its record number, so that later records
// can name it by ID.
#include "formats/fieldledger/field_ledger_file.h"
#include "formats/fieldledger/names.h"
#include "formats/fieldledger/record_names.h"
#include "formats/fieldledger/xml_text.h"
#include "util/text.h"

namespace rawbridge {

using namespace fieldledger;

namespace {

// A station with no instrument record before it gets one of its own with
// these values (CarrierWavelength 59.6).
constexpr double ImplicitRefractiveIndex = 279.0;
constexpr double ImplicitCarrierValue = 79.5;

// The instrument's carrier value is written as a wavelength scaled by
// 760 / 1013.25.
double CarrierWavelengthOf(double carrierValue)
{
    // NullValue is passed through unscaled, because a scaled one would no longer compare equal to
    // NullValue further on. A real value of 79.5 gives 79.5 * 760 / 1013.25 = 59.63, which the
    // record shows with one decimal as 59.6.
    return carrierValue == NullValue ? NullValue : carrierValue * 760.0 / 1013.25;
}

} // namespace

void TFieldLedgerFile::AddInstrumentRecord(std::string_view instrumentType, double refractiveIndex,
                                           double carrierValue)
{
    // Read before NewRecordID() is called for the element, so that it holds the number this record
    // gets. Once it is not 0, AddStationRecord() stops adding an instrument of its own.
    FInstrumentID = FNextID;
    // An empty type is written as ValueManual, which is what the implicit instrument of a station
    // gets.
    std::string type = CleanText(instrumentType.empty() ? ValueManual : instrumentType);
    OpenElement(2, TagInstrumentRecord, AttrID, NewRecordID());
    AddElement(3, TagType, type);
    AddNumberElement(3, TagRefractiveIndex, refractiveIndex, 1);
    AddNumberElement(3, TagCarrierWavelength, CarrierWavelengthOf(carrierValue), 1);
    AddElement(3, TagEDMMeasurementMode, ValueDefault);
    AddElement(3, TagSetHorizontalCircleMode, ValueDoNothing);
    AddElement(3, TagServo, ValueNoServo);
    AddElement(3, TagAnglesOnlyRate, "");
    AddElement(3, TagTurnToZero, ValueFalse);
    AddElement(3, TagAverageMeasurements, ValueOne);
    AddElement(3, TagHorizontalAnglePrecision, "");
    AddElement(3, TagVerticalAnglePrecision, "");
    AddElement(3, TagEDMPrecision, "");
    AddElement(3, TagEDMppm, "");
    AddElement(3, TagCenteringError, ValueZero);
    CloseElement();
    AddLine("");
}

void TFieldLedgerFile::AddAtmosphereRecord(double temperature, double pressure, double ppm)
{
    FAtmosphereID = FNextID;
    FLastTemperature = temperature;
    FLastPressure = pressure;
    // With neither reading there is nothing to correct for, so the ppm is written as zero,
    // whatever the caller passed. If just one of the two is absent, the caller's ppm stands, even
    // a NullValue.
    if (temperature == NullValue && pressure == NullValue)
        ppm = 0.0;
    OpenElement(2, TagAtmosphereRecord, AttrID, NewRecordID());
    AddNumberElement(3, TagPressure, pressure, 2);
    AddNumberElement(3, TagTemperature, temperature, 1);
    AddNumberElement(3, TagPPM, ppm, 1);
    AddElement(3, TagRefraction, ValueRefraction);
    // This element belongs to file versions from 4.0 on and comes last in the record.
    if (FFileVersion >= 4.0)
        AddElement(3, TagPressureInputMethod, ValueKeyedIn);
    CloseElement();
    AddLine("");
}

void TFieldLedgerFile::AddStationRecord(std::string_view stationName, int scaleType,
                                        double theodoliteHeight, double scaleFactor,
                                        int stationType)
{
    // The records a station refers to must exist before its own element opens: each is a complete
    // level 2 element and takes its own number. An ID of 0 means that none has been written yet;
    // the call sets it, so the references below have a number to name.
    if (FInstrumentID == 0)
        AddInstrumentRecord("", ImplicitRefractiveIndex, ImplicitCarrierValue);
    if (FAtmosphereID == 0)
        AddAtmosphereRecord(NullValue, NullValue, NullValue);

    StartSetup();
    FStationID = FNextID;
    // Formatted once with three decimals, so that the plain height and the raw height carry the
    // same text: 1.5 appears as 1.500 in both.
    std::string height = FormatFixedOrEmpty(theodoliteHeight, 3);
    OpenElement(2, TagStationRecord, AttrID, NewRecordID());
    AddCleanElement(3, TagStationName, stationName);
    AddElement(3, TagTheodoliteHeight, height);
    AddRawHeight(TagRawTheodoliteHeight, height);
    AddElement(3, TagInstrumentID, RecordIDText(FInstrumentID));
    AddElement(3, TagAtmosphereID, RecordIDText(FAtmosphereID));
    AddElement(3, TagNumberOfBacksightMeasurements, ValueOne);
    AddElement(3, TagNumberOfBacksightPoints, ValueOne);
    // An absent scale factor is written as 1, not left empty.
    AddNumberElement(3, TagScaleFactor, scaleFactor == NullValue ? 1.0 : scaleFactor, 8);
    // Only 1 means a free scale; every other value, negative ones too, counts as fixed.
    AddElement(3, TagScaleType, scaleType == 1 ? ValueFree : ValueFixed);
    AddElement(3, TagScaleFactorStandardError, "");
    // The check keeps the index inside the four names used here. A type such as -1 or 4 leaves the
    // element out and the rest of the record unchanged.
    if (stationType >= 0 && stationType <= 3)
        AddElement(3, TagStationType, StationTypeNames[stationType]);
    CloseElement();
    AddLine("");
}

// Writes a nested element at level 3, so the caller must have its level 2 record open and close it
// afterwards. The height comes as finished text. It is declared a true height with both offsets
// zero, so it needs no further reduction.
void TFieldLedgerFile::AddRawHeight(std::string_view tag, std::string_view height)
{
    OpenElement(3, tag);
    AddElement(4, TagMeasurementMethod, ValueTrueHeight);
    AddElement(4, TagMeasuredHeight, height);
    AddElement(4, TagHorizontalOffset, ValueZero);
    AddElement(4, TagVerticalOffset, ValueZero);
    CloseElement();
}

void TFieldLedgerFile::AddTargetRecord(double prismConstant, double prismOffset,
                                       double targetHeight)
{
    FTargetID = FNextID;
    // Both values are always written as numbers here: NullValue becomes 0 before the elements are
    // added.
    if (prismConstant == NullValue)
        prismConstant = 0.0;
    if (prismOffset == NullValue)
        prismOffset = 0.0;
    std::string height = FormatFixedOrEmpty(targetHeight, 3);
    OpenElement(2, TagTargetRecord, AttrID, NewRecordID());
    if (FFileVersion >= 4.0)
        AddElement(3, TagPrismType, ValueUnknownPrism);
    AddNumberElement(3, TagPrismConstant, prismConstant, 3);
    AddNumberElement(3, TagPrismOffset, prismOffset, 3);
    AddElement(3, TagTargetHeight, height);
    AddRawHeight(TagRawTargetHeight, height);
    CloseElement();
    AddLine("");
}

// The caller supplies the finished correction. BacksightRecord() computes it as azimuth minus
// circle reading, brought into 0 to 360: azimuth 10 and circle 350 give -340, hence 20. It passes
// NullValue for the second face and for the standard error.
void TFieldLedgerFile::AddBackBearingRecord(std::string_view station, std::string_view backSight,
                                            double face1HorizontalCircle,
                                            double face2HorizontalCircle,
                                            double orientationCorrection,
                                            double orientationCorrectionStandardError)
{
    StartSetup();
    FBackBearingID = FNextID;
    // Compared with the point names of later observations as given, before
    // any cleaning, upper-cased a to z only.
    FBackSightName = UpperAscii(backSight);
    OpenElement(2, TagBackBearingRecord, AttrID, NewRecordID());
    // Refers to the station by the number last stored in AddStationRecord(), so the station record
    // must be written first. The station name below is not checked against it.
    AddElement(3, TagStationRecordID, RecordIDText(FStationID));
    AddCleanElement(3, TagStation, station);
    AddCleanElement(3, TagBackSight, backSight);
    AddNumberElement(3, TagFace1HorizontalCircle, face1HorizontalCircle, 8);
    AddNumberElement(3, TagFace2HorizontalCircle, face2HorizontalCircle, 8);
    AddNumberElement(3, TagOrientationCorrection, orientationCorrection, 8);
    AddNumberElement(3, TagOrientationCorrectionStandardError, orientationCorrectionStandardError,
                     8);
    CloseElement();
    AddLine("");
}

} // namespace rawbridge
