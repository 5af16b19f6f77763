#include "formats/format_table.h"

#include <array>

#include "formats/csv/csv_emitter.h"
#include "formats/dc/dc_emitter.h"
#include "formats/dxf/dxf_emitter.h"
#include "formats/fieldledger/fieldledger_emitter.h"
#include "formats/fieldledger/names.h"
#include "formats/kel/kel_emitter.h"

namespace rawbridge {

namespace {

// The version the export passes for a format that takes none: the version
// of the DC and KEL formats themselves.
constexpr int DcVersion = 1070;
constexpr int KelVersion = 3;

double NoFileVersion(int)
{
    return 0.0;
}

// Only the newest product version gets the newer document form.
double FieldLedgerFileVersion(int productVersion)
{
    return productVersion == fieldledger::NewestProductVersion ? fieldledger::NewestFileVersion
                                                               : fieldledger::OlderFileVersion;
}
// The product versions FieldLedger is known in: those with a database
// version of their own, and the newest.
constexpr std::array<int, 5> KnownFieldLedgerProductVersions{1100, 1110, 1120, 1121,
                                                             fieldledger::NewestProductVersion};

const std::array<FormatRow, 6> Rows{{
    {FormatId::Dc, "dc", ".dc", "NikonToDCFile", "DC file: fixed-width records", true, false, false,
     DcVersion, NoFileVersion, MakeDcEmitter},
    {FormatId::Kel, "kel", ".kel", "NikonToKELFile",
     "KEL file: comma-separated, angles in radians, lengths in metres", true, false, false,
     KelVersion, NoFileVersion, MakeKelEmitter},
    {FormatId::FieldLedger, "fieldledger", ".xml", "NikonToFieldLedgerFile",
     "FieldLedger XML job file", true, true, true, fieldledger::NewestProductVersion,
     FieldLedgerFileVersion, MakeFieldLedgerEmitter, KnownFieldLedgerProductVersions},
    {FormatId::Upload, "upload", ".txt", "DCFileToNikon",
     "Nikon point upload file, one line per coordinate point of a DC file", false, false, false, 0,
     NoFileVersion, nullptr},
    {FormatId::Csv, "csv", ".csv", "RawbridgeConvert",
     "CSV of where every point lies: name, northing, easting, elevation, code, kind", true, false,
     false, 0, NoFileVersion, MakeCsvEmitter},
    {FormatId::Dxf, "dxf", ".dxf", "RawbridgeConvert",
     "DXF R12 drawing of every point with its name, a layer per code", true, false, false, 0,
     NoFileVersion, MakeDxfEmitter},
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

EmitterSettings SettingsFor(const FormatRow &row, int productVersion)
{
    return EmitterSettings{productVersion, row.FileVersion(productVersion)};
}

} // namespace rawbridge
