// Switches the process to a comma-decimal locale, generated into the build
// tree when the system has none; the previous locale (with the "C" numeric
// rules the application keeps) comes back when the guard ends.
#pragma once
#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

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
        // Tests run in parallel: each builds its own copy and moves it into
        // place, so none ever sees a half-written locale. A failed lookup is
        // remembered for the same search path, so only point the C library
        // there once the locale exists.
        if (!std::filesystem::exists(sDir + "/de_DE.UTF-8")) {
            std::string sTemp = sDir + "/.de_DE." + std::to_string(getpid());
            std::string sCmd = "mkdir -p '" + sDir + "' && localedef -i de_DE -f UTF-8 '" + sTemp +
                               "' >/dev/null 2>&1";
            if (std::system(sCmd.c_str()) != 0) return false;
            std::error_code ec;
            std::filesystem::rename(sTemp, sDir + "/de_DE.UTF-8", ec);
            if (ec) std::filesystem::remove_all(sTemp, ec);  // another test won the race
            if (!std::filesystem::exists(sDir + "/de_DE.UTF-8")) return false;
        }
        setenv("LOCPATH", sDir.c_str(), 1);
        return std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
    }
    std::string m_sOld;
    bool m_bActive = false;
};
