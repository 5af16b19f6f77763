// The command writing to a stream: -o /dev/stdout gives the bytes of the
// file, whether standard output is a pipe, a file or a file added to; a
// failing device fails the command and stays a device.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "cli/cli_fixture.h"
#include "rawbridge.h"
#include "support/environment.h"
#include "support/test_support.h"

using namespace rawbridge::test;

namespace fs = std::filesystem;

namespace {

// Compares what the command writes to a device with what the library function writes to a plain
// file for the same input. Each Case pairs the command's arguments with the matching function;
// Command turns them into a shell line and ExitStatus runs it. The first test expects equal bytes
// through a pipe, a redirection and an append, the second expects failure on a full device.
struct Case {
    std::vector<std::string> Args; // before -o
    std::string Input;
    std::function<int(const char *, const char *)> Convert;
    // The two Nikon functions return -1 for success, while the upload result cast to int is 1.
    int Success;
};

std::vector<Case> Cases()
{
    std::string raw = TestDataPath("nikon/data/coordinates_nez.raw");
    std::string dc = TestDataPath("nikon/data/coordinates_nez.dc");
    return {
        {{"dc", raw}, raw, &NikonToDCFile, -1},
        {{"kel", raw}, raw, &NikonToKELFile, -1},
        {{"upload", dc, "--keep-names"},
         dc,
         [](const char *i, const char *o) { return int(DCFileToNikon(i, o)); },
         1},
    };
}

std::string Command(const Case &c, const std::string &output)
{
    std::string command = Quoted(RAWBRIDGE_CLI_PATH);
    for (const std::string &a : c.Args)
        command += " " + Quoted(a);
    return command + " -o " + Quoted(output);
}

int ExitStatus(const std::string &command)
{
    int status = std::system(command.c_str());
    // A shell ended by a signal, or one that std::system could not start, gives -1, which no real
    // exit status of 0 to 255 can match.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

TEST(CliOutputStreams, DevStdoutGetsTheFileThroughAPipeAFileOrAnAppend)
{
    RegistryFiles registry;
    for (const Case &c : Cases()) {
        SCOPED_TRACE(c.Args.front());
        TempDir dir;
        std::string alone = dir.File("alone");
        // The expected bytes come from here, so a failed conversion has to stop the test before
        // anything is compared.
        ASSERT_EQ(c.Convert(c.Input.c_str(), alone.c_str()), c.Success);
        std::string expected = ReadFile(alone);

        std::string stdoutName = SystemDevice(dir, "stdout");
        ASSERT_NE(stdoutName, "");
        std::string piped;
        EXPECT_EQ(RunThroughPipe(Command(c, stdoutName) + " 2>/dev/null", piped), 0);
        EXPECT_EQ(piped, expected);

        std::string file = dir.File("redirected");
        EXPECT_EQ(ExitStatus(Command(c, stdoutName) + " >'" + file + "' 2>/dev/null"), 0);
        EXPECT_EQ(ReadFile(file), expected);
        // Added to what the file held: the stream is written, not replaced.
        WriteFile(file, "before\n");
        EXPECT_EQ(ExitStatus(Command(c, stdoutName) + " >>'" + file + "' 2>/dev/null"), 0);
        EXPECT_EQ(ReadFile(file), "before\n" + expected);
        std::vector<std::string> listing = {"alone", "redirected"};
        // A device name other than /dev/stdout stands in the test folder and must still be there
        // afterwards. "stdout" sorts after "redirected", so appending keeps the list in order.
        if (stdoutName != "/dev/stdout")
            listing.push_back("stdout");
        EXPECT_EQ(FolderListing(dir.Path()), listing);
    }
}

TEST(CliOutputStreams, AFullDeviceFailsTheCommandAndStaysADevice)
{
    RegistryFiles registry;
    for (const Case &c : Cases()) {
        SCOPED_TRACE(c.Args.front());
        TempDir dir;
        std::string full = SystemDevice(dir, "full");
        if (full.empty())
            GTEST_SKIP() << "root cannot make a device node here: no device is risked";
        EXPECT_EQ(ExitStatus(Command(c, full) + " >/dev/null 2>&1"), 1);
        // Had the command deleted the device or moved a finished file over it, a regular file
        // would be found here.
        EXPECT_TRUE(fs::is_character_file(full));
    }
}
