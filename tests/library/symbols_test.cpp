/*
 * Lists the shared library's dynamic symbols with nm and splits them into functions (type T) and
 * all others; the first set must equal the names below, so a new export has to be added there, and
 * the second must be empty.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <set>
#include <sstream>
#include <string>

// Hosts find the library's functions by name: the shared library must offer
// the functions of the C API and nothing else.
TEST(SharedLibrary, ExportsExactlyTheCApi)
{
    std::string command = std::string("nm -D --defined-only '") + RAWBRIDGE_SHARED_LIBRARY + "'";
    std::unique_ptr<FILE, int (*)(FILE *)> pipe(popen(command.c_str(), "r"), &pclose);
    ASSERT_TRUE(pipe) << command;
    std::string listing;
    char buf[4096];
    while (std::fgets(buf, sizeof buf, pipe.get()))
        listing += buf;
    std::set<std::string> text, other;
    std::istringstream lines(listing);
    std::string address, type, name;
    // Reads three words per symbol. Undefined symbols have no address and would shift the reading,
    // hence --defined-only.
    while (lines >> address >> type >> name)
        (type == "T" ? text : other).insert(name);
    EXPECT_EQ(text,
              (std::set<std::string>{"DCFileToNikon", "NikonToDCFile", "NikonToFieldLedgerFile",
                                     "NikonToKELFile", "RawbridgeConvert", "RawbridgeLastError",
                                     "RawbridgeSetDialogs", "RawbridgeVersion"}))
        << listing;
    EXPECT_TRUE(other.empty()) << listing;
}
