/*
 * Places points from a stream of survey records: a setup gives a position, a backsight turns its
 * circle to azimuths, and observations are reckoned from there by distance and angles. Rows are
 * sent late in two cases: a station row waits for its backsight, and an observation waits for the
 * reading in the other face. While a resection setup has no coordinates, the public methods queue
 * their records, and the Do methods run them once it is placed. Emitted positions are remembered
 * by name for later setups and backsights. Finish has to come last, to send what is still held.
 */
#include "inspect/coordinate_engine.h"

#include <cmath>
#include <utility>

namespace rawbridge::inspect {

namespace {

// A resection's setup waits for the coordinates of its block; a block that
// never brings them cannot hold more than this many records in memory.
constexpr std::size_t MostWaiting = 1 << 16;

// A missing elevation is allowed, as a point can be placed in plan alone.
bool Finite(const Position &at)
{
    return std::isfinite(at.North) && std::isfinite(at.East) &&
           (at.Elevation == NullValue || std::isfinite(at.Elevation));
}

} // namespace

void CoordinateEngine::SetAngleUnit(units::Angle angleUnit)
{
    FAngleUnit = angleUnit;
}

// After this, Emit calls Update instead of Set, so the names have to be watched before the points
// that carry them are emitted.
void CoordinateEngine::RememberOnly(const std::unordered_set<std::string> &names)
{
    for (const std::string &name : names)
        FNames.Watch(name);
    FRememberAll = false;
}

void CoordinateEngine::SetScaleFactor(double scale)
{
    // A missing, infinite, zero or negative scale keeps the factor in force; zero would pull every
    // point onto its station and a negative one would throw it to the opposite side.
    if (Present(scale) && scale > 0.0)
        FScale = scale;
}

bool CoordinateEngine::Present(double v) const
{
    // The null marker and non-finite numbers both count as missing, so callers need one test
    // before they calculate.
    return v != NullValue && std::isfinite(v);
}

double CoordinateEngine::ToRadians(double angle) const
{
    return angle * 2.0 * Pi / FullCircle(FAngleUnit);
}

double CoordinateEngine::FromRadians(double radians) const
{
    return radians * FullCircle(FAngleUnit) / (2.0 * Pi);
}

// The face of an observation: face 2 when its zenith angle, brought into one
// circle, is half a circle or more.
int CoordinateEngine::FaceOf(double verticalAngle) const
{
    // Without a vertical angle the face cannot be told, and the reading counts as face 1.
    if (!Present(verticalAngle))
        return 1;
    const double full = FullCircle(FAngleUnit);
    // Horizon angles are first turned into zenith angles. In a circle of 360, a horizon angle of
    // 100 becomes -10; fmod keeps the sign, so a full circle is added, and 350 is face 2.
    double z = FReference == VerticalReference::Zenith ? verticalAngle : full / 4 - verticalAngle;
    z = std::fmod(z, full);
    if (z < 0)
        z += full;
    return z >= full / 2 ? 2 : 1;
}

const std::string &CoordinateEngine::FrameName(std::uint32_t frame) const
{
    // Frame 0 is the job's own frame and has an empty name. Local frames count from 1, so frame 1
    // is the first entry of FFrames.
    static const std::string JobFrame;
    return frame == 0 ? JobFrame : FFrames[frame - 1];
}

// Every row leaves through here. A position becomes known by name only now, so a held row has to
// be flushed before a look-up that may need it.
void CoordinateEngine::Emit(const PlacedPoint &point, const Position &at)
{
    FSink.Place(point);
    ++FCounts.Placed;
    if (FRememberAll)
        FNames.Set(point.Name, at);
    else
        FNames.Update(point.Name, at);
}

void CoordinateEngine::FlushObservation()
{
    if (!FHeld.Held)
        return;
    FHeld.Held = false;
    Emit(FHeld.Point, FHeld.At);
}

void CoordinateEngine::FlushStation()
{
    // DoObservation flushes the station row before it holds an observation, so a station always
    // comes out ahead of the points measured from it.
    if (!FSetup.StationHeld)
        return;
    FSetup.StationHeld = false;
    Emit(FSetup.Station, FSetup.At);
}

void CoordinateEngine::FlushAll()
{
    FlushObservation();
    FlushStation();
}

void CoordinateEngine::PlaceSetup(const Position &at)
{
    FSetup.Placed = true;
    FSetup.Waiting = false;
    FSetup.At = at;
    // Until a backsight sets the orientation, horizontal readings are taken as azimuths.
    FSetup.Orientation = 0.0;
    PlacedPoint &row = FSetup.Station;
    row = PlacedPoint{};
    row.Name = FSetup.Name;
    row.Kind = PlacedKind::Station;
    row.North = at.North;
    row.East = at.East;
    row.Elevation = at.Elevation;
    row.Frame = FrameName(at.Frame);
    // The row waits for the backsight record that follows a setup.
    FSetup.StationHeld = true;
}

void CoordinateEngine::PlaceSetupByName()
{
    // A setup on a point already placed takes over its position and its frame, so a traverse stays
    // connected.
    if (const Position *known = FNames.Find(FSetup.Name)) {
        PlaceSetup(*known);
        return;
    }
    // An unknown name becomes the origin of a new local frame. The frame number is the list's size
    // after the push, which keeps 0 free for the job's frame.
    FFrames.push_back(FSetup.Name);
    ++FCounts.LocalFrames;
    PlaceSetup(Position{0.0, 0.0, 0.0, static_cast<std::uint32_t>(FFrames.size())});
}

void CoordinateEngine::Hold(HeldRecord record)
{
    FWaiting.push_back(std::move(record));
    // The record that takes the queue past 65536 ends the wait: the setup is placed by name and
    // the queue runs in order. Resection coordinates that come later are then placed as a plain
    // point and no longer move the setup.
    if (FWaiting.size() > MostWaiting) {
        PlaceSetupByName();
        ReleaseHeld();
    }
}

void CoordinateEngine::ReleaseHeld()
{
    // The setup must be placed before this is called: TargetHeight tests Waiting and would queue
    // its record again. The swap empties the queue before the records run.
    std::vector<HeldRecord> held;
    held.swap(FWaiting);
    for (const HeldRecord &r : held) {
        const double *v = r.Values;
        switch (r.Type) {
        case HeldRecord::Kind::Backsight: DoBacksight(BacksightInput{r.Name, v[0], v[1]}); break;
        case HeldRecord::Kind::TargetHeight: TargetHeight(v[0]); break;
        case HeldRecord::Kind::Observation:
            DoObservation(ObservationInput{r.Name, r.Code, v[0], v[1], v[2]});
            break;
        case HeldRecord::Kind::Offset:
            DoOffset(ObservationInput{r.Name, r.Code, v[0], v[1], v[2]},
                     OffsetInput{v[3], v[4], v[5], v[6], v[7], v[8]});
            break;
        case HeldRecord::Kind::Coordinate:
            DoCoordinate(CoordinateInput{r.Name, r.Code, v[0], v[1], v[2], r.Resection});
            break;
        }
    }
}

void CoordinateEngine::Setup(const SetupInput &setup)
{
    // The earlier setup is settled first, while FSetup still describes it; its queued observations
    // would otherwise be reckoned from the new station.
    if (FSetup.Waiting) {
        // The block brought no station coordinates.
        PlaceSetupByName();
        ReleaseHeld();
    }
    // Flushing has to come before the reset, which would drop a station row still held. It also
    // makes the last observed point known by name, in case the new setup stands on it.
    FlushAll();
    FSetup = SetupState{};
    FSetup.Active = true;
    // The serial tells two setups on the same station apart, so readings from different setups are
    // not averaged as two faces. The target height is kept outside FSetup and carries over to the
    // new setup.
    FSetup.Serial = ++FSetups;
    FSetup.Name = std::string(setup.Name);
    FSetup.InstrumentHeight = Present(setup.InstrumentHeight) ? setup.InstrumentHeight : 0.0;
    // Coordinates in the setup record win even for a resection; the setup waits only when north or
    // east is missing.
    if (Present(setup.North) && Present(setup.East))
        PlaceSetup(Position{setup.North, setup.East,
                            Present(setup.Elevation) ? setup.Elevation : NullValue, 0});
    else if (setup.Resection)
        FSetup.Waiting = true;
    else
        PlaceSetupByName();
}

void CoordinateEngine::Backsight(const BacksightInput &backsight)
{
    if (FSetup.Waiting) {
        HeldRecord r{HeldRecord::Kind::Backsight, std::string(backsight.Name), {}};
        r.Values[0] = backsight.Circle;
        r.Values[1] = backsight.Azimuth;
        Hold(std::move(r));
        return;
    }
    DoBacksight(backsight);
}

void CoordinateEngine::DoBacksight(const BacksightInput &backsight)
{
    if (!FSetup.Active)
        return;
    // The backsight may look at the point just observed, whose position is not known by name until
    // its row is emitted.
    FlushObservation();
    double azimuth = NullValue;
    if (Present(backsight.Azimuth)) {
        azimuth = backsight.Azimuth;
    } else if (const Position *to = FNames.Find(backsight.Name);
               to && to->Frame == FSetup.At.Frame &&
               (to->North != FSetup.At.North || to->East != FSetup.At.East)) {
        // With east first, atan2 gives a clockwise angle from north. A backsight due west gives
        // -90 in a circle of 360, which becomes 270.
        azimuth = FromRadians(std::atan2(to->East - FSetup.At.East, to->North - FSetup.At.North));
        if (azimuth < 0)
            azimuth += FullCircle(FAngleUnit);
    }
    const double circle = Present(backsight.Circle) ? backsight.Circle : 0.0;
    // The orientation is what turns a circle reading into an azimuth: with azimuth 100 and circle
    // 30 it is 70, so a later reading of 50 points to 120. Without an azimuth the backsight
    // direction itself becomes zero.
    FSetup.Orientation = (azimuth == NullValue ? 0.0 : azimuth) - circle;
    // The first backsight completes the station row and sends it; a further one changes the
    // orientation alone.
    if (FSetup.StationHeld) {
        FSetup.Station.Backsight = std::string(backsight.Name);
        FSetup.Station.BacksightAzimuth = azimuth;
        FlushStation();
    }
}

void CoordinateEngine::TargetHeight(double height)
{
    // Heights are queued with the observations, so that each observation is reduced with the
    // height that was in force at its place in the job.
    if (FSetup.Waiting) {
        HeldRecord r{HeldRecord::Kind::TargetHeight, {}, {}};
        r.Values[0] = height;
        Hold(std::move(r));
        return;
    }
    if (Present(height))
        FTargetHeight = height;
}

bool CoordinateEngine::Place(double slopeDistance, double verticalAngle, double horizontalAngle,
                             Position &at, double &azimuth)
{
    // Each failure adds to one count and returns false; the caller must then not use the position.
    if (!Present(slopeDistance)) {
        ++FCounts.WithoutDistance;
        return false;
    }
    if (!Present(horizontalAngle)) {
        ++FCounts.WithoutAngle;
        return false;
    }
    azimuth = ToRadians(horizontalAngle + FSetup.Orientation);
    // The signed SD sin z: a face 2 reading, half a circle round, lands on the
    // same side as its face 1.
    double horizontal = slopeDistance * FScale, vertical = NullValue;
    // Without a vertical angle the slope distance serves as the horizontal one, and the elevation
    // stays unknown.
    if (Present(verticalAngle)) {
        const double quarter = FullCircle(FAngleUnit) / 4;
        const double z = ToRadians(
            FReference == VerticalReference::Zenith ? verticalAngle : quarter - verticalAngle);
        // The scale applies to the horizontal part alone. In a circle of 360, a distance of 100 at
        // zenith angle 270 gives -100, which with the azimuth turned by 180 lands where face 1
        // does.
        horizontal = slopeDistance * std::sin(z) * FScale;
        vertical = slopeDistance * std::cos(z);
    }
    const Position &from = FSetup.At;
    at.North = from.North + horizontal * std::cos(azimuth);
    at.East = from.East + horizontal * std::sin(azimuth);
    at.Frame = from.Frame;
    // For example, station 50.0, instrument 1.5, vertical part 2.0 and target 1.8 give 51.7. If
    // the station's elevation or the vertical angle is missing, so is the result.
    at.Elevation = vertical != NullValue && from.Elevation != NullValue
                       ? from.Elevation + FSetup.InstrumentHeight + vertical - FTargetHeight
                       : NullValue;
    if (!Finite(at)) {
        ++FCounts.NotFinite;
        return false;
    }
    return true;
}

void CoordinateEngine::Observation(const ObservationInput &observation)
{
    if (FSetup.Waiting) {
        HeldRecord r{HeldRecord::Kind::Observation, std::string(observation.Point),
                     std::string(observation.Code)};
        r.Values[0] = observation.SlopeDistance;
        r.Values[1] = observation.VerticalAngle;
        r.Values[2] = observation.HorizontalAngle;
        Hold(std::move(r));
        return;
    }
    DoObservation(observation);
}

void CoordinateEngine::DoObservation(const ObservationInput &observation)
{
    FlushStation();
    Position at;
    double azimuth = 0.0;
    if (!FSetup.Active) {
        FlushObservation();
        ++FCounts.WithoutSetup;
        return;
    }
    if (!Place(observation.SlopeDistance, observation.VerticalAngle, observation.HorizontalAngle,
               at, azimuth)) {
        // A reading that cannot be placed also ends the wait for the other face, and the held
        // point goes out as it is.
        FlushObservation();
        return;
    }
    const int face = FaceOf(observation.VerticalAngle);
    // Two readings make a pair only when they follow each other without a flush between them, from
    // the same setup, with the same name and in different faces.
    if (FHeld.Held && FHeld.Setup == FSetup.Serial && FHeld.Face != face &&
        FHeld.Point.Name == observation.Point) {
        // Both faces of one point: one point at their mean, in the row of the first.
        Position mean = FHeld.At;
        mean.North = (FHeld.At.North + at.North) / 2;
        mean.East = (FHeld.At.East + at.East) / 2;
        // Elevations 10.0 and 10.2 give 10.1; when one face has none, the other's is used.
        if (FHeld.At.Elevation != NullValue && at.Elevation != NullValue)
            mean.Elevation = (FHeld.At.Elevation + at.Elevation) / 2;
        else if (at.Elevation != NullValue)
            mean.Elevation = at.Elevation;
        // The pair is closed here, so a third reading of the same point starts a new row.
        FHeld.Held = false;
        FHeld.Point.North = mean.North;
        FHeld.Point.East = mean.East;
        FHeld.Point.Elevation = mean.Elevation;
        Emit(FHeld.Point, mean);
        return;
    }
    FlushObservation();
    // The held row is filled in place: its texts keep their room from one
    // observation to the next.
    PlacedPoint &point = FHeld.Point;
    point.Name.assign(observation.Point);
    point.Code.assign(observation.Code);
    point.Kind = PlacedKind::Observed;
    point.North = at.North;
    point.East = at.East;
    point.Elevation = at.Elevation;
    point.Station = FSetup.Name;
    point.Frame = FrameName(at.Frame);
    FHeld.Held = true;
    FHeld.At = at;
    FHeld.Face = face;
    FHeld.Setup = FSetup.Serial;
}

void CoordinateEngine::OffsetObservation(const ObservationInput &observation,
                                         const OffsetInput &offset)
{
    if (FSetup.Waiting) {
        HeldRecord r{HeldRecord::Kind::Offset, std::string(observation.Point),
                     std::string(observation.Code)};
        const double values[9] = {observation.SlopeDistance,
                                  observation.VerticalAngle,
                                  observation.HorizontalAngle,
                                  offset.SlopeDistance,
                                  offset.VerticalAngle,
                                  offset.HorizontalAngle,
                                  offset.Right,
                                  offset.Out,
                                  offset.Up};
        std::copy(values, values + 9, r.Values);
        Hold(std::move(r));
        return;
    }
    DoOffset(observation, offset);
}

void CoordinateEngine::DoOffset(const ObservationInput &observation, const OffsetInput &offset)
{
    // Offset points are sent at once and never paired by face, so the rows held before them go out
    // first to keep the order.
    FlushAll();
    if (!FSetup.Active) {
        ++FCounts.WithoutSetup;
        return;
    }
    Position measured;
    double azimuth = 0.0;
    if (!Place(offset.SlopeDistance, offset.VerticalAngle, offset.HorizontalAngle, measured,
               azimuth))
        return;
    // The line of sight runs from the station to the measured point (for a
    // face 2 reading, half a circle from its azimuth); Right is a quarter
    // circle clockwise of it.
    const double dNorth = measured.North - FSetup.At.North, dEast = measured.East - FSetup.At.East;
    // When the measured point falls on the station in plan, there is no line between them and the
    // azimuth of the reading stands in.
    const double sight = dNorth != 0.0 || dEast != 0.0 ? std::atan2(dEast, dNorth) : azimuth;
    const double right = Present(offset.Right) ? offset.Right : 0.0;
    const double out = Present(offset.Out) ? offset.Out : 0.0;
    const double up = Present(offset.Up) ? offset.Up : 0.0;
    Position at = measured;
    // Looking north, with Out 2 and Right 1, the point moves 2 north and 1 east. These lengths are
    // added unscaled.
    at.North += out * std::cos(sight) - right * std::sin(sight);
    at.East += out * std::sin(sight) + right * std::cos(sight);
    if (at.Elevation != NullValue)
        at.Elevation += up;
    // Place has tested the measured point, but adding the offsets can still overflow.
    if (!Finite(at)) {
        ++FCounts.NotFinite;
        return;
    }
    FRow.Name.assign(observation.Point);
    FRow.Code.assign(observation.Code);
    FRow.Kind = PlacedKind::Offset;
    FRow.North = at.North;
    FRow.East = at.East;
    FRow.Elevation = at.Elevation;
    FRow.Station = FSetup.Name;
    FRow.Frame = FrameName(at.Frame);
    Emit(FRow, at);
}

void CoordinateEngine::Coordinate(const CoordinateInput &point)
{
    if (FSetup.Waiting && point.Resection) {
        // The station coordinates of the block: its setup stands here.
        if (Present(point.North) && Present(point.East))
            PlaceSetup(Position{point.North, point.East,
                                Present(point.Elevation) ? point.Elevation : NullValue, 0});
        else
            PlaceSetupByName();
        // The queued records run before the resection's own row, so the station row and the points
        // measured from it come out first.
        ReleaseHeld();
    } else if (FSetup.Waiting) {
        HeldRecord r{HeldRecord::Kind::Coordinate, std::string(point.Name),
                     std::string(point.Code)};
        r.Values[0] = point.North;
        r.Values[1] = point.East;
        r.Values[2] = point.Elevation;
        r.Resection = point.Resection;
        Hold(std::move(r));
        return;
    }
    DoCoordinate(point);
}

void CoordinateEngine::DoCoordinate(const CoordinateInput &point)
{
    FlushAll();
    if (!Present(point.North) || !Present(point.East)) {
        ++FCounts.WithoutCoordinates;
        return;
    }
    // Given coordinates belong to the job's frame, even when the current setup stands in a local
    // one.
    Position at{point.North, point.East, Present(point.Elevation) ? point.Elevation : NullValue, 0};
    FRow.Name.assign(point.Name);
    FRow.Code.assign(point.Code);
    FRow.Kind = point.Resection ? PlacedKind::Resection : PlacedKind::Coordinate;
    FRow.North = at.North;
    FRow.East = at.East;
    FRow.Elevation = at.Elevation;
    // FRow is shared with DoOffset, whose station and frame names would otherwise stay in this
    // row.
    FRow.Station.clear();
    FRow.Frame.clear();
    Emit(FRow, at);
}

void CoordinateEngine::Finish()
{
    // A resection still waiting at the end is placed by name, so that its queued observations are
    // not lost.
    if (FSetup.Waiting) {
        PlaceSetupByName();
        ReleaseHeld();
    }
    FlushAll();
}

} // namespace rawbridge::inspect
