// Real field files: each converts to DC, and every line of the output is one
// of the DC records at its exact length.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "nikon/golden_files.h"
#include "rawbridge.h"

namespace rawbridge::test {
namespace {

// Record type -> length. The instrument record is longer only for a long
// serial number, which a Nikon conversion never passes.
const std::map<std::string, std::size_t> &DcRecordLengths()
{
    static const std::map<std::string, std::size_t> lengths = {
        {"00", 46},  {"10", 26},  {"78", 6},   {"C8", 101}, {"65", 36}, {"64", 149}, {"49", 149},
        {"50", 100}, {"81", 117}, {"E4", 127}, {"77", 52},  {"D2", 68}, {"13", 64},  {"69", 86},
        {"B6", 104}, {"E0", 53},  {"E1", 84},  {"D9", 149}, {"A0", 21}, {"A5", 52},  {"B2", 117},
    };
    return lengths;
}

TEST(Corpus, EveryFileConvertsToWellFormedDcRecords)
{
    std::vector<std::string> files = CorpusNikonFiles();
    if (files.empty())
        GTEST_SKIP() << "the corpus of Nikon raw files is absent";
    for (const std::string &file : files) {
        SCOPED_TRACE(file);
        TempDir dir;
        std::string out = dir.File("out.dc");
        ASSERT_EQ(NikonToDCFile(file.c_str(), out.c_str()), -1);
        std::string text = ReadFile(out);
        ASSERT_FALSE(text.empty());
        ASSERT_EQ(text.substr(text.size() - 2), "\r\n");
        std::vector<std::string> lines = golden::CrLfLines(text);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const std::string &line = lines[i];
            EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << "line " << i + 1;
            auto layout = DcRecordLengths().find(line.substr(0, 2));
            if (layout == DcRecordLengths().end()) {
                ADD_FAILURE() << "line " << i + 1 << " has no DC record type: [" << line << "]";
                continue;
            }
            EXPECT_EQ(line.size(), layout->second) << "line " << i + 1 << ": [" << line << "]";
        }
        EXPECT_EQ(lines.front().substr(0, 2), "00");
    }
}

} // namespace
} // namespace rawbridge::test
