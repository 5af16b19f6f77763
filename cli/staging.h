// The files a library call is handed. The library reads and writes plain
// files only: standard input is first copied to a private temporary file,
// and an output that is standard output, a device or a FIFO is written to a
// private temporary file that is copied there after the conversion.
#pragma once

#include <memory>
#include <string>

#include "cli/system.h"

namespace rawbridge::cli {

class Staging {
public:
    // Checks the input and the output and settles the names for the library;
    // false after saying why. Without force an existing output file is left
    // alone and the call is refused.
    bool Prepare(const std::string &input, const std::string &output, bool force,
                 const std::string &extension);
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
