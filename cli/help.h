// The texts of --help, "rawbridge help CMD" and --formats, made from the
// command table, the option table and the format table.
#pragma once

#include <string>

#include "cli/commands.h"

namespace rawbridge::cli {

// The usage of every command, the commands, the options, the conventions
// and the exit status.
std::string GeneralHelp();
// One command: its usage, what it does and its options.
std::string CommandHelp(const CommandRow &command);
// Every output format: command, extension, what it reads and writes.
std::string FormatList();

// "1100, 1110, 1120, 1121 or 1130": the product versions a format knows.
std::string KnownVersionList(const FormatRow &format);
// The help line of --product-version, for every format that takes one.
std::string ProductVersionHelp();

} // namespace rawbridge::cli
