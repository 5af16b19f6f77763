/*
 * Builds the command table on first use and answers lookups from it. Rows of the format table that
 * read Nikon jobs become conversions and the upload row gets a handler of its own; info, plot and
 * help are filled in by hand after them. Each format command keeps a pointer to its format row, so
 * the format table has to outlive this one.
 */
#include "cli/commands.h"

#include <algorithm>
#include <limits>

#include "cli/nearest.h"

namespace rawbridge::cli {

namespace {

// A conversion of Nikon raw files, one or a batch, to the format of a row.
CommandRow ConversionCommand(const FormatRow &format)
{
    CommandRow c;
    c.Name = format.Command;
    c.Operands = "INPUT...";
    c.Extension = format.Extension;
    // Quotes c.Extension, so the extension has to be set first.
    c.Help = std::string(format.Help) + " (" + c.Extension + ")";
    c.Takes = {OptionId::Output, OptionId::Dir, OptionId::Jobs, OptionId::Force, OptionId::Quiet};
    if (format.TakesProductVersion)
        c.Takes.push_back(OptionId::ProductVersion);
    // Conversions take a batch; the other commands keep the default limit of one operand.
    c.MaxInputs = std::numeric_limits<std::size_t>::max();
    c.Run = &RunConversions;
    c.Format = &format;
    return c;
}

CommandRow UploadCommand(const FormatRow &format)
{
    CommandRow c;
    c.Name = format.Command;
    c.Operands = "INPUT.dc";
    c.Extension = format.Extension;
    c.Help = std::string(format.Help) + " (" + c.Extension + ")";
    c.Takes = {OptionId::Output, OptionId::KeepNames, OptionId::Renumber, OptionId::Force};
    c.Run = &RunUpload;
    c.Format = &format;
    return c;
}

std::vector<CommandRow> MakeCommands()
{
    std::vector<CommandRow> commands;
    for (const FormatRow &format : Formats()) {
        // A format that neither reads Nikon nor is the upload gets no command.
        if (format.ReadsNikon)
            commands.push_back(ConversionCommand(format));
        else if (format.Id == FormatId::Upload)
            commands.push_back(UploadCommand(format));
    }
    CommandRow info;
    info.Name = "info";
    info.Operands = "INPUT.raw";
    info.Help = "what a Nikon raw job holds: header, units, counts, times, notes";
    info.Takes = {OptionId::Json, OptionId::Notes};
    info.Run = &RunInfo;
    commands.push_back(info);

    CommandRow plot;
    plot.Name = "plot";
    plot.Operands = "INPUT.raw";
    plot.Extension = ".svg";
    plot.Help = "a plan view of a Nikon raw job as an SVG picture (" + plot.Extension + ")";
    plot.Takes = {OptionId::Output, OptionId::Force};
    plot.Run = &RunPlot;
    commands.push_back(plot);

    CommandRow help;
    help.Name = "help";
    help.Operands = "[CMD]";
    help.Help = "the usage of one command, or of all";
    // With the default maximum of 1, help runs with no operand or with one command name.
    help.MinInputs = 0;
    help.Run = &RunHelp;
    commands.push_back(help);
    return commands;
}

} // namespace

std::span<const CommandRow> Commands()
{
    // Built once and never changed afterwards, so spans and row pointers handed out stay valid
    // until the program ends.
    static const std::vector<CommandRow> commands = MakeCommands();
    return commands;
}

const CommandRow *FindCommand(const std::string &name)
{
    // The match is exact, case included.
    for (const CommandRow &c : Commands())
        if (c.Name == name)
            return &c;
    return nullptr;
}

bool TakesOption(const CommandRow &command, OptionId option)
{
    // Help is accepted everywhere without being listed in Takes.
    return option == OptionId::Help ||
           std::find(command.Takes.begin(), command.Takes.end(), option) != command.Takes.end();
}

std::string UnknownCommand(const std::string &name)
{
    std::vector<std::string> names;
    for (const CommandRow &c : Commands())
        names.push_back(c.Name);
    std::string text = "unknown command '" + name + "'";
    // An empty answer means no name was near enough, and the suggestion is left out.
    std::string nearest = NearestWord(name, names);
    if (!nearest.empty())
        text += "; did you mean '" + nearest + "'?";
    return text;
}

} // namespace rawbridge::cli
