// Point records (observations from the current station, with an offset
// measurement or stakeout deltas, and points with grid coordinates), the
// residuals of a resection, and notes.
#include <algorithm>
#include <cmath>

#include "formats/fieldledger/field_ledger_file.h"
#include "formats/fieldledger/names.h"
#include "formats/fieldledger/record_names.h"
#include "formats/fieldledger/xml_text.h"

namespace rawbridge {

using namespace fieldledger;

namespace {

// The tag name doubles as the start of the value: face '1' gives the text Face1 inside a Face
// element. Changing TagFace therefore changes the values as well as the tag.
std::string FaceText(char face)
{
    return std::string(TagFace) + face;
}

// UpperAscii(name) == upper, without a copy of the name.
bool SameUpperAscii(std::string_view name, std::string_view upper)
{
    // Equal lengths are settled first because the loop indexes both texts with one counter. Two
    // empty texts compare equal.
    if (name.size() != upper.size())
        return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        char c = name[i];
        // Only a to z are folded, and only on the name side. The second text must already be upper
        // case: "bs1" matches "BS1", but nothing matches an upper text of "bs1".
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
        if (c != upper[i])
            return false;
    }
    return true;
}

// Every Name line of an observation starts with its indentation and "<Name"
// (plain ASCII, which the conversion to UTF-8 keeps): the rest tells them
// apart, and is short enough to be kept without an allocation of its own.
std::string NameLineTail(std::string_view nameLine)
{
    // 12 blanks, the opening bracket and the 4 letters of Name make 17 characters. The rest keeps
    // the whole value and the end tag, so the keys of points 1 and 10 differ.
    constexpr std::size_t Start = 3 * 4 + 1 + TagName.size(); // at level 3
    // substr throws when its start lies beyond the end, so a line shorter than 17 characters is
    // cut at its own length and gives an empty key.
    return std::string(nameLine.substr(std::min(Start, nameLine.size())));
}

} // namespace

// Prepares the stakeout for the next observation only. Call it before that observation is opened:
// OpenObservation reads Active for the classification, CloseObservation writes the deltas, and
// AddStakeout then switches it off.
void TFieldLedgerFile::SetStakeout(std::string_view designName, double deltaNorth, double deltaEast,
                                   double deltaElevation)
{
    FStakeout.Active = true;
    FStakeout.DesignName = std::string(designName);
    // Emptied on each call, so a design code has to be set after this call to reach the record.
    FStakeout.DesignCode.clear();
    FStakeout.StakeoutMethod = std::string(ValueToThePoint);
    FStakeout.DeltaNorth = deltaNorth;
    FStakeout.DeltaEast = deltaEast;
    FStakeout.DeltaElevation = deltaElevation;
}

// Writes both the circle of an observation and, one level deeper, the raw measurement of an
// offset. The children follow the given level, and the element is closed again before returning.
void TFieldLedgerFile::AddCircle(int level, std::string_view tag, double horizontalCircle,
                                 double verticalCircle, double edmDistance, char face)
{
    OpenElement(level, tag);
    AddNumberElement(level + 1, TagHorizontalCircle, horizontalCircle, 8);
    AddNumberElement(level + 1, TagVerticalCircle, verticalCircle, 8);
    AddNumberElement(level + 1, TagEDMDistance, edmDistance, 8);
    AddElement(level + 1, TagFace, FaceText(face));
    // The three standard error elements go out with empty values, as this method receives no
    // figures for them.
    AddElement(level + 1, TagHorizontalCircleStandardError, "");
    AddElement(level + 1, TagVerticalCircleStandardError, "");
    AddElement(level + 1, TagEDMDistanceStandardError, "");
    CloseElement();
}

// Lookup side of the name index. FindObservationID makes its key from this line, OpenObservation
// from the one of BuildObservationNameLine. Both must give the same text after the indentation and
// tag name, or residuals find no observation.
std::string TFieldLedgerFile::ObservationNameLine(std::string_view pointName)
{
    return ElementLine(3, TagName, CleanText(pointName));
}

// Writes the part that plain and offset observations share and leaves the PointRecord element
// open. The caller may add further level 3 elements and must then call CloseObservation.
void TFieldLedgerFile::OpenObservation(std::string_view pointName, std::string_view code, char face,
                                       double horizontalCircle, double verticalCircle,
                                       double edmDistance, std::string_view timeStamp)
{
    // The record carries the observation's own time when it has one.
    SetTimeStamp(timeStamp);
    std::string_view classification = ValueNormal;
    // The backsight test comes first, so a staked out backsight point is classified BackSight. Its
    // Stakeout element is still written, since CloseObservation looks at Active alone.
    // FBackSightName has to be in upper case for a match.
    if (SameUpperAscii(pointName, FBackSightName))
        classification = ValueBackSight;
    else if (FStakeout.Active)
        classification = ValueStakeout;

    // Number and line are taken before NewRecordID and OpenElement run, so that they describe this
    // record's own start tag and not what follows it.
    const int number = FNextID;
    const std::size_t entry = FLineCount;
    OpenElement(2, TagPointRecord, AttrID, NewRecordID());
    // The Name line as it goes to the file is the one residuals look for.
    std::string converted;
    // The result is a view that may point into converted, so converted has to live until
    // RememberObservation has copied its key from the line.
    const std::string_view nameLine = BuildObservationNameLine(pointName, converted);
    EmitUtf8(nameLine);
    RememberObservation(number, entry, nameLine);
    AddCleanElement(3, TagCode, code);
    // NullValue marks a missing distance and is compared exactly, so callers must pass it on
    // unchanged. The EDMDistance element is written by AddCircle in either case.
    AddElement(3, TagMethod, edmDistance == NullValue ? ValueAngleOnly : ValueDirectReading);
    AddElement(3, TagSurveyMethod, ValueFix);
    AddElement(3, TagClassification, classification);
    AddElement(3, TagDeleted, ValueFalse);
    AddLine("");
    AddCircle(3, TagCircle, horizontalCircle, verticalCircle, edmDistance, face);
    // The three references are taken from the current state, so station, back bearing and target
    // must be set up before the observation is written.
    AddElement(3, TagStationID, RecordIDText(FStationID));
    AddElement(3, TagBackBearingID, RecordIDText(FBackBearingID));
    AddElement(3, TagTargetID, RecordIDText(FTargetID));
    AddNumberElement(3, TagPressure, FLastPressure, 3);
    AddNumberElement(3, TagTemperature, FLastTemperature, 8);
}

// The stakeout belongs inside the point record, so it is written before the element that
// OpenObservation left open is closed.
void TFieldLedgerFile::CloseObservation()
{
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
    AddNumberElement(5, TagDeltaNorth, FStakeout.DeltaNorth, 8);
    AddNumberElement(5, TagDeltaEast, FStakeout.DeltaEast, 8);
    AddNumberElement(5, TagDeltaElevation, FStakeout.DeltaElevation, 8);
    CloseElement();
    CloseElement();
    // Used up by this observation. Left active, it would give the next one the same deltas and
    // possibly the Stakeout classification.
    FStakeout.Active = false;
}

// The plain circle values go into the record's own Circle, the raw ones into RawObservation under
// DistanceOffset. The file version decides how the offsets are expressed.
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
    // From version 4.0 on, all three offsets are written with their signs, zeros included.
    if (FFileVersion >= 4.0) {
        OpenElement(3, TagDistanceOffset);
        AddCircle(4, TagRawObservation, rawHorizontalCircle, rawVerticalCircle, rawEDMDistance,
                  face);
        AddNumberElement(4, TagLeftRightOffset, rightOffset, 8);
        AddNumberElement(4, TagInOutOffset, outOffset, 8);
        AddNumberElement(4, TagDownUpOffset, upOffset, 8);
        CloseElement();
    } else if (upOffset == 0.0 && !(rightOffset != 0.0 && outOffset != 0.0)) {
        // The older form holds one horizontal offset only, as a direction
        // and a distance.
        std::string_view direction;
        // A right offset of -0.25 becomes Left and 0.25, an out offset of 0.3 becomes Out and 0.3.
        // With all offsets zero the second branch gives Out and 0.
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
        AddNumberElement(4, TagDistance, distance, 8);
        CloseElement();
    }
    // Reached on every path: below 4.0, an offset with a height part or two horizontal parts gets
    // no DistanceOffset, but its record is still completed.
    CloseObservation();
}

// These records are not passed to RememberObservation, so no residual can refer to them and
// HasCircle answers false for their start lines.
void TFieldLedgerFile::AddPointCoordinates(std::string_view pointName, std::string_view code,
                                           int methodKind, double north, double east,
                                           double elevation)
{
    OpenElement(2, TagPointRecord, AttrID, NewRecordID());
    AddCleanElement(3, TagName, pointName);
    AddCleanElement(3, TagCode, code);
    if (methodKind == 0)
        AddElement(3, TagMethod, ValueCoordinates);
    else if (methodKind == 1)
        AddElement(3, TagMethod, ValueResection);
    // A methodKind other than 0 or 1 leaves the record without a Method element.
    AddElement(3, TagSurveyMethod, ValueKeyedIn);
    AddElement(3, TagClassification, ValueNormal);
    AddElement(3, TagDeleted, ValueFalse);
    AddLine("");
    OpenElement(3, TagGrid);
    AddNumberElement(4, TagNorth, north, 4);
    AddNumberElement(4, TagEast, east, 4);
    AddNumberElement(4, TagElevation, elevation, 4);
    CloseElement();
    if (FResectionErrors.Active) {
        OpenElement(3, TagResectionStandardErrors);
        AddNumberElement(4, TagNorthStandardError, FResectionErrors.NorthStandardError, 4);
        AddNumberElement(4, TagEastStandardError, FResectionErrors.EastStandardError, 4);
        AddNumberElement(4, TagElevationStandardError, FResectionErrors.ElevationStandardError, 4);
        CloseElement();
        // The errors belong to one point. Without this reset, the next plain coordinate record
        // would repeat them.
        FResectionErrors.Active = false;
    }
    CloseElement();
    AddLine("");
}

// Hands the standard errors over through FResectionErrors, which AddPointCoordinates writes after
// the grid and then switches off.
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
    AddCleanElement(4, TagNote, text);
    CloseElement();
    CloseElement();
    AddLine("");
}

// Leaves the element open for the residual records. EndStationResiduals has to close it.
void TFieldLedgerFile::BeginStationResiduals()
{
    OpenElement(2, TagStationResiduals, AttrID, NewRecordID());
    // The count restarts with each element because FindObservationID uses it as the position from
    // which to search the setup's observations.
    FResidualCount = 0;
}

void TFieldLedgerFile::AddResidualsRecord(std::string_view pointName, double deltaNorth,
                                          double deltaEast, double deltaElevation,
                                          double horizontalCircle, double verticalCircle,
                                          double slopeDistance)
{
    OpenElement(3, TagResidualsRecord);
    // Counted before the lookup and also when that finds nothing. After a failed first residual,
    // the second still searches from the second observation on.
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
    AddNumberElement(5, TagResidualDeltaNorth, deltaNorth, 8);
    AddNumberElement(5, TagResidualDeltaEast, deltaEast, 8);
    AddNumberElement(5, TagResidualDeltaElevation, deltaElevation, 8);
    CloseElement();
    AddLine("");
    OpenElement(4, TagAngleResidual);
    AddNumberElement(5, TagHorizontalCircle, horizontalCircle, 10);
    AddNumberElement(5, TagVerticalCircle, verticalCircle, 10);
    AddNumberElement(5, TagSlopeDistance, slopeDistance, 10);
    CloseElement();
    // Ends the ResidualsRecord; the call before it ended the AngleResidual.
    CloseElement();
    AddLine("");
}

void TFieldLedgerFile::EndStationResiduals()
{
    CloseElement();
    AddLine("");
}

// The map holds positions in FObservations, so the two must be emptied together. Observations of
// the previous setup can no longer be found afterwards.
void TFieldLedgerFile::StartSetup()
{
    FSetupStarted = true;
    FObservations.clear();
    // A fresh map rather than clear(), which would go over all the buckets of
    // the largest setup so far at every small one after it.
    FObservationsByName = {};
}

// The position is the list size before the append, so the map entry has to be made first.
// Appending keeps both the positions of a name and the Entry values ascending, which the binary
// searches below depend on.
void TFieldLedgerFile::RememberObservation(int number, std::size_t entry, std::string_view nameLine)
{
    FObservationsByName[NameLineTail(nameLine)].push_back(
        static_cast<std::uint32_t>(FObservations.size()));
    FObservations.push_back(SetupObservation{number, entry});
}

std::string TFieldLedgerFile::FindObservationID(std::string_view pointName) const
{
    // An observation counts only once eight lines follow its start tag. Its
    // own record is longer than that, and a residual is never written inside
    // one, so every remembered observation counts.
    if (!FSetupStarted)
        return {};
    auto named = FObservationsByName.find(NameLineTail(ObservationNameLine(pointName)));
    if (named == FObservationsByName.end())
        return {};
    const std::vector<std::uint32_t> &positions = named->second;
    // Turns the 1-based count into a 0-based position: the third residual gives 2, and counts of 0
    // and 1 both give 0.
    const auto nth = static_cast<std::uint32_t>(FResidualCount > 1 ? FResidualCount - 1 : 0);
    // Takes the first observation of this name at or after that position. With positions 0 and 4,
    // the third residual (2) takes 4, while the sixth (5) finds none.
    auto at = std::lower_bound(positions.begin(), positions.end(), nth);
    if (at == positions.end())
        return {};
    return RecordIDText(FObservations[*at].Number);
}

// An observation is remembered right after its Name line, so this is already true before its
// Circle lines are written. Start lines from earlier setups give false.
bool TFieldLedgerFile::HasCircle(std::size_t entry) const
{
    // lower_bound yields the first entry not below the one asked for, hence the equality test
    // after it.
    auto at = std::lower_bound(
        FObservations.begin(), FObservations.end(), entry,
        [](const SetupObservation &observation, std::size_t e) { return observation.Entry < e; });
    return at != FObservations.end() && at->Entry == entry;
}

} // namespace rawbridge
