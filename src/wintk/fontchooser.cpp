/*
 * Runs a modal font dialog on a private copy of the caller's choice. The constructor fills the
 * controls from that copy and connects their signals only afterwards; from then on each handler
 * stores its own field and redraws the sample from the copy. RunFontChooser writes the copy back
 * only when the dialog is accepted, so cancelling leaves the caller's record untouched.
 */
#include "wintk/fontchooser.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <cstdio>

namespace {

QColor ToQColor(tColorRef cr) { return QColor((int)RedOf(cr), (int)GreenOf(cr), (int)BlueOf(cr)); }

class cFontChooser : public QDialog {
public:
    // The record is copied before any control exists, because the controls take their starting
    // values from m_Choice.
    cFontChooser(QWidget* pOwner, const sFontChoice& rFont) : QDialog(pOwner), m_Choice(rFont)
    {
        setObjectName("FontChooser");
        setWindowTitle("Font");
        auto* pLayout = new QVBoxLayout(this);
        auto* pForm = new QFormLayout;

        // Faces with Latin script; the given face first when it is not
        // among them, so it is what the chooser shows and gives back.
        m_pFace = new QComboBox(this);
        m_pFace->setObjectName("face");
        const QString sGiven = QString::fromUtf8(m_Choice.szFace);
        QStringList aFaces = QFontDatabase::families(QFontDatabase::Latin);
        if (!sGiven.isEmpty() && !aFaces.contains(sGiven)) aFaces.prepend(sGiven);
        m_pFace->addItems(aFaces);
        // Adding items to an empty combo box selects the first one. Index -1 undoes that when no
        // face was given, so the box doesn't show a face that the record lacks.
        m_pFace->setCurrentIndex(sGiven.isEmpty() ? -1 : (int)aFaces.indexOf(sGiven));
        pForm->addRow("&Font:", m_pFace);

        m_pSize = new QDoubleSpinBox(this);
        m_pSize->setObjectName("size");
        m_pSize->setDecimals(1);
        m_pSize->setRange(1.0, 400.0);
        m_pSize->setSingleStep(1.0);
        // The box clamps what it shows, not the record: a size of 5000 tenths appears as 400.0,
        // but m_Choice keeps 5000 until the user changes the value, since the handler isn't
        // connected yet.
        m_pSize->setValue(m_Choice.nPointSize10 / 10.0);
        pForm->addRow("&Size:", m_pSize);

        auto* pStyle = new QHBoxLayout;
        m_pBold = Check("&Bold", "bold", m_Choice.bBold);
        m_pItalic = Check("&Italic", "italic", m_Choice.bItalic);
        pStyle->addWidget(m_pBold);
        pStyle->addWidget(m_pItalic);
        pForm->addRow("Style:", pStyle);
        pLayout->addLayout(pForm);

        auto* pEffects = new QGroupBox("Effects", this);
        auto* pEffectsRow = new QHBoxLayout(pEffects);
        m_pUnderline = Check("&Underline", "underline", m_Choice.bUnderline);
        m_pStrikeOut = Check("Stri&keout", "strikeout", m_Choice.bStrikeOut);
        m_pColour = new QPushButton("&Color...", this);
        m_pColour->setObjectName("colour");
        // Buttons in a dialog are auto-default, so with the focus here Enter would open the colour
        // dialog instead of accepting.
        m_pColour->setAutoDefault(false);
        m_pSwatch = new QLabel(this);
        m_pSwatch->setObjectName("swatch");
        m_pSwatch->setFixedSize(32, 18);
        // A label doesn't paint its background by itself; without this the swatch colour set in
        // ShowSample would not appear.
        m_pSwatch->setAutoFillBackground(true);
        pEffectsRow->addWidget(m_pUnderline);
        pEffectsRow->addWidget(m_pStrikeOut);
        pEffectsRow->addWidget(m_pColour);
        pEffectsRow->addWidget(m_pSwatch);
        pLayout->addWidget(pEffects);

        m_pSample = new QLabel("AaBbYyZz 0123", this);
        m_pSample->setObjectName("sample");
        m_pSample->setAlignment(Qt::AlignCenter);
        m_pSample->setMinimumSize(260, 60);
        m_pSample->setFrameShape(QFrame::StyledPanel);
        pLayout->addWidget(m_pSample);

        auto* pButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
        pLayout->addWidget(pButtons);
        connect(pButtons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(pButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);

        // Each control writes only its own field, and only when it changes.
        connect(m_pFace, &QComboBox::currentTextChanged, this, [this](const QString& s) {
            // The array must live until snprintf has copied from it. A name too long for szFace is
            // cut and still ends in a zero.
            QByteArray a = s.toUtf8();
            std::snprintf(m_Choice.szFace, sizeof m_Choice.szFace, "%s", a.constData());
            ShowSample();
        });
        connect(m_pSize, &QDoubleSpinBox::valueChanged, this, [this](double d) {
            // Rounds to the nearest tenth, so a product just below a whole number isn't cut down
            // by one: 10.5 gives 105.5, stored as 105. The range starts at 1.0, so adding a half
            // is right for every value.
            m_Choice.nPointSize10 = (int)(d * 10.0 + 0.5);
            ShowSample();
        });
        connect(m_pBold, &QCheckBox::toggled, this, [this](bool b) { m_Choice.bBold = b; ShowSample(); });
        connect(m_pItalic, &QCheckBox::toggled, this, [this](bool b) { m_Choice.bItalic = b; ShowSample(); });
        connect(m_pUnderline, &QCheckBox::toggled, this, [this](bool b) { m_Choice.bUnderline = b; ShowSample(); });
        connect(m_pStrikeOut, &QCheckBox::toggled, this, [this](bool b) { m_Choice.bStrikeOut = b; ShowSample(); });
        connect(m_pColour, &QPushButton::clicked, this, [this] {
            QColor c = QColorDialog::getColor(ToQColor(m_Choice.crColour), this, "Text Color");
            // An invalid colour means the colour dialog was cancelled; the old colour stays.
            if (!c.isValid()) return;
            m_Choice.crColour = MakeRGB((unsigned)c.red(), (unsigned)c.green(), (unsigned)c.blue());
            ShowSample();
        });
        // No handler has run during setup, so the sample and swatch need this first drawing.
        ShowSample();
    }

    const sFontChoice& Choice() const { return m_Choice; }

private:
    // The only state that is returned; the controls are never read back on OK.
    sFontChoice m_Choice;
    QComboBox* m_pFace;
    QDoubleSpinBox* m_pSize;
    QCheckBox *m_pBold, *m_pItalic, *m_pUnderline, *m_pStrikeOut;
    QPushButton* m_pColour;
    QLabel* m_pSwatch;
    QLabel* m_pSample;

    // Called before the toggled signals are connected, so setting the initial check mark doesn't
    // write to m_Choice. Any non-zero flag counts as on, and the dialog owns the box.
    QCheckBox* Check(const char* szText, const char* szName, unsigned bOn)
    {
        auto* p = new QCheckBox(szText, this);
        p->setObjectName(szName);
        p->setChecked(bOn != 0);
        return p;
    }

    // Draws from m_Choice and not from the controls, so a handler must store its field before
    // calling this.
    void ShowSample()
    {
        QFont f(QString::fromUtf8(m_Choice.szFace));
        // Qt needs a point size above zero, so a record without one is shown at 10 points. Only
        // the sample uses that value; the stored size stays as it is.
        f.setPointSizeF(m_Choice.nPointSize10 > 0 ? m_Choice.nPointSize10 / 10.0 : 10.0);
        f.setBold(m_Choice.bBold != 0);
        f.setItalic(m_Choice.bItalic != 0);
        f.setUnderline(m_Choice.bUnderline != 0);
        f.setStrikeOut(m_Choice.bStrikeOut != 0);
        m_pSample->setFont(f);
        // The palette is copied, changed and set again, which keeps its other colours. The label
        // draws its text with WindowText, while the swatch below is filled with Window.
        QPalette pal = m_pSample->palette();
        pal.setColor(QPalette::WindowText, ToQColor(m_Choice.crColour));
        m_pSample->setPalette(pal);
        QPalette swatch = m_pSwatch->palette();
        swatch.setColor(QPalette::Window, ToQColor(m_Choice.crColour));
        m_pSwatch->setPalette(swatch);
    }
};

}  // namespace

unsigned RunFontChooser(QWidget* pOwner, sFontChoice& rFont)
{
    cFontChooser dlg(pOwner, rFont);
    if (dlg.exec() != QDialog::Accepted) return 0;
    rFont = dlg.Choice();
    return 1;
}
