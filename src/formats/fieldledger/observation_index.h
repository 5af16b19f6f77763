// What the residual records of a resection need to know about the lines
// already written: which observations (point records with a Circle) stand
// after the last line that names a station record, with their IDs and their
// Name lines. The document streams its lines to the output file, so nothing
// can be searched back; this index watches every line as it is written and
// answers in constant time per line and logarithmic time per question.
//
// A residual takes an observation of the current setup: the n-th residual
// of a StationResiduals element the n-th observation when its name line is
// the one asked for, otherwise the first later observation with that name
// line. Lines are compared whole (the exact Name element line), never by
// substring, so a residual of point 1 does not take the observation of 10.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace rawbridge::fieldledger {

class ObservationIndex {
public:
    // Every line of the document, in order, as it goes to the file (UTF-8,
    // without its line end). Markup is recognised at the start of a line:
    // values are escaped, so a "<" in a line is always markup, and every
    // line this document writes starts with its one start or end tag.
    void Observe(std::string_view line);
    // Observe, for a line that starts with exactly `blanks` blanks.
    void Observe(std::string_view line, std::size_t blanks)
    {
        // Most lines are none of the markup that matters: they are counted,
        // nothing more.
        if (FNamePending || MayMatter(line, blanks))
            ObserveMarkup(line, blanks);
        else
            ++FLines;
    }

    // The ID of the observation that residual number residualCount (1 for
    // the first of the open StationResiduals element) belongs to, given the
    // Name element line of the point it names; empty when there is none.
    std::string FindObservationID(std::string_view nameLine, int residualCount) const;

    // True when the point record that starts at line `entry` (counted from
    // the first line observed, 0 based) of the current setup holds a Circle:
    // it is an observation, not a coordinate record.
    bool HasCircle(std::size_t entry) const;

private:
    struct Observation {
        std::uint64_t Entry; // line of its PointRecord start tag
        std::uint32_t ID;    // its ID attribute, 8 hexadecimal digits
        std::uint32_t Name;  // in FNames
    };
    // One Name line of the setup: its key in FNameText, its first
    // observation, and when it has more, their list in FRepeats (plus one).
    struct NameRecord {
        std::uint32_t Offset, Length;
        std::uint32_t First;
        std::uint32_t Repeats;
    };

    // Whether the markup of the line may be one that Observe looks for, for
    // what the state can use: told by its first eight bytes, which each of
    // those starts with.
    bool MayMatter(std::string_view line, std::size_t blanks) const
    {
        if (line.size() < blanks + 8)
            return false;
        std::uint64_t start = FirstEight(line.data() + blanks);
        if (start == FirstEight("<Station") || start == FirstEight("<PointRe"))
            return true;
        return FRecordOpen && (start == FirstEight("</PointR") ||
                               (!FRecordHasCircle && start == FirstEight("<Circle>")));
    }
    static std::uint64_t FirstEight(const char *text)
    {
        std::uint64_t word;
        std::memcpy(&word, text, 8);
        return word;
    }
    void ObserveMarkup(std::string_view line, std::size_t blanks);
    static std::string KeyOf(std::string_view nameLine);
    // The name record of that key; FNames.size() when there is none.
    std::uint32_t FindName(std::string_view key) const;
    std::uint32_t AddName(const std::string &key, std::uint32_t observation);
    void Grow();
    void StartSetup();
    void AddObservation();

    std::size_t FLines = 0;
    bool FStationSeen = false;
    // The point record being written: its start line, ID and Name line.
    bool FRecordOpen = false;
    bool FNamePending = false;
    bool FRecordHasCircle = false;
    std::size_t FRecordEntry = 0;
    std::uint32_t FRecordID = 0;
    std::string FRecordNameLine;
    // The observations after the last station line, in order, and their
    // Name lines, kept small: a setup may hold a great many observations.
    std::vector<Observation> FObservations;
    std::vector<NameRecord> FNames;
    std::string FNameText;
    std::vector<std::uint32_t> FSlots; // open addressing: name record + 1, 0 free
    std::vector<std::vector<std::uint32_t>> FRepeats;
};

} // namespace rawbridge::fieldledger
