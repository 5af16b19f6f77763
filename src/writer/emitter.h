// The seam between TWriteRawData and one output format. The writer does the
// work common to all formats (kept values, cuts, STN1) and then hands each
// record to the emitter of its format, which turns it into lines on a sink
// (DC, KEL) or into its document (FieldLedger). Every member has an empty
// default, so an emitter overrides only the records its format carries.
#pragma once

#include <string>
#include <string_view>

namespace rawbridge {

// Values the writer keeps across records; emitters read them when they run.
// Its members leave no padding between them, so that two states can be
// compared byte for byte (EmitterThread does).
struct WriterState {
    double LastTargetHeight = 1.0e308;
    double PrismConstant = 0.0; // millimetres
    double PrismOffset = 0.0;
    unsigned char Format = 0;
    unsigned char AngleUnit = 0;       // 0 degrees, 1 gons, 2 mils
    unsigned char DistanceUnit = 0;    // 0 metres, 1 feet, 2 US survey feet
    unsigned char TemperatureUnit = 0; // 0 Celsius, 1 Fahrenheit
    unsigned char PressureUnit = 0;    // 0 mmHg, 1 inHg, 2 hPa
    bool NorthEastOrder = false;
    bool AtmosCorrection = false;
    bool CurvRefCorrection = false;
};

// The texts of the records below are views of the writer's arguments: they
// hold only while the emitter's call runs, and an emitter that keeps one
// copies it.
struct ObservationValues {
    std::string_view StationName, PointName, Code; // names at most 16 bytes
    double SlopeDistance, VerticalAngle, HorizontalAngle;
    char Face;
    std::string_view TimeStamp;
};

struct OffsetValues {
    double SlopeDistance, VerticalAngle, HorizontalAngle;
    double Right, Out, Up;
};

struct StakeoutValues {
    std::string_view DesignName;
    double DeltaNorth, DeltaEast, DeltaElevation;
    std::string_view Text;
};

struct PointValues {
    std::string_view Name, Code, Derivation;
    double East, North, Elevation;
};

// One residual as kept by the writer: the name and six values, each already
// rounded to 10 decimals.
struct ResectionResidual {
    std::string PointName;
    int ResidualKind;
    double DeltaNorth, DeltaEast, DeltaElevation;
    double HorizontalCircleResidual, VerticalCircleResidual, SlopeDistanceResidual;
};

class RecordEmitter {
public:
    virtual ~RecordEmitter() = default;

    virtual void HeaderRecord(std::string_view /*dateTime*/, int /*angleUnit*/,
                              int /*distanceUnit*/, int /*pressureUnit*/, int /*temperatureUnit*/,
                              bool /*northEastOrder*/, bool /*headerFlag*/)
    {
    }
    virtual void JobRecord(std::string_view /*jobName*/, bool /*atmosCorrection*/,
                           bool /*curvRefCorrection*/, bool /*jobFlag3*/,
                           std::string_view /*timeStamp*/)
    {
    }
    // Called only for a scale within 0.5 to 2.0.
    virtual void ScaleFactor(double /*scale*/) {}
    virtual void InstrumentRecord(std::string_view /*name*/, std::string_view /*serial*/,
                                  std::string_view /*softwareVersion*/, double /*auxDistance*/,
                                  double /*prismOffset*/, double /*prismConstant*/,
                                  double /*refractiveIndex*/, double /*carrierWavelength*/)
    {
    }
    // A target record for this height with the writer's prism values.
    virtual void TargetRecord(double /*height*/) {}
    // stationName is already "STN1" when it was blank; code is the full code.
    virtual void StationRecord(std::string_view /*stationName*/, std::string_view /*code*/,
                               std::string_view /*derivation*/, double /*instrumentHeight*/,
                               double /*east*/, double /*north*/, double /*elevation*/)
    {
    }
    virtual void Note(std::string_view /*text*/) {}
    virtual void Observation(const ObservationValues & /*obs*/) {}
    virtual void StakeoutObservation(const ObservationValues & /*obs*/,
                                     const StakeoutValues & /*stakeout*/)
    {
    }
    virtual void OffsetObservation(const ObservationValues & /*obs*/,
                                   const OffsetValues & /*offset*/)
    {
    }
    virtual void PointRecord(const PointValues & /*point*/) {}
    virtual void PointRecordWithErrors(const PointValues & /*point*/, double /*eastStdError*/,
                                       double /*northStdError*/, double /*elevationStdError*/)
    {
    }
    virtual void BacksightRecord(std::string_view /*stationName*/,
                                 std::string_view /*backsightName*/,
                                 std::string_view /*derivation*/, double /*horizontalCircle*/,
                                 double /*azimuth*/)
    {
    }
    virtual void AtmosphereRecord(double /*pressure*/, double /*temperature*/) {}
    // The residuals of one station, in the order added (possibly none).
    virtual void BeginStationResiduals() {}
    virtual void Residual(const ResectionResidual & /*residual*/) {}
    virtual void EndStationResiduals() {}
    virtual void SetFieldLedgerTimeStamp(std::string_view /*text*/) {}
    // After the last record of a conversion that succeeded, before the
    // output is closed: the lines that end the output (the XML document's
    // closing blocks). A failed conversion never calls it.
    virtual void FinishOutput() {}
};

} // namespace rawbridge
