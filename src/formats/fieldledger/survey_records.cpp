// The survey records of the XML job, as the writer hands them over: values
// in the job's units, turned here into what the format holds. Every angle is
// in degrees and every length in metres, also the target height, the
// stakeout deltas and the offset measurement, so that one file never mixes
// units.
#include <cmath>

#include "formats/fieldledger/fieldledger_emitter.h"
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

// Degrees per unit of the job's angle code: degrees, gons, mils.
double AngleFactor(unsigned char angleUnit)
{
    switch (angleUnit) {
    case 1: return 0.9;
    case 2: return 0.05625;
    default: return 1.0;
    }
}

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

// The job's angles in degrees and its lengths in metres.
class Units {
public:
    explicit Units(const WriterState &state) : FState(state) {}
    double Degrees(double angle) const
    {
        return angle == NullValue ? angle : angle * AngleFactor(FState.AngleUnit);
    }
    double Metres(double length) const { return DistanceToMetres(length, FState.DistanceUnit); }

private:
    const WriterState &FState;
};

} // namespace

void FieldLedgerEmitter::InstrumentRecord(std::string_view name, std::string_view, std::string_view,
                                          double, double, double, double refractiveIndex,
                                          double carrierWavelength)
{
    // The writer has taken the prism values already.
    Document().AddInstrumentRecord(Trim(name), refractiveIndex, carrierWavelength);
}

void FieldLedgerEmitter::TargetRecord(double height)
{
    Document().AddTargetRecord(FState.PrismConstant / 1000.0, FState.PrismOffset,
                               Units(FState).Metres(height));
}

void FieldLedgerEmitter::StationRecord(std::string_view stationName, std::string_view,
                                       std::string_view derivation, double instrumentHeight, double,
                                       double, double)
{
    Document().AddStationRecord(Trim(stationName), FixedScale,
                                Units(FState).Metres(instrumentHeight), StationScaleFactor,
                                IsResection(derivation) ? StandardResection : StationSetup);
}

void FieldLedgerEmitter::Note(std::string_view text)
{
    Document().AddNoteRecord(text);
}

void FieldLedgerEmitter::Observation(const ObservationValues &obs)
{
    Units units(FState);
    Document().AddObservation(Trim(obs.PointName), Trim(obs.Code), obs.Face,
                              units.Degrees(obs.HorizontalAngle), units.Degrees(obs.VerticalAngle),
                              units.Metres(obs.SlopeDistance), obs.TimeStamp);
}

void FieldLedgerEmitter::StakeoutObservation(const ObservationValues &obs,
                                             const StakeoutValues &stakeout)
{
    Units units(FState);
    Document().SetStakeout(stakeout.DesignName, units.Metres(stakeout.DeltaNorth),
                           units.Metres(stakeout.DeltaEast), units.Metres(stakeout.DeltaElevation));
    Observation(obs);
}

void FieldLedgerEmitter::OffsetObservation(const ObservationValues &obs, const OffsetValues &offset)
{
    Units units(FState);
    Document().AddOffsetObservation(
        Trim(obs.PointName), Trim(obs.Code), obs.Face, units.Degrees(obs.HorizontalAngle),
        units.Degrees(obs.VerticalAngle), units.Metres(obs.SlopeDistance),
        units.Degrees(offset.HorizontalAngle), units.Degrees(offset.VerticalAngle),
        units.Metres(offset.SlopeDistance), units.Metres(offset.Right), units.Metres(offset.Out),
        units.Metres(offset.Up), obs.TimeStamp);
}

void FieldLedgerEmitter::PointRecord(const PointValues &point)
{
    Units units(FState);
    Document().AddPointCoordinates(
        Trim(point.Name), Trim(point.Code),
        IsResection(point.Derivation) ? ResectionCoordinates : KeyedInCoordinates,
        units.Metres(point.North), units.Metres(point.East), units.Metres(point.Elevation));
}

void FieldLedgerEmitter::PointRecordWithErrors(const PointValues &point, double eastStdError,
                                               double northStdError, double elevationStdError)
{
    // Standard errors come from a resection, whatever the derivation says.
    Units units(FState);
    Document().AddResectedPoint(Trim(point.Name), Trim(point.Code), ResectionCoordinates,
                                units.Metres(point.North), units.Metres(point.East),
                                units.Metres(point.Elevation), units.Metres(northStdError),
                                units.Metres(eastStdError), units.Metres(elevationStdError));
}

void FieldLedgerEmitter::BacksightRecord(std::string_view stationName,
                                         std::string_view backsightName, std::string_view,
                                         double horizontalCircle, double azimuth)
{
    Units units(FState);
    double circle = units.Degrees(horizontalCircle);
    double bearing = units.Degrees(azimuth);
    double correction = NullValue;
    if (circle != NullValue && bearing != NullValue)
        correction = NormalizeDegrees(bearing - circle);
    Document().AddBackBearingRecord(Trim(stationName), Trim(backsightName), circle, NullValue,
                                    correction, NullValue);
}

void FieldLedgerEmitter::AtmosphereRecord(double pressure, double temperature)
{
    Document().AddAtmosphereRecord(TemperatureToCelsius(temperature, FState.TemperatureUnit),
                                   PressureToMillibars(pressure, FState.PressureUnit), NullValue);
}

void FieldLedgerEmitter::BeginStationResiduals()
{
    Document().BeginStationResiduals();
}

void FieldLedgerEmitter::Residual(const ResectionResidual &residual)
{
    Units units(FState);
    Document().AddResidualsRecord(
        residual.PointName, units.Metres(residual.DeltaNorth), units.Metres(residual.DeltaEast),
        units.Metres(residual.DeltaElevation), units.Degrees(residual.HorizontalCircleResidual),
        units.Degrees(residual.VerticalCircleResidual),
        units.Metres(residual.SlopeDistanceResidual));
}

void FieldLedgerEmitter::EndStationResiduals()
{
    Document().EndStationResiduals();
}

} // namespace rawbridge
