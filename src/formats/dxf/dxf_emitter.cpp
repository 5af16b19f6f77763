#include "formats/dxf/dxf_emitter.h"

#include "inspect/coordinate_emitter.h"
#include "inspect/summary.h"
#include "platform/codepage.h"
#include "util/line_sink.h"
#include "util/number.h"

namespace rawbridge {

namespace {

using inspect::PlacedKind;
using inspect::PlacedPoint;

constexpr int Decimals = 4;
constexpr std::size_t LongestLayerName = 31;
// Labels are 0.2 m high, in the job's distance unit, and start half their
// height east of their point.
constexpr double LabelHeightMetres = 0.2;

double MetresInUnit(int distanceUnit)
{
    switch (distanceUnit) {
    case 1: return 1.0 / 0.3048;
    case 2: return 1.0 / 0.304800609601;
    default: return 1.0;
    }
}

// A text value: no control character (a group value is one line), and "%%",
// which CAD programs read as a control code, written as "%%%" (a percent sign)
// twice.
std::string DxfText(std::string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7f)
            out += '_';
        else if (c == '%' && i + 1 < text.size() && text[i + 1] == '%') {
            out += "%%%%%%";
            ++i;
        } else
            out += static_cast<char>(c);
    }
    return out;
}

class DxfOutput : public inspect::CoordinateOutput {
public:
    explicit DxfOutput(LineSink &lines) : FLines(lines) {}

    void Begin(const inspect::JobSettings &settings) override
    {
        FLabelHeight = LabelHeightMetres * MetresInUnit(settings.DistanceUnit);
        Group(999, "Rawbridge coordinate export of " + DxfText(settings.JobName) +
                       ": coordinates in " + inspect::DistanceUnitName(settings.DistanceUnit) +
                       ", X east, Y north, Z elevation");
        Group(0, "SECTION");
        Group(2, "HEADER");
        Group(9, "$ACADVER");
        Group(1, "AC1009");
        Group(9, "$DWGCODEPAGE");
        Group(3, "ANSI_" + std::to_string(platform::ActiveCodePage()));
        Group(0, "ENDSEC");
        Group(0, "SECTION");
        Group(2, "ENTITIES");
    }

    void Place(const PlacedPoint &p) override
    {
        const std::string layer =
            p.Kind == PlacedKind::Station ? std::string(StationsLayer) : DxfLayerName(p.Code);
        const double z = p.Elevation == NullValue ? 0.0 : p.Elevation;
        Group(0, "POINT");
        Group(8, layer);
        Coordinates(p.East, p.North, z);
        Group(0, "TEXT");
        Group(8, layer);
        Coordinates(p.East + FLabelHeight / 2, p.North, z);
        Number(40, FLabelHeight);
        Group(1, DxfText(p.Name));
    }

    void End(const inspect::PlacementCounts &) override
    {
        Group(0, "ENDSEC");
        Group(0, "EOF");
    }

private:
    void Group(int code, std::string_view value)
    {
        FLine = std::to_string(code);
        FLines.WriteOutputLine(FLine);
        FLines.WriteOutputLine(value);
    }
    void Number(int code, double value)
    {
        FValue.clear();
        AppendFixed(FValue, value, Decimals);
        Group(code, FValue);
    }
    void Coordinates(double x, double y, double z)
    {
        Number(10, x);
        Number(20, y);
        Number(30, z);
    }

    LineSink &FLines;
    double FLabelHeight = LabelHeightMetres;
    std::string FLine, FValue; // reused for every group
};

struct DxfParts {
    DxfOutput Output;
};

class DxfEmitter : private DxfParts, public inspect::CoordinateEmitter {
public:
    explicit DxfEmitter(LineSink &lines) : DxfParts{DxfOutput(lines)}, CoordinateEmitter(Output) {}
};

} // namespace

std::string DxfLayerName(std::string_view code)
{
    if (code.empty())
        return "0";
    std::string layer;
    for (char c : code.substr(0, LongestLayerName)) {
        if (c >= 'a' && c <= 'z')
            layer += static_cast<char>(c - 'a' + 'A');
        else if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '$' || c == '-' ||
                 c == '_')
            layer += c;
        else
            layer += '_';
    }
    return layer;
}

std::unique_ptr<RecordEmitter> MakeDxfEmitter(LineSink &lines, int)
{
    return std::make_unique<DxfEmitter>(lines);
}

} // namespace rawbridge
