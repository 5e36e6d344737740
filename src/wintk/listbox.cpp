/*
 * Wraps a Qt list widget as a list box that either draws its rows through Qt or hands each row's
 * drawing to its owner. Create makes the widget, the shared state record and the delegate; before
 * it succeeds the other methods find no widget and return an empty or zero result. Changing items
 * remeasures the widest text, and the delegate turns that extent and the item height into row
 * sizes. User selection and double clicks go to the parent's OnCommand, while selection changes
 * made by the program are held back by a quiet flag.
 */
#include "wintk/listbox.h"
#include <QFontMetrics>
#include <QGuiApplication>
#include <QListWidget>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <cstring>
#include "wintk/alloc.h"
#include "wintk/dc.h"
#include "wintk/font.h"

static const char* const kListFail = "ERROR: CreateWindow() failed in cListBox::Create()";
// Item role holding the caller's pointer as an integer, used when the list keeps no strings of its
// own.
static const int kDataRole = Qt::UserRole + 1;

namespace {

class cListDelegate;

}  // namespace

// Shared by the box and its delegate, which keeps a raw pointer to it, so the record must outlive
// the widget.
struct sListImpl {
    // Null before Create and again once the widget is destroyed; methods test it before touching
    // the widget.
    QListWidget* pList = nullptr;
    cListDelegate* pDelegate = nullptr;
    int nItemHeight = 0;
    int nExtent = 0;
    unsigned bOwnerDraw = 0;
    // 0 means the items hold the caller's pointers instead of copied text.
    unsigned bHasStrings = 1;
    unsigned bQuiet = 0;       // programmatic selection: no notification
};

namespace {

// The screen's vertical resolution rounded to the nearest whole number (95.6 gives 96), or 96
// without a usable screen value.
int Ppi()
{
    QScreen* p = QGuiApplication::primaryScreen();
    int n = p ? (int)(p->logicalDotsPerInchY() + 0.5) : 96;
    return n > 0 ? n : 96;
}

class cListDelegate : public QStyledItemDelegate {
public:
    cListDelegate(cListBox* pBox, sListImpl* pImpl) : m_pBox(pBox), m_pImpl(pImpl) {}

    QSize sizeHint(const QStyleOptionViewItem& opt, const QModelIndex& idx) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(opt, idx);
        if (m_pImpl->nItemHeight > 0) size.setHeight(m_pImpl->nItemHeight);
        // The list-wide extent, not the row's own text, sets the width: sizes are declared
        // uniform, so one row's hint has to suit the rest.
        if (m_pImpl->bOwnerDraw) size.setWidth(m_pImpl->nExtent);
        return size;
    }

    void paint(QPainter* pPainter, const QStyleOptionViewItem& opt, const QModelIndex& idx) const override
    {
        if (!m_pImpl->bOwnerDraw) {
            QStyledItemDelegate::paint(pPainter, opt, idx);
            return;
        }
        // Items span the client width, as the owner's drawing expects.
        QRect rc = opt.rect;
        if (m_pImpl->pList && rc.width() < m_pImpl->pList->viewport()->width())
            rc.setWidth(m_pImpl->pList->viewport()->width());
        sDrawItem di;
        di.nItem = idx.row();
        const bool bSelected = opt.state & QStyle::State_Selected;
        // A full repaint of a selected item is drawn as its selection, so
        // the owner's selection frame survives repaints.
        di.nAction = bSelected ? (unsigned)ODA_SELECT : (unsigned)ODA_DRAWENTIRE;
        di.nState = (bSelected ? (unsigned)ODS_SELECTED : 0u) | ((opt.state & QStyle::State_HasFocus) ? (unsigned)ODS_FOCUS : 0u);
        // Right and bottom lie one past the last pixel: left 0 and width 100 give right 100, where
        // QRect::right() would say 99.
        di.rc = {rc.left(), rc.top(), rc.left() + rc.width(), rc.top() + rc.height()};
        di.szData = reinterpret_cast<const char*>(idx.data(kDataRole).value<quintptr>());
        QPaintDevice* pDevice = pPainter->device();
        cDC dc(pPainter, pDevice ? pDevice->width() : 0, pDevice ? pDevice->height() : 0, Ppi(), Ppi(), 1);
        // Both the record and the drawing context are locals of this call, so the owner must not
        // keep pointers to them after Fire returns.
        di.pDC = &dc;
        m_pBox->Fire(0, &di);
    }

private:
    cListBox* m_pBox;
    sListImpl* m_pImpl;
};

// The client height from the widget's own geometry: the viewport follows
// only once a resize event has been handled, which hidden lists postpone.
int ListClientHeight(QListWidget* p)
{
    int h = p->contentsRect().height();
    QScrollBar* pBar = p->horizontalScrollBar();
    // Asks whether the bar would show if the list did, so a list that is still hidden gets the
    // same height as a shown one.
    if (pBar && pBar->isVisibleTo(p)) h -= pBar->height();
    return h;
}

// The text an item stands for: its string, or the text its data points at.
QString ItemString(const sListImpl& l, int nIndex)
{
    QListWidgetItem* pItem = l.pList ? l.pList->item(nIndex) : nullptr;
    if (!pItem) return QString();
    if (!l.bHasStrings) {
        const char* sz = reinterpret_cast<const char*>(pItem->data(kDataRole).value<quintptr>());
        return QString::fromUtf8(sz ? sz : "");
    }
    return pItem->text();
}

// The widest item + 5, measured in the default font.
unsigned UpdateExtent(sListImpl& l)
{
    QFont font;
    if (auto p = QtFontOf(StockFont(SYSTEM_FONT))) font = *p;
    QFontMetrics fm(font);
    int nWidest = 0;
    for (int i = 0; i < l.pList->count(); i++) {
        int n = fm.horizontalAdvance(ItemString(l, i));
        if (n > nWidest) nWidest = n;
    }
    l.nExtent = nWidest + 5;
    // The view caches its row sizes, so the new extent takes effect only with a fresh layout.
    l.pList->doItemsLayout();
    return 1;
}

}  // namespace

cListBox::cListBox() : cBaseWindow(1), m_pList(nullptr)
{
    m_nStyle = WS_CHILD | WS_VSCROLL | WS_HSCROLL | WS_TABSTOP | LBS_NOTIFY;
    m_nExStyle = WS_EX_NOPARENTNOTIFY;
}

// The widget goes first: its destroyed handler still writes to the record, and the delegate points
// into it.
cListBox::~cListBox()
{
    if (m_pList && m_pList->pList) delete m_pList->pList;
    delete m_pList;
}

unsigned cListBox::Create(cBaseWindow* pParent, int x, int y, int nWidth, int nHeight, std::uint32_t nExtraStyle,
                          unsigned nId, std::uint32_t nUser)
{
    if (!m_pList) m_pList = new (std::nothrow) sListImpl;
    QListWidget* pWidget = m_pList ? new (std::nothrow) QListWidget : nullptr;
    if (!AdoptWidget(pParent, pWidget, x, y, nWidth, nHeight, nExtraStyle, nId, nUser, kListFail)) return 0;
    sListImpl& l = *m_pList;
    l.pList = pWidget;
    // Qt may destroy the widget before this object, for example along with its parent. Clearing
    // the pointer keeps the destructor from deleting it twice.
    QObject::connect(pWidget, &QObject::destroyed, [this] {
        if (m_pList) m_pList->pList = nullptr;
    });
    l.bOwnerDraw = (m_nStyle & LBS_OWNERDRAWFIXED) ? 1 : 0;
    l.bHasStrings = !l.bOwnerDraw || (m_nStyle & LBS_HASSTRINGS) ? 1 : 0;
    l.pDelegate = new (std::nothrow) cListDelegate(this, &l);
    if (l.pDelegate) {
        // The view does not take ownership of a delegate; the parent link frees it with the
        // widget.
        l.pDelegate->setParent(pWidget);
        pWidget->setItemDelegate(l.pDelegate);
    }
    pWidget->setSelectionMode(QAbstractItemView::SingleSelection);
    pWidget->setUniformItemSizes(true);
    pWidget->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    pWidget->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    pWidget->setVerticalScrollBarPolicy((m_nStyle & WS_VSCROLL) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    pWidget->setHorizontalScrollBarPolicy((m_nStyle & WS_HSCROLL) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    l.nItemHeight = QFontMetrics(pWidget->font()).height();
    // Fires when the current row changes, so a click on the row that is already current sends
    // nothing.
    QObject::connect(pWidget, &QListWidget::currentRowChanged, pWidget, [this](int) {
        if (m_pList && !m_pList->bQuiet && (m_nStyle & LBS_NOTIFY) && m_pParent)
            m_pParent->OnCommand(m_nId, LBN_SELCHANGE);
    });
    QObject::connect(pWidget, &QListWidget::itemDoubleClicked, pWidget, [this](QListWidgetItem*) {
        if ((m_nStyle & LBS_NOTIFY) && m_pParent) m_pParent->OnCommand(m_nId, LBN_DBLCLK);
    });
    return 1;
}

// With 3 items, index 1 replaces that item, 3 or a negative index appends, and 4 is refused.
// Without strings only the pointer is stored, and measuring reads it as text again later, so the
// caller must keep the text alive as long as the item.
unsigned cListBox::SetItem(int nIndex, const char* szText)
{
    if (!m_pList || !m_pList->pList) return 0;
    sListImpl& l = *m_pList;
    const int nCount = l.pList->count();
    if (nIndex > nCount) return 0;   // the list box refuses an index past the end
    QListWidgetItem* pItem = new (std::nothrow) QListWidgetItem;
    if (!pItem) return 0;
    if (l.bHasStrings)
        pItem->setText(QString::fromUtf8(szText ? szText : ""));
    else
        pItem->setData(kDataRole, QVariant::fromValue((quintptr)szText));
    // Taking out or inserting a row can move the current row, which would otherwise reach the
    // parent as a user's selection.
    l.bQuiet = 1;
    if (nIndex < 0)
        l.pList->addItem(pItem);
    else {
        // takeItem hands the item over to the caller, hence the delete.
        if (nIndex < nCount) delete l.pList->takeItem(nIndex);
        l.pList->insertItem(nIndex, pItem);
    }
    l.bQuiet = 0;
    return UpdateExtent(l);
}

// Qt copies this text, unlike the pointer given to SetItem, and it leaves the shown text and the
// extent alone.
unsigned cListBox::SetItemAccessibleText(int nIndex, const char* szText)
{
    QListWidgetItem* pItem = m_pList && m_pList->pList ? m_pList->pList->item(nIndex) : nullptr;
    if (!pItem) return 0;
    pItem->setData(Qt::AccessibleTextRole, QString::fromUtf8(szText ? szText : ""));
    return 1;
}

unsigned cListBox::DeleteItem(int nIndex)
{
    if (!m_pList || !m_pList->pList || nIndex < 0 || nIndex >= m_pList->pList->count()) return 0;
    m_pList->bQuiet = 1;
    delete m_pList->pList->takeItem(nIndex);
    m_pList->bQuiet = 0;
    return 1;
}

unsigned cListBox::SelectItem(int nIndex)
{
    if (!m_pList || !m_pList->pList) return 0;
    QListWidget* p = m_pList->pList;
    if (nIndex >= p->count() || nIndex < -1) return 0;
    m_pList->bQuiet = 1;
    if (nIndex < 0) {
        // Selection and current row are separate in Qt. Were the row left current, a later click
        // on it would send no LBN_SELCHANGE.
        p->clearSelection();
        p->setCurrentRow(-1);
    } else {
        p->setCurrentRow(nIndex, QItemSelectionModel::ClearAndSelect);
        p->scrollToItem(p->item(nIndex));
    }
    m_pList->bQuiet = 0;
    return 1;
}

int cListBox::Selected() const
{
    if (!m_pList || !m_pList->pList) return -1;
    QList<QListWidgetItem*> a = m_pList->pList->selectedItems();
    return a.isEmpty() ? -1 : m_pList->pList->row(a.first());
}

unsigned cListBox::Clear()
{
    if (!m_pList || !m_pList->pList) return 0;
    m_pList->bQuiet = 1;
    m_pList->pList->clear();
    m_pList->bQuiet = 0;
    UpdateExtent(*m_pList);
    return 1;
}

int cListBox::Count() const { return m_pList && m_pList->pList ? m_pList->pList->count() : 0; }

int cListBox::ItemHeight() const
{
    if (!m_pList || !m_pList->pList) return 0;
    return m_pList->nItemHeight > 0 ? m_pList->nItemHeight : 0;
}

// Works only after Create, which sets the height to that of the widget's font.
void cListBox::SetItemHeight(int nHeight)
{
    if (!m_pList || nHeight <= 0) return;
    m_pList->nItemHeight = nHeight;
    if (m_pList->pList) m_pList->pList->doItemsLayout();
}

int cListBox::TopIndex() const
{
    if (!m_pList || !m_pList->pList || !m_pList->pList->count()) return 0;
    // Probes just inside the top-left corner of the viewport; with no row there the answer is 0.
    QModelIndex idx = m_pList->pList->indexAt(QPoint(1, 1));
    return idx.isValid() ? idx.row() : 0;
}

void cListBox::SetTopIndex(int nIndex)
{
    if (!m_pList || !m_pList->pList || nIndex < 0 || nIndex >= m_pList->pList->count()) return;
    m_pList->pList->scrollToItem(m_pList->pList->item(nIndex), QAbstractItemView::PositionAtTop);
}

// Counts a row cut off at the bottom as visible: 50 pixels with 16-pixel rows leave 34, 18, 2,
// then -14, which makes 4. Fewer items end the count earlier.
int cListBox::VisibleCount() const
{
    if (!m_pList || !m_pList->pList) return 0;
    int nLeft = ListClientHeight(m_pList->pList);
    if (nLeft <= 0) return 0;
    const int nCount = m_pList->pList->count();
    int n = 0;
    for (int i = TopIndex(); i < nCount && nLeft > 0; i++) {
        nLeft -= ItemHeight();
        n++;
    }
    return n;
}

unsigned cListBox::GetItemText(int nIndex, char* szBuffer, unsigned nSize) const
{
    if (!szBuffer || !nSize) return 0;
    // Terminated before the index is checked, so a bad index leaves an empty string.
    szBuffer[0] = 0;
    if (!m_pList || !m_pList->pList || nIndex < 0 || nIndex >= m_pList->pList->count()) return 0;
    QByteArray a = ItemString(*m_pList, nIndex).toUtf8();
    // Lengths are UTF-8 bytes: a 10-byte text with nSize 8 copies 7 and the zero; nSize 1 copies
    // none.
    unsigned n = (unsigned)a.size() < nSize - 1 ? (unsigned)a.size() : nSize - 1;
    std::memcpy(szBuffer, a.constData(), n);
    szBuffer[n] = 0;
    return n;
}

// Null for lists that keep strings, since SetItem stores no pointer there.
const char* cListBox::ItemData(int nIndex) const
{
    if (!m_pList || !m_pList->pList) return nullptr;
    QListWidgetItem* pItem = m_pList->pList->item(nIndex);
    return pItem ? reinterpret_cast<const char*>(pItem->data(kDataRole).value<quintptr>()) : nullptr;
}

int cListBox::HorizontalExtent() const { return m_pList ? m_pList->nExtent : 0; }

int cListBox::OuterHeightForClient(int nClient) const
{
    if (!m_pList || !m_pList->pList) return nClient;
    // The frame counts at top and bottom: a client height of 100 with a 1-pixel frame needs 102.
    return nClient + 2 * m_pList->pList->frameWidth();
}
