#include "inspect/coordinate_emitter.h"

#include "util/text.h"

namespace rawbridge::inspect {

namespace {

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
    if (!FBegun) {
        FBegun = true;
        FOutput.Begin(FSettings);
    }
    return FEngine;
}

void CoordinateEmitter::HeaderRecord(const HeaderValues &header)
{
    FSettings.AngleUnit = CodeOf(header.Units.Angle);
    FSettings.DistanceUnit = CodeOf(header.Units.Distance);
    FSettings.PressureUnit = CodeOf(header.Units.Pressure);
    FSettings.TemperatureUnit = CodeOf(header.Units.Temperature);
    FSettings.NorthEastOrder = header.NorthEastOrder;
    FSettings.Reference = VerticalReferenceOf(header.ZeroVa);
    FEngine.SetAngleUnit(header.Units.Angle);
    FEngine.SetVerticalReference(FSettings.Reference);
}

void CoordinateEmitter::JobRecord(const JobValues &job)
{
    FSettings.JobName = Trim(job.JobName);
    FSettings.Created = std::string(job.TimeStamp);
}

void CoordinateEmitter::ScaleFactor(const ScaleValues &scale)
{
    FSettings.ScaleFactor = scale.Scale;
    FEngine.SetScaleFactor(scale.Scale);
}

void CoordinateEmitter::InstrumentRecord(const InstrumentValues &instrument)
{
    FSettings.SoftwareVersion = std::string(instrument.SoftwareVersion);
}

void CoordinateEmitter::TargetRecord(const TargetValues &target)
{
    Engine().TargetHeight(target.Height);
}

void CoordinateEmitter::StationRecord(const StationValues &s)
{
    Engine().Setup(SetupInput{s.Name, s.Derivation == "RS", s.InstrumentHeight, s.North, s.East,
                              s.Elevation});
}

void CoordinateEmitter::BacksightRecord(const BacksightValues &b)
{
    Engine().Backsight(BacksightInput{b.BacksightName, b.HorizontalCircle, b.Azimuth});
}

void CoordinateEmitter::Observation(const ObservationValues &obs)
{
    Engine().Observation(EngineObservation(obs));
}

void CoordinateEmitter::StakeoutObservation(const StakeoutValues &stakeout)
{
    Engine().Observation(EngineObservation(stakeout.Observation));
}

void CoordinateEmitter::OffsetObservation(const OffsetObservationValues &offset)
{
    Engine().OffsetObservation(EngineObservation(offset.Observation),
                               OffsetInput{offset.SlopeDistance, offset.VerticalAngle,
                                           offset.HorizontalAngle, offset.Right, offset.Out,
                                           offset.Up});
}

// A resected point's standard errors place nothing.
void CoordinateEmitter::PointRecord(const PointValues &point)
{
    Engine().Coordinate(EngineCoordinate(point));
}

void CoordinateEmitter::FinishOutput()
{
    Engine().Finish();
    FOutput.End(FEngine.Counts());
}

} // namespace rawbridge::inspect
