#include "program/dbgfile.h"

#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <strings.h>
#include <system_error>

#include "wintk/application.h"
#include "wintk/msgbox.h"
#include "wintk/wintypes.h"

namespace {

void CopyPath(char szOut[260], const char* szIn)
{
    std::snprintf(szOut, 260, "%s", szIn ? szIn : "");
}

// A missing source or a failing copy is not an error: the backup is a courtesy.
void CopyToBackup(const char* szPath)
{
    std::error_code ec;
    if (!std::filesystem::is_regular_file(szPath, ec)) return;
    char szBackup[260];
    cDbgFile::BackupName(szPath, szBackup);
    std::filesystem::copy_file(szPath, szBackup, std::filesystem::copy_options::overwrite_existing,
                               ec);
}

}  // namespace

void cDbgFile::BackupName(const char* szPath, char szBackup[260])
{
    char szBase[254];
    std::snprintf(szBase, sizeof szBase, "%s", szPath ? szPath : "");
    size_t n = std::strlen(szBase);
    if (n >= 4 && strcasecmp(szBase + n - 4, ".txt") == 0) {
        szBase[n - 4] = '\0';
        std::snprintf(szBackup, 260, "%s_older.txt", szBase);
    } else {
        std::snprintf(szBackup, 260, "%s_older", szBase);
    }
}

cDbgFile::cDbgFile(const char* szPath, unsigned nMaxMB)
    : m_fp(nullptr), m_bOk(1), m_nMaxMB(nMaxMB)
{
    CopyPath(m_szPath, szPath);
    CopyToBackup(m_szPath);
    if (!Open()) {
        // No backup for the fallback file: it is only a last resort.
        // A temp folder that does not exist makes this open fail as well.
        std::error_code ec;
        std::filesystem::path temp = std::filesystem::temp_directory_path(ec);
        if (ec) {
            const char* szTmp = std::getenv("TMPDIR");
            temp = szTmp && *szTmp ? szTmp : "/tmp";
        }
        CopyPath(m_szPath, (temp / "dfltlog.txt").c_str());
        if (!Open()) {
            MessageBoxF(nullptr, "FATAL ERROR in cDbgFile ctor", MB_ICONSTOP,
                        "couldn't fopen() the output file named:\n%s", m_szPath);
            m_bOk = 0;
            PostQuitMessage(0);
        }
    }
    if (m_nMaxMB > 100) m_nMaxMB = 100;
}

cDbgFile::~cDbgFile()
{
    if (m_fp) std::fclose(m_fp);
}

unsigned cDbgFile::Open()
{
    m_fp = std::fopen(m_szPath, "w");
    return m_fp != nullptr;
}

void cDbgFile::printf(const char* szFormat, ...)
{
    if (!m_bOk || !m_fp) return;
    char szText[512];
    va_list args;
    va_start(args, szFormat);
    std::vsnprintf(szText, sizeof szText, szFormat, args);
    va_end(args);

    long nPos = std::ftell(m_fp);
    if (nPos > (long)m_nMaxMB * 1000000L) {
        std::fclose(m_fp);
        m_fp = nullptr;
        CopyToBackup(m_szPath);
        if (!Open()) {
            MessageBoxF(nullptr, "FATAL ERROR in cDbgFile::printf()", MB_ICONSTOP,
                        "couldn't fopen() the output file named:\n%s", m_szPath);
            m_bOk = 0;
            PostQuitMessage(0);
            return;
        }
    }
    std::fputs(szText, m_fp);
}
