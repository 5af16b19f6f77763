// The exported functions. Each copies its names, runs one conversion inside
// an error guard and a floating-point guard and reports by its result code.
#include "rawbridge.h"

#include <exception>
#include <new>
#include <string>

#include "conversion/driver.h"
#include "formats/format_table.h"
#include "formats/upload/dc_to_nikon.h"
#include "library/export_lock.h"
#include "library/floating_point_guard.h"
#include "platform/dialogs.h"
#include "util/failure_reason.h"

using namespace rawbridge;

namespace {

std::string NameOf(const char *s)
{
    return s ? std::string(s) : std::string();
}

// Inside a handler: notes why the exception being handled ended the call,
// and gives the result of a failed call.
int FailedByException()
{
    try {
        throw;
    } catch (const std::bad_alloc &) {
        SetFailureReason("out of memory");
    } catch (const std::exception &e) {
        SetFailureReason(e.what());
    } catch (...) {
        SetFailureReason("the conversion failed");
    }
    return 0;
}

// One export call: the floating-point guard, the reason of a failure, one
// conversion at a time, and no exception reaching the caller. body gets the
// lock (to release it before host code runs) and the reasons (to mark the
// success) and gives the result.
template <typename Body> int GuardedCall(Body body)
{
    FloatingPointGuard fpu;
    FailureScope reasons;
    try {
        ExportLock lock;
        if (!lock.Acquired()) {
            SetFailureReason("another conversion is running on this thread");
            return 0;
        }
        return body(lock, reasons);
    } catch (...) {
        return FailedByException();
    }
}

int RunNikonExport(const char *inputFile, const char *outputFile, const FormatRow &format,
                   int version)
{
    return GuardedCall([&](ExportLock &lock, FailureScope &reasons) {
        RunState run;
        run.InputFileName = NameOf(inputFile);
        run.OutputFileName = NameOf(outputFile);
        bool ok = ConvertNikonFile(run, format, version);
        lock.Release();
        {
            FloatingPointGuard::HostCode host;
            platform::ProcessPendingMessages();
        }
        if (!ok) {
            SetFailureReason("the conversion failed");
            return 0;
        }
        reasons.Succeeded();
        return -1;
    });
}

struct HostDialogs {
    RawbridgeErrorBoxFn ErrorBox;
    RawbridgeSaveDialogFn SaveDialog;
    RawbridgePointNameDialogFn PointNameDialog;
    void *Context;
};

HostDialogs Host{};

short RunUploadExport(const char *inputFile, const char *outputFile)
{
    return static_cast<short>(GuardedCall([&](ExportLock &, FailureScope &reasons) {
        int count = ConvertDCToNikon(NameOf(inputFile), NameOf(outputFile));
        if (count < 0) {
            SetFailureReason("the conversion failed");
            return 0;
        }
        if (count == 0) {
            SetFailureReason("no usable point in the DC file");
            return 2;
        }
        reasons.Succeeded();
        return 1;
    }));
}

// The host's handlers are the host's code: they run under its own
// floating-point state.
void ErrorBoxBridge(const char *text, void *)
{
    FloatingPointGuard::HostCode host;
    Host.ErrorBox(text, Host.Context);
}

int SaveDialogBridge(const platform::SaveRequest &request, std::string &chosen, void *)
{
    RawbridgeSaveRequest r{request.Title.c_str(), request.Filter.c_str(),
                           request.DefaultExt.c_str(), request.ProposedName.c_str(),
                           request.InitialDir.c_str()};
    char buf[4096] = {0};
    FloatingPointGuard::HostCode host;
    int answer = Host.SaveDialog(&r, buf, sizeof buf, Host.Context);
    buf[sizeof buf - 1] = '\0';
    if (answer == 1)
        chosen = buf;
    return answer;
}

int PointNameBridge(void *)
{
    FloatingPointGuard::HostCode host;
    return Host.PointNameDialog(Host.Context);
}

} // namespace

extern "C" {

int RAWBRIDGE_CALL NikonToDCFile(const char *inputFile, const char *outputFile)
{
    const FormatRow &dc = FormatOf(FormatId::Dc);
    return RunNikonExport(inputFile, outputFile, dc, dc.Version);
}

int RAWBRIDGE_CALL NikonToKELFile(const char *inputFile, const char *outputFile)
{
    const FormatRow &kel = FormatOf(FormatId::Kel);
    return RunNikonExport(inputFile, outputFile, kel, kel.Version);
}

int RAWBRIDGE_CALL NikonToFieldLedgerFile(const char *inputFile, const char *outputFile,
                                          int version)
{
    return RunNikonExport(inputFile, outputFile, FormatOf(FormatId::FieldLedger), version);
}

short RAWBRIDGE_CALL DCFileToNikon(const char *inputFile, const char *outputFile)
{
    return RunUploadExport(inputFile, outputFile);
}

int RAWBRIDGE_CALL RawbridgeConvert(const char *inputFile, const char *outputFile,
                                    const char *formatName)
{
    const FormatRow *row = FindFormat(NameOf(formatName));
    if (!row) {
        FloatingPointGuard fpu;
        FailureScope reasons;
        SetFailureReason("unknown format '" + NameOf(formatName) +
                         "' (rawbridge --formats lists them)");
        return 0;
    }
    if (!row->ReadsNikon)
        return RunUploadExport(inputFile, outputFile) == 1 ? -1 : 0;
    return RunNikonExport(inputFile, outputFile, *row, row->Version);
}

void RAWBRIDGE_CALL RawbridgeSetDialogs(RawbridgeErrorBoxFn errorBox,
                                        RawbridgeSaveDialogFn saveDialog,
                                        RawbridgePointNameDialogFn pointNameDialog, void *context)
{
    // Installed under the conversion lock, so a running conversion never
    // sees half of a new set. Nothing may escape to a C caller.
    FloatingPointGuard fpu;
    try {
        ExportLock lock;
        Host = HostDialogs{errorBox, saveDialog, pointNameDialog, context};
        platform::DialogHooks hooks;
        hooks.ErrorBox = errorBox ? &ErrorBoxBridge : nullptr;
        hooks.SaveDialog = saveDialog ? &SaveDialogBridge : nullptr;
        hooks.PointNameDialog = pointNameDialog ? &PointNameBridge : nullptr;
        hooks.Context = context;
        platform::InstallDialogHooks(hooks);
    } catch (...) {
    }
}

const char *RAWBRIDGE_CALL RawbridgeLastError(void)
{
    FloatingPointGuard fpu;
    return LastFailureReason().c_str();
}

const char *RAWBRIDGE_CALL RawbridgeVersion(void)
{
    return RAWBRIDGE_VERSION_STRING;
}

} // extern "C"
