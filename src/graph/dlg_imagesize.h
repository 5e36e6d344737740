// Create .BMP File and Create .GIF File: size and depth of an exported
// image.
#pragma once
#include "graph/dlg_common.h"

class QComboBox;
class QLineEdit;

// Largest image side the exports render.
constexpr long kMaxImageSide = 1600;

class cImageSizeDlg : public cGraphDlg {
public:
    // bGif 0: dialog 15105 (depth chosen); 1: dialog 15106 (8 bits shown,
    // the list disabled).
    cImageSizeDlg(cKurvoBox* pBox, unsigned bGif);

protected:
    unsigned OnOk() override;

private:
    unsigned m_bGif;
    QLineEdit* m_pWidth;         // 15070
    QLineEdit* m_pHeight;        // 15072
    QComboBox* m_pBits;          // 15074
};
