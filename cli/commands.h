// The command table of rawbridge: every command with its usage, help line,
// options and handler. The conversions are the rows of the format table;
// --help, "rawbridge help CMD" and "CMD --help" are printed from here.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "cli/options.h"
#include "formats/format_table.h"

namespace rawbridge::cli {

using Handler = int (*)(const Options &options);

struct CommandRow {
    std::string Name;
    std::string Operands;              // as the usage shows them: "INPUT...", "INPUT.dc"
    std::string Help;                  // one line for --help
    std::string Extension;             // of its output file; empty when it writes none
    std::vector<OptionId> Takes;       // its options besides --help, in the order of its usage
    std::size_t MinInputs = 1;         // operands it needs
    std::size_t MaxInputs = 1;         // and takes
    Handler Run = nullptr;             // returns the exit status
    const FormatRow *Format = nullptr; // the format it converts to, if any
};

// Every command, in the order --help lists them: the formats first.
std::span<const CommandRow> Commands();
// The command of a name, or null.
const CommandRow *FindCommand(const std::string &name);
bool TakesOption(const CommandRow &command, OptionId option);
// "unknown command 'X'", with the nearest command when one is near.
std::string UnknownCommand(const std::string &name);

// The handlers.
int RunConversions(const Options &options);
int RunUpload(const Options &options);
int RunInfo(const Options &options);
int RunPlot(const Options &options);
int RunHelp(const Options &options);

} // namespace rawbridge::cli
