// The three dialogs the library may show, and the host's message pump. A
// host may install its own handlers (RawbridgeSetDialogs); without them the
// Win32 build shows real modal dialogs and other builds fall back to
// defaults: the error box writes to standard error, the save dialog is
// cancelled, the point name dialog keeps the names.
#pragma once

#include <string>

namespace rawbridge::platform {

struct SaveRequest {
    std::string Title, Filter, DefaultExt, ProposedName, InitialDir;
};

enum class PointNameAnswer { Cancel = 0, KeepNames = 1, Renumber = 2 };

struct DialogHooks {
    void (*ErrorBox)(const char *text, void *context) = nullptr;
    int (*SaveDialog)(const SaveRequest &request, std::string &chosen, void *context) = nullptr;
    int (*PointNameDialog)(void *context) = nullptr;
    void *Context = nullptr;
};

// Replaces the installed hooks; a null member means the default for that dialog.
void InstallDialogHooks(const DialogHooks &hooks);

// Modal box with the error icon and one OK button.
void ShowErrorBox(const std::string &text);
// True with the chosen name when the user confirms.
bool ShowSaveDialog(const SaveRequest &request, std::string &chosen);
PointNameAnswer ShowPointNameDialog();
// Lets the host process its pending window messages once (Win32 only).
void ProcessPendingMessages();

} // namespace rawbridge::platform
