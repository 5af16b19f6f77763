// The scale-only coordinate system of a job: six records in the FieldBook,
// and the copy that the Environment block repeats (the latest one wins),
// which in the 4.0 form ends with the combined scale factor.
#include <string>

#include "formats/fieldledger/field_ledger_file.h"
#include "formats/fieldledger/names.h"

namespace rawbridge {

using namespace fieldledger;

namespace {

constexpr double EarthRadius = 6378137.0;
constexpr double Flattening = 0.00335281067183;
constexpr int EarthRadiusDecimals = 3;
constexpr int FlatteningDecimals = 10;
constexpr int ScaleDecimals = 8;

} // namespace

void TFieldLedgerFile::AddCoordinateSystem(double scale)
{
    const std::string scaleText =
        FormatFixedOrEmpty(scale == NullValue ? 1.0 : scale, ScaleDecimals);
    FEnvLines.clear();
    AddEnvLine(StartTag(2, TagCoordinateSystem));
    AddCoordinateSystemRecord();
    AddEllipsoidRecord();
    AddProjectionRecord(scaleText);
    AddDatumRecord();
    AddHorizontalAdjustmentRecord();
    AddVerticalAdjustmentRecord();
    if (FFileVersion >= 4.0)
        AddCombinedScaleFactor(scaleText);
    AddEnvLine(EndTag(2, TagCoordinateSystem));
}

void TFieldLedgerFile::AddCoordinateSystemRecord()
{
    OpenElement(2, TagCoordinateSystemRecord, AttrID, NewRecordID());
    for (LineList list : {LineList::Lines, LineList::EnvLines}) {
        AddElement(3, TagSystemName, "", list);
        AddElement(3, TagZoneName, "", list);
        AddElement(3, TagDatumName, "", list);
    }
    CloseElement();
    AddLine("");
}

void TFieldLedgerFile::AddEllipsoidRecord()
{
    const std::string radius = FormatFixedOrEmpty(EarthRadius, EarthRadiusDecimals);
    const std::string flattening = FormatFixedOrEmpty(Flattening, FlatteningDecimals);
    OpenElement(2, TagEllipsoidRecord, AttrID, NewRecordID());
    AddElement(3, TagEarthRadius, radius);
    AddElement(3, TagFlattening, flattening);
    CloseElement();
    AddLine("");

    AddEnvLine(StartTag(3, TagEllipsoid));
    AddElement(4, TagEarthRadius, radius, LineList::EnvLines);
    AddElement(4, TagFlattening, flattening, LineList::EnvLines);
    AddEnvLine(EndTag(3, TagEllipsoid));
}

void TFieldLedgerFile::AddProjectionRecord(const std::string &scaleText)
{
    OpenElement(2, TagProjectionRecord, AttrID, NewRecordID());
    OpenElement(3, TagProjection);
    AddElement(4, TagType, ValueScaleOnly);
    AddElement(4, TagScale, scaleText);
    CloseElement();
    OpenElement(3, TagLocalSite);
    AddElement(4, TagType, ValueGrid);
    AddElement(4, TagProjectLocationLatitude, "");
    AddElement(4, TagProjectLocationLongitude, "");
    AddElement(4, TagProjectLocationHeight, "");
    CloseElement();
    CloseElement();
    AddLine("");

    // The copy alone says which way azimuths and grid coordinates run.
    AddEnvLine(StartTag(3, TagProjection));
    AddElement(4, TagType, ValueScaleOnly, LineList::EnvLines);
    AddElement(4, TagScale, scaleText, LineList::EnvLines);
    AddElement(4, TagSouthAzimuth, FSouthAzimuth ? ValueTrue : ValueFalse, LineList::EnvLines);
    AddElement(4, TagGridOrientation, GridOrientationName(), LineList::EnvLines);
    AddEnvLine(EndTag(3, TagProjection));
    AddEnvLine(StartTag(3, TagLocalSite));
    AddElement(4, TagType, ValueGrid, LineList::EnvLines);
    AddElement(4, TagProjectLocationLatitude, "", LineList::EnvLines);
    AddElement(4, TagProjectLocationLongitude, "", LineList::EnvLines);
    AddElement(4, TagProjectLocationHeight, "", LineList::EnvLines);
    AddEnvLine(EndTag(3, TagLocalSite));
}

void TFieldLedgerFile::AddCombinedScaleFactor(const std::string &scaleText)
{
    AddEnvLine(StartTag(3, TagCombinedScaleFactor));
    AddEnvLine(StartTag(4, TagLocation));
    AddElement(5, TagLatitude, "", LineList::EnvLines);
    AddElement(5, TagLongitude, "", LineList::EnvLines);
    AddElement(5, TagHeight, "", LineList::EnvLines);
    AddEnvLine(EndTag(4, TagLocation));
    AddElement(4, TagScale, scaleText.empty() ? ValueUnitScale : scaleText, LineList::EnvLines);
    AddEnvLine(EndTag(3, TagCombinedScaleFactor));
}

void TFieldLedgerFile::AddDatumRecord()
{
    AddTypeOnlyRecord(TagDatumRecord, TagDatum, ValueNoDatum);
}

void TFieldLedgerFile::AddHorizontalAdjustmentRecord()
{
    AddTypeOnlyRecord(TagHorizontalAdjustmentRecord, TagHorizontalAdjustment, ValueNoAdjustment);
}

void TFieldLedgerFile::AddVerticalAdjustmentRecord()
{
    AddTypeOnlyRecord(TagVerticalAdjustmentRecord, TagVerticalAdjustment, ValueNoAdjustment);
}

void TFieldLedgerFile::AddTypeOnlyRecord(std::string_view recordTag, std::string_view copyTag,
                                         std::string_view type)
{
    OpenElement(2, recordTag, AttrID, NewRecordID());
    AddElement(3, TagType, type);
    CloseElement();
    AddLine("");
    AddEnvLine(StartTag(3, copyTag));
    AddElement(4, TagType, type, LineList::EnvLines);
    AddEnvLine(EndTag(3, copyTag));
}

} // namespace rawbridge
