// The files a library call is handed. Standard input is first copied to a
// private temporary file, and an output that is standard output, or a block
// device that --force lets the command write (the library never writes
// one), is written to a private temporary file that is copied there after
// the conversion. Character devices and FIFOs the library writes straight.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "cli/common.h"
#include "cli/system.h"

namespace rawbridge::cli {

class Staging {
public:
    // Checks the input and the output and settles the names for the library;
    // false after saying why. Without force an existing output file is left
    // alone and the call is refused; an output that is one of inputs (all
    // the inputs of the command) is refused with force too.
    bool Prepare(const std::string &input, const std::string &output, bool force,
                 const std::string &extension, const std::vector<InputFile> &inputs);
    const std::string &LibraryInput() const { return FLibraryInput; }
    const std::string &LibraryOutput() const { return FLibraryOutput; }
    // After a successful conversion: a staged output goes where it belongs;
    // false after saying why.
    bool Deliver();

private:
    bool MakeTempFolder(const std::string &shownName);

    std::unique_ptr<TempFolder> FTemp;
    std::string FLibraryInput, FLibraryOutput;
    std::string FTarget; // the output as named; "-" is standard output
    bool FStaged = false;
};

} // namespace rawbridge::cli
