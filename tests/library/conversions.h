// The conversions of the library as a host calls them, for the suites that
// run every conversion alike (bad input, file-system faults, load, the
// failure reasons), and the host's dialogs, recorded.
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

// The host's dialogs: error boxes are recorded, the save dialog runs a hook,
// if any, and confirms Choose (cancels when it is empty), and the point name
// question gets Answer.
class HostDialogs {
public:
    HostDialogs() { RawbridgeSetDialogs(&ErrorBox, &SaveDialog, &PointName, this); }
    ~HostDialogs() { RawbridgeSetDialogs(nullptr, nullptr, nullptr, nullptr); }
    HostDialogs(const HostDialogs &) = delete;
    HostDialogs &operator=(const HostDialogs &) = delete;

    std::vector<std::string> ErrorBoxes;
    int Answer = 1;
    std::function<void()> WhileSaveOpen;
    std::string Choose;

private:
    static void RAWBRIDGE_CALL ErrorBox(const char *text, void *context)
    {
        static_cast<HostDialogs *>(context)->ErrorBoxes.push_back(text);
    }
    static int RAWBRIDGE_CALL SaveDialog(const RawbridgeSaveRequest *, char *chosen, unsigned size,
                                         void *context)
    {
        auto *self = static_cast<HostDialogs *>(context);
        if (self->WhileSaveOpen)
            self->WhileSaveOpen();
        if (self->Choose.empty() || self->Choose.size() >= size)
            return 0;
        self->Choose.copy(chosen, self->Choose.size());
        chosen[self->Choose.size()] = '\0';
        return 1;
    }
    static int RAWBRIDGE_CALL PointName(void *context)
    {
        return static_cast<HostDialogs *>(context)->Answer;
    }
};

} // namespace rawbridge::test
