#include "writer/write_raw_data.h"

#include "formats/dc/dc_emitter.h"
#include "formats/fieldledger/fieldledger_emitter.h"
#include "formats/kel/kel_emitter.h"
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
    std::string d(dir);
    if (!d.empty() && (d.back() == '\\' || d.back() == '/') &&
        !(d.size() >= 2 && d[d.size() - 2] == ':'))
        d.pop_back();
    return d;
}

// The one table of formats: the format code picks the emitter.
std::unique_ptr<RecordEmitter> MakeEmitter(const WriterState &state, LineSink &lines,
                                           double fileVersion, double productVersion)
{
    switch (state.Format) {
    case 1: return MakeKelEmitter(state, lines);
    case 2: return MakeDcEmitter(state, lines);
    case 3: return MakeFieldLedgerEmitter(state, lines, fileVersion, productVersion);
    default: return nullptr;
    }
}

// Names keep 16 bytes and derivation codes 2, whatever the caller passed:
// the cut of TruncateMbcs, as a view of the caller's text.
std::string_view Name16(std::string_view name)
{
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
    if ((n && e && z) || (hc && vc && sd))
        return 4;
    if (n && e && !z)
        return 3;
    if ((z && !n && !e) || (vc && sd && !hc))
        return 2;
    return 1;
}

// Fills obs in place with views of the arguments.
const ObservationValues &FillObservation(ObservationValues &obs, std::string_view stationName,
                                         std::string_view pointName, std::string_view code,
                                         double slopeDistance, double verticalAngle,
                                         double horizontalAngle, char face,
                                         std::string_view timeStamp)
{
    obs.StationName = Name16(stationName);
    obs.PointName = Name16(pointName);
    obs.Code = code;
    obs.SlopeDistance = slopeDistance;
    obs.VerticalAngle = verticalAngle;
    obs.HorizontalAngle = horizontalAngle;
    obs.Face = face;
    obs.TimeStamp = timeStamp;
    return obs;
}

} // namespace

TWriteRawData::TWriteRawData(unsigned char format, double fileVersion, double productVersion,
                             LineSink &lines, const std::string &outputFileName,
                             EmitterThreading threading)
    : FOutputFileName(outputFileName)
{
    FState.Format = format;
    if (threading == EmitterThreading::Own && format >= 1 && format <= 3) {
        auto thread = std::make_unique<EmitterThread>(FState);
        thread->Start(MakeEmitter(thread->ReplayState(), lines, fileVersion, productVersion));
        FOwnedEmitter = std::move(thread);
    } else {
        FOwnedEmitter = MakeEmitter(FState, lines, fileVersion, productVersion);
    }
    FEmitter = FOwnedEmitter.get();
}

TWriteRawData::TWriteRawData(RecordEmitter &emitter, const std::string &outputFileName)
    : FOutputFileName(outputFileName), FEmitter(&emitter)
{
}

TWriteRawData::~TWriteRawData() = default;

bool TWriteRawData::SelectOutputFile(std::string &outputName, std::string_view inputName,
                                     std::string_view initialDir)
{
    if (!FOutputFileName.empty()) {
        outputName = FOutputFileName;
        return true;
    }
    platform::SaveRequest request;
    request.Title = SaveTitle;
    request.Filter = SaveFilter;
    request.DefaultExt = SaveDefaultExt;
    request.ProposedName = std::string(inputName.substr(0, inputName.find('.'))) + ".dc";
    request.InitialDir = WithoutTrailingDelimiter(initialDir);
    std::string chosen;
    if (!platform::ShowSaveDialog(request, chosen))
        return false;
    outputName = chosen;
    return true;
}

void TWriteRawData::WriteHeaderRecord(std::string_view dateTime, int angleUnit, int distanceUnit,
                                      int pressureUnit, int temperatureUnit, bool northEastOrder,
                                      bool headerFlag)
{
    // A unit code out of range leaves the one the job had.
    if (angleUnit >= 0 && angleUnit <= 2)
        FState.AngleUnit = static_cast<unsigned char>(angleUnit);
    if (distanceUnit >= 0 && distanceUnit <= 2)
        FState.DistanceUnit = static_cast<unsigned char>(distanceUnit);
    if (pressureUnit >= 0 && pressureUnit <= 2)
        FState.PressureUnit = static_cast<unsigned char>(pressureUnit);
    if (temperatureUnit >= 0 && temperatureUnit <= 1)
        FState.TemperatureUnit = static_cast<unsigned char>(temperatureUnit);
    FState.NorthEastOrder = northEastOrder;
    if (FEmitter)
        FEmitter->HeaderRecord(Name16(dateTime), angleUnit, distanceUnit, pressureUnit,
                               temperatureUnit, northEastOrder, headerFlag);
}

void TWriteRawData::WriteJobRecord(std::string_view jobName, bool atmosCorrection,
                                   bool curvRefCorrection, bool jobFlag3,
                                   std::string_view timeStamp)
{
    // Only the KEL header block shows the two correction flags.
    if (FState.Format == 1) {
        FState.AtmosCorrection = atmosCorrection;
        FState.CurvRefCorrection = curvRefCorrection;
    }
    if (FEmitter)
        FEmitter->JobRecord(Name16(jobName), atmosCorrection, curvRefCorrection, jobFlag3,
                            timeStamp);
}

void TWriteRawData::WriteScaleFactor(double scale)
{
    // Also keeps out an absent scale (NullValue) and a NaN.
    if (!(scale >= 0.5 && scale <= 2.0))
        return;
    if (FEmitter)
        FEmitter->ScaleFactor(scale);
}

void TWriteRawData::WriteInstrumentRecord(std::string_view instrumentName,
                                          std::string_view serialNumber,
                                          std::string_view softwareVersion, std::string_view,
                                          std::string_view, double auxDistance, double prismOffset,
                                          double prismConstant, double refractiveIndex,
                                          double carrierWavelength)
{
    // The XML job keeps its prism offset in metres.
    if (FState.Format == 3)
        SetPrismConstants(prismConstant, DistanceToMetres(prismOffset, FState.DistanceUnit));
    if (FEmitter)
        FEmitter->InstrumentRecord(Name16(instrumentName), Name16(serialNumber),
                                   Name16(softwareVersion), auxDistance, prismOffset, prismConstant,
                                   refractiveIndex, carrierWavelength);
    // Later target records and KEL observations carry this constant.
    if (prismConstant != NullValue)
        FState.PrismConstant = prismConstant;
}

void TWriteRawData::WriteTargetHeight(double height)
{
    if (height == NullValue || height == FState.LastTargetHeight)
        return;
    WriteTargetRecord(height);
    FState.LastTargetHeight = height;
}

void TWriteRawData::WriteTargetRecord(double height)
{
    if (FEmitter)
        FEmitter->TargetRecord(height);
}

void TWriteRawData::SetPrismConstants(double prismConstant, double prismOffset)
{
    if (prismConstant != NullValue && prismConstant != FState.PrismConstant) {
        FState.PrismConstant = prismConstant;
        // A DC file states the new constant at once, with the height in force
        // (blank when no height was written yet).
        if (FState.Format == 2)
            WriteTargetRecord(FState.LastTargetHeight);
    }
    if (prismOffset != NullValue && prismOffset != FState.PrismOffset)
        FState.PrismOffset = prismOffset;
}

void TWriteRawData::WriteStationRecord(std::string &stationName, std::string_view code,
                                       std::string_view derivation, double instrumentHeight,
                                       double east, double north, double elevation)
{
    FResidualLines.clear();
    stationName.resize(Name16(stationName).size());
    // The caller keeps the name it was given here, so that the observations
    // of this setup carry "STN1" as well.
    if (TrimView(stationName).empty())
        stationName = "STN1";
    if (FEmitter)
        FEmitter->StationRecord(stationName, code, Derivation2(derivation), instrumentHeight, east,
                                north, elevation);
}

void TWriteRawData::WriteNote(std::string_view text)
{
    if (FEmitter)
        FEmitter->Note(text);
}

void TWriteRawData::WriteObservation(std::string_view stationName, std::string_view pointName,
                                     std::string_view code, double slopeDistance,
                                     double verticalAngle, double horizontalAngle, char face,
                                     std::string_view timeStamp)
{
    if (FEmitter)
        FEmitter->Observation(FillObservation(FObservation, stationName, pointName, code,
                                              slopeDistance, verticalAngle, horizontalAngle, face,
                                              timeStamp));
}

void TWriteRawData::WriteStakeoutObservation(
    std::string_view stationName, std::string_view pointName, std::string_view code,
    double slopeDistance, double verticalAngle, double horizontalAngle, char face,
    std::string_view timeStamp, std::string_view designName, double deltaNorth, double deltaEast,
    double deltaElevation, std::string_view stakeoutText)
{
    if (FEmitter)
        FEmitter->StakeoutObservation(
            FillObservation(FObservation, stationName, pointName, code, slopeDistance,
                            verticalAngle, horizontalAngle, face, timeStamp),
            StakeoutValues{designName, deltaNorth, deltaEast, deltaElevation, stakeoutText});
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
            FillObservation(FObservation, stationName, pointName, code, slopeDistance,
                            verticalAngle, horizontalAngle, face, timeStamp),
            OffsetValues{offsetSlopeDistance, offsetVerticalAngle, offsetHorizontalAngle,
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
    if (FEmitter)
        FEmitter->PointRecordWithErrors(
            PointValues{Name16(pointName), code, Derivation2(derivation), east, north, elevation},
            eastStdError, northStdError, elevationStdError);
}

void TWriteRawData::WriteBacksightRecord(std::string_view stationName,
                                         std::string_view backsightName,
                                         std::string_view derivation, double horizontalCircle,
                                         double azimuth)
{
    if (FEmitter)
        FEmitter->BacksightRecord(Name16(stationName), Name16(backsightName),
                                  Derivation2(derivation), horizontalCircle, azimuth);
}

void TWriteRawData::WriteAtmosphereRecord(double pressure, double temperature)
{
    if (FEmitter)
        FEmitter->AtmosphereRecord(pressure, temperature);
}

void TWriteRawData::AddResectionResidual(std::string_view pointName, double deltaNorth,
                                         double deltaEast, double deltaElevation,
                                         double horizontalCircleResidual,
                                         double verticalCircleResidual,
                                         double slopeDistanceResidual)
{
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
    if (FEmitter) {
        FEmitter->BeginStationResiduals();
        for (ResectionResidual &residual : FResidualLines) {
            residual.ResidualKind = ResidualKindOf(residual);
            FEmitter->Residual(residual);
        }
        FEmitter->EndStationResiduals();
    }
    FResidualLines.clear();
}

void TWriteRawData::SetFieldLedgerTimeStamp(std::string_view text)
{
    if (FEmitter)
        FEmitter->SetFieldLedgerTimeStamp(text);
}

void TWriteRawData::FinishOutput()
{
    if (FEmitter)
        FEmitter->FinishOutput();
}

} // namespace rawbridge
