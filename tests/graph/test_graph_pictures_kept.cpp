// The pictures of BMP and GIF export and of printing stay byte for byte what
// they were before zooming, log axes, round ticks and the inside legend
// arrived, as long as none of those is turned on. The digests were taken
// from the program as it was before them; a graph with every kind of data
// set, grids, title, axis label and legend, on a fixed range. They hold
// for this machine's fonts and poppler; a new font package changes them.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QFile>
#include <string>

#include "graph/graph_ids.h"
#include "graph/graph_image.h"
#include "graph/graph_print.h"
#include "graph/kurvobox.h"
#include "graphio/test_bmp_gif_helpers.h"
#include "support/pdf_text.h"
#include "support/scripted_platform.h"
#include "wintk/basewindow.h"

namespace {

std::string Sha256Of(const std::string& sPath)
{
    QFile f(QString::fromStdString(sPath));
    if (!f.open(QIODevice::ReadOnly)) return "(unreadable)";
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256).toHex().toStdString();
}

class PicturesKeptTest : public ::testing::Test {
protected:
    cBaseWindow m_Frame;
    cKurvoBox m_Box;
    imgtest::cScratchDir m_Dir;

    void SetUp() override
    {
        ASSERT_FALSE(m_Dir.Dir().empty());
        ASSERT_EQ(m_Frame.CreateTopLevel("Kept", 0, 0, 820, 640, 0, nullptr, nullptr, 0), 1u);
        ASSERT_EQ(m_Box.Create(&m_Frame, nullptr, 0, 0, 800, 600, IDC_KURVO_BOX), 1u);
        m_Box.SetFormat("Kept Title", "seconds", 3, 5, 0.0f, 10.0f, -20.0f, 20.0f, 1, 0, MakeRGB(0, 0, 128),
                        MakeRGB(0, 0, 0), MakeRGB(255, 255, 240), nullptr, 1);
        const float afX[] = {0.0f, 1.5f, 3.0f, 6.0f, 9.5f};
        const float afY[] = {-15.0f, 4.0f, 12.5f, -3.0f, 18.0f};
        const float afY2[] = {2.0f, 6.0f, -8.0f, 10.0f, 0.5f};
        const LineFormat aFormats[] = {
            {GT_PLOT, MakeRGB(255, 0, 0), 2, 0, "plot"},
            {GT_STAIRSTEP, MakeRGB(0, 160, 0), 1, 1, "stairs"},
            {GT_SCATTER, MakeRGB(0, 0, 255), 1, 2, "scatter"},
            {GT_STOOP, MakeRGB(160, 0, 160), 1, 0, "stoop"},
        };
        ASSERT_EQ(m_Box.AddDataLine(5, afX, afY, &aFormats[0]), 1u);
        ASSERT_EQ(m_Box.AddDataLine(5, nullptr, afY2, &aFormats[1]), 1u);
        ASSERT_EQ(m_Box.AddDataLine(5, afX, afY2, &aFormats[2]), 1u);
        ASSERT_EQ(m_Box.AddDataLine(4, nullptr, afY, &aFormats[3]), 1u);
        m_Box.m_nImageWidth = 500;
        m_Box.m_nImageHeight = 360;
    }
};

TEST_F(PicturesKeptTest, BmpAndGifFilesAreAsBefore)
{
    struct sCase {
        const char* szName;
        unsigned bGif;
        unsigned nBits;
        const char* szDigest;
    };
    const sCase aCases[] = {
        {"k24.bmp", 0, 24, "38341a4cd549367bf660e43954ee8fc59e881eb84d790dc3c3020f26fe673b11"},
        {"k8.bmp", 0, 8, "4845c2f76843059cbf11f05578a12086bf1aa4ffd1d851fd5880b11d01bdc9eb"},
        {"k1.bmp", 0, 1, "b903efa065d895b9d8a376e3f4e3e4af118a7545028d51614e40aaf67a34d0d6"},
        {"k.gif", 1, 8, "7105fd48dca388ab66fa16614706fa450b9255704fce4954b4a9c0e3b41fa9eb"},
    };
    for (const sCase& c : aCases) {
        SCOPED_TRACE(c.szName);
        m_Box.m_nBmpBits = c.nBits;
        const std::string sPath = m_Dir.Path(c.szName);
        cScriptedPlatform platform;
        platform.AnswerFileDialog(sPath);
        ASSERT_EQ(c.bGif ? CreateGifFile(&m_Box) : CreateBmpFile(&m_Box), 1u);
        EXPECT_EQ(Sha256Of(sPath), c.szDigest);
    }
}

// The printed page, rasterised by poppler: what a printer would put on paper.
TEST_F(PicturesKeptTest, PrintedPageIsAsBefore)
{
    const std::string sPdf = m_Dir.Path("kept.pdf");
    cScriptedPlatform platform;
    platform.AnswerPrintDialog(sPdf);
    ASSERT_EQ(PrintGraph(&m_Box), 1u);
    const std::string sRoot = m_Dir.Path("page");
    RunCommand("pdftoppm -r 50 -singlefile '" + sPdf + "' '" + sRoot + "' 2>/dev/null");
    EXPECT_EQ(Sha256Of(sRoot + ".ppm"), "6ec6cdb319f5069d5aae493554e47722149834bb9d929e4e1633422001ceb9e1");
}

}  // namespace
