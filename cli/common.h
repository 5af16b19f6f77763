// What the subcommands of rawbridge share: the one-line messages, the checks
// made before converting, the reason of a failed library call and the
// dialog handlers of the command.
#pragma once

#include <string>
#include <vector>

#include "platform/files.h"
#include "rawbridge.h"

namespace rawbridge::cli {

// The exit status of an input that holds no Nikon record (the others are
// the plain 0, 1, 2, 3 and 128 + N of the usage).
inline constexpr int StatusNotNikon = 4;

// "rawbridge: FILE: REASON" on standard error; "-" is shown as standard
// input or output by the caller (ShownInput, ShownOutput).
void Fail(const std::string &file, const std::string &reason);
std::string ShownInput(const std::string &name);
std::string ShownOutput(const std::string &name);

// A progress line stays on the terminal without a line end; messages clear
// it first. Also set in child processes, which share the terminal.
void SetProgressLine(bool active);
void ShowProgress(const std::string &text);
void ClearProgressLine();

// An input of the command with the file it is, for telling whether an
// output would be one of them, whatever name reaches it.
struct InputFile {
    std::string Name;                // as given; "-" is standard input
    platform::FileIdentity Identity; // standard input: the file it was redirected from
};
std::vector<InputFile> InputFiles(const std::vector<std::string> &names);

// Checks what can be told before converting; false after saying why. An
// output that is one of the inputs is refused, with force too; an output
// file needs its folder, and one that exists is replaced only with force; a
// character device, FIFO or stream of ours (/dev/stdout) is written into,
// never replaced, so it needs no force; a block device (a disk) is written
// only with force. "-" (standard output) is checked against the inputs only.
bool CheckInput(const std::string &input);
bool CheckOutput(const std::string &output, bool force, const std::vector<InputFile> &inputs = {});

// Why the library call just made failed: RawbridgeLastError's text, else
// the text of the error box it showed, else the fallback.
std::string LibraryReason(const std::string &fallback);

// The command's dialogs: error boxes are kept to name the reason of a
// failure, save dialogs are cancelled (the command always names its
// output), the point name question goes to the given handler (null: the
// library's default, keep the names).
void InstallDialogs(RawbridgePointNameDialogFn pointNameDialog = nullptr, void *context = nullptr);
// Forgets the error box of an earlier call, before the next library call.
void ClearLastErrorBox();

} // namespace rawbridge::cli
