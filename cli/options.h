// The options of the rawbridge command: their table, the parsing of a
// command line and the output names it implies.
#pragma once

#include <span>
#include <string>
#include <vector>

namespace rawbridge::cli {

enum class OptionId {
    Output,
    Dir,
    Jobs,
    Force,
    Quiet,
    ProductVersion,
    KeepNames,
    Renumber,
    Json,
    Notes,
    Help
};

struct OptionRow {
    OptionId Id;
    std::string Long;  // without its dashes: --output
    char Short;        // 0 when it has none: -o
    std::string Value; // the name of its value in the usage; empty for a switch
    std::string Help;  // for --help
    int Group;         // the options of one group (not 0) exclude each other
};

// Every option, in the order --help lists them; --help itself last.
std::span<const OptionRow> OptionTable();
const OptionRow &OptionOf(OptionId id);
// "-o" where there is a short name, else "--force": as usage and messages show it.
std::string ShownName(const OptionRow &option);

struct Options {
    std::string Command;   // a command of the command table
    std::string Extension; // of the command's output file; empty when it writes none
    std::vector<std::string> Inputs;
    std::string Output;     // -o; "-" is standard output
    std::string OutputDir;  // -d
    int ProductVersion = 0; // the format's default where it takes one
    int Jobs = 0;           // -j; 0: one per core
    bool KeepNames = false, Renumber = false;
    bool Force = false, Quiet = false, Json = false;
    bool AllNotes = false; // info --notes
    bool Help = false, Version = false, ListFormats = false;
};

// "-" as a file name: standard input or standard output.
inline bool IsStdStream(const std::string &name)
{
    return name == "-";
}

// False with a message for wrong usage. Long options take their value after
// "=" or as the next word, short ones attached or as the next word; "--"
// ends the options.
bool ParseOptions(const std::vector<std::string> &args, Options &options, std::string &error);
// A warning for a product version the format does not know; empty when it knows it.
std::string ProductVersionWarning(const Options &options);
// Where the output of one input goes: -o, -d DIR, or beside the input with
// the command's extension; "-" (standard output) for standard input without -o.
std::string OutputNameFor(const Options &options, const std::string &input);

} // namespace rawbridge::cli
