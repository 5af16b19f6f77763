#include "formats/csv/csv_emitter.h"

#include <string>

#include "inspect/coordinate_emitter.h"
#include "platform/codepage.h"
#include "util/line_sink.h"
#include "util/number.h"

namespace rawbridge {

namespace {

using inspect::PlacedKind;
using inspect::PlacedPoint;

// The four decimals of every number: a tenth of a millimetre in a metre job.
constexpr int Decimals = 4;

const char *KindName(PlacedKind kind)
{
    switch (kind) {
    case PlacedKind::Coordinate: return "coordinate";
    case PlacedKind::Resection: return "resection";
    case PlacedKind::Station: return "station";
    case PlacedKind::Offset: return "offset";
    default: return "observed";
    }
}

bool IsAscii(std::string_view text)
{
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

// A field of the code page's text, as UTF-8, quoted when it holds a comma,
// a quote or a line end (its quotes doubled).
void AppendText(std::string &row, std::string_view text)
{
    std::string utf8;
    if (!IsAscii(text)) {
        utf8 = platform::ToUtf8(text);
        text = utf8;
    }
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
        row += text;
        return;
    }
    row += '"';
    for (char c : text) {
        if (c == '"')
            row += '"';
        row += c;
    }
    row += '"';
}

class CsvOutput : public inspect::CoordinateOutput {
public:
    explicit CsvOutput(LineSink &lines) : FLines(lines) {}

    void Begin(const inspect::JobSettings &) override { FLines.WriteOutputLine(CsvHeader); }

    void Place(const PlacedPoint &p) override
    {
        FRow.clear();
        AppendText(FRow, p.Name);
        FRow += ',';
        AppendFixed(FRow, p.North, Decimals);
        FRow += ',';
        AppendFixed(FRow, p.East, Decimals);
        FRow += ',';
        if (p.Elevation != NullValue)
            AppendFixed(FRow, p.Elevation, Decimals);
        FRow += ',';
        AppendText(FRow, p.Code);
        FRow += ',';
        FRow += KindName(p.Kind);
        FRow += ',';
        AppendText(FRow, p.Station);
        FRow += ',';
        AppendText(FRow, p.Frame);
        FLines.WriteOutputLine(FRow);
    }

private:
    LineSink &FLines;
    std::string FRow; // reused for every row
};

// The output is made before the emitter that writes to it.
struct CsvParts {
    CsvOutput Output;
};

class CsvEmitter : private CsvParts, public inspect::CoordinateEmitter {
public:
    explicit CsvEmitter(LineSink &lines) : CsvParts{CsvOutput(lines)}, CoordinateEmitter(Output) {}
};

} // namespace

std::unique_ptr<RecordEmitter> MakeCsvEmitter(LineSink &lines, int)
{
    return std::make_unique<CsvEmitter>(lines);
}

} // namespace rawbridge
