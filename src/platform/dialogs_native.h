// The dialogs of this platform, used when the host installed no hook.
#pragma once

#include "platform/dialogs.h"

namespace rawbridge::platform {

void NativeErrorBox(const std::string &text);
bool NativeSaveDialog(const SaveRequest &request, std::string &chosen);
PointNameAnswer NativePointNameDialog();
void NativeProcessPendingMessages();

} // namespace rawbridge::platform
