/*
 * Keeps the table of output formats and finds rows in it by command name or by id. The rows are
 * constant and live as long as the program, so the span, pointers and references handed out stay
 * valid and can be kept.
 */
#include "formats/format_table.h"

#include <array>

#include "formats/csv/csv_emitter.h"
#include "formats/dxf/dxf_emitter.h"

namespace rawbridge {

namespace {

// The FieldLedger product version of the newer schema, and the default.
constexpr int NewestFieldLedgerProductVersion = 1130;

// The size must match the number of rows. With a row too few, the array would end in an empty one
// with a blank command and the id Dc; a row too many does not compile.
const std::array<FormatRow, 6> Rows{{
    {FormatId::Dc, "dc", ".dc", "NikonToDCFile", "DC file: fixed-width records", true, false, false,
     1070, nullptr},
    {FormatId::Kel, "kel", ".kel", "NikonToKELFile",
     "KEL file: comma-separated, angles in radians, lengths in metres", true, false, false, 3,
     nullptr},
    {FormatId::FieldLedger, "fieldledger", ".xml", "NikonToFieldLedgerFile",
     "FieldLedger XML job file", true, true, true, NewestFieldLedgerProductVersion, nullptr},
    {FormatId::Upload, "upload", ".txt", "DCFileToNikon",
     "Nikon point upload file, one line per coordinate point of a DC file", false, false, false, 0,
     nullptr},
    {FormatId::Csv, "csv", ".csv", "RawbridgeConvert",
     "CSV of where every point lies: name, northing, easting, elevation, code, kind", true, false,
     false, 0, &MakeCsvEmitter},
    {FormatId::Dxf, "dxf", ".dxf", "RawbridgeConvert",
     "DXF R12 drawing of every point with its name, a layer per code", true, false, false, 0,
     &MakeDxfEmitter},
}};

} // namespace

std::span<const FormatRow> Formats()
{
    return Rows;
}

// The match is exact and case-sensitive: "dc" finds its row, "DC" and ".dc" give null, so callers
// must check the result.
const FormatRow *FindFormat(std::string_view command)
{
    for (const FormatRow &row : Rows)
        if (row.Command == command)
            return &row;
    return nullptr;
}

const FormatRow &FormatOf(FormatId id)
{
    for (const FormatRow &row : Rows)
        if (row.Id == id)
            return row;
    // An id without a row yields the first row, DC, so the reference is valid but looks just like
    // a real match. A new FormatId therefore needs its row.
    return Rows.front();
}

} // namespace rawbridge
