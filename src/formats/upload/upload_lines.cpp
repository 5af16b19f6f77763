#include "formats/upload/upload_lines.h"

#include <optional>

#include "formats/dc/dc_point.h"
#include "util/text.h"

namespace rawbridge {

namespace {

constexpr unsigned char UploadCodeWidth = 16;
// 0-based offsets: the text of a "13" note (columns 5-64) and of a "B6"
// long code (columns 5-104).
constexpr std::size_t NoteAt = 4, NoteWidth = 60;
constexpr std::size_t LongCodeAt = 4, LongCodeWidth = 100;

// A code ending in "-" on an "08" record goes on in the "13" note right
// after it; the joined code is cut and padded to the instrument's width.
std::string ContinuedCode(const std::string &code, const std::vector<std::string> &lines,
                          std::size_t i)
{
    if (code.empty() || code.back() != '-' || i + 1 >= lines.size() ||
        !StartsWith(lines[i + 1], DCNoteRecord))
        return code;
    std::string joined = code.substr(0, code.size() - 1);
    joined += SafeSub(lines[i + 1], NoteAt, NoteWidth);
    return CommasToUnderscores(PadRight(joined, UploadCodeWidth));
}

// The upload line with its code, the last field, replaced.
std::string WithCode(const std::string &uploadLine, const std::string &code)
{
    std::size_t comma = uploadLine.rfind(',');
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
        if (StartsWith(line, DCHeaderRecord)) {
            northFirst = HeaderSetsNorthFirst(line);
        } else if (IsPointRecord(line)) {
            std::optional<DCPoint> point = ParseDCPoint(line, northFirst);
            if (!point)
                continue;
            std::string name = point->Name;
            if (!keepAlphaNames && !IsIntegerName(name))
                name = std::to_string(nextNumber++);
            std::string code = point->Code;
            if (StartsWith(line, DCPointRecord))
                code = ContinuedCode(code, lines, i);
            upload.push_back(name + ',' + point->North + ',' + point->East + ',' +
                             point->Elevation + ',' + code);
            lastPointAt = i;
        } else if (StartsWith(line, DCLongCodeRecord)) {
            if (!lastPointAt || *lastPointAt + 1 != i)
                continue;
            std::string text = CommasToUnderscores(Trim(SafeSub(line, LongCodeAt, LongCodeWidth)));
            upload.back() = WithCode(upload.back(), PadRight(text, UploadCodeWidth));
        }
    }
    return upload;
}

} // namespace rawbridge
