// rawbridge dc, kel and fieldledger: Nikon raw files, one or a batch.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/common.h"
#include "cli/options.h"
#include "cli/progress.h"
#include "cli/signals.h"
#include "cli/staging.h"
#include "cli/system.h"
#include "formats/format_table.h"
#include "rawbridge.h"
#include "util/conversion_watch.h"

namespace fs = std::filesystem;

namespace rawbridge::cli {

namespace {

// More files than this get a progress line on a terminal.
constexpr std::size_t ProgressFrom = 4;

// The exit statuses of one file (the others are the command's: 2 wrong
// usage, 3 upload found no point, 128 + N a signal).
constexpr int StatusConverted = 0, StatusFailed = 1;

struct Batch {
    std::vector<std::string> Inputs, Outputs;
    int Failed = 0;       // found failed before converting
    bool IsBatch = false; // several files or a folder: ends with a summary
    // Every input of the command: no output may be any of them.
    std::vector<InputFile> Files;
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

// The export of a format: the Nikon exports for their rows, every other
// format by its command name.
int Export(const FormatRow &format, const Options &o, const std::string &in, const std::string &out)
{
    switch (format.Id) {
    case FormatId::Dc: return NikonToDCFile(in.c_str(), out.c_str());
    case FormatId::Kel: return NikonToKELFile(in.c_str(), out.c_str());
    case FormatId::FieldLedger:
        return NikonToFieldLedgerFile(in.c_str(), out.c_str(), o.ProductVersion);
    default: return RawbridgeConvert(in.c_str(), out.c_str(), std::string(format.Command).c_str());
    }
}

int ConvertNikon(const Options &o, const std::string &input, const std::string &output,
                 const std::vector<InputFile> &inputs, bool showProgress)
{
    if (int signal = CaughtSignal())
        return SignalStatus(signal);
    Staging staging;
    if (!staging.Prepare(input, output, o.Force, o.Extension, inputs))
        return StatusAfterSignals(StatusFailed);
    const std::string &in = staging.LibraryInput();
    const std::string &out = staging.LibraryOutput();
    // Not every readable input has a size (a pipe): those go to the library.
    std::error_code sizeError;
    if (fs::file_size(in, sizeError) == 0 && !sizeError) {
        Fail(ShownInput(input), "is empty: nothing to convert");
        return StatusFailed;
    }
    // The library converts whatever it is given (its reader rejects no
    // line); a person who gave the command a DC file, an XML file or random
    // bytes is told, and no output is made. A signal stops the conversion.
    ConversionWatch watch;
    watch.RefuseWithoutNikonRecords = true;
    watch.CancelRequest = &CaughtSignalFlag();
    ClearLastErrorBox();
    int result = 0;
    {
        ScopedConversionWatch watching(watch);
        std::string shown =
            IsStdStream(input) ? ShownInput(input) : fs::path(input).filename().string();
        ProgressLine progress(watch, shown, showProgress);
        result = Export(*FindFormat(o.Command), o, in, out);
        progress.Stop();
    }
    if (result != -1) {
        if (int signal = CaughtSignal()) {
            Fail(ShownInput(input), InterruptedReason(signal));
            return SignalStatus(signal);
        }
        if (watch.RefusedWithoutNikonRecords) {
            Fail(ShownInput(input), NoNikonRecordReason);
            return StatusNotNikon;
        }
        Fail(ShownInput(input),
             LibraryReason("conversion failed: the file could not be read or converted"));
        return StatusFailed;
    }
    // A signal after the output was in place: the file is whole, and the
    // command still ends as interrupted.
    return StatusAfterSignals(staging.Deliver() ? StatusConverted : StatusFailed);
}

} // namespace

int RunConversions(const Options &o)
{
    SignalCatch signals;
    if (!o.OutputDir.empty()) {
        // The reason is that of the making: a later look would only say
        // that the folder is not there.
        std::error_code made, looked;
        fs::create_directories(o.OutputDir, made);
        if (!fs::is_directory(o.OutputDir, looked)) {
            Fail(o.OutputDir, "the output folder cannot be made: " +
                                  (made ? made.message() : std::string("a file has that name")));
            return StatusFailed;
        }
    }
    Batch batch = CollectInputs(o);
    batch.Files = InputFiles(batch.Inputs);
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
    // A single conversion has a progress line of its own.
    bool followOne = !o.Quiet && count == 1 && !batch.IsBatch && IsTerminal(stderr);
    SetProgressLine(progress);
    int converted = 0, failed = batch.Failed, interrupted = 0;
    int highest = batch.Failed > 0 ? StatusFailed : StatusConverted;
    std::size_t finished = 0;
    auto report = [&](std::size_t index, int status) {
        ++finished;
        if (status == StatusConverted)
            ++converted;
        else if (status >= SignalStatus(0))
            ++interrupted;
        else
            ++failed;
        highest = std::max(highest, status);
        ShowProgress("[" + std::to_string(finished) + "/" + std::to_string(count) + "] " +
                     std::to_string(failed) +
                     " failed, last: " + fs::path(batch.Inputs[index]).filename().string());
    };
    RunTasks(
        count, jobs,
        [&](std::size_t i) {
            return ConvertNikon(o, batch.Inputs[i], batch.Outputs[i], batch.Files, followOne);
        },
        report);
    ClearProgressLine();
    SetProgressLine(false);
    // Files never started count with those a signal ended.
    interrupted += static_cast<int>(count - finished);
    if (batch.IsBatch && !o.Quiet) {
        std::string summary =
            std::to_string(converted) + " converted, " + std::to_string(failed) + " failed";
        if (interrupted > 0)
            summary += ", " + std::to_string(interrupted) + " not converted (interrupted)";
        std::fprintf(stderr, "%s\n", summary.c_str());
    }
    // A batch ends with the highest status of its files; a signal outranks
    // them all, whichever file it reached.
    return StatusAfterSignals(highest);
}

} // namespace rawbridge::cli
