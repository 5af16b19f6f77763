// Point records (observations from the current station, with an offset
// measurement or stakeout deltas, and points with grid coordinates), the
// residuals of a resection, and notes.
#include <cmath>

#include "fieldledger/field_ledger_file.h"
#include "fieldledger/names.h"
#include "fieldledger/record_names.h"
#include "util/text.h"

namespace rawbridge {

using namespace fieldledger;

namespace {

// The face character is appended as it stands, without a check of its range.
std::string FaceText(char face)
{
    return std::string(TagFace) + face;
}

} // namespace

// Writes nothing yet: the values wait in FStakeout until the next observation is closed, where
// AddStakeout puts them out. The call has to come before that observation is opened, because
// OpenObservation already reads Active to choose the classification. A second call before then
// replaces the first.
void TFieldLedgerFile::SetStakeout(std::string_view designName, double deltaNorth, double deltaEast,
                                   double deltaElevation)
{
    FStakeout.Active = true;
    FStakeout.DesignName = std::string(designName);
    FStakeout.DesignCode.clear();
    FStakeout.StakeoutMethod = std::string(ValueToThePoint);
    FStakeout.DeltaNorth = deltaNorth;
    FStakeout.DeltaEast = deltaEast;
    FStakeout.DeltaElevation = deltaElevation;
}

// Writes one complete element: the tag sits at the given level, its children one deeper, and
// nothing is left open. The layout serves both the observation's own circle and the raw one inside
// a distance offset.
void TFieldLedgerFile::AddCircle(int level, std::string_view tag, double horizontalCircle,
                                 double verticalCircle, double edmDistance, char face)
{
    OpenElement(level, tag);
    AddElement(level + 1, TagHorizontalCircle, FormatFixedOrEmpty(horizontalCircle, 8));
    AddElement(level + 1, TagVerticalCircle, FormatFixedOrEmpty(verticalCircle, 8));
    AddElement(level + 1, TagEDMDistance, FormatFixedOrEmpty(edmDistance, 8));
    AddElement(level + 1, TagFace, FaceText(face));
    AddElement(level + 1, TagHorizontalCircleStandardError, "");
    AddElement(level + 1, TagVerticalCircleStandardError, "");
    AddElement(level + 1, TagEDMDistanceStandardError, "");
    CloseElement();
}

// Has to rebuild exactly the name line that OpenObservation writes, since the observation index
// compares that whole line. Level, tag and cleaning must agree in both places, or residuals find
// no observation. A point A&B is looked up as A_B.
std::string TFieldLedgerFile::ObservationNameLine(std::string_view pointName)
{
    return ElementLine(3, TagName, CleanText(pointName));
}

// Leaves the point record open so that the caller can add an offset block before CloseObservation
// ends it.
void TFieldLedgerFile::OpenObservation(std::string_view pointName, std::string_view code, char face,
                                       double horizontalCircle, double verticalCircle,
                                       double edmDistance, std::string_view timeStamp)
{
    // The record carries the observation's own time when it has one.
    SetTimeStamp(timeStamp);
    std::string_view classification = ValueNormal;
    // Just pointName is folded here, so FBackSightName has to be in upper case already: bs1
    // matches BS1. The back sight wins over a pending stakeout, yet CloseObservation still writes
    // the stakeout block, as it tests Active alone.
    if (UpperAscii(pointName) == FBackSightName)
        classification = ValueBackSight;
    else if (FStakeout.Active)
        classification = ValueStakeout;

    OpenElement(2, TagPointRecord, AttrID, NewRecordID());
    // The name has to follow the start tag directly: the index takes the very next line as the
    // record's name line.
    AddElement(3, TagName, CleanText(pointName));
    AddElement(3, TagCode, CleanText(code));
    // Exactly NullValue means angles without a distance; a distance of 0 still counts as a direct
    // reading.
    AddElement(3, TagMethod, edmDistance == NullValue ? ValueAngleOnly : ValueDirectReading);
    AddElement(3, TagSurveyMethod, ValueFix);
    AddElement(3, TagClassification, classification);
    AddElement(3, TagDeleted, ValueFalse);
    AddLine("");
    AddCircle(3, TagCircle, horizontalCircle, verticalCircle, edmDistance, face);
    // These IDs and the weather values below come from members, so the record refers to whatever
    // is in force when it is opened.
    AddElement(3, TagStationID, RecordIDText(FStationID));
    AddElement(3, TagBackBearingID, RecordIDText(FBackBearingID));
    AddElement(3, TagTargetID, RecordIDText(FTargetID));
    AddElement(3, TagPressure, FormatFixedOrEmpty(FLastPressure, 3));
    AddElement(3, TagTemperature, FormatFixedOrEmpty(FLastTemperature, 8));
}

void TFieldLedgerFile::CloseObservation()
{
    // Runs before the element is closed, so the stakeout block lands inside the point record,
    // after an offset block if there is one.
    if (FStakeout.Active)
        AddStakeout();
    CloseElement();
    AddLine("");
}

void TFieldLedgerFile::AddObservation(std::string_view pointName, std::string_view code, char face,
                                      double horizontalCircle, double verticalCircle,
                                      double edmDistance, std::string_view timeStamp)
{
    OpenObservation(pointName, code, face, horizontalCircle, verticalCircle, edmDistance,
                    timeStamp);
    CloseObservation();
}

void TFieldLedgerFile::AddStakeout()
{
    // The design name and code are the surveyor's own text: not cleaned.
    OpenElement(3, TagStakeout);
    OpenElement(4, TagPointDesign);
    AddElement(5, TagName, FStakeout.DesignName);
    AddElement(5, TagCode, FStakeout.DesignCode);
    AddElement(5, TagStakeoutMethod, FStakeout.StakeoutMethod);
    CloseElement();
    AddLine("");
    OpenElement(4, TagGridDeltas);
    AddElement(5, TagDeltaNorth, FormatFixedOrEmpty(FStakeout.DeltaNorth, 8));
    AddElement(5, TagDeltaEast, FormatFixedOrEmpty(FStakeout.DeltaEast, 8));
    AddElement(5, TagDeltaElevation, FormatFixedOrEmpty(FStakeout.DeltaElevation, 8));
    CloseElement();
    CloseElement();
    // One SetStakeout serves one observation; left set, the flag would make the next one repeat
    // these deltas.
    FStakeout.Active = false;
}

// The raw circle goes inside the offset block, the other one directly into the record. From
// version 4.0 on, all three offsets are written with their signs. Older files get a single
// direction and distance; offsets that don't fit that form leave the observation without a block.
void TFieldLedgerFile::AddOffsetObservation(std::string_view pointName, std::string_view code,
                                            char face, double horizontalCircle,
                                            double verticalCircle, double edmDistance,
                                            double rawHorizontalCircle, double rawVerticalCircle,
                                            double rawEDMDistance, double rightOffset,
                                            double outOffset, double upOffset,
                                            std::string_view timeStamp)
{
    OpenObservation(pointName, code, face, horizontalCircle, verticalCircle, edmDistance,
                    timeStamp);
    if (FFileVersion >= 4.0) {
        OpenElement(3, TagDistanceOffset);
        AddCircle(4, TagRawObservation, rawHorizontalCircle, rawVerticalCircle, rawEDMDistance,
                  face);
        AddElement(4, TagLeftRightOffset, FormatFixedOrEmpty(rightOffset, 8));
        AddElement(4, TagInOutOffset, FormatFixedOrEmpty(outOffset, 8));
        AddElement(4, TagDownUpOffset, FormatFixedOrEmpty(upOffset, 8));
        // Right 0.3 with out 0.2, or a nonzero up offset, writes no block. Right -0.5 alone gives
        // ValueLeft and a distance of 0.5; all zeros give ValueOut and 0.
        CloseElement();
    } else if (upOffset == 0.0 && !(rightOffset != 0.0 && outOffset != 0.0)) {
        // The older form holds one horizontal offset only, as a direction
        // and a distance.
        std::string_view direction;
        double distance;
        if (rightOffset != 0.0) {
            direction = rightOffset < 0.0 ? ValueLeft : ValueRight;
            distance = std::fabs(rightOffset);
        } else {
            direction = outOffset < 0.0 ? ValueIn : ValueOut;
            distance = std::fabs(outOffset);
        }
        OpenElement(3, TagDistanceOffset);
        AddCircle(4, TagRawObservation, rawHorizontalCircle, rawVerticalCircle, rawEDMDistance,
                  face);
        AddElement(4, TagDirection, direction);
        AddElement(4, TagDistance, FormatFixedOrEmpty(distance, 8));
        CloseElement();
    }
    CloseObservation();
}

// The record holds a grid instead of a circle, so the observation index does not count it and a
// residual cannot refer to it.
void TFieldLedgerFile::AddPointCoordinates(std::string_view pointName, std::string_view code,
                                           int methodKind, double north, double east,
                                           double elevation)
{
    OpenElement(2, TagPointRecord, AttrID, NewRecordID());
    AddElement(3, TagName, CleanText(pointName));
    AddElement(3, TagCode, CleanText(code));
    // Other kinds leave the method element out.
    if (methodKind == 0)
        AddElement(3, TagMethod, ValueCoordinates);
    else if (methodKind == 1)
        AddElement(3, TagMethod, ValueResection);
    AddElement(3, TagSurveyMethod, ValueKeyedIn);
    AddElement(3, TagClassification, ValueNormal);
    AddElement(3, TagDeleted, ValueFalse);
    AddLine("");
    OpenElement(3, TagGrid);
    AddElement(4, TagNorth, FormatFixedOrEmpty(north, 4));
    AddElement(4, TagEast, FormatFixedOrEmpty(east, 4));
    AddElement(4, TagElevation, FormatFixedOrEmpty(elevation, 4));
    CloseElement();
    if (FResectionErrors.Active) {
        OpenElement(3, TagResectionStandardErrors);
        AddElement(4, TagNorthStandardError,
                   FormatFixedOrEmpty(FResectionErrors.NorthStandardError, 4));
        AddElement(4, TagEastStandardError,
                   FormatFixedOrEmpty(FResectionErrors.EastStandardError, 4));
        AddElement(4, TagElevationStandardError,
                   FormatFixedOrEmpty(FResectionErrors.ElevationStandardError, 4));
        CloseElement();
        // Cleared once written, so that the next plain point does not inherit these errors.
        FResectionErrors.Active = false;
    }
    CloseElement();
    AddLine("");
}

// Hands the standard errors over through FResectionErrors, which AddPointCoordinates writes
// whatever the methodKind, not just for a resection.
void TFieldLedgerFile::AddResectedPoint(std::string_view pointName, std::string_view code,
                                        int methodKind, double north, double east, double elevation,
                                        double northStandardError, double eastStandardError,
                                        double elevationStandardError)
{
    FResectionErrors.Active = true;
    FResectionErrors.NorthStandardError = northStandardError;
    FResectionErrors.EastStandardError = eastStandardError;
    FResectionErrors.ElevationStandardError = elevationStandardError;
    AddPointCoordinates(pointName, code, methodKind, north, east, elevation);
}

void TFieldLedgerFile::AddNoteRecord(std::string_view text)
{
    OpenElement(2, TagNoteRecord, AttrID, NewRecordID());
    OpenElement(3, TagNotes);
    AddElement(4, TagNote, CleanText(text));
    CloseElement();
    CloseElement();
    AddLine("");
}

// Leaves the element open for the AddResidualsRecord calls; EndStationResiduals closes it. The
// block belongs before the next station record, which empties the index that the residuals search.
void TFieldLedgerFile::BeginStationResiduals()
{
    OpenElement(2, TagStationResiduals, AttrID, NewRecordID());
    FResidualCount = 0;
}

void TFieldLedgerFile::AddResidualsRecord(std::string_view pointName, double deltaNorth,
                                          double deltaEast, double deltaElevation,
                                          double horizontalCircle, double verticalCircle,
                                          double slopeDistance)
{
    OpenElement(3, TagResidualsRecord);
    // Counted before the search, and for records that stay empty too, because the n-th residual
    // searches from the n-th observation on. With A and B observed in that order, residuals A, B
    // find both; for residuals B, A the second search starts at B and finds no A.
    ++FResidualCount;
    std::string observationID = FindObservationID(pointName);
    if (observationID.empty()) {
        // No observation of this point in the current setup: the record
        // stays empty.
        CloseElement();
        AddLine("");
        return;
    }
    AddElement(4, TagObservationID, observationID);
    // The point name as the residual gave it: not cleaned.
    AddElement(4, TagPointName, pointName);
    AddLine("");
    OpenElement(4, TagGridResidual);
    AddElement(5, TagResidualDeltaNorth, FormatFixedOrEmpty(deltaNorth, 8));
    AddElement(5, TagResidualDeltaEast, FormatFixedOrEmpty(deltaEast, 8));
    AddElement(5, TagResidualDeltaElevation, FormatFixedOrEmpty(deltaElevation, 8));
    CloseElement();
    AddLine("");
    OpenElement(4, TagAngleResidual);
    AddElement(5, TagHorizontalCircle, FormatFixedOrEmpty(horizontalCircle, 10));
    AddElement(5, TagVerticalCircle, FormatFixedOrEmpty(verticalCircle, 10));
    AddElement(5, TagSlopeDistance, FormatFixedOrEmpty(slopeDistance, 10));
    CloseElement();
    CloseElement();
    AddLine("");
}

void TFieldLedgerFile::EndStationResiduals()
{
    CloseElement();
    AddLine("");
}

// FResidualCount steers the search, so the caller has to count the current residual first.
std::string TFieldLedgerFile::FindObservationID(std::string_view pointName) const
{
    return FObservationIndex.FindObservationID(ObservationNameLine(pointName), FResidualCount);
}

// The index sees just the lines written after this call, so it has to come before the first
// station record.
bool TFieldLedgerFile::AttachObservationIndex()
{
    // The observer holds this pointer, so the document must stay at its address while lines are
    // written.
    SetLineObserver([this](std::string_view line) { FObservationIndex.Observe(line); });
    return true;
}

// The entry is the running number of the record's start line as the index counted it. A new
// station record empties the index, so entries from before it give false.
bool TFieldLedgerFile::HasCircle(std::size_t entry) const
{
    return FObservationIndex.HasCircle(entry);
}

} // namespace rawbridge
