// Without a window system: the error box goes to standard error, the save
// dialog is cancelled and the point name dialog keeps the names.
#include <cstdio>

#include "platform/dialogs_native.h"

namespace rawbridge::platform {

void NativeErrorBox(const std::string &text)
{
    std::fprintf(stderr, "rawbridge: %s\n", text.c_str());
}

bool NativeSaveDialog(const SaveRequest &, std::string &)
{
    return false;
}

PointNameAnswer NativePointNameDialog()
{
    return PointNameAnswer::KeepNames;
}

void NativeProcessPendingMessages() {}

} // namespace rawbridge::platform
