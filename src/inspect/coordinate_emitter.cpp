/*
 * Translates job records into engine calls and gathers the header's settings on the way. Header,
 * job, scale and instrument records only fill the settings or set up the engine; the records that
 * bear on placing go through Engine(), which first announces the output with the settings gathered
 * so far. Settings records therefore have to come before the first setup, target, observation or
 * point record if Begin is to see them.
 */
#include "inspect/coordinate_emitter.h"

#include "util/text.h"

namespace rawbridge::inspect {

namespace {

// Clearing bit 0x20 makes the two cases of an ASCII letter equal. For a word of letters, as the
// callers here pass, nothing else matches; digits or signs in the word could match other
// characters.
bool ContainsWithoutCase(std::string_view text, std::string_view word)
{
    if (word.size() > text.size())
        return false;
    for (std::size_t i = 0; i + word.size() <= text.size(); ++i) {
        std::size_t k = 0;
        while (k < word.size() && (text[i + k] & ~0x20) == (word[k] & ~0x20))
            ++k;
        if (k == word.size())
            return true;
    }
    return false;
}

ObservationInput EngineObservation(const ObservationValues &obs)
{
    return ObservationInput{obs.PointName, obs.Code, obs.SlopeDistance, obs.VerticalAngle,
                            obs.HorizontalAngle};
}

CoordinateInput EngineCoordinate(const PointValues &point)
{
    // The derivation "RS" marks the coordinates that a waiting resection setup of the engine takes
    // as its own.
    return CoordinateInput{point.Name, point.Code,      point.North,
                           point.East, point.Elevation, point.Derivation == "RS"};
}

} // namespace

VerticalReference VerticalReferenceOf(std::string_view zeroVaText)
{
    // A compass reads its vertical angles signed around the horizon.
    if (ContainsWithoutCase(zeroVaText, "HORIZ") || ContainsWithoutCase(zeroVaText, "COMPASS"))
        return VerticalReference::Horizon;
    return VerticalReference::Zenith;
}

CoordinateEngine &CoordinateEmitter::Engine()
{
    // Begin is called once, before the engine can send its first point. Records that must not
    // start the output use FEngine directly.
    if (!FBegun) {
        FBegun = true;
        FOutput.Begin(FSettings);
    }
    return FEngine;
}

void CoordinateEmitter::HeaderRecord(std::string_view, int angleUnit, int distanceUnit,
                                     int pressureUnit, int temperatureUnit, bool northEastOrder,
                                     bool)
{
    // A unit code outside its range leaves the setting as it was, so the defaults hold until a
    // header gives a usable code.
    if (angleUnit >= 0 && angleUnit <= 2)
        FSettings.AngleUnit = angleUnit;
    if (distanceUnit >= 0 && distanceUnit <= 2)
        FSettings.DistanceUnit = distanceUnit;
    if (pressureUnit >= 0 && pressureUnit <= 2)
        FSettings.PressureUnit = pressureUnit;
    if (temperatureUnit >= 0 && temperatureUnit <= 1)
        FSettings.TemperatureUnit = temperatureUnit;
    FSettings.NorthEastOrder = northEastOrder;
    // Without a text the reference is the zenith.
    FSettings.Reference = VerticalReferenceOf(FZeroVa ? std::string_view(*FZeroVa) : "");
    FEngine.SetAngleUnit(FSettings.AngleUnit);
    FEngine.SetVerticalReference(FSettings.Reference);
}

void CoordinateEmitter::JobRecord(std::string_view jobName, bool, bool, bool,
                                  std::string_view timeStamp)
{
    FSettings.JobName = Trim(jobName);
    FSettings.Created = std::string(timeStamp);
}

void CoordinateEmitter::ScaleFactor(double scale)
{
    FSettings.ScaleFactor = scale;
    FEngine.SetScaleFactor(scale);
}

void CoordinateEmitter::InstrumentRecord(std::string_view, std::string_view,
                                         std::string_view softwareVersion, double, double, double,
                                         double, double)
{
    FSettings.SoftwareVersion = std::string(softwareVersion);
}

void CoordinateEmitter::TargetRecord(double height)
{
    Engine().TargetHeight(height);
}

void CoordinateEmitter::StationRecord(std::string_view stationName, std::string_view,
                                      std::string_view derivation, double instrumentHeight,
                                      double east, double north, double elevation)
{
    // The record gives east before north, while SetupInput takes north first; swapping them would
    // mirror the job.
    Engine().Setup(
        SetupInput{stationName, derivation == "RS", instrumentHeight, north, east, elevation});
}

void CoordinateEmitter::BacksightRecord(std::string_view, std::string_view backsightName,
                                        std::string_view, double horizontalCircle, double azimuth)
{
    Engine().Backsight(BacksightInput{backsightName, horizontalCircle, azimuth});
}

void CoordinateEmitter::Observation(const ObservationValues &obs)
{
    Engine().Observation(EngineObservation(obs));
}

void CoordinateEmitter::StakeoutObservation(const ObservationValues &obs, const StakeoutValues &)
{
    // The stakeout values play no part in placing: the measured point is placed like that of an
    // ordinary observation.
    Engine().Observation(EngineObservation(obs));
}

void CoordinateEmitter::OffsetObservation(const ObservationValues &obs, const OffsetValues &offset)
{
    // The engine takes the point's name and code from the observation and measures with the
    // distance and angles of the offset.
    Engine().OffsetObservation(EngineObservation(obs),
                               OffsetInput{offset.SlopeDistance, offset.VerticalAngle,
                                           offset.HorizontalAngle, offset.Right, offset.Out,
                                           offset.Up});
}

void CoordinateEmitter::PointRecord(const PointValues &point)
{
    Engine().Coordinate(EngineCoordinate(point));
}

void CoordinateEmitter::PointRecordWithErrors(const PointValues &point, double, double, double)
{
    Engine().Coordinate(EngineCoordinate(point));
}

void CoordinateEmitter::FinishOutput()
{
    // Finish comes before End, since it sends the rows still held back and completes the counts.
    // Going through Engine() gives even a job without points its Begin before its End.
    Engine().Finish();
    FOutput.End(FEngine.Counts());
}

} // namespace rawbridge::inspect
