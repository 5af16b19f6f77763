// What the subcommands of rawbridge share: the one-line messages, the checks
// made before converting and the dialog handlers of the command.
#pragma once

#include <string>

#include "rawbridge.h"

namespace rawbridge::cli {

// "rawbridge: FILE: REASON" on standard error.
void Fail(const std::string &file, const std::string &reason);
// Checks what can be told before converting; false after saying why.
bool CheckInput(const std::string &input);
bool CheckOutputFolder(const std::string &output);

// The command's dialogs: error boxes are kept to name the reason of a
// failure, save dialogs are cancelled (the command always names its
// output), the point name question goes to the given handler (null: the
// library's default, keep the names).
void InstallDialogs(RawbridgePointNameDialogFn pointNameDialog = nullptr, void *context = nullptr);
// The text of the last error box since ClearLastErrorBox.
const std::string &LastErrorBox();
void ClearLastErrorBox();

} // namespace rawbridge::cli
