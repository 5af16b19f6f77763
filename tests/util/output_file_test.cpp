#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <vector>

#include "platform/dialogs.h"
#include "support/test_support.h"
#include "util/output_file.h"

using namespace rawbridge;
using rawbridge::test::ReadFile;
using rawbridge::test::TempDir;
using rawbridge::test::WriteFile;

namespace fs = std::filesystem;

namespace {

// Catches the error boxes shown while it lives.
struct ErrorBoxes {
    ErrorBoxes()
    {
        platform::DialogHooks hooks;
        hooks.ErrorBox = [](const char *text, void *context) {
            static_cast<ErrorBoxes *>(context)->Texts.push_back(text);
        };
        hooks.Context = this;
        platform::InstallDialogHooks(hooks);
    }
    ~ErrorBoxes() { platform::InstallDialogHooks({}); }
    std::vector<std::string> Texts;
};

std::vector<std::string> Entries(const TempDir &dir)
{
    std::vector<std::string> names;
    for (const auto &e : fs::directory_iterator(dir.Path()))
        names.push_back(e.path().filename().string());
    return names;
}

} // namespace

TEST(OutputTextFile, WritesCrLfLinesUnderTheNameOnlyWhenClosed)
{
    TempDir dir;
    std::string target = dir.File("job.dc");
    OutputTextFile file;
    ASSERT_TRUE(file.OpenOutputFile(target));
    file.WriteOutputLine("00NMTH V10-70");
    file.WriteOutputLine("");
    EXPECT_FALSE(fs::exists(target));
    EXPECT_EQ(file.CloseOutputFile(), 0);
    EXPECT_EQ(ReadFile(target), "00NMTH V10-70\r\n\r\n");
    EXPECT_EQ(Entries(dir), std::vector<std::string>{"job.dc"});
}

TEST(OutputTextFile, AFailedConversionLeavesTheEarlierFileAndNoTemporaryFile)
{
    TempDir dir;
    std::string target = dir.File("job.dc");
    WriteFile(target, "earlier\r\n");
    try {
        OutputTextFile file;
        ASSERT_TRUE(file.OpenOutputFile(target));
        file.WriteOutputLine("half of a conversion");
        throw IoError("the reader gave up");
    } catch (const IoError &) {
    }
    EXPECT_EQ(ReadFile(target), "earlier\r\n");
    EXPECT_EQ(Entries(dir), std::vector<std::string>{"job.dc"});
}

TEST(OutputTextFile, AMissingFolderShowsTheErrorBox)
{
    TempDir dir;
    ErrorBoxes boxes;
    OutputTextFile file;
    EXPECT_FALSE(file.OpenOutputFile(dir.File("no such folder/job.dc")));
    EXPECT_FALSE(file.OpenOutputFile(""));
    EXPECT_EQ(boxes.Texts, (std::vector<std::string>{"Error creating output file",
                                                     "Error creating output file"}));
    EXPECT_NE(file.CloseOutputFile(), 0);
    EXPECT_TRUE(Entries(dir).empty());
}

TEST(OutputTextFile, AFailingMoveIntoPlaceShowsTheErrorBoxAndFails)
{
    TempDir dir;
    // A folder of that name cannot be replaced by the finished file.
    fs::create_directory(dir.Path() / "job.dc");
    ErrorBoxes boxes;
    OutputTextFile file;
    ASSERT_TRUE(file.OpenOutputFile(dir.File("job.dc")));
    file.WriteOutputLine("line");
    EXPECT_NE(file.CloseOutputFile(), 0);
    EXPECT_EQ(boxes.Texts, std::vector<std::string>{"Error creating output file"});
    EXPECT_TRUE(fs::is_directory(dir.Path() / "job.dc"));
    EXPECT_EQ(Entries(dir), std::vector<std::string>{"job.dc"});
}

TEST(WriteWholeFile, ReplacesTheFileInOnePieceOrNotAtAll)
{
    TempDir dir;
    std::string target = dir.File("points.txt");
    WriteFile(target, "old");
    EXPECT_TRUE(WriteWholeFile(target, "1,100.000,200.000,10.000,CP\r\n"));
    EXPECT_EQ(ReadFile(target), "1,100.000,200.000,10.000,CP\r\n");
    EXPECT_FALSE(WriteWholeFile(dir.File("missing/points.txt"), "x"));
    EXPECT_EQ(Entries(dir), std::vector<std::string>{"points.txt"});
}
