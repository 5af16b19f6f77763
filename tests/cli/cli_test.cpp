#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "rawbridge.h"
#include "support/environment.h"
#include "support/test_support.h"

using rawbridge::test::ReadFile;
using rawbridge::test::RegistryFiles;
using rawbridge::test::TempDir;
using rawbridge::test::WriteFile;

namespace fs = std::filesystem;

namespace {

struct Outcome {
    int Status = -1;
    std::string Out, Err;
};

std::string Quoted(const std::string &arg)
{
    std::string q = "'";
    for (char c : arg)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

const char *const RawJob = "CO,Nikon RAW data format V2.00\r\n"
                           "CO,BRIDGE <JOB> Created 12-Mar-2003 14:38:20\r\n"
                           "ST,1,,2,,1.550,45.0000,0.0000\r\n"
                           "SS,101,1.500,25.340,123.4530,91.1230,14:41:10,EDGE\r\n";

class Cli : public ::testing::Test {
protected:
    Outcome Rawbridge(const std::vector<std::string> &args)
    {
        std::string command = Quoted(RAWBRIDGE_CLI_PATH);
        for (const std::string &a : args)
            command += " " + Quoted(a);
        command +=
            " >" + Quoted(Dir.File("stdout")) + " 2>" + Quoted(Dir.File("stderr")) + " </dev/null";
        int status = std::system(command.c_str());
        Outcome r;
        r.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.Out = ReadFile(Dir.File("stdout"));
        r.Err = ReadFile(Dir.File("stderr"));
        fs::remove(Dir.File("stdout"));
        fs::remove(Dir.File("stderr"));
        return r;
    }
    std::string Input(const std::string &name, const std::string &bytes = RawJob)
    {
        WriteFile(Dir.File(name), bytes);
        return Dir.File(name);
    }
    static int LineCount(const std::string &text)
    {
        return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    }

    RegistryFiles Registry;
    TempDir Dir;
};

} // namespace

TEST_F(Cli, HelpAndVersion)
{
    Outcome help = Rawbridge({"--help"});
    EXPECT_EQ(help.Status, 0);
    EXPECT_NE(help.Out.find("rawbridge dc           INPUT... [-o OUTPUT | -d DIR]"),
              std::string::npos)
        << help.Out;
    EXPECT_NE(help.Out.find("rawbridge upload"), std::string::npos);
    EXPECT_EQ(help.Err, "");
    EXPECT_EQ(Rawbridge({"kel", "--help"}).Status, 0);

    Outcome version = Rawbridge({"--version"});
    EXPECT_EQ(version.Status, 0);
    EXPECT_EQ(version.Out.rfind("rawbridge ", 0), 0u) << version.Out;
    EXPECT_EQ(LineCount(version.Out), 1);
}

TEST_F(Cli, WrongUsageExitsWithTwoAndOneLine)
{
    std::string a = Input("a.raw"), b = Input("b.raw");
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
        std::string shown;
        for (const auto &x : args)
            shown += x + " ";
        Outcome r = Rawbridge(args);
        EXPECT_EQ(r.Status, 2) << shown;
        EXPECT_EQ(LineCount(r.Err), 1) << shown << "\n" << r.Err;
        EXPECT_EQ(r.Out, "") << shown;
    }
    EXPECT_FALSE(fs::exists(Dir.File("x.dc")));
}

TEST_F(Cli, ConvertsBesideTheInputOrIntoTheGivenPlace)
{
    std::string a = Input("a.raw");
    EXPECT_EQ(Rawbridge({"dc", a}).Status, 0);
    EXPECT_TRUE(fs::is_regular_file(Dir.File("a.dc")));
    EXPECT_EQ(Rawbridge({"kel", a, "-o", Dir.File("named.kel")}).Status, 0);
    EXPECT_TRUE(fs::is_regular_file(Dir.File("named.kel")));

    fs::create_directory(Dir.Path() / "out");
    std::string b = Input("b.2024.raw");
    Outcome r =
        Rawbridge({"fieldledger", a, b, "-d", Dir.File("out"), "--product-version", "1129"});
    EXPECT_EQ(r.Status, 0) << r.Err;
    EXPECT_EQ(r.Err, "");
    EXPECT_TRUE(fs::is_regular_file(Dir.File("out/a.xml")));
    EXPECT_TRUE(fs::is_regular_file(Dir.File("out/b.2024.xml")));
}

TEST_F(Cli, EachFailureIsOneLineNamingTheFile)
{
    std::string a = Input("a.raw"), empty = Input("empty.raw", "");
    std::string missing = Dir.File("missing.raw");
    std::string noFolder = Dir.File("no such folder");

    Outcome r = Rawbridge({"dc", missing});
    EXPECT_EQ(r.Status, 1);
    EXPECT_EQ(LineCount(r.Err), 1) << r.Err;
    EXPECT_NE(r.Err.find(missing), std::string::npos) << r.Err;

    r = Rawbridge({"dc", a, "-o", noFolder + "/a.dc"});
    EXPECT_EQ(r.Status, 1);
    EXPECT_EQ(LineCount(r.Err), 1) << r.Err;
    EXPECT_NE(r.Err.find("folder " + noFolder + " does not exist"), std::string::npos) << r.Err;

    r = Rawbridge({"kel", a, "-d", noFolder});
    EXPECT_EQ(r.Status, 1);
    EXPECT_NE(r.Err.find(noFolder), std::string::npos) << r.Err;

    r = Rawbridge({"dc", empty});
    EXPECT_EQ(r.Status, 1);
    EXPECT_EQ(LineCount(r.Err), 1) << r.Err;
    EXPECT_NE(r.Err.find(empty), std::string::npos) << r.Err;
    EXPECT_FALSE(fs::exists(Dir.File("empty.dc")));

    // The good input is still converted; the status tells that one failed.
    r = Rawbridge({"dc", missing, a});
    EXPECT_EQ(r.Status, 1);
    EXPECT_EQ(LineCount(r.Err), 1) << r.Err;
    EXPECT_TRUE(fs::is_regular_file(Dir.File("a.dc")));
}

// The command writes, for each input, the very bytes the export writes.
TEST_F(Cli, WritesTheBytesOfTheExports)
{
    using rawbridge::test::TestDataPath;
    const std::vector<std::string> inputs = {TestDataPath("nikon/data/kel/metric_degrees.raw"),
                                             TestDataPath("nikon/data/kel/feet.raw")};
    struct Format {
        const char *command, *extension;
        int(RAWBRIDGE_CALL *convert)(const char *, const char *);
    };
    for (const Format &format :
         {Format{"dc", ".dc", &NikonToDCFile}, Format{"kel", ".kel", &NikonToKELFile}}) {
        SCOPED_TRACE(format.command);
        TempDir out;
        std::vector<std::string> args = {format.command};
        args.insert(args.end(), inputs.begin(), inputs.end());
        args.insert(args.end(), {"-d", out.Path().string()});
        Outcome r = Rawbridge(args);
        ASSERT_EQ(r.Status, 0) << r.Err;
        EXPECT_EQ(r.Err, "");
        for (const std::string &input : inputs) {
            std::string stem = fs::path(input).stem().string();
            std::string exported = Dir.File(stem + format.extension);
            ASSERT_EQ(format.convert(input.c_str(), exported.c_str()), -1) << input;
            std::string written = ReadFile(out.File(stem + format.extension));
            EXPECT_FALSE(written.empty()) << input;
            EXPECT_EQ(written, ReadFile(exported)) << input;
        }
    }
}
