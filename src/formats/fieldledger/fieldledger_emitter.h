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
    FieldLedgerEmitter(LineSink &lines, const EmitterSettings &settings);

    // The document, begun at the first record: the output is open by then.
    TFieldLedgerFile &Document();

    // The document's own records: display settings, header, coordinate
    // systems, time stamps, and its end.
    void HeaderRecord(const HeaderValues &header) override;
    void JobRecord(const JobValues &job) override;
    void ScaleFactor(const ScaleValues &scale) override;
    void JobTimeStamp(const TimeStampValues &stamp) override;
    void FinishOutput() override;

    // The survey records (survey_records.cpp): values arrive in the job's
    // units and are written in degrees and metres.
    void InstrumentRecord(const InstrumentValues &instrument) override;
    void TargetRecord(const TargetValues &target) override;
    void PrismConstants(const PrismValues &prism) override;
    void StationRecord(const StationValues &station) override;
    void Note(const NoteValues &note) override;
    void Observation(const ObservationValues &obs) override;
    void StakeoutObservation(const StakeoutValues &stakeout) override;
    void OffsetObservation(const OffsetObservationValues &offset) override;
    void PointRecord(const PointValues &point) override;
    void BacksightRecord(const BacksightValues &backsight) override;
    void AtmosphereRecord(const AtmosphereValues &atmosphere) override;
    void StationResiduals(const ResidualsValues &residuals) override;

private:
    // Whether the document holds the offsets of the offset observation just
    // written, so that its two comment lines need not stay as notes.
    bool HoldsLastOffsets() const;
    double Degrees(double angle) const { return AngleToDegrees(angle, FUnits.Angle); }
    double Metres(double length) const { return DistanceToMetres(length, FUnits.Distance); }

    LineSink &FLines;
    EmitterSettings FSettings;
    std::unique_ptr<TFieldLedgerFile> FDocument;
    JobUnits FUnits; // from the header record
    // The prism offset of the target records: the instrument's, in metres,
    // or the one given since.
    double FPrismOffset = 0.0;
    double FLastRight = 0.0, FLastOut = 0.0, FLastUp = 0.0; // of the last offset observation
};

std::unique_ptr<RecordEmitter> MakeFieldLedgerEmitter(LineSink &lines,
                                                      const EmitterSettings &settings);

} // namespace rawbridge
