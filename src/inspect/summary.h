// The job summary: what a surveyor checks before importing a job. Counted
// as the job is read, with the coordinate engine placing its points, so a
// large job costs no more memory than the notes it is asked to show.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "inspect/coordinate_emitter.h"

namespace rawbridge::inspect {

struct JobSummary {
    std::uint64_t Stations = 0;            // station setups (resections included)
    std::uint64_t CoordinatedStations = 0; // setups that carry their own coordinates
    std::uint64_t Resections = 0;          // setups computed by a resection
    std::uint64_t Backsights = 0;
    std::uint64_t Observations = 0; // every observation, stakeouts and offsets included
    std::uint64_t Stakeouts = 0;
    std::uint64_t Offsets = 0;
    std::uint64_t CoordinatePoints = 0;
    std::uint64_t Residuals = 0;
    std::uint64_t Notes = 0;
    std::vector<std::string> FirstNotes; // as many as were asked for
    // Time stamps of the first and the last observation that has one, in
    // the order recorded, as the writer got them; empty when none has.
    std::string FirstObservation, LastObservation;
};

class SummaryEmitter : public CoordinateEmitter {
public:
    // Keeps the text of the first notesKept notes.
    SummaryEmitter(CoordinateOutput &output, std::size_t notesKept)
        : CoordinateEmitter(output), FNotesKept(notesKept)
    {
    }

    const JobSummary &Summary() const { return FSummary; }

    // The times of the first and the last observation, and the job's.
    bool KeepsTimeStamps() const override { return true; }

    void StationRecord(const StationValues &station) override;
    void BacksightRecord(const BacksightValues &backsight) override;
    void Note(const NoteValues &note) override;
    void Observation(const ObservationValues &obs) override;
    void StakeoutObservation(const StakeoutValues &stakeout) override;
    void OffsetObservation(const OffsetObservationValues &offset) override;
    void PointRecord(const PointValues &point) override;
    void StationResiduals(const ResidualsValues &residuals) override;

private:
    void CountObservation(const ObservationValues &obs);

    JobSummary FSummary;
    std::size_t FNotesKept;
};

// A time stamp as ISO 8601: yyyy-mm-ddThh:mm:ss for a valid date and time,
// hh:mm:ss for a valid time without a date ("T14:38:20", a job that records
// no date); none for any other text.
std::optional<std::string> IsoTime(std::string_view stamp);

// Unit names by code: "degrees", "metres", ...
const char *AngleUnitName(int angleUnit);
const char *DistanceUnitName(int distanceUnit);
const char *TemperatureUnitName(int temperatureUnit);
const char *PressureUnitName(int pressureUnit);
// The short symbol of a distance unit, for scale bars: "m", "ft", "US ft".
const char *DistanceUnitSymbol(int distanceUnit);

} // namespace rawbridge::inspect
