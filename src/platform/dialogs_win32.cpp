// The real dialogs on Windows: the error box, the save dialog, the point
// name dialog (TRenumberForm) and the host's message pump. Each works from a
// host without a main window: the owner is the thread's active window, if
// there is one.
#include <windows.h>

#include <commdlg.h>

#include <string>
#include <vector>

#include "platform/dialogs_native.h"
#include "platform/renumber_form.h"

namespace rawbridge::platform {

namespace {

// Windows wants "text\0pattern\0...\0\0" where the filter reads "text|pattern".
std::string FilterForDialog(const std::string &filter)
{
    std::string r = filter;
    for (char &c : r)
        if (c == '|')
            c = '\0';
    r.push_back('\0');
    r.push_back('\0');
    return r;
}

// The dialog appends the default extension after a dot of its own, so "*.dc"
// is handed over as "dc".
std::string ExtensionForDialog(const std::string &ext)
{
    std::size_t b = ext.find_first_not_of("*.");
    return b == std::string::npos ? std::string() : ext.substr(b);
}

} // namespace

void NativeErrorBox(const std::string &text)
{
    // Task-modal without an owner: every top-level window of this thread is
    // disabled while the box is up, whether the host has a main window or not.
    ::MessageBoxA(nullptr, text.c_str(), "Error", MB_OK | MB_ICONERROR | MB_TASKMODAL);
}

bool NativeSaveDialog(const SaveRequest &request, std::string &chosen)
{
    std::string filter = FilterForDialog(request.Filter);
    std::string ext = ExtensionForDialog(request.DefaultExt);
    std::vector<char> file(32768, '\0');
    request.ProposedName.copy(file.data(), file.size() - 1);

    OPENFILENAMEA ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = ::GetActiveWindow();
    ofn.lpstrFilter = filter.c_str();
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = file.data();
    ofn.nMaxFile = static_cast<DWORD>(file.size());
    ofn.lpstrInitialDir = request.InitialDir.empty() ? nullptr : request.InitialDir.c_str();
    ofn.lpstrTitle = request.Title.empty() ? nullptr : request.Title.c_str();
    ofn.lpstrDefExt = ext.empty() ? nullptr : ext.c_str();
    ofn.Flags = OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_ENABLESIZING | OFN_EXPLORER;
    if (!::GetSaveFileNameA(&ofn))
        return false; // cancelled, or the dialog could not be shown
    chosen = file.data();
    return !chosen.empty();
}

PointNameAnswer NativePointNameDialog()
{
    return ShowRenumberForm();
}

void NativeProcessPendingMessages()
{
    // Each message is taken with the character set of its window, so text
    // messages for Unicode windows of the host arrive unchanged.
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
        bool unicode = msg.hwnd && ::IsWindowUnicode(msg.hwnd);
        BOOL got = unicode ? ::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)
                           : ::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE);
        if (!got)
            break;
        if (msg.message == WM_QUIT) {
            // The host's own loop must still see it.
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        ::TranslateMessage(&msg);
        if (unicode)
            ::DispatchMessageW(&msg);
        else
            ::DispatchMessageA(&msg);
    }
}

} // namespace rawbridge::platform
