// The rawbridge upload command, run as a separate process.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cli/cli_fixture.h"
#include "support/test_support.h"

using rawbridge::test::CrLf;
using rawbridge::test::Outcome;
using rawbridge::test::Quoted;
using rawbridge::test::ReadFile;
using rawbridge::test::RunOnTerminal;
using rawbridge::test::TempDir;
using rawbridge::test::WriteFile;

namespace fs = std::filesystem;

namespace {

// Each test starts from a newly written job file, runs the command as a child process, and
// compares exit status, messages and points file with fixed text. RunCli serves the runs that have
// nobody to ask, and RunOnTerminal those that type an answer to the question about names. Status 0
// means the points were written, 1 a refused or cancelled run, and 3 a job without usable points.
// An existing output is not replaced, so a later run to the same path needs --force or a removal
// first.
struct CliRun {
    int Status = -1;
    std::string Output; // standard output and standard error together
};

// The command with standard input from /dev/null: no terminal to ask.
CliRun RunCli(const std::vector<std::string> &args)
{
    std::string command = Quoted(RAWBRIDGE_CLI_PATH);
    // Each argument is quoted on its own, because the whole command travels as one string.
    for (const std::string &a : args)
        command += " " + Quoted(a);
    CliRun run;
    // The redirections stay outside the quotes so that they act as shell syntax. With 2>&1, a test
    // that expects an empty Output checks both streams at once.
    run.Status = rawbridge::test::RunThroughPipe(command + " </dev/null 2>&1", run.Output);
    return run;
}

// clang-format off
const std::vector<std::string> MixedNames = {
    "00NMTH V10-70       000001-Jan-24 10:00 111111",
    "69KI               11.0             2.0                                             11",
    "69KI            15005.0             6.0             7.0             TREE            11",
    "69KI               A7.0             8.0                                             11",
};
// A job with a header and an observation but no 69KI record, for the case where there is nothing
// to upload.
const std::vector<std::string> OnlyObservations = {
    "00NMTH V10-70       000001-Jan-24 10:00 111111",
    "D9F1             STN               112.345          90.00000        45.00000                        1                                                ",
};
// clang-format on

const std::string Kept =
    CrLf({"1,1.000,2.000,,", "1500,5.000,6.000,7.000,TREE", "A,7.000,8.000,,"});
// In the input the name touches the first coordinate: 15005.0 is point 1500 at 5.000, and A7.0 is
// point A at 7.000. Only the alphanumeric name differs from Kept, A becoming 2000, while 1 and
// 1500 stay as they are.
const std::string Renumbered =
    CrLf({"1,1.000,2.000,,", "1500,5.000,6.000,7.000,TREE", "2000,7.000,8.000,,"});

class UploadCli : public ::testing::Test {
protected:
    void SetUp() override { WriteFile(Input, CrLf(MixedNames)); }
    // Dir must be declared before Input and Output: members are initialized in declaration order,
    // and both initializers call Dir.File.
    TempDir Dir;
    std::string Input = Dir.File("job.dc");
    std::string Output = Dir.File("points.txt");
};

TEST_F(UploadCli, RenumberFlagRenumbers)
{
    CliRun run = RunCli({"upload", Input, "-o", Output, "--renumber"});
    EXPECT_EQ(run.Status, 0) << run.Output;
    EXPECT_EQ(run.Output, "");
    EXPECT_EQ(ReadFile(Output), Renumbered);
}

TEST_F(UploadCli, KeepNamesFlagKeepsTheNames)
{
    CliRun run = RunCli({"upload", Input, "-o", Output, "--keep-names"});
    EXPECT_EQ(run.Status, 0) << run.Output;
    EXPECT_EQ(ReadFile(Output), Kept);
}

TEST_F(UploadCli, WithoutFlagOrTerminalKeepsTheNamesBesideTheInput)
{
    // Without -o the output path comes from the input path, so job.dc gives job.txt in the same
    // folder.
    CliRun run = RunCli({"upload", Input});
    EXPECT_EQ(run.Status, 0) << run.Output;
    EXPECT_EQ(run.Output, "");
    EXPECT_EQ(ReadFile(Dir.File("job.txt")), Kept);
}

TEST_F(UploadCli, AsksOnATerminal)
{
    // A bare Enter gives the same result as choice 1, so keeping the names is the default answer.
    Outcome enter = RunOnTerminal({"upload", Input, "-o", Output}, "\n");
    EXPECT_EQ(enter.Status, 0) << enter.Out;
    EXPECT_NE(enter.Out.find("Point Name Handling"), std::string::npos) << enter.Out;
    EXPECT_NE(enter.Out.find("One or more of the points being uploaded have alphanumeric names."),
              std::string::npos);
    EXPECT_NE(enter.Out.find("Some instruments (e.g. DTM-350/332/352/520/522 and NPL-352/332) "
                             "support alphanumeric point names. "),
              std::string::npos);
    EXPECT_NE(enter.Out.find("Use the existing alphanumeric point names"), std::string::npos);
    EXPECT_NE(enter.Out.find("Renumber any alphanumeric point names"), std::string::npos);
    EXPECT_EQ(ReadFile(Output), Kept);

    // The first run left its file behind, hence --force. The expected content alternates from run
    // to run, so a stale file would fail the comparison.
    Outcome renumber = RunOnTerminal({"upload", Input, "-o", Output, "--force"}, "2\n");
    EXPECT_EQ(renumber.Status, 0) << renumber.Out;
    EXPECT_EQ(ReadFile(Output), Renumbered);

    // 9 is not a choice and does not end the run: the command reads on and takes the 1 after it.
    Outcome wrongThenKeep = RunOnTerminal({"upload", Input, "-o", Output, "--force"}, "9\n1\n");
    EXPECT_EQ(wrongThenKeep.Status, 0) << wrongThenKeep.Out;
    EXPECT_EQ(ReadFile(Output), Kept);

    // With the file gone, the last check can show that cancelling creates no output.
    fs::remove(Output);
    Outcome cancel = RunOnTerminal({"upload", Input, "-o", Output}, "c\n");
    EXPECT_EQ(cancel.Status, 1) << cancel.Out;
    EXPECT_NE(cancel.Out.find("rawbridge: " + Input + ": cancelled"), std::string::npos)
        << cancel.Out;
    EXPECT_FALSE(fs::exists(Output));
}

TEST_F(UploadCli, NoUsablePointExitsWith3)
{
    // Replaces the job that SetUp wrote.
    WriteFile(Input, CrLf(OnlyObservations));
    CliRun run = RunCli({"upload", Input, "-o", Output});
    EXPECT_EQ(run.Status, 3);
    EXPECT_NE(run.Output.find("rawbridge: " + Input + ": no usable point"), std::string::npos)
        << run.Output;
    EXPECT_FALSE(fs::exists(Output));
}

TEST_F(UploadCli, NamesTheFileThatIsMissing)
{
    CliRun input = RunCli({"upload", Dir.File("missing.dc"), "-o", Output});
    EXPECT_EQ(input.Status, 1);
    EXPECT_EQ(input.Output, "rawbridge: " + Dir.File("missing.dc") + ": no such file\n");

    // The input is valid here, so the message has to name the output path; the command does not
    // create the folder.
    std::string elsewhere = Dir.File("no-such-folder/points.txt");
    CliRun folder = RunCli({"upload", Input, "-o", elsewhere});
    EXPECT_EQ(folder.Status, 1);
    EXPECT_NE(folder.Output.find("rawbridge: " + elsewhere + ": the output folder"),
              std::string::npos)
        << folder.Output;
    EXPECT_NE(folder.Output.find("does not exist"), std::string::npos);
}

TEST_F(UploadCli, KeepsAnExistingOutputWithoutForceAndWritesStandardOutput)
{
    WriteFile(Output, "keep me");
    CliRun run = RunCli({"upload", Input, "-o", Output, "--keep-names"});
    EXPECT_EQ(run.Status, 1);
    EXPECT_EQ(run.Output,
              "rawbridge: " + Output + ": already exists; not replaced (--force replaces it)\n");
    // The status alone would not show that the old content survived the refusal.
    EXPECT_EQ(ReadFile(Output), "keep me");
    run = RunCli({"upload", Input, "-o", Output, "--keep-names", "--force"});
    EXPECT_EQ(run.Status, 0) << run.Output;
    EXPECT_EQ(ReadFile(Output), Kept);

    // A dash sends the points to standard output. Output still exists from the run before, yet
    // --force is not needed. The exact comparison also shows that no message is mixed into the
    // data.
    run = RunCli({"upload", Input, "-o", "-", "--renumber"});
    EXPECT_EQ(run.Status, 0);
    EXPECT_EQ(run.Output, Renumbered);
}

} // namespace
