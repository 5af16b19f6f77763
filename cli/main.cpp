// rawbridge: the command-line host of the conversion library.
#include <cstdio>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/common.h"
#include "cli/help.h"
#include "cli/options.h"

#ifndef RAWBRIDGE_VERSION
#define RAWBRIDGE_VERSION "0.0.0"
#endif

namespace {

// Wrong usage.
constexpr int UsageStatus = 2;

int Print(const std::string &text)
{
    std::fputs(text.c_str(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    using namespace rawbridge::cli;
    std::vector<std::string> args(argv + 1, argv + argc);
    Options o;
    std::string error;
    if (!ParseOptions(args, o, error)) {
        std::string help =
            o.Command.empty() || o.Command == "help" ? "--help" : "help " + o.Command;
        std::fprintf(stderr, "rawbridge: %s (see rawbridge %s)\n", error.c_str(), help.c_str());
        return UsageStatus;
    }
    if (o.Version) {
        std::printf("rawbridge %s\n", RAWBRIDGE_VERSION);
        return 0;
    }
    if (o.ListFormats)
        return Print(FormatList());
    const CommandRow *command = FindCommand(o.Command);
    if (o.Help)
        return Print(command ? CommandHelp(*command) : GeneralHelp());
    std::string warning = ProductVersionWarning(o);
    if (!warning.empty())
        std::fprintf(stderr, "rawbridge: warning: %s\n", warning.c_str());
    InstallDialogs();
    return command->Run(o);
}
