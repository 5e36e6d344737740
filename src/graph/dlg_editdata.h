// Edit Data Set: the points of one data set as lines of text.
#pragma once
#include "graph/dlg_common.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;

// Above this many points a data set is not offered for editing.
constexpr std::uint32_t kMaxEditPoints = 1000;

class cEditDataDlg : public cGraphDlg {
public:
    explicit cEditDataDlg(cKurvoBox* pBox);
    // The list for the number in the line field.
    void Reload();

protected:
    unsigned OnOk() override;

private:
    QLineEdit* m_pLine;          // 15044
    QLabel* m_pHint;             // 15047
    QPlainTextEdit* m_pPoints;   // 15046
};
