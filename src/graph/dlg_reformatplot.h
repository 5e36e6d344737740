// Reformat Plot: the plot format in one dialog.
#pragma once
#include <QString>

#include "graph/dlg_common.h"

class QCheckBox;
class QLineEdit;

class cReformatPlotDlg : public cGraphDlg {
public:
    explicit cReformatPlotDlg(cKurvoBox* pBox);

    // The buttons' work: the font chooser for the working font and text
    // colour, the colour chooser for the axis and background colours.
    void ChangeFont();
    void ChangeColour(tColorRef* pcrColour);

protected:
    unsigned OnOk() override;

private:
    QLineEdit* m_apEdit[8];      // 15011..15018
    QCheckBox* m_apCheck[3];     // 15019..15021
    // The tick and range fields as the dialog filled them: OK fixes the
    // range only when one of them was changed.
    QString m_asRangeShown[6];
    unsigned RangeEdited() const;
    QCheckBox* m_pLogX;          // 15025
    QCheckBox* m_pLogY;          // 15026
    QCheckBox* m_pRoundTicks;    // 15027
    int ScreenDpiY() const;
};
