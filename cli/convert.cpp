// rawbridge dc, kel, fieldledger, csv and dxf: Nikon raw files, one or a batch.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "cli/common.h"
#include "cli/options.h"
#include "cli/staging.h"
#include "cli/system.h"
#include "rawbridge.h"

namespace fs = std::filesystem;

namespace rawbridge::cli {

namespace {

// More files than this get a progress line on a terminal.
constexpr std::size_t ProgressFrom = 4;

struct Batch {
    std::vector<std::string> Inputs, Outputs;
    int Failed = 0;       // found failed before converting
    bool IsBatch = false; // several files or a folder: ends with a summary
};

bool IsRawFile(const fs::directory_entry &entry)
{
    std::error_code ec;
    if (!entry.is_regular_file(ec))
        return false;
    std::string ext = entry.path().extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext == ".raw";
}

// A folder stands for its .raw files (any case of the extension), sorted by
// name so that a batch runs and reports in the same order every time.
Batch CollectInputs(const Options &o)
{
    Batch batch;
    batch.IsBatch = o.Inputs.size() > 1;
    for (const std::string &input : o.Inputs) {
        std::error_code ec;
        if (IsStdStream(input) || !fs::is_directory(input, ec)) {
            batch.Inputs.push_back(input);
            continue;
        }
        batch.IsBatch = true;
        std::vector<std::string> found;
        for (fs::directory_iterator it(input, ec), end; !ec && it != end; it.increment(ec))
            if (IsRawFile(*it))
                found.push_back(it->path().string());
        if (ec) {
            Fail(input, "cannot list the folder: " + ec.message());
            ++batch.Failed;
            continue;
        }
        if (found.empty()) {
            Fail(input, "no .raw file in this folder");
            ++batch.Failed;
            continue;
        }
        std::sort(found.begin(), found.end());
        batch.Inputs.insert(batch.Inputs.end(), found.begin(), found.end());
    }
    return batch;
}

// Two inputs with one output name (a/x.raw and b/x.raw into one folder)
// would race and one would be lost: the later one fails before anything
// is written.
void PlanOutputs(const Options &o, Batch &batch)
{
    std::map<std::string, std::string> taken;
    std::vector<std::string> inputs;
    for (const std::string &input : batch.Inputs) {
        std::string output = OutputNameFor(o, input);
        if (!IsStdStream(output)) {
            std::error_code ec;
            std::string key = fs::absolute(output, ec).lexically_normal().string();
            auto [it, fresh] = taken.emplace(key, input);
            if (!fresh) {
                Fail(input,
                     "would write " + output + ", as " + it->second + " does; not converted");
                ++batch.Failed;
                continue;
            }
        }
        inputs.push_back(input);
        batch.Outputs.push_back(output);
    }
    batch.Inputs = inputs;
}

int ConvertNikon(const Options &o, const std::string &input, const std::string &output)
{
    Staging staging;
    if (!staging.Prepare(input, output, o.Force, ExtensionFor(o.Command)))
        return 1;
    const std::string &in = staging.LibraryInput();
    const std::string &out = staging.LibraryOutput();
    // Not every readable input has a size (a pipe): those go to the library.
    std::error_code sizeError;
    if (fs::file_size(in, sizeError) == 0 && !sizeError) {
        Fail(ShownInput(input), "is empty: nothing to convert");
        return 1;
    }
    ClearLastErrorBox();
    int result = 0;
    if (o.Command == "dc")
        result = NikonToDCFile(in.c_str(), out.c_str());
    else if (o.Command == "kel")
        result = NikonToKELFile(in.c_str(), out.c_str());
    else if (o.Command == "fieldledger")
        result = NikonToFieldLedgerFile(in.c_str(), out.c_str(), o.ProductVersion);
    else
        result = RawbridgeConvert(in.c_str(), out.c_str(), o.Command.c_str());
    if (result != -1) {
        Fail(ShownInput(input),
             LibraryReason("conversion failed: the file could not be read or converted"));
        return 1;
    }
    return staging.Deliver() ? 0 : 1;
}

} // namespace

int RunConversions(const Options &o)
{
    if (!o.OutputDir.empty()) {
        std::error_code ec;
        fs::create_directories(o.OutputDir, ec);
        if (!fs::is_directory(o.OutputDir, ec)) {
            Fail(o.OutputDir, "the output folder cannot be made: " +
                                  (ec ? ec.message() : std::string("a file has that name")));
            return 1;
        }
    }
    Batch batch = CollectInputs(o);
    if (!o.Output.empty() && batch.Inputs.size() > 1) {
        std::string message = "rawbridge: -o names one output file, and " + o.Inputs.front() +
                              " holds " + std::to_string(batch.Inputs.size()) +
                              " .raw files; use -d (see rawbridge --help)\n";
        std::fputs(message.c_str(), stderr);
        return 2;
    }
    PlanOutputs(o, batch);
    batch.IsBatch = batch.IsBatch || batch.Failed > 0;

    const std::size_t count = batch.Inputs.size();
    unsigned jobs = o.Jobs > 0 ? static_cast<unsigned>(o.Jobs) : CoreCount();
    bool progress = !o.Quiet && count > ProgressFrom && IsTerminal(stderr);
    SetProgressLine(progress);
    int converted = 0, failed = batch.Failed;
    std::size_t finished = 0;
    auto report = [&](std::size_t index, int status) {
        ++finished;
        (status == 0 ? converted : failed)++;
        ShowProgress("[" + std::to_string(finished) + "/" + std::to_string(count) + "] " +
                     std::to_string(failed) +
                     " failed, last: " + fs::path(batch.Inputs[index]).filename().string());
    };
    RunTasks(
        count, jobs,
        [&](std::size_t i) { return ConvertNikon(o, batch.Inputs[i], batch.Outputs[i]); }, report);
    ClearProgressLine();
    SetProgressLine(false);
    if (batch.IsBatch && !o.Quiet)
        std::fprintf(stderr, "%d converted, %d failed\n", converted, failed);
    return failed > 0 ? 1 : 0;
}

} // namespace rawbridge::cli
