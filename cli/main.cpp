// rawbridge: the command-line host of the conversion library.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "cli/common.h"
#include "cli/options.h"
#include "rawbridge.h"

#ifndef RAWBRIDGE_VERSION
#define RAWBRIDGE_VERSION "0.0.0"
#endif

namespace fs = std::filesystem;

using namespace rawbridge::cli;

namespace {

const char *const Usage =
    "usage:\n"
    "  rawbridge dc           INPUT... [-o OUTPUT | -d DIR]\n"
    "  rawbridge kel          INPUT... [-o OUTPUT | -d DIR]\n"
    "  rawbridge fieldledger  INPUT... [-o OUTPUT | -d DIR] [--product-version N]\n"
    "  rawbridge upload       INPUT.dc [-o OUTPUT] [--keep-names | --renumber]\n"
    "  rawbridge --help | --version\n"
    "\n"
    "Converts Nikon raw data files to DC (.dc), KEL (.kel) or FieldLedger XML (.xml)\n"
    "files, and DC files to Nikon point upload files (.txt). Without -o the output\n"
    "goes beside the input with the format's extension; -d puts it in DIR.\n"
    "Exit status: 0 success, 1 a conversion failed, 2 wrong usage,\n"
    "3 upload found no usable point.\n";

int ConvertNikon(const rawbridge::cli::Options &o, const std::string &input,
                 const std::string &output)
{
    if (!CheckInput(input) || !CheckOutputFolder(output))
        return 1;
    // Not every readable input has a size (a pipe): those go to the library.
    std::error_code sizeError;
    if (fs::file_size(input, sizeError) == 0 && !sizeError) {
        Fail(input, "is empty: nothing to convert");
        return 1;
    }
    ClearLastErrorBox();
    int result = 0;
    if (o.Command == "dc")
        result = NikonToDCFile(input.c_str(), output.c_str());
    else if (o.Command == "kel")
        result = NikonToKELFile(input.c_str(), output.c_str());
    else
        result = NikonToFieldLedgerFile(input.c_str(), output.c_str(), o.ProductVersion);
    if (result == -1)
        return 0;
    if (!LastErrorBox().empty())
        Fail(output, "cannot write the output file (" + LastErrorBox() + ")");
    else
        Fail(input, "conversion failed: the file could not be read or converted");
    return 1;
}

} // namespace

int main(int argc, char **argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    rawbridge::cli::Options o;
    std::string error;
    if (!rawbridge::cli::ParseOptions(args, o, error)) {
        std::fprintf(stderr, "rawbridge: %s (see rawbridge --help)\n", error.c_str());
        return 2;
    }
    if (o.Help) {
        std::fputs(Usage, stdout);
        return 0;
    }
    if (o.Version) {
        std::printf("rawbridge %s\n", RAWBRIDGE_VERSION);
        return 0;
    }
    InstallDialogs();
    if (o.Command == "upload")
        return rawbridge::cli::RunUpload(o);
    int status = 0;
    for (const std::string &input : o.Inputs) {
        int s = ConvertNikon(o, input, rawbridge::cli::OutputNameFor(o, input));
        if (s != 0)
            status = s;
    }
    return status;
}
