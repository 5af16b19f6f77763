// The conventions of the command line, each form as people type it, with
// its exit status and what it prints.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "cli/cli_fixture.h"
#include "formats/format_table.h"

using rawbridge::test::Cli;
using rawbridge::test::Outcome;

namespace fs = std::filesystem;

namespace {

// One command line and what must come of it. A text that is given needs only to occur somewhere in
// its stream, so a row may quote just the telling part of a message.
struct Form {
    std::vector<std::string> Args; // run in the test's folder, beside a.raw, b.raw and -x.raw
    int Status;
    std::string OutHas; // empty: standard output stays empty
    std::string ErrHas; // empty: standard error stays empty
    std::string Writes; // a file the command makes, if any
};

// The rows run in this order in one folder and nothing is removed between them. A row that writes
// must therefore use an output name no earlier row has made, or it fails because the file exists.
// After "--" even "--force" is a file name, so that row ends with 1 for a missing file, not 2 for
// wrong usage.
const std::vector<Form> Forms = {
    {{"dc", "a.raw", "--output=long.dc"}, 0, "", "", "long.dc"},
    {{"dc", "a.raw", "--output", "long-next.dc"}, 0, "", "", "long-next.dc"},
    {{"dc", "a.raw", "-oshort.dc"}, 0, "", "", "short.dc"},
    {{"dc", "a.raw", "-o", "short-next.dc"}, 0, "", "", "short-next.dc"},
    {{"kel", "-j8", "--dir=out", "a.raw", "b.raw"}, 0, "", "2 converted, 0 failed\n", "out/b.kel"},
    {{"kel", "--jobs=2", "-dout2", "a.raw", "b.raw"},
     0,
     "",
     "2 converted, 0 failed\n",
     "out2/a.kel"},
    {{"kel", "--jobs", "1", "-d", "out3", "a.raw", "b.raw", "--quiet"}, 0, "", "", "out3/a.kel"},
    {{"dc", "--", "-x.raw"}, 0, "", "", "-x.dc"},
    {{"kel", "-o", "dashed.kel", "--", "-x.raw"}, 0, "", "", "dashed.kel"},
    {{"dc", "-x.raw"},
     2,
     "",
     "rawbridge: unknown option '-x.raw' for dc; a file whose name starts with - goes after -- "
     "(see rawbridge help dc)\n",
     ""},
    {{"dc", "--", "--force"}, 1, "", "rawbridge: --force: no such file\n", ""},
    {{"help", "dc"}, 0, "usage: rawbridge dc INPUT... [-o OUTPUT | -d DIR]", "", ""},
    {{"dc", "--help"}, 0, "usage: rawbridge dc INPUT... [-o OUTPUT | -d DIR]", "", ""},
    {{"dc", "a.raw", "-h"}, 0, "usage: rawbridge dc INPUT...", "", ""},
    {{"help"}, 0, "usage:\n  rawbridge dc ", "", ""},
    {{"--help"}, 0, "usage:\n  rawbridge dc ", "", ""},
    {{"--help", "upload"}, 0, "usage: rawbridge upload INPUT.dc", "", ""},
    {{"--help", "uplaod"}, 2, "", "unknown command 'uplaod'; did you mean 'upload'?", ""},
    {{"--formats"}, 0, "  fieldledger  .xml  Nikon raw -> FieldLedger XML job file", "", ""},
    {{"fieldleger", "a.raw"},
     2,
     "",
     "rawbridge: unknown command 'fieldleger'; did you mean 'fieldledger'? (see rawbridge "
     "--help)\n",
     ""},
    {{"help", "uplaod"}, 2, "", "unknown command 'uplaod'; did you mean 'upload'?", ""},
    {{"convert", "a.raw"},
     2,
     "",
     "rawbridge: unknown command 'convert' (see rawbridge --help)\n",
     ""},
    {{"dc", "a.raw", "--forse"},
     2,
     "",
     "unknown option '--forse' for dc; did you mean '--force'?",
     ""},
    {{"dc", "a.raw", "--force=yes"}, 2, "", "--force takes no value", ""},
    {{"dc", "a.raw", "--output="}, 2, "", "--output needs a value (OUTPUT)", ""},
    {{"dc", "a.raw", "-j0"}, 2, "", "-j takes a number of files to convert at once, not '0'", ""},
    {{"info", "a.raw", "--output=x"}, 2, "", "--output is not an option of info", ""},
    {{"dc", "a.raw", "--output=x.dc", "-dout"}, 2, "", "-o and -d cannot be used together", ""},
    {{"fieldledger", "a.raw", "--product-version=1121", "-o", "known.xml"}, 0, "", "", "known.xml"},
    {{"fieldledger", "a.raw", "--product-version=1129", "-o", "unknown.xml"},
     0,
     "",
     "rawbridge: warning: product version 1129 is not one fieldledger knows (1100, 1110, 1120, "
     "1121 or 1130); converting for it all the same\n",
     "unknown.xml"},
};

// Gives the label of a trace, such as "rawbridge dc a.raw -h". Nothing is quoted, so it is for
// reading, not for running again.
std::string Shown(const std::vector<std::string> &args)
{
    std::string text = "rawbridge";
    for (const std::string &arg : args)
        text += " " + arg;
    return text;
}

// The options a usage line shows: "[-o OUTPUT | -d DIR]" shows -o and -d.
std::set<std::string> OptionsOfUsage(const std::string &usage)
{
    std::set<std::string> found;
    // Each "[" or "|" may open an option. In "[-o OUTPUT | -d DIR]" the bracket at 0 leads to the
    // dash at 1 and gives -o, and the bar at 11 leads past a space to the dash at 13 and gives -d.
    for (std::size_t at = usage.find_first_of("[|"); at != std::string::npos;
         at = usage.find_first_of("[|", at + 1)) {
        std::size_t start = usage.find_first_not_of(' ', at + 1);
        // A bracket or bar before a word without a dash is passed over. The name ends at a space
        // or "]", so "[--force]" gives --force; with neither, it runs to the end of the text.
        if (start != std::string::npos && usage[start] == '-')
            found.insert(usage.substr(start, usage.find_first_of(" ]", start) - start));
    }
    return found;
}

// The options a list names at the start of its lines ("  -o, --output=OUTPUT"
// as -o, "      --force" as --force), but -h, which every command takes.
std::set<std::string> OptionsListed(const std::string &list)
{
    std::set<std::string> found;
    // The newline before a line is part of the match, so the list must start with the line above
    // its first option, as "\nOptions:\n" does.
    for (std::size_t at = list.find("\n  "); at != std::string::npos;
         at = list.find("\n  ", at + 1)) {
        std::size_t start = list.find_first_not_of(' ', at + 1);
        // The distance counts from the newline: "  -o" gives 3 and "      --force" gives 7, the
        // deepest an option may start. A dash further in belongs to a description.
        if (start == std::string::npos || list[start] != '-' || start - at > 7)
            continue; // a help text continued
        // Cutting at the first comma, equals sign, space or newline keeps the short form where
        // there is one: "-o, --output=OUTPUT" gives -o, while "--force" stays whole.
        std::string shown = list.substr(start, list.find_first_of(",= \n", start) - start);
        if (shown != "-h")
            found.insert(shown);
    }
    return found;
}

} // namespace

// Runs the rows of Forms one after another and checks both streams, the status and the file made.
TEST_F(Cli, EveryFormOfTheCommandLine)
{
    for (const char *name : {"a.raw", "b.raw", "-x.raw"})
        Input(name);
    for (const Form &form : Forms) {
        SCOPED_TRACE(Shown(form.Args));
        // The command runs inside the folder so that the rows can use bare names. A full path
        // would start with a slash, and "-x.raw" would no longer look like an option.
        Outcome r = Rawbridge(form.Args, "/dev/null", Dir.Path().string());
        EXPECT_EQ(r.Status, form.Status) << r.Err;
        // Empty needs its own branch: a search for an empty text succeeds in anything, so it would
        // not show that the stream stayed silent.
        if (form.OutHas.empty()) {
            EXPECT_EQ(r.Out, "");
        } else {
            EXPECT_NE(r.Out.find(form.OutHas), std::string::npos) << r.Out;
        }
        if (form.ErrHas.empty()) {
            EXPECT_EQ(r.Err, "");
        } else {
            EXPECT_NE(r.Err.find(form.ErrHas), std::string::npos) << r.Err;
        }
        // Wrong usage must be told in a single line, which a search for part of the message cannot
        // prove.
        if (form.Status == 2) {
            EXPECT_EQ(LineCount(r.Err), 1) << r.Err;
        }
        if (!form.Writes.empty()) {
            EXPECT_TRUE(fs::is_regular_file(Dir.File(form.Writes))) << form.Writes;
        }
    }
}

// "help CMD" and "CMD --help" print the same usage of that command, and its
// usage line names exactly the options it lists.
TEST_F(Cli, EveryCommandHasItsOwnUsage)
{
    // These commands are added to those of the format table, so a new row in the table is tested
    // here without a change.
    std::vector<std::string> commands = {"info", "plot", "help"};
    for (const rawbridge::FormatRow &format : rawbridge::Formats())
        commands.emplace_back(format.Command);
    for (const std::string &command : commands) {
        SCOPED_TRACE(command);
        Outcome help = Rawbridge({"help", command}), flag = Rawbridge({command, "--help"});
        EXPECT_EQ(help.Status, 0);
        EXPECT_EQ(flag.Status, 0);
        EXPECT_EQ(help.Out, flag.Out);
        // The space after the name keeps a longer command that starts the same way from passing.
        EXPECT_EQ(help.Out.rfind("usage: rawbridge " + command + " ", 0), 0u) << help.Out;

        std::size_t options = help.Out.find("\nOptions:\n");
        // Must stop the test, because substr below throws when its start is npos.
        ASSERT_NE(options, std::string::npos) << help.Out;
        // The usage ends at the first blank line, so it may run over several lines.
        std::string usage = help.Out.substr(0, help.Out.find("\n\n"));
        // Sets are compared, so order and repeats do not matter, but an option that is only in the
        // usage or only in the list fails the test.
        EXPECT_EQ(OptionsOfUsage(usage), OptionsListed(help.Out.substr(options))) << help.Out;
    }
}
