// The one table of output formats. Every format the library writes is one
// row: the exports, the writer, RawbridgeConvert and the command line read
// it, so that a new format is one folder under formats/ and one row here.
#pragma once

#include <memory>
#include <span>
#include <string_view>

namespace rawbridge {

class LineSink;
class RecordEmitter;

enum class FormatId { Dc, Kel, FieldLedger, Upload, Csv, Dxf };

// What a format's emitter is made from: where its lines go and the product
// version the caller asked for (FieldLedger decides its file version by it).
using EmitterFactory = std::unique_ptr<RecordEmitter> (*)(LineSink &lines, int productVersion);

struct FormatRow {
    FormatId Id;
    std::string_view Command;   // the command name, and the name RawbridgeConvert takes
    std::string_view Extension; // of the output file, with its dot
    std::string_view Export;    // the exported function that reaches it
    std::string_view Help;      // one line for --help and --formats
    bool ReadsNikon;            // false: the point upload, which reads a DC file
    bool KeepsTimeStamps;       // whether the reader need make observation time stamps
    bool TakesProductVersion;   // the caller's version picks the file version
    int Version;                // the version the export passes (the default where it takes one)
    EmitterFactory MakeEmitter; // null for the upload, which runs its own pass
};

// Every row, in the order --help and --formats list them.
std::span<const FormatRow> Formats();
// The row of a command name, or null.
const FormatRow *FindFormat(std::string_view command);
const FormatRow &FormatOf(FormatId id);

} // namespace rawbridge
