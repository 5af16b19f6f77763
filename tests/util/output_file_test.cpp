/*
 * Checks on real files in temporary folders that output appears under its name only once it is
 * complete, and that a failure leaves the earlier file and no leftovers. OutputTextFile takes
 * lines and WriteWholeFile one piece; ReplacementFile shows the steps singly: Create, Write, then
 * Finish and MoveIntoPlace, or Commit, or else Discard. Links, devices, FIFOs, folders and the
 * input files have rules of their own. The failure reason, the dialog hooks and the switch for
 * nameless files outlive a call, so tests clear or restore them.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/dialogs.h"
#include "platform/files.h"
#include "support/test_support.h"
#include "util/failure_reason.h"
#include "util/output_file.h"

using namespace rawbridge;
using rawbridge::test::FolderListing;
using rawbridge::test::ReadFile;
using rawbridge::test::SystemDevice;
using rawbridge::test::TempDir;
using rawbridge::test::WriteFile;

namespace fs = std::filesystem;

namespace {

// Catches the error boxes shown while it lives.
struct ErrorBoxes {
    // The hooks hold this object's address as their context, so it must stay where it is while
    // they are installed.
    ErrorBoxes()
    {
        platform::DialogHooks hooks;
        hooks.ErrorBox = [](const char *text, void *context) {
            static_cast<ErrorBoxes *>(context)->Texts.push_back(text);
        };
        hooks.Context = this;
        platform::InstallDialogHooks(hooks);
    }
    // Installs empty hooks, so that no later error box writes into a dead object. Hooks set
    // earlier are not brought back, which is why two of these should not overlap.
    ~ErrorBoxes() { platform::InstallDialogHooks({}); }
    std::vector<std::string> Texts;
};

std::vector<std::string> Entries(const TempDir &dir)
{
    return FolderListing(dir.Path());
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
    // Lines already written must not show under the name before the close, or a reader could pick
    // up half a job.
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
    // The file lives inside the try block: the exception destroys it without a close, and its
    // destructor has to drop the unfinished output.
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
    ClearFailureReason();
    EXPECT_FALSE(file.OpenOutputFile(dir.File("no such folder/job.dc")));
    // Checked before the next call, which fails for another cause and may set a reason of its own.
    EXPECT_EQ(FailureReason(),
              "the output folder '" + dir.File("no such folder") + "' does not exist");
    EXPECT_FALSE(file.OpenOutputFile(""));
    EXPECT_EQ(boxes.Texts, (std::vector<std::string>{"Error creating output file",
                                                     "Error creating output file"}));
    // Closing a file that did not open reports failure, so a caller that looks just at the close
    // still learns of it.
    EXPECT_NE(file.CloseOutputFile(), 0);
    EXPECT_TRUE(Entries(dir).empty());
}

TEST(OutputTextFile, AFolderIsNoOutputFile)
{
    TempDir dir;
    fs::create_directory(dir.Path() / "job.dc");
    ErrorBoxes boxes;
    ClearFailureReason();
    OutputTextFile file;
    EXPECT_FALSE(file.OpenOutputFile(dir.File("job.dc")));
    EXPECT_EQ(boxes.Texts, std::vector<std::string>{"Error creating output file"});
    EXPECT_EQ(FailureReason(), "the output name '" + dir.File("job.dc") + "' is a folder");
    // The listing of the outer folder would not show a temporary file left inside this one.
    EXPECT_TRUE(fs::is_empty(dir.Path() / "job.dc"));
    EXPECT_EQ(Entries(dir), std::vector<std::string>{"job.dc"});
}

namespace {

// Both sinks, line by line and in one piece, follow the same rule.
void WriteThrough(bool lineByLine, const std::string &name, const std::string &line)
{
    // OutputTextFile ends the line itself, WriteWholeFile writes the bytes as given, hence the
    // "\r\n" added below. A failed ASSERT leaves this helper but not the calling test, which then
    // goes on to its own checks.
    if (lineByLine) {
        OutputTextFile file;
        ASSERT_TRUE(file.OpenOutputFile(name));
        file.WriteOutputLine(line);
        ASSERT_EQ(file.CloseOutputFile(), 0);
    } else {
        ASSERT_TRUE(WriteWholeFile(name, line + "\r\n"));
    }
}

} // namespace

TEST(OutputFile, ASymbolicLinkIsFollowedAndStays)
{
    // Each sink gets a fresh folder, so the links and files of the first round cannot help the
    // second.
    for (bool lineByLine : {true, false}) {
        SCOPED_TRACE(lineByLine ? "OutputTextFile" : "WriteWholeFile");
        TempDir dir;
        fs::create_directory(dir.Path() / "jobs");
        WriteFile(dir.File("jobs/real.dc"), "earlier\r\n");
        // A relative link in another folder, reached through a second link.
        fs::create_symlink("jobs/real.dc", dir.Path() / "link.dc");
        fs::create_symlink("link.dc", dir.Path() / "chain.dc");
        // The write has to go from chain.dc over link.dc to jobs/real.dc, where the relative
        // target counts from the folder of the link. Replacing the given name itself would turn
        // the link into a plain file and leave real.dc as it was.
        WriteThrough(lineByLine, dir.File("chain.dc"), "new");
        EXPECT_EQ(ReadFile(dir.File("jobs/real.dc")), "new\r\n");
        EXPECT_EQ(fs::read_symlink(dir.Path() / "chain.dc"), "link.dc");
        EXPECT_EQ(fs::read_symlink(dir.Path() / "link.dc"), "jobs/real.dc");
        // A link to a file not made yet: the file is made where it points.
        fs::create_symlink(dir.Path() / "jobs" / "later.dc", dir.Path() / "dangling.dc");
        WriteThrough(lineByLine, dir.File("dangling.dc"), "later");
        EXPECT_EQ(ReadFile(dir.File("jobs/later.dc")), "later\r\n");
        EXPECT_TRUE(fs::is_symlink(dir.Path() / "dangling.dc"));
        EXPECT_EQ(Entries(dir),
                  (std::vector<std::string>{"chain.dc", "dangling.dc", "jobs", "link.dc"}));
        // Looks in the folder of the real files too, where a leftover temporary file would not
        // show in the listing above.
        EXPECT_EQ(FolderListing(dir.Path() / "jobs"),
                  (std::vector<std::string>{"later.dc", "real.dc"}));
    }
}

TEST(OutputFile, DevicesAndFifosAreWrittenStraight)
{
    for (bool lineByLine : {true, false}) {
        SCOPED_TRACE(lineByLine ? "OutputTextFile" : "WriteWholeFile");
        TempDir dir;
        std::string null = SystemDevice(dir, "null");
        if (null.empty())
            GTEST_SKIP() << "root cannot make a device node here: no device is risked";
        ReplacementFile device;
        // For a device there is no temporary file to replace it with: the name stays empty, and
        // Discard must not remove the node.
        ASSERT_TRUE(device.Create(null));
        EXPECT_EQ(device.TemporaryName(), "");
        device.Discard();
        WriteThrough(lineByLine, null, "gone");
        EXPECT_TRUE(fs::is_character_file(null));
        // Removes the node if it was made in this folder, so that the listing below holds just the
        // pipe; if there is none, the call does nothing.
        fs::remove(dir.Path() / "null");

        std::string fifo = dir.File("pipe");
        ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
        std::string received;
        // Opening a FIFO waits for the other end, so the reader needs a thread of its own. It ends
        // when the writer closes, and the join must come before received is read.
        std::thread reader([&] { received = ReadFile(fifo); });
        WriteThrough(lineByLine, fifo, "through the pipe");
        reader.join();
        EXPECT_EQ(received, "through the pipe\r\n");
        EXPECT_TRUE(fs::is_fifo(fifo));
        EXPECT_EQ(Entries(dir), std::vector<std::string>{"pipe"});
    }
}

TEST(OutputFile, AFailingDeviceFailsTheWriteAndStays)
{
    TempDir dir;
    std::string full = SystemDevice(dir, "full");
    if (full.empty())
        GTEST_SKIP() << "root cannot make a device node here: no device is risked";
    ErrorBoxes boxes;
    ClearFailureReason();
    OutputTextFile file;
    ASSERT_TRUE(file.OpenOutputFile(full));
    // The short line raises nothing here, although the device has no room; the failure has to come
    // out at the close, or it would be lost.
    file.WriteOutputLine("no room");
    EXPECT_NE(file.CloseOutputFile(), 0);
    EXPECT_EQ(FailureReason(), "write failed on '" + full + "': No space left on device");
    // Chunks written on the file's own thread: the failure and its reason
    // reach the writer at a later line or at the close.
    ClearFailureReason();
    OutputTextFile large;
    ASSERT_TRUE(large.OpenOutputFile(full));
    const std::string line(1000, 'l');
    bool raised = false;
    try {
        // 5000 lines of 1002 bytes make about 5 MB, enough for the failure to reach the writer
        // before the loop ends.
        for (int i = 0; i < 5000; ++i)
            large.WriteOutputLine(line);
    } catch (const IoError &) {
        raised = true;
    }
    EXPECT_TRUE(raised);
    // The exception does not use up the failure: the close still reports it, and the reason still
    // names the file.
    EXPECT_NE(large.CloseOutputFile(), 0);
    EXPECT_EQ(FailureReason(), "write failed on '" + full + "': No space left on device");
    // A write too big for the buffer fails at once.
    ClearFailureReason();
    EXPECT_FALSE(WriteWholeFile(full, std::string(1 << 20, 'x')));
    EXPECT_EQ(FailureReason(), "write failed on '" + full + "': No space left on device");
    EXPECT_TRUE(fs::is_character_file(full));
    // Failing to open shows the error box in the other tests; a failing write is reported by
    // result and reason alone.
    EXPECT_TRUE(boxes.Texts.empty());
    // With the system's own device the test folder stays empty; otherwise it holds the node made
    // for this test and nothing else.
    if (full != "/dev/full") {
        EXPECT_EQ(Entries(dir), std::vector<std::string>{"full"});
    }
}

TEST(OutputFile, AReplacedFileKeepsItsPermissionsAndOwner)
{
    TempDir dir;
    std::string target = dir.File("job.dc");
    WriteFile(target, "earlier\r\n");
    // Not what the umask would give a new file.
    ASSERT_EQ(::chmod(target.c_str(), 0604), 0);
    // Giving a file to another owner takes root, so without it the test checks the permissions
    // alone.
    bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_EQ(::chown(target.c_str(), 65534, 65534), 0);
    }
    WriteThrough(true, target, "new");
    struct stat st {};
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    // The mask cuts off the file type, which st_mode holds as well.
    EXPECT_EQ(st.st_mode & 07777, 0604u);
    if (root) {
        EXPECT_EQ(st.st_uid, 65534u);
        EXPECT_EQ(st.st_gid, 65534u);
    }
    EXPECT_EQ(ReadFile(target), "new\r\n");
}

TEST(WriteWholeFile, ReplacesTheFileInOnePieceOrNotAtAll)
{
    TempDir dir;
    std::string target = dir.File("points.txt");
    WriteFile(target, "old");
    EXPECT_TRUE(WriteWholeFile(target, "1,100.000,200.000,10.000,CP\r\n"));
    EXPECT_EQ(ReadFile(target), "1,100.000,200.000,10.000,CP\r\n");
    // A missing folder makes the call fail and is not created, as the listing shows.
    EXPECT_FALSE(WriteWholeFile(dir.File("missing/points.txt"), "x"));
    EXPECT_EQ(Entries(dir), std::vector<std::string>{"points.txt"});
}

namespace {

// Selects the named temporary file for one test, as where the file system
// refuses O_TMPFILE.
struct NamedTemporaryFiles {
    // The switch holds for the whole process. Restoring it in the destructor also covers a test
    // that an ASSERT ends early.
    NamedTemporaryFiles() { platform::UseNamelessFiles(false); }
    ~NamedTemporaryFiles() { platform::UseNamelessFiles(true); }
};

} // namespace

// On Linux the temporary file has no name while it is written: a killed
// process leaves nothing. It is named just before the move into place.
TEST(OutputFile, TheTemporaryFileHasNoNameUntilTheMove)
{
    TempDir dir;
    std::string target = dir.File("job.dc");
    WriteFile(target, "earlier\r\n");
    ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
    ReplacementFile file;
    ASSERT_TRUE(file.Create(target));
    EXPECT_TRUE(file.IsNameless());
    EXPECT_EQ(file.TemporaryName(), "");
    file.Write("new\r\n");
    // The bytes are written by now, yet the folder shows just the earlier file.
    EXPECT_EQ(Entries(dir), std::vector<std::string>{"job.dc"});
    ASSERT_TRUE(file.Finish());
    EXPECT_NE(file.TemporaryName(), "");
    // On Linux a link cannot take over an existing name, so the file first gets a temporary one,
    // and for this moment the folder holds two entries. The move then replaces the target in one
    // step.
    EXPECT_EQ(Entries(dir).size(), 2u);
    ASSERT_TRUE(file.MoveIntoPlace());
    EXPECT_EQ(ReadFile(target), "new\r\n");
    struct stat st {};
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    // The new file has taken over the mode of the one it replaced.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(Entries(dir), std::vector<std::string>{"job.dc"});

    // Discarded before it was named: there never was a name.
    ReplacementFile failed;
    ASSERT_TRUE(failed.Create(target));
    failed.Write("lost\r\n");
    failed.Discard();
    EXPECT_EQ(ReadFile(target), "new\r\n");
    EXPECT_EQ(Entries(dir), std::vector<std::string>{"job.dc"});
}

// Where no nameless file can be made, the named temporary file does the
// same work, and every rule of the output name still holds.
TEST(OutputFile, TheNamedTemporaryFileIsTheFallback)
{
    // Declared first, so that the switch is off for each file made below and goes back on at the
    // end.
    NamedTemporaryFiles named;
    TempDir dir;
    std::string target = dir.File("job.dc");
    WriteFile(target, "earlier\r\n");
    ASSERT_EQ(::chmod(target.c_str(), 0604), 0);
    ReplacementFile file;
    ASSERT_TRUE(file.Create(target));
    EXPECT_FALSE(file.IsNameless());
    // rfind from position 0 tests for the prefix alone; the rest of the name is left open.
    EXPECT_EQ(fs::path(file.TemporaryName()).filename().string().rfind("~rawbridge-", 0), 0u);
    EXPECT_EQ(Entries(dir).size(), 2u);
    file.Write("new\r\n");
    // Does the work of Finish and MoveIntoPlace in one call.
    ASSERT_TRUE(file.Commit());
    EXPECT_EQ(ReadFile(target), "new\r\n");
    struct stat st {};
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0604u);
    EXPECT_EQ(Entries(dir), std::vector<std::string>{"job.dc"});

    // Here the unfinished file has an entry in the folder, so the destructor really has to delete
    // it; a nameless one would vanish by itself.
    try {
        OutputTextFile text;
        ASSERT_TRUE(text.OpenOutputFile(target));
        text.WriteOutputLine("half of a conversion");
        throw IoError("the reader gave up");
    } catch (const IoError &) {
    }
    EXPECT_EQ(ReadFile(target), "new\r\n");
    EXPECT_EQ(Entries(dir), std::vector<std::string>{"job.dc"});

    fs::create_directory(dir.Path() / "jobs");
    fs::create_symlink("jobs/real.dc", dir.Path() / "link.dc");
    ASSERT_TRUE(WriteWholeFile(dir.File("link.dc"), "through the link\r\n"));
    EXPECT_EQ(ReadFile(dir.File("jobs/real.dc")), "through the link\r\n");
    EXPECT_TRUE(fs::is_symlink(dir.Path() / "link.dc"));
}

TEST(OutputFile, AnInputIsNeverTheOutput)
{
    TempDir dir;
    std::string input = dir.File("job.raw");
    WriteFile(input, "CO,raw\r\n");
    fs::create_symlink("job.raw", dir.Path() / "link.dc");
    // A hard link is the same file under a second name and no path leads back to the first, so
    // comparing names, even with links resolved, would not find it.
    fs::create_hard_link(input, dir.Path() / "hard.dc");
    for (const std::string &name :
         {input, dir.File("link.dc"), dir.File("hard.dc"), dir.File("./job.raw")}) {
        SCOPED_TRACE(name);
        ClearFailureReason();
        // The input stands second, behind a name that does not exist: a missing entry must not end
        // the search.
        EXPECT_FALSE(WriteWholeFile(name, "x", {dir.File("other.raw"), input}));
        EXPECT_EQ(FailureReason(), "'" + name + "' is the input file; not replaced");
        ErrorBoxes boxes;
        OutputTextFile file;
        EXPECT_FALSE(file.OpenOutputFile(name, {input}));
        EXPECT_EQ(boxes.Texts, std::vector<std::string>{"Error creating output file"});
    }
    // Four names, two sinks and no byte changed, nor a temporary file left over.
    EXPECT_EQ(ReadFile(input), "CO,raw\r\n");
    EXPECT_EQ(Entries(dir), (std::vector<std::string>{"hard.dc", "job.raw", "link.dc"}));
    // Without inputs, or with other ones, the same name is replaced.
    EXPECT_TRUE(WriteWholeFile(dir.File("hard.dc"), "y", {dir.File("missing.raw")}));
    // The new file takes over the name hard.dc alone. Writing into the shared file instead would
    // have changed job.raw as well.
    EXPECT_EQ(ReadFile(dir.File("hard.dc")), "y");
    EXPECT_EQ(ReadFile(input), "CO,raw\r\n");
}
