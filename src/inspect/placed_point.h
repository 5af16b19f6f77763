// What the coordinate engine tells of a job: every point it placed, in file
// order, and the counts of what it could not place. The coordinate exports
// (CSV, DXF), the plan view and the job summary all read this, so they
// never disagree about where a point lies.
#pragma once

#include <cstdint>
#include <string>

#include "util/number.h"

namespace rawbridge::inspect {

enum class PlacedKind {
    Coordinate, // a coordinate record (UC, UP, MC, MP, CC), placed as given
    Resection,  // the station coordinates a resection computed (RE)
    Station,    // a setup, where it stands
    Observed,   // an observation with a slope distance, placed from its setup
    Offset      // the offset point of an offset observation
};

struct PlacedPoint {
    std::string Name, Code;
    PlacedKind Kind = PlacedKind::Observed;
    double North = 0.0, East = 0.0;
    double Elevation = NullValue; // NullValue where the setup's elevation is unknown
    std::string Station;          // the setup an observed or offset point was measured from
    std::string Frame;            // empty: the job's own frame; else the setup that started
                                  // the local frame the point was placed in
    // Station rows only: the backsight point of the setup, and the azimuth
    // the setup was oriented to it by (NullValue when neither the file nor
    // the positions give one).
    std::string Backsight;
    double BacksightAzimuth = NullValue;
};

// Receives the points as the engine places them, in file order.
class PointSink {
public:
    virtual ~PointSink() = default;
    virtual void Place(const PlacedPoint &point) = 0;
};

struct PlacementCounts {
    std::uint64_t Placed = 0;          // rows handed to the sink, stations included
    std::uint64_t WithoutDistance = 0; // observations that placed no point
    std::uint64_t NotFinite = 0;       // results that were not finite numbers
    std::uint64_t LocalFrames = 0;     // setups that started a local frame
    // Also placed no point: observations with a distance but no horizontal
    // circle reading, observations before the first setup, and coordinate
    // records without a north or an east.
    std::uint64_t WithoutAngle = 0;
    std::uint64_t WithoutSetup = 0;
    std::uint64_t WithoutCoordinates = 0;

    // Everything that placed no point.
    std::uint64_t Unplaced() const
    {
        return WithoutDistance + NotFinite + WithoutAngle + WithoutSetup + WithoutCoordinates;
    }
};

} // namespace rawbridge::inspect
