// The seam between TWriteRawData and one output format. The writer does the
// work common to all formats (the values it keeps, cuts, STN1) and hands each
// record to the emitter of its format as one plain value: the record's own
// fields and the kept values it needs. The emitter turns it into lines on a
// sink (DC, KEL, the coordinate exports) or into its document (FieldLedger),
// and keeps whatever else its format needs from earlier records itself.
// Every member has an empty default, so an emitter overrides only the
// records its format carries.
//
// The texts of a value are views: they hold only while the emitter's call
// runs, and an emitter that keeps one copies it. Texts() names every view of
// a value once, so that a value can be copied with its texts (EmitterThread).
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <tuple>

#include "util/units.h"

namespace rawbridge {

struct HeaderValues {
    std::string_view DateTime; // at most 16 bytes
    JobUnits Units;            // the units of the job from here on
    bool NorthEastOrder = false;
    bool HeaderFlag = false;
    std::string_view ZeroVa; // the header's vertical angle reference, as written
    auto Texts() { return std::tie(DateTime, ZeroVa); }
};

struct JobValues {
    std::string_view JobName; // at most 16 bytes
    bool AtmosCorrection = false, CurvRefCorrection = false, JobFlag3 = false;
    std::string_view TimeStamp;
    auto Texts() { return std::tie(JobName, TimeStamp); }
};

// Only a scale within 0.5 to 2.0 reaches the emitter.
struct ScaleValues {
    double Scale = 1.0;
    auto Texts() { return std::tie(); }
};

struct InstrumentValues {
    std::string_view Name, Serial, SoftwareVersion; // at most 16 bytes each
    double AuxDistance, PrismOffset, PrismConstant, RefractiveIndex, CarrierWavelength;
    auto Texts() { return std::tie(Name, Serial, SoftwareVersion); }
};

// A target record: a new target height, with the prism values in force.
struct TargetValues {
    double Height;
    double PrismConstant; // millimetres
    double PrismOffset;
    auto Texts() { return std::tie(); }
};

// New prism values: the ones given (NullValue: not given) and the target
// record they make with the height in force (NullValue before any height).
struct PrismValues {
    double GivenConstant, GivenOffset;
    bool ConstantChanged; // the kept constant took a new value
    TargetValues Target;
    auto Texts() { return std::tie(); }
};

struct StationValues {
    std::string_view Name; // at most 16 bytes; "STN1" when it was blank
    std::string_view Code; // the full code
    std::string_view Derivation;
    double InstrumentHeight, East, North, Elevation;
    auto Texts() { return std::tie(Name, Code, Derivation); }
};

struct NoteValues {
    std::string_view Text;
    // One of the two comment lines of the offset observation just written
    // (its O/S MSR or OFFSET line): a format that holds the offsets
    // themselves may leave it out.
    bool OfOffsetObservation = false;
    auto Texts() { return std::tie(Text); }
};

struct ObservationValues {
    std::string_view StationName, PointName, Code; // names at most 16 bytes
    double SlopeDistance, VerticalAngle, HorizontalAngle;
    char Face;
    std::string_view TimeStamp;
    double TargetHeight;  // the last target height written (NullValue before any)
    double PrismConstant; // millimetres
    auto Texts() { return std::tie(StationName, PointName, Code, TimeStamp); }
};

struct StakeoutValues {
    ObservationValues Observation;
    std::string_view DesignName;
    double DeltaNorth, DeltaEast, DeltaElevation;
    std::string_view Text;
    auto Texts() { return std::tuple_cat(Observation.Texts(), std::tie(DesignName, Text)); }
};

struct OffsetObservationValues {
    ObservationValues Observation;
    double SlopeDistance, VerticalAngle, HorizontalAngle; // of the offset measurement
    double Right, Out, Up;
    auto Texts() { return Observation.Texts(); }
};

struct PointValues {
    std::string_view Name, Code, Derivation;
    double East, North, Elevation;
    // The standard errors of a resected point, when the record has them.
    bool HasStdErrors = false;
    double EastStdError = 0.0, NorthStdError = 0.0, ElevationStdError = 0.0;
    auto Texts() { return std::tie(Name, Code, Derivation); }
};

struct BacksightValues {
    std::string_view StationName, BacksightName, Derivation;
    double HorizontalCircle, Azimuth;
    auto Texts() { return std::tie(StationName, BacksightName, Derivation); }
};

struct AtmosphereValues {
    double Pressure, Temperature;
    auto Texts() { return std::tie(); }
};

// One residual as kept by the writer: the name and six values, each already
// rounded to 10 decimals.
struct ResectionResidual {
    std::string PointName;
    int ResidualKind;
    double DeltaNorth, DeltaEast, DeltaElevation;
    double HorizontalCircleResidual, VerticalCircleResidual, SlopeDistanceResidual;
};

// The residuals of one station, in the order added (possibly none).
struct ResidualsValues {
    std::span<const ResectionResidual> Residuals;
};

// The time stamp of the job, once its header has given one.
struct TimeStampValues {
    std::string_view Text;
    auto Texts() { return std::tie(Text); }
};

// What the caller asked of the format: the product version it named (the
// export's own for the formats that take none) and the file version that the
// format table's rule makes of it.
struct EmitterSettings {
    int ProductVersion = 0;
    double FileVersion = 0.0;
};

class RecordEmitter {
public:
    virtual ~RecordEmitter() = default;

    // An emitter that must know something of the whole job before its first
    // record (the setups' names, say) names here the emitter that the job is
    // read to first; the driver reads it twice then. The first reading makes
    // no time stamps: its values carry none.
    virtual RecordEmitter *FirstReading() { return nullptr; }

    virtual void HeaderRecord(const HeaderValues &) {}
    virtual void JobRecord(const JobValues &) {}
    virtual void ScaleFactor(const ScaleValues &) {}
    virtual void InstrumentRecord(const InstrumentValues &) {}
    virtual void TargetRecord(const TargetValues &) {}
    virtual void PrismConstants(const PrismValues &) {}
    virtual void StationRecord(const StationValues &) {}
    virtual void Note(const NoteValues &) {}
    virtual void Observation(const ObservationValues &) {}
    virtual void StakeoutObservation(const StakeoutValues &) {}
    virtual void OffsetObservation(const OffsetObservationValues &) {}
    virtual void PointRecord(const PointValues &) {}
    virtual void BacksightRecord(const BacksightValues &) {}
    virtual void AtmosphereRecord(const AtmosphereValues &) {}
    virtual void StationResiduals(const ResidualsValues &) {}
    virtual void JobTimeStamp(const TimeStampValues &) {}
    // After the last record of a conversion that succeeded, before the
    // output is closed: the lines that end the output (the XML document's
    // closing blocks). A failed conversion never calls it.
    virtual void FinishOutput() {}
};

} // namespace rawbridge
