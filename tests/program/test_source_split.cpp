// How a program file is cut into the lines the reader sees.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "program/sourceline.h"

namespace {

// One input and the lines expected from it. szName becomes part of the test's name, and sData is a
// std::string because one case holds a NUL byte in the middle.
struct sSplitCase {
    const char* szName;
    std::string sData;
    std::vector<std::string> aExpected;
};

class SourceSplit : public ::testing::TestWithParam<sSplitCase> {};

TEST_P(SourceSplit, GivesTheExpectedLines)
{
    const sSplitCase& c = GetParam();
    std::vector<std::string> aLines;
    // Pointer and size are passed, so the bytes after an embedded NUL reach the splitter as well.
    SplitSourceLines(c.sData.data(), c.sData.size(), aLines);
    EXPECT_EQ(aLines, c.aExpected);
}

// 600 characters are one full piece of 511 and a rest of 89. The string of exactly 511 checks that
// a line end right after a full piece adds no empty line.
const std::string s600(600, 'a');
const std::string s511(511, 'b');

INSTANTIATE_TEST_SUITE_P(
    Lines, SourceSplit,
    ::testing::Values(
        sSplitCase{"LfEnds", "LBL 1\nSTO 2\n", {"LBL 1", "STO 2"}},
        sSplitCase{"CrLfEnds", "LBL 1\r\nSTO 2\r\n", {"LBL 1", "STO 2"}},
        sSplitCase{"MixedEnds", "LBL 1\r\nSTO 2\nRTN", {"LBL 1", "STO 2", "RTN"}},
        sSplitCase{"LoneCrStaysInTheLine", "a\rb\n", {"a\rb"}},
        sSplitCase{"CrBeforeLfOnlyAtTheEnd", "x\r\r\n", {"x\r"}},
        sSplitCase{"EmptyFile", "", {}},
        sSplitCase{"EmptyLinesCount", "\n\r\n\n", {"", "", ""}},
        // 511 characters make one piece, cut to 95; the other 89 are a line of their own.
        sSplitCase{"LongLineIsSeveralLines", s600 + "\nRTN\n",
                   {std::string(95, 'a'), std::string(89, 'a'), "RTN"}},
        sSplitCase{"FullPieceThenLineEnd", s511 + "\r\nRTN", {std::string(95, 'b'), "RTN"}},
        sSplitCase{"NulEndsTheLine", std::string("ab\0cd\nRTN\n", 10), {"ab", "RTN"}},
        sSplitCase{"CutAfter95", std::string(96, 'c') + "\n", {std::string(95, 'c')}}),
    [](const ::testing::TestParamInfo<sSplitCase>& info) { return std::string(info.param.szName); });

// With UTF-8 text the cut and the pieces count characters and never split one.
TEST(SourceSplitUtf8, CountsCharactersNotBytes)
{
    std::string sE = "\xc3\xa9";   // one character, two bytes
    std::string sLong;
    for (int i = 0; i < 100; ++i) sLong += sE;
    // The first line is 100 characters in 200 bytes and is cut to 95 characters, 190 bytes. In the
    // second, the two-byte character occupies bytes 511 and 512, so a piece of 511 bytes would
    // split it; the piece ends after 510 and the character starts the next line.
    std::string sData = sLong + "\n" + std::string(510, 'a') + sE + "b\n";
    std::vector<std::string> aLines;
    SplitSourceLines(sData.data(), sData.size(), aLines, 1);
    ASSERT_EQ(aLines.size(), 3u);
    EXPECT_EQ(aLines[0], sLong.substr(0, 95 * 2));
    EXPECT_EQ(aLines[1], std::string(95, 'a'));   // the piece stops before the split character
    EXPECT_EQ(aLines[2], sE + "b");
}

TEST(SourceEncoding, Utf8IsRecognisedAndLatin1Converts)
{
    // The refused rows are a bare Latin-1 byte, a lead byte with nothing after it, an overlong
    // form, a surrogate and a three-byte sequence cut short.
    struct {
        std::string s;
        unsigned bValid;
    } aCases[] = {{"plain", 1}, {"caf\xc3\xa9", 1}, {"\xe2\x9c\x93", 1}, {"\xf0\x9f\x98\x80", 1},
                  {"caf\xe9", 0}, {"\xc3", 0}, {"\xc0\x80", 0}, {"\xed\xa0\x80", 0}, {"\xe2\x9c", 0}};
    for (const auto& c : aCases) EXPECT_EQ(IsValidUtf8(c.s.data(), c.s.size()), c.bValid) << c.s;
    std::string sAll;
    for (int i = 1; i < 256; ++i) sAll += (char)i;
    EXPECT_TRUE(IsValidUtf8(Latin1ToUtf8(sAll).data(), Latin1ToUtf8(sAll).size()));
    EXPECT_EQ(Utf8ToLatin1(Latin1ToUtf8(sAll)), sAll);
    // A character outside Latin-1 becomes one question mark, not one per byte. The literal is
    // split because "\x93b" would be read as a single hex escape.
    EXPECT_EQ(Utf8ToLatin1("a\xe2\x9c\x93" "b"), "a?b");
}

}  // namespace
