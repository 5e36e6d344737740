/*
 * Common ground of the graph's dialogs: a base dialog with OK and Cancel, an up-down control and
 * small helpers for swatches, text and style names. A derived dialog fills its layout, calls
 * AddButtons and is shown by Run. A click on OK calls OnOk, whose result Run returns unless Refuse
 * has marked a field, which keeps the dialog open.
 */
#include "graph/dlg_common.h"

#include <QHBoxLayout>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <cstdio>
#include <cstdlib>

#include "graph/dataset.h"
#include "graph/kurvobox.h"
#include "wintk/centre.h"
#include "wintk/msgbox.h"
#include "wintk/platform.h"

// One zero-initialised record, built on the first call and shared by every caller until the
// program ends.
sGraphDlgWork& GraphDlgWork()
{
    static sGraphDlgWork s_Work{};
    return s_Work;
}

cGraphDlg::cGraphDlg(cKurvoBox* pBox, unsigned nId, const char* szTitle)
    : QDialog(pBox ? pBox->m_hWnd : nullptr, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_pBox(pBox), m_pOk(nullptr), m_nOkResult(0)
{
    setObjectName(QString::number(nId));
    setWindowTitle(szTitle);
}

// The layout must be set before this call; without a box layout the button row is not placed in
// any.
void cGraphDlg::AddButtons()
{
    auto* pRow = new QHBoxLayout;
    pRow->addStretch(1);
    m_pOk = Named(new QPushButton("OK", this), IDOK);
    m_pOk->setDefault(true);
    auto* pCancel = Named(new QPushButton("Cancel", this), IDCANCEL);
    pRow->addWidget(m_pOk);
    pRow->addWidget(pCancel);
    if (auto* pBox = qobject_cast<QBoxLayout*>(layout())) pBox->addLayout(pRow);
    connect(m_pOk, &QPushButton::clicked, this, [this] {
        // Cleared on each click, or an earlier refusal would keep the dialog open after the entry
        // was corrected.
        m_pRefused = nullptr;
        m_nOkResult = OnOk();
        if (m_pRefused) {
            m_pRefused->setFocus(Qt::OtherFocusReason);
            if (auto* pEdit = qobject_cast<QLineEdit*>(m_pRefused)) pEdit->selectAll();
            return;
        }
        accept();
    });
    connect(pCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Cancel gives 0, so a caller can tell it from OK only if OnOk returns nonzero.
unsigned cGraphDlg::Run()
{
    adjustSize();
    CentreWidget(this);
    if (exec() != QDialog::Accepted) return 0;
    return m_nOkResult;
}

void cGraphDlg::ErrorBox(const char* szText)
{
    MessageBoxF(m_pBox, nullptr, MB_OK | MB_ICONSTOP, "%s", szText);
}

// Returns 0 so that OnOk can end with it. pField must not be null: the OK handler takes null as
// acceptance and closes.
unsigned cGraphDlg::Refuse(QWidget* pField, const char* szText)
{
    ErrorBox(szText);
    m_pRefused = pField;
    return 0;
}

void cGraphDlg::PlainBox(const char* szFormat, unsigned nFirst, unsigned nSecond)
{
    MessageBoxF(m_pBox, nullptr, MB_OK, szFormat, nFirst, nSecond);
}

void cGraphDlg::ProgramErrorBox(const char* szText)
{
    MessageBoxF(nullptr, nullptr, MB_OK | MB_ICONSTOP, "%s", szText);
}

cUpDown::cUpDown(QWidget* pParent, unsigned nId, QLineEdit* pBuddy, long nMin, long nMax)
    : QWidget(pParent), m_pBuddy(pBuddy), m_nMin(nMin), m_nMax(nMax)
{
    setObjectName(QString::number(nId));
    auto* pLayout = new QVBoxLayout(this);
    pLayout->setContentsMargins(0, 0, 0, 0);
    pLayout->setSpacing(0);
    auto* pUp = new QToolButton(this);
    pUp->setObjectName("up");
    pUp->setArrowType(Qt::UpArrow);
    pUp->setAutoRepeat(true);
    auto* pDown = new QToolButton(this);
    pDown->setObjectName("down");
    pDown->setArrowType(Qt::DownArrow);
    pDown->setAutoRepeat(true);
    for (QToolButton* p : {pUp, pDown}) p->setFixedSize(16, 11);
    pLayout->addWidget(pUp);
    pLayout->addWidget(pDown);
    connect(pUp, &QToolButton::clicked, this, [this] { Step(1); });
    connect(pDown, &QToolButton::clicked, this, [this] { Step(-1); });
}

// Text that does not start with a number steps in from the nearer end: with 1..26 and an empty
// field, up gives 0 + 1 = 1 and down 27 - 1 = 26.
void cUpDown::Step(int nDelta)
{
    // An empty range has no value to clamp to, so the field stays as it is.
    if (m_nMax < m_nMin) return;
    QByteArray a = m_pBuddy->text().toLatin1();
    char* pEnd = nullptr;
    long n = std::strtol(a.constData(), &pEnd, 10);
    if (pEnd == a.constData()) n = nDelta > 0 ? m_nMin - 1 : m_nMax + 1;
    n += nDelta;
    if (n < m_nMin) n = m_nMin;
    if (n > m_nMax) n = m_nMax;
    m_pBuddy->setText(QString::number(n));
}

QWidget* NewSwatch(QWidget* pParent, unsigned nId)
{
    auto* p = new QWidget(pParent);
    p->setObjectName(QString::number(nId));
    // Without this the palette colour set by FillSwatch would not be painted.
    p->setAutoFillBackground(true);
    p->setFixedSize(40, 24);
    return p;
}

void FillSwatch(QWidget* pSwatch, tColorRef cr)
{
    QPalette pal = pSwatch->palette();
    pal.setColor(QPalette::Window, QColor((int)RedOf(cr), (int)GreenOf(cr), (int)BlueOf(cr)));
    pSwatch->setPalette(pal);
    pSwatch->update();
}

std::string FieldText(const QLineEdit* pEdit)
{
    QByteArray a = pEdit->text().toUtf8();
    return std::string(a.constData(), (std::size_t)a.size());
}

// szFormat must take exactly one double; output past 63 characters is cut.
QString Formatted(const char* szFormat, double d)
{
    char sz[64];
    std::snprintf(sz, sizeof sz, szFormat, d);
    return QString::fromLatin1(sz);
}

// The type picks the table: style 1 is "square" for Scatter, otherwise "dash".
const char* StyleName(const DataSet* pSet)
{
    if (!pSet || pSet->m_nStyle >= kStyleCount) return nullptr;
    const StyleTableRow* pTable = pSet->m_nType == GT_SCATTER ? MarkerTable : LineStyleTable;
    return pTable[pSet->m_nStyle].m_szName;
}
