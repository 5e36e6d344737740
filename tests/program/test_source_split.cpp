// How a program file is cut into the lines the reader sees.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "program/sourceline.h"

namespace {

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
    SplitSourceLines(c.sData.data(), c.sData.size(), aLines);
    EXPECT_EQ(aLines, c.aExpected);
}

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

}  // namespace
