// Saving the document: only a conversion that succeeds puts a file in place,
// a failing save fails the conversion and leaves an earlier file as it was,
// and the document goes to the name actually settled.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "fieldledger/fieldledger_golden.h"
#include "rawbridge.h"
#include "support/environment.h"
#include "support/test_support.h"
#include "support/writers.h"
#include "util/line_sink.h"
#include "util/output_file.h"
#include "writer/write_raw_data.h"

namespace rawbridge::test {
namespace {

namespace fs = std::filesystem;

const char *const EarlierBytes = "an earlier file of this name\r\n";

class FieldLedgerSave : public ::testing::Test {
protected:
    // No office settings: nothing proposes a folder.
    RegistryFiles Registry;
    TempDir Dir;
    std::string Raw = TestDataPath("fieldledger/data/scale_factor.raw");
};

TEST_F(FieldLedgerSave, AMissingOutputFolderFailsTheConversion)
{
    static std::vector<std::string> boxes;
    boxes.clear();
    RawbridgeSetDialogs([](const char *text, void *) { boxes.emplace_back(text); }, nullptr,
                        nullptr, nullptr);
    std::string out = Dir.File("missing/job.xml");
    EXPECT_EQ(NikonToFieldLedgerFile(Raw.c_str(), out.c_str(), 1130), 0);
    RawbridgeSetDialogs(nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(boxes, std::vector<std::string>{"Error creating output file"});
    EXPECT_FALSE(fs::exists(Dir.Path() / "missing"));
    EXPECT_TRUE(FolderListing(Dir.Path()).empty());
}

// A device that fills up while the document is written: the process may
// not write more than a few bytes to any file. The conversion runs in a
// child process so that the limit ends with it.
int ConvertUnderFileSizeLimit(const std::string &raw, const std::string &out, rlim_t limit)
{
    pid_t pid = ::fork();
    if (pid == 0) {
        // Writing past the limit then fails with EFBIG instead of killing.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit rl{limit, limit};
        ::setrlimit(RLIMIT_FSIZE, &rl);
        int result = NikonToFieldLedgerFile(raw.c_str(), out.c_str(), 1130);
        ::_exit(result == 0 ? 0 : result == -1 ? 1 : 2);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + status;
}

TEST_F(FieldLedgerSave, AFullDeviceLeavesTheEarlierFileAndNoTemporaryFile)
{
    std::string out = Dir.File("job.xml");
    // Limits below the size of the document, one inside the first buffer
    // written and one past it.
    for (rlim_t limit : {rlim_t{100}, rlim_t{5000}}) {
        WriteFile(out, EarlierBytes);
        EXPECT_EQ(ConvertUnderFileSizeLimit(Raw, out, limit), 0) << "limit " << limit;
        EXPECT_EQ(ReadFile(out), EarlierBytes);
        EXPECT_EQ(FolderListing(Dir.Path()), std::vector<std::string>{"job.xml"});
    }
    // Without the limit the same call replaces the file.
    EXPECT_EQ(ConvertUnderFileSizeLimit(Raw, out, RLIM_INFINITY), 1);
    EXPECT_TRUE(WellFormedXmlFile(out));
    EXPECT_EQ(FolderListing(Dir.Path()), std::vector<std::string>{"job.xml"});
}

TEST_F(FieldLedgerSave, TheDocumentGoesToTheNameChosenInTheSaveDialog)
{
    static std::string chosen;
    chosen = Dir.File("chosen.xml");
    auto choose = [](const RawbridgeSaveRequest *, char *name, unsigned size, void *) -> int {
        if (chosen.size() >= size)
            return 0;
        std::copy(chosen.begin(), chosen.end(), name);
        name[chosen.size()] = '\0';
        return 1;
    };
    RawbridgeSetDialogs(nullptr, choose, nullptr, nullptr);
    int result = NikonToFieldLedgerFile(Raw.c_str(), "", 1130);
    RawbridgeSetDialogs(nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(result, -1);
    EXPECT_EQ(FolderListing(Dir.Path()), std::vector<std::string>{"chosen.xml"});
    EXPECT_TRUE(WellFormedXmlFile(chosen));
    std::string text = ReadFile(chosen);
    EXPECT_EQ(text.substr(text.size() - 12), "</JOBFile>\r\n");
}

// A line sink that fails once told to, as a full disk would.
class FailingSink : public LineSink {
public:
    void WriteOutputLine(std::string_view line) override
    {
        if (Full)
            throw IoError("disk full");
        Lines.emplace_back(line);
    }
    bool Full = false;
    std::vector<std::string> Lines;
};

TEST(FieldLedgerWriter, AFailedConversionWritesNoClosingBlocks)
{
    // The writer goes away without FinishOutput, as when a record raised:
    // nothing more is written, and nothing raises from a destructor.
    MemoryLineSink sink;
    {
        TWriteRawData writer(EmitterOf(FormatId::FieldLedger, sink, 1130), true, "");
        writer.WriteHeaderRecord("", test::Units(0, 0, 2, 0), true, true);
        writer.WriteJobRecord("JOB", false, true, false, "2026-01-02T03:04:05");
    }
    ASSERT_FALSE(sink.Lines.empty());
    EXPECT_EQ(sink.Lines.back(), "");
    for (const std::string &line : sink.Lines)
        EXPECT_EQ(line.find("</FieldBook>"), std::string::npos);

    // A sink that fails while the closing blocks are written raises out of
    // FinishOutput to the driver, which then discards the file.
    FailingSink failing;
    TWriteRawData writer(EmitterOf(FormatId::FieldLedger, failing, 1130), true, "");
    writer.WriteHeaderRecord("", test::Units(0, 0, 2, 0), true, true);
    writer.WriteJobRecord("JOB", false, true, false, "2026-01-02T03:04:05");
    failing.Full = true;
    EXPECT_THROW(writer.FinishOutput(), IoError);
}

} // namespace
} // namespace rawbridge::test
