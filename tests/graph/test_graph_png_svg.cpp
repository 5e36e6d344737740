// PNG and SVG pictures of the graph and Copy Graph, through the graph
// window's menu: the PNG decoded by Pillow, the SVG read as XML for its texts
// and its one path per data set and rendered by librsvg to compare with the
// PNG, the clipboard's PNG decoded by Pillow.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QMimeData>
#include <QTimer>
#include <QWidget>
#include <QXmlStreamReader>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "support/file_text.h"
#include "graph/graph_image.h"
#include "graph/graphformat.h"
#include "graph/kurvo.h"
#include "graph/kurvobox.h"
#include "graphio/test_bmp_gif_helpers.h"
#include "support/scripted_platform.h"
#include "wintk/application.h"
#include "wintk/bitmap.h"
#include "wintk/dc.h"
#include "wintk/menu.h"

namespace {

using imgtest::cScratchDir;

// What the SVG file holds, read as XML: the document size, its title, every
// text drawn and, per stroke colour, how many lines are drawn in it.
struct sSvgContent {
    // Stays false when the file cannot be opened. After a parse error the other fields may hold
    // what was read up to that point, so a test checks this flag before it trusts them.
    bool bOk = false;
    std::string sWidth, sHeight, sViewBox, sTitle;
    std::vector<std::string> aTexts;
    std::map<std::string, int> aLinesByStroke;   // "#rrggbb" -> polylines and paths
};

// Walks the file once as a stream of XML tokens and keeps a stack of stroke colours beside it, so
// that a line without its own stroke attribute is counted under the colour of the group around it.
// Every start element that pushes is matched by one end element that pops.
sSvgContent ReadSvg(const std::string& sPath)
{
    sSvgContent c;
    QFile file(QString::fromStdString(sPath));
    if (!file.open(QIODevice::ReadOnly)) return c;
    QXmlStreamReader xml(&file);
    // Seeded with an empty colour so that back() is valid for the root element. A line with no
    // stroke on itself or on its groups is counted under that empty key.
    std::vector<std::string> aStroke{""};   // the stroke in force, by group
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const QXmlStreamAttributes a = xml.attributes();
            const std::string sName = xml.name().toString().toStdString();
            std::string sStroke = a.hasAttribute("stroke") ? a.value("stroke").toString().toStdString() : aStroke.back();
            if (sName == "svg") {
                c.sWidth = a.value("width").toString().toStdString();
                c.sHeight = a.value("height").toString().toStdString();
                c.sViewBox = a.value("viewBox").toString().toStdString();
            } else if (sName == "title") {
                // Reading the text also consumes the closing tag, so the loop never sees an end
                // element for it. The continue skips the push; without it the stack would grow by
                // one and later lines would inherit the wrong colour.
                c.sTitle = xml.readElementText().toStdString();
                continue;
            } else if (sName == "text") {
                // Including child elements joins text that is split into nested spans, where the
                // default mode would raise a parse error. As with the title, the closing tag is
                // consumed and nothing is pushed.
                c.aTexts.push_back(xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed().toStdString());
                continue;
            } else if ((sName == "polyline" || sName == "path") && sStroke != "none") {
                // Shapes with stroke "none" are only filled and are left out, so the count covers
                // drawn lines alone.
                ++c.aLinesByStroke[sStroke];
            }
            aStroke.push_back(sStroke);
        } else if (xml.isEndElement()) {
            // The guard keeps the seed entry on the stack, so back() stays valid after the root
            // element has closed.
            if (aStroke.size() > 1) aStroke.pop_back();
        }
    }
    c.bOk = !xml.hasError();
    return c;
}

// Gives the lower case form used as key in aLinesByStroke: MakeRGB(0, 128, 0) becomes "#008000".
// The buffer of 8 holds those seven characters and the terminator.
std::string Hex(tColorRef cr)
{
    char sz[8];
    std::snprintf(sz, sizeof sz, "#%02x%02x%02x", RedOf(cr), GreenOf(cr), BlueOf(cr));
    return sz;
}

// The rows of a picture in the toolkit's bitmap as RGB bytes, top row first.
std::vector<std::uint8_t> RgbOf(const cBitmap& rBitmap)
{
    const QImage img = rBitmap.Image()->convertToFormat(QImage::Format_RGB888);
    std::vector<std::uint8_t> a;
    for (int y = 0; y < img.height(); ++y) {
        const std::uint8_t* p = img.constScanLine(y);
        // Only 3 bytes per pixel are taken from each row, because QImage pads its rows to a
        // multiple of 4 bytes. A picture 10 pixels wide has 30 bytes of colour in a row of 32, and
        // the 2 extra would break the comparison with decoded data.
        a.insert(a.end(), p, p + 3 * img.width());
    }
    return a;
}

class GraphPngSvg : public ::testing::Test {
protected:
    cScriptedPlatform m_Platform;
    cKurvo* m_pKurvo = nullptr;
    cScratchDir m_Dir;
    const tColorRef m_acrSets[3] = {MakeRGB(200, 0, 0), MakeRGB(0, 128, 0), MakeRGB(0, 0, 200)};

    void SetUp() override
    {
        ResetQuit();
        m_pKurvo = new cKurvo;
        GraphFormat fmt = CalculatorGraphFormat();
        ASSERT_EQ(m_pKurvo->Create(&fmt, 10, 10, 640, 480, 1), 1u);
        cKurvoBox& r = Box();
        // The fixed ranges 0 to 10 and 0 to 40 give the tick labels 0, 5, 10 and 0, 20, 40 that
        // the SVG test looks for.
        r.SetFormat("Cooling curve", "minutes", 3, 3, 0.0f, 10.0f, 0.0f, 40.0f, 0, 0, MakeRGB(0, 0, 0),
                    MakeRGB(0, 0, 0), MakeRGB(255, 255, 255), nullptr, 1);
        const char* aszLabels[] = {"tea", "coffee", "cocoa"};
        for (unsigned k = 0; k < 3; ++k) {
            // The values for k = 0 are 30, 22, 15, 9 and for k = 2 they are 20, 16, 17, 13. They
            // stay inside the range 0 to 40, so no curve is cut off.
            const float afY[] = {30.0f - 5 * k, 22.0f - 3 * k, 15.0f + k, 9.0f + 2 * k};
            const LineFormat line{GT_PLOT, m_acrSets[k], 2, 0, aszLabels[k]};
            ASSERT_EQ(r.AddDataLine(4, nullptr, afY, &line), 1u);
        }
        QApplication::processEvents();
    }
    void TearDown() override
    {
        m_Platform.VerifyAllAnswersUsed();
        delete m_pKurvo;
        QApplication::processEvents();
        ResetQuit();
    }
    cKurvoBox& Box() { return *m_pKurvo->m_pBox; }

    // The menu command with its size dialog answered by nWidth x nHeight.
    void Export(unsigned nCommand, int nWidth, int nHeight, const std::string& sPath, int nAnswer = 0)
    {
        QTimer::singleShot(0, [=] {
            auto* p = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(p, nullptr);
            auto* pBits = p->findChild<QComboBox*>("15074");
            ASSERT_NE(pBits, nullptr);
            if (nCommand == IDM_KURVO_CREATEPNG || nCommand == IDM_KURVO_CREATESVG) {
                EXPECT_FALSE(pBits->isEnabled());
                EXPECT_EQ(pBits->currentText().toStdString(), "24  (millions of colors)");
            }
            p->findChild<QLineEdit*>("15070")->setText(QString::number(nWidth));
            p->findChild<QLineEdit*>("15072")->setText(QString::number(nHeight));
            p->findChild<QAbstractButton*>("1")->click();
        });
        m_Platform.AnswerFileDialog(sPath);
        // The answer to a question after the file dialog.
        if (nAnswer) m_Platform.AnswerMessageBox(nAnswer);
        ASSERT_EQ(m_pKurvo->GetMenu()->Activate(nCommand), 1u);
    }
    // The plot rectangle of the graph laid out at nWidth x nHeight for a
    // picture, and the line height there; the window's layout comes back.
    sRect PictureLayout(int nWidth, int nHeight, int* pnLineHeight = nullptr)
    {
        cBitmap bitmap(nWidth, nHeight);
        sRect rc{};
        {
            cDC dc(&bitmap);
            dc.SelectFont(Box().m_hFont);
            Box().Layout(dc, 0, 0, nWidth, nHeight);
            rc = Box().m_rcPlot;
            if (pnLineHeight) *pnLineHeight = dc.LineHeight();
            m_nPictureLegendTop = Box().m_rcLegend.top;
        }
        Box().OnSize(Box().ClientWidth(), Box().ClientHeight());
        return rc;
    }
    int m_nPictureLegendTop = 0;
};

TEST_F(GraphPngSvg, PngHoldsExactlyTheDrawnPicture)
{
    const std::string sPath = m_Dir.Path("graph.png");
    Export(IDM_KURVO_CREATEPNG, 400, 300, sPath);
    EXPECT_TRUE(m_Platform.Messages().empty());
    ASSERT_EQ(m_Platform.Calls("FileDialog").size(), 1u);
    EXPECT_EQ(m_Platform.Calls("FileDialog")[0].sCaption, "PNG Files (*.png)|*.png|All Files (*.*)|*.*|");
    EXPECT_STREQ(Box().m_szImageFile, sPath.c_str());

    IMGTEST_DECODE_OR_SKIP(d, sPath, "rgb");
    EXPECT_EQ(d.sFormat, "PNG");
    ASSERT_EQ(d.nWidth, 400);
    ASSERT_EQ(d.nHeight, 300);
    // Draws the graph afresh at the exported size as the reference. The caller owns the bitmap and
    // deletes it below.
    cBitmap* pDrawn = RenderGraphBitmap(Box(), 400, 300);
    ASSERT_NE(pDrawn, nullptr);
    EXPECT_TRUE(d.aData == RgbOf(*pDrawn)) << "the file holds other pixels than the graph drawn at that size";
    delete pDrawn;
    // Every data set's colour is in the picture, so they were all drawn.
    for (tColorRef cr : m_acrSets) {
        bool bFound = false;
        // Steps pixel by pixel and wants an exact match of the three channels, so at least one
        // pixel of each line has to carry its pure colour.
        for (std::size_t i = 0; i + 2 < d.aData.size() && !bFound; i += 3)
            bFound = d.aData[i] == RedOf(cr) && d.aData[i + 1] == GreenOf(cr) && d.aData[i + 2] == BlueOf(cr);
        EXPECT_TRUE(bFound) << Hex(cr);
    }
}

TEST_F(GraphPngSvg, SvgIsTheSameDrawingWithTextsAsTextAndOnePathPerDataSet)
{
    const std::string sSvg = m_Dir.Path("graph.svg"), sPng = m_Dir.Path("graph.png");
    Export(IDM_KURVO_CREATESVG, 480, 360, sSvg);
    EXPECT_EQ(m_Platform.Calls("FileDialog")[0].sCaption, "SVG Files (*.svg)|*.svg|All Files (*.*)|*.*|");
    m_Platform.ClearCalls();
    Export(IDM_KURVO_CREATEPNG, 480, 360, sPng);
    EXPECT_TRUE(m_Platform.Messages().empty());

    const sSvgContent svg = ReadSvg(sSvg);
    ASSERT_TRUE(svg.bOk) << "not well-formed XML";
    EXPECT_EQ(svg.sViewBox, "0 0 480 360");
    EXPECT_EQ(svg.sTitle, "Cooling curve");
    // Compares whole texts, so "0" is not satisfied by "10", and a text drawn as outlines is not
    // found.
    auto Has = [&](const std::string& s) { return std::find(svg.aTexts.begin(), svg.aTexts.end(), s) != svg.aTexts.end(); };
    for (const char* sz : {"Cooling curve", "minutes", "0", "5", "10", "20", "40", "tea", "coffee", "cocoa"})
        EXPECT_TRUE(Has(sz)) << "text \"" << sz << "\" is not in the drawing as text";
    for (tColorRef cr : m_acrSets) {
        auto it = svg.aLinesByStroke.find(Hex(cr));
        // The data line itself and its sample in the legend.
        EXPECT_EQ(it == svg.aLinesByStroke.end() ? 0 : it->second, 2) << Hex(cr);
    }

    // librsvg's raster of the drawing looks like the PNG: only the edges of
    // texts and lines, smoothed there, may differ.
    const std::string sRaster = m_Dir.Path("rendered.png");
    const std::string sCmd = "rsvg-convert -w 480 -h 360 -b white -o '" + sRaster + "' '" + sSvg + "' 2>&1";
    // Comes after the checks on the XML, so these still count on a machine without the converter.
    if (std::system("command -v rsvg-convert >/dev/null") != 0) GTEST_SKIP() << "rsvg-convert (librsvg2-bin) is not installed";
    ASSERT_EQ(std::system(sCmd.c_str()), 0);
    IMGTEST_DECODE_OR_SKIP(png, sPng, "rgb");
    IMGTEST_DECODE_OR_SKIP(raster, sRaster, "rgb");
    ASSERT_EQ(raster.nWidth, png.nWidth);
    ASSERT_EQ(raster.nHeight, png.nHeight);
    ASSERT_EQ(raster.aData.size(), png.aData.size());
    // Compared in 8 x 8 blocks: smoothing and half-pixel stroke placement
    // shift a little ink inside a block, a missing or moved line or text
    // changes a block by far more.
    const int nBlock = 8;
    double dSum = 0, dMax = 0;
    int nBlocks = 0;
    // Only whole blocks are visited. At 480 x 360 that is 60 x 45 blocks in 3 channels, 8100
    // values in the average.
    for (int by = 0; by + nBlock <= png.nHeight; by += nBlock)
        for (int bx = 0; bx + nBlock <= png.nWidth; bx += nBlock)
            for (int ch = 0; ch < 3; ++ch) {
                double dA = 0, dB = 0;
                for (int y = by; y < by + nBlock; ++y)
                    for (int x = bx; x < bx + nBlock; ++x) {
                        const std::size_t i = 3 * ((std::size_t)y * png.nWidth + x) + ch;
                        dA += png.aData[i];
                        dB += raster.aData[i];
                    }
                // The channel sums are subtracted, not the single pixels, so ink that moves within
                // a block cancels out. One black column of 8 pixels missing from white gives 8 *
                // 255 / 64, about 32; two give about 64.
                const double d = std::abs(dA - dB) / (nBlock * nBlock);
                dSum += d;
                dMax = std::max(dMax, d);
                ++nBlocks;
            }
    EXPECT_LT(dSum / nBlocks, 1.0);
    // A limit of 48 over 64 pixels lets about 12 pixels change fully from black to white; 13 give
    // 51.8 and fail.
    EXPECT_LT(dMax, 48.0);
}

TEST_F(GraphPngSvg, AnUntitledSvgIsNamedForWhatItHolds)
{
    Box().SetFormat("", "minutes", 3, 3, 0.0f, 10.0f, 0.0f, 40.0f, 0, 0, MakeRGB(0, 0, 0), MakeRGB(0, 0, 0),
                    MakeRGB(255, 255, 255), nullptr, 1);
    const std::string sSvg = m_Dir.Path("untitled.svg");
    Export(IDM_KURVO_CREATESVG, 320, 240, sSvg);
    EXPECT_EQ(ReadSvg(sSvg).sTitle, "Graph");
    // Document viewers show the title and description: not the library's own.
    const std::string sText = ReadFileText(sSvg);
    EXPECT_EQ(sText.find("Qt"), std::string::npos);
    EXPECT_NE(sText.find("<desc>Graph drawn by Vantel</desc>"), std::string::npos);
}

TEST_F(GraphPngSvg, ANameWithAnotherPicturesExtensionAsksWhichToWrite)
{
    struct sCase {
        unsigned nCommand;
        const char* szTyped;
        int nAnswer;              // 0: no question
        const char* szWritten;    // null: nothing written
        const char* szMagic;
    } aCases[] = {
        {IDM_KURVO_CREATEPNG, "a.gif", IDYES, "a.gif", "GIF8"},
        {IDM_KURVO_CREATEPNG, "b.gif", IDNO, "b.gif.png", "\x89PNG"},
        {IDM_KURVO_CREATEPNG, "c.GIF", IDYES, "c.GIF", "GIF8"},
        {IDM_KURVO_CREATEGIF, "d.png", IDYES, "d.png", "\x89PNG"},
        {IDM_KURVO_CREATESVG, "e.png", IDYES, "e.png", "\x89PNG"},
        {IDM_KURVO_CREATEPNG, "f.svg", IDYES, "f.svg", "<?xml"},
        {IDM_KURVO_CREATEBMP, "g.gif", IDNO, "g.gif.bmp", "BM"},
        {IDM_KURVO_CREATESVG, "h.bmp", IDNO, "h.bmp.svg", "<?xml"},
        {IDM_KURVO_CREATEPNG, "i.gif", IDCANCEL, nullptr, nullptr},
        // Its own extension, none or one no picture has: no question.
        {IDM_KURVO_CREATEPNG, "j.png", 0, "j.png", "\x89PNG"},
        {IDM_KURVO_CREATEGIF, "k", 0, "k", "GIF8"},
        {IDM_KURVO_CREATEPNG, "l.data", 0, "l.data", "\x89PNG"},
    };
    for (const sCase& c : aCases) {
        SCOPED_TRACE(c.szTyped);
        m_Platform.ClearCalls();
        Export(c.nCommand, 200, 150, m_Dir.Path(c.szTyped), c.nAnswer);
        ASSERT_EQ(m_Platform.Messages().size(), c.nAnswer ? 1u : 0u);
        if (c.nAnswer) {
            EXPECT_EQ(m_Platform.Calls("MessageBox")[0].nType, (unsigned)(MB_YESNOCANCEL | MB_ICONQUESTION));
        }
        if (!c.szWritten) {
            EXPECT_FALSE(std::filesystem::exists(m_Dir.Path(c.szTyped)));
            continue;
        }
        const std::vector<std::uint8_t> a = imgtest::ReadWholeFile(m_Dir.Path(c.szWritten));
        const std::string sMagic = c.szMagic;
        ASSERT_GE(a.size(), sMagic.size()) << c.szWritten;
        EXPECT_EQ(std::string(a.begin(), a.begin() + (long)sMagic.size()), sMagic) << c.szWritten;
        EXPECT_EQ(Box().m_szImageFile, m_Dir.Path(c.szWritten));
    }
    // What the question says.
    m_Platform.ClearCalls();
    Export(IDM_KURVO_CREATEPNG, 200, 150, m_Dir.Path("m.gif"), IDCANCEL);
    EXPECT_EQ(m_Platform.Messages()[0], "The name\n " + m_Dir.Path("m.gif") +
                                            "\nends in .gif, but this command makes a PNG picture.\n\n"
                                            "Yes: write a GIF picture under this name.\n"
                                            "No: write a PNG picture as\n " +
                                            m_Dir.Path("m.gif.png"));
}

TEST_F(GraphPngSvg, SvgLinesOfOnePixelCoverOnePixelAtOneToOne)
{
    const std::string sSvg = m_Dir.Path("lines.svg"), sPng = m_Dir.Path("lines.png");
    Export(IDM_KURVO_CREATESVG, 400, 300, sSvg);
    if (std::system("command -v rsvg-convert >/dev/null") != 0) GTEST_SKIP() << "rsvg-convert (librsvg2-bin) is not installed";
    const std::string sRaster = m_Dir.Path("lines-raster.png");
    ASSERT_EQ(std::system(("rsvg-convert -w 400 -h 300 -b white -o '" + sRaster + "' '" + sSvg + "'").c_str()), 0);
    IMGTEST_DECODE_OR_SKIP(d, sRaster, "rgb");
    // The geometry the drawing was laid out with.
    const sRect rcPlot = PictureLayout(400, 300);
    const int x = (rcPlot.left + rcPlot.right) / 2 + 3, yAxis = rcPlot.bottom;
    const int xAxis = rcPlot.left, y = (rcPlot.top + rcPlot.bottom) / 2 + 5;
    auto Grey = [&](int px, int py) {
        const std::size_t i = 3 * ((std::size_t)py * d.nWidth + px);
        return (d.aData[i] + d.aData[i + 1] + d.aData[i + 2]) / 3;
    };
    // The horizontal axis: black on its own row, white above and below;
    // the vertical axis likewise across its column.
    EXPECT_LT(Grey(x, yAxis), 40);
    EXPECT_GT(Grey(x, yAxis - 1), 215);
    EXPECT_GT(Grey(x, yAxis + 1), 215);
    EXPECT_LT(Grey(xAxis, y), 40);
    EXPECT_GT(Grey(xAxis - 1, y), 215);
    EXPECT_GT(Grey(xAxis + 1, y), 215);
}

TEST_F(GraphPngSvg, AnEmptyGraphsPictureHasNoLegendBox)
{
    Box().ClearAll();
    ASSERT_EQ(Box().m_bLegend, 1u);
    const std::string sPath = m_Dir.Path("empty.png");
    Export(IDM_KURVO_CREATEPNG, 320, 240, sPath);
    IMGTEST_DECODE_OR_SKIP(d, sPath, "rgb");
    // Below the horizontal axis's labels only white: no frame of an empty box.
    int th = 0;
    const sRect rcPlot = PictureLayout(320, 240, &th);
    const int nBelow = rcPlot.bottom + 4 + 2 * th;
    EXPECT_EQ(m_nPictureLegendTop, 240);   // the legend band has no height
    int nDark = 0;
    for (int y = nBelow; y < d.nHeight; ++y)
        for (int x = 0; x < d.nWidth; ++x) nDark += d.aData[3 * ((std::size_t)y * d.nWidth + x)] < 128;
    EXPECT_EQ(nDark, 0);
}

TEST_F(GraphPngSvg, CopyGraphOffersTheDrawingAndTheDataBesideThePicture)
{
    Box().GetDataSet(2)->m_fMultiplier = 2;   // the data as shown
    Box().GetDataSet(2)->m_fOffset = 0.5f;
    const float afX[] = {1.5f, 1e8f};
    const float afY[] = {-3.25f, INFINITY};
    ASSERT_EQ(Box().AddDataLine(2, afX, afY, nullptr), 1u);
    QGuiApplication::clipboard()->clear();
    ASSERT_EQ(m_pKurvo->GetMenu()->Activate(IDM_KURVO_COPYGRAPH), 1u);
    const QMimeData* pData = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(pData, nullptr);
    for (const char* sz : {"image/png", "image/svg+xml", "text/plain"}) EXPECT_TRUE(pData->hasFormat(sz)) << sz;
    EXPECT_EQ(pData->text().toStdString(),
              "x\ttea\tx\tcoffee\tx\tcocoa\tx\tdata line # 4\n"
              "0\t30\t0\t50.5\t0\t20\t1.5\t-3.25\n"
              "1\t22\t1\t38.5\t1\t16\t1e+08\tinf\n"
              "2\t15\t2\t32.5\t2\t17\t\t\n"
              "3\t9\t3\t22.5\t3\t13\t\t\n");
    // The drawing is the graph's, texts as text.
    const QByteArray aSvg = pData->data("image/svg+xml");
    const std::string sPath = m_Dir.Path("clip.svg");
    imgtest::WriteWholeFile(sPath, std::string(aSvg.constData(), (std::size_t)aSvg.size()));
    const sSvgContent svg = ReadSvg(sPath);
    ASSERT_TRUE(svg.bOk);
    EXPECT_EQ(svg.sViewBox, "0 0 " + std::to_string(Box().ClientWidth()) + " " + std::to_string(Box().ClientHeight()));
    for (const char* sz : {"Cooling curve", "tea", "cocoa"})
        EXPECT_NE(std::find(svg.aTexts.begin(), svg.aTexts.end(), sz), svg.aTexts.end()) << sz;
}

// Copy Graph on a screen scaled to 200 %: the picture has the screen's
// pixels. Qt takes the scale only when it starts, so the check runs in a
// child run of these tests.
TEST_F(GraphPngSvg, CopyGraphAtScaleTwoHasTheScreensPixels)
{
    const char* szScale = std::getenv("QT_SCALE_FACTOR");
    if (!szScale || std::string(szScale) != "2") {
        const std::string sLog = m_Dir.Path("child.txt");
        const std::string sCmd = "QT_SCALE_FACTOR=2 /proc/" + std::to_string(getpid()) +
                                 "/exe --gtest_filter=GraphPngSvg.CopyGraphAtScaleTwoHasTheScreensPixels > '" + sLog +
                                 "' 2>&1";
        const int nStatus = std::system(sCmd.c_str());
        const std::string sOut = ReadFileText(sLog);
        EXPECT_EQ(nStatus, 0) << sOut;
        EXPECT_NE(sOut.find("[  PASSED  ] 1 test"), std::string::npos) << sOut;
        return;
    }
    QWidget* pPlot = Box().m_hWnd;
    ASSERT_EQ(pPlot->devicePixelRatioF(), 2.0);
    // A plot area of a known size, whatever the scaled screen gave the frame.
    Box().Move(0, 0, 640, 440);
    QApplication::processEvents();
    ASSERT_GT(Box().ClientHeight(), 300);
    QGuiApplication::clipboard()->clear();
    ASSERT_EQ(m_pKurvo->GetMenu()->Activate(IDM_KURVO_COPYGRAPH), 1u);
    const QMimeData* pData = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(pData, nullptr);
    const QByteArray aPng = pData->data("image/png");
    const std::string sPath = m_Dir.Path("clip2.png");
    imgtest::WriteWholeFile(sPath, std::string(aPng.constData(), (std::size_t)aPng.size()));
    IMGTEST_DECODE_OR_SKIP(d, sPath, "rgb");
    EXPECT_EQ(d.nWidth, 2 * Box().ClientWidth());
    EXPECT_EQ(d.nHeight, 2 * Box().ClientHeight());
    const QImage image = qvariant_cast<QImage>(pData->imageData());
    EXPECT_EQ(image.width(), 2 * Box().ClientWidth());
    // A line of one unit is two of the screen's pixels, as the window draws it.
    const sRect rcPlot = PictureLayout(Box().ClientWidth(), Box().ClientHeight());
    const int x = 2 * ((rcPlot.left + rcPlot.right) / 2 + 3), y = 2 * rcPlot.bottom;
    auto Dark = [&](int px, int py) { return d.aData[3 * ((std::size_t)py * d.nWidth + px)] < 100; };
    int nAxisRows = 0;
    for (int py = y - 3; py <= y + 3; ++py) nAxisRows += Dark(x, py);
    EXPECT_EQ(nAxisRows, 2);
    // Drawn at that density, not a small picture enlarged: texts have edges
    // inside the 2 x 2 blocks an enlargement would fill alike.
    int nMixedBlocks = 0;
    for (int by = 0; by + 1 < d.nHeight; by += 2)
        for (int bx = 0; bx + 1 < d.nWidth; bx += 2) {
            const bool b = Dark(bx, by);
            nMixedBlocks += Dark(bx + 1, by) != b || Dark(bx, by + 1) != b || Dark(bx + 1, by + 1) != b;
        }
    EXPECT_GT(nMixedBlocks, 50);
}

TEST_F(GraphPngSvg, CopyGraphPutsThePictureOnTheClipboardAsPng)
{
    // Emptied first, so a picture left from before cannot make the test pass.
    QGuiApplication::clipboard()->clear();
    ASSERT_EQ(m_pKurvo->GetMenu()->Activate(IDM_KURVO_COPYGRAPH), 1u);
    const QMimeData* pData = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(pData, nullptr);
    ASSERT_TRUE(pData->hasFormat("image/png"));
    EXPECT_TRUE(pData->hasImage());
    const QByteArray aPng = pData->data("image/png");
    const std::string sPath = m_Dir.Path("clip.png");
    // The length is passed explicitly because PNG data contains zero bytes, at which a plain C
    // string would end.
    imgtest::WriteWholeFile(sPath, std::string(aPng.constData(), (std::size_t)aPng.size()));
    IMGTEST_DECODE_OR_SKIP(d, sPath, "rgb");
    EXPECT_EQ(d.sFormat, "PNG");
    // This command asks for no size: the picture has the plot area's current client size.
    ASSERT_EQ(d.nWidth, Box().ClientWidth());
    ASSERT_EQ(d.nHeight, Box().ClientHeight());
    cBitmap* pDrawn = RenderGraphBitmap(Box(), d.nWidth, d.nHeight);
    ASSERT_NE(pDrawn, nullptr);
    EXPECT_TRUE(d.aData == RgbOf(*pDrawn));
    delete pDrawn;
    EXPECT_TRUE(m_Platform.Messages().empty());
}

}  // namespace
