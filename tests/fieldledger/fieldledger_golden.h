// Golden FieldLedger files and the XML parser check.
//
// Convention (a Windows harness finds and reproduces these by name):
// - tests/fieldledger/data/<name>.raw is a Nikon raw job; its expected output
//   for product version V is tests/fieldledger/data/<name>.<V>.xml (for
//   example header_only.1100.xml, header_only.1130.xml), the bytes that
//   NikonToFieldLedgerFile(<name>.raw, out, V) writes.
// - Every raw job of a golden states its date and time on its "<JOB> ...
//   Created dd-Mmm-yyyy hh:mm:ss" header line, so no byte depends on today.
// - The golden conversions run with TZ=UTC0 (ConvertToFieldLedger sets it),
//   so the TimeZone block of the 4.0 goldens (product version 1130) reads
//   <ZoneName>UTC</ZoneName> and <HoursToUTC>0.0</HoursToUTC>. No other byte
//   depends on the zone, the date or the time of the run. A Windows harness
//   runs them in a zone of bias 0 without daylight saving (under Wine:
//   TZ=UTC) and, in the expected file only, replaces the text of ZoneName by
//   the standard name that its system gives that zone before comparing
//   (Wine with TZ=UTC says "Greenwich Standard Time"). The time zone tests
//   set TZ values of their own.
// - RAWBRIDGE_SCHEMA_HOST is unset (schemas.fieldledger.org), and the
//   8-bit text is Windows-1252 (RAWBRIDGE_CODEPAGE unset; on Windows an
//   ANSI code page of 1252).
// - Expected files end every line in CR LF, as the output does.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/environment.h"
#include "support/same_text.h"

namespace rawbridge::test {

// Sets TZ for the life of the object and makes the C library read it, also
// when the old value is put back.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const std::string &tz);
    ~ScopedTimeZone();

private:
    std::optional<ScopedEnv> FTz;
};

// The time zone of every golden conversion.
inline constexpr const char *GoldenTimeZone = "UTC0";

// Converts rawPath through the export with TZ=UTC0 and the schema host
// unset; returns the bytes written, and checks them with the XML parser.
// Fails the test when the export does not give -1.
std::string ConvertToFieldLedger(const std::string &rawPath, int productVersion);
// The same for raw text given with LF line ends (written with CR LF).
std::string ConvertRawToFieldLedger(std::string_view raw, int productVersion);

// data/<name>.raw against data/<name>.<productVersion>.xml, byte for byte.
void ExpectFieldLedgerGolden(const std::string &name, int productVersion);

// xmllint --noout on the file: success when it is well-formed XML. Fails,
// saying why, when xmllint is missing (scripts/test.sh installs it).
::testing::AssertionResult WellFormedXmlFile(const std::string &path);
::testing::AssertionResult WellFormedXml(std::string_view bytes);

} // namespace rawbridge::test
