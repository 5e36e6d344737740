// Fuzz target: a data file opened through the graph window's Open command,
// then Auto Range, a repaint and Save As. The graph must hold exactly what
// the file reader reads from the same bytes (a refused file shows a message
// and leaves the graph empty), the auto range of finite data must be finite
// and ordered, and the saved file must read back to exactly the graph's
// values.
#include <QApplication>
#include <QImage>
#include <QWidget>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

#include "graph/graph_ids.h"
#include "graph/graphformat.h"
#include "graph/kurvo.h"
#include "graph/kurvobox.h"
#include "graph/dataset.h"
#include "graphio/asciidatafile.h"
#include "wintk/application.h"
#include "wintk/menu.h"
#include "fuzz_start.h"
#include "../support/quiet_platform.h"

namespace {

class cFilePlatform : public cQuietPlatform {
public:
    std::string m_sAnswer;
    unsigned m_nMessages = 0;
    int MessageBox(cBaseWindow*, const char*, const char*, unsigned) override
    {
        ++m_nMessages;
        return IDOK;
    }
    unsigned FileDialog(sFileDialogRequest& r) override
    {
        std::snprintf(r.szPath, sizeof r.szPath, "%s", m_sAnswer.c_str());
        r.nChosenFilter = r.nFilterIndex;
        return 1;
    }
};

cFilePlatform* g_pPlatform = nullptr;
cKurvo* g_pKurvo = nullptr;
std::string g_sIn, g_sOut;

std::string TempPath(const char* szTag)
{
    // TMPDIR lets the smoke run keep the files in its scratch folder.
    const char* szDir = std::getenv("TMPDIR");
    if (!szDir || !*szDir) szDir = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    return std::string(szDir) + "/graph_file_fuzz_" + std::to_string((long)getpid()) + szTag;
}

std::vector<float> Column(const cAsciiDataFile& f, unsigned k, bool bX)
{
    std::vector<float> x(f.PointCount() + 1), y(f.PointCount() + 1);
    std::uint32_t n = f.GetDataSet(k, f.PointCount(), f.HasExplicitX() ? x.data() : nullptr, y.data(), nullptr, 0);
    std::vector<float>& r = bX ? x : y;
    r.resize(bX && !f.HasExplicitX() ? 0 : n);
    return r;
}

std::vector<float> Column(const DataSet& d, bool bX)
{
    const float* p = bX ? d.m_pfX : d.m_pfY;
    return p ? std::vector<float>(p, p + d.m_nPoints) : std::vector<float>();
}

// Equal values, NaN equal to NaN (the reader takes "nan" as the C library does).
bool Same(const std::vector<float>& a, const std::vector<float>& b)
{
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!(a[i] == b[i] || (std::isnan(a[i]) && std::isnan(b[i])))) return false;
    return true;
}

bool AllFinite(const std::vector<float>& a)
{
    for (float f : a)
        if (!std::isfinite(f)) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* pArgc, char*** pArgv)
{
    g_pPlatform = new cFilePlatform;
    StartFuzzQt(pArgc, pArgv, g_pPlatform);
    static cApplication* s_pVantelApp = new cApplication("", "Vantel");
    (void)s_pVantelApp;
    g_pKurvo = new cKurvo;
    GraphFormat fmt = CalculatorGraphFormat();
    if (g_pKurvo->Create(&fmt, 10, 10, 480, 360, 1) != 1) std::abort();
    g_sIn = TempPath(".in.txt");
    g_sOut = TempPath(".out.txt");
    // Fork mode starts a process per job: each takes its files with it.
    std::atexit([] {
        unlink(g_sIn.c_str());
        unlink(g_sOut.c_str());
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize)
{
    if (nSize > 20000) return 0;
    if (std::FILE* p = std::fopen(g_sIn.c_str(), "wb")) {
        std::fwrite(pData, 1, nSize, p);
        std::fclose(p);
    } else {
        return 0;
    }
    cKurvoBox& box = *g_pKurvo->m_pBox;
    g_pKurvo->GetMenu()->Activate(IDM_KURVO_NEW);
    g_pPlatform->m_nMessages = 0;
    g_pPlatform->m_sAnswer = g_sIn;
    g_pKurvo->GetMenu()->Activate(IDM_KURVO_OPEN);

    cAsciiDataFile file;
    const unsigned bRead = file.ReadFromFile(g_sIn.c_str());
    if (!bRead) {
        if (box.DataSetCount() != 0 || g_pPlatform->m_nMessages == 0) std::abort();
        QApplication::processEvents();
        return 0;
    }
    if (box.DataSetCount() != file.DataSetCount()) std::abort();
    bool bFinite = true;
    for (unsigned k = 1; k <= file.DataSetCount(); ++k) {
        const DataSet* pSet = box.GetDataSet(k);
        if (!pSet || !Same(Column(*pSet, false), Column(file, k, false)) ||
            !Same(Column(*pSet, true), Column(file, k, true)))
            std::abort();
        bFinite = bFinite && AllFinite(Column(*pSet, false)) && AllFinite(Column(*pSet, true));
    }

    g_pKurvo->GetMenu()->Activate(IDM_KURVO_AUTORANGE);
    // "inf" and "nan" are numbers to the reader (and values beyond a float
    // read as infinity); only finite data promise a finite range. Beyond
    // float precision the margin around a value can vanish: min == max.
    if (bFinite) {
        for (float f : {box.m_fMinX, box.m_fMaxX, box.m_fMinY, box.m_fMaxY})
            if (!std::isfinite(f)) std::abort();
        if (!(box.m_fMinX <= box.m_fMaxX) || !(box.m_fMinY <= box.m_fMaxY)) std::abort();
    }
    QImage picture = box.m_hWnd->grab().toImage();
    if (picture.isNull()) std::abort();

    g_pPlatform->m_nMessages = 0;
    g_pPlatform->m_sAnswer = g_sOut;
    unlink(g_sOut.c_str());
    g_pKurvo->GetMenu()->Activate(IDM_KURVO_SAVEAS);
    if (g_pPlatform->m_nMessages != 0) std::abort();   // the sets came from one file, so all fit it
    cAsciiDataFile back;
    if (!back.ReadFromFile(g_sOut.c_str()) || back.DataSetCount() != box.DataSetCount()) std::abort();
    for (unsigned k = 1; k <= back.DataSetCount(); ++k)
        if (!Same(Column(back, k, false), Column(*box.GetDataSet(k), false)) ||
            !Same(Column(back, k, true), Column(*box.GetDataSet(k), true)))
            std::abort();
    QApplication::processEvents();
    return 0;
}
