/*
 * Converts in memory and writes once, at the end: the input lines are loaded whole, their point
 * names scanned, the user asked when some are not whole numbers, and the upload lines built from
 * the same input lines. The early returns come before the write, so a cancelled dialog or an empty
 * result leaves the output file untouched.
 */
#include "formats/upload/dc_to_nikon.h"

#include "formats/upload/point_names.h"
#include "formats/upload/upload_format.h"
#include "formats/upload/upload_lines.h"
#include "platform/dialogs.h"
#include "util/failure_reason.h"
#include "util/lines.h"
#include "util/output_file.h"

namespace rawbridge {

int ConvertDCToNikon(const std::string &inputFileName, const std::string &outputFileName)
{
    std::vector<std::string> lines = LoadLines(inputFileName);
    if (lines.empty())
        return 0;
    // Refused before the point name question, which would be asked for
    // nothing; the output file checks again when it is made.
    if (IsAnInputFile(outputFileName, {inputFileName}))
        throw IoError(FailureReason());
    // FirstNumber takes effect only when the user chooses to renumber; without alphanumeric names
    // the dialog is skipped and all names stay.
    PointNameScan scan = ScanPointNames(lines);
    bool keepAlphaNames = true;
    if (scan.AlphaFound) {
        switch (platform::ShowPointNameDialog()) {
        case platform::PointNameAnswer::KeepNames: keepAlphaNames = true; break;
        case platform::PointNameAnswer::Renumber: keepAlphaNames = false; break;
        default: SetFailureReason("point name dialog cancelled"); return -1;
        }
    }
    std::vector<std::string> upload = BuildUploadLines(lines, keepAlphaNames, scan.FirstNumber);
    if (upload.empty())
        return 0;
    std::string bytes;
    for (const std::string &line : upload) {
        bytes += line;
        bytes += upload::LineEnd;
    }
    if (!WriteWholeFile(outputFileName, bytes, {inputFileName}))
        throw IoError("cannot write " + outputFileName);
    return static_cast<int>(upload.size());
}

} // namespace rawbridge
