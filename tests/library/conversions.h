// The conversions of the library as a host calls them, for the suites that
// run every conversion alike (bad input, file-system faults, load), and the
// host's dialogs, recorded.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "rawbridge.h"

namespace rawbridge::test {

struct Conversion {
    const char *Name;
    std::function<int(const char *input, const char *output)> Run;
    int Success;      // the result of a conversion that wrote its file
    bool FromDc;      // reads a DC file (the upload), not a Nikon raw file
    bool ShowsBox;    // shows "Error creating output file" when the file cannot be made
    bool WritesLines; // CR LF text lines (not the XML document)
};

inline const std::vector<Conversion> &AllConversions()
{
    static const std::vector<Conversion> conversions = {
        {"dc", &NikonToDCFile, -1, false, true, true},
        {"kel", &NikonToKELFile, -1, false, true, true},
        {"fieldledger 1100",
         [](const char *in, const char *out) { return NikonToFieldLedgerFile(in, out, 1100); }, -1,
         false, true, false},
        {"fieldledger 1130",
         [](const char *in, const char *out) { return NikonToFieldLedgerFile(in, out, 1130); }, -1,
         false, true, false},
        {"upload", [](const char *in, const char *out) { return int(DCFileToNikon(in, out)); }, 1,
         true, false, true},
    };
    return conversions;
}

// Records the error boxes; the save dialog cancels, the point name dialog
// keeps the names.
class RecordedDialogs {
public:
    RecordedDialogs() { RawbridgeSetDialogs(&ErrorBox, &Cancel, &KeepNames, this); }
    ~RecordedDialogs() { RawbridgeSetDialogs(nullptr, nullptr, nullptr, nullptr); }
    RecordedDialogs(const RecordedDialogs &) = delete;
    RecordedDialogs &operator=(const RecordedDialogs &) = delete;

    std::vector<std::string> ErrorBoxes;

private:
    static void RAWBRIDGE_CALL ErrorBox(const char *text, void *context)
    {
        static_cast<RecordedDialogs *>(context)->ErrorBoxes.push_back(text);
    }
    static int RAWBRIDGE_CALL Cancel(const RawbridgeSaveRequest *, char *, unsigned, void *)
    {
        return 0;
    }
    static int RAWBRIDGE_CALL KeepNames(void *) { return 1; }
};

} // namespace rawbridge::test
