// What the graph dialogs share: the base dialog with its OK and Cancel
// buttons, the up-down arrows beside a number field, the colour swatch,
// the working values the dialogs and their buttons use, and the message
// boxes in the dialogs' styles.
#pragma once
#include <QDialog>
#include <QWidget>
#include <cstdint>
#include <string>

#include "wintk/font.h"
#include "wintk/wintypes.h"

class QLineEdit;
class QPushButton;
class QToolButton;
class cKurvoBox;
struct DataSet;

// Working values shared between a dialog and the buttons inside it; one set
// for the whole program, since only one dialog is open at a time.
struct sGraphDlgWork {
    sLogFont m_LogFont;          // Reformat Plot: font ...
    tColorRef m_crText;          // ... and text colour
    tColorRef m_crAxis;
    tColorRef m_crBack;
    tColorRef m_crLine;          // Reformat Line
};
sGraphDlgWork& GraphDlgWork();

// A modal dialog of the plot area. OK runs OnOk and closes the dialog,
// unless OnOk refused a field: the dialog then stays open with that field
// selected, keeping what the user typed. Cancel closes it without change.
class cGraphDlg : public QDialog {
public:
    cGraphDlg(cKurvoBox* pBox, unsigned nId, const char* szTitle);

    // Centres the dialog on its owner and runs it; the result of OnOk, or
    // 0 after Cancel.
    unsigned Run();
    // The result of the last OK (0 before one).
    unsigned OkResult() const { return m_nOkResult; }

protected:
    virtual unsigned OnOk() = 0;
    // Adds the OK (object name "1") and Cancel ("2") buttons under the rest.
    void AddButtons();

    // Messages: the dialog's error box (stop icon), the plain box (no icon)
    // and the "Program Error Code" box (no owner, stop icon).
    void ErrorBox(const char* szText);
    // A field OK cannot take: its error box, then the dialog stays open with
    // the field focused and its text selected. 0, for OnOk to return.
    unsigned Refuse(QWidget* pField, const char* szText);
    void PlainBox(const char* szFormat, unsigned nFirst, unsigned nSecond);
    static void ProgramErrorBox(const char* szText);

    cKurvoBox* m_pBox;
    QPushButton* m_pOk;
    unsigned m_nOkResult;
    QWidget* m_pRefused = nullptr;
};

// Up-down arrows bound to a number field: each step writes the field's
// number plus or minus one, kept inside the range (a field that does not
// hold a number steps from the range's end). The range only limits the
// arrows; the field itself takes any text, as OK checks it.
class cUpDown : public QWidget {
public:
    cUpDown(QWidget* pParent, unsigned nId, QLineEdit* pBuddy, long nMin, long nMax);
    void Step(int nDelta);

private:
    QLineEdit* m_pBuddy;
    long m_nMin, m_nMax;
};

// A widget with the id as its object name.
template <class W>
W* Named(W* p, unsigned nId)
{
    p->setObjectName(QString::number(nId));
    return p;
}

// A frame filled with one colour.
QWidget* NewSwatch(QWidget* pParent, unsigned nId);
void FillSwatch(QWidget* pSwatch, tColorRef cr);

// The field's text as UTF-8, the form the plot area keeps its texts in.
std::string FieldText(const QLineEdit* pEdit);
// "%.6g" and friends.
QString Formatted(const char* szFormat, double d);

// Name of a data set's style in the table of its type, or null when the
// value is in neither table's range.
const char* StyleName(const DataSet* pSet);
