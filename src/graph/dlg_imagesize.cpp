/*
 * Asks for the size, depth and scale of an exported picture, with the box's stored settings as
 * starting values. OnOk checks the fields and writes them back to the box, and RunImageSizeDialog
 * then copies them from there for callers that pass pointers. Width and height are shared by all
 * kinds, so a size accepted for one kind is offered for the next.
 */
#include "graph/dlg_imagesize.h"

#include <cstdio>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <cstdlib>

#include "graph/dlg_parse.h"
#include "graph/graph_dialogs.h"
#include "graph/kurvobox.h"

namespace {

enum : unsigned {
    IDD_BMP = 15105, IDD_GIF = 15106, IDD_PNG = 15107, IDD_SVG = 15108,
    IDC_WIDTH = 15070, IDC_WIDTHSPIN = 15071, IDC_HEIGHT = 15072, IDC_HEIGHTSPIN = 15073,
    IDC_BITS = 15074, IDC_SCALE = 15075,
};

// Each entry must begin with its depth in digits: atoi reads that number both to select the stored
// depth and to take the user's choice, so "16  (thousands of colors)" gives 16. A new depth also
// has to be added to the check in OnOk.
const char* const kDepthEntries[] = {"1   (monochrome)", "4   (16 colors)", "8   (256 colors)",
                                     "16  (thousands of colors)", "24  (millions of colors)"};

struct sKindDialog {
    unsigned nId;
    const char* szTitle;
    unsigned nShownBits;   // 0: the stored BMP depth, chosen in the list
};
// Indexed by image kind, so the rows must stay in the order of the IMAGE_ values.
const sKindDialog kKindDialogs[] = {
    {IDD_BMP, "Create .BMP File", 0},
    {IDD_GIF, "Create .GIF File", 8},
    {IDD_PNG, "Create .PNG File", 24},
    {IDD_SVG, "Create .SVG File", 24},
};

// A kind above IMAGE_SVG falls back to the BMP row, which keeps the index inside the table.
const sKindDialog& KindDialog(unsigned nKind)
{
    return kKindDialogs[nKind <= IMAGE_SVG ? nKind : IMAGE_BMP];
}

}  // namespace

// The base class is built before m_nKind is set, so its arguments look up the raw nKind; the same
// fallback is then repeated for the member. MaxSide depends on m_nKind, which is ready by the time
// the body sets the arrows' limits.
cImageSizeDlg::cImageSizeDlg(cKurvoBox* pBox, unsigned nKind)
    : cGraphDlg(pBox, KindDialog(nKind).nId, KindDialog(nKind).szTitle),
      m_nKind(nKind <= IMAGE_SVG ? nKind : IMAGE_BMP)
{
    auto* pLayout = new QVBoxLayout(this);
    auto* pGrid = new QGridLayout;
    m_pWidth = Named(new QLineEdit(QString::number(pBox->m_nImageWidth), this), IDC_WIDTH);
    m_pHeight = Named(new QLineEdit(QString::number(pBox->m_nImageHeight), this), IDC_HEIGHT);
    auto* pWidthRow = new QHBoxLayout;
    pWidthRow->addWidget(m_pWidth);
    pWidthRow->addWidget(new cUpDown(this, IDC_WIDTHSPIN, m_pWidth, 1, (int)MaxSide()));
    auto* pHeightRow = new QHBoxLayout;
    pHeightRow->addWidget(m_pHeight);
    pHeightRow->addWidget(new cUpDown(this, IDC_HEIGHTSPIN, m_pHeight, 1, (int)MaxSide()));
    pGrid->addWidget(new QLabel("Width", this), 0, 0);
    pGrid->addLayout(pWidthRow, 0, 1);
    pGrid->addWidget(new QLabel("Height", this), 1, 0);
    pGrid->addLayout(pHeightRow, 1, 1);
    m_pBits = Named(new QComboBox(this), IDC_BITS);
    for (const char* sz : kDepthEntries) m_pBits->addItem(sz);
    pGrid->addWidget(new QLabel("Bits Per Pixel", this), 2, 0);
    pGrid->addWidget(m_pBits, 2, 1);
    // Stays null for BMP and GIF; OnOk tests the pointer to know whether there is a scale to read.
    m_pScale = nullptr;
    if (m_nKind == IMAGE_PNG || m_nKind == IMAGE_SVG) {
        m_pScale = Named(new QComboBox(this), IDC_SCALE);
        for (long n = 1; n <= kMaxImageScale; ++n) m_pScale->addItem(QString::number(n));
        const std::uint32_t nScale = pBox->m_nImageScale;
        // Entry i stands for scale i + 1: a stored 3 selects index 2, while a stored value outside
        // 1 to 4 selects index 0, scale 1.
        m_pScale->setCurrentIndex(nScale >= 1 && nScale <= kMaxImageScale ? (int)nScale - 1 : 0);
        m_pScale->setAccessibleName("Scale");
        pGrid->addWidget(new QLabel("Scale", this), 3, 0);
        pGrid->addWidget(m_pScale, 3, 1);
    }
    pLayout->addLayout(pGrid);
    AddButtons();

    const unsigned nShown = KindDialog(m_nKind).nShownBits;
    const unsigned nBits = nShown ? nShown : pBox->m_nBmpBits;
    // With no match in the loop nothing stays selected, and for a BMP OnOk then refuses until a
    // depth is chosen.
    m_pBits->setCurrentIndex(-1);
    for (int i = 0; i < m_pBits->count(); ++i)
        if (std::atoi(kDepthEntries[i]) == (int)nBits) m_pBits->setCurrentIndex(i);
    m_pBits->setEnabled(m_nKind == IMAGE_BMP);
}

unsigned cImageSizeDlg::RefuseOutOfRange(QWidget* pField, const char* szName)
{
    char szText[120];
    std::snprintf(szText, sizeof szText, "ERROR: your \"%s\" value was out of range (1 to %ld)", szName, MaxSide());
    return Refuse(pField, szText);
}

unsigned cImageSizeDlg::OnOk()
{
    // Nothing is stored until every field is accepted.
    long nWidth = 0, nHeight = 0;
    // Text that is no whole number and a number outside the limits get different messages. The
    // signed reader lets "-5" through to the range check, so it is reported as out of range.
    if (!ReadIntField(FieldText(m_pWidth).c_str(), &nWidth))
        return Refuse(m_pWidth, "ERROR: your \"Width\" value produced an error");
    if (nWidth < 1 || nWidth > MaxSide()) return RefuseOutOfRange(m_pWidth, "Width");
    if (!ReadIntField(FieldText(m_pHeight).c_str(), &nHeight))
        return Refuse(m_pHeight, "ERROR: your \"Height\" value produced an error");
    if (nHeight < 1 || nHeight > MaxSide()) return RefuseOutOfRange(m_pHeight, "Height");
    int nBits = 0;
    if (m_nKind == IMAGE_BMP) {
        const QByteArray a = m_pBits->currentText().toLatin1();
        nBits = std::atoi(a.constData());
        if (nBits != 1 && nBits != 4 && nBits != 8 && nBits != 16 && nBits != 24)
            return Refuse(m_pBits, "ERROR: your \"Bits Per Pixel\" value produced an error");
    }
    long nScale = 1;
    if (m_pScale) {
        // An empty selection has index -1 and so gives 0, which the range check refuses.
        nScale = m_pScale->currentIndex() + 1;
        if (nScale < 1 || nScale > kMaxImageScale)
            return Refuse(m_pScale, "ERROR: your \"Scale\" value produced an error");
        // The picture's own pixels stay within what a PNG file may have here.
        if (m_nKind == IMAGE_PNG && (nWidth * nScale > kMaxPngSide || nHeight * nScale > kMaxPngSide))
            return Refuse(m_pScale, "ERROR: your \"Scale\" value makes the picture larger than 8000 pixels");
    }
    // Depth and scale are written only by the kinds that let the user choose them, so a PNG export
    // leaves the stored BMP depth alone.
    m_pBox->m_nImageWidth = (std::uint32_t)nWidth;
    m_pBox->m_nImageHeight = (std::uint32_t)nHeight;
    if (m_nKind == IMAGE_BMP) m_pBox->m_nBmpBits = (std::uint32_t)nBits;
    if (m_pScale) m_pBox->m_nImageScale = (std::uint32_t)nScale;
    return 1;
}

namespace {

// The outputs are written only after an accepted OK; after Cancel the caller's variables keep
// their values, and a null pointer is skipped. For a GIF the depth comes from the box's
// m_nGifBits, which this dialog never changes.
unsigned RunImageSizeDialog(cKurvoBox* pBox, unsigned nKind, std::uint32_t* pnWidth, std::uint32_t* pnHeight,
                            std::uint32_t* pnBits)
{
    if (!pBox) return 0;
    cImageSizeDlg dlg(pBox, nKind);
    if (!dlg.Run()) return 0;
    if (pnWidth) *pnWidth = pBox->m_nImageWidth;
    if (pnHeight) *pnHeight = pBox->m_nImageHeight;
    if (pnBits) *pnBits = nKind == IMAGE_BMP ? pBox->m_nBmpBits : nKind == IMAGE_GIF ? pBox->m_nGifBits : 24;
    return 1;
}

}  // namespace

// Passes no outputs: after a result of 1 the accepted settings are in the box.
unsigned ImageSizeDialog(cKurvoBox* pBox, unsigned nKind)
{
    return RunImageSizeDialog(pBox, nKind, nullptr, nullptr, nullptr);
}

unsigned CreateBmpDialog(cKurvoBox* pBox, std::uint32_t* pnWidth, std::uint32_t* pnHeight, std::uint32_t* pnBits)
{
    // Kind 0 is the BMP row of kKindDialogs, the one whose depth list is enabled.
    return RunImageSizeDialog(pBox, 0, pnWidth, pnHeight, pnBits);
}

unsigned CreateGifDialog(cKurvoBox* pBox, std::uint32_t* pnWidth, std::uint32_t* pnHeight, std::uint32_t* pnBits)
{
    // Kind 1 is the GIF row, which shows 8 bits in a disabled list.
    return RunImageSizeDialog(pBox, 1, pnWidth, pnHeight, pnBits);
}
