// Nothing silently wrong: an input that holds no Nikon raw record is not
// converted (exit status 4, one line, no output), and every exit status of
// the table means one thing.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cli/cli_fixture.h"
#include "support/test_support.h"

using rawbridge::test::Cli;
using rawbridge::test::Outcome;
using rawbridge::test::ReadFile;
using rawbridge::test::TestDataPath;
using rawbridge::test::WriteFile;

namespace fs = std::filesystem;

namespace {

// Runs the command-line program on inputs that hold no Nikon record, then on corpus jobs, and
// checks exit status, messages and the files left behind. Each input meets each entry of
// NikonCommands in a freshly emptied folder, which lets the folder listings be compared exactly.
// The corpus test puts the same commands to jobs that must convert, and the batch test mixes good
// and bad files in one run.
struct NotNikon {
    const char *Name;
    std::string Bytes;
};

std::vector<NotNikon> NotNikonInputs()
{
    std::string random;
    // A xorshift generator with a fixed start gives the same 8192 bytes on every run, so a failure
    // can be repeated. The start must not be 0, from which shifts and xors yield only 0. The first
    // round turns 2463534242 into 723471715, whose low byte is 99, the letter c.
    unsigned x = 2463534242u;
    for (int i = 0; i < 8192; ++i) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        random += static_cast<char>(x & 0xff);
    }
    return {
        {"a DC file", ReadFile(TestDataPath("nikon/data/coordinates_nez.dc"))},
        {"an XML file", ReadFile(TestDataPath("fieldledger/data/offsets.1100.xml"))},
        {"a text file without records", "Riverside job, day 2\r\nST 1 over the nail, backsight "
                                        "2\r\nco,lower case is no record\r\n"},
        {"random bytes", random},
    };
}

// Each entry is the beginning of an argument list; the tests append the input and the options to a
// copy.
const std::vector<std::vector<std::string>> NikonCommands = {
    {"dc"},
    {"kel"},
    {"fieldledger", "--product-version", "1100"},
    {"fieldledger"},
};

} // namespace

TEST_F(Cli, AnInputWithoutNikonRecordsIsNotConverted)
{
    for (const NotNikon &input : NotNikonInputs()) {
        for (const auto &command : NikonCommands) {
            SCOPED_TRACE(std::string(input.Name) + ", " + command.front());
            // Without this, earlier.out from the previous pass would break the first listing
            // below.
            fs::remove_all(Dir.Path());
            fs::create_directory(Dir.Path());
            std::string in = Input("job.in", input.Bytes);

            // Beside the input, named by -o, over an earlier file, to
            // standard output and from standard input: never an output.
            std::vector<std::string> args = command;
            args.push_back(in);
            Outcome r = Rawbridge(args);
            EXPECT_EQ(r.Status, 4);
            EXPECT_EQ(r.Err, "rawbridge: " + in + ": no Nikon raw record found; not converted\n");
            EXPECT_EQ(rawbridge::test::FolderListing(Dir.Path()),
                      std::vector<std::string>{"job.in"});

            WriteFile(Dir.File("earlier.out"), "earlier\r\n");
            std::vector<std::string> replacing = args;
            // With --force the existing file is no obstacle, so only the missing records can keep
            // it as it was. A refusal to overwrite would also give another status than 4.
            replacing.insert(replacing.end(), {"-o", Dir.File("earlier.out"), "--force"});
            r = Rawbridge(replacing);
            EXPECT_EQ(r.Status, 4);
            EXPECT_EQ(ReadFile(Dir.File("earlier.out")), "earlier\r\n");

            // Built from command rather than args, because args already ends with the input path
            // and "-" has to take its place.
            std::vector<std::string> streams = command;
            streams.insert(streams.end(), {"-", "-o", "-"});
            r = Rawbridge(streams, in);
            EXPECT_EQ(r.Status, 4);
            EXPECT_EQ(r.Out, "");
            EXPECT_EQ(r.Err,
                      "rawbridge: standard input: no Nikon raw record found; not converted\n");
            EXPECT_EQ(rawbridge::test::FolderListing(Dir.Path()),
                      (std::vector<std::string>{"earlier.out", "job.in"}));
        }
    }
}

TEST_F(Cli, EveryCorpusJobStillConverts)
{
    const std::vector<std::string> corpus = rawbridge::test::CorpusNikonFiles();
    if (corpus.empty())
        GTEST_SKIP() << "no corpus beside the checkout (../shared/corpus)";
    for (const std::string &job : corpus) {
        for (const auto &command : NikonCommands) {
            SCOPED_TRACE(job + ", " + command.front());
            std::vector<std::string> args = command;
            // Every pass writes to the same name, so from the second one on --force is needed.
            args.insert(args.end(), {job, "-o", Dir.File("out"), "--force"});
            Outcome r = Rawbridge(args);
            EXPECT_EQ(r.Status, 0) << r.Err;
            EXPECT_EQ(r.Err, "");
            EXPECT_TRUE(fs::exists(Dir.File("out")));
        }
    }
}

// One status per kind of end, and a batch ends with the highest of its
// files: a file that is no Nikon job (4) over one that failed (1).
TEST_F(Cli, ABatchExitsWithTheHighestStatusOfItsFiles)
{
    std::string good = Input("good.raw"), other = Input("other.raw", "00NMTH V10-70\r\n");
    // Only named, never created: this is the file that fails with status 1.
    std::string missing = Dir.File("missing.raw");
    fs::create_directory(Dir.Path() / "out");
    Outcome r = Rawbridge({"dc", good, other, missing, "-d", Dir.File("out")});
    // The three files end with 0, 4 and 1, and the highest wins. The summary counts the file
    // without records among the failed ones, hence 2 failed.
    EXPECT_EQ(r.Status, 4) << r.Err;
    EXPECT_NE(r.Err.find(other + ": no Nikon raw record found; not converted\n"), std::string::npos)
        << r.Err;
    EXPECT_NE(r.Err.find(missing + ": no such file\n"), std::string::npos) << r.Err;
    EXPECT_NE(r.Err.find("1 converted, 2 failed\n"), std::string::npos) << r.Err;
    EXPECT_EQ(rawbridge::test::FolderListing(Dir.Path() / "out"),
              std::vector<std::string>{"good.dc"});

    r = Rawbridge({"kel", good, missing, "-d", Dir.File("out"), "-j", "2"});
    EXPECT_EQ(r.Status, 1) << r.Err;
    // The file with status 4 now comes first and the good one last, so a batch that returned its
    // last status would give 0 here.
    r = Rawbridge({"kel", other, good, "-d", Dir.File("out"), "-j", "2", "--force"});
    EXPECT_EQ(r.Status, 4) << r.Err;
    r = Rawbridge({"kel", good, "-d", Dir.File("out"), "--force"});
    EXPECT_EQ(r.Status, 0) << r.Err;
    EXPECT_EQ(Rawbridge({"kel", good, "--bogus"}).Status, 2);
}
