// Dispatch of the dialogs: the host's hooks first, then the native dialog.
#include <mutex>

#include "platform/dialogs.h"
#include "platform/dialogs_native.h"
#include "platform/fpu.h"

namespace rawbridge::platform {

namespace {

// Guards Hooks and is held only while the struct is copied in or out, never while a dialog is up.
std::mutex HooksMutex;
DialogHooks Hooks;

// Hands out a copy so the lock is gone before a hook runs; a hook that calls InstallDialogHooks
// would otherwise lock this non-recursive mutex twice on one thread.
DialogHooks CurrentHooks()
{
    std::lock_guard<std::mutex> lock(HooksMutex);
    return Hooks;
}

} // namespace

void InstallDialogHooks(const DialogHooks &hooks)
{
    std::lock_guard<std::mutex> lock(HooksMutex);
    Hooks = hooks;
}

void ShowErrorBox(const std::string &text)
{
    DialogHooks h = CurrentHooks();
    if (h.ErrorBox) {
        h.ErrorBox(text.c_str(), h.Context);
        return;
    }
    KeepFloatingPointState keep;
    NativeErrorBox(text);
}

bool ShowSaveDialog(const SaveRequest &request, std::string &chosen)
{
    DialogHooks h = CurrentHooks();
    // Only exactly 1 confirms; 0, 2 or -1 all return false.
    if (h.SaveDialog)
        return h.SaveDialog(request, chosen, h.Context) == 1;
    KeepFloatingPointState keep;
    return NativeSaveDialog(request, chosen);
}

PointNameAnswer ShowPointNameDialog()
{
    DialogHooks h = CurrentHooks();
    int answer;
    if (h.PointNameDialog) {
        answer = h.PointNameDialog(h.Context);
    } else {
        KeepFloatingPointState keep;
        answer = static_cast<int>(NativePointNameDialog());
    }
    if (answer == 1)
        return PointNameAnswer::KeepNames;
    if (answer == 2)
        return PointNameAnswer::Renumber;
    // Any other number, say 0 or 7 from a hook, counts as cancelling.
    return PointNameAnswer::Cancel;
}

void ProcessPendingMessages()
{
    NativeProcessPendingMessages();
}

} // namespace rawbridge::platform
