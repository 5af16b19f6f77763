/*
 * Lays out help text in aligned, wrapped columns and prints it. Text is first cut into pieces, by
 * Words for prose or by UsagePieces for bracketed options, and Filled then joins the pieces behind
 * a lead whose length sets the indent of the lines below it. Padded brings the leads of one list
 * to the same length, so a list is measured in one pass and written in a second. The builders
 * return strings and keep nothing between calls; RunHelp alone writes, after choosing between the
 * text for one command and the general one.
 */
#include "cli/help.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace rawbridge::cli {

namespace {

// Lines of --help fit this many columns.
constexpr std::size_t Width = 80;

// The words of a text, split at blanks.
std::vector<std::string> Words(const std::string &text)
{
    std::vector<std::string> words;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find(' ', at);
        if (end == std::string::npos)
            end = text.size();
        // Two blanks in a row leave end equal to at, and no empty word is stored: "a  b" gives "a"
        // and "b".
        if (end > at)
            words.push_back(text.substr(at, end - at));
        // After the last word this is one past the size, which ends the loop.
        at = end + 1;
    }
    return words;
}

// Pieces after a lead, filled into lines of Width; a continued line starts
// with as many blanks as the lead is long. Every line ends in "\n".
std::string Filled(const std::string &lead, const std::vector<std::string> &pieces)
{
    // text collects the whole result, while line mirrors just the current line so that its length
    // can be measured.
    std::string text = lead, line = lead;
    bool first = true;
    for (const std::string &piece : pieces) {
        // The 1 is the blank before the piece: a line of 70 still takes a piece of 9 (80), but one
        // of 10 (81) moves down. A piece is never split, so one that is longer than the room after
        // the lead runs past Width.
        if (!first && line.size() + 1 + piece.size() > Width) {
            text += "\n" + std::string(lead.size(), ' ');
            line = std::string(lead.size(), ' ');
            // The indent already separates the piece from the margin, so the first piece of a
            // continued line gets no blank.
            first = true;
        }
        if (!first) {
            text += ' ';
            line += ' ';
        }
        text += piece;
        line += piece;
        first = false;
    }
    return text + "\n";
}

// Fills text with blanks up to width. Text that is already that long gets one blank instead, so it
// never touches what follows, though the column then shifts.
std::string Padded(const std::string &text, std::size_t width)
{
    return text.size() >= width ? text + " " : text + std::string(width - text.size(), ' ');
}

// "[-o OUTPUT | -d DIR]", "[-j N]", "[--force]": one for each option, or
// for a group of options that exclude each other.
std::vector<std::string> UsagePieces(const CommandRow &command)
{
    // The operands come first, one piece for each word, so a line may break between them.
    std::vector<std::string> pieces = Words(command.Operands);
    int group = 0;
    for (OptionId id : command.Takes) {
        const OptionRow &option = OptionOf(id);
        std::string item = ShownName(option) + (option.Value.empty() ? "" : " " + option.Value);
        // Options of one group are joined only when they stand next to each other in Takes. The
        // closing bracket is taken off and put back after the new item: "[-o OUTPUT]" becomes "[-o
        // OUTPUT | -d DIR]". Group 0 means no group, so its neighbours stay apart, and as group
        // starts at 0 the first option never joins an operand.
        if (option.Group != 0 && option.Group == group) {
            pieces.back().pop_back();
            pieces.back() += " | " + item + "]";
        } else {
            pieces.push_back("[" + item + "]");
        }
        group = option.Group;
    }
    return pieces;
}

// The width of the name column; 0 when there are no commands.
std::size_t LongestCommandName()
{
    std::size_t longest = 0;
    for (const CommandRow &command : Commands())
        longest = std::max(longest, command.Name.size());
    return longest;
}

// "  -o, --output=OUTPUT" and "      --force".
std::string OptionLead(const OptionRow &option)
{
    // Both forms take six columns, so the long names line up whether or not there is a short one.
    std::string lead = option.Short ? std::string("  -") + option.Short + ", " : "      ";
    lead += "--" + option.Long;
    if (!option.Value.empty())
        lead += "=" + option.Value;
    return lead;
}

// One entry for each option, in the order given. The longest lead plus two blanks sets the column
// where every help text starts and where its continued lines are indented.
std::string OptionLines(const std::vector<const OptionRow *> &options)
{
    std::size_t width = 0;
    for (const OptionRow *option : options)
        width = std::max(width, OptionLead(*option).size() + 2);
    std::string text;
    for (const OptionRow *option : options)
        text += Filled(Padded(OptionLead(*option), width), Words(option->Help));
    return text;
}

// One paragraph, wrapped later by Words and Filled. The literals join without a separator, so each
// one but the last must end in a blank or two words would run together.
const char *const Conventions =
    "An INPUT may be a folder (its .raw files, sorted by name) or - (standard "
    "input). Without -o the output goes beside the input with the command's "
    "extension; -d puts it in DIR. An existing output is not replaced without "
    "--force. A batch (several files or a folder) goes on past a failed file and "
    "ends with one summary line on standard error. On a terminal a single "
    "conversion that runs for more than a second shows how much of its input is "
    "read and how much is written, and a batch of more than four files how far it "
    "has come.";

const char *const OptionForms =
    "A long option takes its value after = or as the next word (--output=FILE), "
    "a short one attached or as the next word (-oFILE, -j8); -- ends the options, "
    "so that a file named -x.raw may follow it.";

// Laid out by hand and appended as it is: Words would drop the line breaks' indents and the blanks
// that align the columns.
const char *const ExitStatus = "Exit status:\n"
                               "  0        success\n"
                               "  1        a conversion or write failed\n"
                               "  2        wrong usage\n"
                               "  3        upload found no usable point\n"
                               "  4        not a Nikon raw file\n"
                               "  128 + N  ended by signal N\n"
                               "A batch exits with the highest status of its files.\n";

std::string NikonCommandNames()
{
    std::vector<std::string> names;
    for (const CommandRow &command : Commands())
        if (command.Format && command.Format->ReadsNikon)
            names.push_back(command.Name);
    std::string text;
    // The test for the first name comes before the one for the last, so a single name gets no
    // "and": one gives "a", two "a and b", three "a, b and c".
    for (std::size_t i = 0; i < names.size(); ++i)
        text += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + names[i];
    return text;
}

} // namespace

// Joins the numbers in table order. A single version stands alone, and no versions give an empty
// string, which the callers here avoid by testing KnownVersions first.
std::string KnownVersionList(const FormatRow &format)
{
    std::string text;
    const std::size_t count = format.KnownVersions.size();
    for (std::size_t i = 0; i < count; ++i)
        text += (i == 0           ? ""
                 : i + 1 == count ? " or "
                                  : ", ") +
                std::to_string(format.KnownVersions[i]);
    return text;
}

// Formats that take a version are separated by "; ", since commas already separate the versions
// inside each entry.
std::string ProductVersionHelp()
{
    std::string text;
    for (const FormatRow &format : Formats()) {
        if (!format.TakesProductVersion)
            continue;
        if (!text.empty())
            text += "; ";
        text += std::string(format.Command) + ": the product version";
        if (!format.KnownVersions.empty())
            text += ", " + KnownVersionList(format);
        text += " (default " + std::to_string(format.Version) + ")";
    }
    return text + "; another converts too, with a warning";
}

std::string GeneralHelp()
{
    // One more than the longest name, so Padded always leaves a blank before the operands.
    const std::size_t column = LongestCommandName() + 1;
    std::string text = "usage:\n";
    for (const CommandRow &command : Commands())
        text += Filled("  rawbridge " + Padded(command.Name, column), UsagePieces(command));
    text += "  rawbridge --help | --formats | --version\n\nCommands (" + NikonCommandNames() +
            " read Nikon raw files):\n";
    for (const CommandRow &command : Commands())
        text += Filled("  " + Padded(command.Name, column + 1), Words(command.Help));

    // The two forms that stand alone, listed with the options.
    const OptionRow formats{OptionId::Help, "formats", 0, "", "list the output formats", 0};
    // The id is a mere filler in these two rows: OptionLines reads the short and long names, the
    // value and the help text, never the id.
    const OptionRow version{OptionId::Help, "version", 0, "", "show the version", 0};
    // Pointers, so that table rows and the two local rows can share one list; the locals live
    // until the text is built.
    std::vector<const OptionRow *> options;
    for (const OptionRow &option : OptionTable())
        options.push_back(&option);
    options.push_back(&formats);
    options.push_back(&version);
    text += "\nOptions:\n" + OptionLines(options);
    text += "\n" + Filled("", Words(Conventions)) + "\n" + Filled("", Words(OptionForms));
    text += "rawbridge help CMD and rawbridge CMD --help show the usage of one command.\n\n";
    return text + ExitStatus;
}

// The lead ends in a blank and sets the indent of a wrapped usage: for dxf it is 21 characters
// long, so further lines start at column 22.
std::string CommandHelp(const CommandRow &command)
{
    std::string text = Filled("usage: rawbridge " + command.Name + " ", UsagePieces(command));
    std::string what = command.Help;
    if (command.Format && command.Format->ReadsNikon)
        what += ", from Nikon raw files";
    text += "\n" + Filled("", Words(what));
    std::vector<const OptionRow *> options;
    for (const OptionRow &option : OptionTable())
        if (TakesOption(command, option.Id))
            options.push_back(&option);
    return text + "\nOptions:\n" + OptionLines(options);
}

std::string FormatList()
{
    // Each width includes two blanks after the longest entry, so the columns stay apart.
    std::size_t command = 0, extension = 0;
    for (const FormatRow &format : Formats()) {
        command = std::max(command, format.Command.size() + 2);
        extension = std::max(extension, format.Extension.size() + 2);
    }
    std::string text = "Output formats (command, extension, what it reads and writes):\n";
    for (const FormatRow &format : Formats()) {
        std::string lead = "  " + Padded(std::string(format.Command), command) +
                           Padded(std::string(format.Extension), extension);
        std::string what = format.ReadsNikon ? "Nikon raw -> " : "DC file -> ";
        what += format.Help;
        // The clause reads "; product version 1 or 2, default 2" with known versions 1 and 2, and
        // "; product version default 2" with none.
        if (format.TakesProductVersion) {
            what += "; product version";
            if (!format.KnownVersions.empty())
                what += " " + KnownVersionList(format) + ",";
            what += " default " + std::to_string(format.Version);
        }
        text += Filled(lead, Words(what));
    }
    return text;
}

int RunHelp(const Options &o)
{
    // Only the first input counts. Without one, or when FindCommand returns null, the general help
    // is shown.
    const CommandRow *command = o.Inputs.empty() ? nullptr : FindCommand(o.Inputs.front());
    std::string text = command ? CommandHelp(*command) : GeneralHelp();
    std::fputs(text.c_str(), stdout);
    // The text may still be in the buffer after fputs, so a full or closed output can first show
    // in the flush; it then gives status 1.
    return std::fflush(stdout) == 0 ? 0 : 1;
}

} // namespace rawbridge::cli
