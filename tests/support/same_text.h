// Comparing whole output texts whose lines end in CR LF, with a failure that
// names the first line that differs.
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace rawbridge::test {

// The lines of a text whose lines end in CR LF.
inline std::vector<std::string> CrLfLines(const std::string &text)
{
    std::vector<std::string> lines;
    std::size_t from = 0;
    while (from < text.size()) {
        std::size_t end = text.find("\r\n", from);
        if (end == std::string::npos) {
            lines.push_back(text.substr(from));
            break;
        }
        lines.push_back(text.substr(from, end - from));
        from = end + 2;
    }
    return lines;
}

// Equal texts, or a failure naming the first line that differs.
inline ::testing::AssertionResult SameText(const std::string &actual, const std::string &expected)
{
    if (actual == expected)
        return ::testing::AssertionSuccess();
    std::vector<std::string> a = CrLfLines(actual), e = CrLfLines(expected);
    std::size_t i = 0;
    while (i < a.size() && i < e.size() && a[i] == e[i])
        ++i;
    std::ostringstream m;
    m << "first difference at line " << i + 1 << "\n  actual:   ["
      << (i < a.size() ? a[i] : "<end>") << "]\n  expected: [" << (i < e.size() ? e[i] : "<end>")
      << "]";
    return ::testing::AssertionFailure() << m.str();
}

} // namespace rawbridge::test
