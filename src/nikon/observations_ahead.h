// The observation records of a raw file read ahead of the record loop, on a
// thread of their own: their fields hold nothing that depends on the records
// before them (the units come from the header), so the loop takes each one
// ready made instead of reading its fields itself.
//
// The records read ahead wait in a ring of slots, which the thread fills no
// further than a ring's length past the line the loop has reached. A record
// the thread has not reached yet is read by the loop itself, and the thread
// then skips to where the loop is. Where no thread can be had, the loop reads
// every record itself.
//
// Reading the fields was a third of the reading thread's work, the thread
// that bounds a KEL or DC conversion of a large job: read ahead, a million
// typical lines to KEL took 275 instead of 303 ms, to DC 284 instead of 312
// (medians of 15 and 11 runs, scripts/bench.sh's job).
#pragma once

#include <atomic>
#include <cstddef>
#include <span>
#include <string_view>
#include <thread>
#include <vector>

#include "util/units.h"

namespace rawbridge {

// The fields of an observation record (SS, CP, F1, F2) as the reader keeps
// them; its texts are views of the record's line.
struct ObservationFields {
    std::string_view PointName;
    std::string_view AltName;
    double TargetHeight;
    double SlopeDistance;
    double HorizontalAngle;
    double VerticalAngle;
    std::string_view Time;
    std::string_view Code;
};

// What the fields of an observation record mean: fixed by the header.
struct ObservationLayout {
    units::Angle AngleUnit = units::Angle::Degrees;
    double AngleFactor = 1.0;
    bool IsV2File = false;
};

// The fields of the record with the given code; fields is the line after
// its code and comma.
ObservationFields ReadObservationFields(std::string_view fields, std::string_view code,
                                        const ObservationLayout &layout);

// Whether a record code is that of a face observation (F1, F2).
bool IsFaceCode(std::string_view code);
// Whether a line is an observation record that the loop reads this way, and
// the fields of one.
bool IsObservationLine(std::string_view line);
std::string_view FieldsOfLine(std::string_view line);

class ObservationsAhead {
public:
    ObservationsAhead() = default;
    ~ObservationsAhead();
    ObservationsAhead(const ObservationsAhead &) = delete;
    ObservationsAhead &operator=(const ObservationsAhead &) = delete;

    // Starts reading the observation records of lines from first on; lines
    // must outlive this object. Nothing starts for a short file.
    void Start(std::span<const std::string_view> lines, std::size_t first,
               const ObservationLayout &layout);
    // The fields of the observation record at line, when they are read
    // already; nullptr otherwise, and for a line that is no observation
    // record. Lines are asked for in increasing order, and asking for one
    // tells the thread that the loop is done with every line before it.
    const ObservationFields *Take(std::size_t line);

private:
    void Run();
    void Reached(std::size_t line);

    std::span<const std::string_view> FLines;
    ObservationLayout FLayout;
    std::vector<ObservationFields> FRing;
    std::size_t FReadyKnown = 0;  // the loop's last look at FReady
    std::size_t FReachedTold = 0; // the loop's last word in FReached
    // Every line before FReady is read (by the thread); the loop is done with
    // every line before FReached.
    alignas(64) std::atomic<std::size_t> FReady{0};
    alignas(64) std::atomic<std::size_t> FReached{0};
    std::thread FThread;
};

} // namespace rawbridge
