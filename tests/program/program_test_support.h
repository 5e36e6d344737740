// Shared pieces of the program tests: the listing as one text, the empty
// program's text, loading program text and scratch folders.
#pragma once
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include "program/listing.h"
#include "support/engine_fixture.h"

namespace progtest {

inline std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

inline void WriteFile(const std::filesystem::path& path, const std::string& sText)
{
    std::ofstream out(path, std::ios::binary);
    out << sText;
}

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

// Switches the process to a comma-decimal locale, generated into the build
// tree when the system has none; the previous locale (with the "C" numeric
// rules the application keeps) comes back when the guard ends.
class cCommaLocale {
public:
    cCommaLocale() : m_sOld(std::setlocale(LC_ALL, nullptr)) { m_bActive = Set(); }
    ~cCommaLocale()
    {
        std::setlocale(LC_ALL, m_sOld.c_str());
        std::setlocale(LC_NUMERIC, "C");
    }
    bool Active() const { return m_bActive; }

private:
    static bool Set()
    {
        if (std::setlocale(LC_ALL, "de_DE.UTF-8")) return true;
        std::string sDir = std::string(VANTEL_BINARY_DIR) + "/test-locales";
        // A failed lookup is remembered for the same search path, so only
        // point the C library there once the locale exists.
        if (!std::filesystem::exists(sDir + "/de_DE.UTF-8")) {
            std::string sCmd = "mkdir -p '" + sDir + "' && localedef -i de_DE -f UTF-8 '" + sDir +
                               "/de_DE.UTF-8' >/dev/null 2>&1";
            if (std::system(sCmd.c_str()) != 0) return false;
        }
        setenv("LOCPATH", sDir.c_str(), 1);
        return std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
    }
    std::string m_sOld;
    bool m_bActive = false;
};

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
        std::string s;
        ListingGetText(m_pCalc->m_pProgList, s);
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
