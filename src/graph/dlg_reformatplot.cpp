/*
 * Edits the plot's texts, ticks, ranges, switches, font and colours in one modal form. The
 * constructor copies the font and colours into the working record returned by GraphDlgWork, the
 * buttons change only that record, and OnOk passes it to SetFormat together with the fields, so
 * Cancel leaves the plot's format as it was. The tick and range texts are remembered as first
 * shown, and OnOk compares the fields with them to decide whether an automatic range stays
 * automatic.
 */
#include "graph/dlg_reformatplot.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <cstdio>
#include <cstring>
#include <string>

#include "graph/dlg_parse.h"
#include "graph/graph_dialogs.h"
#include "graph/kurvobox.h"
#include "wintk/dc.h"
#include "wintk/platform.h"

namespace {

// The edit fields are numbered IDC_TITLE + i, so the order from IDC_TITLE to IDC_MAXY is also the
// index order of m_apEdit: 2 to 4 are the horizontal ticks, minimum and maximum, 5 to 7 the
// vertical ones.
enum : unsigned {
    IDD_REFORMATPLOT = 15101,
    IDC_TITLE = 15011, IDC_HORZLABEL = 15012, IDC_HORZTICKS = 15013, IDC_MINX = 15014,
    IDC_MAXX = 15015, IDC_VERTTICKS = 15016, IDC_MINY = 15017, IDC_MAXY = 15018,
    IDC_HORZGRID = 15019, IDC_VERTGRID = 15020, IDC_LEGEND = 15021,
    IDC_FONT = 15022, IDC_AXISCOLOUR = 15023, IDC_BACKCOLOUR = 15024,
    IDC_LOGX = 15025, IDC_LOGY = 15026, IDC_ROUNDTICKS = 15027,
};

// More ticks than this do not fit an axis's labels (the messages name it).
constexpr std::uint32_t kMaxTicks = 26;

// An axis's minimum and maximum in "%.5g"; where five digits would show a
// range as one value (data near 1e8), in the digits that read back as the
// float, so an OK does not collapse the range.
void SetRangeTexts(QLineEdit* pMin, QLineEdit* pMax, float fMin, float fMax)
{
    QString sMin = Formatted("%.5g", fMin), sMax = Formatted("%.5g", fMax);
    // For 100000000 and 100000400 five digits give "1e+08" twice, and nine give "100000000" and
    // "100000400". A range whose ends really are equal keeps the short form.
    if (sMin == sMax && fMin != fMax) {
        sMin = Formatted("%.9g", fMin);
        sMax = Formatted("%.9g", fMax);
    }
    pMin->setText(sMin);
    pMax->setText(sMax);
}

}  // namespace

cReformatPlotDlg::cReformatPlotDlg(cKurvoBox* pBox) : cGraphDlg(pBox, IDD_REFORMATPLOT, "Reformat Plot")
{
    auto* pLayout = new QVBoxLayout(this);
    auto* pText = new QGridLayout;
    for (unsigned i = 0; i < 8; ++i) m_apEdit[i] = Named(new QLineEdit(this), IDC_TITLE + i);
    m_apEdit[0]->setMaxLength(79);
    m_apEdit[1]->setMaxLength(79);
    pText->addWidget(new QLabel("Title", this), 0, 0);
    pText->addWidget(m_apEdit[0], 0, 1);
    pText->addWidget(new QLabel("Horz Axis Label", this), 1, 0);
    pText->addWidget(m_apEdit[1], 1, 1);
    pLayout->addLayout(pText);

    auto* pAxes = new QGridLayout;
    pAxes->addWidget(new QLabel("# ticks", this), 0, 1);
    pAxes->addWidget(new QLabel("min tick", this), 0, 2);
    pAxes->addWidget(new QLabel("max tick", this), 0, 3);
    pAxes->addWidget(new QLabel("Horizontal", this), 1, 0);
    pAxes->addWidget(new QLabel("Vertical", this), 2, 0);
    // Fields 2 to 4 fill the horizontal row and 5 to 7 the vertical one, each as ticks, minimum,
    // maximum.
    for (unsigned i = 0; i < 3; ++i) {
        pAxes->addWidget(m_apEdit[2 + i], 1, 1 + (int)i);
        pAxes->addWidget(m_apEdit[5 + i], 2, 1 + (int)i);
    }
    pLayout->addLayout(pAxes);

    auto* pGrid = new QGroupBox("Grid", this);
    auto* pGridRow = new QVBoxLayout(pGrid);
    m_apCheck[0] = Named(new QCheckBox("Horizontal", pGrid), IDC_HORZGRID);
    m_apCheck[1] = Named(new QCheckBox("Vertical", pGrid), IDC_VERTGRID);
    pGridRow->addWidget(m_apCheck[0]);
    pGridRow->addWidget(m_apCheck[1]);
    // Each axis may be logarithmic, beside the grid switches.
    auto* pLog = new QGroupBox("Logarithmic", this);
    auto* pLogRow = new QVBoxLayout(pLog);
    m_pLogX = Named(new QCheckBox("Horizontal", pLog), IDC_LOGX);
    m_pLogY = Named(new QCheckBox("Vertical", pLog), IDC_LOGY);
    // The grid boxes carry the same captions, so a screen reader needs these names to tell the two
    // pairs apart.
    m_pLogX->setAccessibleName("Logarithmic horizontal axis");
    m_pLogY->setAccessibleName("Logarithmic vertical axis");
    pLogRow->addWidget(m_pLogX);
    pLogRow->addWidget(m_pLogY);
    auto* pSwitches = new QHBoxLayout;
    pSwitches->addWidget(pGrid);
    pSwitches->addWidget(pLog);
    pLayout->addLayout(pSwitches);
    m_apCheck[2] = Named(new QCheckBox("Display legend", this), IDC_LEGEND);
    m_pRoundTicks = Named(new QCheckBox("Round Tick Values", this), IDC_ROUNDTICKS);
    auto* pChecks = new QHBoxLayout;
    pChecks->addWidget(m_apCheck[2]);
    pChecks->addWidget(m_pRoundTicks);
    pLayout->addLayout(pChecks);

    auto* pButtons = new QHBoxLayout;
    auto* pFont = Named(new QPushButton("Change\nText Font\nor Color", this), IDC_FONT);
    auto* pAxis = Named(new QPushButton("Change\nAxis\nColor", this), IDC_AXISCOLOUR);
    auto* pBack = Named(new QPushButton("Change\nBackground\nColor", this), IDC_BACKCOLOUR);
    for (QPushButton* p : {pFont, pAxis, pBack}) {
        // Enter in a field should not open one of the choosers.
        p->setAutoDefault(false);
        pButtons->addWidget(p);
    }
    pLayout->addLayout(pButtons);
    AddButtons();

    connect(pFont, &QPushButton::clicked, this, [this] { ChangeFont(); });
    // The address passed tells ChangeColour which of the working colours to change.
    connect(pAxis, &QPushButton::clicked, this, [this] { ChangeColour(&GraphDlgWork().m_crAxis); });
    connect(pBack, &QPushButton::clicked, this, [this] { ChangeColour(&GraphDlgWork().m_crBack); });

    // The fields and the working values from the plot area.
    sGraphDlgWork& w = GraphDlgWork();
    if (pBox->m_pLogFont)
        w.m_LogFont = *pBox->m_pLogFont;
    else
        SystemFontRecord(w.m_LogFont);
    // Overwrites what an earlier dialog left in the working record, so a choice that was cancelled
    // does not come back.
    w.m_crText = pBox->m_crText;
    w.m_crAxis = pBox->m_crAxis;
    w.m_crBack = pBox->m_crBack;
    m_apEdit[0]->setText(QString::fromUtf8(pBox->m_pszTitle ? pBox->m_pszTitle : ""));
    m_apEdit[1]->setText(QString::fromUtf8(pBox->m_pszHorzLabel ? pBox->m_pszHorzLabel : ""));
    m_apEdit[2]->setText(QString::number(pBox->m_nHorzTicks));
    SetRangeTexts(m_apEdit[3], m_apEdit[4], pBox->m_fMinX, pBox->m_fMaxX);
    m_apEdit[5]->setText(QString::number(pBox->m_nVertTicks));
    SetRangeTexts(m_apEdit[6], m_apEdit[7], pBox->m_fMinY, pBox->m_fMaxY);
    // Taken from the filled fields, not from the plot's floats, so rounding is no edit: a minimum
    // of 0.123456 shows as "0.12346" and compares equal until the user changes it.
    for (unsigned i = 0; i < 6; ++i) m_asRangeShown[i] = m_apEdit[2 + i]->text();
    m_apCheck[0]->setChecked(pBox->m_bHorzGrid != 0);
    m_apCheck[1]->setChecked(pBox->m_bVertGrid != 0);
    m_apCheck[2]->setChecked(pBox->m_bLegend != 0);
    m_pLogX->setChecked(pBox->m_bLogX != 0);
    m_pLogY->setChecked(pBox->m_bLogY != 0);
    m_pRoundTicks->setChecked(pBox->m_bRoundTicks != 0);
}

// Stays at 96 without a window, without a device context or when the context reports no positive
// value, so ChangeFont never divides by zero.
int cReformatPlotDlg::ScreenDpiY() const
{
    int nDpi = 96;
    if (cDC* pDC = m_pBox->m_hWnd ? m_pBox->GetDC() : nullptr) {
        if (pDC->DpiY() > 0) nDpi = pDC->DpiY();
        m_pBox->ReleaseDC(pDC);
    }
    return nDpi;
}

// Converts the working font's pixel height to tenths of a point for the chooser and back again,
// 720 tenths to the inch. At 96 dpi a height of -16 becomes 16 * 720 / 96 = 120, or 12 points, and
// 120 returns as (11520 + 360) / 720 = 16, stored as -16.
void cReformatPlotDlg::ChangeFont()
{
    sGraphDlgWork& w = GraphDlgWork();
    const int nDpi = ScreenDpiY();
    sFontChoice f{};
    std::snprintf(f.szFace, sizeof f.szFace, "%s", w.m_LogFont.szFaceName);
    int nHeight = w.m_LogFont.nHeight < 0 ? -w.m_LogFont.nHeight : w.m_LogFont.nHeight;
    f.nPointSize10 = nHeight * 720 / nDpi;
    f.bBold = w.m_LogFont.nWeight >= FW_BOLD;
    f.bItalic = w.m_LogFont.bItalic;
    f.bUnderline = w.m_LogFont.bUnderline;
    f.bStrikeOut = w.m_LogFont.bStrikeOut;
    f.crColour = w.m_crText;
    // Kept for the comparison below. Writing back an untouched font would still alter it: a weight
    // between FW_NORMAL and FW_BOLD would become FW_NORMAL, and a positive height would turn
    // negative.
    const sFontChoice given = f;
    if (!Platform().ChooseFont(m_pBox, f)) return;
    // Stored before the comparison, so that a new colour counts even when the font itself is
    // unchanged.
    w.m_crText = f.crColour;
    // A font left as it was stays exactly the working font.
    if (std::strcmp(f.szFace, given.szFace) == 0 && f.nPointSize10 == given.nPointSize10 &&
        f.bBold == given.bBold && f.bItalic == given.bItalic && f.bUnderline == given.bUnderline &&
        f.bStrikeOut == given.bStrikeOut)
        return;

    sLogFont& lf = w.m_LogFont;
    std::snprintf(lf.szFaceName, sizeof lf.szFaceName, "%s", f.szFace);
    // Character height in pixels for the chosen size, rounded.
    lf.nHeight = -((f.nPointSize10 * nDpi + 360) / 720);
    // A width that belonged to the former face and size is dropped.
    lf.nWidth = 0;
    lf.nWeight = f.bBold ? FW_BOLD : FW_NORMAL;
    lf.bItalic = f.bItalic ? 1 : 0;
    lf.bUnderline = f.bUnderline ? 1 : 0;
    lf.bStrikeOut = f.bStrikeOut ? 1 : 0;
}

// The chooser works on a copy, so dismissing it leaves the working colour untouched.
void cReformatPlotDlg::ChangeColour(tColorRef* pcrColour)
{
    tColorRef cr = *pcrColour;
    if (Platform().ChooseColour(m_pBox, &cr, m_pBox->m_acrCustom)) *pcrColour = cr;
}

// Compares texts, not numbers: spaces around a value do not count, but "1.0" typed over "1" does.
// A value changed and then restored counts as unedited. The tick counts are among the six fields
// compared.
unsigned cReformatPlotDlg::RangeEdited() const
{
    for (unsigned i = 0; i < 6; ++i)
        if (m_apEdit[2 + i]->text().trimmed() != m_asRangeShown[i]) return 1;
    return 0;
}

// Every check that can refuse comes before the first write to the plot, so a refused field returns
// 0 with the plot unchanged. Keep new checks above that point.
unsigned cReformatPlotDlg::OnOk()
{
    const std::string sTitle = FieldText(m_apEdit[0]);
    const std::string sLabel = FieldText(m_apEdit[1]);
    std::uint32_t nHorzTicks = 0, nVertTicks = 0;
    float fMinX = 0, fMaxX = 0, fMinY = 0, fMaxY = 0;

    if (!ReadUnsignedField(FieldText(m_apEdit[2]).c_str(), &nHorzTicks)) {
        return Refuse(m_apEdit[2], "ERROR: your \"# horz ticks\" value produced an error");
    }
    if (nHorzTicks > kMaxTicks)
        return Refuse(m_apEdit[2], "ERROR: your \"# horz ticks\" value was out of range (0 to 26)");
    if (!ReadFloatField(FieldText(m_apEdit[3]).c_str(), &fMinX)) {
        return Refuse(m_apEdit[3], "ERROR: your \"min horz tick\" value produced an error");
    }
    if (!ReadFloatField(FieldText(m_apEdit[4]).c_str(), &fMaxX)) {
        return Refuse(m_apEdit[4], "ERROR: your \"max horz tick\" value produced an error");
    }
    if (!ReadUnsignedField(FieldText(m_apEdit[5]).c_str(), &nVertTicks)) {
        return Refuse(m_apEdit[5], "ERROR: your \"# vert ticks\" value produced an error");
    }
    if (nVertTicks > kMaxTicks)
        return Refuse(m_apEdit[5], "ERROR: your \"# vert ticks\" value was out of range (0 to 26)");
    if (!ReadFloatField(FieldText(m_apEdit[6]).c_str(), &fMinY)) {
        return Refuse(m_apEdit[6], "ERROR: your \"min vert tick\" value produced an error");
    }
    if (!ReadFloatField(FieldText(m_apEdit[7]).c_str(), &fMaxY)) {
        return Refuse(m_apEdit[7], "ERROR: your \"max vert tick\" value produced an error");
    }

    // A logarithmic axis has no place for zero or below.
    if (m_pLogX->isChecked() && !(fMinX > 0))
        return Refuse(m_apEdit[3], "ERROR: your \"min horz tick\" value must be above 0 on a logarithmic axis");
    // Written as !(x > 0) and not x <= 0 because a NaN fails every comparison and is refused this
    // way too.
    if (m_pLogX->isChecked() && !(fMaxX > 0))
        return Refuse(m_apEdit[4], "ERROR: your \"max horz tick\" value must be above 0 on a logarithmic axis");
    if (m_pLogY->isChecked() && !(fMinY > 0))
        return Refuse(m_apEdit[6], "ERROR: your \"min vert tick\" value must be above 0 on a logarithmic axis");
    if (m_pLogY->isChecked() && !(fMaxY > 0))
        return Refuse(m_apEdit[7], "ERROR: your \"max vert tick\" value must be above 0 on a logarithmic axis");
    // SetFormat has no parameters for the logarithmic switches, so they are set on the plot
    // directly, ahead of that call.
    m_pBox->m_bLogX = m_pLogX->isChecked() ? 1 : 0;
    m_pBox->m_bLogY = m_pLogY->isChecked() ? 1 : 0;
    // KeepRoundTicksSetting is called only when the switch really changed.
    if ((m_pRoundTicks->isChecked() ? 1u : 0u) != m_pBox->m_bRoundTicks) {
        m_pBox->m_bRoundTicks = m_pRoundTicks->isChecked() ? 1 : 0;
        m_pBox->KeepRoundTicksSetting();
    }

    const sGraphDlgWork& w = GraphDlgWork();
    // A new title or colour leaves an automatic range automatic.
    const unsigned bKeepAuto = !m_pBox->m_bFixedRange && !RangeEdited();
    // Whether the range was automatic has to be read before this call, which is given explicit
    // limits. An empty title or label is passed as null, the reverse of how the constructor shows
    // them.
    m_pBox->SetFormat(sTitle.empty() ? nullptr : sTitle.c_str(), sLabel.empty() ? nullptr : sLabel.c_str(),
                      nHorzTicks, nVertTicks, fMinX, fMaxX, fMinY, fMaxY, m_apCheck[0]->isChecked(),
                      m_apCheck[1]->isChecked(), w.m_crAxis, w.m_crText, w.m_crBack, &w.m_LogFont,
                      m_apCheck[2]->isChecked());
    // With an automatic range, changing just the title ends here with the range automatic again;
    // typing a new maximum leaves the typed limits in force.
    if (bKeepAuto) m_pBox->SetAutoRange();
    return 1;
}

// A plot without data sets is accepted here, since nothing in this form depends on one; only a
// null plot area returns 0 at once.
unsigned ReformatPlotDialog(cKurvoBox* pBox)
{
    if (!pBox) return 0;
    cReformatPlotDlg dlg(pBox);
    return dlg.Run();
}
