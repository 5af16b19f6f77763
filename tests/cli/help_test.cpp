// --help, the manual page and the README's command-line section name the
// same commands and options.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "cli/cli_fixture.h"
#include "support/test_support.h"

using rawbridge::test::Cli;
using rawbridge::test::Outcome;
using rawbridge::test::ReadFile;

namespace {

// Lower-case letters and the hyphen continue a name, so "--product-version" stays whole, while a
// digit, a capital, "=" or a bracket ends it.
bool IsWordChar(char c)
{
    return (c >= 'a' && c <= 'z') || c == '-';
}

// Option names as a reader picks them out: "-j", "--force", each at the
// start of a word.
std::set<std::string> OptionsIn(const std::string &text)
{
    std::set<std::string> found;
    // Stopping one short of the end keeps text[i + 1] readable, and an empty text never enters the
    // loop.
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        // A dash inside a word is no option: in "read-only" it follows a letter and is passed
        // over, in "[--force]" it follows a bracket and counts.
        if (text[i] != '-' ||
            (i > 0 && std::string(" \t\n[|(,`").find(text[i - 1]) == std::string::npos))
            continue;
        std::size_t start = i, j = i + 1;
        if (text[j] == '-')
            ++j;
        // A letter must follow the one or two dashes, so the lone "-" for standard input, "-5" and
        // "---" yield nothing.
        if (j >= text.size() || text[j] < 'a' || text[j] > 'z')
            continue;
        while (j < text.size() && IsWordChar(text[j]))
            ++j;
        found.insert(text.substr(start, j - start));
        // The loop's own ++i then steps over the character that ended the name. That is never a
        // dash, since IsWordChar takes dashes in, so no option start is lost.
        i = j;
    }
    return found;
}

// The words after "rawbridge " at the start of the usage lines.
std::set<std::string> CommandsIn(const std::string &help)
{
    std::set<std::string> found;
    const std::string lead = "\n  rawbridge ";
    for (std::size_t at = help.find(lead); at != std::string::npos; at = help.find(lead, at + 1)) {
        std::size_t start = at + lead.size(), end = start;
        // "\n  rawbridge csv ..." gives "csv"; a line that goes on with "--help" leaves end at
        // start and adds nothing.
        while (end < help.size() && help[end] >= 'a' && help[end] <= 'z')
            ++end;
        if (end > start)
            found.insert(help.substr(start, end - start));
    }
    return found;
}

// The page as a reader sees it: roff's "\-" is a plain "-".
std::string ManPageText()
{
    std::string page = ReadFile(rawbridge::test::TestDataPath("../doc/rawbridge.1")), text;
    for (std::size_t i = 0; i < page.size(); ++i) {
        // Only the backslash is dropped; the next round copies the dash, so "\-\-force" becomes
        // "--force". Other roff escapes stay as they are.
        if (page[i] == '\\' && i + 1 < page.size() && page[i + 1] == '-')
            continue;
        text += page[i];
    }
    return text;
}

// Runs from the heading to the next second-level heading, or to the end of the file if none
// follows. A renamed heading gives an empty string, which the test below reports before it
// compares anything.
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

// The output of --help is the reference: its commands and options must appear in both documents.
TEST_F(Cli, HelpManPageAndReadmeAgree)
{
    Outcome help = Rawbridge({"--help"});
    ASSERT_EQ(help.Status, 0);
    std::string man = ManPageText(), readme = ReadmeSection();
    ASSERT_FALSE(man.empty());
    ASSERT_FALSE(readme.empty());

    std::set<std::string> commands = CommandsIn(help.Out);
    std::set<std::string> options = OptionsIn(help.Out);
    // A literal list, so a new or removed command has to be entered here too.
    EXPECT_EQ(commands, (std::set<std::string>{"csv", "dc", "dxf", "fieldledger", "info", "kel",
                                               "plot", "upload"}));
    // Shows that OptionsIn found both short and long names; with an empty set the loop over the
    // options would pass without checking anything.
    EXPECT_TRUE(options.count("--force") && options.count("-j") && options.count("--json"));
    for (const std::string &c : commands) {
        EXPECT_NE(man.find("rawbridge " + c), std::string::npos) << c;
        EXPECT_NE(readme.find("rawbridge " + c), std::string::npos) << c;
    }
    std::set<std::string> inMan = OptionsIn(man), inReadme = OptionsIn(readme);
    for (const std::string &o : options) {
        EXPECT_TRUE(inMan.count(o)) << o << " is not in the manual page";
        EXPECT_TRUE(inReadme.count(o)) << o << " is not in the README";
    }
    for (const std::string &o : inMan) {
        // The way back from page to help is checked for long options only; a short one found only
        // in the page passes.
        bool longOption = o.rfind("--", 0) == 0;
        EXPECT_TRUE(!longOption || options.count(o)) << o << " of the manual page is not in --help";
    }

    // The usage lines themselves, as the README shows them.
    std::size_t start = help.Out.find("usage:\n") + 7, end = help.Out.find("\n\n");
    std::string usage = help.Out.substr(start, end - start);
    for (std::size_t line = 0; line < usage.size();) {
        std::size_t stop = usage.find('\n', line);
        if (stop == std::string::npos)
            stop = usage.size();
        std::string text = usage.substr(line, stop - line);
        // Only the indentation is removed; the rest of each usage line, inner spacing included,
        // must stand in the README section word for word.
        text.erase(0, text.find_first_not_of(' '));
        EXPECT_NE(readme.find(text), std::string::npos) << text;
        line = stop + 1;
    }
}
