/*
 * Runs the rawbridge command as a separate process and checks its exit status, what it prints on
 * each stream and the files it leaves. The expected statuses are 0 when the work was done, 1 when
 * an input or output failed and 2 when the command line itself is wrong. Where output bytes
 * matter, the library's own export functions or a second run of the command supply the expected
 * text. Runs within one test share the fixture's folder, and an existing output is refused without
 * --force, so the order of the runs and the names of their outputs matter.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "cli/cli_fixture.h"
#include "rawbridge.h"
#include "support/test_support.h"

using rawbridge::test::ReadFile;
using rawbridge::test::TempDir;
using rawbridge::test::WithoutClockStamps;
using rawbridge::test::WriteFile;

namespace fs = std::filesystem;

using rawbridge::test::Cli;
using rawbridge::test::Outcome;

// Help and version are answers, not errors: they go to standard output with status 0, and standard
// error stays empty. Help also wins when it follows a command that has no input, as in "kel
// --help".
TEST_F(Cli, HelpAndVersion)
{
    Outcome help = Rawbridge({"--help"});
    EXPECT_EQ(help.Status, 0);
    EXPECT_NE(help.Out.find("rawbridge dc          INPUT... [-o OUTPUT | -d DIR]"),
              std::string::npos)
        << help.Out;
    EXPECT_NE(help.Out.find("rawbridge upload"), std::string::npos);
    EXPECT_EQ(help.Err, "");
    EXPECT_EQ(Rawbridge({"kel", "--help"}).Status, 0);

    Outcome version = Rawbridge({"--version"});
    EXPECT_EQ(version.Status, 0);
    // rfind with position 0 can match only at the very start, so this is a starts-with test.
    EXPECT_EQ(version.Out.rfind("rawbridge ", 0), 0u) << version.Out;
    EXPECT_EQ(LineCount(version.Out), 1);
}

// A wrong command line must be refused before any work is done, so each case also demands an empty
// standard output.
TEST_F(Cli, WrongUsageExitsWithTwoAndOneLine)
{
    std::string a = Input("a.raw"), b = Input("b.raw");
    // The cases cover no arguments at all, a missing input, an unknown option, a missing or empty
    // value, options that exclude each other, options the command does not take, and more inputs
    // than one output can hold. The inputs exist, so a refusal cannot come from a missing file.
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"convert", a},
        {"dc"},
        {"dc", a, "--bogus"},
        {"dc", a, "-o"},
        {"dc", a, "-o", ""},
        {"dc", a, "-o", Dir.File("x.dc"), "-d", Dir.Path().string()},
        {"dc", a, b, "-o", Dir.File("x.dc")},
        {"kel", a, "--product-version", "1130"},
        {"fieldledger", a, "--product-version", "new"},
        {"upload", a, "-d", Dir.Path().string()},
        {"upload", a, b},
        {"upload", a, "--keep-names", "--renumber"},
    };
    for (const auto &args : cases) {
        // The arguments joined with spaces are the message of a failed check, which would
        // otherwise not tell which case it was.
        std::string shown;
        for (const auto &x : args)
            shown += x + " ";
        Outcome r = Rawbridge(args);
        EXPECT_EQ(r.Status, 2) << shown;
        EXPECT_EQ(LineCount(r.Err), 1) << shown << "\n" << r.Err;
        EXPECT_EQ(r.Out, "") << shown;
    }
    // Two of the cases name x.dc as their output, and neither may have made it.
    EXPECT_FALSE(fs::exists(Dir.File("x.dc")));
}

// Without -o or -d the output goes beside the input under the format's extension; -o names the
// file, and -d names the folder only.
TEST_F(Cli, ConvertsBesideTheInputOrIntoTheGivenPlace)
{
    std::string a = Input("a.raw");
    EXPECT_EQ(Rawbridge({"dc", a}).Status, 0);
    EXPECT_TRUE(fs::is_regular_file(Dir.File("a.dc")));
    EXPECT_EQ(Rawbridge({"kel", a, "-o", Dir.File("named.kel")}).Status, 0);
    EXPECT_TRUE(fs::is_regular_file(Dir.File("named.kel")));

    fs::create_directory(Dir.Path() / "out");
    // The name has two dots to show that just the last extension is replaced: b.2024.raw gives
    // b.2024.xml, not b.xml.
    std::string b = Input("b.2024.raw");
    Outcome r =
        Rawbridge({"fieldledger", a, b, "-d", Dir.File("out"), "--product-version", "1129"});
    EXPECT_EQ(r.Status, 0) << r.Err;
    // The whole text is compared, so the warning must come once for the run although two inputs
    // are converted, and it must not change the status.
    EXPECT_EQ(r.Err, "rawbridge: warning: product version 1129 is not one fieldledger knows "
                     "(1100, 1110, 1120, 1121 or 1130); converting for it all the same\n"
                     "2 converted, 0 failed\n");
    EXPECT_TRUE(fs::is_regular_file(Dir.File("out/a.xml")));
    EXPECT_TRUE(fs::is_regular_file(Dir.File("out/b.2024.xml")));
}

// A run with one input prints its error and no summary, which is why the single-input checks ask
// for exactly one line.
TEST_F(Cli, EachFailureIsOneLineNamingTheFile)
{
    std::string a = Input("a.raw"), empty = Input("empty.raw", "");
    std::string missing = Dir.File("missing.raw");
    // This folder is not created. With -o a missing folder is an error, while -d makes its folder.
    std::string noFolder = Dir.File("no such folder");

    Outcome r = Rawbridge({"dc", missing});
    EXPECT_EQ(r.Status, 1);
    EXPECT_EQ(LineCount(r.Err), 1) << r.Err;
    EXPECT_NE(r.Err.find(missing), std::string::npos) << r.Err;

    r = Rawbridge({"dc", a, "-o", noFolder + "/a.dc"});
    EXPECT_EQ(r.Status, 1);
    EXPECT_EQ(LineCount(r.Err), 1) << r.Err;
    EXPECT_NE(r.Err.find("folder " + noFolder + " does not exist"), std::string::npos) << r.Err;

    // -d makes its folder; a file in the way is named.
    std::string file = Input("a file.raw");
    // The -d value is an existing regular file, so no folder of that name can be made.
    r = Rawbridge({"kel", a, "-d", file});
    EXPECT_EQ(r.Status, 1);
    EXPECT_EQ(LineCount(r.Err), 1) << r.Err;
    EXPECT_NE(r.Err.find("rawbridge: " + file + ": the output folder cannot be made"),
              std::string::npos)
        << r.Err;

    r = Rawbridge({"dc", empty});
    EXPECT_EQ(r.Status, 1);
    EXPECT_EQ(LineCount(r.Err), 1) << r.Err;
    EXPECT_NE(r.Err.find(empty), std::string::npos) << r.Err;
    // An empty input must not leave an empty output behind.
    EXPECT_FALSE(fs::exists(Dir.File("empty.dc")));

    // The good input is still converted; the status and the summary tell
    // that one failed.
    r = Rawbridge({"dc", missing, a});
    // One failure among several inputs is enough for status 1. No earlier run in this test wrote
    // a.dc, so this one needs no --force.
    EXPECT_EQ(r.Status, 1);
    EXPECT_EQ(r.Err, "rawbridge: " + missing + ": no such file\n1 converted, 1 failed\n");
    EXPECT_TRUE(fs::is_regular_file(Dir.File("a.dc")));
}

// The command writes, for each input, the very bytes the export writes.
TEST_F(Cli, WritesTheBytesOfTheExports)
{
    using rawbridge::test::TestDataPath;
    const std::vector<std::string> inputs = {TestDataPath("nikon/data/kel/metric_degrees.raw"),
                                             TestDataPath("nikon/data/kel/feet.raw")};
    // Ties a command to its output extension and to the library function that does the same
    // conversion.
    struct Format {
        const char *command, *extension;
        int(RAWBRIDGE_CALL *convert)(const char *, const char *);
    };
    for (const Format &format :
         {Format{"dc", ".dc", &NikonToDCFile}, Format{"kel", ".kel", &NikonToKELFile}}) {
        SCOPED_TRACE(format.command);
        // The command writes here and the export into the fixture's folder, since both use the
        // same file name and would otherwise collide.
        TempDir out;
        std::vector<std::string> args = {format.command};
        args.insert(args.end(), inputs.begin(), inputs.end());
        args.insert(args.end(), {"-d", out.Path().string()});
        Outcome r = Rawbridge(args);
        ASSERT_EQ(r.Status, 0) << r.Err;
        EXPECT_EQ(r.Err, "2 converted, 0 failed\n");
        for (const std::string &input : inputs) {
            std::string stem = fs::path(input).stem().string();
            std::string exported = Dir.File(stem + format.extension);
            // The export functions return -1 on success, not 0.
            ASSERT_EQ(format.convert(input.c_str(), exported.c_str()), -1) << input;
            std::string written = ReadFile(out.File(stem + format.extension));
            // Two empty texts would compare equal, so the output must first be shown to have
            // content.
            EXPECT_FALSE(written.empty()) << input;
            EXPECT_EQ(WithoutClockStamps(written), WithoutClockStamps(ReadFile(exported))) << input;
        }
    }
}

// A folder stands for its .raw files, any case of the extension, in name
// order; -d is made with its parents; the batch goes on past a failed file.
TEST_F(Cli, ConvertsAFolderPastAFailedFile)
{
    // The folder sub.raw has the extension of an input but is a directory: it must be neither
    // converted nor searched, so d.raw inside it stays out of the counts.
    fs::create_directories(Dir.Path() / "jobs" / "sub.raw");
    Input("jobs/b.raw");
    Input("jobs/A.RAW");
    Input("jobs/c.Raw", "");
    Input("jobs/notes.txt");
    Input("jobs/sub.raw/d.raw");
    std::string out = Dir.File("out/day 1");
    Outcome r = Rawbridge({"dc", Dir.File("jobs"), "-d", out, "-j", "2"});
    EXPECT_EQ(r.Status, 1);
    // Three files qualify: A.RAW and b.raw convert, c.Raw is empty and fails. notes.txt is passed
    // over without a message.
    EXPECT_EQ(r.Err, "rawbridge: " + Dir.File("jobs/c.Raw") + ": is empty: nothing to convert\n" +
                         "2 converted, 1 failed\n");
    std::vector<std::string> written;
    for (const auto &e : fs::directory_iterator(out))
        written.push_back(e.path().filename().string());
    // A directory is listed in no fixed order, so the names are sorted before the comparison. The
    // exact list also shows that c.dc and d.dc were not made.
    std::sort(written.begin(), written.end());
    EXPECT_EQ(written, (std::vector<std::string>{"A.dc", "b.dc"}));

    // A folder of several jobs cannot go to one standard output, which counts as wrong usage (2)
    // rather than a failed file (1).
    r = Rawbridge({"dc", Dir.File("jobs"), "-o", "-"});
    EXPECT_EQ(r.Status, 2);
    EXPECT_EQ(LineCount(r.Err), 1) << r.Err;
    EXPECT_EQ(r.Out, "");

    fs::create_directory(Dir.Path() / "empty");
    // --quiet drops the summary but not the error.
    r = Rawbridge({"kel", Dir.File("empty"), "--quiet"});
    EXPECT_EQ(r.Status, 1);
    EXPECT_EQ(r.Err, "rawbridge: " + Dir.File("empty") + ": no .raw file in this folder\n");
}

// Files converted at once give the bytes of files converted one at a time.
TEST_F(Cli, ConvertsAtOnceAsOneAtATime)
{
    std::vector<std::string> inputs;
    for (const auto &e : fs::directory_iterator(rawbridge::test::TestDataPath("nikon/data")))
        if (e.path().extension() == ".raw")
            inputs.push_back(e.path().string());
    for (const std::string &f : rawbridge::test::CorpusNikonFiles())
        inputs.push_back(f);
    // Stops the test when too few inputs were found, as the comparison below would then prove
    // little.
    ASSERT_GT(inputs.size(), 10u);
    for (const char *command : {"dc", "kel"}) {
        SCOPED_TRACE(command);
        std::vector<std::string> serial = {command}, parallel = {command};
        serial.insert(serial.end(), inputs.begin(), inputs.end());
        parallel.insert(parallel.end(), inputs.begin(), inputs.end());
        serial.insert(serial.end(), {"-d", Dir.File("serial"), "-j", "1", "--quiet"});
        parallel.insert(parallel.end(), {"-d", Dir.File("parallel"), "-j", "8"});
        // The first run ends before the second starts, so the only work done at once is that
        // within the -j 8 run.
        Outcome one = Rawbridge(serial), many = Rawbridge(parallel);
        EXPECT_EQ(one.Status, 0) << one.Err;
        EXPECT_EQ(one.Err, "");
        EXPECT_EQ(many.Status, 0) << many.Err;
        EXPECT_EQ(many.Err, std::to_string(inputs.size()) + " converted, 0 failed\n");
        std::size_t compared = 0;
        for (const auto &e : fs::directory_iterator(Dir.File("serial"))) {
            std::string name = e.path().filename().string();
            EXPECT_EQ(WithoutClockStamps(ReadFile(e.path().string())),
                      WithoutClockStamps(ReadFile(Dir.File("parallel/" + name))))
                << name;
            ++compared;
        }
        // The loop visits just the files that the serial run made; the count shows that each input
        // gave one, so a missing output or two inputs sharing a name cannot pass unseen.
        EXPECT_EQ(compared, inputs.size());
        // Without this the second command would find the first one's outputs still there, and the
        // count would be twice the number of inputs.
        fs::remove_all(Dir.File("serial"));
        fs::remove_all(Dir.File("parallel"));
    }
}

TEST_F(Cli, ReplacesAnExistingOutputOnlyWithForce)
{
    std::string a = Input("a.raw"), b = Input("b.raw");
    // Stands for an earlier output whose content must survive a run without --force.
    WriteFile(Dir.File("a.dc"), "keep me");
    Outcome r = Rawbridge({"dc", a, b});
    EXPECT_EQ(r.Status, 1);
    EXPECT_EQ(r.Err, "rawbridge: " + Dir.File("a.dc") +
                         ": already exists; not replaced (--force replaces it)\n"
                         "1 converted, 1 failed\n");
    EXPECT_EQ(ReadFile(Dir.File("a.dc")), "keep me");
    EXPECT_TRUE(fs::is_regular_file(Dir.File("b.dc")));

    // b.dc was made by the run above, so --force is needed for both outputs here.
    r = Rawbridge({"dc", a, b, "--force", "--quiet"});
    EXPECT_EQ(r.Status, 0) << r.Err;
    EXPECT_EQ(r.Err, "");
    EXPECT_EQ(ReadFile(Dir.File("a.dc")).rfind("00NMTH", 0), 0u);

    // Two inputs with one output name: the second is refused, not raced.
    fs::create_directory(Dir.Path() / "other");
    std::string otherA = Input("other/a.raw");
    r = Rawbridge({"kel", a, otherA, "-d", Dir.File("out")});
    EXPECT_EQ(r.Status, 1);
    // Both inputs would give out/a.kel. The one named first gets it, and the message names the
    // refused input, the output and the input that holds it.
    EXPECT_NE(r.Err.find("rawbridge: " + otherA + ": would write " + Dir.File("out/a.kel") +
                         ", as " + a + " does; not converted\n"),
              std::string::npos)
        << r.Err;
    EXPECT_NE(r.Err.find("1 converted, 1 failed\n"), std::string::npos) << r.Err;
}

// Standard input and output go through private temporary files: the bytes
// are those of the export, and nothing else reaches standard output.
TEST_F(Cli, ReadsStandardInputAndWritesStandardOutput)
{
    using rawbridge::test::TestDataPath;
    std::string job = TestDataPath("nikon/data/kel/metric_degrees.raw");
    std::string exported = Dir.File("exported.kel");
    ASSERT_EQ(NikonToKELFile(job.c_str(), exported.c_str()), -1);

    Outcome r = Rawbridge({"kel", "-", "-o", "-"}, job);
    EXPECT_EQ(r.Status, 0) << r.Err;
    EXPECT_EQ(r.Err, "");
    // The bytes are compared as they are, with no clock stamps taken out, so this relies on the
    // .kel output of this job being the same at each run.
    EXPECT_EQ(r.Out, ReadFile(exported));

    r = Rawbridge({"kel", "-"}, job); // no -o: standard output
    EXPECT_EQ(r.Out, ReadFile(exported));

    r = Rawbridge({"kel", job, "-o", "-"});
    EXPECT_EQ(r.Out, ReadFile(exported));

    r = Rawbridge({"kel", "-", "-o", Dir.File("from stdin.kel")}, job);
    EXPECT_EQ(r.Status, 0) << r.Err;
    EXPECT_EQ(ReadFile(Dir.File("from stdin.kel")), ReadFile(exported));

    // The empty file is fed as standard input, so the message must say "standard input" where it
    // would otherwise give a path.
    r = Rawbridge({"dc", "-"}, Input("empty.raw", ""));
    EXPECT_EQ(r.Status, 1);
    EXPECT_EQ(r.Out, "");
    EXPECT_EQ(r.Err, "rawbridge: standard input: is empty: nothing to convert\n");

    // Standard input can be neither combined with -d nor mixed with other inputs, and info follows
    // the same rule for a second input.
    for (const auto &args : std::vector<std::vector<std::string>>{
             {"dc", "-", "-d", Dir.File("out")}, {"dc", "-", job}, {"info", "-", job}}) {
        r = Rawbridge(args, job);
        EXPECT_EQ(r.Status, 2) << args[2];
        EXPECT_EQ(LineCount(r.Err), 1) << r.Err;
    }
}

// A FIFO is written into, never replaced, and needs no --force.
TEST_F(Cli, WritesIntoAFifo)
{
    std::string job = rawbridge::test::TestDataPath("nikon/data/kel/feet.raw");
    std::string exported = Dir.File("exported.dc");
    ASSERT_EQ(NikonToDCFile(job.c_str(), exported.c_str()), -1);
    std::string fifo = Dir.File("pipe");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::string received;
    // Opening a FIFO for reading or writing waits for the other end, so the reader needs a thread
    // of its own, started before the command runs; otherwise both sides would wait forever.
    std::thread reader([&] { received = ReadFile(fifo); });
    Outcome r = Rawbridge({"dc", job, "-o", fifo});
    // The thread fills received, which may be read only after the join.
    reader.join();
    EXPECT_EQ(r.Status, 0) << r.Err;
    EXPECT_EQ(WithoutClockStamps(received), WithoutClockStamps(ReadFile(exported)));
    // An output put in place by renaming a finished file would have left a regular file here.
    EXPECT_TRUE(fs::is_fifo(fifo));
}

// FieldLedger output is written through the same path (its content comes
// with the FieldLedger writer).
TEST_F(Cli, FieldLedgerBatchWritesItsFiles)
{
    std::string a = Input("a.raw"), b = Input("b.raw");
    Outcome r = Rawbridge({"fieldledger", a, b, "-d", Dir.File("xml"), "-j", "2"});
    // Only the status and the presence of the files are checked, not their content.
    EXPECT_EQ(r.Status, 0) << r.Err;
    EXPECT_TRUE(fs::is_regular_file(Dir.File("xml/a.xml")));
    EXPECT_TRUE(fs::is_regular_file(Dir.File("xml/b.xml")));
}

// On a terminal a batch of more than four files shows how far it has come;
// each message starts on a line of its own, and the summary ends it.
TEST_F(Cli, ShowsProgressOnATerminal)
{
    // Five good files and a missing one make six, above the limit of four from which progress is
    // shown.
    std::vector<std::string> args = {"dc", "-d", Dir.File("out"), "-j", "2"};
    for (const char *name : {"a", "b", "c", "d", "e"})
        args.push_back(Input(std::string(name) + ".raw"));
    std::string missing = Dir.File("missing.raw");
    args.push_back(missing);
    Outcome r = rawbridge::test::RunOnTerminal(args, "");
    EXPECT_EQ(r.Status, 1);
    // On the terminal both streams arrive in Out. A carriage return takes the cursor back so that
    // the progress line is overwritten, and the terminal turns each newline into "\r\n".
    EXPECT_NE(r.Out.find("\r[6/6] 1 failed, last: "), std::string::npos) << r.Out;
    EXPECT_NE(r.Out.find("\rrawbridge: " + missing + ": no such file\r\n"), std::string::npos)
        << r.Out;
    EXPECT_NE(r.Out.find("\r5 converted, 1 failed\r\n"), std::string::npos) << r.Out;

    // The first run left five outputs, so without --force each would now fail with a message of
    // its own.
    args.push_back("--quiet");
    args.push_back("--force");
    r = rawbridge::test::RunOnTerminal(args, "");
    // Comparing the whole text shows that --quiet removes both progress and summary, and with no
    // progress line the error needs no carriage return before it.
    EXPECT_EQ(r.Out, "rawbridge: " + missing + ": no such file\r\n");
}
