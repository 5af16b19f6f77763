// rawbridge: the command-line host of the conversion library.
#include <cstdio>
#include <string>
#include <vector>

#include "cli/common.h"
#include "cli/options.h"
#include "rawbridge.h"

#ifndef RAWBRIDGE_VERSION
// Used only when the build does not define the version itself; it must be a string literal, as it
// is passed to printf's %s.
#define RAWBRIDGE_VERSION "0.0.0"
#endif

namespace {

// Kept in step with doc/rawbridge.1 and the README (a test compares them).
const char *const Usage =
    "usage:\n"
    "  rawbridge dc           INPUT... [-o OUTPUT | -d DIR] [-j N] [--force] [--quiet]\n"
    "  rawbridge kel          INPUT... [-o OUTPUT | -d DIR] [-j N] [--force] [--quiet]\n"
    "  rawbridge fieldledger  INPUT... [-o OUTPUT | -d DIR] [-j N] [--force] [--quiet]\n"
    "                         [--product-version N]\n"
    "  rawbridge csv          INPUT... [-o OUTPUT | -d DIR] [-j N] [--force] [--quiet]\n"
    "  rawbridge dxf          INPUT... [-o OUTPUT | -d DIR] [-j N] [--force] [--quiet]\n"
    "  rawbridge upload       INPUT.dc [-o OUTPUT] [--keep-names | --renumber] [--force]\n"
    "  rawbridge info         INPUT.raw [--json] [--notes]\n"
    "  rawbridge plot         INPUT.raw [-o OUTPUT.svg] [--force]\n"
    "  rawbridge --help | --version\n"
    "\n"
    "Commands:\n"
    "  dc           Nikon raw files to DC files (.dc)\n"
    "  kel          Nikon raw files to KEL files (.kel)\n"
    "  fieldledger  Nikon raw files to FieldLedger XML job files (.xml)\n"
    "  csv          where every point of Nikon raw files lies, as CSV (.csv)\n"
    "  dxf          the same points as DXF R12 drawings for CAD (.dxf)\n"
    "  upload       a DC file to a Nikon point upload file (.txt)\n"
    "  info         what a Nikon raw job holds: header, units, counts, times, points,\n"
    "               notes\n"
    "  plot         a plan view of a Nikon raw job as an SVG picture (.svg)\n"
    "\n"
    "Options:\n"
    "  -o OUTPUT              the output file; - writes to standard output\n"
    "  -d DIR                 put the outputs in DIR, made when missing\n"
    "  -j N                   convert N files at once (default: one per core)\n"
    "  --force                replace an existing output file\n"
    "  --quiet                no summary line and no progress line\n"
    "  --product-version N    FieldLedger product version (default 1130)\n"
    "  --keep-names           upload: keep alphanumeric point names, do not ask\n"
    "  --renumber             upload: renumber alphanumeric point names, do not ask\n"
    "  --json                 info: print JSON\n"
    "  --notes                info: show every note (default: the first 20)\n"
    "  -h, --help             show this text\n"
    "  --version              show the version\n"
    "\n"
    "An INPUT may be a folder (its .raw files, sorted by name) or - (standard\n"
    "input). Without -o the output goes beside the input with the command's\n"
    "extension; -d puts it in DIR. An existing output is not replaced without\n"
    "--force. A batch (several files or a folder) goes on past a failed file and\n"
    "ends with one summary line on standard error.\n"
    "Exit status: 0 success, 1 a conversion failed, 2 wrong usage,\n"
    "3 upload found no usable point, 4 info found no Nikon raw record.\n";

} // namespace

// Parses the arguments, answers --help and --version itself and hands everything else to the
// function for the command, whose result becomes the exit status. The steps run in that order, so
// a wrong option ends the run before any command starts.
int main(int argc, char **argv)
{
    // Skips the program's own name; with no arguments the list is empty and ParseOptions decides
    // what that means.
    std::vector<std::string> args(argv + 1, argv + argc);
    rawbridge::cli::Options o;
    std::string error;
    if (!rawbridge::cli::ParseOptions(args, o, error)) {
        // Goes to standard error, so a script that reads standard output never takes the message
        // for a result. Status 2 is kept for wrong usage, apart from the 1 of a failed conversion.
        std::fprintf(stderr, "rawbridge: %s (see rawbridge --help)\n", error.c_str());
        return 2;
    }
    // Tested before Version, so when both are set the help is shown and the version is not.
    if (o.Help) {
        std::fputs(Usage, stdout);
        return 0;
    }
    if (o.Version) {
        std::printf("rawbridge %s\n", RAWBRIDGE_VERSION);
        return 0;
    }
    // Comes after the two answers above, which need no dialogs, and before the branch, so that it
    // is in place for every command.
    rawbridge::cli::InstallDialogs();
    // These three have functions of their own because they do not follow the pattern of the batch
    // conversions: the usage gives each a single input and no -d or -j.
    if (o.Command == "upload")
        return rawbridge::cli::RunUpload(o);
    if (o.Command == "info")
        return rawbridge::cli::RunInfo(o);
    if (o.Command == "plot")
        return rawbridge::cli::RunPlot(o);
    // Takes every command not named above: dc, kel, fieldledger, csv and dxf. A new command that
    // is not such a conversion needs its own test before this line, or it ends up here.
    return rawbridge::cli::RunConversions(o);
}
