/*
 * Converts raw jobs through the library's exported function and judges the output, both as XML and
 * against stored text. Raw text is first written to a temporary job file, then takes the same path
 * as a file on disk. Each conversion fixes the time zone and schema host before the export runs,
 * so the caller's environment does not reach the bytes compared.
 */
#include "fieldledger/fieldledger_golden.h"

#include <sys/wait.h>

#include <cstdlib>
#include <ctime>

#include "rawbridge.h"
#include "support/test_support.h"

namespace rawbridge::test {

ScopedTimeZone::ScopedTimeZone(const std::string &tz) : FTz(std::in_place, "TZ", tz)
{
    ::tzset();
}

ScopedTimeZone::~ScopedTimeZone()
{
    // Members are destroyed only after this body ends, so without the explicit reset tzset would
    // read the temporary TZ again.
    FTz.reset();
    ::tzset();
}

namespace {

bool HaveXmllint()
{
    return std::system("command -v xmllint >/dev/null 2>&1") == 0;
}

} // namespace

::testing::AssertionResult WellFormedXmlFile(const std::string &path)
{
    if (!HaveXmllint())
        return ::testing::AssertionFailure()
               << "xmllint is missing: install libxml2-utils (scripts/test.sh does)";
    std::string command = "xmllint --noout '" + path + "' 2>&1";
    std::FILE *pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return ::testing::AssertionFailure() << "cannot run xmllint";
    std::string messages;
    char buffer[512];
    // Reads to end of file before pclose, so long output cannot block xmllint on a full pipe.
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
        messages.append(buffer, n);
    int status = ::pclose(pipe);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << path << " is not well-formed XML:\n" << messages;
}

::testing::AssertionResult WellFormedXml(std::string_view bytes)
{
    TempDir dir;
    std::string path = dir.File("document.xml");
    WriteFile(path, bytes);
    return WellFormedXmlFile(path);
}

std::string ConvertToFieldLedger(const std::string &rawPath, int productVersion)
{
    ScopedTimeZone zone(GoldenTimeZone);
    ScopedEnv host("RAWBRIDGE_SCHEMA_HOST", std::nullopt);
    TempDir dir;
    std::string out = dir.File("job.xml");
    // A failed expectation does not stop the function, so the XML check and the read still run.
    EXPECT_EQ(NikonToFieldLedgerFile(rawPath.c_str(), out.c_str(), productVersion), -1)
        << rawPath << " (" << RawbridgeLastError() << ")";
    EXPECT_TRUE(WellFormedXmlFile(out));
    return ReadFile(out);
}

std::string ConvertRawToFieldLedger(std::string_view raw, int productVersion)
{
    TempDir dir;
    WriteFile(dir.File("job.raw"), ToCrLf(raw));
    return ConvertToFieldLedger(dir.File("job.raw"), productVersion);
}

void ExpectFieldLedgerGolden(const std::string &name, int productVersion)
{
    std::string base = TestDataPath("fieldledger/data/" + name);
    std::string expectedPath = base + "." + std::to_string(productVersion) + ".xml";
    SCOPED_TRACE(expectedPath);
    // The stored file is parsed too, so a malformed golden fails even when the output matches it.
    EXPECT_TRUE(WellFormedXmlFile(expectedPath));
    EXPECT_TRUE(
        SameText(ConvertToFieldLedger(base + ".raw", productVersion), ReadFile(expectedPath)));
}

} // namespace rawbridge::test
