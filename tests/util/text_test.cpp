#include <gtest/gtest.h>

#include <random>

#include "platform/codepage.h"
#include "util/text.h"

using namespace rawbridge;

namespace {

// Selects a code page for one test and goes back to the system's choice.
struct CodePage {
    explicit CodePage(int page) { platform::SelectCodePage(page); }
    ~CodePage() { platform::SelectCodePage(0); }
};

// In Shift-JIS: "A" then the double-byte character 0x88 0x9F.
const std::string SingleThenDouble = "A\x88\x9F";

} // namespace

TEST(PadRight, CutsOrFillsToExactlyTheWidth)
{
    CodePage page(1252);
    struct Case {
        const char *text;
        unsigned char width;
        const char *right, *left;
    } cases[] = {
        {"ABC", 5, "ABC  ", "  ABC"}, {"ABCDEFG", 4, "ABCD", "ABCD"},
        {"ABC", 3, "ABC", "ABC"},     {"ABC", 0, "", ""},
        {"", 2, "  ", "  "},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(PadRight(c.text, c.width), c.right) << c.text << " " << int(c.width);
        EXPECT_EQ(PadLeft(c.text, c.width), c.left) << c.text << " " << int(c.width);
    }
    EXPECT_EQ(PadRight(std::string(300, 'x'), 255).size(), 255u);
}

TEST(TruncateMbcs, LeavesTheTextAloneWhenNothingIsCut)
{
    CodePage page(1252);
    EXPECT_EQ(TruncateMbcs("ABCDE", -1), "ABCDE");
    EXPECT_EQ(TruncateMbcs("ABCDE", 5), "ABCDE");
    EXPECT_EQ(TruncateMbcs("ABCDE", 9), "ABCDE");
    EXPECT_EQ(TruncateMbcs("ABCDE", 0), "");
    EXPECT_EQ(TruncateMbcs("ABCDE", 2), "AB");
    // Windows-1252 has no double-byte characters: every byte counts alone.
    EXPECT_EQ(TruncateMbcs(SingleThenDouble, 2), "A\x88");
}

TEST(TruncateMbcs, NeverSplitsADoubleByteCharacter)
{
    CodePage page(932);
    const std::string doubleThenSingle = "\x88\x9F"
                                         "A";
    // The trail byte 0x5C is a backslash when read alone.
    const std::string backslashTrail = "\x95\x5C\x95\x5C";
    struct Case {
        std::string text;
        int n;
        std::string cut;
    } cases[] = {
        {SingleThenDouble, 2, "A"},      {SingleThenDouble, 3, SingleThenDouble},
        {SingleThenDouble, 1, "A"},      {doubleThenSingle, 2, "\x88\x9F"},
        {doubleThenSingle, 1, ""},       {backslashTrail, 3, "\x95\x5C"},
        {"\xB1\xB2\xB3", 2, "\xB1\xB2"}, // half-width katakana are single bytes
    };
    for (const auto &c : cases)
        EXPECT_EQ(TruncateMbcs(c.text, c.n), c.cut) << c.n;
    // The byte freed by the cut is filled, so fields keep their width.
    EXPECT_EQ(PadRight(SingleThenDouble, 2), "A ");
    EXPECT_EQ(PadLeft(SingleThenDouble, 2), " A");
}

TEST(TrimSpaces, RemovesBlanksOnly)
{
    EXPECT_EQ(TrimSpaces("   "), "");
    EXPECT_EQ(TrimSpaces("  a b  "), "a b");
    EXPECT_EQ(TrimSpaces("\t a \t"), "\t a \t");
    EXPECT_EQ(TrimSpacesLeft("  a  "), "a  ");
    EXPECT_EQ(TrimSpacesRight("  a  "), "  a");
}

TEST(ZeroPad, FillsInFrontAndNeverShortens)
{
    EXPECT_EQ(ZeroPad("7", 3), "007");
    EXPECT_EQ(ZeroPad("1234", 3), "1234");
    EXPECT_EQ(ZeroPad("", 2), "00");
    EXPECT_EQ(ZeroPad("5", -1), "5");
}

TEST(UpperStr, UpperCasesAccentedLettersOfWindows1252)
{
    CodePage page(1252);
    // à é î õ ü ÿ œ š ž become À É Î Õ Ü Ÿ Œ Š Ž; ß, ÷ and µ have no capital here.
    EXPECT_EQ(UpperStr("abc \xE0\xE9\xEE\xF5\xFC\xFF\x9C\x9A\x9E \xDF\xF7\xB5"),
              "ABC \xC0\xC9\xCE\xD5\xDC\x9F\x8C\x8A\x8E \xDF\xF7\xB5");
    EXPECT_EQ(UpperAscii("ab\xE0"), "AB\xE0");
}

TEST(UpperStr, LeavesTrailBytesOfDoubleByteCharactersAlone)
{
    CodePage page(932);
    // 0x82 0x61 is one character whose trail byte reads as "a" on its own.
    EXPECT_EQ(UpperStr("x\x82\x61y"), "X\x82\x61Y");
}

// The label search without an upper-cased copy finds what the copy would.
TEST(ContainsUpper, AgreesWithSearchingTheUpperCasedText)
{
    const char *const parts[] = {
        "STD DEV OF COORDS", "CO,O/S MSR", "START", "T-P CORRECTION", "RE", "A", ",", ""};
    const char alphabet[] = "stdDEVofCO,/ :-rR";
    std::mt19937 random(7);
    std::uniform_int_distribution<std::size_t> length(0, 24), letter(0, sizeof alphabet - 2);
    for (int i = 0; i < 20000; ++i) {
        std::string text;
        for (std::size_t n = length(random); n > 0; --n)
            text += alphabet[letter(random)];
        if (i % 5 == 0)
            text.insert(text.size() / 2, i % 2 ? "std dev of coords" : "Co,o/s Msr");
        for (const char *part : parts)
            EXPECT_EQ(ContainsUpper(text, part), Contains(UpperAscii(text), part))
                << text << " / " << part;
    }
}

// The place of a label in the upper-cased text, found in the text itself.
TEST(FindUpper, FindsWhereTheUpperCasedTextHoldsThePart)
{
    const char *const texts[] = {"SO DELTAS PT: A1", "so deltas pt:a1", "Pt", "xpT:PT:", "", "PT:"};
    for (const char *text : texts)
        EXPECT_EQ(FindUpper(text, "PT:"), UpperAscii(text).find("PT:")) << text;
    EXPECT_EQ(FindUpper("abc", ""), 0u);
}
