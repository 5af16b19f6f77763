// Real field files: each converts in both file versions to well-formed XML.
#include <gtest/gtest.h>

#include <string>

#include "fieldledger/fieldledger_golden.h"
#include "support/environment.h"
#include "support/test_support.h"

namespace rawbridge::test {
namespace {

TEST(FieldLedgerCorpus, EveryFileConvertsToWellFormedXmlInBothVersions)
{
    std::vector<std::string> files = CorpusNikonFiles();
    if (files.empty())
        GTEST_SKIP() << "no corpus beside the repository (../shared/corpus/nikon)";
    RegistryFiles registry;
    for (const std::string &file : files) {
        for (int version : {1100, 1130}) {
            SCOPED_TRACE(file + " as " + std::to_string(version));
            // ConvertToFieldLedger checks the result and the XML.
            std::string xml = ConvertToFieldLedger(file, version);
            ASSERT_GE(xml.size(), 12u);
            EXPECT_EQ(xml.substr(xml.size() - 12), "</JOBFile>\r\n");
        }
    }
}

} // namespace
} // namespace rawbridge::test
