// rawbridge fieldledger: the 4.0 form by default, the older form for any
// other product version.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "fieldledger/fieldledger_golden.h"
#include "support/environment.h"
#include "support/test_support.h"

namespace rawbridge::test {
namespace {

// Runs the command through the shell with its output discarded, so a test sees only the exit
// status and the files written; -1 stands for a child that did not exit normally. The test
// converts one raw file twice, without a version and then with 1121, and compares each result with
// its stored XML.
int RunCli(const std::string &arguments)
{
    std::string command =
        std::string("'") + RAWBRIDGE_CLI_PATH + "' " + arguments + " >/dev/null 2>&1 </dev/null";
    int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(FieldLedgerCli, ProductVersionChoosesTheFileVersion)
{
    RegistryFiles registry;
    // Set before the first run and kept until the test ends, because the child processes inherit
    // this environment.
    ScopedTimeZone zone(GoldenTimeZone);
    ScopedEnv host("RAWBRIDGE_SCHEMA_HOST", std::nullopt);
    TempDir dir;
    std::string raw = TestDataPath("fieldledger/data/header_only.raw");
    std::string out = dir.File("job.xml");
    ASSERT_EQ(RunCli("fieldledger '" + raw + "' -o '" + out + "'"), 0);
    EXPECT_TRUE(WellFormedXmlFile(out));
    EXPECT_TRUE(
        SameText(ReadFile(out), ReadFile(TestDataPath("fieldledger/data/header_only.1130.xml"))));
    std::string older = dir.File("older.xml");
    ASSERT_EQ(RunCli("fieldledger '" + raw + "' -o '" + older + "' --product-version 1121"), 0);
    EXPECT_TRUE(WellFormedXmlFile(older));
    EXPECT_TRUE(
        SameText(ReadFile(older), ReadFile(TestDataPath("fieldledger/data/header_only.1121.xml"))));
}

} // namespace
} // namespace rawbridge::test
