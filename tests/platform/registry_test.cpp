#include <gtest/gtest.h>

#include "platform/codepage.h"
#include "platform/registry.h"
#include "support/environment.h"
#include "util/see_thru_registry.h"

using namespace rawbridge;
using platform::RegistryKeyExists;
using platform::RegistryReadError;
using platform::RegistryReadString;
using platform::RegistryRoot;
using platform::RegistryValueExists;
using rawbridge::test::RegistryFiles;

namespace {

constexpr RegistryRoot User = RegistryRoot::CurrentUser;
constexpr RegistryRoot Machine = RegistryRoot::LocalMachine;

struct CodePage {
    explicit CodePage(int page) { platform::SelectCodePage(page); }
    ~CodePage() { platform::SelectCodePage(0); }
};

// Text as the registry editor saves it: UTF-16LE behind a byte-order mark.
std::string Utf16File(std::u16string_view text)
{
    std::string bytes = "\xFF\xFE";
    for (char16_t u : text) {
        bytes += static_cast<char>(u & 0xFF);
        bytes += static_cast<char>(u >> 8);
    }
    return bytes;
}

const char *const Export = R"(Windows Registry Editor Version 5.00

; exported from the office machine
[HKEY_CURRENT_USER\Software\Corvane\Plotwright\1.6\Paths]
"Project Home Path"="C:\\Jobs\\\"Main\" site"
@="default text"
"Count"=dword:00000010
"Blob"=hex:01,02,03
"Expanded"=hex(2):25,00,41,00,25,00,5c,00,\
  62,00,00,00
"Multi"=hex(7):61,00,00,00,00,00
"Gone"=-

[HKCU\Software\Corvane\Plotwright\1.6\Plotwright\Recent File List]
"File1"="D:\\Bridge"

[-HKEY_CURRENT_USER\Software\Deleted]
"Ignored"="x"

[HKEY_LOCAL_MACHINE\Software\Corvane\Machine Only]
"Value"="from the wrong file"
)";

const char *const PathsKey = "Software\\Corvane\\Plotwright\\1.6\\Paths";

} // namespace

TEST(RegistryFile, ReadsTheEditorsExportFormat)
{
    RegistryFiles files;
    files.WriteUser(test::ToCrLf(Export));
    EXPECT_EQ(RegistryReadString(User, PathsKey, "Project Home Path"), "C:\\Jobs\\\"Main\" site");
    EXPECT_EQ(RegistryReadString(User, PathsKey, ""), "default text");
    EXPECT_EQ(RegistryReadString(User, PathsKey, "Expanded"), "%A%\\b");
    EXPECT_EQ(RegistryReadString(User,
                                 "Software\\Corvane\\Plotwright\\1.6\\Plotwright\\Recent File List",
                                 "File1"),
              "D:\\Bridge");
    // Names of keys and values compare without regard to case; parents of a
    // section exist without a section of their own.
    EXPECT_EQ(RegistryReadString(User, "SOFTWARE\\corvane\\PLOTWRIGHT\\1.6\\paths\\",
                                 "project home PATH"),
              "C:\\Jobs\\\"Main\" site");
    EXPECT_TRUE(RegistryKeyExists(User, "Software\\Corvane"));
    EXPECT_TRUE(RegistryKeyExists(User, ""));
    EXPECT_FALSE(RegistryKeyExists(User, "Software\\Corvane\\Plotwright\\1.7"));
    // Deletions and the sections of the other root are not read.
    EXPECT_FALSE(RegistryValueExists(User, PathsKey, "Gone"));
    EXPECT_FALSE(RegistryKeyExists(User, "Software\\Deleted"));
    EXPECT_FALSE(RegistryKeyExists(User, "Software\\Corvane\\Machine Only"));
    EXPECT_FALSE(RegistryKeyExists(Machine, "Software\\Corvane\\Machine Only"));
    EXPECT_EQ(RegistryReadString(User, PathsKey, "Absent"), std::nullopt);
}

TEST(RegistryFile, ValuesThatAreNotStringsRaiseWhenReadAsStrings)
{
    RegistryFiles files;
    files.WriteUser(Export);
    for (const char *name : {"Count", "Blob", "Multi"}) {
        EXPECT_TRUE(RegistryValueExists(User, PathsKey, name)) << name;
        EXPECT_THROW(RegistryReadString(User, PathsKey, name), RegistryReadError) << name;
    }
}

TEST(RegistryFile, MissingFilesAreEmptyStores)
{
    RegistryFiles files;
    EXPECT_FALSE(RegistryKeyExists(User, PathsKey));
    EXPECT_FALSE(RegistryKeyExists(Machine, PathsKey));
    EXPECT_EQ(RegistryReadString(Machine, PathsKey, "Project Home Path"), std::nullopt);
}

TEST(RegistryFile, EachRootReadsItsOwnFile)
{
    RegistryFiles files;
    files.WriteUser("[HKEY_CURRENT_USER\\Software\\A]\n\"V\"=\"user\"\n");
    files.WriteMachine("REGEDIT4\n\n[HKLM\\Software\\A]\n\"V\"=\"machine\"\n"
                       "[HKEY_CURRENT_USER\\Software\\B]\n");
    EXPECT_EQ(RegistryReadString(User, "Software\\A", "V"), "user");
    EXPECT_EQ(RegistryReadString(Machine, "Software\\A", "V"), "machine");
    EXPECT_FALSE(RegistryKeyExists(Machine, "Software\\B"));
    EXPECT_FALSE(RegistryKeyExists(User, "Software\\B"));
}

TEST(RegistryFile, Utf16TextComesInTheActiveCodePage)
{
    RegistryFiles files;
    files.WriteUser(Utf16File(u"Windows Registry Editor Version 5.00\r\n\r\n"
                              u"[HKEY_CURRENT_USER\\Software\\J\u00F6rg]\r\n"
                              u"\"Folder\"=\"C:\\\\\u00C4rger \u20AC \u4E9C\"\r\n"
                              u"\"Hex\"=hex(2):c4,00,00,00\r\n"));
    {
        CodePage page(1252);
        EXPECT_TRUE(RegistryKeyExists(User, "Software\\J\xF6rg"));
        // The last character is not in Windows-1252.
        EXPECT_EQ(RegistryReadString(User, "Software\\J\xF6rg", "Folder"), "C:\\\xC4rger \x80 ?");
        EXPECT_EQ(RegistryReadString(User, "Software\\J\xF6rg", "Hex"), "\xC4");
    }
    {
        CodePage page(932);
        EXPECT_EQ(RegistryReadString(User, "Software\\J?rg", "Folder"), "C:\\?rger ? \x88\x9F");
    }
}

TEST(RegistryFile, DoubleByteTextKeepsTrailBytesThatLookLikeBackslashes)
{
    CodePage page(932);
    RegistryFiles files;
    // 0x95 0x5C is one character; its trail byte is the code of a backslash.
    files.WriteUser("REGEDIT4\r\n[HKCU\\Software\\\x95\\]\r\n\"\x95\\\"=\"\x95\\\"\r\n"
                    "\"Hex\"=hex(2):95,5c,00\r\n");
    EXPECT_TRUE(RegistryKeyExists(User, "Software\\\x95\\"));
    EXPECT_EQ(RegistryReadString(User, "Software\\\x95\\", "\x95\\"), "\x95\\");
    EXPECT_EQ(RegistryReadString(User, "Software\\\x95\\", "Hex"), "\x95\\");
}

// The see-through behaviour of TSeeThruRegistry over the two files.
class SeeThru : public ::testing::Test {
protected:
    // The values of Software\Office for the user and for the machine; an
    // empty text leaves the key out.
    void Files(const std::string &user, const std::string &machine)
    {
        FFiles.WriteUser(user.empty() ? "" : "[HKEY_CURRENT_USER\\Software\\Office]\r\n" + user);
        FFiles.WriteMachine(
            machine.empty() ? "" : "[HKEY_LOCAL_MACHINE\\Software\\Office]\r\n" + machine);
    }
    TSeeThruRegistry Registry;

private:
    RegistryFiles FFiles;
};

// Which value a read gives, by where the key and the value are.
TEST_F(SeeThru, TheUsersValueElseTheMachines)
{
    struct Case {
        const char *user, *machine, *name, *expected;
    } const cases[] = {
        // The key only of the machine.
        {"", "\"Home\"=\"M:\\\\Jobs\"\r\n", "Home", "M:\\Jobs"},
        {"", "\"Home\"=\"M:\\\\Jobs\"\r\n", "Absent", ""},
        // The key of both, the value only of the machine.
        {"\"Other\"=\"u\"\r\n", "\"Home\"=\"M:\\\\Jobs\"\r\n", "Home", "M:\\Jobs"},
        {"\"Other\"=\"u\"\r\n", "\"Home\"=\"M:\\\\Jobs\"\r\n", "Other", "u"},
        // The value of both: the user's wins.
        {"\"Home\"=\"U:\\\\Mine\"\r\n", "\"Home\"=\"M:\\\\Jobs\"\r\n", "Home", "U:\\Mine"},
        // The key only of the user, the value nowhere.
        {"\"Other\"=\"u\"\r\n", "", "Home", ""},
        // An empty value of the user's is a value.
        {"\"Home\"=\"\"\r\n", "\"Home\"=\"M:\\\\Jobs\"\r\n", "Home", ""},
    };
    for (const Case &c : cases) {
        Files(c.user, c.machine);
        ASSERT_TRUE(Registry.OpenKey("Software\\Office")) << c.user << " / " << c.machine;
        EXPECT_EQ(Registry.ReadString(c.name), c.expected) << c.user << " / " << c.machine;
    }
}

TEST_F(SeeThru, AKeyOfNeitherDoesNotOpenAndReadsEmpty)
{
    Files("\"Home\"=\"U:\\\\Mine\"\r\n", "\"Home\"=\"M:\\\\Jobs\"\r\n");
    EXPECT_FALSE(Registry.OpenKey("Software\\Nowhere"));
    EXPECT_EQ(Registry.ReadString("Home"), "");
}

// Each key opened is looked up anew: a key seen on the machine does not make
// the next one a machine key.
TEST_F(SeeThru, EachKeyIsLookedUpAnew)
{
    Files("\"Home\"=\"U:\\\\Mine\"\r\n",
          "\"Home\"=\"M:\\\\Office\"\r\n"
          "[HKEY_LOCAL_MACHINE\\Software\\MachineOnly]\r\n\"Home\"=\"M:\\\\Jobs\"\r\n");
    ASSERT_TRUE(Registry.OpenKey("Software\\MachineOnly"));
    EXPECT_EQ(Registry.ReadString("Home"), "M:\\Jobs");
    ASSERT_TRUE(Registry.OpenKey("Software\\Office"));
    EXPECT_EQ(Registry.ReadString("Home"), "U:\\Mine");
    EXPECT_FALSE(Registry.OpenKey("Software\\Nowhere"));
    EXPECT_EQ(Registry.ReadString("Home"), "");
}

TEST_F(SeeThru, AValueOfAnotherTypeRaises)
{
    Files("\"Count\"=dword:00000001\r\n", "\"Flag\"=hex:01\r\n\"Count\"=\"1\"\r\n");
    ASSERT_TRUE(Registry.OpenKey("Software\\Office"));
    // The user's value stands, whatever its type.
    EXPECT_THROW(Registry.ReadString("Count"), RegistryReadError);
    EXPECT_THROW(Registry.ReadString("Flag"), RegistryReadError);
}
