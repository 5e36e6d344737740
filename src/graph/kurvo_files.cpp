// The graph frame's file flows: New, Open, Append, Save and Save As over
// the ASCII data file.
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "graph/dataset.h"
#include "graph/kurvo.h"
#include "graph/kurvobox.h"
#include "graph/lost_values.h"
#include "graphio/asciidatafile.h"
#include "wintk/alloc.h"
#include "wintk/filedialog.h"
#include "wintk/msgbox.h"
#include "wintk/regularfile.h"

namespace {

// Moves graphs between the plot area and an ASCII data file. OpenGraph and AppendGraph read into a
// temporary cAsciiDataFile and hand it to AddFileDataSets, which copies the data sets through
// float buffers into the plot area; WriteGraph goes the opposite way. SaveGraph and SaveGraphAs
// wrap WriteGraph with the check for data and the error messages. The flows share m_szFileName,
// where an empty string means untitled, and AppendGraph reads it without changing it.
const char g_szFilter[] = "Text Files (*.TXT)\0*.txt\0";

const char* const g_szReadFailed = "Could not read the file:\n %s";
const char* const g_szWriteFailed = "Could not write the file:\n %s";
const char* const g_szNoMemoryForSave =
    "Could not write the file:\n %s\n\nThere was not enough memory for every data set;\n"
    "the file was left as it was.";

// The failure box of a read or write; a path that names a pipe, a device
// or a folder says so.
void ReportFileFailure(cBaseWindow* pOwner, const char* szFormat, const char* szPath)
{
    char szText[700];
    std::snprintf(szText, sizeof szText, szFormat, szPath);
    if (const char* szKind = NonRegularKind(szPath))
        MessageBoxF(pOwner, nullptr, MB_OK | MB_ICONSTOP, "%s\n\nIt is %s, not a file.", szText, szKind);
    else
        MessageBoxF(pOwner, nullptr, MB_OK | MB_ICONSTOP, "%s", szText);
}

// Everything the file writer can take of one data set.
constexpr unsigned kTitleCopy = 100;   // 99 characters
constexpr unsigned kLabelCopy = 120;   // 119 characters
static_assert(kMaxFileRows == kMaxAppendCapacity, "a data file holds what a data set can");

}  // namespace

unsigned cKurvo::NewGraph()
{
    if (m_pBox) {
        m_pBox->ClearAll();
        // A fixed range of the last graph would hide the next one.
        m_pBox->SetAutoRange();
    }
    m_szFileName[0] = '\0';
    ShowFileName();
    return 1;
}

unsigned cKurvo::AddFileDataSets(const cAsciiDataFile& rFile)
{
    if (!m_pBox) return 0;
    const std::uint32_t n = rFile.PointCount();
    float* pfX = rFile.HasExplicitX() ? NewArrayRetry<float>(n ? n : 1) : nullptr;
    float* pfY = NewArrayRetry<float>(n ? n : 1);
    if ((rFile.HasExplicitX() && !pfX) || !pfY) {
        delete[] pfX;
        delete[] pfY;
        return 0;
    }
    unsigned bOk = 1;
    char szLabel[kLabelCopy];
    for (unsigned k = 1; k <= rFile.DataSetCount() && bOk; ++k) {
        std::uint32_t nGot = rFile.GetDataSet(k, n, pfX, pfY, szLabel, sizeof szLabel);
        // The readable colours every new data set gets, going on from the
        // data sets already shown.
        LineFormat fmt{GT_PLOT, NewDataSetColour(m_pBox->DataSetCount()), 1, 0, szLabel};
        bOk = m_pBox->AddDataLine(nGot, pfX, pfY, &fmt);
    }
    delete[] pfX;
    delete[] pfY;
    return bOk;
}

void cKurvo::ReportFileLostValues(const cAsciiDataFile& rFile, const char* szPath)
{
    sLostValues lost;
    lost.nCount = rFile.LostValueCount();
    lost.nFirstLine = rFile.FirstLostLine();
    char szWhat[300];
    std::snprintf(szWhat, sizeof szWhat, "in the file:\n %s", szPath);
    // The graph is drawn behind the box with what it kept.
    if (m_pBox) m_pBox->Update();
    ReportLostValues(this, lost, szWhat, "line");
}

unsigned cKurvo::OpenGraph()
{
    char szPath[260];
    std::snprintf(szPath, sizeof szPath, "%s", m_szFileName);
    if (!FileDialog(1, szPath, g_szFilter, &m_nFilterIndex)) return 0;
    cAsciiDataFile* pFile = NewRetry<cAsciiDataFile>();
    if (!pFile) return 0;
    if (!pFile->ReadFromFile(szPath)) {
        delete pFile;
        ReportFileFailure(this, g_szReadFailed, szPath);
        m_szFileName[0] = '\0';
        ShowFileName();
        return 0;
    }
    // Only a completely read file replaces the graph, and its range follows
    // the new data: a fixed range of the last graph could show none of it.
    m_pBox->ClearAll();
    m_pBox->SetAutoRange();
    char sz[kTitleCopy];
    if (pFile->GetTitle(sz, sizeof sz)) m_pBox->SetTitle(sz);
    if (pFile->GetHorzAxisLabel(sz, sizeof sz)) m_pBox->SetHorzAxisLabel(sz);
    unsigned bOk = AddFileDataSets(*pFile);
    std::snprintf(m_szFileName, sizeof m_szFileName, "%s", szPath);
    ShowFileName();
    ReportFileLostValues(*pFile, szPath);
    delete pFile;
    return bOk;
}

unsigned cKurvo::AppendGraph()
{
    // The dialog opens in the current file's folder.
    char szPath[260];
    std::snprintf(szPath, sizeof szPath, "%s", m_szFileName);
    char* pSlash = std::strrchr(szPath, '/');
    if (pSlash)
        pSlash[1] = '\0';
    else
        szPath[0] = '\0';
    if (!FileDialog(1, szPath, g_szFilter, &m_nFilterIndex)) return 0;
    cAsciiDataFile* pFile = NewRetry<cAsciiDataFile>();
    if (!pFile) return 0;
    if (!pFile->ReadFromFile(szPath)) {
        delete pFile;
        ReportFileFailure(this, g_szReadFailed, szPath);
        return 0;
    }
    unsigned bOk = AddFileDataSets(*pFile);
    ReportFileLostValues(*pFile, szPath);
    delete pFile;
    return bOk;
}

unsigned cKurvo::WriteGraph(const char* szPath)
{
    if (!m_pBox) return 0;
    // A Cancel on the memory box anywhere below leaves a data set out: such
    // a file is not written at all.
    const unsigned nCancels = AllocCancels();
    m_bSaveOutOfMemory = 0;
    cAsciiDataFile* pFile = NewRetry<cAsciiDataFile>();
    if (!pFile) {
        m_bSaveOutOfMemory = 1;
        return 0;
    }
    char sz[kTitleCopy];
    if (m_pBox->GetTitle(sz, sizeof sz)) pFile->SetTitle(sz);
    if (m_pBox->GetHorzAxisLabel(sz, sizeof sz)) pFile->SetHorzAxisLabel(sz);
    unsigned bExplicit = 0;
    m_pBox->HasExplicitX(1, &bExplicit);
    pFile->SetExplicitX(bExplicit);

    const unsigned nSets = m_pBox->DataSetCount();
    unsigned nWritten = 0;
    char szLabel[kLabelCopy];
    for (unsigned k = 1; k <= nSets; ++k) {
        const std::uint32_t n = m_pBox->GetPointCount(k);
        unsigned bHasX = 0;
        m_pBox->HasExplicitX(k, &bHasX);
        float* pfX = bHasX ? NewArrayRetry<float>(n ? n : 1) : nullptr;
        float* pfY = NewArrayRetry<float>(n ? n : 1);
        if ((!bHasX || pfX) && pfY) {
            std::uint32_t nGot = m_pBox->GetData(k, n, pfX, pfY, szLabel, sizeof szLabel);
            if (pFile->AddDataSet(nGot, pfX, pfY, szLabel)) ++nWritten;
        }
        delete[] pfX;
        delete[] pfY;
    }
    if (AllocCancels() != nCancels) {
        delete pFile;
        m_bSaveOutOfMemory = 1;
        return 0;
    }
    errno = 0;
    unsigned bOk = pFile->WriteToFile(szPath);
    m_nSaveErrno = errno;
    delete pFile;
    if (!bOk) return 0;
    if (nWritten < nSets)
        MessageBoxF(this, nullptr, MB_OK,
                    "%u of the %u data sets were written to the file:\n  %s\n\n"
                    "Data sets must have compatible x axis\nvalues to share an ASCII data file.",
                    nWritten, nSets, szPath);
    return 1;
}

void cKurvo::ReportWriteFailure(const char* szPath)
{
    if (m_bSaveOutOfMemory) {
        MessageBoxF(this, nullptr, MB_OK | MB_ICONSTOP, g_szNoMemoryForSave, szPath);
        return;
    }
    const int nErrno = m_nSaveErrno;
    if (NonRegularKind(szPath))
        ReportFileFailure(this, g_szWriteFailed, szPath);
    else if (nErrno)
        MessageBoxF(this, nullptr, MB_OK | MB_ICONSTOP, "Could not write the file:\n %s\n\n%s.", szPath,
                    std::strerror(nErrno));
    else
        MessageBoxF(this, nullptr, MB_OK | MB_ICONSTOP, g_szWriteFailed, szPath);
}

unsigned cKurvo::SaveGraphAs()
{
    if (!m_pBox || m_pBox->DataSetCount() == 0) {
        MessageBoxF(this, nullptr, MB_OK, "There is no data to save");
        return 0;
    }
    char szPath[260];
    std::snprintf(szPath, sizeof szPath, "%s", m_szFileName);
    if (!FileDialog(0, szPath, g_szFilter, &m_nFilterIndex)) return 0;
    unsigned bOk = WriteGraph(szPath);
    if (!bOk) {
        // The graph keeps the name it has: nothing was written under the new one.
        ReportWriteFailure(szPath);
        return 0;
    }
    std::snprintf(m_szFileName, sizeof m_szFileName, "%s", szPath);
    ShowFileName();
    return 1;
}

unsigned cKurvo::SaveGraph()
{
    if (!m_pBox || m_pBox->DataSetCount() == 0) {
        MessageBoxF(this, nullptr, MB_OK, "There is no data to save");
        return 0;
    }
    if (!m_szFileName[0]) return SaveGraphAs();
    unsigned bOk = WriteGraph(m_szFileName);
    if (!bOk) ReportWriteFailure(m_szFileName);
    return bOk;
}
