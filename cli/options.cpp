/*
 * Turns the argument list into an Options record and works out where the result of each input is
 * written. ParseOptions first settles the command, since the options it accepts depend on it, then
 * gathers options and inputs in one pass, and last checks the combinations that show only once
 * everything is read. OutputNameFor relies on those last checks: it gives the -o name for whatever
 * input it is asked about, which is right only when there is a single input.
 */
#include "cli/options.h"

#include <filesystem>

namespace fs = std::filesystem;

namespace rawbridge::cli {

namespace {

// Accepts digits alone, so a sign, a space or a trailing letter fails and value stays as it was.
// At most nine digits keeps the number within int (999999999 is below 2147483647), so std::stoi
// cannot throw.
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

bool IsNikonConversion(const std::string &command)
{
    return command == "dc" || command == "kel" || command == "fieldledger" || command == "csv" ||
           command == "dxf";
}

} // namespace

const char *ExtensionFor(const std::string &command)
{
    if (command == "dc")
        return ".dc";
    if (command == "kel")
        return ".kel";
    if (command == "fieldledger")
        return ".xml";
    if (command == "csv")
        return ".csv";
    if (command == "dxf")
        return ".dxf";
    if (command == "plot")
        return ".svg";
    // What upload gets, having no branch of its own.
    return ".txt";
}

// Fills o as it goes, so after a false return it may be half set. Help and Version return true at
// once, before the inputs are checked, so a caller must look at them before it uses Command or
// Inputs.
bool ParseOptions(const std::vector<std::string> &args, Options &o, std::string &error)
{
    if (args.empty()) {
        error = "no command given";
        return false;
    }
    if (args[0] == "--help" || args[0] == "-h") {
        o.Help = true;
        return true;
    }
    if (args[0] == "--version") {
        o.Version = true;
        return true;
    }
    o.Command = args[0];
    const bool conversion = IsNikonConversion(o.Command);
    if (!conversion && o.Command != "upload" && o.Command != "info" && o.Command != "plot") {
        error = "unknown command '" + o.Command + "'";
        return false;
    }
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string &a = args[i];
        // Takes the argument after the option and moves i past it, so that the loop does not read
        // it again as an input. The message can still name the option, because a refers to the
        // element and not to i. The next argument is taken whatever it looks like: after -o, even
        // --force is a file name.
        auto value = [&](std::string &into) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            into = args[++i];
            if (into.empty()) {
                error = a + " needs a value";
                return false;
            }
            return true;
        };
        if (a == "--help" || a == "-h") {
            o.Help = true;
            return true;
        } else if (a == "-o" && o.Command != "info") {
            if (!value(o.Output))
                return false;
        } else if (a == "-d" && conversion) {
            if (!value(o.OutputDir))
                return false;
        } else if (a == "-j" && conversion) {
            std::string v;
            if (!value(v))
                return false;
            // 0 stands for one job per core as the default, but it cannot be typed: -j 0 is
            // refused here.
            if (!ParseWholeNumber(v, o.Jobs) || o.Jobs < 1) {
                error = "-j takes a number of files to convert at once, not '" + v + "'";
                return false;
            }
        } else if (a == "--force" && o.Command != "info") {
            o.Force = true;
        } else if (a == "--quiet" && conversion) {
            o.Quiet = true;
        } else if (a == "--json" && o.Command == "info") {
            o.Json = true;
        } else if (a == "--notes" && o.Command == "info") {
            o.AllNotes = true;
        } else if (a == "--product-version" && o.Command == "fieldledger") {
            std::string v;
            if (!value(v))
                return false;
            if (!ParseWholeNumber(v, o.ProductVersion)) {
                error = "--product-version takes a whole number, not '" + v + "'";
                return false;
            }
        } else if (a == "--keep-names" && o.Command == "upload") {
            o.KeepNames = true;
        } else if (a == "--renumber" && o.Command == "upload") {
            o.Renumber = true;
        } else if (a.size() > 1 && a[0] == '-') {
            // A lone - is too short for this branch and goes on to the inputs, where it means
            // standard input.
            error = "unknown option '" + a + "' for " + o.Command;
            return false;
        } else {
            o.Inputs.push_back(a);
        }
    }
    if (o.Inputs.empty()) {
        error = "no input file given";
        return false;
    }
    if (!o.Output.empty() && !o.OutputDir.empty()) {
        error = "-o and -d cannot be used together";
        return false;
    }
    if (!o.Output.empty() && o.Inputs.size() > 1) {
        error = "-o names one output file; use -d for several inputs";
        return false;
    }
    if (!conversion && o.Inputs.size() > 1) {
        error = o.Command + " takes one input file";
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
    if (o.KeepNames && o.Renumber) {
        error = "--keep-names and --renumber cannot be used together";
        return false;
    }
    return true;
}

std::string OutputNameFor(const Options &o, const std::string &input)
{
    if (!o.Output.empty())
        return o.Output;
    if (IsStdStream(input))
        return "-";
    // For dc, data/site.raw gives data/site.dc, or out/site.dc with -d out. Only the last
    // extension is replaced, so site.v2.raw gives site.v2.dc.
    fs::path name = fs::path(input).filename();
    name.replace_extension(ExtensionFor(o.Command));
    if (!o.OutputDir.empty())
        return (fs::path(o.OutputDir) / name).string();
    return (fs::path(input).parent_path() / name).string();
}

} // namespace rawbridge::cli
