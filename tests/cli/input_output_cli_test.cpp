// Nothing lost: the command never writes over one of its inputs (whatever
// name reaches it, --force or not), writes a block device only with --force,
// and names the right reason when a folder or the staging copy cannot be
// made.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "cli/cli_fixture.h"
#include "support/test_support.h"

using rawbridge::test::Cli;
using rawbridge::test::LoopDevice;
using rawbridge::test::Outcome;
using rawbridge::test::Quoted;
using rawbridge::test::ReadFile;
using rawbridge::test::TempDir;
using rawbridge::test::TestDataPath;
using rawbridge::test::WriteFile;

namespace fs = std::filesystem;

namespace {

struct Command {
    std::vector<std::string> Args; // the command and its own options
    const char *Extension;         // of its output
    bool FromDc;                   // reads a DC file
};

const Command Commands[] = {
    {{"dc"}, ".dc", false},
    {{"kel"}, ".kel", false},
    {{"fieldledger", "--product-version", "1100"}, ".xml", false},
    {{"fieldledger", "--product-version", "1130"}, ".xml", false},
    {{"upload", "--keep-names"}, ".txt", true},
};

std::string Shown(const std::vector<std::string> &args)
{
    std::string text;
    for (const std::string &a : args)
        text += a + " ";
    return text;
}

} // namespace

// The input is named with the command's own extension, so that its default
// output name is the input's name too.
TEST_F(Cli, NeverWritesOverItsInputWhateverNameReachesIt)
{
    for (const Command &command : Commands) {
        const std::string input = "job" + std::string(command.Extension);
        const std::string source = TestDataPath(command.FromDc ? "nikon/data/coordinates_nez.dc"
                                                               : "nikon/data/coordinates_nez.raw");
        struct Way {
            std::string Name;
            std::vector<std::string> Args; // after the command, the input and output
            std::string Stdin = "/dev/null";
        };
        const std::string in = Dir.File(input);
        const std::vector<Way> ways = {
            {"-o the same name", {in, "-o", in}},
            {"-o the name through ..", {in, "-o", Dir.File("sub/../" + input)}},
            {"-o a symbolic link", {in, "-o", Dir.File("link.out")}},
            {"-o a chain of links", {in, "-o", Dir.File("chain.out")}},
            {"-o a hard link", {in, "-o", Dir.File("hard.out")}},
            {"the default name", {in}},
            {"standard input from the file, -o the file", {"-", "-o", in}, in},
            {"standard input from the file, -o a link", {"-", "-o", Dir.File("link.out")}, in},
        };
        for (const Way &way : ways) {
            for (bool force : {false, true}) {
                std::vector<std::string> args = command.Args;
                args.insert(args.end(), way.Args.begin(), way.Args.end());
                if (force)
                    args.push_back("--force");
                SCOPED_TRACE(way.Name + ": " + Shown(args));
                fs::remove_all(Dir.Path());
                fs::create_directories(Dir.Path() / "sub");
                fs::copy_file(source, in);
                fs::create_symlink(input, Dir.Path() / "link.out");
                fs::create_symlink("link.out", Dir.Path() / "chain.out");
                fs::create_hard_link(in, Dir.Path() / "hard.out");
                const auto before = rawbridge::test::FolderSnapshot(Dir.Path());

                Outcome r = Rawbridge(args, way.Stdin);
                EXPECT_EQ(r.Status, 1);
                EXPECT_NE(r.Err.find("is the input file; not replaced"), std::string::npos)
                    << r.Err;
                EXPECT_EQ(r.Err.rfind("rawbridge: ", 0), 0u) << r.Err;
                EXPECT_EQ(LineCount(r.Err), 1) << r.Err;
                EXPECT_EQ(r.Out, "");
                EXPECT_EQ(ReadFile(in), ReadFile(source));
                EXPECT_EQ(rawbridge::test::FolderSnapshot(Dir.Path()), before);
            }
        }
    }
}

TEST_F(Cli, TheInputIsNamedWhenALinkLeadsToIt)
{
    std::string in = Input("job.raw");
    fs::create_symlink("job.raw", Dir.Path() / "job.dc");
    Outcome r = Rawbridge({"dc", in, "--force"});
    EXPECT_EQ(r.Status, 1);
    EXPECT_EQ(r.Err, "rawbridge: " + Dir.File("job.dc") +
                         ": is the input file; not replaced (the same file as " + in + ")\n");
    r = Rawbridge({"dc", in, "-o", in});
    EXPECT_EQ(r.Err, "rawbridge: " + in + ": is the input file; not replaced\n");
}

// No output of a batch may be any input of it: a.raw would write a.dc, which
// the same command was given to read.
TEST_F(Cli, NoOutputOfABatchIsAnyOfItsInputs)
{
    std::string a = Input("a.raw"), b = Input("a.dc"), c = Input("c.raw");
    const auto before = rawbridge::test::FolderSnapshot(Dir.Path());
    Outcome r = Rawbridge({"dc", a, b, "--force"});
    EXPECT_EQ(r.Status, 1);
    EXPECT_NE(r.Err.find("rawbridge: " + b + ": is the input file; not replaced"),
              std::string::npos)
        << r.Err;
    EXPECT_EQ(rawbridge::test::FolderSnapshot(Dir.Path()), before);
    r = Rawbridge({"dc", a, c, "-j", "2"});
    EXPECT_EQ(r.Status, 1) << r.Err; // a.dc is there: not replaced without --force
    EXPECT_NE(r.Err.find("already exists"), std::string::npos) << r.Err;
    EXPECT_TRUE(fs::exists(Dir.File("c.dc")));
}

// Root only: a loop device over a small file stands for a disk.
TEST_F(Cli, WritesABlockDeviceOnlyWithForce)
{
    std::string image = Dir.File("disk.img");
    const std::string zeros(256 * 1024, '\0');
    WriteFile(image, zeros);
    LoopDevice loop(image);
    if (loop.Path().empty())
        GTEST_SKIP() << "no loop device (" << loop.Why()
                     << "): the block device rule of the command is not tested here";
    std::string in = Input("job.raw");
    Outcome r = Rawbridge({"dc", in, "-o", loop.Path()});
    EXPECT_EQ(r.Status, 1);
    EXPECT_EQ(r.Err, "rawbridge: " + loop.Path() +
                         ": is a block device (a disk or a partition); not written (--force "
                         "writes it)\n");
    ::sync();
    EXPECT_TRUE(ReadFile(image) == zeros) << "written without --force";

    ASSERT_EQ(Rawbridge({"dc", in, "-o", Dir.File("job.dc")}).Status, 0);
    const std::string dc = ReadFile(Dir.File("job.dc"));
    r = Rawbridge({"dc", in, "-o", loop.Path(), "--force"});
    EXPECT_EQ(r.Status, 0) << r.Err;
    ::sync();
    std::string after = ReadFile(image);
    ASSERT_EQ(after.size(), zeros.size());
    EXPECT_EQ(rawbridge::test::WithoutClockStamps(after.substr(0, dc.size())),
              rawbridge::test::WithoutClockStamps(dc));
    EXPECT_TRUE(after.substr(dc.size()) == zeros.substr(dc.size()));
    EXPECT_TRUE(fs::is_block_file(loop.Path()));
}

// Root passes every permission check: this runs as nobody.
TEST_F(Cli, AFolderThatCannotBeMadeSaysWhy)
{
    if (!rawbridge::test::RunsUnprivileged()) {
        rawbridge::test::RerunAsNobody();
        return;
    }
    std::string in = Input("job.raw");
    fs::create_directory(Dir.Path() / "locked");
    ASSERT_EQ(::chmod(Dir.File("locked").c_str(), 0555), 0);
    Outcome r = Rawbridge({"dc", in, "-d", Dir.File("locked/out")});
    EXPECT_EQ(r.Status, 1);
    EXPECT_EQ(r.Err, "rawbridge: " + Dir.File("locked/out") +
                         ": the output folder cannot be made: Permission denied\n");
    ::chmod(Dir.File("locked").c_str(), 0755);
}

// The staging copy of standard input cannot grow (files of this process may
// not grow past a few KiB): it is the copy that failed, not the reading.
TEST_F(Cli, AStagingCopyThatCannotBeWrittenSaysSo)
{
    std::string job = rawbridge::test::RawJob;
    while (job.size() < 256 * 1024)
        job += "SS,101,1.500,25.340,123.4530,91.1230,14:41:10,EDGE\r\n";
    std::string in = Input("job.raw", job);
    fs::create_directory(Dir.Path() / "tmp");
    std::string command = "TMPDIR=" + Quoted(Dir.File("tmp")) + " sh -c " +
                          Quoted("trap '' XFSZ; ulimit -f 16; exec " + Quoted(RAWBRIDGE_CLI_PATH) +
                                 " dc - -o " + Quoted(Dir.File("out.dc"))) +
                          " <" + Quoted(in) + " 2>" + Quoted(Dir.File("stderr"));
    int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    std::string err = ReadFile(Dir.File("stderr"));
    EXPECT_EQ(err.rfind("rawbridge: standard input: the staging copy in " + Dir.File("tmp/"), 0),
              0u)
        << err;
    EXPECT_NE(err.find(" could not be written: File too large\n"), std::string::npos) << err;
    EXPECT_EQ(err.find("cannot be read"), std::string::npos) << err;
    EXPECT_TRUE(fs::is_empty(Dir.Path() / "tmp"));
    EXPECT_FALSE(fs::exists(Dir.File("out.dc")));
}
