// The FieldLedger emitter: the third format behind the writer's seam. It owns
// the XML job document of the conversion and hands it each record.
#pragma once

#include <memory>

#include "formats/fieldledger/field_ledger_file.h"
#include "writer/emitter.h"

namespace rawbridge {

class LineSink;

class FieldLedgerEmitter : public RecordEmitter {
public:
    FieldLedgerEmitter(const WriterState &state, LineSink &lines, double fileVersion,
                       double productVersion);

    // The document, begun at the first record: the output is open by then.
    TFieldLedgerFile &Document();

    // The document's own records: display settings, header, coordinate
    // systems, time stamps, and its end.
    void HeaderRecord(std::string_view dateTime, int angleUnit, int distanceUnit, int pressureUnit,
                      int temperatureUnit, bool northEastOrder, bool headerFlag) override;
    void JobRecord(std::string_view jobName, bool atmosCorrection, bool curvRefCorrection,
                   bool jobFlag3, std::string_view timeStamp) override;
    void ScaleFactor(double scale) override;
    void SetFieldLedgerTimeStamp(std::string_view text) override;
    void FinishOutput() override;

    // The survey records (survey_records.cpp): values arrive in the job's
    // units and are written in degrees and metres.
    void InstrumentRecord(std::string_view name, std::string_view serial,
                          std::string_view softwareVersion, double auxDistance, double prismOffset,
                          double prismConstant, double refractiveIndex,
                          double carrierWavelength) override;
    void TargetRecord(double height) override;
    void StationRecord(std::string_view stationName, std::string_view code,
                       std::string_view derivation, double instrumentHeight, double east,
                       double north, double elevation) override;
    void Note(std::string_view text) override;
    void Observation(const ObservationValues &obs) override;
    void StakeoutObservation(const ObservationValues &obs, const StakeoutValues &stakeout) override;
    void OffsetObservation(const ObservationValues &obs, const OffsetValues &offset) override;
    void PointRecord(const PointValues &point) override;
    void PointRecordWithErrors(const PointValues &point, double eastStdError, double northStdError,
                               double elevationStdError) override;
    void BacksightRecord(std::string_view stationName, std::string_view backsightName,
                         std::string_view derivation, double horizontalCircle,
                         double azimuth) override;
    void AtmosphereRecord(double pressure, double temperature) override;
    void BeginStationResiduals() override;
    void Residual(const ResectionResidual &residual) override;
    void EndStationResiduals() override;

protected:
    const WriterState &FState;

private:
    LineSink &FLines;
    double FFileVersion, FProductVersion;
    std::unique_ptr<TFieldLedgerFile> FDocument;
};

std::unique_ptr<RecordEmitter> MakeFieldLedgerEmitter(const WriterState &state, LineSink &lines,
                                                      double fileVersion, double productVersion);

} // namespace rawbridge
