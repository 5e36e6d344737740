// The readers behind the graph dialogs' fields and point lists.
#include <gtest/gtest.h>

#include <string>

#include "graph/dlg_parse.h"

namespace {

// Table-driven checks of the text readers used by the graph dialogs: single float and integer
// fields, one line of a point list, and a whole list. Each reader reports success or a count by
// its return value and delivers numbers through out pointers, so the tests look at both. The list
// reader hands back arrays that the caller must release with delete[]. Cases pair an input text
// with the expected verdict and value.
struct sFloatCase {
    const char* szText;
    unsigned bOk;
    float fValue;
};

TEST(GraphDialogFields, FloatFieldMustBeOneWholeNumber)
{
    const sFloatCase aCases[] = {
        {"1.5", 1, 1.5f},    {"  -2.25\t", 1, -2.25f}, {"1e3", 1, 1000.0f}, {"1.5x", 0, 0},
        {"2e", 0, 0},        {"", 0, 0},               {"  ", 0, 0},         {"1 2", 0, 0},
        {"abc", 0, 0},       {"inf", 0, 0},            {"nan", 0, 0},        {"1e39", 0, 0},
        {"3.4e38", 1, 3.4e38f},
    };
    for (const sFloatCase& c : aCases) {
        // -99 is in no table row, so finding it afterwards proves that a refused text wrote
        // nothing.
        float f = -99.0f;
        EXPECT_EQ(ReadFloatField(c.szText, &f), c.bOk) << '"' << c.szText << '"';
        if (c.bOk) EXPECT_FLOAT_EQ(f, c.fValue) << c.szText;
        else EXPECT_EQ(f, -99.0f) << "refused text changed the value: " << c.szText;
    }
}

TEST(GraphDialogFields, WholeNumbers)
{
    struct sCase {
        const char* szText;
        unsigned bUnsigned;   // accepted as unsigned
        unsigned bSigned;     // accepted as signed
        long nValue;
    };
    // A sign, even "+", is refused by the unsigned reader but taken by the signed one. Both stop
    // at the same upper bound: 4294967295 reads and 4294967296 does not, so the signed result
    // needs a long wider than 32 bits.
    const sCase aCases[] = {
        {"0", 1, 1, 0},       {" 26 ", 1, 1, 26},  {"-5", 0, 1, -5},  {"+7", 0, 1, 7},
        {"4294967295", 1, 1, 4294967295L},  {"4294967296", 0, 0, 0},  {"1.0", 0, 0, 0},
        {"", 0, 0, 0},        {"12a", 0, 0, 0},    {"-", 0, 0, 0},
    };
    for (const sCase& c : aCases) {
        std::uint32_t n = 0;
        long l = 0;
        EXPECT_EQ(ReadUnsignedField(c.szText, &n), c.bUnsigned) << c.szText;
        EXPECT_EQ(ReadIntField(c.szText, &l), c.bSigned) << c.szText;
        if (c.bUnsigned) {
            EXPECT_EQ((long)n, c.nValue) << c.szText;
        }
        if (c.bSigned) {
            EXPECT_EQ(l, c.nValue) << c.szText;
        }
    }
}

TEST(GraphDialogFields, PointLines)
{
    struct sCase {
        const char* szLine;
        unsigned bWithX;
        unsigned bOk;
        float fX, fY;
    };
    // With bWithX set, the two numbers may be parted by blanks, tabs or one comma with blanks
    // around it; a second comma or a third number refuses the line. Without it, exactly one number
    // is allowed, so "1 2" fails. A trailing "\r" counts as blank.
    const sCase aCases[] = {
        {"3", 0, 1, 0, 3},          {"  -1.5 \t", 0, 1, 0, -1.5f}, {"abc", 0, 0, 0, 0},
        {"1 2", 0, 0, 0, 0},        {"1,", 0, 0, 0, 0},            {"", 0, 0, 0, 0},
        {"1,2", 1, 1, 1, 2},        {"1 , 2", 1, 1, 1, 2},         {"1\t2", 1, 1, 1, 2},
        {"1   ,\t 2  ", 1, 1, 1, 2}, {"1 2 ", 1, 1, 1, 2},
        {"1,,2", 1, 0, 0, 0},       {"1 , , 2", 1, 0, 0, 0},       {"1x2", 1, 0, 0, 0},
        {"1,2 3", 1, 0, 0, 0},      {"1", 1, 0, 0, 0},             {"1,", 1, 0, 0, 0},
        {"2e,3", 1, 0, 0, 0},       {"1,2\r", 1, 1, 1, 2},
    };
    for (const sCase& c : aCases) {
        float fX = -9, fY = -9;
        EXPECT_EQ(ReadPointLine(c.szLine, c.bWithX, &fX, &fY), c.bOk) << '"' << c.szLine << '"';
        if (c.bOk) {
            EXPECT_FLOAT_EQ(fY, c.fY) << c.szLine;
            if (c.bWithX) {
                EXPECT_FLOAT_EQ(fX, c.fX) << c.szLine;
            }
        }
    }
}

TEST(GraphDialogFields, OnlyTheFirst80CharactersOfALineAreRead)
{
    float fY = 0;
    // 78 blanks and "12" fit; one blank more leaves "1" inside the 80.
    ASSERT_EQ(ReadPointLine((std::string(78, ' ') + "12").c_str(), 0, nullptr, &fY), 1u);
    EXPECT_EQ(fY, 12.0f);
    ASSERT_EQ(ReadPointLine((std::string(79, ' ') + "12").c_str(), 0, nullptr, &fY), 1u);
    EXPECT_EQ(fY, 1.0f);
    // Junk past the 80th character is not seen.
    ASSERT_EQ(ReadPointLine(("5" + std::string(79, ' ') + "junk").c_str(), 0, nullptr, &fY), 1u);
    EXPECT_EQ(fY, 5.0f);
}

TEST(GraphDialogFields, PointListKeepsOnlyTheLinesThatRead)
{
    float* pfX = nullptr;
    float* pfY = nullptr;
    unsigned bOk = 0;
    // Of three lines "abc" is dropped, giving a count of 2, yet bOk becomes 1: it does not report
    // dropped lines.
    ASSERT_EQ(ReadPointLines("1\r\nabc\r\n3", 0, &pfX, &pfY, &bOk), 2u);
    EXPECT_EQ(bOk, 1u);
    EXPECT_EQ(pfX, nullptr);
    EXPECT_EQ(pfY[0], 1.0f);
    EXPECT_EQ(pfY[1], 3.0f);
    delete[] pfY;

    ASSERT_EQ(ReadPointLines("\n0.5, 4\nx\n2 8\n", 1, &pfX, &pfY, &bOk), 2u);
    ASSERT_NE(pfX, nullptr);
    EXPECT_EQ(pfX[0], 0.5f);
    EXPECT_EQ(pfY[0], 4.0f);
    EXPECT_EQ(pfX[1], 2.0f);
    EXPECT_EQ(pfY[1], 8.0f);
    delete[] pfX;
    delete[] pfY;

    // Both pointers still hold freed addresses here, so the null checks below prove that the
    // reader resets them when no line reads.
    EXPECT_EQ(ReadPointLines("", 0, &pfX, &pfY, &bOk), 0u);
    EXPECT_EQ(ReadPointLines("a\nb", 1, &pfX, &pfY, &bOk), 0u);
    EXPECT_EQ(pfX, nullptr);
    EXPECT_EQ(pfY, nullptr);
    EXPECT_EQ(bOk, 1u);
}

}  // namespace
