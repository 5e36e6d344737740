/*
 * Shows one data set read-only beside a line number and deletes that data set on OK. The number
 * field drives the dialog: each change of its text is parsed and passed to ShowLine, which fills
 * the other widgets or blanks them. OnOk parses the field again instead of relying on what was
 * shown last, so the number in the field decides what is deleted. DeleteLineDialog is the way in
 * and opens nothing for a box without data sets.
 */
#include "graph/dlg_deleteline.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QRadioButton>
#include <QVBoxLayout>

#include "graph/dataset.h"
#include "graph/dlg_parse.h"
#include "graph/graph_dialogs.h"
#include "graph/kurvobox.h"
#include "wintk/platform.h"

namespace {

// The radio buttons take IDC_PLOT plus their type index, so 15056 to 15059 are in use and a new id
// must not fall between them.
enum : unsigned {
    IDD_DELETELINE = 15104,
    IDC_LINE = 15050, IDC_LINESPIN = 15051, IDC_SWATCH = 15052, IDC_WIDTH = 15053,
    IDC_STYLE = 15054, IDC_LABEL = 15055, IDC_PLOT = 15056, IDC_MULTIPLIER = 15060,
    IDC_OFFSET = 15061,
};

const char* const kTypeNames[kGraphTypeCount] = {"Plot", "StairStep", "Scatter", "Stoop"};

}  // namespace

cDeleteLineDlg::cDeleteLineDlg(cKurvoBox* pBox) : cGraphDlg(pBox, IDD_DELETELINE, "Delete Line")
{
    auto* pLayout = new QVBoxLayout(this);
    auto* pTop = new QHBoxLayout;
    pTop->addWidget(new QLabel("Data Line #\nto be deleted", this));
    m_pLine = Named(new QLineEdit("1", this), IDC_LINE);
    pTop->addWidget(m_pLine);
    pTop->addWidget(new cUpDown(this, IDC_LINESPIN, m_pLine, 1, (long)pBox->DataSetCount()));
    m_pSwatch = NewSwatch(this, IDC_SWATCH);
    pTop->addWidget(m_pSwatch);
    pLayout->addLayout(pTop);

    auto* pTypes = new QGroupBox("Graph Type", this);
    auto* pTypeRow = new QHBoxLayout(pTypes);
    for (unsigned i = 0; i < kGraphTypeCount; ++i) {
        m_apType[i] = Named(new QRadioButton(kTypeNames[i], pTypes), IDC_PLOT + i);
        m_apType[i]->setEnabled(false);
        pTypeRow->addWidget(m_apType[i]);
    }
    pLayout->addWidget(pTypes);

    const unsigned anId[5] = {IDC_WIDTH, IDC_STYLE, IDC_LABEL, IDC_MULTIPLIER, IDC_OFFSET};
    const char* const aszName[5] = {"Width", "Style", "Label", "Multiplier", "Offset"};
    auto* pGrid = new QGridLayout;
    for (int i = 0; i < 5; ++i) {
        m_apField[i] = Named(new QLineEdit(this), anId[i]);
        m_apField[i]->setReadOnly(true);
        pGrid->addWidget(new QLabel(aszName[i], this), i, 0);
        pGrid->addWidget(m_apField[i], i, 1);
    }
    pLayout->addLayout(pGrid);
    AddButtons();

    // A text that is not a whole number is passed on as 0, which counts on GetDataSet finding
    // nothing under 0.
    connect(m_pLine, &QLineEdit::textChanged, this, [this] {
        std::uint32_t k = 0;
        ShowLine(ReadUnsignedField(FieldText(m_pLine).c_str(), &k) ? k : 0);
    });
    // The field got its "1" before the signal was connected, so the first data set has to be
    // loaded by hand.
    ShowLine(1);
}

void cDeleteLineDlg::ShowLine(unsigned k)
{
    const DataSet* pSet = m_pBox->GetDataSet(k);
    if (!pSet) {
        // Another data set's details beside this number would name the wrong
        // data set as the one to delete.
        m_pSwatch->setPalette(QPalette());
        // A checked button in an exclusive group cannot be unchecked, so exclusivity is lifted
        // while each button is cleared.
        for (QRadioButton* p : m_apType) {
            p->setAutoExclusive(false);
            p->setChecked(false);
            p->setAutoExclusive(true);
        }
        for (QLineEdit* p : m_apField) p->clear();
        return;
    }
    FillSwatch(m_pSwatch, pSet->m_crColour);
    // The stored type is used as an array index here, hence the pass through ValidType.
    m_apType[ValidType(pSet->m_nType)]->setChecked(true);
    m_apField[0]->setText(QString::number(pSet->m_nWidth));
    const char* szStyle = StyleName(pSet);
    if (!szStyle)
        ProgramErrorBox(pSet->m_nType == GT_SCATTER
                            ? "Program Error Code #41 in\ncKurvoBox::OnDeleteLineChangeLine()"
                            : "Program Error Code #40 in\ncKurvoBox::OnDeleteLineChangeLine()");
    m_apField[1]->setText(szStyle ? szStyle : "");
    m_apField[2]->setText(QString::fromUtf8(pSet->m_pszLabel ? pSet->m_pszLabel : ""));
    m_apField[3]->setText(Formatted("%.6g", pSet->m_fMultiplier));
    m_apField[4]->setText(Formatted("%.6g", pSet->m_fOffset));
}

unsigned cDeleteLineDlg::OnOk()
{
    std::uint32_t k = 0;
    // The parse comes first because k means nothing until it succeeds.
    if (!ReadUnsignedField(FieldText(m_pLine).c_str(), &k) || !m_pBox->GetDataSet(k)) {
        return Refuse(m_pLine, "ERROR: your \"Line #\" value produced an error");
    }
    return m_pBox->DeleteDataLine(k);
}

unsigned DeleteLineDialog(cKurvoBox* pBox)
{
    if (!pBox) return 0;
    if (pBox->DataSetCount() == 0) {
        Platform().Beep(BEEP_WARNING);
        return 0;
    }
    cDeleteLineDlg dlg(pBox);
    return dlg.Run();
}
