// Delete Line: one data set shown read-only, deleted on OK.
#pragma once
#include "graph/dlg_common.h"

class QLineEdit;
class QRadioButton;

class cDeleteLineDlg : public cGraphDlg {
public:
    explicit cDeleteLineDlg(cKurvoBox* pBox);
    void ShowLine(unsigned k);

protected:
    unsigned OnOk() override;

private:
    QLineEdit* m_pLine;          // 15050
    QWidget* m_pSwatch;          // 15052
    QRadioButton* m_apType[4];   // 15056..15059
    QLineEdit* m_apField[5];     // width 15053, style 15054, label 15055, 15060, 15061
};
