// Copy X and Paste to X through the Edit menu, their keys and the display's
// context menu, with the desktop clipboard in between.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QLocale>
#include <QMenu>
#include <QTimer>
#include "support/context_menu.h"
#include "calcwin/calc_menu.h"
#include "calcwin/calc_window_fixture.h"
#include "calcwin/keytable.h"
#include "wintk/editbox.h"
#include "wintk/menu.h"
#include "wintk/statusbar.h"

namespace {

std::string ClipboardText() { return QGuiApplication::clipboard()->text().toStdString(); }
void SetClipboardText(const std::string& s) { QGuiApplication::clipboard()->setText(QString::fromStdString(s)); }

// The user's locale for the duration of a test.
class cLocaleGuard {
public:
    explicit cLocaleGuard(const QLocale& locale) { QLocale::setDefault(locale); }
    ~cLocaleGuard() { QLocale::setDefault(m_Old); }

private:
    QLocale m_Old;
};

class Clipboard : public cCalcWindowTest {
protected:
    // Chooses an Edit menu item as the user does, after the menu opened.
    void Edit(unsigned nId)
    {
        cMenu* pEdit = m_pCalc->GetMenu()->SubMenu(1);
        m_pCalc->OnInitMenuPopup(pEdit, 1);
        ASSERT_EQ(pEdit->Activate(nId), 1u) << "item " << nId << " not available";
    }
    void SetX(double d)
    {
        m_pCalc->m_dX = d;
        m_pCalc->Finish();
        m_pCalc->PaintDisplay();
    }
    std::vector<std::uint64_t> Stack() const
    {
        return {DoubleBits(m_pCalc->m_dX), DoubleBits(m_pCalc->m_dY), DoubleBits(m_pCalc->m_dZ), DoubleBits(m_pCalc->m_dT)};
    }
    std::string Status() const
    {
        char sz[200];
        m_pCalc->m_pStatusBar->GetText(0, sz, sizeof sz);
        return sz;
    }
};

TEST_F(Clipboard, EditMenuOffersBothWithTheirKeys)
{
    EXPECT_STREQ(m_pCalc->GetMenu()->ItemText(CMD_COPY_X), "Copy &X\tCtrl+Shift+C");
    EXPECT_STREQ(m_pCalc->GetMenu()->ItemText(CMD_PASTE_X), "Pa&ste to X\tCtrl+Shift+V");
    SetX(2.5);
    TypeKey(Qt::Key_C, "\x03", Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(ClipboardText(), "2.5");
    SetClipboardText("7.25");
    TypeKey(Qt::Key_V, "\x16", Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(m_pCalc->m_dX, 7.25);
    EXPECT_EQ(m_pCalc->m_dY, 2.5);
}

struct sCopyCase {
    double dValue;
    const char* szText;
};

const sCopyCase g_aCopies[] = {
    {0.1, "0.1"},
    {-1.2345678901e+25, "-1.2345678901e+25"},
    {2.0 / 3, "0.6666666666666666"},
    {9.999999999e+99, "9.999999999e+99"},
    {-1e-99, "-1e-99"},
    {123456789.0123, "123456789.0123"},
    {1e10, "1e+10"},
    {-100, "-100"},
    {0.0, "0"},
};

TEST_F(Clipboard, CopyXGivesTheFullNumberAndPasteToXBringsItBackAsANewNumber)
{
    for (const sCopyCase& c : g_aCopies) {
        SetX(c.dValue);
        Edit(CMD_COPY_X);
        EXPECT_EQ(ClipboardText(), c.szText);
        // A keyed 7 below it: the pasted number lifts it, as keying would.
        Keys("CLX 7");
        Edit(CMD_PASTE_X);
        EXPECT_EQ(DoubleBits(m_pCalc->m_dX), DoubleBits(c.dValue)) << c.szText;
        EXPECT_EQ(m_pCalc->m_dY, 7) << c.szText;
        EXPECT_EQ(m_pCalc->m_szMantissa[0], '\0') << "the entry goes on after a paste";
    }
    // A negative zero is copied as such; pasted, it is a zero like any keyed one.
    SetX(-0.0);
    Edit(CMD_COPY_X);
    EXPECT_EQ(ClipboardText(), "-0");
}

TEST_F(Clipboard, PasteAfterEnterOverwritesTheCopyAsKeyingWould)
{
    Keys("4 ENTER");
    SetClipboardText("9");
    Edit(CMD_PASTE_X);
    EXPECT_EQ(Stack(), (std::vector<std::uint64_t>{DoubleBits(9), DoubleBits(4), DoubleBits(0), DoubleBits(0)}));
}

struct sPasteCase {
    const char* szText;
    const char* szLocale;   // "en" or "de"
    double dValue;
};

const sPasteCase g_aPastes[] = {
    {"1234.5", "en", 1234.5},
    {"-1.5e3", "en", -1500},
    {"1,234.5", "en", 1234.5},
    {"1,234,567", "en", 1234567},
    {"1 234,5", "de", 1234.5},
    {"1.234.567,25", "de", 1234567.25},
    {"1\xC2\xA0" "234,5", "de", 1234.5},       // no-break space
    {"12\xE2\x80\xAF" "345", "de", 12345},     // narrow no-break space
    {"0.1", "de", 0.1},                        // a lone point in a comma locale
    {"2,5", "en", 2.5},                        // a lone comma that groups nothing
    // One separator before three digits: the locale's decimal one is decimal,
    // the other groups.
    {"1.234", "en", 1.234},
    {"1,234", "en", 1234},
    {"1,234", "de", 1.234},
    {"1.234", "de", 1234},
    {"1,2345", "en", 1.2345},                  // four digits are no group
    {"\xE2\x88\x92" "2.5", "en", -2.5},        // Unicode minus
    {"  42 \n", "en", 42},
    {"\t+7E-2\r\n", "en", 0.07},
    {".5", "en", 0.5},
    {"5.", "en", 5},
    {"1e400", "en", 9.999999999e+99},          // clamped to the range
    {"-1e-400", "en", 0.0},
};

TEST_F(Clipboard, PasteToXTakesTheFormsPeoplePaste)
{
    for (const sPasteCase& c : g_aPastes) {
        cLocaleGuard locale(std::string(c.szLocale) == "de" ? QLocale(QLocale::German, QLocale::Germany)
                                                            : QLocale(QLocale::English, QLocale::UnitedStates));
        Keys("CLX");
        SetClipboardText(c.szText);
        Edit(CMD_PASTE_X);
        EXPECT_EQ(DoubleBits(m_pCalc->m_dX), DoubleBits(c.dValue)) << c.szText << " in " << c.szLocale;
    }
    const std::vector<unsigned> aSounds = Sounds();
    EXPECT_EQ(std::count(aSounds.begin(), aSounds.end(), (unsigned)WAVE_REJECT), 0);
}

TEST_F(Clipboard, AnythingElseIsRefusedAndChangesNothing)
{
    const char* const aszRefused[] = {"", "   ", "abc", "1.2.3", "1e", "e5", "--1", "0x10", "inf", "nan",
                                      "1 2", "1,23,456", "1,234 567", "5 apples", "1/2", "12-3", "1e5.5", "1,5,",
                                      "\xE2\x80\x94" "5"};
    Keys("1 ENTER 2 ENTER 3 ENTER 4");
    std::vector<std::string> aTexts(std::begin(aszRefused), std::end(aszRefused));
    aTexts.push_back(std::string(101, '1'));   // longer than any number anyone keys
    for (const std::string& s : aTexts) {
        const std::vector<std::uint64_t> before = Stack();
        const std::string sDisplay = m_pCalc->m_szDisplay;
        const QImage picture = KeypadPicture();
        m_Platform.ClearCalls();
        SetClipboardText(s);
        Edit(CMD_PASTE_X);
        EXPECT_EQ(Sounds(), std::vector<unsigned>{WAVE_REJECT}) << s;
        EXPECT_EQ(Status(), "Paste to X: the clipboard holds no number") << s;
        EXPECT_EQ(Stack(), before) << s;
        EXPECT_EQ(m_pCalc->m_szDisplay, sDisplay) << s;
        EXPECT_TRUE(KeypadPicture() == picture) << s;
    }
    // The entry that was going on goes on.
    Keys("5");
    EXPECT_STREQ(m_pCalc->m_szMantissa, "+45");
    // A paste that works takes the refusal off the status bar at once.
    SetClipboardText("7");
    Edit(CMD_PASTE_X);
    EXPECT_EQ(Status(), "filename: UNTITLED");
}

TEST_F(Clipboard, PasteToXInProgramModeIsRefused)
{
    Release(SW_PRGM);
    const std::string sBefore = EditBoxText(m_pCalc->m_pProgList);
    m_Platform.ClearCalls();
    SetClipboardText("12");
    Edit(CMD_PASTE_X);
    EXPECT_EQ(Sounds(), std::vector<unsigned>{WAVE_REJECT});
    EXPECT_EQ(Status(), "Paste to X works in Run mode");
    EXPECT_EQ(EditBoxText(m_pCalc->m_pProgList), sBefore);
    EXPECT_EQ(m_pCalc->m_nCurLine, 0u);
}

// What the display's context menu offers at a keypad point, choosing szChoose.
std::vector<std::string> ContextMenuAt(cVantel* pCalc, int x, int y, const char* szChoose)
{
    return ContextMenuItems(pCalc->m_pKeypad->m_hWnd, QPoint(x, y), szChoose);
}

TEST_F(Clipboard, RightClickOnTheDisplayOffersBoth)
{
    const int x = DISPLAY_X + DISPLAY_WIDTH / 2, y = DISPLAY_Y + DISPLAY_HEIGHT / 2 - m_pCalc->m_nDisplayOffset;
    SetX(0.1);
    const std::vector<std::string> aBoth = {"Copy &X\tCtrl+Shift+C", "Pa&ste to X\tCtrl+Shift+V"};
    EXPECT_EQ(ContextMenuAt(m_pCalc, x, y, "Copy &X\tCtrl+Shift+C"), aBoth);
    EXPECT_EQ(ClipboardText(), "0.1");
    SetClipboardText("-3");
    EXPECT_EQ(ContextMenuAt(m_pCalc, x, y, "Pa&ste to X\tCtrl+Shift+V"), aBoth);
    EXPECT_EQ(m_pCalc->m_dX, -3);
    EXPECT_EQ(m_pCalc->m_dY, 0.1);
    // Over a key there is no such menu.
    int xKey, yKey;
    KeyCentre(K_5, xKey, yKey);
    EXPECT_TRUE(ContextMenuAt(m_pCalc, xKey, yKey, "").empty());
}

}  // namespace
