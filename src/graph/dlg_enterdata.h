// Enter New Data Set: points typed one per line become a new data set.
#pragma once
#include "graph/dlg_common.h"

class QPlainTextEdit;

class cEnterDataDlg : public cGraphDlg {
public:
    // bWithX 0: y values (dialog 15121); 1: x,y values (15122).
    cEnterDataDlg(cKurvoBox* pBox, unsigned bWithX);

protected:
    unsigned OnOk() override;

private:
    unsigned m_bWithX;
    QPlainTextEdit* m_pPoints;   // 15104, resp. 15105
};
