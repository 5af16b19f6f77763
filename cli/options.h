// The command line of rawbridge: parsing and output names.
#pragma once

#include <string>
#include <vector>

namespace rawbridge::cli {

struct Options {
    std::string Command; // dc, kel, fieldledger, csv, dxf, upload, info, plot
    std::vector<std::string> Inputs;
    std::string Output;    // -o; "-" is standard output
    std::string OutputDir; // -d
    int ProductVersion = 1130;
    int Jobs = 0; // -j; 0: one per core
    bool KeepNames = false, Renumber = false;
    bool Force = false, Quiet = false, Json = false;
    bool AllNotes = false; // info --notes
    bool Help = false, Version = false;
};

// "-" as a file name: standard input or standard output.
inline bool IsStdStream(const std::string &name)
{
    return name == "-";
}

// False with a message for wrong usage.
bool ParseOptions(const std::vector<std::string> &args, Options &options, std::string &error);
// The extension a command gives its output: ".dc", ".kel", ".xml", ".csv", ".dxf", ".txt",
// ".svg".
const char *ExtensionFor(const std::string &command);
// Where the output of one input goes: -o, -d DIR, or beside the input; "-"
// (standard output) for standard input without -o.
std::string OutputNameFor(const Options &options, const std::string &input);

// The subcommands; each returns the exit status.
int RunConversions(const Options &options);
int RunUpload(const Options &options);
int RunInfo(const Options &options);
int RunPlot(const Options &options);

} // namespace rawbridge::cli
