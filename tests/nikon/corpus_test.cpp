// Real field files: each converts through every Nikon export, and every line
// of a DC or KEL output has the layout of its format.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "nikon/golden_files.h"
#include "rawbridge.h"

namespace rawbridge::test {
namespace {

// Record type -> length. The instrument record is longer only for a long
// serial number, which a Nikon conversion never passes.
const std::map<std::string, std::size_t> &DcRecordLengths()
{
    // Lengths count the two-character type but not the line end. The map is static and returned by
    // reference, so the iterators that CheckDcLines gets from two separate calls belong to the
    // same map.
    static const std::map<std::string, std::size_t> lengths = {
        {"00", 46},  {"10", 26},  {"78", 6},   {"C8", 101}, {"65", 36}, {"64", 149}, {"49", 149},
        {"50", 100}, {"81", 117}, {"E4", 127}, {"77", 52},  {"D2", 68}, {"13", 64},  {"69", 86},
        {"B6", 104}, {"E0", 53},  {"E1", 84},  {"D9", 149}, {"A0", 21}, {"A5", 52},  {"B2", 117},
    };
    return lengths;
}

// Failures here do not stop the check, so one run reports every bad line of a file. The list must
// not be empty, because the first line is read at the end.
void CheckDcLines(const std::vector<std::string> &lines)
{
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string &line = lines[i];
        auto layout = DcRecordLengths().find(line.substr(0, 2));
        if (layout == DcRecordLengths().end()) {
            ADD_FAILURE() << "line " << i + 1 << " has no DC record type: [" << line << "]";
            continue;
        }
        EXPECT_EQ(line.size(), layout->second) << "line " << i + 1 << ": [" << line << "]";
    }
    EXPECT_EQ(lines.front().substr(0, 2), "00");
}

// Keyword -> its fields after the keyword: T a quoted text, L a length or
// angle with 13 decimals, A a temperature or pressure with 2; each number
// may be empty. Names and codes come from comma-separated raw fields, so
// they hold no comma; only a note may.
const std::map<std::string, std::string> &KelRecordFields()
{
    // One letter stands for one field, so BS with TLL means a quoted name and two numbers: four
    // comma-separated parts with the keyword.
    static const std::map<std::string, std::string> fields = {
        {"STN", "TTLLLLL"}, {"BS", "TLL"}, {"F1", "TTLLLLL"}, {"F2", "TTLLLLL"},
        {"NEZ", "TTLLL"},   {"TEMP", "A"}, {"PRESS", "A"},
    };
    return fields;
}

// With 2 decimals "-0.25" passes: the point is at 2 and 5 - 2 - 1 = 2 digits follow it. "-.25"
// fails because no digit stands before the point. A second point fails in the loop, which skips
// only the first. An empty field has no point and returns before its first character is read.
bool IsFixedNumber(const std::string &field, std::size_t decimals)
{
    std::size_t point = field.find('.');
    if (point == std::string::npos || field.size() - point - 1 != decimals)
        return false;
    std::size_t first = field[0] == '-' ? 1 : 0;
    if (point == first)
        return false;
    for (std::size_t i = first; i < field.size(); ++i)
        if (i != point && (field[i] < '0' || field[i] > '9'))
            return false;
    return true;
}

bool IsQuoted(const std::string &field)
{
    // The length test keeps a single quote mark from counting as both the opening and the closing
    // one.
    return field.size() >= 2 && field.front() == '"' && field.back() == '"';
}

// Empty fields are kept, also at the end: BS,"2",, gives four parts, the last two empty. A line
// without a comma gives one part, so the result always has a first element.
std::vector<std::string> SplitCommas(const std::string &line)
{
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (std::size_t comma; (comma = line.find(',', from)) != std::string::npos; from = comma + 1)
        parts.push_back(line.substr(from, comma - from));
    parts.push_back(line.substr(from));
    return parts;
}

// The twelve header lines as the reader's job record makes them.
void CheckKelHeader(const std::vector<std::string> &lines)
{
    // A failed ASSERT leaves only this function. CheckKelLines then goes on, but its loop starts
    // at index 12 and has nothing to do for so short a file.
    ASSERT_GE(lines.size(), 12u);
    EXPECT_TRUE(lines[0].rfind("JOB,\"", 0) == 0 && lines[0].back() == '"') << lines[0];
    EXPECT_EQ(lines[1], "VERSION,1");
    EXPECT_EQ(lines[2].rfind("DISPLAY UNITS,", 0), 0u) << lines[2];
    EXPECT_TRUE(lines[3] == "COORD ORDER,NORTH-EAST" || lines[3] == "COORD ORDER,EAST-NORTH")
        << lines[3];
    const char *const fixed[] = {"PROJ TYPE,1,",
                                 "PROJ PARAMS,,,,,,,,,,,,,,,",
                                 "ELLIPSOID,6378137.0000000,298.25722293287",
                                 "DATUM,1,,,,,,,,,,",
                                 "HZ ADJ,,,,,,",
                                 "VT ADJ,1,,,,,,",
                                 "ATMOS,OFF",
                                 "CR,ON,0.142"};
    for (std::size_t i = 0; i < 8; ++i)
        EXPECT_EQ(lines[4 + i], fixed[i]);
}

void CheckKelLines(const std::vector<std::string> &lines)
{
    CheckKelHeader(lines);
    for (std::size_t i = 12; i < lines.size(); ++i) {
        const std::string &line = lines[i];
        std::vector<std::string> parts = SplitCommas(line);
        // A note is handled before the fields are counted, since its commas would make false
        // fields. Its text is taken from the whole line, after the five characters of "NOTE,".
        if (parts[0] == "NOTE") {
            EXPECT_TRUE(IsQuoted(line.substr(5))) << "line " << i + 1 << ": [" << line << "]";
            continue;
        }
        auto layout = KelRecordFields().find(parts[0]);
        if (layout == KelRecordFields().end()) {
            ADD_FAILURE() << "line " << i + 1 << " has no KEL keyword: [" << line << "]";
            continue;
        }
        const std::string &kinds = layout->second;
        // The number of fields must match before the loop below uses the layout's positions to
        // index the parts.
        if (parts.size() != kinds.size() + 1) {
            ADD_FAILURE() << "line " << i + 1 << " has " << parts.size() - 1 << " fields: [" << line
                          << "]";
            continue;
        }
        for (std::size_t f = 0; f < kinds.size(); ++f) {
            const std::string &field = parts[f + 1];
            bool good = kinds[f] == 'T'
                            ? IsQuoted(field)
                            : field.empty() || IsFixedNumber(field, kinds[f] == 'A' ? 2 : 13);
            EXPECT_TRUE(good) << "line " << i + 1 << " field " << f + 1 << ": [" << line << "]";
        }
    }
}

struct NikonExport {
    const char *name;
    int (*convert)(const char *input, const char *output);
    void (*check)(const std::vector<std::string> &lines); // none: not checked line by line
};

// ToDc, ToKel and ToFieldLedger give the exports one signature, so that a plain function pointer
// in the table can hold each.
int ToDc(const char *input, const char *output)
{
    return NikonToDCFile(input, output);
}
int ToKel(const char *input, const char *output)
{
    return NikonToKELFile(input, output);
}
int ToFieldLedger(const char *input, const char *output)
{
    return NikonToFieldLedgerFile(input, output, 1130);
}

TEST(Corpus, EveryFileConvertsThroughEveryNikonExport)
{
    std::vector<std::string> files = CorpusNikonFiles();
    // Without the field files the test is reported as skipped and not as passed.
    if (files.empty())
        GTEST_SKIP() << "the corpus of Nikon raw files is absent";
    const NikonExport exports[] = {
        {"DC", &ToDc, &CheckDcLines},
        {"KEL", &ToKel, &CheckKelLines},
        {"FieldLedger", &ToFieldLedger, nullptr},
    };
    for (const NikonExport &format : exports) {
        for (const std::string &file : files) {
            SCOPED_TRACE(std::string(format.name) + " " + file);
            // A new folder for each file, so an output found there was made by this very call.
            TempDir dir;
            std::string out = dir.File("out");
            // The first file that does not convert ends the whole test; the trace above names the
            // format and the file.
            ASSERT_EQ(format.convert(file.c_str(), out.c_str()), -1);
            if (!format.check)
                continue;
            std::string text = ReadFile(out);
            ASSERT_FALSE(text.empty());
            ASSERT_EQ(text.substr(text.size() - 2), "\r\n");
            std::vector<std::string> lines = golden::CrLfLines(text);
            // The text was split at CR LF pairs, so a CR or LF still inside a line is a stray one.
            for (std::size_t i = 0; i < lines.size(); ++i)
                EXPECT_EQ(lines[i].find_first_of("\r\n"), std::string::npos) << "line " << i + 1;
            format.check(lines);
        }
    }
}

} // namespace
} // namespace rawbridge::test
