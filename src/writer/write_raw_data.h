// TWriteRawData: the one output writer of a conversion. The reader calls one
// operation per interpreted record; the writer keeps the values that later
// records need and routes the record to the emitter of its format
// (1 KEL, 2 DC, 3 FieldLedger; any other code does nothing).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "util/number.h"
#include "writer/emitter.h"

namespace rawbridge {

class LineSink;

// Where the format's emitter runs: on the thread that calls the writer, so
// that each record's lines are on the sink when its call returns; or on a
// thread of its own (EmitterThread), so that the text is made and written
// while the job is still being read, and the lines are all on the sink when
// FinishOutput returns.
enum class EmitterThreading { Caller, Own };

class TWriteRawData {
public:
    // lines receives the output of every format (the XML job streams there
    // line by line); outputFileName is the name given to the exported
    // function. fileVersion and productVersion matter to the XML job only.
    TWriteRawData(unsigned char format, double fileVersion, double productVersion, LineSink &lines,
                  const std::string &outputFileName,
                  EmitterThreading threading = EmitterThreading::Caller);
    // A writer that hands every record to the given emitter, for tools that
    // look at a job rather than write one (the job summary, the plan view)
    // and for the formats whose emitter the driver makes from the format
    // table (the coordinate exports; outputFileName as above). Its format
    // code is none of the three, so nothing format-specific runs; the
    // emitter must outlive the writer.
    explicit TWriteRawData(RecordEmitter &emitter, const std::string &outputFileName = {});
    ~TWriteRawData();
    TWriteRawData(const TWriteRawData &) = delete;
    TWriteRawData &operator=(const TWriteRawData &) = delete;

    // Takes the given output name when there is one, otherwise asks with the
    // save dialog; false when the user cancels.
    bool SelectOutputFile(std::string &outputName, std::string_view inputName,
                          std::string_view initialDir);

    void WriteHeaderRecord(std::string_view dateTime, int angleUnit, int distanceUnit,
                           int pressureUnit, int temperatureUnit, bool northEastOrder,
                           bool headerFlag);
    void WriteJobRecord(std::string_view jobName, bool atmosCorrection, bool curvRefCorrection,
                        bool jobFlag3, std::string_view timeStamp);
    void WriteScaleFactor(double scale);
    void WriteInstrumentRecord(std::string_view instrumentName, std::string_view serialNumber,
                               std::string_view softwareVersion, std::string_view code1,
                               std::string_view code2, double auxDistance, double prismOffset,
                               double prismConstant, double refractiveIndex,
                               double carrierWavelength);
    void WriteTargetHeight(double height);
    void SetPrismConstants(double prismConstant, double prismOffset);
    // A blank station name becomes "STN1" in the caller's own variable.
    void WriteStationRecord(std::string &stationName, std::string_view code,
                            std::string_view derivation, double instrumentHeight, double east,
                            double north, double elevation);
    void WriteNote(std::string_view text);
    void WriteObservation(std::string_view stationName, std::string_view pointName,
                          std::string_view code, double slopeDistance, double verticalAngle,
                          double horizontalAngle, char face, std::string_view timeStamp);
    void WriteStakeoutObservation(std::string_view stationName, std::string_view pointName,
                                  std::string_view code, double slopeDistance, double verticalAngle,
                                  double horizontalAngle, char face, std::string_view timeStamp,
                                  std::string_view designName, double deltaNorth, double deltaEast,
                                  double deltaElevation, std::string_view stakeoutText);
    void WriteOffsetObservation(std::string_view stationName, std::string_view pointName,
                                std::string_view code, double slopeDistance, double verticalAngle,
                                double horizontalAngle, char face, std::string_view timeStamp,
                                double offsetSlopeDistance, double offsetVerticalAngle,
                                double offsetHorizontalAngle, double rightOffset, double outOffset,
                                double upOffset);
    void WritePointRecord(std::string_view pointName, std::string_view code,
                          std::string_view derivation, double east, double north, double elevation);
    void WritePointRecordWithErrors(std::string_view pointName, std::string_view code,
                                    std::string_view derivation, double east, double north,
                                    double elevation, double eastStdError, double northStdError,
                                    double elevationStdError);
    void WriteBacksightRecord(std::string_view stationName, std::string_view backsightName,
                              std::string_view derivation, double horizontalCircle, double azimuth);
    void WriteAtmosphereRecord(double pressure, double temperature);
    void AddResectionResidual(std::string_view pointName, double deltaNorth, double deltaEast,
                              double deltaElevation, double horizontalCircleResidual,
                              double verticalCircleResidual, double slopeDistanceResidual);
    void WriteResectionResiduals(bool isResection);
    void SetFieldLedgerTimeStamp(std::string_view text);
    // The last step of a conversion that read its input to the end: writes
    // what ends the output (the closing blocks of the XML job). Raises
    // IoError when the output cannot be written. With an emitter on its own
    // thread, it returns when every line is on the sink.
    void FinishOutput();

    const WriterState &State() const { return FState; }
    // False for the DC and KEL files, which write no time stamps: the
    // reader need not make them.
    bool KeepsTimeStamps() const { return FState.Format != 1 && FState.Format != 2; }
    const std::vector<ResectionResidual> &ResidualLines() const { return FResidualLines; }

private:
    void WriteTargetRecord(double height);

    std::string FOutputFileName;
    WriterState FState;
    std::vector<ResectionResidual> FResidualLines;
    ObservationValues FObservation;               // reused for every observation
    std::unique_ptr<RecordEmitter> FOwnedEmitter; // the format's own emitter
    RecordEmitter *FEmitter = nullptr;            // null for an unknown format
};

// Feet or US survey feet to metres by the unit code; NullValue stays.
inline double DistanceToMetres(double value, int distanceUnit)
{
    if (value == NullValue)
        return value;
    switch (distanceUnit) {
    case 1: return value * 0.3048;
    case 2: return value * 0.304800609601;
    default: return value;
    }
}

// Degrees Fahrenheit (unit code 1) to Celsius; NullValue stays.
inline double TemperatureToCelsius(double value, int temperatureUnit)
{
    if (value == NullValue || temperatureUnit != 1)
        return value;
    return (value - 32.0) * 5.0 / 9.0;
}

// Millimetres (unit code 0) or inches (1) of mercury to millibars; NullValue
// stays.
inline double PressureToMillibars(double value, int pressureUnit)
{
    constexpr double MillimetresOfMercuryPerMillibar = 0.75006;
    constexpr double MillimetresPerInch = 25.4;
    if (value == NullValue)
        return value;
    switch (pressureUnit) {
    case 0: return value / MillimetresOfMercuryPerMillibar;
    case 1: return value * MillimetresPerInch / MillimetresOfMercuryPerMillibar;
    default: return value;
    }
}

} // namespace rawbridge
