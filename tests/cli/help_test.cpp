// --help, the manual page and the README's command-line section name the
// same commands, options, formats, product versions and exit statuses; the
// commands and formats are those of the format table.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "cli/cli_fixture.h"
#include "formats/format_table.h"
#include "support/test_support.h"

using rawbridge::test::Cli;
using rawbridge::test::Outcome;
using rawbridge::test::ReadFile;

namespace {

bool IsWordChar(char c)
{
    return (c >= 'a' && c <= 'z') || c == '-';
}

// Option names as a reader picks them out: "-j", "--force", each at the
// start of a word.
std::set<std::string> OptionsIn(const std::string &text)
{
    std::set<std::string> found;
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '-' ||
            (i > 0 && std::string(" \t\n[|(,`").find(text[i - 1]) == std::string::npos))
            continue;
        std::size_t start = i, j = i + 1;
        if (text[j] == '-')
            ++j;
        if (j >= text.size() || text[j] < 'a' || text[j] > 'z')
            continue;
        while (j < text.size() && IsWordChar(text[j]))
            ++j;
        found.insert(text.substr(start, j - start));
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
        if (page[i] == '\\' && i + 1 < page.size() && page[i + 1] == '-')
            continue;
        text += page[i];
    }
    return text;
}

// Text with every run of blanks and line ends as one blank, so that a
// sentence wrapped anywhere is still found.
std::string Flowing(const std::string &text)
{
    std::string out;
    for (char c : text) {
        bool blank = c == ' ' || c == '\n' || c == '\t';
        if (!blank)
            out += c;
        else if (!out.empty() && out.back() != ' ')
            out += ' ';
    }
    return out;
}

// "1100, 1110, 1120, 1121 or 1130".
std::string VersionList(const rawbridge::FormatRow &format)
{
    std::string text;
    for (std::size_t i = 0; i < format.KnownVersions.size(); ++i)
        text += (i == 0                                 ? ""
                 : i + 1 == format.KnownVersions.size() ? " or "
                                                        : ", ") +
                std::to_string(format.KnownVersions[i]);
    return text;
}

// The lines of the exit status section of --help, "0 success" and so on.
std::vector<std::string> ExitStatuses(const std::string &help)
{
    std::vector<std::string> statuses;
    std::size_t at = help.find("Exit status:\n");
    if (at == std::string::npos)
        return statuses;
    for (at = help.find('\n', at) + 1; help.compare(at, 2, "  ") == 0; at = help.find('\n', at) + 1)
        statuses.push_back(Flowing(help.substr(at, help.find('\n', at) - at)));
    return statuses;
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

    std::set<std::string> commands = CommandsIn(help.Out);
    std::set<std::string> options = OptionsIn(help.Out);
    std::set<std::string> expected = {"help", "info", "plot"};
    for (const rawbridge::FormatRow &format : rawbridge::Formats())
        expected.emplace(format.Command);
    EXPECT_EQ(commands, expected);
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
        text.erase(0, text.find_first_not_of(' '));
        EXPECT_NE(readme.find(text), std::string::npos) << text;
        line = stop + 1;
    }
}

// Every format of the table, its help line and extension, and the product
// versions it knows are in --help, --formats, the manual page and the README.
TEST_F(Cli, HelpFormatsManPageAndReadmeShowTheFormatTable)
{
    Outcome help = Rawbridge({"--help"}), formats = Rawbridge({"--formats"});
    ASSERT_EQ(help.Status, 0);
    ASSERT_EQ(formats.Status, 0);
    const std::string helpText = Flowing(help.Out), formatText = Flowing(formats.Out);
    const std::string man = Flowing(ManPageText()), readme = Flowing(ReadmeSection());
    for (const rawbridge::FormatRow &format : rawbridge::Formats()) {
        SCOPED_TRACE(std::string(format.Command));
        const std::string line = std::string(format.Help);
        const std::string withExtension = line + " (" + std::string(format.Extension) + ")";
        EXPECT_NE(helpText.find(std::string(format.Command) + " " + withExtension),
                  std::string::npos);
        EXPECT_NE(formatText.find(std::string(format.Command) + " " +
                                  std::string(format.Extension) + " "),
                  std::string::npos);
        EXPECT_NE(formatText.find(line), std::string::npos);
        EXPECT_NE(man.find(withExtension), std::string::npos) << "the manual page";
        EXPECT_NE(readme.find("`" + std::string(format.Extension) + "` " + line), std::string::npos)
            << "the README";
        if (format.KnownVersions.empty())
            continue;
        const std::string versions = VersionList(format);
        EXPECT_NE(helpText.find(versions), std::string::npos);
        EXPECT_NE(formatText.find(versions), std::string::npos);
        EXPECT_NE(man.find(versions), std::string::npos) << "the manual page";
        EXPECT_NE(readme.find(versions), std::string::npos) << "the README";
    }
}

// One line for each exit status in --help, each its own status, and the
// same words in the manual page and the README.
TEST_F(Cli, HelpManPageAndReadmeGiveTheExitStatuses)
{
    Outcome help = Rawbridge({"--help"});
    ASSERT_EQ(help.Status, 0);
    std::vector<std::string> statuses = ExitStatuses(help.Out);
    ASSERT_EQ(statuses.size(), 6u) << help.Out;
    std::set<std::string> codes;
    const std::string man = Flowing(ManPageText()), readme = Flowing(ReadmeSection());
    for (const std::string &status : statuses) {
        std::size_t split =
            status.find(' ', status.rfind('+') == std::string::npos ? 0 : status.rfind('+') + 2);
        std::string code = status.substr(0, split), meaning = status.substr(split + 1);
        EXPECT_TRUE(codes.insert(code).second) << status;
        EXPECT_NE(man.find(".B " + code + " " + meaning), std::string::npos) << status;
        EXPECT_NE(readme.find("- " + code + " " + meaning), std::string::npos) << status;
    }
}
