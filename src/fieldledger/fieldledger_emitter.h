// The FieldLedger emitter: the third format behind the writer's seam. It owns
// the XML job document of the conversion and hands it each record.
#pragma once

#include <memory>

#include "fieldledger/field_ledger_file.h"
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

    // The survey records (instrument, atmosphere, station, target, back
    // bearing, observations, points, residuals, notes) go here, each defined
    // in a file of its own.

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
