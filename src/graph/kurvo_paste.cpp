// Edit > Paste Data: columns of numbers from the clipboard as new data sets.
#include <QClipboard>
#include <QGuiApplication>

#include <vector>

#include "graph/graph_undo.h"
#include "graph/kurvo.h"
#include "graph/kurvobox.h"
#include "graph/paste_parse.h"
#include "wintk/msgbox.h"
#include "wintk/statusbar.h"

// Turns clipboard text into data sets of the plot box, all rows of a column becoming one set.
// Parsing comes first, so unusable text ends in a message with the graph unchanged; the sets are
// then added within one undo step. The result is 1 if at least one set was added, else 0.
unsigned cKurvo::PasteData()
{
    if (!m_pBox) return 0;
    QClipboard* pClipboard = QGuiApplication::clipboard();
    const std::string sText = pClipboard ? pClipboard->text().toStdString() : std::string();
    sPastedColumns cols;
    std::string sError;
    if (sText.empty()) sError = "the clipboard holds no text";
    if (!sError.empty() || !ParsePastedColumns(sText, cols, sError)) {
        MessageBoxF(this, nullptr, MB_OK | MB_ICONSTOP, "The clipboard's contents cannot be pasted as data:\n%s.",
                    sError.c_str());
        return 0;
    }
    // Two or more columns: the first is x for all the others.
    const std::size_t nRows = cols.aColumns[0].size();
    // Three columns give one x array and two data sets; a single column gives one set with
    // implicit x.
    const unsigned bX = cols.aColumns.size() >= 2;
    std::vector<float> afX, afY(nRows);
    if (bX) afX.assign(cols.aColumns[0].begin(), cols.aColumns[0].end());
    cUndoStep step(m_pBox, "Paste Data");
    unsigned nAdded = 0;
    for (std::size_t c = bX ? 1 : 0; c < cols.aColumns.size(); ++c) {
        for (std::size_t i = 0; i < nRows; ++i) afY[i] = (float)cols.aColumns[c][i];
        // A column without a name passes null, which AddDataLine turns into a numbered label.
        const char* szLabel = c < cols.asNames.size() && !cols.asNames[c].empty() ? cols.asNames[c].c_str() : nullptr;
        const LineFormat fmt{GT_PLOT, NewDataSetColour(m_pBox->DataSetCount()), 1, 0, szLabel};
        // Sets added before a failure stay and are counted.
        if (!m_pBox->AddDataLine((std::uint32_t)nRows, bX ? afX.data() : nullptr, afY.data(), &fmt)) break;
        ++nAdded;
    }
    if (m_pStatusBar && m_pStatusBar->m_nParts > 1)
        m_pStatusBar->SetText(1, "Pasted %u data set%s of %u points", nAdded, nAdded == 1 ? "" : "s", (unsigned)nRows);
    return nAdded ? 1 : 0;
}
