// Coordinate records (UC, UP, MC, MP, CC, RE) and the standard deviations
// that a resection writes after its RE record.
#include <string>

#include "nikon/nikon_reader.h"
#include "nikon/record_fields.h"
#include "nikon/values.h"
#include "util/number.h"
#include "util/text.h"
#include "writer/write_raw_data.h"

namespace rawbridge {

namespace {

// How the instrument got the point: keyed in (UC, UP, MP), computed (CC),
// resected (RE); anything else counts as observed.
std::string_view DerivationOf(std::string_view code)
{
    if (code == "UC" || code == "UP" || code == "MP")
        return "KI";
    if (code == "CC")
        return "CG";
    if (code == "RE")
        return "RS";
    return "TP";
}

// The value within the ten characters after label; NullValue when the label
// is missing or the value is not a number.
double StdDevAfter(std::string_view line, std::string_view label)
{
    std::size_t at = line.find(label);
    if (at == std::string_view::npos)
        return NullValue;
    std::string near = Trim(SafeSub(line, at + label.size(), 10));
    return NumberOrNull(NextField(near, ' '));
}

} // namespace

void NikonReader::HandleCoordinate(std::string_view fields, std::string_view code, std::size_t next)
{
    RecordFields rest(fields);
    Pos.PointName = TruncatedView(rest.Next(), 16);
    std::string_view alt = TruncatedView(rest.Next(), 16);
    Pos.AltName = alt.empty() ? Pos.PointName : alt;
    double first = rest.NextNumber();
    double second = rest.NextNumber();
    Pos.East = CoordOrderENZ ? first : second;
    Pos.North = CoordOrderENZ ? second : first;
    Pos.Elevation = rest.NextNumber();
    Pos.Code = rest.Next();

    std::string_view derivation = DerivationOf(code);
    bool resected = code == "RE";
    if (resected) {
        // The resected station's coordinates, for its station record and
        // for the residuals that follow.
        Station.East = Pos.East;
        Station.North = Pos.North;
        Station.Elevation = Pos.Elevation;
    }

    double sdNorth = NullValue, sdEast = NullValue, sdElevation = NullValue;
    if (resected && FindStdDevOfCoords(next, sdNorth, sdEast, sdElevation))
        FWriter.WritePointRecordWithErrors(Pos.AltName, Pos.Code, derivation, Pos.East, Pos.North,
                                           Pos.Elevation, sdEast, sdNorth, sdElevation);
    else
        FWriter.WritePointRecord(Pos.AltName, Pos.Code, derivation, Pos.East, Pos.North,
                                 Pos.Elevation);

    // Older files have no comment that ends the residuals: the RE record does.
    if (resected && !IsV2File)
        FWriter.WriteResectionResiduals(true);
}

bool NikonReader::FindStdDevOfCoords(std::size_t start, double &sdNorth, double &sdEast,
                                     double &sdElevation) const
{
    // Version 2.00 files write the deviations after the RE record, older
    // files before it.
    const std::size_t at = IsV2File ? FIndex.StdDevFrom(start) : FIndex.StdDevUpTo(start);
    const std::string_view *found = at == LineIndex::None ? nullptr : &FLines[at];
    if (!found)
        return false;
    sdNorth = StdDevAfter(*found, "N:");
    sdEast = StdDevAfter(*found, "E:");
    sdElevation = StdDevAfter(*found, "Z:");
    return true;
}

} // namespace rawbridge
