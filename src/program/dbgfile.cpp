/*
 * Writes a run's trace to a size-limited file while keeping the previous one as a backup.
 * Construction copies the existing file to its backup before opening, because opening starts the
 * file from zero; if the file cannot be opened, a fallback in the temp folder is used. Both printf
 * and WritePieces end in Write, which makes the same backup and restart when the file has passed
 * its limit. Failures along the way only set flags and keep the first error, and ReportTrouble
 * closes the file and turns them into one message.
 */
#include "program/dbgfile.h"

#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <strings.h>
#include <system_error>

#include "wintk/application.h"
#include "wintk/msgbox.h"
#include "wintk/regularfile.h"
#include "wintk/safefile.h"
#include "wintk/wintypes.h"

namespace {

// A null path becomes an empty one, and a longer path is cut to 259 characters.
void CopyPath(char szOut[260], const char* szIn)
{
    std::snprintf(szOut, 260, "%s", szIn ? szIn : "");
}

// The file at szPath becomes its backup, written beside the backup and
// renamed over it only when complete. 1 when done or when there is no file
// to keep; 0 (errno set) when the copy failed, with both files as they were.
unsigned CopyToBackup(const char* szPath)
{
    std::error_code ec;
    if (!std::filesystem::is_regular_file(szPath, ec)) return 1;
    std::FILE* fpIn = std::fopen(szPath, "rb");
    if (!fpIn) return 0;
    char szBackup[260];
    cDbgFile::BackupName(szPath, szBackup);
    cSafeFile out;
    unsigned bOk = out.Open(szBackup);
    char aBuffer[16384];
    // fread gives 0 at the end of the file and on an error alike, so ferror has to tell them apart
    // before the copy may be committed.
    std::size_t n;
    while (bOk && (n = std::fread(aBuffer, 1, sizeof aBuffer, fpIn)) > 0) bOk = out.Write(aBuffer, n);
    if (bOk && std::ferror(fpIn)) {
        bOk = 0;
        errno = EIO;
    }
    // Closing the input and discarding the output may change errno, which the caller stores as the
    // reason.
    int nErr = errno;
    std::fclose(fpIn);
    if (bOk) return out.Commit();
    out.Discard();
    errno = nErr;
    return 0;
}

}  // namespace

void cDbgFile::BackupName(const char* szPath, char szBackup[260])
{
    // The sizes fit together: 253 characters plus "_older" make 259, and with ".txt" 249 plus the
    // 10 of "_older.txt" make 259 too, leaving room for the final null.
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
    if (m_nMaxMB > 100) m_nMaxMB = 100;
    if (!CopyToBackup(m_szPath)) {
        // Opening would truncate the one copy of the previous trace.
        m_nError = errno;
        // m_fp stays null, so every later write returns at once and Close gives 0.
        m_bKeptEarlier = 1;
        return;
    }
    if (!Open()) {
        // Taken at once, since the calls that find the fallback may change errno.
        m_nOpenError = errno;
        CopyPath(m_szWanted, m_szPath);
        // No backup for the fallback file: it is only a last resort.
        // A temp folder that does not exist makes this open fail as well.
        std::error_code ec;
        std::filesystem::path temp = std::filesystem::temp_directory_path(ec);
        if (ec) {
            const char* szTmp = std::getenv("TMPDIR");
            temp = szTmp && *szTmp ? szTmp : "/tmp";
        }
        // From here on m_szPath is the fallback, so a restart at the size limit backs up and
        // reopens that file.
        CopyPath(m_szPath, (temp / "dfltlog.txt").c_str());
        if (!Open()) {
            MessageBoxF(nullptr, "FATAL ERROR in cDbgFile ctor", MB_ICONSTOP,
                        "couldn't fopen() the output file named:\n%s", m_szPath);
            m_bOk = 0;
            // With no fallback in use, there is none for ReportTrouble to mention.
            m_szWanted[0] = '\0';
            PostQuitMessage(0);
        }
    }
}

cDbgFile::~cDbgFile()
{
    Close();
}

void cDbgFile::Lost(int nError)
{
    // Only the first failure's reason is kept, as later ones are often its consequences; the flag
    // must therefore be set after this test.
    if (!m_bIncomplete) m_nError = nError ? nError : EIO;
    m_bIncomplete = 1;
}

unsigned cDbgFile::Close()
{
    if (m_fp) {
        // A second call finds m_fp null and just returns the same answer, so ReportTrouble and the
        // destructor can both call this.
        if (std::ferror(m_fp)) Lost(EIO);
        errno = 0;
        if (std::fclose(m_fp) != 0) Lost(errno);
        m_fp = nullptr;
    }
    return !m_bIncomplete && !m_bKeptEarlier;
}

void cDbgFile::ReportTrouble(cBaseWindow* pOwner, std::string* psFallbackSaid)
{
    // Buffered text may fail to reach the disk only at fclose, so the flags are final only after
    // this.
    Close();
    char szBackup[260];
    BackupName(m_szPath, szBackup);
    if (m_bKeptEarlier)
        MessageBoxF(pOwner, nullptr, MB_OK | MB_ICONEXCLAMATION,
                    "The trace of this run was not written: the previous trace\n %s\ncould not be copied to\n %s\n\n%s\n\n"
                    "Both earlier trace files are kept as they were.",
                    m_szPath, szBackup, std::strerror(m_nError));
    else if (m_bIncomplete)
        MessageBoxF(pOwner, nullptr, MB_OK | MB_ICONEXCLAMATION,
                    "The trace is incomplete: not every line could be written to\n %s\n\n%s", m_szPath,
                    std::strerror(m_nError));
    else if (m_szWanted[0] && m_bOk) {
        const char* szKind = NonRegularKind(m_szWanted);
        // Place and reason together form the key: the same path failing for another reason is told
        // again.
        const std::string sSaid = std::string(m_szWanted) + "\n" + (szKind ? szKind : std::strerror(m_nOpenError));
        if (psFallbackSaid && *psFallbackSaid == sSaid) return;
        if (psFallbackSaid) *psFallbackSaid = sSaid;
        if (szKind)
            MessageBoxF(pOwner, nullptr, MB_OK | MB_ICONEXCLAMATION,
                        "The trace could not be written to\n %s\n\nIt is %s, not a file.\n\nIt was written to\n %s\n\n"
                        "Further traces go there too until the program ends; this is said only once.",
                        m_szWanted, szKind, m_szPath);
        else
            MessageBoxF(pOwner, nullptr, MB_OK | MB_ICONEXCLAMATION,
                        "The trace could not be written to\n %s\n\n%s\n\nIt was written to\n %s\n\n"
                        "Further traces go there too until the program ends; this is said only once.",
                        m_szWanted, std::strerror(m_nOpenError), m_szPath);
    }
}

unsigned cDbgFile::Open()
{
    // A pipe or a device in the trace's place would block the run.
    m_fp = OpenRegularForWrite(m_szPath);
    m_nWritten = 0;
    return m_fp != nullptr;
}

void cDbgFile::WritePieces(const char* pText, const unsigned* anEnd, unsigned nPieces)
{
    if (!m_bOk || !m_fp || !nPieces) return;
    const long nLimit = (long)m_nMaxMB * 1000000L;
    // Write tests the size before each piece, so only the start of the last piece matters. With a
    // limit of 1,000,000, 999,990 bytes written and pieces ending at 8, 20 and 30, the last would
    // start at 1,000,010: the pieces go singly, and the third restarts the file.
    const unsigned nLastStart = nPieces > 1 ? anEnd[nPieces - 2] : 0;
    if (m_nWritten + (long)nLastStart <= nLimit) {
        // No piece would find the file past its limit.
        Write(pText, anEnd[nPieces - 1]);
        return;
    }
    unsigned nStart = 0;
    // A restart that fails in Write leaves m_fp null, which ends the loop.
    for (unsigned i = 0; i < nPieces && m_fp; ++i) {
        Write(pText + nStart, anEnd[i] - nStart);
        nStart = anEnd[i];
    }
}

void cDbgFile::printf(const char* szFormat, ...)
{
    if (!m_bOk || !m_fp) return;
    char szText[512];
    va_list args;
    va_start(args, szFormat);
    std::vsnprintf(szText, sizeof szText, szFormat, args);
    va_end(args);

    // The length is measured on the cut text: vsnprintf would return 600 for a 600-character line
    // of which 511 are in the buffer.
    Write(szText, std::strlen(szText));
}

void cDbgFile::Write(const char* pText, std::size_t nSize)
{
    if (!m_bOk || !m_fp) return;
    long nPos = m_nWritten;
    // A file exactly at the limit still takes one more write, so it can pass the limit by up to
    // that write's size.
    if (nPos > (long)m_nMaxMB * 1000000L) {
        if (std::ferror(m_fp)) Lost(EIO);
        errno = 0;
        if (std::fclose(m_fp) != 0) Lost(errno);
        m_fp = nullptr;
        if (!CopyToBackup(m_szPath)) {
            // Restarting now would lose the part just written.
            Lost(errno);
            return;
        }
        if (!Open()) {
            MessageBoxF(nullptr, "FATAL ERROR in cDbgFile::printf()", MB_ICONSTOP,
                        "couldn't fopen() the output file named:\n%s", m_szPath);
            m_bOk = 0;
            PostQuitMessage(0);
            return;
        }
    }
    errno = 0;
    const std::size_t nDone = std::fwrite(pText, 1, nSize, m_fp);
    // Counts what fwrite accepted, even from a short write.
    m_nWritten += (long)nDone;
    if (nDone != nSize) {
        Lost(errno);
        // The loss is already recorded, so the stream's error mark can go and later lines are
        // still tried.
        std::clearerr(m_fp);
    }
}

std::string cDbgFile::NextTracePath()
{
    std::error_code ec;
    const std::filesystem::path dir = std::filesystem::current_path(ec);
    // Without a readable current folder the bare name is left, relative to wherever the process
    // stands.
    return ec ? std::string("tracelog.txt") : (dir / "tracelog.txt").string();
}
