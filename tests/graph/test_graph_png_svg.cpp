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
#include <QXmlStreamReader>
#include <algorithm>
#include <cmath>
#include <cstdlib>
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

// Builds a graph window with three labelled data sets in three distinct colours, so that a test
// can tell from a colour alone whether a set was drawn. The scripted platform is a member and
// therefore outlives the window, which TearDown deletes.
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
    void Export(unsigned nCommand, int nWidth, int nHeight, const std::string& sPath)
    {
        // Armed before the command is activated, because Activate does not return until the modal
        // dialog is closed. The timer fires in the dialog's own event loop. A failed ASSERT in
        // here leaves only the lambda, not the test.
        QTimer::singleShot(0, [=] {
            auto* p = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(p, nullptr);
            auto* pBits = p->findChild<QComboBox*>("15074");
            ASSERT_NE(pBits, nullptr);
            EXPECT_FALSE(pBits->isEnabled());
            EXPECT_EQ(pBits->currentText().toStdString(), "24  (millions of colors)");
            p->findChild<QLineEdit*>("15070")->setText(QString::number(nWidth));
            p->findChild<QLineEdit*>("15072")->setText(QString::number(nHeight));
            // Closes the size dialog and lets Activate go on to the file dialog, whose answer has
            // to be queued by then.
            p->findChild<QAbstractButton*>("1")->click();
        });
        m_Platform.AnswerFileDialog(sPath);
        ASSERT_EQ(m_pKurvo->GetMenu()->Activate(nCommand), 1u);
    }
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
