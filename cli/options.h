// The command line of rawbridge: parsing and output names.
#pragma once

#include <string>
#include <vector>

namespace rawbridge::cli {

struct Options {
    std::string Command; // dc, kel, fieldledger, upload
    std::vector<std::string> Inputs;
    std::string Output;    // -o
    std::string OutputDir; // -d
    int ProductVersion = 1130;
    bool KeepNames = false, Renumber = false;
    bool Help = false, Version = false;
};

// False with a message for wrong usage.
bool ParseOptions(const std::vector<std::string> &args, Options &options, std::string &error);
// Where the output of one input goes: -o, -d DIR, or beside the input.
std::string OutputNameFor(const Options &options, const std::string &input);
// The upload subcommand; returns the exit status.
int RunUpload(const Options &options);

} // namespace rawbridge::cli
