/*
 * Turns job-level records into calls on one TFieldLedgerFile, which streams its lines, so the
 * order of calls sets the order of the output. The header record supplies the units, the job
 * record opens the document's root, and FinishOutput closes it.
 */
#include "formats/fieldledger/fieldledger_emitter.h"

#include "formats/fieldledger/names.h"
#include "util/text.h"

namespace rawbridge {

namespace {

// The job settings the raw data cannot state.
constexpr bool SouthAzimuth = false;
constexpr bool NeighbourhoodApplied = false;
constexpr double WeightExponent = 0.5;
// Code 1 of 1 to 4: IncreasingNorthEast.
constexpr int GridOrientation = 1;
constexpr double JobScale = 1.0;

} // namespace

FieldLedgerEmitter::FieldLedgerEmitter(LineSink &lines, const EmitterSettings &settings)
    : FLines(lines), FSettings(settings)
{
}

TFieldLedgerFile &FieldLedgerEmitter::Document()
{
    // Construction already writes the XML declaration, so a second instance would put another one
    // into the same sink.
    if (!FDocument)
        FDocument = std::make_unique<TFieldLedgerFile>(
            FLines, fieldledger::ProductName, FSettings.FileVersion,
            static_cast<double>(FSettings.ProductVersion));
    return *FDocument;
}

void FieldLedgerEmitter::HeaderRecord(const HeaderValues &header)
{
    // Degrees and Metres convert with these units, so this must run before any survey record.
    FUnits = header.Units;
    Document().SetDisplaySettings(CodeOf(FUnits.Distance), CodeOf(FUnits.Angle),
                                  CodeOf(FUnits.Temperature), CodeOf(FUnits.Pressure),
                                  header.NorthEastOrder);
}

void FieldLedgerEmitter::JobRecord(const JobValues &job)
{
    TFieldLedgerFile &doc = Document();
    // The header opens the FieldBook that the coordinate system records go into.
    doc.AddHeader(Trim(job.JobName), SouthAzimuth, NeighbourhoodApplied, WeightExponent,
                  GridOrientation, job.TimeStamp);
    doc.AddCoordinateSystem(JobScale);
}

void FieldLedgerEmitter::ScaleFactor(const ScaleValues &scale)
{
    Document().AddCoordinateSystem(scale.Scale);
}

void FieldLedgerEmitter::JobTimeStamp(const TimeStampValues &stamp)
{
    Document().SetTimeStamp(stamp.Text);
}

void FieldLedgerEmitter::FinishOutput()
{
    // Without any earlier record, this call still creates the document, declaration included.
    Document().Finish();
}

std::unique_ptr<RecordEmitter> MakeFieldLedgerEmitter(LineSink &lines,
                                                      const EmitterSettings &settings)
{
    return std::make_unique<FieldLedgerEmitter>(lines, settings);
}

} // namespace rawbridge
