/*
 * Edits the format of one data set at a time in a modal form and writes it back on OK. A line
 * number that names a data set makes LoadLine refill the fields, replacing whatever was typed for
 * the line before. The colour has no text field: LoadLine puts it in the working record returned
 * by GraphDlgWork, ChangeColour replaces it there and OnOk reads it from there. OnOk checks the
 * fields first and writes to the data set only after they have passed.
 */
#include "graph/dlg_reformatline.h"

#include <cstdio>

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <string>

#include "graph/dataset.h"
#include "graph/dlg_parse.h"
#include "graph/graph_dialogs.h"
#include "graph/kurvobox.h"
#include "wintk/platform.h"

namespace {

// The type buttons take IDC_PLOT + i, so 15039 to 15041 are in use although they have no names
// here.
enum : unsigned {
    IDD_REFORMATLINE = 15102,
    IDC_LINE = 15030, IDC_LINESPIN = 15031, IDC_SWATCH = 15032, IDC_COLOUR = 15033,
    IDC_WIDTH = 15034, IDC_WIDTHSPIN = 15035, IDC_STYLE = 15036, IDC_LABEL = 15037,
    IDC_PLOT = 15038, IDC_MULTIPLIER = 15042, IDC_OFFSET = 15043,
};

// Indexed by graph type: the button made from entry i makes CheckedType return i, which
// SetLineFormat then receives, so the order must follow the type numbers.
const char* const kTypeNames[kGraphTypeCount] = {"Plot", "StairStep", "Scatter", "Stoop"};

}  // namespace

cReformatLineDlg::cReformatLineDlg(cKurvoBox* pBox) : cGraphDlg(pBox, IDD_REFORMATLINE, "Reformat Line")
{
    auto* pLayout = new QVBoxLayout(this);
    auto* pTop = new QHBoxLayout;
    pTop->addWidget(new QLabel("Info for Data Line #", this));
    m_pLine = Named(new QLineEdit("1", this), IDC_LINE);
    m_pLineSpin = new cUpDown(this, IDC_LINESPIN, m_pLine, 1, (long)pBox->DataSetCount());
    pTop->addWidget(m_pLine);
    pTop->addWidget(m_pLineSpin);
    m_pSwatch = NewSwatch(this, IDC_SWATCH);
    pTop->addWidget(m_pSwatch);
    auto* pColour = Named(new QPushButton("Change\nColor", this), IDC_COLOUR);
    // Keeps Enter in a field from pressing this button, as it could with an automatic default
    // button.
    pColour->setAutoDefault(false);
    pTop->addWidget(pColour);
    pLayout->addLayout(pTop);

    auto* pTypes = new QGroupBox("Graph Type", this);
    auto* pTypeRow = new QHBoxLayout(pTypes);
    for (unsigned i = 0; i < kGraphTypeCount; ++i) {
        m_apType[i] = Named(new QRadioButton(kTypeNames[i], pTypes), IDC_PLOT + i);
        pTypeRow->addWidget(m_apType[i]);
        // Qt emits clicked for the user's press but not for setChecked, so LoadLine can check a
        // button without this running and has to call FillStyles itself.
        connect(m_apType[i], &QRadioButton::clicked, this, [this, i] { FillStyles(i); });
    }
    pLayout->addWidget(pTypes);

    auto* pGrid = new QGridLayout;
    m_pWidth = Named(new QLineEdit(this), IDC_WIDTH);
    m_pStyle = Named(new QComboBox(this), IDC_STYLE);
    m_pLabel = Named(new QLineEdit(this), IDC_LABEL);
    m_pMultiplier = Named(new QLineEdit(this), IDC_MULTIPLIER);
    m_pOffset = Named(new QLineEdit(this), IDC_OFFSET);
    auto* pWidthRow = new QHBoxLayout;
    pWidthRow->addWidget(m_pWidth);
    pWidthRow->addWidget(new cUpDown(this, IDC_WIDTHSPIN, m_pWidth, 1, (long)kMaxLineWidth));
    pGrid->addWidget(new QLabel("Width", this), 0, 0);
    pGrid->addLayout(pWidthRow, 0, 1);
    pGrid->addWidget(new QLabel("Style", this), 1, 0);
    pGrid->addWidget(m_pStyle, 1, 1);
    pGrid->addWidget(new QLabel("Label", this), 2, 0);
    pGrid->addWidget(m_pLabel, 2, 1);
    pGrid->addWidget(new QLabel("Multiplier", this), 3, 0);
    pGrid->addWidget(m_pMultiplier, 3, 1);
    pGrid->addWidget(new QLabel("Offset", this), 4, 0);
    pGrid->addWidget(m_pOffset, 4, 1);
    pLayout->addLayout(pGrid);
    AddButtons();

    connect(pColour, &QPushButton::clicked, this, [this] { ChangeColour(); });
    connect(m_pLine, &QLineEdit::textChanged, this, [this] {
        if (unsigned k = LineNumber()) LoadLine(k);
    });
    LoadLine(1);
}

// Data sets are numbered from 1, which leaves 0 free to mean none. With 5 data sets "5" gives 5,
// while "0", "6" and "abc" give 0.
unsigned cReformatLineDlg::LineNumber() const
{
    std::uint32_t k = 0;
    if (!ReadUnsignedField(FieldText(m_pLine).c_str(), &k)) return 0;
    return k >= 1 && k <= m_pBox->DataSetCount() ? k : 0;
}

std::uint32_t cReformatLineDlg::CheckedType() const
{
    for (std::uint32_t i = 0; i < kGraphTypeCount; ++i)
        if (m_apType[i]->isChecked()) return i;
    return GT_PLOT;
}

// Row i of the table becomes entry i of the list, so LoadLine can use a style number as the list
// index. Changing the type drops the style chosen before.
void cReformatLineDlg::FillStyles(std::uint32_t nType)
{
    const StyleTableRow* pTable = nType == GT_SCATTER ? MarkerTable : LineStyleTable;
    m_pStyle->clear();
    for (std::uint32_t i = 0; i < kStyleCount; ++i) m_pStyle->addItem(pTable[i].m_szName);
    // "triangle" for Scatter, "solid" for the lines: both the first row.
    m_pStyle->setCurrentIndex(0);
}

void cReformatLineDlg::LoadLine(unsigned k)
{
    const DataSet* pSet = m_pBox->GetDataSet(k);
    if (!pSet) return;
    GraphDlgWork().m_crLine = pSet->m_crColour;
    FillSwatch(m_pSwatch, pSet->m_crColour);
    const std::uint32_t nType = ValidType(pSet->m_nType);
    m_apType[nType]->setChecked(true);
    m_pWidth->setText(QString::number(pSet->m_nWidth));
    // Has to come before the style is selected, because it empties the list and selects entry 0.
    FillStyles(nType);
    if (pSet->m_nStyle < kStyleCount)
        m_pStyle->setCurrentIndex((int)pSet->m_nStyle);
    else
        ProgramErrorBox(nType == GT_SCATTER
                            ? "Program Error Code #32 in\ncKurvoBox::OnReformatLineChangeLine()"
                            : "Program Error Code #31 in\ncKurvoBox::OnReformatLineChangeLine()");
    // A missing label shows as an empty field, and OnOk turns an empty field back into a null
    // label.
    m_pLabel->setText(QString::fromUtf8(pSet->m_pszLabel ? pSet->m_pszLabel : ""));
    m_pMultiplier->setText(Formatted("%.6g", pSet->m_fMultiplier));
    m_pOffset->setText(Formatted("%.6g", pSet->m_fOffset));
}

// The choice reaches only the working record and the swatch; the data set gets it in OnOk. It is
// refused while the line field names no data set, since the colour would belong to none.
void cReformatLineDlg::ChangeColour()
{
    if (!LineNumber()) {
        char sz[80];
        std::snprintf(sz, sizeof sz, "ERROR: your \"Line #\" value is out of range (1 to %u)",
                      m_pBox->DataSetCount());
        ErrorBox(sz);
        m_pLine->setFocus(Qt::OtherFocusReason);
        m_pLine->selectAll();
        return;
    }
    tColorRef cr = GraphDlgWork().m_crLine;
    if (!Platform().ChooseColour(m_pBox, &cr, m_pBox->m_acrCustom)) return;
    GraphDlgWork().m_crLine = cr;
    FillSwatch(m_pSwatch, cr);
}

// Stops at the first field that fails and returns 0 with the data set unchanged; 1 means the
// format was stored.
unsigned cReformatLineDlg::OnOk()
{
    const unsigned k = LineNumber();
    if (!k) {
        return Refuse(m_pLine, "ERROR: your \"Line #\" value produced an error");
    }
    std::uint32_t nWidth = 0;
    if (!ReadUnsignedField(FieldText(m_pWidth).c_str(), &nWidth)) {
        return Refuse(m_pWidth, "ERROR: your \"Line Width\" value produced an error");
    }
    const std::uint32_t nType = CheckedType();
    const QByteArray aStyle = m_pStyle->currentText().toUtf8();
    if (aStyle.isEmpty()) {
        ProgramErrorBox("Program Error Code #35 in\ncKurvoBox::OnReformatLineOk()");
        return 0;
    }
    // The name is looked up in the same table that filled the list for the checked type, and the
    // row found is the style number stored.
    const int nStyle = FindStyleByName(nType == GT_SCATTER ? MarkerTable : LineStyleTable, aStyle.constData());
    if (nStyle < 0) {
        ProgramErrorBox(nType == GT_SCATTER ? "Program Error Code #37 in\ncKurvoBox::OnReformatLineOk()"
                                            : "Program Error Code #36 in\ncKurvoBox::OnReformatLineOk()");
        return 0;
    }
    const std::string sLabel = FieldText(m_pLabel);
    // An empty field keeps these values, which leave y as it is. They are tested for emptiness
    // first because the reader wants a number.
    float fMultiplier = 1.0f, fOffset = 0.0f;
    const std::string sMultiplier = FieldText(m_pMultiplier);
    if (!sMultiplier.empty() && !ReadFloatField(sMultiplier.c_str(), &fMultiplier)) {
        return Refuse(m_pMultiplier, "ERROR: your \"Multiplier\" value produced an error");
    }
    const std::string sOffset = FieldText(m_pOffset);
    if (!sOffset.empty() && !ReadFloatField(sOffset.c_str(), &fOffset)) {
        return Refuse(m_pOffset, "ERROR: your \"Offset\" value produced an error");
    }

    DataSet* pSet = m_pBox->GetDataSet(k);
    pSet->m_fMultiplier = fMultiplier;
    pSet->m_fOffset = fOffset;
    m_pBox->SetLineFormat(k, nType, GraphDlgWork().m_crLine, nWidth, (std::uint32_t)nStyle,
                          sLabel.empty() ? nullptr : sLabel.c_str());
    // Multiplier and offset move the values shown: with 2 and 1 a y of 10 is shown as 21. An
    // automatic range is therefore worked out again, while a fixed one is left alone.
    if (!m_pBox->m_bFixedRange) {
        m_pBox->AutoRange();
        m_pBox->LayoutWindow();
    }
    m_pBox->Invalidate();
    return 1;
}

unsigned ReformatLineDialog(cKurvoBox* pBox)
{
    if (!pBox) return 0;
    if (pBox->DataSetCount() == 0) {
        Platform().Beep(BEEP_WARNING);
        return 0;
    }
    cReformatLineDlg dlg(pBox);
    return dlg.Run();
}
