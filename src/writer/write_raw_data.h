// TWriteRawData: the one output writer of a conversion. The reader calls one
// operation per interpreted record; the writer keeps the values that later
// records need (units, target height, prism values, residuals) and hands
// the record to the emitter of the conversion's format as one value.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "util/number.h"
#include "util/units.h"
#include "writer/emitter.h"

namespace rawbridge {

// Where the format's emitter runs: on the thread that calls the writer, so
// that each record's lines are on the sink when its call returns; or on a
// thread of its own (EmitterThread), so that the text is made and written
// while the job is still being read, and the lines are all on the sink when
// FinishOutput returns.
enum class EmitterThreading { Caller, Own };

class TWriteRawData {
public:
    // emitter is the format's emitter (null writes nothing); keepsTimeStamps
    // tells the reader whether the format writes observation time stamps;
    // outputFileName is the name given to the exported function.
    TWriteRawData(std::unique_ptr<RecordEmitter> emitter, bool keepsTimeStamps,
                  const std::string &outputFileName,
                  EmitterThreading threading = EmitterThreading::Caller);
    // A writer that hands every record to the given emitter, for tools that
    // look at a job rather than write one (the job summary, the plan view);
    // the emitter must outlive the writer. keepsTimeStamps as above.
    explicit TWriteRawData(RecordEmitter &emitter, bool keepsTimeStamps = true);
    ~TWriteRawData();
    TWriteRawData(const TWriteRawData &) = delete;
    TWriteRawData &operator=(const TWriteRawData &) = delete;

    // Takes the given output name when there is one, otherwise asks with the
    // save dialog; false when the user cancels.
    bool SelectOutputFile(std::string &outputName, std::string_view inputName,
                          std::string_view initialDir);

    void WriteHeaderRecord(std::string_view dateTime, const JobUnits &units, bool northEastOrder,
                           bool headerFlag, std::string_view zeroVa = {});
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
    void WriteNote(std::string_view text, bool ofOffsetObservation = false);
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
    void SetJobTimeStamp(std::string_view text);
    // The last step of a conversion that read its input to the end: writes
    // what ends the output (the closing blocks of the XML job). Raises
    // IoError when the output cannot be written. With an emitter on its own
    // thread, it returns when every line is on the sink.
    void FinishOutput();

    // False for formats that write no time stamps: the reader need not make
    // them.
    bool KeepsTimeStamps() const { return FKeepsTimeStamps; }
    const std::vector<ResectionResidual> &ResidualLines() const { return FResidualLines; }
    // The kept values, as later records get them.
    double LastTargetHeight() const { return FLastTargetHeight; }
    double PrismConstant() const { return FPrismConstant; }
    double PrismOffset() const { return FPrismOffset; }

private:
    ObservationValues Observation(std::string_view stationName, std::string_view pointName,
                                  std::string_view code, double slopeDistance, double verticalAngle,
                                  double horizontalAngle, char face,
                                  std::string_view timeStamp) const;
    TargetValues Target(double height) const;

    std::string FOutputFileName;
    bool FKeepsTimeStamps = true;
    double FLastTargetHeight = NullValue;
    double FPrismConstant = 0.0; // millimetres
    double FPrismOffset = 0.0;
    std::vector<ResectionResidual> FResidualLines;
    std::unique_ptr<RecordEmitter> FOwnedEmitter; // the format's own emitter, or its thread
    RecordEmitter *FEmitter = nullptr;            // null: nothing is written
};

} // namespace rawbridge
