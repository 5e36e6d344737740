// The keypad as screen readers see it: a group of push buttons (the keys,
// named by their faces), two toggles (the switches, with their position)
// and the display as a text that announces its changes. The keypad draws
// all of them itself, so the children are ours to describe.
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleWidget>
#include <QPointer>
#include <QWidget>
#include <cmath>
#include <string>
#include <vector>

#include "calcwin/buttonarray.h"
#include "calcwin/keytable.h"

namespace {

// Turns a widget into its keypad, or null when the widget is gone, belongs to no window object, or
// that object is not a cButtonArray. The handle comparison rejects a pad that was found but whose
// own handle is a different widget. The methods below call this afresh each time instead of
// storing the pad pointer.
cButtonArray* PadOf(QWidget* pWidget)
{
    if (!pWidget) return nullptr;
    cBaseWindow* p = cBaseWindow::FromHandle(pWidget);
    auto* pPad = dynamic_cast<cButtonArray*>(p);
    return pPad && pPad->m_hWnd == pWidget ? pPad : nullptr;
}

// Scales a keypad rectangle and moves it to screen coordinates, rounding outwards so partly
// covered pixels count. At zoom 1.5, left 3 and right 10 become floor(4.5) = 4 and ceil(15) = 15,
// a width of 11.
QRect ScreenRectOf(QWidget* pWidget, const sRect& rc, double dZoom)
{
    const QPoint pt = pWidget->mapToGlobal(QPoint(0, 0));
    const int l = (int)std::floor(rc.left * dZoom), t = (int)std::floor(rc.top * dZoom);
    const int r = (int)std::ceil(rc.right * dZoom), b = (int)std::ceil(rc.bottom * dZoom);
    return QRect(pt.x() + l, pt.y() + t, r - l, b - t);
}

QString Utf8(const std::string& s) { return QString::fromUtf8(s.data(), (qsizetype)s.size()); }

// One key or switch, or the display (item == ItemCount()).
class cPadItemAccessible : public QAccessibleInterface, public QAccessibleActionInterface,
                           public QAccessibleTextInterface {
public:
    // The item number selects the kind: keys come first, switches start at KeyCount(), and
    // ItemCount() itself is the display.
    cPadItemAccessible(QWidget* pWidget, unsigned nItem) : m_pWidget(pWidget), m_nItem(nItem) {}

    bool isValid() const override { return PadOf(m_pWidget) != nullptr; }
    // Items have no QObject of their own, so the announcements at the end of the file build their
    // events from the interface instead.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_pWidget ? m_pWidget->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(m_pWidget.data()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }

    unsigned IsDisplay() const
    {
        cButtonArray* p = PadOf(m_pWidget);
        return p && m_nItem >= p->ItemCount();
    }
    unsigned IsSwitch() const
    {
        cButtonArray* p = PadOf(m_pWidget);
        return p && m_nItem >= p->KeyCount() && m_nItem < p->ItemCount();
    }

    QString text(QAccessible::Text t) const override
    {
        cButtonArray* p = PadOf(m_pWidget);
        if (!p) return QString();
        if (IsDisplay()) {
            // Name and value are both the shown text, which is why a display change is announced
            // as a name change too.
            if (t == QAccessible::Name || t == QAccessible::Value) return Utf8(p->DisplayText());
            if (t == QAccessible::Description) return QStringLiteral("Display");
            return QString();
        }
        switch (t) {
        case QAccessible::Name: return Utf8(p->ItemName(m_nItem));
        case QAccessible::Description: return Utf8(p->ItemDescription(m_nItem));
        case QAccessible::Value:
            if (IsSwitch()) {
                const unsigned nSwitch = m_nItem - p->KeyCount();
                // An index beyond the table falls back to entry 0, so the lookup stays in bounds.
                const sSwitchDef& sw = g_aSwitchTable[nSwitch < SWITCH_COUNT ? nSwitch : 0];
                return QString::fromUtf8(p->SwitchPosition(nSwitch) > 0 ? sw.szRight : sw.szLeft);
            }
            return QString();
        default: return QString();
        }
    }
    void setText(QAccessible::Text, const QString&) override {}

    QRect rect() const override
    {
        cButtonArray* p = PadOf(m_pWidget);
        if (!p) return QRect();
        // Starts as the display's rectangle; for a key or switch ItemRect() must replace it, and a
        // refusal yields an empty rectangle. The units are unzoomed until ScreenRectOf() scales
        // them.
        sRect rc{DISPLAY_X, DISPLAY_Y, DISPLAY_X + DISPLAY_WIDTH, DISPLAY_Y + DISPLAY_HEIGHT};
        if (!IsDisplay() && !p->ItemRect(m_nItem, rc)) return QRect();
        return ScreenRectOf(m_pWidget, rc, p->Zoom());
    }

    QAccessible::Role role() const override
    {
        if (IsDisplay()) return QAccessible::StaticText;
        return IsSwitch() ? QAccessible::CheckBox : QAccessible::Button;
    }

    QAccessible::State state() const override
    {
        QAccessible::State st;
        cButtonArray* p = PadOf(m_pWidget);
        if (!p) {
            st.invalid = true;
            return st;
        }
        if (!m_pWidget->isVisible()) st.invisible = true;
        if (IsDisplay()) {
            // The display returns here, before it could be marked focusable, checkable or pressed.
            st.readOnly = true;
            return st;
        }
        st.focusable = true;
        // The keypad may have a focus item while another widget has the keyboard, so both
        // conditions must hold.
        if ((int)m_nItem == p->FocusItem() && p->HasFocus()) st.focused = true;
        if (IsSwitch()) {
            st.checkable = true;
            // Checked means the knob is right of position 0, the same test that picks the
            // right-hand label in text(), so state and value agree.
            st.checked = p->SwitchPosition(m_nItem - p->KeyCount()) > 0;
        } else {
            st.pressed = p->PressedKey() == (int)m_nItem;
        }
        return st;
    }

    // The casts matter: each base class sits at its own address inside the object, and the caller
    // receives only a void pointer. Keys and switches offer actions, the display offers text, and
    // neither offers the other.
    void* interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::ActionInterface && !IsDisplay()) return static_cast<QAccessibleActionInterface*>(this);
        if (t == QAccessible::TextInterface && IsDisplay()) return static_cast<QAccessibleTextInterface*>(this);
        return nullptr;
    }

    // Actions: a key is pressed, a switch toggled.
    QStringList actionNames() const override
    {
        return {IsSwitch() ? toggleAction() : pressAction()};
    }
    void doAction(const QString& sAction) override
    {
        cButtonArray* p = PadOf(m_pWidget);
        // Either action name activates the item, whatever its kind.
        if (p && (sAction == pressAction() || sAction == toggleAction())) p->ActivateItem(m_nItem);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

    // The display's text.
    QString Text() const
    {
        cButtonArray* p = PadOf(m_pWidget);
        return p ? Utf8(p->DisplayText()) : QString();
    }
    void selection(int, int* pnStart, int* pnEnd) const override { *pnStart = *pnEnd = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    // A negative or too large end means the end of the text, and a negative start means 0. With
    // "12.5", (1, -1) gives "2.5", while (3, 2) gives an empty string.
    QString text(int nStart, int nEnd) const override
    {
        const QString s = Text();
        if (nEnd < 0 || nEnd > s.size()) nEnd = (int)s.size();
        if (nStart < 0) nStart = 0;
        return nStart < nEnd ? s.mid(nStart, nEnd - nStart) : QString();
    }
    int characterCount() const override { return (int)Text().size(); }
    QRect characterRect(int) const override { return QRect(); }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    // There are no attributes to report, so the whole text is described as a single run.
    QString attributes(int, int* pnStart, int* pnEnd) const override
    {
        *pnStart = 0;
        *pnEnd = characterCount();
        return QString();
    }

private:
    // Becomes null when the widget is destroyed, so an item a screen reader still holds reports
    // itself invalid instead of following a dangling pointer.
    QPointer<QWidget> m_pWidget;
    unsigned m_nItem;
};

// The keypad itself: its items and the display as children.
class cKeypadAccessible : public QAccessibleWidget {
public:
    explicit cKeypadAccessible(QWidget* pWidget) : QAccessibleWidget(pWidget, QAccessible::Grouping) {}
    ~cKeypadAccessible() override
    {
        // Registered children belong to Qt's accessibility cache, and deleting by id both
        // unregisters and frees them.
        for (QAccessible::Id id : m_aIds)
            if (id) QAccessible::deleteAccessibleInterface(id);
    }

    int childCount() const override
    {
        cButtonArray* p = PadOf(widget());
        return p ? (int)p->ItemCount() + 1 : 0;
    }
    // Children are made on first request and then found again by id, so an index keeps the same
    // interface. If child(5) is the first call, the list grows to six slots and the first five
    // stay 0.
    QAccessibleInterface* child(int nIndex) const override
    {
        if (nIndex < 0 || nIndex >= childCount()) return nullptr;
        if ((int)m_aIds.size() <= nIndex) m_aIds.resize((std::size_t)nIndex + 1, 0);
        QAccessible::Id& id = m_aIds[(std::size_t)nIndex];
        if (!id) id = QAccessible::registerAccessibleInterface(new cPadItemAccessible(widget(), (unsigned)nIndex));
        return QAccessible::accessibleInterface(id);
    }
    // Searches only children already created; creating more could not produce a match.
    int indexOfChild(const QAccessibleInterface* pChild) const override
    {
        for (std::size_t i = 0; i < m_aIds.size(); i++)
            if (m_aIds[i] && QAccessible::accessibleInterface(m_aIds[i]) == pChild) return (int)i;
        return -1;
    }
    // Takes screen coordinates, as rect() returns them. The lowest-numbered item containing the
    // point wins.
    QAccessibleInterface* childAt(int x, int y) const override
    {
        for (int i = 0; i < childCount(); i++)
            if (QAccessibleInterface* p = child(i))
                if (p->rect().contains(x, y)) return p;
        return nullptr;
    }
    QAccessibleInterface* focusChild() const override
    {
        cButtonArray* p = PadOf(widget());
        return p && p->HasFocus() && p->FocusItem() >= 0 ? child(p->FocusItem()) : nullptr;
    }
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name) return QStringLiteral("Keypad");
        if (t == QAccessible::Description)
            return QStringLiteral("Tab into the keys, arrows move between them, Space or Enter presses one");
        return QAccessibleWidget::text(t);
    }

private:
    // Indexed by item number, with 0 for a child not yet created. Mutable because the const
    // child() fills it.
    mutable std::vector<QAccessible::Id> m_aIds;
};

// Qt offers every object needing an interface to the installed factories; returning null leaves
// the others to their usual handling.
QAccessibleInterface* KeypadFactory(const QString&, QObject* pObject)
{
    auto* pWidget = qobject_cast<QWidget*>(pObject);
    return PadOf(pWidget) ? new cKeypadAccessible(pWidget) : nullptr;
}

QAccessibleInterface* ItemInterface(QWidget* pKeypad, int nItem)
{
    // Without an active accessibility client no interfaces are built, which keeps the
    // announcements cheap.
    if (!QAccessible::isActive() || !pKeypad) return nullptr;
    QAccessibleInterface* p = QAccessible::queryAccessibleInterface(pKeypad);
    return p ? p->child(nItem) : nullptr;
}

}  // namespace

// Call this before a keypad is first queried: Qt caches one interface per object, so an earlier
// query would keep the generic widget one.
void InstallKeypadAccessibility()
{
    static unsigned s_bInstalled = 0;
    if (s_bInstalled) return;
    s_bInstalled = 1;
    QAccessible::installFactory(KeypadFactory);
}

void AnnounceKeypadFocus(QWidget* pKeypad, int nItem)
{
    if (QAccessibleInterface* p = ItemInterface(pKeypad, nItem)) {
        QAccessibleEvent ev(p, QAccessible::Focus);
        QAccessible::updateAccessibility(&ev);
    }
}

// Call after the display has changed: the new text is read from the pad here, and only the old one
// is passed in.
void AnnounceKeypadDisplay(QWidget* pKeypad, const std::string& sOld)
{
    cButtonArray* pPad = PadOf(pKeypad);
    if (!pPad) return;
    if (QAccessibleInterface* p = ItemInterface(pKeypad, (int)pPad->ItemCount())) {
        QAccessibleEvent evName(p, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&evName);
        // The change is reported as a full replacement from position 0: going from "12" to "123"
        // removes "12" and inserts "123".
        QAccessibleTextUpdateEvent evText(p, 0, Utf8(sOld), Utf8(pPad->DisplayText()));
        QAccessible::updateAccessibility(&evText);
    }
}
