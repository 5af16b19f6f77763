#include <gtest/gtest.h>

#include <dlfcn.h>

#include <filesystem>
#include <memory>
#include <string>

#include "rawbridge.h"

// The version has one source, the project's version in CMake: the header's
// macros, RawbridgeVersion() of the shared library that hosts load and the
// library's file name must all say it.
TEST(Version, HeaderLibraryAndBuildAgree)
{
    const std::string composed = std::to_string(RAWBRIDGE_VERSION_MAJOR) + "." +
                                 std::to_string(RAWBRIDGE_VERSION_MINOR) + "." +
                                 std::to_string(RAWBRIDGE_VERSION_PATCH);
    EXPECT_EQ(composed, RAWBRIDGE_VERSION_STRING);
    EXPECT_EQ(std::string(RAWBRIDGE_VERSION_STRING), RAWBRIDGE_PROJECT_VERSION);
    EXPECT_STREQ(RawbridgeVersion(), RAWBRIDGE_VERSION_STRING);

    // What a host finds by name in the library it loaded.
    std::unique_ptr<void, int (*)(void *)> library(dlopen(RAWBRIDGE_SHARED_LIBRARY, RTLD_NOW),
                                                   &dlclose);
    ASSERT_TRUE(library) << dlerror();
    auto version =
        reinterpret_cast<const char *(*)(void)>(dlsym(library.get(), "RawbridgeVersion"));
    ASSERT_TRUE(version) << dlerror();
    EXPECT_STREQ(version(), RAWBRIDGE_VERSION_STRING);

    // The library's file is librawbridge.so.MAJOR.MINOR.PATCH.
    EXPECT_EQ(std::filesystem::path(RAWBRIDGE_SHARED_LIBRARY).filename(),
              "librawbridge.so." + composed);
}
