// Golden files kept side by side: <name>.raw and the <name>.dc it converts to
// in tests/nikon/data/, <name>.raw and <name>.kel in tests/nikon/data/kel/,
// compared byte for byte.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "nikon/dc_golden.h"
#include "support/same_text.h"
#include "support/test_support.h"

namespace rawbridge::test::golden {

using rawbridge::test::CrLfLines;
using rawbridge::test::SameText;

inline void ExpectGolden(const std::string &name)
{
    SCOPED_TRACE(name);
    std::string expected = ReadFile(TestDataPath("nikon/data/" + name + ".dc"));
    EXPECT_TRUE(SameText(ConvertFileToDc(TestDataPath("nikon/data/" + name + ".raw")), expected));
}

inline void ExpectKelGolden(const std::string &name)
{
    SCOPED_TRACE(name);
    std::string expected = ReadFile(TestDataPath("nikon/data/kel/" + name + ".kel"));
    EXPECT_TRUE(
        SameText(ConvertFileToKel(TestDataPath("nikon/data/kel/" + name + ".raw")), expected));
}

} // namespace rawbridge::test::golden
