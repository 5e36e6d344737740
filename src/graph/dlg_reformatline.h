// Reformat Line: type, colour, width, style, label, multiplier and offset of
// one data set.
#pragma once
#include "graph/dlg_common.h"

class QComboBox;
class QLineEdit;
class QRadioButton;

class cReformatLineDlg : public cGraphDlg {
public:
    explicit cReformatLineDlg(cKurvoBox* pBox);

    // The data set's values into the controls (the line number's change).
    void LoadLine(unsigned k);
    // The style list for a graph type, its default entry selected.
    void FillStyles(std::uint32_t nType);
    // The colour button: the chooser for the working line colour.
    void ChangeColour();

protected:
    unsigned OnOk() override;

private:
    QLineEdit* m_pLine;          // 15030
    cUpDown* m_pLineSpin;        // 15031
    QWidget* m_pSwatch;          // 15032
    QRadioButton* m_apType[4];   // 15038..15041
    QLineEdit* m_pWidth;         // 15034
    QComboBox* m_pStyle;         // 15036
    QLineEdit* m_pLabel;         // 15037
    QLineEdit* m_pMultiplier;    // 15042
    QLineEdit* m_pOffset;        // 15043
    unsigned LineNumber() const; // 0 unless the field names a data set
    std::uint32_t CheckedType() const;
};
