#include "conversion/driver.h"

#include <memory>
#include <vector>

#include "nikon/reader.h"
#include "platform/clock.h"
#include "util/conversion_watch.h"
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
    std::string home;
    if (registry.OpenKey(PathsKey))
        home = registry.ReadString("Project Home Path");
    if (registry.OpenKey(RecentFilesKey)) {
        folder = registry.ReadString("File1");
        isRecentFile = true;
    } else {
        folder = home;
    }
}

bool ConvertNikonFile(RunState &run, const FormatRow &row, int version)
{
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
    // The command line's rule, not the library's (the reader rejects no
    // line): no output at all for what is no Nikon job.
    ConversionWatch *watch = CurrentConversionWatch();
    if (watch && watch->RefuseWithoutNikonRecords && !HoldsNikonRecord(input.Lines())) {
        watch->RefusedWithoutNikonRecords = true;
        SetFailureReason(NoNikonRecordReason);
        return false;
    }

    std::string folder;
    bool isRecentFile = false;
    GetProjectFolder(folder, isRecentFile);
    if (isRecentFile)
        folder += "\\Checkin";
    std::string baseName = FileNamePart(run.InputFileName);

    OutputTextFile output;
    std::unique_ptr<RecordEmitter> emitter = row.MakeEmitter(output, SettingsFor(row, version));
    // An emitter that must know the whole job first gets a reading of its own.
    if (RecordEmitter *first = emitter->FirstReading()) {
        RunState firstRun = run;
        TWriteRawData firstWriter(*first, false);
        ReadNikonRecords(input.Lines(), firstRun, firstWriter);
        firstWriter.FinishOutput();
    }
    // The text is made and written on a second thread while the job is read:
    // that takes about a third off a KEL conversion of a million typical
    // lines and a tenth off a DC one (scripts/bench.sh).
    TWriteRawData writer(std::move(emitter), row.KeepsTimeStamps, run.OutputFileName,
                         EmitterThreading::Own);
    std::string outName;
    if (!writer.SelectOutputFile(outName, baseName, folder)) {
        SetFailureReason("save dialog cancelled");
        return false;
    }
    if (!output.OpenOutputFile(outName, {run.InputFileName}))
        return false;
    ReadNikonRecords(input.Lines(), run, writer);
    // Only a conversion that got this far ends its output (the XML job's
    // closing blocks) and puts the file in place; on every other path the
    // output file discards what it got and an earlier file stays as it was.
    writer.FinishOutput();
    // A failing close means a truncated or misplaced file: that is a failure.
    return output.CloseOutputFile() == 0;
}

} // namespace rawbridge
