/*
 * Turns the caller's survey values into records and passes each, within the call, to the matching
 * method of one emitter, reached through FEmitter whichever constructor set it. Names are cut to
 * length on the way, and the last target height, prism constant and prism offset are remembered
 * for later records, so the order of calls shapes the output. Resection residuals are the
 * exception: they gather in a list that goes out as one record. FinishOutput comes last. With a
 * null emitter the calls still update this state but write nothing.
 */
#include "writer/write_raw_data.h"

#include "platform/dialogs.h"
#include "util/line_sink.h"
#include "util/number.h"
#include "util/text.h"
#include "writer/emitter_thread.h"

namespace rawbridge {

namespace {

const char *const SaveFilter = "DC files (*.dc)|*.dc";
const char *const SaveTitle = "SDR33 File to Save";
const char *const SaveDefaultExt = "*.dc";

// A trailing path delimiter goes, unless it follows a drive colon ("C:\").
std::string WithoutTrailingDelimiter(std::string_view dir)
{
    // Just one delimiter goes: "D:\Jobs\" becomes "D:\Jobs", while "C:\" stays, since "C:" alone
    // means the current directory of that drive.
    std::string d(dir);
    if (!d.empty() && (d.back() == '\\' || d.back() == '/') &&
        !(d.size() >= 2 && d[d.size() - 2] == ':'))
        d.pop_back();
    return d;
}

// Names keep 16 bytes and derivation codes 2, whatever the caller passed:
// the cut of TruncateMbcs, as a view of the caller's text.
std::string_view Name16(std::string_view name)
{
    // The view holds only as long as the caller's text. That is enough for the emitter call it is
    // made for: an EmitterThread copies the text into its batch before it returns.
    return TruncatedView(name, 16);
}

std::string_view Derivation2(std::string_view derivation)
{
    return TruncatedView(derivation, 2);
}

// A residual value as its 10-decimal text would give it back: the rounding
// every format sees. A value that cannot be written is absent.
double RoundedResidual(double value)
{
    if (value == NullValue)
        return NullValue;
    // For example, 0.12345678904 becomes 0.123456789, so the value kept here equals the one a
    // reader of the text would get.
    return FixedReadBack(value, 10);
}

bool Present(double value)
{
    return value != NullValue;
}

// Which of the six values a residual carries tells its kind; the first rule
// that holds wins.
int ResidualKindOf(const ResectionResidual &r)
{
    bool n = Present(r.DeltaNorth), e = Present(r.DeltaEast), z = Present(r.DeltaElevation);
    bool hc = Present(r.HorizontalCircleResidual), vc = Present(r.VerticalCircleResidual),
         sd = Present(r.SlopeDistanceResidual);
    // A residual with north, east and elevation is kind 4; without elevation it is 3. Elevation
    // alone gives 2, as do vertical circle and distance without the horizontal circle. The order
    // matters where both groups are present: north and east together with all three measured
    // residuals give 4, not 3. What no rule catches, such as a horizontal circle alone, is 1.
    if ((n && e && z) || (hc && vc && sd))
        return 4;
    if (n && e && !z)
        return 3;
    if ((z && !n && !e) || (vc && sd && !hc))
        return 2;
    return 1;
}

} // namespace

TWriteRawData::TWriteRawData(std::unique_ptr<RecordEmitter> emitter, bool keepsTimeStamps,
                             const std::string &outputFileName, EmitterThreading threading)
    : FOutputFileName(outputFileName), FKeepsTimeStamps(keepsTimeStamps)
{
    // A null emitter gets no thread, so FEmitter stays null and the checks in the write methods
    // hold. With a thread, an emitter's exception surfaces in a later write call or in
    // FinishOutput, not in the call whose record caused it.
    if (emitter && threading == EmitterThreading::Own) {
        auto thread = std::make_unique<EmitterThread>();
        thread->Start(std::move(emitter));
        FOwnedEmitter = std::move(thread);
    } else {
        FOwnedEmitter = std::move(emitter);
    }
    FEmitter = FOwnedEmitter.get();
}

// FOwnedEmitter stays empty here: the caller keeps ownership, and the emitter must outlive this
// object.
TWriteRawData::TWriteRawData(RecordEmitter &emitter, bool keepsTimeStamps)
    : FKeepsTimeStamps(keepsTimeStamps), FEmitter(&emitter)
{
}

// With an emitter on its own thread, destruction stops that thread without replaying batches still
// queued or being filled. FinishOutput has to run first for the last records to be written.
TWriteRawData::~TWriteRawData() = default;

bool TWriteRawData::SelectOutputFile(std::string &outputName, std::string_view inputName,
                                     std::string_view initialDir)
{
    // A name given at construction wins, and no dialog is shown.
    if (!FOutputFileName.empty()) {
        outputName = FOutputFileName;
        return true;
    }
    platform::SaveRequest request;
    request.Title = SaveTitle;
    request.Filter = SaveFilter;
    request.DefaultExt = SaveDefaultExt;
    // The name is cut at its first dot, not its last: "site.v2.raw" proposes "site.dc". Without a
    // dot, find gives npos and substr keeps the whole name.
    request.ProposedName = std::string(inputName.substr(0, inputName.find('.'))) + ".dc";
    request.InitialDir = WithoutTrailingDelimiter(initialDir);
    std::string chosen;
    if (!platform::ShowSaveDialog(request, chosen))
        return false;
    outputName = chosen;
    return true;
}

void TWriteRawData::WriteHeaderRecord(std::string_view dateTime, const JobUnits &units,
                                      bool northEastOrder, bool headerFlag, std::string_view zeroVa)
{
    if (FEmitter)
        FEmitter->HeaderRecord(
            HeaderValues{Name16(dateTime), units, northEastOrder, headerFlag, zeroVa});
}

void TWriteRawData::WriteJobRecord(std::string_view jobName, bool atmosCorrection,
                                   bool curvRefCorrection, bool jobFlag3,
                                   std::string_view timeStamp)
{
    if (FEmitter)
        FEmitter->JobRecord(
            JobValues{Name16(jobName), atmosCorrection, curvRefCorrection, jobFlag3, timeStamp});
}

// Both bounds are accepted: 0.5 and 2.0 are written, while 0.49 is dropped without a record or an
// error.
void TWriteRawData::WriteScaleFactor(double scale)
{
    // Also keeps out an absent scale (NullValue) and a NaN.
    if (!(scale >= 0.5 && scale <= 2.0))
        return;
    if (FEmitter)
        FEmitter->ScaleFactor(ScaleValues{scale});
}

void TWriteRawData::WriteInstrumentRecord(std::string_view instrumentName,
                                          std::string_view serialNumber,
                                          std::string_view softwareVersion, std::string_view,
                                          std::string_view, double auxDistance, double prismOffset,
                                          double prismConstant, double refractiveIndex,
                                          double carrierWavelength)
{
    // The two unnamed texts are ignored. The prism offset goes out with this record only;
    // FPrismOffset, which target records use, is left as it was.
    if (FEmitter)
        FEmitter->InstrumentRecord(InstrumentValues{
            Name16(instrumentName), Name16(serialNumber), Name16(softwareVersion), auxDistance,
            prismOffset, prismConstant, refractiveIndex, carrierWavelength});
    // Later target records and observations carry this constant.
    if (prismConstant != NullValue)
        FPrismConstant = prismConstant;
}

TargetValues TWriteRawData::Target(double height) const
{
    return TargetValues{height, FPrismConstant, FPrismOffset};
}

// After a height of 1.5, another 1.5 writes nothing and 1.6 writes a record. Observations take the
// remembered height, so a new height must be set before the observations made with it.
void TWriteRawData::WriteTargetHeight(double height)
{
    if (height == NullValue || height == FLastTargetHeight)
        return;
    if (FEmitter)
        FEmitter->TargetRecord(Target(height));
    // Remembered only after the emitter returned: if it throws, the same height is not taken for a
    // repeat next time.
    FLastTargetHeight = height;
}

void TWriteRawData::SetPrismConstants(double prismConstant, double prismOffset)
{
    const bool changed = prismConstant != NullValue && prismConstant != FPrismConstant;
    if (changed)
        FPrismConstant = prismConstant;
    // The target record of a new constant still has the earlier offset.
    const TargetValues target = Target(FLastTargetHeight);
    // This must stay below the making of target. Going from constant -30 and offset 0 to -34 and
    // 5, target carries -34 and 0, and later target records carry -34 and 5.
    if (prismOffset != NullValue && prismOffset != FPrismOffset)
        FPrismOffset = prismOffset;
    // The call is made even if nothing changed, and the two arguments go on as given, NullValue
    // included; the flag tells the emitter whether the constant is new.
    if (FEmitter)
        FEmitter->PrismConstants(PrismValues{prismConstant, prismOffset, changed, target});
}

void TWriteRawData::WriteStationRecord(std::string &stationName, std::string_view code,
                                       std::string_view derivation, double instrumentHeight,
                                       double east, double north, double elevation)
{
    // Residuals added but not yet written are dropped here, so those of a setup must be added
    // after its station record.
    FResidualLines.clear();
    // This shortens the caller's own string, which works because the cut only takes bytes off the
    // end. The trimming below serves the test alone: a name with blanks around it keeps them.
    stationName.resize(Name16(stationName).size());
    // The caller keeps the name it was given here, so that the observations
    // of this setup carry "STN1" as well.
    if (TrimView(stationName).empty())
        stationName = "STN1";
    if (FEmitter)
        FEmitter->StationRecord(StationValues{stationName, code, Derivation2(derivation),
                                              instrumentHeight, east, north, elevation});
}

void TWriteRawData::WriteNote(std::string_view text, bool ofOffsetObservation)
{
    if (FEmitter)
        FEmitter->Note(NoteValues{text, ofOffsetObservation});
}

// The part that plain, stakeout and offset observations share. Height and prism constant are read
// at the time of the call, so later changes do not reach observations already handed over.
ObservationValues TWriteRawData::Observation(std::string_view stationName,
                                             std::string_view pointName, std::string_view code,
                                             double slopeDistance, double verticalAngle,
                                             double horizontalAngle, char face,
                                             std::string_view timeStamp) const
{
    return ObservationValues{Name16(stationName), Name16(pointName), code, slopeDistance,
                             verticalAngle,       horizontalAngle,   face, timeStamp,
                             FLastTargetHeight,   FPrismConstant};
}

void TWriteRawData::WriteObservation(std::string_view stationName, std::string_view pointName,
                                     std::string_view code, double slopeDistance,
                                     double verticalAngle, double horizontalAngle, char face,
                                     std::string_view timeStamp)
{
    if (FEmitter)
        FEmitter->Observation(Observation(stationName, pointName, code, slopeDistance,
                                          verticalAngle, horizontalAngle, face, timeStamp));
}

void TWriteRawData::WriteStakeoutObservation(
    std::string_view stationName, std::string_view pointName, std::string_view code,
    double slopeDistance, double verticalAngle, double horizontalAngle, char face,
    std::string_view timeStamp, std::string_view designName, double deltaNorth, double deltaEast,
    double deltaElevation, std::string_view stakeoutText)
{
    if (FEmitter)
        FEmitter->StakeoutObservation(
            StakeoutValues{Observation(stationName, pointName, code, slopeDistance, verticalAngle,
                                       horizontalAngle, face, timeStamp),
                           designName, deltaNorth, deltaEast, deltaElevation, stakeoutText});
}

void TWriteRawData::WriteOffsetObservation(std::string_view stationName, std::string_view pointName,
                                           std::string_view code, double slopeDistance,
                                           double verticalAngle, double horizontalAngle, char face,
                                           std::string_view timeStamp, double offsetSlopeDistance,
                                           double offsetVerticalAngle, double offsetHorizontalAngle,
                                           double rightOffset, double outOffset, double upOffset)
{
    if (FEmitter)
        FEmitter->OffsetObservation(
            OffsetObservationValues{Observation(stationName, pointName, code, slopeDistance,
                                                verticalAngle, horizontalAngle, face, timeStamp),
                                    offsetSlopeDistance, offsetVerticalAngle, offsetHorizontalAngle,
                                    rightOffset, outOffset, upOffset});
}

void TWriteRawData::WritePointRecord(std::string_view pointName, std::string_view code,
                                     std::string_view derivation, double east, double north,
                                     double elevation)
{
    if (FEmitter)
        FEmitter->PointRecord(
            PointValues{Name16(pointName), code, Derivation2(derivation), east, north, elevation});
}

void TWriteRawData::WritePointRecordWithErrors(std::string_view pointName, std::string_view code,
                                               std::string_view derivation, double east,
                                               double north, double elevation, double eastStdError,
                                               double northStdError, double elevationStdError)
{
    // The true marks the three standard errors after it as given; WritePointRecord leaves these
    // last four members out.
    if (FEmitter)
        FEmitter->PointRecord(PointValues{Name16(pointName), code, Derivation2(derivation), east,
                                          north, elevation, true, eastStdError, northStdError,
                                          elevationStdError});
}

void TWriteRawData::WriteBacksightRecord(std::string_view stationName,
                                         std::string_view backsightName,
                                         std::string_view derivation, double horizontalCircle,
                                         double azimuth)
{
    if (FEmitter)
        FEmitter->BacksightRecord(BacksightValues{Name16(stationName), Name16(backsightName),
                                                  Derivation2(derivation), horizontalCircle,
                                                  azimuth});
}

void TWriteRawData::WriteAtmosphereRecord(double pressure, double temperature)
{
    if (FEmitter)
        FEmitter->AtmosphereRecord(AtmosphereValues{pressure, temperature});
}

void TWriteRawData::AddResectionResidual(std::string_view pointName, double deltaNorth,
                                         double deltaEast, double deltaElevation,
                                         double horizontalCircleResidual,
                                         double verticalCircleResidual,
                                         double slopeDistanceResidual)
{
    // The cut comes before the trim, so leading blanks count towards the 16 bytes: four blanks and
    // 14 letters leave 12 letters. The name is copied because the list outlives the caller's text.
    std::string name(TrimView(Name16(pointName)));
    if (name.empty())
        return;
    // The kind is settled when the residuals are written.
    FResidualLines.push_back(ResectionResidual{
        name, 0, RoundedResidual(deltaNorth), RoundedResidual(deltaEast),
        RoundedResidual(deltaElevation), RoundedResidual(horizontalCircleResidual),
        RoundedResidual(verticalCircleResidual), RoundedResidual(slopeDistanceResidual)});
}

void TWriteRawData::WriteResectionResiduals(bool)
{
    // The kind is judged on the rounded values: if north and east are present but the elevation
    // could not be written, it counts as absent and the kind is 3.
    for (ResectionResidual &residual : FResidualLines)
        residual.ResidualKind = ResidualKindOf(residual);
    if (FEmitter)
        FEmitter->StationResiduals(ResidualsValues{FResidualLines});
    // The record refers to this list without owning it, so an emitter that needs the residuals
    // later must copy them during the call, as EmitterThread does.
    FResidualLines.clear();
}

void TWriteRawData::SetJobTimeStamp(std::string_view text)
{
    if (FEmitter)
        FEmitter->JobTimeStamp(TimeStampValues{text});
}

// With an emitter on its own thread this blocks until every batch is done, and raises a failure
// from there.
void TWriteRawData::FinishOutput()
{
    if (FEmitter)
        FEmitter->FinishOutput();
}

} // namespace rawbridge
