#include "cli/options.h"

#include <array>
#include <filesystem>

#include "cli/commands.h"
#include "cli/help.h"
#include "cli/nearest.h"

namespace fs = std::filesystem;

namespace rawbridge::cli {

namespace {

// The groups of options that exclude each other.
constexpr int OutputPlace = 1, PointNames = 2;

std::vector<OptionRow> MakeOptionTable()
{
    return {
        {OptionId::Output, "output", 'o', "OUTPUT", "the output file; - writes to standard output",
         OutputPlace},
        {OptionId::Dir, "dir", 'd', "DIR", "put the outputs in DIR, made when missing",
         OutputPlace},
        {OptionId::Jobs, "jobs", 'j', "N", "convert N files at once (default: one per core)", 0},
        {OptionId::Force, "force", 0, "", "replace an existing output file", 0},
        {OptionId::Quiet, "quiet", 0, "", "no summary line and no progress line", 0},
        {OptionId::ProductVersion, "product-version", 0, "N", ProductVersionHelp(), 0},
        {OptionId::KeepNames, "keep-names", 0, "",
         "upload: keep alphanumeric point names, do not ask", PointNames},
        {OptionId::Renumber, "renumber", 0, "",
         "upload: renumber alphanumeric point names, do not ask", PointNames},
        {OptionId::Json, "json", 0, "", "info: print JSON", 0},
        {OptionId::Notes, "notes", 0, "", "info: every note (else the first 20)", 0},
        {OptionId::Help, "help", 'h', "", "show the usage (of one command: rawbridge help CMD)", 0},
    };
}

const OptionRow *FindLong(const std::string &name)
{
    for (const OptionRow &option : OptionTable())
        if (option.Long == name)
            return &option;
    return nullptr;
}

const OptionRow *FindShort(char name)
{
    for (const OptionRow &option : OptionTable())
        if (option.Short != 0 && option.Short == name)
            return &option;
    return nullptr;
}

bool ParseWholeNumber(const std::string &text, int &value)
{
    if (text.empty() || text.size() > 9)
        return false;
    for (char c : text)
        if (c < '0' || c > '9')
            return false;
    value = std::stoi(text);
    return true;
}

// The long options a command takes, with their dashes, for "did you mean".
std::vector<std::string> LongNamesOf(const CommandRow &command)
{
    std::vector<std::string> names;
    for (const OptionRow &option : OptionTable())
        if (TakesOption(command, option.Id))
            names.push_back("--" + option.Long);
    return names;
}

std::string UnknownOption(const CommandRow &command, const std::string &word)
{
    std::string text = "unknown option '" + word + "' for " + command.Name;
    if (word.rfind("--", 0) == 0) {
        std::string typed = word.substr(0, word.find('='));
        std::string nearest = NearestWord(typed, LongNamesOf(command));
        if (!nearest.empty())
            return text + "; did you mean '" + nearest + "'?";
        return text;
    }
    if (command.MinInputs > 0)
        text += "; a file whose name starts with - goes after --";
    return text;
}

// Takes the value of one option; false with a message.
bool Apply(const OptionRow &option, const std::string &value, Options &o, std::string &error)
{
    const std::string shown = ShownName(option);
    switch (option.Id) {
    case OptionId::Output: o.Output = value; return true;
    case OptionId::Dir: o.OutputDir = value; return true;
    case OptionId::Jobs:
        if (!ParseWholeNumber(value, o.Jobs) || o.Jobs < 1) {
            error = shown + " takes a number of files to convert at once, not '" + value + "'";
            return false;
        }
        return true;
    case OptionId::ProductVersion:
        if (!ParseWholeNumber(value, o.ProductVersion)) {
            error = shown + " takes a whole number, not '" + value + "'";
            return false;
        }
        return true;
    case OptionId::Force: o.Force = true; return true;
    case OptionId::Quiet: o.Quiet = true; return true;
    case OptionId::KeepNames: o.KeepNames = true; return true;
    case OptionId::Renumber: o.Renumber = true; return true;
    case OptionId::Json: o.Json = true; return true;
    case OptionId::Notes: o.AllNotes = true; return true;
    case OptionId::Help: o.Help = true; return true;
    }
    return true;
}

// The forms that stand alone: --help, --version, --formats.
bool ParseAlone(const std::vector<std::string> &args, Options &o, std::string &error)
{
    const std::string &word = args[0];
    if (word == "--help" || word == "-h")
        o.Help = true;
    else if (word == "--version")
        o.Version = true;
    else if (word == "--formats")
        o.ListFormats = true;
    else {
        error = "unknown option '" + word + "'; a command comes first";
        return false;
    }
    if (o.Help && args.size() == 2) {
        // "rawbridge --help dc": the usage of that command.
        if (!FindCommand(args[1])) {
            error = UnknownCommand(args[1]);
            return false;
        }
        o.Command = args[1];
        return true;
    }
    if (args.size() > 1) {
        error = word + (o.Help ? " takes one command after it" : " takes nothing after it");
        return false;
    }
    return true;
}

// What the words together must be, once each is known to be right.
bool CheckTogether(const CommandRow &command, const Options &o, std::string &error)
{
    if (o.Inputs.size() < command.MinInputs) {
        error = "no input file given";
        return false;
    }
    if (o.Inputs.size() > command.MaxInputs) {
        error = command.Name + (command.MinInputs ? " takes one input file" : " takes one command");
        return false;
    }
    if (command.Run == &RunHelp) {
        if (!o.Inputs.empty() && !FindCommand(o.Inputs.front())) {
            error = UnknownCommand(o.Inputs.front());
            return false;
        }
        return true;
    }
    if (!o.Output.empty() && o.Inputs.size() > 1) {
        error = "-o names one output file; use -d for several inputs";
        return false;
    }
    for (const std::string &input : o.Inputs) {
        if (IsStdStream(input) && o.Inputs.size() > 1) {
            error = "standard input (-) can only be the one input";
            return false;
        }
        if (IsStdStream(input) && !o.OutputDir.empty()) {
            error = "standard input (-) has no name to put in a folder; use -o";
            return false;
        }
    }
    return true;
}

} // namespace

std::span<const OptionRow> OptionTable()
{
    static const std::vector<OptionRow> table = MakeOptionTable();
    return table;
}

const OptionRow &OptionOf(OptionId id)
{
    for (const OptionRow &option : OptionTable())
        if (option.Id == id)
            return option;
    return OptionTable().front();
}

std::string ShownName(const OptionRow &option)
{
    return option.Short ? std::string{'-', option.Short} : "--" + option.Long;
}

bool ParseOptions(const std::vector<std::string> &args, Options &o, std::string &error)
{
    if (args.empty()) {
        error = "no command given";
        return false;
    }
    if (args[0].rfind("-", 0) == 0 && args[0] != "-")
        return ParseAlone(args, o, error);
    const CommandRow *command = FindCommand(args[0]);
    if (!command) {
        error = UnknownCommand(args[0]);
        return false;
    }
    o.Command = command->Name;
    o.Extension = command->Extension;
    if (command->Format && command->Format->TakesProductVersion)
        o.ProductVersion = command->Format->Version;

    std::array<const OptionRow *, PointNames + 1> inGroup{};
    bool optionsEnded = false;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string &word = args[i];
        if (optionsEnded || word.size() < 2 || word[0] != '-') {
            o.Inputs.push_back(word);
            continue;
        }
        if (word == "--") {
            optionsEnded = true;
            continue;
        }
        const bool isLong = word[1] == '-';
        const std::size_t equals = isLong ? word.find('=') : std::string::npos;
        const OptionRow *option =
            isLong ? FindLong(word.substr(2, equals - 2)) : FindShort(word[1]);
        if (!option) {
            error = UnknownOption(*command, word);
            return false;
        }
        const std::string shown = isLong ? "--" + option->Long : ShownName(*option);
        if (!TakesOption(*command, option->Id)) {
            error = shown + " is not an option of " + command->Name;
            return false;
        }
        const bool attached = isLong ? equals != std::string::npos : word.size() > 2;
        std::string value;
        if (attached)
            value = isLong ? word.substr(equals + 1) : word.substr(2);
        if (option->Value.empty()) {
            if (attached) {
                error = shown + " takes no value";
                return false;
            }
        } else {
            if (!attached && i + 1 < args.size())
                value = args[++i];
            if (value.empty()) {
                error = shown + " needs a value (" + option->Value + ")";
                return false;
            }
        }
        if (!Apply(*option, value, o, error))
            return false;
        if (o.Help)
            return true;
        if (option->Group > 0) {
            const OptionRow *&earlier = inGroup[static_cast<std::size_t>(option->Group)];
            if (earlier && earlier->Id != option->Id) {
                error =
                    ShownName(*earlier) + " and " + ShownName(*option) + " cannot be used together";
                return false;
            }
            earlier = option;
        }
    }
    return CheckTogether(*command, o, error);
}

std::string ProductVersionWarning(const Options &o)
{
    const CommandRow *command = FindCommand(o.Command);
    if (!command || !command->Format || !command->Format->TakesProductVersion)
        return "";
    const FormatRow &format = *command->Format;
    if (format.KnownVersions.empty())
        return "";
    for (int known : format.KnownVersions)
        if (known == o.ProductVersion)
            return "";
    return "product version " + std::to_string(o.ProductVersion) + " is not one " +
           std::string(format.Command) + " knows (" + KnownVersionList(format) +
           "); converting for it all the same";
}

std::string OutputNameFor(const Options &o, const std::string &input)
{
    if (!o.Output.empty())
        return o.Output;
    if (IsStdStream(input))
        return "-";
    fs::path name = fs::path(input).filename();
    name.replace_extension(o.Extension);
    if (!o.OutputDir.empty())
        return (fs::path(o.OutputDir) / name).string();
    return (fs::path(input).parent_path() / name).string();
}

} // namespace rawbridge::cli
