#include "formats/format_table.h"

#include <array>

namespace rawbridge {

namespace {

// The FieldLedger product version of the newer schema, and the default.
constexpr int NewestFieldLedgerProductVersion = 1130;
// The product versions FieldLedger is known in: those with a database
// version of their own, and the newest.
constexpr std::array<int, 5> KnownFieldLedgerProductVersions{1100, 1110, 1120, 1121,
                                                             NewestFieldLedgerProductVersion};

const std::array<FormatRow, 4> Rows{{
    {FormatId::Dc, "dc", ".dc", "NikonToDCFile", "DC file: fixed-width records", true, false, false,
     1070, nullptr},
    {FormatId::Kel, "kel", ".kel", "NikonToKELFile",
     "KEL file: comma-separated, angles in radians, lengths in metres", true, false, false, 3,
     nullptr},
    {FormatId::FieldLedger, "fieldledger", ".xml", "NikonToFieldLedgerFile",
     "FieldLedger XML job file", true, true, true, NewestFieldLedgerProductVersion, nullptr,
     KnownFieldLedgerProductVersions},
    {FormatId::Upload, "upload", ".txt", "DCFileToNikon",
     "Nikon point upload file, one line per coordinate point of a DC file", false, false, false, 0,
     nullptr},
}};

} // namespace

std::span<const FormatRow> Formats()
{
    return Rows;
}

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
    return Rows.front();
}

} // namespace rawbridge
