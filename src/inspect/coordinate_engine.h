// The coordinate engine: where every point of a job lies, worked out record
// by record as the job is read. It knows no file format: it is fed plain
// values (the header's settings, setups, backsights, target heights,
// observations, offset observations and coordinate records) and hands each
// point to its sink as soon as it is known, keeping only what later records
// need (the positions of names, the setup, one observation of look-behind).
#pragma once

#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "inspect/name_positions.h"
#include "inspect/placed_point.h"
#include "util/number.h"
#include "util/units.h"

namespace rawbridge::inspect {

// What a vertical angle is measured from.
enum class VerticalReference { Zenith, Horizon };

struct SetupInput {
    std::string_view Name;
    bool Resection = false; // stands on the station coordinates of its resection block
    double InstrumentHeight = NullValue;
    double North = NullValue, East = NullValue, Elevation = NullValue; // its own, when given
};

struct BacksightInput {
    std::string_view Name;
    double Circle = NullValue, Azimuth = NullValue;
};

struct ObservationInput {
    std::string_view Point, Code;
    double SlopeDistance = NullValue, VerticalAngle = NullValue, HorizontalAngle = NullValue;
};

// The measurement an offset observation was made from, and the offsets from
// its point: Right across the line of sight, Out along it, Up.
struct OffsetInput {
    double SlopeDistance = NullValue, VerticalAngle = NullValue, HorizontalAngle = NullValue;
    double Right = 0.0, Out = 0.0, Up = 0.0;
};

struct CoordinateInput {
    std::string_view Name, Code;
    double North = NullValue, East = NullValue, Elevation = NullValue;
    bool Resection = false; // the station coordinates a resection computed
};

class CoordinateEngine {
public:
    explicit CoordinateEngine(PointSink &sink) : FSink(sink) {}

    // Settings, before the records: angles are in the unit's circle (360,
    // 400 or 6400); the scale multiplies horizontal distances.
    void SetAngleUnit(units::Angle angleUnit);
    void SetVerticalReference(VerticalReference reference) { FReference = reference; }
    void SetScaleFactor(double scale);
    // Keeps the positions of these names only: the names later setups stand
    // on and backsights look at, when a reader knows them beforehand. Every
    // point is placed the same; a large job then keeps a few names instead
    // of one per point.
    void RememberOnly(const std::unordered_set<std::string> &names);

    void Setup(const SetupInput &setup);
    void Backsight(const BacksightInput &backsight);
    void TargetHeight(double height);
    void Observation(const ObservationInput &observation);
    void OffsetObservation(const ObservationInput &observation, const OffsetInput &offset);
    void Coordinate(const CoordinateInput &point);
    // After the last record: hands on what is still held.
    void Finish();

    const PlacementCounts &Counts() const { return FCounts; }

private:
    // A placed observation not yet handed on: its face 2 (or face 1) twice
    // may follow.
    struct HeldObservation {
        bool Held = false;
        PlacedPoint Point;
        Position At;
        int Face = 1;
        std::uint64_t Setup = 0;
    };
    // A record kept while a resection's setup waits for its coordinates.
    struct HeldRecord {
        enum class Kind { Backsight, TargetHeight, Observation, Offset, Coordinate } Type;
        std::string Name, Code;
        double Values[9] = {};
        bool Resection = false;
    };
    struct SetupState {
        bool Active = false, Placed = false, Waiting = false;
        std::uint64_t Serial = 0;
        std::string Name;
        double InstrumentHeight = 0.0;
        Position At;
        double Orientation = 0.0;
        bool StationHeld = false; // its row waits for the backsight
        PlacedPoint Station;
    };

    bool Present(double v) const;
    double ToRadians(double angle) const;
    double FromRadians(double radians) const;
    int FaceOf(double verticalAngle) const;
    const std::string &FrameName(std::uint32_t frame) const;

    void Emit(const PlacedPoint &point, const Position &at);
    void FlushObservation();
    void FlushStation();
    void FlushAll();
    // Where the current setup stands when nothing of its own places it.
    void PlaceSetup(const Position &at);
    void PlaceSetupByName();
    void ReleaseHeld();
    void Hold(HeldRecord record);

    // Where an observation from the current setup lands; false (counted)
    // when it places no point.
    bool Place(double slopeDistance, double verticalAngle, double horizontalAngle, Position &at,
               double &azimuth);
    void DoBacksight(const BacksightInput &backsight);
    void DoObservation(const ObservationInput &observation);
    void DoOffset(const ObservationInput &observation, const OffsetInput &offset);
    void DoCoordinate(const CoordinateInput &point);

    PointSink &FSink;
    PlacementCounts FCounts;
    NamePositions FNames;
    bool FRememberAll = true;
    std::vector<std::string> FFrames; // names of the setups that started local frames
    units::Angle FAngleUnit = units::Angle::Degrees;
    VerticalReference FReference = VerticalReference::Zenith;
    double FScale = 1.0;
    double FTargetHeight = 0.0;
    SetupState FSetup;
    std::uint64_t FSetups = 0;
    HeldObservation FHeld;
    // The row of an offset or coordinate point, its texts' room kept from
    // point to point.
    PlacedPoint FRow;
    std::vector<HeldRecord> FWaiting;
};

} // namespace rawbridge::inspect
