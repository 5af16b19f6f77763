// --help, the manual page and the README's command-line section name the
// same commands and options.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>

#include "cli/cli_fixture.h"
#include "support/test_support.h"

using rawbridge::test::Cli;
using rawbridge::test::Outcome;
using rawbridge::test::ReadFile;

namespace {

std::set<std::string> Matches(const std::string &text, const std::regex &pattern, int group = 0)
{
    std::set<std::string> found;
    for (std::sregex_iterator it(text.begin(), text.end(), pattern), end; it != end; ++it)
        found.insert((*it)[group].str());
    return found;
}

// The page as a reader sees it: roff's "\-" is a plain "-".
std::string ManPageText()
{
    std::string page = ReadFile(rawbridge::test::TestDataPath("../doc/rawbridge.1"));
    return std::regex_replace(page, std::regex(R"(\\-)"), "-");
}

std::string ReadmeSection()
{
    std::string readme = ReadFile(rawbridge::test::TestDataPath("../README.md"));
    std::size_t start = readme.find("## For surveyors: the command line");
    if (start == std::string::npos)
        return "";
    std::size_t end = readme.find("\n## ", start + 1);
    return readme.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

} // namespace

TEST_F(Cli, HelpManPageAndReadmeAgree)
{
    Outcome help = Rawbridge({"--help"});
    ASSERT_EQ(help.Status, 0);
    std::string man = ManPageText(), readme = ReadmeSection();
    ASSERT_FALSE(man.empty());
    ASSERT_FALSE(readme.empty());

    const std::regex option(R"((^|[\s\[|(,`])(--?[a-z][a-z-]*))");
    std::set<std::string> commands = Matches(help.Out, std::regex(R"(\n  rawbridge ([a-z]+))"), 1);
    std::set<std::string> options = Matches(help.Out, option, 2);
    EXPECT_EQ(commands,
              (std::set<std::string>{"dc", "fieldledger", "info", "kel", "plot", "upload"}));
    EXPECT_TRUE(options.count("--force") && options.count("-j") && options.count("--json"));
    for (const std::string &c : commands) {
        EXPECT_NE(man.find("rawbridge " + c), std::string::npos) << c;
        EXPECT_NE(readme.find("rawbridge " + c), std::string::npos) << c;
    }
    for (const std::string &o : options) {
        EXPECT_TRUE(Matches(man, option, 2).count(o)) << o << " is not in the manual page";
        EXPECT_TRUE(Matches(readme, option, 2).count(o)) << o << " is not in the README";
    }
    for (const std::string &o : Matches(man, std::regex(R"(--[a-z][a-z-]*)")))
        EXPECT_TRUE(options.count(o)) << o << " of the manual page is not in --help";

    // The usage lines themselves, as the README shows them.
    std::size_t start = help.Out.find("usage:\n") + 7, end = help.Out.find("\n\n");
    std::string usage = help.Out.substr(start, end - start);
    for (const std::string &line : Matches(usage, std::regex(R"(  ([^\n]+))"), 1))
        EXPECT_NE(readme.find(line), std::string::npos) << line;
}
