/*
 * Builds the modal options dialog from the calculator's present flags and, on OK, writes the
 * choices back and refits the window. The widgets hold the choices while the dialog is open, and
 * the calculator is changed after exec() has returned Accepted. Four choices go through
 * ApplyOptions, which needs no dialog and can be called by itself. The memory choice follows
 * separately through SetKeepMemory.
 */
#include "calcwin/options_dialog.h"

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "engine/vantel.h"
#include "program/dbgfile.h"
#include "wintk/centre.h"

namespace {

// Radio buttons with the same parent exclude each other in Qt, so pParent must be the group box:
// with the dialog as parent, the two pairs would act as one set of four. The id becomes the object
// name, by which the button can be found.
QRadioButton* AddRadio(QVBoxLayout* pLayout, QWidget* pParent, unsigned nId, const char* szText)
{
    auto* p = new QRadioButton(szText, pParent);
    p->setObjectName(QString::number(nId));
    pLayout->addWidget(p);
    return p;
}

QCheckBox* AddCheck(QVBoxLayout* pLayout, QWidget* pParent, unsigned nId, const char* szText)
{
    auto* p = new QCheckBox(szText, pParent);
    p->setObjectName(QString::number(nId));
    pLayout->addWidget(p);
    return p;
}

// The text is decoded as UTF-8 because the trace path shown through here may hold characters
// beyond ASCII. The indent sets a note in from the left edge of its group.
QLabel* AddNote(QVBoxLayout* pLayout, QWidget* pParent, const char* szText)
{
    auto* p = new QLabel(QString::fromUtf8(szText), pParent);
    p->setIndent(20);
    pLayout->addWidget(p);
    return p;
}

}  // namespace

// Stores the flags first, then shows or hides the listings from them, and fits the window last.
// Any nonzero argument is stored as 1.
void ApplyOptions(cVantel& c, unsigned bKeepProgList, unsigned bKeepRegList, unsigned bTrace, unsigned bSounds)
{
    c.m_bKeepProgList = bKeepProgList ? 1 : 0;
    c.m_bKeepRegList = bKeepRegList ? 1 : 0;
    c.m_bTrace = bTrace ? 1 : 0;
    // The flag has the opposite sense of the argument: bSounds 1 stores 0, bSounds 0 stores 1.
    c.m_bSoundOff = bSounds ? 0 : 1;
    if (c.m_bKeepProgList) {
        c.ShowProgListing(1);
        c.HighlightCurrentLine();
        c.EnableHighlightCommand(1);
    } else if (!c.m_bProgMode) {
        // In program mode the listing stays until run mode is entered.
        c.ShowProgListing(0);
        c.EnableHighlightCommand(0);
    }
    // Unlike the program listing, this one follows its flag in either mode, so a registers listing
    // opened for a single step closes here when the flag is 0.
    c.ShowRegListing(c.m_bKeepRegList);
    // Has to come after both listings are settled, since FitWindow adds up the widths of the
    // visible ones. With both at their least widths that is 110 + 100 = 210 pixels beside the
    // keypad.
    c.FitWindow();
}

unsigned ShowOptionsDialog(cVantel& c)
{
    // The dialog lives on the stack and its widgets are children of it or of its groups, so they
    // are all destroyed when this function returns.
    QDialog dlg(c.m_hWnd, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    dlg.setObjectName("OptionsDialog");
    dlg.setWindowTitle("Vantel Options");
    auto* pLayout = new QVBoxLayout(&dlg);

    auto* pProgGroup = new QGroupBox("Program Window", &dlg);
    auto* pProg = new QVBoxLayout(pProgGroup);
    QRadioButton* p1031 = AddRadio(pProg, pProgGroup, 1031, "Keep it open");
    QRadioButton* p1032 = AddRadio(pProg, pProgGroup, 1032, "Open it upon entering Prgm mode");
    AddNote(pProg, pProgGroup, "or when single stepping");
    AddNote(pProg, pProgGroup, "(close it upon entering Run mode)");
    pLayout->addWidget(pProgGroup);

    auto* pRegGroup = new QGroupBox("Registers Window", &dlg);
    auto* pReg = new QVBoxLayout(pRegGroup);
    QRadioButton* p1033 = AddRadio(pReg, pRegGroup, 1033, "Keep it open");
    QRadioButton* p1034 = AddRadio(pReg, pRegGroup, 1034, "Open it when single stepping");
    AddNote(pReg, pRegGroup, "(close it upon entering Prgm mode)");
    pLayout->addWidget(pRegGroup);

    auto* pTraceGroup = new QGroupBox("Tracing", &dlg);
    auto* pTrace = new QVBoxLayout(pTraceGroup);
    QCheckBox* p1035 = AddCheck(pTrace, pTraceGroup, 1035, "Trace Program Execution in a");
    AddNote(pTrace, pTraceGroup, ".TXT file named TRACELOG");
    // The folder the program was started in (the home folder for a start
    // from the desktop's menu): the full path the next trace will have.
    AddNote(pTrace, pTraceGroup, "located in the current folder:");
    // The string returned by NextTracePath lasts until the end of this statement, which is enough
    // because AddNote copies the text into a QString.
    QLabel* pPath = AddNote(pTrace, pTraceGroup, cDbgFile::NextTracePath().c_str());
    pPath->setObjectName("TracePath");
    pPath->setTextInteractionFlags(Qt::TextSelectableByMouse);
    pLayout->addWidget(pTraceGroup);

    auto* pSoundGroup = new QGroupBox("Sound", &dlg);
    auto* pSound = new QVBoxLayout(pSoundGroup);
    QCheckBox* p1036 = AddCheck(pSound, pSoundGroup, 1036, "Provide keystroke and");
    AddNote(pSound, pSoundGroup, "slide switch sounds");
    pLayout->addWidget(pSoundGroup);

    auto* pMemoryGroup = new QGroupBox("Memory", &dlg);
    auto* pMemory = new QVBoxLayout(pMemoryGroup);
    QCheckBox* p1037 = AddCheck(pMemory, pMemoryGroup, 1037, "Keep memory between sessions");
    pLayout->addWidget(pMemoryGroup);

    auto* pButtons = new QDialogButtonBox(&dlg);
    QPushButton* pOk = pButtons->addButton("OK", QDialogButtonBox::AcceptRole);
    // The buttons are named by number like the other controls: 1 for OK, 2 for Cancel.
    pOk->setObjectName("1");
    pOk->setDefault(true);
    QPushButton* pCancel = pButtons->addButton("Cancel", QDialogButtonBox::RejectRole);
    pCancel->setObjectName("2");
    QObject::connect(pButtons, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
    QObject::connect(pButtons, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
    pLayout->addWidget(pButtons);

    (c.m_bKeepProgList ? p1031 : p1032)->setChecked(true);
    (c.m_bKeepRegList ? p1033 : p1034)->setChecked(true);
    p1035->setChecked(c.m_bTrace != 0);
    p1036->setChecked(c.m_bSoundOff == 0);
    p1037->setChecked(c.m_bKeepMemory != 0);

    dlg.adjustSize();
    CentreWidget(&dlg);
    // Cancel, Escape and the title bar's close button all end in reject(), so they leave here
    // before anything has been written to the calculator.
    if (dlg.exec() != QDialog::Accepted) return 0;
    // Reading the first button of each pair is enough: one of the two was checked before exec(),
    // and a click can only move the mark to the other.
    ApplyOptions(c, p1031->isChecked(), p1033->isChecked(), p1035->isChecked(), p1036->isChecked());
    c.SetKeepMemory(p1037->isChecked());
    return 1;
}
