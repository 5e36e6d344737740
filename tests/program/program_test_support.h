// Shared pieces of the program tests: the listing as one text, the empty
// program's text, loading program text and scratch folders (whole files:
// support/file_text.h).
#pragma once
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include "program/listing.h"
#include "support/comma_locale.h"
#include "support/file_text.h"
#include "support/engine_fixture.h"

namespace progtest {

// Listing lines nFrom..98 as R/S lines.
inline std::string RunStopLines(unsigned nFrom)
{
    std::string s;
    char sz[16];
    for (unsigned nLine = nFrom; nLine <= 98; ++nLine) {
        std::snprintf(sz, sizeof sz, "%02u R/S\r\n", nLine);
        s += sz;
    }
    return s;
}

inline std::string EmptyProgramText() { return "00\r\n" + RunStopLines(1); }


}  // namespace progtest

// The engine fixture plus a scratch folder and program-text helpers.
class cProgramFixture : public cEngineFixture {
protected:
    void SetUp() override
    {
        cEngineFixture::SetUp();
        m_Dir = std::filesystem::temp_directory_path() /
                ("vantel_prog_" + std::to_string(::getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(m_Dir);
        std::filesystem::create_directories(m_Dir);
    }
    void TearDown() override
    {
        std::filesystem::remove_all(m_Dir);
        cEngineFixture::TearDown();
    }
    std::string Listing() const
    {
        unsigned nReported = 0, nCopied = 0;
        char* sz = ListingCopyText(m_pCalc->m_pProgList, nReported, nCopied);
        std::string s(sz ? sz : "", nCopied);
        delete[] sz;
        return s;
    }
    // Loads program text that has no faulty lines (no message boxes).
    void Load(const std::string& sText)
    {
        ASSERT_EQ(m_pCalc->LoadProgramText(sText.data(), sText.size()), 1u);
    }
    const ProgLine& Line(unsigned k) const { return m_pCalc->m_aProgLine[k]; }
    std::filesystem::path m_Dir;
};
