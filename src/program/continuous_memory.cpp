// The calculator's memory between sessions: what is kept, where, and how a
// damaged file is set aside. The files live in $XDG_STATE_HOME/vantel/
// (~/.local/state/vantel/ without it): memory.txt holds the state,
// history.txt the undo history, settings.txt the one choice of keeping it
// (which has to outlive a session that keeps nothing) and memory.lock the
// lock of the calculator that keeps them.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/vantel.h"
#include "program/calcstate.h"
#include "program/listing.h"
#include "program/undo_history.h"
#include "program/settings_file.h"
#include "program/sourceline.h"
#include "wintk/msgbox.h"
#include "wintk/regularfile.h"
#include "wintk/safefile.h"
#include "wintk/textcopy.h"

namespace {

const char* const g_szMemoryFile = "memory.txt";
const char* const g_szSettingsFile = "settings.txt";
const char* const g_szHistoryFile = "history.txt";
const char* const g_szLockFile = "memory.lock";
// The program listing's text limit: a longer listing was never ours.
constexpr std::size_t MAX_LISTING_CHARS = 500000;

std::string StatePath(const char* szName)
{
    return StateFolder() + "/" + szName;
}


// 1 with the contents; 0 with errno when missing or unreadable. Reading
// stops one byte past the limit, which is enough to call the file too long.
unsigned ReadWhole(const std::string& sPath, std::string& sData, std::size_t nLimit = MAX_STATE_BYTES)
{
    // A pipe or a device put in the file's place would hold up the start.
    const int fd = OpenRegularFile(sPath.c_str());
    if (fd < 0) return 0;
    sData.clear();
    char aBuffer[16384];
    ssize_t n = 0;
    while (sData.size() <= nLimit && (n = read(fd, aBuffer, sizeof aBuffer)) != 0) {
        if (n < 0) {
            if (errno == EINTR) continue;
            break;
        }
        sData.append(aBuffer, (std::size_t)n);
    }
    const unsigned bOk = n >= 0;
    if (!bOk) errno = EIO;
    close(fd);
    return bOk;
}

unsigned DictContains(void* pContext, const char* szKey)
{
    return static_cast<cInstrDict*>(pContext)->Contains(szKey);
}

// The first free name of path.bad, path.bad.1, path.bad.2...: an earlier
// damaged file stays.
std::string FreeBadName(const std::string& sPath)
{
    std::string sBad = sPath + ".bad";
    struct stat st;
    for (unsigned n = 1; lstat(sBad.c_str(), &st) == 0 && n < 1000; ++n) sBad = sPath + ".bad." + std::to_string(n);
    return sBad;
}

// The safe writer's temporaries of our files ("memory.txt.Ab12Cd") that a
// kill during a save left behind.
void RemoveLeftovers(const std::string& sFolder)
{
    DIR* pDir = opendir(sFolder.c_str());
    if (!pDir) return;
    while (dirent* pEntry = readdir(pDir)) {
        const std::string sName = pEntry->d_name;
        for (const char* szFile : {g_szMemoryFile, g_szHistoryFile, g_szSettingsFile}) {
            const std::size_t n = std::strlen(szFile);
            if (sName.size() != n + 7 || sName.compare(0, n, szFile) != 0 || sName[n] != '.') continue;
            if (sName.compare(n + 1, 3, "bad") == 0) continue;
            std::remove((sFolder + "/" + sName).c_str());
        }
    }
    closedir(pDir);
}

}  // namespace

unsigned cVantel::CaptureState(sCalcState& r) const
{
    r.dX = m_dX;
    r.dY = m_dY;
    r.dZ = m_dZ;
    r.dT = m_dT;
    r.dLastX = m_dLastX;
    for (unsigned k = 0; k < REG_COUNT; ++k) r.adReg[k] = m_adReg[k];
    r.nDispMode = m_nDispMode;
    r.nDigits = m_nDigits;
    r.nAngleMode = m_nAngleMode;
    r.bStackLift = m_bStackLift;
    r.nCurLine = m_nCurLine < PROG_LINES ? m_nCurLine : 0;
    r.sFileName = m_szFileName;
    r.bModified = m_bModified;
    r.bLatin1File = m_bLatin1File;
    r.aTape.assign(m_aTapeLines.begin(), m_aTapeLines.end());
    r.aProgram.clear();

    unsigned nReported = 0, nCopied = 0;
    char* szText = ListingCopyText(m_pProgList, nReported, nCopied);
    // Cancel at the memory question: a program without its comments would
    // be a loss, so there is nothing to keep.
    if (m_pProgList && !szText) return 0;
    std::string sText(szText ? szText : "", szText ? nCopied : 0);
    delete[] szText;
    if (sText.empty()) {
        // No listing to keep comments in: the line records are the program.
        for (unsigned k = 1; k < PROG_LINES; ++k) {
            const ProgLine& rLine = m_aProgLine[k];
            r.aProgram.push_back(std::string(rLine.szMnemonic) + (rLine.szOperand[0] ? " " : "") + rLine.szOperand);
        }
        return 1;
    }
    // Every listing line after "00", the R/S lines at the end included, so
    // that the program comes back line for line.
    std::size_t nPos = sText.find("\r\n");
    while (nPos != std::string::npos && nPos + 2 < sText.size()) {
        std::size_t nStart = nPos + 2;
        nPos = sText.find("\r\n", nStart);
        std::string sLine = sText.substr(nStart, (nPos == std::string::npos ? sText.size() : nPos) - nStart);
        r.aProgram.push_back(CutUtf8(sLine.size() > 3 ? sLine.substr(3) : std::string(), MAX_SOURCE_CHARS));
    }
    return 1;
}

unsigned cVantel::ApplyState(const sCalcState& r)
{
    // The program first, into a copy: one that does not fit changes nothing.
    ProgLine aLines[PROG_LINES];
    aLines[0] = ProgLine{nullptr, 0, "", "", 0};
    std::string sListing = "00\r\n";
    unsigned k = 1;
    unsigned nListLine = 1;
    for (const std::string& sLine : r.aProgram) {
        sSourceLine src;
        ParseSourceLine(sLine.c_str(), DictContains, &m_Dict, src);
        unsigned bProgramLine = src.nKind == SRC_NUMBER;
        if (src.nKind == SRC_INSTRUCTION) {
            // The instruction's own operand rule, as when a file is read.
            CopyCut(m_szCheckMnemonic, sizeof m_szCheckMnemonic, src.szMnemonic);
            CopyCut(m_szCheckOperand, sizeof m_szCheckOperand, src.szOperand);
            InstrHandler pfn = m_Dict.Lookup(src.szMnemonic);
            m_bCheckOnly = 1;
            bProgramLine = pfn && (this->*pfn)(src.nOperand);
            m_bCheckOnly = 0;
            m_szCheckMnemonic[0] = m_szCheckOperand[0] = '\0';
        }
        char szPrefix[8];
        if (bProgramLine) {
            if (k == PROG_LINES) return 0;
            ProgLine& rLine = aLines[k];
            rLine.pfnHandler = src.nKind == SRC_INSTRUCTION ? m_Dict.Lookup(src.szMnemonic) : nullptr;
            rLine.nOperand = src.nKind == SRC_INSTRUCTION ? src.nOperand : 0;
            CopyCut(rLine.szMnemonic, sizeof rLine.szMnemonic, src.szMnemonic);
            CopyCut(rLine.szOperand, sizeof rLine.szOperand, src.nKind == SRC_INSTRUCTION ? src.szOperand : "");
            rLine.nListLine = nListLine;
            std::snprintf(szPrefix, sizeof szPrefix, "%02u ", k++);
        } else {
            CopyCut(szPrefix, sizeof szPrefix, src.nKind == SRC_BLANK ? "   " : "-- ");
        }
        sListing += szPrefix + sLine + "\r\n";
        ++nListLine;
    }

    // The R/S lines that fill the rest of memory, kept apart until the
    // whole listing is known to fit the listing box.
    std::string sFill;
    for (unsigned n = k; n < PROG_LINES; ++n) {
        char szLine[16];
        std::snprintf(szLine, sizeof szLine, "%02u R/S\r\n", n);
        sFill += szLine;
    }
    if (sListing.size() + sFill.size() > MAX_LISTING_CHARS) return 0;
    sListing += sFill;
    std::memcpy(m_aProgLine, aLines, sizeof aLines);
    for (; k < PROG_LINES; ++k, ++nListLine) SetRunStopLine(k, nListLine);
    EndEntry();
    m_szKeystrokes[0] = '\0';
    ListingSetText(m_pProgList, sListing.c_str());
    CopyCut(m_szFileName, sizeof m_szFileName, r.sFileName.c_str());
    m_bModified = r.bModified;
    m_bLatin1File = r.bLatin1File;
    m_nCurLine = r.nCurLine < PROG_LINES ? r.nCurLine : 0;
    m_nRetDepth = 0;
    UpdateFileNameStatus();
    HighlightProgLine(m_nCurLine);
    ApplyNumbersAndModes(r);
    SetTapeLines(r.aTape);
    return 1;
}

void cVantel::ApplyNumbersAndModes(const sCalcState& r)
{
    m_dY = r.dY;
    m_dZ = r.dZ;
    m_dT = r.dT;
    m_dLastX = r.dLastX;
    for (unsigned n = 0; n < REG_COUNT; ++n) m_adReg[n] = r.adReg[n];
    m_nAngleMode = r.nAngleMode < 3 ? r.nAngleMode : ANGLE_DEG;
    m_dX = r.dX;
    // The mode's own operation builds its formats and renders the stack.
    unsigned bProgMode = m_bProgMode;
    m_bProgMode = 0;
    SetDisplayMode(r.nDispMode == DISP_SCI ? "SCI" : r.nDispMode == DISP_ENG ? "ENG" : "FIX",
                   r.nDispMode < 3 ? r.nDispMode : DISP_FIX, r.nDigits % 10);
    m_bProgMode = bProgMode;
    m_bStackLift = r.bStackLift;
    // In the restored display mode, as if each register had just been stored.
    for (unsigned n = 0; n <= REG_LIST_LASTX; ++n) RewriteRegLine(n);
}

unsigned cVantel::LockMemory()
{
    if (m_nMemoryLockFd >= 0) return 1;
    if (!MakeFolders(StateFolder())) return 0;
    const std::string sPath = StatePath(g_szLockFile);
    int fd = open(sPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return 0;
    // The kernel lets go of the lock when its owner ends, however it ends,
    // so a killed calculator's lock is taken over.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        close(fd);
        m_bMemoryRefused = 1;
        return 0;
    }
    // Who holds it, for the curious.
    const std::string sPid = std::to_string(getpid()) + "\n";
    if (ftruncate(fd, 0) == 0 && write(fd, sPid.data(), sPid.size()) < 0) {
        // the number is only a note; the lock is what counts
    }
    m_nMemoryLockFd = fd;
    m_bMemoryRefused = 0;
    return 1;
}

void cVantel::UnlockMemory()
{
    if (m_nMemoryLockFd < 0) return;
    close(m_nMemoryLockFd);
    m_nMemoryLockFd = -1;
}

unsigned cVantel::SaveMemoryOnce(unsigned bQuiet)
{
    if (!bQuiet) m_bMemorySaved = 1;
    m_bSaveDue = 0;
    if (!m_bKeepMemory) return 1;
    // Another calculator keeps this memory: it is not ours to write, not
    // even once that one has ended (this session began from an older one).
    if (m_bMemoryRefused || (!LockMemory() && m_bMemoryRefused)) return 1;
    sCalcState st;
    const std::string sPath = StatePath(g_szMemoryFile);
    errno = 0;
    int nError = 0;
    if (!CaptureState(st)) {
        nError = ENOMEM;
    } else {
        const std::string sText = WriteStateText(st);
        const std::string sHistory = m_pHistory ? m_pHistory->Write() : std::string();
        const std::string sHistoryPath = StatePath(g_szHistoryFile);
        if (MakeFolders(StateFolder()) && WriteFileSafely(sPath.c_str(), sText.data(), sText.size())) {
            // The history is a help, not the memory: without one there is
            // nothing to keep, and a failure to keep it is said as well.
            if (!m_pHistory || (!m_pHistory->CanUndo() && !m_pHistory->CanRedo())) {
                std::remove(sHistoryPath.c_str());
                return 1;
            }
            if (WriteFileSafely(sHistoryPath.c_str(), sHistory.data(), sHistory.size())) return 1;
        }
        nError = errno;
    }
    if (bQuiet && m_bAutoSaveFailSaid) return 0;
    if (bQuiet) m_bAutoSaveFailSaid = 1;
    MessageBoxF(this, nullptr, MB_OK | MB_ICONSTOP,
                "Could not keep the calculator's memory in\n %s\n(%s).",
                sPath.c_str(), nError ? std::strerror(nError) : "write failed");
    return 0;
}

void cVantel::RestoreMemory()
{
    if (!m_bKeepMemory) return;
    // The one calculator that keeps the memory tidies up after a kill.
    if (LockMemory()) RemoveLeftovers(StateFolder());
    const std::string sPath = StatePath(g_szMemoryFile);
    std::string sData, sWhy;
    sCalcState st;
    if (!ReadWhole(sPath, sData)) {
        if (errno == ENOENT) return;   // first start: the start state
        const char* szKind = NonRegularKind(sPath.c_str());
        sWhy = szKind ? std::string("it is ") + szKind + ", not a file" : std::strerror(errno);
    } else if (ReadStateText(sData.data(), sData.size(), st, sWhy)) {
        if (ApplyState(st)) {
            // The undo history that goes with it; a damaged one is set aside
            // and Undo starts empty, the memory itself being fine.
            const std::string sHistoryPath = StatePath(g_szHistoryFile);
            std::string sHistory, sHistoryWhy;
            if (ReadWhole(sHistoryPath, sHistory, cUndoHistory::kMaxBytes * 4) &&
                !History().Read(sHistory.data(), sHistory.size(), sHistoryWhy)) {
                History().Clear();
                const std::string sBad = FreeBadName(sHistoryPath);
                const unsigned bKept = !m_bMemoryRefused && std::rename(sHistoryPath.c_str(), sBad.c_str()) == 0;
                WaitUntilOnScreen();
                MessageBoxF(this, nullptr, MB_OK | MB_ICONEXCLAMATION,
                            "The undo steps of the last session could not be read\n(%s).\n"
                            "The memory is back; Undo starts empty.%s%s",
                            sHistoryWhy.c_str(), bKept ? "\nThe file is kept as\n " : "", bKept ? sBad.c_str() : "");
            }
            return;
        }
        sWhy = "its program does not fit program memory";
    }
    // Set aside, so the next start is clean and the user still has it. A
    // second calculator leaves the file to the one that keeps it.
    unsigned bKept = 0;
    std::string sBad;
    if (!m_bMemoryRefused) {
        sBad = FreeBadName(sPath);
        bKept = std::rename(sPath.c_str(), sBad.c_str()) == 0;
    }
    WaitUntilOnScreen();
    MessageBoxF(this, nullptr, MB_OK | MB_ICONEXCLAMATION,
                "The calculator's memory from the last session could not be read\n(%s).\n"
                "The calculator starts clean.%s%s",
                sWhy.c_str(), bKept ? "\nThe file is kept as\n " : "", bKept ? sBad.c_str() : "");
}

void cVantel::LoadKeepMemorySetting()
{
    m_bKeepMemory = ReadSettingFlag("keep-memory", 1);
    const std::string sZoom = ReadSettingValue("zoom");
    if (!sZoom.empty()) ParseZoomSetting("zoom " + sZoom + "\n");
}

void cVantel::SetKeepMemory(unsigned bKeep)
{
    bKeep = bKeep ? 1 : 0;
    if (bKeep == m_bKeepMemory) return;
    m_bKeepMemory = bKeep;
    StoreSettings();
    // Not keeping means not keeping what was kept either.
    if (!bKeep && !m_bMemoryRefused) {
        std::remove(StatePath(g_szMemoryFile).c_str());
        std::remove(StatePath(g_szHistoryFile).c_str());
    }
}

unsigned cVantel::StoreSettings()
{
    const std::string sPath = StatePath(g_szSettingsFile);
    std::string sZoom = ZoomSettingLine();   // "zoom ...\n"
    sZoom = sZoom.substr(5, sZoom.size() - 6);
    errno = 0;
    // The file's other settings stay as they are.
    if (!WriteSettingFlag("keep-memory", m_bKeepMemory) || !WriteSettingValue("zoom", sZoom)) {
        int nError = errno;
        MessageBoxF(this, nullptr, MB_OK | MB_ICONSTOP, "Could not store the setting in\n %s\n(%s).",
                    sPath.c_str(), nError ? std::strerror(nError) : "write failed");
        return 0;
    }
    return 1;
}

unsigned cVantel::ClearMemory()
{
    if (MessageBoxF(this, nullptr, MB_YESNO | MB_ICONQUESTION,
                    "Clear the stack, the registers and program memory,\n"
                    "and set FIX 2 and DEG as at the first start?") != IDYES)
        return 0;
    sCalcState st;   // the start state
    for (unsigned k = 1; k < PROG_LINES; ++k) st.aProgram.push_back("R/S");
    ApplyState(st);
    // The cleared memory is what is kept from now on, with the step that
    // can take it back.
    PaintDisplay();
    return 1;
}
