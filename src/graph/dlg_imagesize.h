// Create .BMP File, .GIF File, .PNG File and .SVG File: size and depth of
// an exported image.
#pragma once
#include "graph/dlg_common.h"
#include "graph/graph_image.h"

class QComboBox;
class QLineEdit;

// Largest image side the exports render; a PNG picture may be larger.
constexpr long kMaxImageSide = 1600;
constexpr long kMaxPngSide = 8000;
// Finest scale of PNG and SVG pictures.
constexpr long kMaxImageScale = 4;

class cImageSizeDlg : public cGraphDlg {
public:
    // nKind IMAGE_BMP: dialog 15105 (depth chosen); IMAGE_GIF: dialog 15106
    // (8 bits shown, the list disabled); IMAGE_PNG and IMAGE_SVG: 15107 and
    // 15108 (24 bits shown, the list disabled).
    cImageSizeDlg(cKurvoBox* pBox, unsigned nKind);

protected:
    unsigned OnOk() override;

private:
    unsigned m_nKind;
    QLineEdit* m_pWidth;         // 15070
    QLineEdit* m_pHeight;        // 15072
    QComboBox* m_pBits;          // 15074
    QComboBox* m_pScale;         // 15075 (PNG and SVG only, else null)
    long MaxSide() const { return m_nKind == IMAGE_PNG ? kMaxPngSide : kMaxImageSide; }
    // "was out of range (1 to N)" with this kind's largest side.
    unsigned RefuseOutOfRange(QWidget* pField, const char* szName);
};
