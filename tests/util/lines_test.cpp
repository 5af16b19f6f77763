// Splitting text into lines, in one pass and in chunks, and loading a file
// as lines: small files, a large one read in sections, a pipe, and the errors.
#include <gtest/gtest.h>

#include <random>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "support/test_support.h"
#include "util/lines.h"
#include "util/output_file.h"

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>

#include <thread>
#endif

using namespace rawbridge;

namespace {

std::vector<std::string> Strings(std::span<const std::string_view> views)
{
    return {views.begin(), views.end()};
}
std::vector<std::string> Strings(const LineViews &lines)
{
    return Strings(lines.Views());
}

TEST(Lines, SplitAtEveryKindOfLineEnd)
{
    struct Case {
        std::string_view Text;
        std::vector<std::string> Lines;
    };
    const Case cases[] = {
        {"", {}},
        {"\n", {""}},
        {"\r", {""}},
        {"\r\n", {""}},
        {"\n\r", {"", ""}},
        {"a", {"a"}},
        {"a\r\nb\rc\n\nd", {"a", "b", "c", "", "d"}},
        {"a\r\r\n", {"a", ""}},
        {"a\r\n\r\n", {"a", ""}},
        {"\r\r\n\n", {"", "", ""}},
        {"ab\rcd\r", {"ab", "cd"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.Text)));
        EXPECT_EQ(SplitLines(c.Text), c.Lines);
        EXPECT_EQ(Strings(SplitLineViews(c.Text)), c.Lines);
        for (std::size_t chunks = 1; chunks <= c.Text.size() + 2; ++chunks)
            EXPECT_EQ(Strings(SplitLineViewsInChunks(c.Text, chunks)), c.Lines) << chunks;
    }
}

// Texts of short lines with every kind of end, cut into chunks at every
// place: the views are the same, and point into the same text.
TEST(Lines, ChunksSplitAsOnePassDoes)
{
    const char *const pieces[] = {"a", "bc", "\r", "\n", "\r\n", "\n\r", "xyz"};
    std::mt19937 random(12);
    std::uniform_int_distribution<std::size_t> piece(0, std::size(pieces) - 1);
    for (int round = 0; round < 100; ++round) {
        std::string text;
        for (int n = round % 13; n > 0; --n)
            text += pieces[piece(random)];
        const LineViews wholeLines = SplitLineViewsInChunks(text, 1);
        const std::span<const std::string_view> whole = wholeLines.Views();
        for (std::size_t chunks = 2; chunks <= text.size() + 3; ++chunks) {
            const LineViews splitLines = SplitLineViewsInChunks(text, chunks);
            const std::span<const std::string_view> split = splitLines.Views();
            ASSERT_EQ(split.size(), whole.size()) << testing::PrintToString(text) << chunks;
            for (std::size_t i = 0; i < split.size(); ++i) {
                EXPECT_EQ(split[i].data(), whole[i].data());
                EXPECT_EQ(split[i].size(), whole[i].size());
            }
        }
    }
}

// A file large enough to be read in sections and split in chunks on
// several threads, with lines of every end across the places it is cut.
TEST(Lines, LoadsALargeFileWhole)
{
    test::TempDir dir;
    std::string text;
    const char *const ends[] = {"\r\n", "\n", "\r", "\r\r\n", "\n\n"};
    for (std::size_t i = 0; text.size() < (std::size_t(9) << 20) + 12345; ++i) {
        text += "SS," + std::to_string(i) + ",1.500,10.000";
        text += ends[i % std::size(ends)];
    }
    text += "last line without an end";
    test::WriteFile(dir.File("large.raw"), text);
    const TextLines loaded = LoadTextLines(dir.File("large.raw"));
    EXPECT_EQ(Strings(loaded.Lines()), SplitLines(text));
    EXPECT_EQ(LoadLines(dir.File("large.raw")), SplitLines(text));
}

TEST(Lines, LoadsSmallAndEmptyFiles)
{
    test::TempDir dir;
    test::WriteFile(dir.File("small.raw"), "CO,one\r\nCO,two\r\n");
    test::WriteFile(dir.File("empty.raw"), "");
    EXPECT_EQ(Strings(LoadTextLines(dir.File("small.raw")).Lines()),
              (std::vector<std::string>{"CO,one", "CO,two"}));
    EXPECT_TRUE(LoadTextLines(dir.File("empty.raw")).Lines().empty());
    EXPECT_TRUE(LoadLines(dir.File("empty.raw")).empty());
}

TEST(Lines, ErrorsNameTheFile)
{
    test::TempDir dir;
    auto failure = [](const std::string &path) {
        try {
            LoadTextLines(path);
        } catch (const IoError &e) {
            return std::string(e.what());
        }
        return std::string("no error");
    };
    EXPECT_EQ(failure(""), "no input file given");
    EXPECT_EQ(failure(dir.Path().string()),
              "the input file '" + dir.Path().string() + "' is a folder");
    const std::string missing = dir.File("missing.raw");
    EXPECT_EQ(failure(missing).rfind("cannot open input file '" + missing + "': ", 0), 0u)
        << failure(missing);
}

#ifndef _WIN32
// A pipe has no size: it is read in chunks to its end.
TEST(Lines, LoadsAPipe)
{
    test::TempDir dir;
    const std::string fifo = dir.File("pipe.raw");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::string text;
    for (int i = 0; i < 20000; ++i)
        text += "CO,line " + std::to_string(i) + "\r\n";
    std::thread writer([&] { test::WriteFile(fifo, text); });
    const TextLines loaded = LoadTextLines(fifo);
    writer.join();
    EXPECT_EQ(Strings(loaded.Lines()), SplitLines(text));
}
#endif

} // namespace
