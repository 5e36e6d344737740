/*
 * Turns typed lines into one new data set: OnOk parses the text with ReadPointLines, hands the
 * points to AddDataLine and then reports the count and any values a float could not hold. The
 * bWithX flag picks the dialog id, the hint lines and the format the parser expects.
 */
#include "graph/dlg_enterdata.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "graph/dataset.h"
#include "graph/dlg_parse.h"
#include "graph/graph_dialogs.h"
#include "graph/kurvobox.h"
#include "graph/lost_values.h"

namespace {

enum : unsigned {
    IDD_ENTER_Y = 15121, IDD_ENTER_XY = 15122,
    IDC_POINTS_Y = 15104, IDC_POINTS_XY = 15105,
};

}  // namespace

cEnterDataDlg::cEnterDataDlg(cKurvoBox* pBox, unsigned bWithX)
    : cGraphDlg(pBox, bWithX ? IDD_ENTER_XY : IDD_ENTER_Y, "Enter New Data Set"), m_bWithX(bWithX ? 1 : 0)
{
    auto* pLayout = new QVBoxLayout(this);
    for (const char* sz : {"Enter any number of data points", "(1 per line) using the format",
                           m_bWithX ? "x1,y1" : "y1", m_bWithX ? "x2,y2" : "y2", "etc. and then click on OK"})
        pLayout->addWidget(new QLabel(sz, this));
    m_pPoints = Named(new QPlainTextEdit(this), m_bWithX ? IDC_POINTS_XY : IDC_POINTS_Y);
    m_pPoints->setMinimumSize(220, 220);
    pLayout->addWidget(m_pPoints);
    AddButtons();
    m_pPoints->setFocus();
}

unsigned cEnterDataDlg::OnOk()
{
    const QByteArray aText = m_pPoints->toPlainText().toLatin1();
    float* pfX = nullptr;
    float* pfY = nullptr;
    unsigned bOk = 1;
    sLostValues lost;
    const std::uint32_t n = ReadPointLines(aText.constData(), m_bWithX, &pfX, &pfY, &bOk, &lost);
    if (!bOk) return 0;
    // Lines that do not parse are skipped, so text without one readable point ends here too; both
    // arrays are null then and need no delete[].
    if (n == 0) {
        PlainBox("ERROR: you didn't enter any data points", 0, 0);
        return 0;
    }
    // Before the call the count is the new set's 0-based position: with two sets present it is 2,
    // the third colour. After the call the same count, now 3, is its line number in the message.
    const LineFormat fmt{GT_PLOT, NewDataSetColour(m_pBox->DataSetCount()), 1, 0, "manually added"};
    const unsigned nResult = m_pBox->AddDataLine(n, pfX, pfY, &fmt);
    // Freed on success and failure alike, as AddDataLine does not take the arrays over.
    delete[] pfX;
    delete[] pfY;
    if (nResult) {
        PlainBox("You entered %u data points\nand these have been assigned\nto data line #%u", n,
                 m_pBox->DataSetCount());
        ReportLostValues(m_pBox, lost, "you typed", "line");
    }
    return nResult;
}

unsigned EnterDataSetDialog(cKurvoBox* pBox, unsigned bWithX)
{
    if (!pBox) return 0;
    cEnterDataDlg dlg(pBox, bWithX);
    return dlg.Run();
}
