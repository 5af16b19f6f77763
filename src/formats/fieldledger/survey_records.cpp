// The survey records of the XML job, as the writer hands them over: values
// in the job's units, turned here into what the format holds. Every angle is
// in degrees and every length in metres, also the target height, the
// stakeout deltas and the offset measurement, so that one file never mixes
// units.
#include <cmath>

#include "formats/fieldledger/fieldledger_emitter.h"
#include "formats/fieldledger/names.h"
#include "util/text.h"
#include "writer/write_raw_data.h"

namespace rawbridge {

namespace {

// What the raw data has no field for: every station a fixed-scale setup of
// scale 1 or a standard resection, every point keyed in or resected.
constexpr int FixedScale = 0;
constexpr double StationScaleFactor = 1.0;
constexpr int StationSetup = 0;
constexpr int StandardResection = 2;
constexpr int KeyedInCoordinates = 0;
constexpr int ResectionCoordinates = 1;
constexpr double DegreesInCircle = 360.0;

// An orientation in the range 0 to 360, as whole circles added or taken away
// one at a time would leave it: exactly 360 stays 360.
double NormalizeDegrees(double angle)
{
    if (!std::isfinite(angle))
        return angle;
    if (angle < 0) {
        double r = std::fmod(angle, DegreesInCircle);
        return r == 0.0 ? 0.0 : r + DegreesInCircle;
    }
    if (angle > DegreesInCircle) {
        double r = std::fmod(angle, DegreesInCircle);
        return r == 0.0 ? DegreesInCircle : r;
    }
    return angle;
}

// The station of a resection is a standard resection; any other is a setup.
bool IsResection(std::string_view derivation)
{
    return derivation == "RS";
}

} // namespace

void FieldLedgerEmitter::InstrumentRecord(const InstrumentValues &instrument)
{
    // The instrument type names the maker: the model stays in the raw data.
    Document().AddInstrumentRecord(fieldledger::InstrumentType, instrument.RefractiveIndex,
                                   instrument.CarrierWavelength);
    // The job keeps its prism offset in metres.
    if (instrument.PrismOffset != NullValue)
        FPrismOffset = Metres(instrument.PrismOffset);
}

void FieldLedgerEmitter::TargetRecord(const TargetValues &target)
{
    Document().AddTargetRecord(target.PrismConstant / 1000.0, FPrismOffset, Metres(target.Height));
}

// A new constant reaches the later target records; it makes no record here.
void FieldLedgerEmitter::PrismConstants(const PrismValues &prism)
{
    if (prism.GivenOffset != NullValue)
        FPrismOffset = prism.GivenOffset;
}

void FieldLedgerEmitter::StationRecord(const StationValues &station)
{
    Document().AddStationRecord(Trim(station.Name), FixedScale, Metres(station.InstrumentHeight),
                                StationScaleFactor,
                                IsResection(station.Derivation) ? StandardResection : StationSetup);
}

bool FieldLedgerEmitter::HoldsLastOffsets() const
{
    if (FSettings.ProductVersion < fieldledger::NewestProductVersion)
        return false;
    if (FSettings.FileVersion == fieldledger::NewestFileVersion)
        return true;
    // The older document form keeps only a sideways or an along-the-line
    // offset, and no vertical one.
    return FSettings.FileVersion == fieldledger::OlderFileVersion && FLastUp == 0.0 &&
           !(FLastRight != 0.0 && FLastOut != 0.0);
}

void FieldLedgerEmitter::Note(const NoteValues &note)
{
    if (note.OfOffsetObservation && HoldsLastOffsets())
        return;
    Document().AddNoteRecord(note.Text);
}

void FieldLedgerEmitter::Observation(const ObservationValues &obs)
{
    Document().AddObservation(Trim(obs.PointName), Trim(obs.Code), obs.Face,
                              Degrees(obs.HorizontalAngle), Degrees(obs.VerticalAngle),
                              Metres(obs.SlopeDistance), obs.TimeStamp);
}

void FieldLedgerEmitter::StakeoutObservation(const StakeoutValues &stakeout)
{
    Document().SetStakeout(stakeout.DesignName, Metres(stakeout.DeltaNorth),
                           Metres(stakeout.DeltaEast), Metres(stakeout.DeltaElevation));
    Observation(stakeout.Observation);
}

void FieldLedgerEmitter::OffsetObservation(const OffsetObservationValues &offset)
{
    const ObservationValues &obs = offset.Observation;
    FLastRight = offset.Right;
    FLastOut = offset.Out;
    FLastUp = offset.Up;
    Document().AddOffsetObservation(
        Trim(obs.PointName), Trim(obs.Code), obs.Face, Degrees(obs.HorizontalAngle),
        Degrees(obs.VerticalAngle), Metres(obs.SlopeDistance), Degrees(offset.HorizontalAngle),
        Degrees(offset.VerticalAngle), Metres(offset.SlopeDistance), Metres(offset.Right),
        Metres(offset.Out), Metres(offset.Up), obs.TimeStamp);
}

void FieldLedgerEmitter::PointRecord(const PointValues &point)
{
    if (point.HasStdErrors) {
        // Standard errors come from a resection, whatever the derivation says.
        Document().AddResectedPoint(Trim(point.Name), Trim(point.Code), ResectionCoordinates,
                                    Metres(point.North), Metres(point.East),
                                    Metres(point.Elevation), Metres(point.NorthStdError),
                                    Metres(point.EastStdError), Metres(point.ElevationStdError));
        return;
    }
    Document().AddPointCoordinates(
        Trim(point.Name), Trim(point.Code),
        IsResection(point.Derivation) ? ResectionCoordinates : KeyedInCoordinates,
        Metres(point.North), Metres(point.East), Metres(point.Elevation));
}

void FieldLedgerEmitter::BacksightRecord(const BacksightValues &backsight)
{
    double circle = Degrees(backsight.HorizontalCircle);
    double bearing = Degrees(backsight.Azimuth);
    double correction = NullValue;
    if (circle != NullValue && bearing != NullValue)
        correction = NormalizeDegrees(bearing - circle);
    Document().AddBackBearingRecord(Trim(backsight.StationName), Trim(backsight.BacksightName),
                                    circle, NullValue, correction, NullValue);
}

void FieldLedgerEmitter::AtmosphereRecord(const AtmosphereValues &atmosphere)
{
    Document().AddAtmosphereRecord(TemperatureToCelsius(atmosphere.Temperature, FUnits.Temperature),
                                   PressureToMillibars(atmosphere.Pressure, FUnits.Pressure),
                                   NullValue);
}

void FieldLedgerEmitter::StationResiduals(const ResidualsValues &residuals)
{
    TFieldLedgerFile &doc = Document();
    doc.BeginStationResiduals();
    for (const ResectionResidual &r : residuals.Residuals)
        doc.AddResidualsRecord(r.PointName, Metres(r.DeltaNorth), Metres(r.DeltaEast),
                               Metres(r.DeltaElevation), Degrees(r.HorizontalCircleResidual),
                               Degrees(r.VerticalCircleResidual), Metres(r.SlopeDistanceResidual));
    doc.EndStationResiduals();
}

} // namespace rawbridge
