// libFuzzer target: any bytes as a Nikon raw file, converted to a FieldLedger
// job file through the export, in the file version that FIELDLEDGER_VERSION
// (the caller's product version) selects. A successful conversion must leave
// a well-formed XML document with the JOBFile root; libxml2 judges it.
#include <libxml/parser.h>
#include <libxml/tree.h>

#include "rawbridge.h"
#include "scratch_files.h"
#include "util/lines.h"

#ifndef FIELDLEDGER_VERSION
#error "FIELDLEDGER_VERSION names the product version (1100 or 1130)"
#endif

namespace {

void IgnoreErrorBox(const char *, void *) {}

void QuietXmlErrors(void *, const char *, ...) {}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    xmlInitParser();
    xmlSetGenericErrorFunc(nullptr, &QuietXmlErrors);
    RawbridgeSetDialogs(&IgnoreErrorBox, nullptr, nullptr, nullptr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using rawbridge::fuzz::Finding;
    static const rawbridge::fuzz::ScratchFiles files;
    files.Prepare(data, size);
    int result =
        NikonToFieldLedgerFile(files.Input.c_str(), files.Output.c_str(), FIELDLEDGER_VERSION);
    bool hasLines = !rawbridge::SplitLines({reinterpret_cast<const char *>(data), size}).empty();
    if (result != -1) {
        if (hasLines)
            Finding("a raw file with lines did not convert");
        if (files.OutputExists())
            Finding("a failed conversion left an output file");
        return 0;
    }
    std::string xml = files.ReadOutput();
    if (xml.empty())
        Finding("the FieldLedger file is empty");
    xmlDocPtr doc = xmlReadMemory(xml.data(), static_cast<int>(xml.size()), "job.xml", nullptr,
                                  XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (!doc)
        Finding("the FieldLedger file is not well-formed XML");
    xmlNodePtr root = xmlDocGetRootElement(doc);
    bool jobFile = root && xmlStrcmp(root->name, BAD_CAST "JOBFile") == 0;
    xmlFreeDoc(doc);
    if (!jobFile)
        Finding("the FieldLedger file's root element is not JOBFile");
    return 0;
}
