#include "conversion/driver.h"

#include <memory>
#include <vector>

#include "inspect/coordinate_emitter.h"
#include "nikon/nikon_reader.h"
#include "nikon/reader.h"
#include "platform/clock.h"
#include "util/date_text.h"
#include "util/failure_reason.h"
#include "util/lines.h"
#include "util/output_file.h"
#include "util/see_thru_registry.h"
#include "writer/write_raw_data.h"

namespace rawbridge {

namespace {

const char *const PathsKey = "Software\\Corvane\\Plotwright\\1.6\\Paths";
const char *const RecentFilesKey =
    "Software\\Corvane\\Plotwright\\1.6\\Plotwright\\Recent File List";

// "/" counts too: it separates folders on every system we run on.
std::string FileNamePart(const std::string &path)
{
    std::size_t cut = path.find_last_of("\\/:");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

} // namespace

void GetProjectFolder(std::string &folder, bool &isRecentFile)
{
    isRecentFile = false;
    TSeeThruRegistry registry;
    registry.RootKey = platform::RegistryRoot::CurrentUser;
    std::string home;
    if (registry.OpenKey(PathsKey, false)) {
        home = registry.ReadString("Project Home Path");
        registry.CloseKey();
    }
    if (registry.OpenKey(RecentFilesKey, false)) {
        folder = registry.ReadString("File1");
        registry.CloseKey();
        isRecentFile = true;
    } else {
        folder = home;
    }
}

bool ConvertNikonFile(RunState &run, const FormatRow &row, int version)
{
    const unsigned char format = row.Id == FormatId::Kel           ? FormatKel
                                 : row.Id == FormatId::FieldLedger ? FormatFieldLedger
                                                                   : FormatDc;
    run.OutputFormat = format;
    run.ProductVersion = static_cast<double>(version);
    run.FileVersion = run.ProductVersion == 1130.0 ? 4.0 : 0.0;
    platform::LocalDateTime now = platform::Now();
    run.DateText = DateTextOf(now);
    // The separator is always ":", whatever the locale says: the time stamps
    // of the output depend on it.
    run.TimeText = TimeTextOf(now);

    const TextLines input = LoadTextLines(run.InputFileName);
    if (input.Lines().empty()) {
        SetFailureReason("the input file '" + run.InputFileName + "' is empty");
        return false;
    }

    std::string folder;
    bool isRecentFile = false;
    GetProjectFolder(folder, isRecentFile);
    if (isRecentFile)
        folder += "\\Checkin";
    std::string baseName = FileNamePart(run.InputFileName);

    OutputTextFile output;
    // Until the writer takes every format's emitter from its row: the rows
    // that have a factory (the coordinate exports) get their emitter here,
    // on the reader's thread, and it learns the header's "Zero VA" text from
    // the reader, which no record carries yet.
    std::unique_ptr<RecordEmitter> rowEmitter =
        row.MakeEmitter ? row.MakeEmitter(output, version) : nullptr;
    // The text is made and written on a second thread while the job is read.
    std::unique_ptr<TWriteRawData> writerOwned =
        rowEmitter
            ? std::make_unique<TWriteRawData>(*rowEmitter, run.OutputFileName)
            : std::make_unique<TWriteRawData>(format, run.FileVersion, run.ProductVersion, output,
                                              run.OutputFileName, EmitterThreading::Own);
    TWriteRawData &writer = *writerOwned;
    std::string outName;
    if (!writer.SelectOutputFile(outName, baseName, folder)) {
        SetFailureReason("save dialog cancelled");
        return false;
    }
    if (!output.OpenOutputFile(outName))
        return false;
    NikonReader reader(input.Lines(), run, writer);
    if (auto *coordinates = dynamic_cast<inspect::CoordinateEmitter *>(rowEmitter.get()))
        coordinates->TakeZeroVaFrom(reader.Header.ZeroVa);
    reader.ReadNikonRecords();
    // Only a conversion that got this far ends its output (the XML job's
    // closing blocks) and puts the file in place; on every other path the
    // output file discards what it got and an earlier file stays as it was.
    writer.FinishOutput();
    // A failing close means a truncated or misplaced file: that is a failure.
    return output.CloseOutputFile() == 0;
}

} // namespace rawbridge
