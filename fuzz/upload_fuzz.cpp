// libFuzzer target: any bytes as a DC file, converted to a point upload file
// through the export. The point name dialog answers from the first byte
// (cancel, keep the names, renumber). An upload file exists only after
// success, and then holds whole CR LF lines.
#include "rawbridge.h"
#include "scratch_files.h"

namespace {

int Answer = 1;

void IgnoreErrorBox(const char *, void *) {}

int AnswerPointNames(void *)
{
    return Answer;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    RawbridgeSetDialogs(&IgnoreErrorBox, nullptr, &AnswerPointNames, nullptr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using rawbridge::fuzz::Finding;
    static const rawbridge::fuzz::ScratchFiles files;
    Answer = size ? data[0] % 3 : 1; // 0 cancel, 1 keep names, 2 renumber
    files.Prepare(data, size);
    short result = DCFileToNikon(files.Input.c_str(), files.Output.c_str());
    if (result == 0 && Answer != 0)
        Finding("the conversion failed without a cancel");
    if (result != 1) {
        if (result != 0 && result != 2)
            Finding("a result other than 0, 1 or 2");
        if (files.OutputExists())
            Finding("an upload file after a failed conversion");
        return 0;
    }
    std::string text = files.ReadOutput();
    if (text.size() < 2 || text.compare(text.size() - 2, 2, "\r\n") != 0)
        Finding("the upload file does not end in CR LF");
    for (size_t i = 0; i < text.size(); ++i)
        if ((text[i] == '\n') != (i > 0 && text[i - 1] == '\r'))
            Finding("a line end other than CR LF in the upload file");
    return 0;
}
