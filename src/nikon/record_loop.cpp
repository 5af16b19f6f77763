// The reader's main loop: the header, then each record line classified by its
// record code and comment text and handed to its handler.
#include <cstdint>

#include <array>

#include "nikon/nikon_reader.h"
#include "nikon/reader.h"
#include "util/conversion_watch.h"
#include "util/text.h"
#include "writer/write_raw_data.h"

namespace rawbridge {

namespace {

// A record code as one number, for a switch over the codes.
constexpr unsigned CodeKey(char first, char second)
{
    return static_cast<unsigned>(static_cast<unsigned char>(first)) << 8 |
           static_cast<unsigned char>(second);
}

// Which pairs of adjacent characters a text holds, as bits of one word
// (previous is the byte before the text): a word whose pairs are not all
// there cannot be in the text, so most of the keyword searches of a comment
// end without looking at it. It buys the reading thread of the 100,000-line
// typical KEL conversion, the longer of its two, 156 against 161 million
// instructions (callgrind), and the whole adversarial conversions 6% of
// theirs. The pairs are taken of each byte with bit 5 cleared: a letter in
// either case becomes its capital, and a keyword's pairs stay the pairs of
// any text that holds it in any case (other bytes may share a pair, which
// only lets a search through).
constexpr std::uint64_t PairsOf(std::string_view text, unsigned previous)
{
    std::uint64_t pairs = 0;
    for (const char c : text) {
        const unsigned folded = static_cast<unsigned char>(c) & 0xDFU;
        pairs |= std::uint64_t{1} << ((previous * 31U + folded) & 63U);
        previous = folded;
    }
    return pairs;
}

struct Keyword {
    constexpr Keyword(const char *text)
        : Text(text), Anchor(UpperSearchAnchor(Text)),
          Pairs(PairsOf(Text.substr(1), static_cast<unsigned char>(Text[0]) & 0xDFU))
    {
    }
    std::string_view Text;
    std::size_t Anchor;
    std::uint64_t Pairs;
};

// A comment with the pairs it holds (its first byte paired with a zero
// byte): the keywords are sought without regard to case.
class UpperComment {
public:
    explicit UpperComment(std::string_view text) : FText(text), FPairs(PairsOf(text, 0)) {}
    bool Has(const Keyword &word) const
    {
        return (FPairs & word.Pairs) == word.Pairs &&
               ContainsUpperAnchored(FText, word.Text, word.Anchor);
    }

private:
    std::string_view FText;
    std::uint64_t FPairs;
};

constexpr Keyword Temp = "TEMP", Press = "PRESS", SoDeltas = "SO DELTAS", OffsetMeasure = "O/S MSR",
                  Offset = "OFFSET", Start = "START", Finish = "FINISH", Resection = "RESECTION",
                  Residuals = "RESIDUALS:", Dha = "DHA", Dvd = "DVD", Dhd = "DHD",
                  StdDevOfCoords = "STD DEV OF COORDS";

bool IsAtmosphereComment(const UpperComment &up)
{
    return up.Has(Temp) && up.Has(Press);
}

bool IsResidualsComment(const UpperComment &up)
{
    return up.Has(Residuals) || (up.Has(Dha) && up.Has(Dvd) && up.Has(Dhd));
}

// How often the watch hears how far the loop is, in lines.
constexpr std::size_t WatchEvery = 1 << 16;
// How often the loop asks whether the watch wants it to stop, in lines: a
// few milliseconds of reading at most.
constexpr std::size_t CancelEvery = 1 << 12;

} // namespace

bool IsNikonRecordLine(std::string_view line)
{
    return line.size() >= 3 && line[2] == ',' && IsRecordCode(line.substr(0, 2));
}

bool HoldsNikonRecord(std::span<const std::string_view> lines)
{
    for (std::string_view line : lines)
        if (IsNikonRecordLine(line))
            return true;
    return false;
}

bool IsRecordCode(std::string_view code)
{
    static const std::array<std::string_view, 13> Codes = {"CO", "ST", "SS", "CP", "F1", "F2", "SO",
                                                           "UC", "UP", "MC", "MP", "CC", "RE"};
    for (std::string_view c : Codes)
        if (code == c)
            return true;
    return false;
}

bool NikonReader::ReadNikonRecords()
{
    CurrentStation.clear();
    InResection = false;
    BacksightPending = false;
    PendingResectionLine.clear();
    ResidualCount = 0;

    bool result = false;
    std::size_t first = 0;
    if (ReadNikonHeader(first))
        result = true;

    // The index of the O/S MSR line of the offset observation written last:
    // its two comment lines go to the writer marked as such.
    std::size_t offsetLines = std::string::npos;

    const std::size_t count = FLines.size();
    FAhead.Start(FLines, first, {AngleUnit, AngleFactor, IsV2File});
    ConversionWatch *const watch = CurrentConversionWatch();
    if (watch)
        watch->LinesTotal.store(count);
    std::size_t next = first;
    while (next < count) {
        const std::size_t index = next;
        const std::string_view line = FLines[index];
        next = index + 1;
        FLine = index;
        if (watch) {
            if (index % WatchEvery == 0)
                watch->LinesRead.store(index, std::memory_order_relaxed);
            if (index % CancelEvery == 0 && watch->CancelRequested())
                throw ConversionCancelled();
        }
        if (line.empty() || line[0] == '*')
            continue;

        std::string_view code = line.substr(0, 2);
        const std::string_view fields = line.size() > 3 ? line.substr(3) : std::string_view();
        unsigned key = line.size() >= 2 ? CodeKey(line[0], line[1]) : 0;

        if (BacksightPending) {
            if (key == CodeKey('F', '1') || key == CodeKey('F', '2')) {
                CompleteBacksight(code, fields);
                code = {};
                key = 0;
            } else if (InResection) {
                std::string pendingCode(SafeSub(PendingResectionLine, 0, 2));
                PendingResectionLine = std::string(SafeSub(PendingResectionLine, 3));
                CompleteBacksight(pendingCode, PendingResectionLine);
            } else {
                CompleteBacksight(code, std::string_view());
            }
            BacksightPending = false;
        }

        switch (key) {
        case CodeKey('U', 'C'):
        case CodeKey('U', 'P'):
        case CodeKey('M', 'C'):
        case CodeKey('M', 'P'):
        case CodeKey('C', 'C'): HandleCoordinate(fields, code, next); break;
        case CodeKey('R', 'E'):
            HandleCoordinate(fields, code, next);
            InResection = false;
            break;
        case CodeKey('S', 'S'):
        case CodeKey('C', 'P'):
            if (count > next + 1 && ContainsUpper(FLines[next], "CO,O/S MSR") &&
                ContainsUpper(FLines[next + 1], "CO,OFFSET")) {
                OffsetReading reading = HandleOffsetObservation(
                    fields, FLines[next], FLines[next + 1], CurrentStation, code);
                if (reading.Written)
                    offsetLines = next;
            } else {
                HandleObservation(fields, CurrentStation, code);
            }
            break;
        case CodeKey('F', '1'):
        case CodeKey('F', '2'):
            HandleObservation(fields, CurrentStation, code);
            if (InResection && PendingResectionLine.empty()) {
                PendingResectionLine.clear();
                PendingResectionLine.append(code).append(1, ',');
                PendingResectionLine += fields;
            }
            break;
        case CodeKey('S', 'T'):
            HandleStation(fields);
            if (!IsV2File)
                BacksightPending = true;
            break;
        case CodeKey('S', 'O'): HandleStakeout(fields, CurrentStation); break;
        case CodeKey('C', 'O'): {
            const UpperComment up(fields);
            bool note = true;
            bool ofOffsetObservation = false;
            if (IsAtmosphereComment(up)) {
                // A comment on which the handler stops without writing
                // anything stays a note.
                if (HandleAtmosphereComment(std::string(fields)))
                    note = false;
            }
            if (up.Has(SoDeltas)) {
                HandleStakeoutDeltas(fields);
                note = false;
            }
            if (up.Has(OffsetMeasure) || up.Has(Offset))
                ofOffsetObservation = offsetLines != std::string::npos &&
                                      (index == offsetLines || index == offsetLines + 1);
            if (up.Has(Start) && up.Has(Resection)) {
                if (StartResection(CurrentStation, next)) {
                    InResection = true;
                    PendingResectionLine.clear();
                    ResidualCount = 0;
                }
            }
            if (up.Has(Finish) && up.Has(Resection))
                InResection = false;
            if (IsResidualsComment(up)) {
                ++ResidualCount;
                HandleResiduals(fields, ResidualCount, index);
                note = false;
            }
            if (up.Has(StdDevOfCoords)) {
                if (IsV2File)
                    FWriter.WriteResectionResiduals(true);
                note = false;
            }
            if (note)
                FWriter.WriteNote(fields, ofOffsetObservation);
            break;
        }
        default: break;
        }
    }

    // An older-format station on the last record line still gets its
    // backsight record.
    if (BacksightPending) {
        CompleteBacksight(std::string_view(), std::string_view());
        BacksightPending = false;
    }
    if (watch)
        watch->LinesRead.store(count);
    SettleTime();
    return result;
}

} // namespace rawbridge
