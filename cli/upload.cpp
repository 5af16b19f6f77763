// rawbridge upload: DC file to Nikon point upload file.
#include <cstdio>
#include <string>

#include "cli/commands.h"
#include "cli/common.h"
#include "cli/options.h"
#include "cli/signals.h"
#include "cli/staging.h"
#include "cli/system.h"
#include "rawbridge.h"
#include "util/conversion_watch.h"

namespace rawbridge::cli {

namespace {

// The answers of the point name question, as the library's hook gives them.
constexpr int AnswerCancel = 0, AnswerKeepNames = 1, AnswerRenumber = 2;

// Passed to the hooks as their context pointer: RunUpload sets FixedAnswer before the conversion
// and reads Cancelled after it.
struct Question {
    int FixedAnswer = AnswerKeepNames; // for --keep-names and --renumber
    // Set by AskInTerminal alone, so that RunUpload can tell a cancelled question from a failed
    // conversion.
    bool Cancelled = false;
};

int RAWBRIDGE_CALL AnswerFromFlag(void *context)
{
    return static_cast<Question *>(context)->FixedAnswer;
}

// The point name dialog, in the terminal: the same caption and texts, Enter
// for the default choice (keep the names). End of input cancels, as closing
// the dialog would.
int RAWBRIDGE_CALL AskInTerminal(void *context)
{
    auto *question = static_cast<Question *>(context);
    std::fputs("\nPoint Name Handling\n\n"
               "One or more of the points being uploaded have alphanumeric names.\n"
               "Some instruments (e.g. DTM-350/332/352/520/522 and NPL-352/332) support "
               "alphanumeric point names. \n\n"
               "Renumber setting:\n"
               "  1) Use the existing alphanumeric point names (default)\n"
               "  2) Renumber any alphanumeric point names\n"
               "  c) Cancel\n",
               stderr);
    for (;;) {
        std::fputs("Choice [1]: ", stderr);
        std::fflush(stderr);
        char buf[256];
        // Null at the end of input, but also when a caught signal breaks off the read. Both cancel
        // here; RunUpload tells them apart by looking at the signal first.
        if (!std::fgets(buf, sizeof buf, stdin)) {
            std::fputc('\n', stderr);
            question->Cancelled = true;
            return AnswerCancel;
        }
        std::string reply(buf);
        while (!reply.empty() && (reply.back() == '\n' || reply.back() == '\r' ||
                                  reply.back() == ' ' || reply.back() == '\t'))
            reply.pop_back();
        std::size_t lead = reply.find_first_not_of(" \t");
        // Blanks at both ends are gone after this, so a 2 typed between spaces still counts, and a
        // line of blanks alone is empty and takes the default.
        reply.erase(0, lead == std::string::npos ? reply.size() : lead);
        if (reply.empty() || reply == "1")
            return AnswerKeepNames;
        if (reply == "2")
            return AnswerRenumber;
        if (reply == "c" || reply == "C" || reply == "cancel") {
            question->Cancelled = true;
            return AnswerCancel;
        }
        std::fputs("Please answer 1, 2 or c.\n", stderr);
    }
}

} // namespace

// Returns 0 when the output is written and delivered, 3 when the file has no usable point, 1 for
// other failures, and 128 plus the signal's number once a signal was caught.
int RunUpload(const Options &o)
{
    // Comes before staging so that Ctrl-C already stops the copy of standard input in Prepare. As
    // it is destroyed after staging, signals are still caught while the temporary folder is
    // removed.
    SignalCatch signals;
    const std::string &input = o.Inputs.front();
    std::string output = OutputNameFor(o, input);
    Staging staging;
    if (!staging.Prepare(input, output, o.Force, o.Extension, InputFiles({input})))
        return StatusAfterSignals(1);

    Question question;
    if (o.KeepNames || o.Renumber) {
        // ParseOptions refuses the two flags together, so exactly one of them is set here.
        question.FixedAnswer = o.Renumber ? AnswerRenumber : AnswerKeepNames;
        InstallDialogs(&AnswerFromFlag, &question);
    } else if (!IsStdStream(input) && IsTerminal(stdin)) {
        // The question needs a person at stdin: not when stdin carries the input file, nor when it
        // is a pipe or a file.
        InstallDialogs(&AskInTerminal, &question);
    } else {
        InstallDialogs(&AnswerFromFlag, &question); // no one to ask: keep the names
    }
    ClearLastErrorBox();
    ConversionWatch watch;
    // Lets the conversion see a signal through the same flag that the handler sets.
    watch.CancelRequest = &CaughtSignalFlag();
    short result = 0;
    {
        // The inner block ends the watching as soon as the library call returns, before the result
        // is judged or delivered.
        ScopedConversionWatch watching(watch);
        result = DCFileToNikon(staging.LibraryInput().c_str(), staging.LibraryOutput().c_str());
    }
    std::string reason = LibraryReason("");
    // The hook was given the address of the local question, so this stands ahead of every return
    // that follows the conversion.
    InstallDialogs();

    // A signal caught late still sets the exit status: after a complete delivery, Ctrl-C gives 130
    // and not 0.
    if (result == 1)
        return StatusAfterSignals(staging.Deliver() ? 0 : 1);
    // Ctrl-C at the point name question ends the read of the terminal.
    if (int signal = CaughtSignal()) {
        // Reported ahead of the cancelled case, since a signal at the question sets Cancelled as
        // well and would otherwise look like the user's choice.
        Fail(ShownInput(input), InterruptedReason(signal));
        return SignalStatus(signal);
    }
    if (result == 2) {
        Fail(ShownInput(input), "no usable point record (a point needs a numeric northing and "
                                "easting); nothing written");
        return 3;
    }
    // reason may be empty; the fixed text then names both things that can have gone wrong, as the
    // result alone does not tell which.
    if (question.Cancelled)
        Fail(ShownInput(input), "cancelled at the point name question; nothing written");
    else
        Fail(ShownInput(input), reason.empty()
                                    ? "conversion failed: the file could not be read, or " +
                                          ShownOutput(output) + " could not be written"
                                    : reason);
    return 1;
}

} // namespace rawbridge::cli
