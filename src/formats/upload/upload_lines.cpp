#include "formats/upload/upload_lines.h"

#include <algorithm>
#include <optional>

#include "formats/dc/dc_point.h"
#include "formats/dc/dc_records.h"
#include "formats/upload/upload_format.h"
#include "util/text.h"

namespace rawbridge {

namespace {

using namespace upload;

// Every line has exactly five fields: a comma inside a name or a code
// would make more.
std::string CommasToUnderscores(std::string text)
{
    std::replace(text.begin(), text.end(), FieldSeparator, SeparatorStandIn);
    return text;
}

// A code ending in "-" on an "08" record goes on in the "13" note right
// after it; the joined code is cut and padded to the instrument's width.
std::string ContinuedCode(const std::string &code, const std::vector<std::string> &lines,
                          std::size_t i)
{
    if (code.empty() || code.back() != CodeGoesOn || i + 1 >= lines.size() ||
        !StartsWith(lines[i + 1], dc::NoteType))
        return code;
    std::string joined = code.substr(0, code.size() - 1);
    joined += SafeSub(lines[i + 1], dc::NoteTextAt, dc::NoteWidth);
    return CommasToUnderscores(PadRight(joined, CodeWidth));
}

// The upload line with its code, the last field, replaced.
std::string WithCode(const std::string &uploadLine, const std::string &code)
{
    std::size_t comma = uploadLine.rfind(FieldSeparator);
    return uploadLine.substr(0, comma + 1) + code;
}

} // namespace

std::vector<std::string> BuildUploadLines(const std::vector<std::string> &lines,
                                          bool keepAlphaNames, std::int64_t nextNumber)
{
    std::vector<std::string> upload;
    bool northFirst = true;
    // The input line that gave the last upload line: a "B6" long code
    // belongs to that point only when it comes right after it. Our own DC
    // files also put "B6" after station and observation records, whose
    // codes must not land on an unrelated point.
    std::optional<std::size_t> lastPointAt;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string &line = lines[i];
        if (StartsWith(line, dc::HeaderType)) {
            northFirst = HeaderSetsNorthFirst(line);
        } else if (IsPointRecord(line)) {
            std::optional<DCPoint> point = ParseDCPoint(line, northFirst);
            if (!point)
                continue;
            std::string name = CommasToUnderscores(point->Name);
            if (!keepAlphaNames && !IsIntegerName(name))
                name = std::to_string(nextNumber++);
            std::string code = CommasToUnderscores(point->Code);
            if (StartsWith(line, dc::PointType))
                code = ContinuedCode(code, lines, i);
            upload.push_back(name + FieldSeparator + point->North + FieldSeparator + point->East +
                             FieldSeparator + point->Elevation + FieldSeparator + code);
            lastPointAt = i;
        } else if (StartsWith(line, dc::CodeContinuationType)) {
            if (!lastPointAt || *lastPointAt + 1 != i)
                continue;
            std::string text = CommasToUnderscores(
                Trim(SafeSub(line, dc::CodeContinuationAt, dc::CodeContinuationWidth)));
            upload.back() = WithCode(upload.back(), PadRight(text, CodeWidth));
        }
    }
    return upload;
}

} // namespace rawbridge
