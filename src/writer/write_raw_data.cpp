#include "writer/write_raw_data.h"

#include "platform/dialogs.h"
#include "util/line_sink.h"
#include "util/number.h"
#include "writer/dc_emitter.h"
#include "writer/kel_emitter.h"

namespace rawbridge {

namespace {

const char *const SaveFilter = "DC files (*.dc)|*.dc";
const char *const SaveTitle = "SDR33 File to Save";
const char *const SaveDefaultExt = "*.dc";

// A trailing path delimiter goes, unless it follows a drive colon ("C:\").
std::string WithoutTrailingDelimiter(std::string_view dir)
{
    std::string d(dir);
    if (!d.empty() && (d.back() == '\\' || d.back() == '/') &&
        !(d.size() >= 2 && d[d.size() - 2] == ':'))
        d.pop_back();
    return d;
}

// The one table of formats: the format code picks the emitter.
std::unique_ptr<RecordEmitter> MakeEmitter(const WriterState &state, LineSink &lines)
{
    switch (state.Format) {
    case 1: return MakeKelEmitter(state, lines);
    case 2: return MakeDcEmitter(state, lines);
    case 3: return std::make_unique<RecordEmitter>(); // the XML job document comes later
    default: return nullptr;
    }
}

} // namespace

double DistanceToMetres(double value, int distanceUnit)
{
    if (value == NullValue)
        return value;
    switch (distanceUnit) {
    case 1: return value * 0.3048;
    case 2: return value * 0.304800609601;
    default: return value;
    }
}

TWriteRawData::TWriteRawData(unsigned char format, double, double, LineSink &lines,
                             const std::string &outputFileName)
    : FOutputFileName(outputFileName)
{
    FState.Format = format;
    FEmitter = MakeEmitter(FState, lines);
}

TWriteRawData::~TWriteRawData() = default;

bool TWriteRawData::SelectOutputFile(std::string &outputName, std::string_view inputName,
                                     std::string_view initialDir)
{
    if (!FOutputFileName.empty()) {
        outputName = FOutputFileName;
        return true;
    }
    platform::SaveRequest request;
    request.Title = SaveTitle;
    request.Filter = SaveFilter;
    request.DefaultExt = SaveDefaultExt;
    request.ProposedName = std::string(inputName.substr(0, inputName.find('.'))) + ".dc";
    request.InitialDir = WithoutTrailingDelimiter(initialDir);
    std::string chosen;
    if (!platform::ShowSaveDialog(request, chosen))
        return false;
    outputName = chosen;
    return true;
}

} // namespace rawbridge
