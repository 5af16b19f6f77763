#include "formats/fieldledger/fieldledger_emitter.h"

#include "formats/fieldledger/names.h"
#include "util/text.h"

namespace rawbridge {

namespace {

// The job settings the raw data cannot state.
constexpr bool SouthAzimuth = false;
constexpr bool NeighbourhoodApplied = false;
constexpr double WeightExponent = 0.5;
constexpr int GridOrientation = 1;
constexpr double JobScale = 1.0;

} // namespace

FieldLedgerEmitter::FieldLedgerEmitter(const WriterState &state, LineSink &lines,
                                       double fileVersion, double productVersion)
    : FState(state), FLines(lines), FFileVersion(fileVersion), FProductVersion(productVersion)
{
}

TFieldLedgerFile &FieldLedgerEmitter::Document()
{
    if (!FDocument)
        FDocument = std::make_unique<TFieldLedgerFile>(FLines, fieldledger::ProductName,
                                                       FFileVersion, FProductVersion);
    return *FDocument;
}

void FieldLedgerEmitter::HeaderRecord(std::string_view, int, int, int, int, bool, bool)
{
    // The units the writer kept, not the codes as given: a code out of range
    // leaves the one in force.
    Document().SetDisplaySettings(FState.DistanceUnit, FState.AngleUnit, FState.TemperatureUnit,
                                  FState.PressureUnit, FState.NorthEastOrder);
}

void FieldLedgerEmitter::JobRecord(std::string_view jobName, bool, bool, bool,
                                   std::string_view timeStamp)
{
    TFieldLedgerFile &doc = Document();
    doc.AddHeader(Trim(jobName), SouthAzimuth, NeighbourhoodApplied, WeightExponent,
                  GridOrientation, timeStamp);
    doc.AddCoordinateSystem(JobScale);
}

void FieldLedgerEmitter::ScaleFactor(double scale)
{
    Document().AddCoordinateSystem(scale);
}

void FieldLedgerEmitter::SetFieldLedgerTimeStamp(std::string_view text)
{
    Document().SetTimeStamp(text);
}

void FieldLedgerEmitter::FinishOutput()
{
    Document().Finish();
}

std::unique_ptr<RecordEmitter> MakeFieldLedgerEmitter(const WriterState &state, LineSink &lines,
                                                      double fileVersion, double productVersion)
{
    return std::make_unique<FieldLedgerEmitter>(state, lines, fileVersion, productVersion);
}

} // namespace rawbridge
