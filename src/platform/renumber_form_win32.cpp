// TRenumberForm: the modal "Point Name Handling" dialog.
//
// The dialog is built from a template in memory, so the DLL and the command
// line tool show the same dialog without carrying a resource. The form is
// laid out in pixels at 96 pixels per inch (scaled to the screen's
// resolution), so WM_INITDIALOG places every control exactly where the form
// wants it rather than trusting the rounding of dialog units.
#include <windows.h>

#include <vector>

#include "platform/renumber_form.h"

namespace rawbridge::platform {

namespace {

constexpr WORD Label1Id = 101;
constexpr WORD Label2Id = 102;
constexpr WORD GroupBox1Id = 103;
constexpr WORD UseAlphaNamesRadioBtnId = 104;
constexpr WORD RenumberRadioBtnId = 105;
constexpr WORD OKBtnId = IDOK;
constexpr WORD CancelBtnId = IDCANCEL;

constexpr WORD ButtonClass = 0x0080;
constexpr WORD StaticClass = 0x0082;

constexpr UINT FormShowMessage = WM_APP + 1;

constexpr int ClientWidth = 392, ClientHeight = 192;
constexpr int DesignPixelsPerInch = 96;
constexpr int RadioButtonHeight = 17;

const char *const FormCaption = "Point Name Handling";
const char *const FontName = "MS Sans Serif";
constexpr WORD FontPoints = 8;

// One control of the form, in client pixels at 96 pixels per inch. A width
// of 0 sizes the control to its text (an auto-sized label).
struct Control {
    WORD Id;
    WORD Class;
    DWORD Style;
    const char *Text;
    int Left, Top, Width, Height;
};

// In tab order: OKBtn, GroupBox1 with its radio buttons, CancelBtn. The
// radio buttons sit at 16, 21 and 16, 45 inside the group box at 16, 76.
const Control Controls[] = {
    {Label1Id, StaticClass, SS_LEFTNOWORDWRAP,
     "One or more of the points being uploaded have alphanumeric names.", 16, 8, 0, 0},
    {Label2Id, StaticClass, SS_LEFT,
     "Some instruments (e.g. DTM-350/332/352/520/522 and NPL-352/332) support alphanumeric "
     "point names. ",
     16, 32, 337, 41},
    {OKBtnId, ButtonClass, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, "OK", 104, 160, 75, 25},
    {GroupBox1Id, ButtonClass, BS_GROUPBOX | WS_GROUP, "Renumber setting", 16, 76, 361, 73},
    {UseAlphaNamesRadioBtnId, ButtonClass, BS_AUTORADIOBUTTON | WS_TABSTOP | WS_GROUP,
     "Use the existing alphanumeric point names", 16 + 16, 76 + 21, 257, RadioButtonHeight},
    {RenumberRadioBtnId, ButtonClass, BS_AUTORADIOBUTTON, "Renumber any alphanumeric point names",
     16 + 16, 76 + 45, 257, RadioButtonHeight},
    {CancelBtnId, ButtonClass, BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP, "Cancel", 208, 160, 75, 25},
};

// Fixed dialog border, a caption and nothing in it: no system menu, no
// minimise, maximise or close box.
constexpr DWORD FormStyle = WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_SETFONT;

// Rough dialog units for the template; WM_INITDIALOG sets the real pixels.
short DialogUnitsX(int pixels)
{
    return static_cast<short>(pixels * 4 / 6);
}

short DialogUnitsY(int pixels)
{
    return static_cast<short>(pixels * 8 / 13);
}

// A DLGTEMPLATE with its items, as the dialog manager reads it: 16-bit
// words, items aligned on 32 bits.
class DialogTemplate {
public:
    DialogTemplate()
    {
        DWords(FormStyle, 0);
        Word(static_cast<WORD>(sizeof Controls / sizeof Controls[0]));
        Word(0);
        Word(0);
        Word(static_cast<WORD>(DialogUnitsX(ClientWidth)));
        Word(static_cast<WORD>(DialogUnitsY(ClientHeight)));
        Word(0); // no menu
        Word(0); // the standard dialog class
        Text(FormCaption);
        Word(FontPoints);
        Text(FontName);
        for (const Control &c : Controls)
            Item(c);
    }

    const DLGTEMPLATE *Get() const { return reinterpret_cast<const DLGTEMPLATE *>(FWords.data()); }

private:
    void Word(WORD w) { FWords.push_back(w); }
    void DWords(DWORD a, DWORD b)
    {
        Word(LOWORD(a));
        Word(HIWORD(a));
        Word(LOWORD(b));
        Word(HIWORD(b));
    }
    // The texts of the form are plain ASCII.
    void Text(const char *s)
    {
        while (*s)
            Word(static_cast<unsigned char>(*s++));
        Word(0);
    }
    void Item(const Control &c)
    {
        while (FWords.size() % 2 != 0)
            Word(0);
        DWords(WS_CHILD | WS_VISIBLE | c.Style, 0);
        Word(static_cast<WORD>(DialogUnitsX(c.Left)));
        Word(static_cast<WORD>(DialogUnitsY(c.Top)));
        Word(static_cast<WORD>(DialogUnitsX(c.Width)));
        Word(static_cast<WORD>(DialogUnitsY(c.Height > 0 ? c.Height : 13)));
        Word(c.Id);
        Word(0xFFFF);
        Word(c.Class);
        Text(c.Text);
        Word(0); // no creation data
    }

    // std::vector's storage is aligned for far more than the 32 bits needed.
    std::vector<WORD> FWords;
};

// The module that holds this code: the DLL, or the program it is linked into.
HINSTANCE ThisModule()
{
    static const char Anchor = 0;
    HMODULE module = nullptr;
    if (!::GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                                  GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                              &Anchor, &module))
        return ::GetModuleHandleA(nullptr);
    return module;
}

class TRenumberForm {
public:
    PointNameAnswer ShowModal()
    {
        DialogTemplate form;
        INT_PTR result =
            ::DialogBoxIndirectParamA(ThisModule(), form.Get(), ::GetActiveWindow(),
                                      &TRenumberForm::DialogProc, reinterpret_cast<LPARAM>(this));
        if (result != IDOK)
            return PointNameAnswer::Cancel;
        return FUseAlphaNames ? PointNameAnswer::KeepNames : PointNameAnswer::Renumber;
    }

private:
    static INT_PTR CALLBACK DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (message == WM_INITDIALOG)
            ::SetWindowLongPtrA(window, DWLP_USER, lParam);
        auto *self = reinterpret_cast<TRenumberForm *>(::GetWindowLongPtrA(window, DWLP_USER));
        if (!self)
            return FALSE;
        switch (message) {
        case WM_INITDIALOG:
            self->FHandle = window;
            self->FormCreate();
            return TRUE; // focus to the first control in tab order, OKBtn
        case WM_SHOWWINDOW:
            if (wParam)
                ::PostMessageA(window, FormShowMessage, 0, 0);
            return FALSE;
        case FormShowMessage: self->FormShow(); return TRUE;
        case WM_COMMAND:
            if (HIWORD(wParam) != BN_CLICKED)
                return FALSE;
            if (LOWORD(wParam) == OKBtnId) {
                self->FUseAlphaNames =
                    ::IsDlgButtonChecked(window, UseAlphaNamesRadioBtnId) == BST_CHECKED;
                ::EndDialog(window, IDOK);
                return TRUE;
            }
            if (LOWORD(wParam) == CancelBtnId) {
                ::EndDialog(window, IDCANCEL);
                return TRUE;
            }
            return FALSE;
        default: return FALSE;
        }
    }

    // Keeping the names is the answer the form starts with.
    void FormCreate()
    {
        LayOut();
        ::CheckRadioButton(FHandle, UseAlphaNamesRadioBtnId, RenumberRadioBtnId,
                           UseAlphaNamesRadioBtnId);
    }

    // In front of the windows of the program that loaded us, which may have
    // none of its own.
    void FormShow() { ::SetForegroundWindow(FHandle); }

    void LayOut()
    {
        HDC screen = ::GetDC(nullptr);
        int ppi = screen ? ::GetDeviceCaps(screen, LOGPIXELSY) : DesignPixelsPerInch;
        if (screen)
            ::ReleaseDC(nullptr, screen);
        if (ppi <= 0)
            ppi = DesignPixelsPerInch;
        auto scale = [ppi](int v) { return ::MulDiv(v, ppi, DesignPixelsPerInch); };

        for (const Control &c : Controls) {
            HWND item = ::GetDlgItem(FHandle, c.Id);
            if (!item)
                continue;
            int width = scale(c.Width), height = scale(c.Height);
            if (c.Width == 0) {
                SIZE extent = TextExtent(item, c.Text);
                width = extent.cx;
                height = extent.cy;
            }
            ::MoveWindow(item, scale(c.Left), scale(c.Top), width, height, FALSE);
        }

        RECT frame{0, 0, scale(ClientWidth), scale(ClientHeight)};
        ::AdjustWindowRectEx(&frame, static_cast<DWORD>(::GetWindowLongPtrA(FHandle, GWL_STYLE)),
                             FALSE, static_cast<DWORD>(::GetWindowLongPtrA(FHandle, GWL_EXSTYLE)));
        int width = frame.right - frame.left, height = frame.bottom - frame.top;
        // Centred on the screen, as the form asks, not on a host window.
        int left = (::GetSystemMetrics(SM_CXSCREEN) - width) / 2;
        int top = (::GetSystemMetrics(SM_CYSCREEN) - height) / 2;
        ::SetWindowPos(FHandle, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    }

    // The size of a label's text in the dialog's font.
    static SIZE TextExtent(HWND item, const char *text)
    {
        SIZE extent{0, 0};
        HDC dc = ::GetDC(item);
        if (!dc)
            return extent;
        HFONT font = reinterpret_cast<HFONT>(::SendMessageA(item, WM_GETFONT, 0, 0));
        HGDIOBJ old = font ? ::SelectObject(dc, font) : nullptr;
        ::GetTextExtentPoint32A(dc, text, lstrlenA(text), &extent);
        if (old)
            ::SelectObject(dc, old);
        ::ReleaseDC(item, dc);
        return extent;
    }

    HWND FHandle = nullptr;
    bool FUseAlphaNames = true;
};

} // namespace

PointNameAnswer ShowRenumberForm()
{
    TRenumberForm RenumberForm;
    return RenumberForm.ShowModal();
}

} // namespace rawbridge::platform
