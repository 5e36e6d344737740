/*
 * Lists the points of one data set as text, one per line, and on OK turns the text back into
 * points that replace the old ones, or deletes the set when no line holds a point. The number in
 * the line field selects the set: a change of its text makes Reload rebuild the list, and OnOk
 * reads the field afresh. EditDataSetDialog is the way in and only beeps when there is no data
 * set.
 */
#include "graph/dlg_editdata.h"

#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>
#include <cstdio>
#include <string>

#include "graph/dataset.h"
#include "graph/dlg_parse.h"
#include "graph/graph_dialogs.h"
#include "graph/kurvobox.h"
#include "graph/lost_values.h"
#include "wintk/platform.h"

namespace {

enum : unsigned {
    IDD_EDITDATA = 15103,
    IDC_LINE = 15044, IDC_LINESPIN = 15045, IDC_POINTS = 15046, IDC_HINT = 15047,
};

}  // namespace

cEditDataDlg::cEditDataDlg(cKurvoBox* pBox) : cGraphDlg(pBox, IDD_EDITDATA, "Edit Line")
{
    auto* pLayout = new QVBoxLayout(this);
    auto* pTop = new QHBoxLayout;
    pTop->addWidget(new QLabel("Data Line #\nbeing edited", this));
    m_pLine = Named(new QLineEdit("1", this), IDC_LINE);
    pTop->addWidget(m_pLine);
    pTop->addWidget(new cUpDown(this, IDC_LINESPIN, m_pLine, 1, (long)pBox->DataSetCount()));
    m_pHint = Named(new QLabel(this), IDC_HINT);
    QFont font("Courier New");
    font.setPointSize(8);
    m_pHint->setFont(font);
    pTop->addWidget(m_pHint);
    pLayout->addLayout(pTop);
    m_pPoints = Named(new QPlainTextEdit(this), IDC_POINTS);
    m_pPoints->setMinimumSize(260, 240);
    pLayout->addWidget(m_pPoints);
    AddButtons();

    // The field got its "1" before this connection existed, so the first list needs the direct
    // call below. Each later change rebuilds the list and drops edits not yet confirmed with OK.
    connect(m_pLine, &QLineEdit::textChanged, this, [this] { Reload(); });
    Reload();
}

void cEditDataDlg::Reload()
{
    std::uint32_t k = 0;
    const DataSet* pSet = ReadUnsignedField(FieldText(m_pLine).c_str(), &k) ? m_pBox->GetDataSet(k) : nullptr;
    if (!pSet) {
        m_pPoints->setPlainText("\n\n    THERE IS NO SUCH DATA SET \n");
        return;
    }
    m_pHint->setText(pSet->m_pfX ? "x1,y1\nx2,y2" : "y1\ny2");
    if (pSet->m_nPoints > kMaxEditPoints) {
        m_pPoints->setPlainText(
            "\n\n    Sorry, this data set has\n    too many data points to allow\n    manual editing.");
        return;
    }
    std::string s;
    char sz[64];
    // The blanks around the comma do no harm on the way back: ReadPointLines takes blanks and at
    // most one comma between x and y.
    for (std::uint32_t i = 0; i < pSet->m_nPoints; ++i) {
        if (pSet->m_pfX)
            std::snprintf(sz, sizeof sz, "%g , %g\n", pSet->m_pfX[i], pSet->m_pfY[i]);
        else
            std::snprintf(sz, sizeof sz, "%g\n", pSet->m_pfY[i]);
        s += sz;
    }
    m_pPoints->setPlainText(QString::fromLatin1(s.c_str()));
}

unsigned cEditDataDlg::OnOk()
{
    std::uint32_t k = 0;
    const DataSet* pSet = ReadUnsignedField(FieldText(m_pLine).c_str(), &k) ? m_pBox->GetDataSet(k) : nullptr;
    if (!pSet) {
        return Refuse(m_pLine, "ERROR: your \"Line #\" value produced an error");
    }
    // Its points were never shown, so the text is no edit of them.
    if (pSet->m_nPoints > kMaxEditPoints) return 0;

    // The set's present form decides how the text is read: without stored x, a line "1,2" does not
    // parse and is skipped.
    const unsigned bWithX = pSet->m_pfX != nullptr;
    const QByteArray aText = m_pPoints->toPlainText().toLatin1();
    float* pfX = nullptr;
    float* pfY = nullptr;
    unsigned bOk = 1;
    sLostValues lost;
    const std::uint32_t n = ReadPointLines(aText.constData(), bWithX, &pfX, &pfY, &bOk, &lost);
    // bOk is 0 only when memory ran out. Unreadable lines are just left out, so n == 0 with bOk
    // set means that no line held a point.
    if (!bOk) return 0;
    unsigned nResult = 0;
    if (n > 0) {
        nResult = m_pBox->ReplaceData(k, n, pfX, pfY);
        if (nResult) PlainBox("Data set %u now has %u data points", k, n);
        if (nResult) ReportLostValues(m_pBox, lost, "you typed", "line");
    } else {
        nResult = m_pBox->DeleteDataLine(k);
        if (nResult) PlainBox("Data set %u has been deleted", k, 0);
    }
    // The arrays still belong to this function, whatever ReplaceData returned; with n == 0 both
    // are null and delete[] does nothing.
    delete[] pfX;
    delete[] pfY;
    return nResult;
}

unsigned EditDataSetDialog(cKurvoBox* pBox)
{
    if (!pBox) return 0;
    if (pBox->DataSetCount() == 0) {
        Platform().Beep(BEEP_WARNING);
        return 0;
    }
    cEditDataDlg dlg(pBox);
    return dlg.Run();
}
