// Creation and destruction of the calculator window and its children.
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QSessionManager>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include "calcwin/buttonarray.h"
#include "calcwin/calc_menu.h"
#include "calcwin/key_help.h"
#include "calcwin/keytable.h"
#include "calcwin/menu_help.h"
#include "engine/vantel.h"
#include "wintk/accel.h"
#include "wintk/alloc.h"
#include "wintk/application.h"
#include "wintk/bitmap.h"
#include "wintk/dc.h"
#include "wintk/font.h"
#include "wintk/fonts.h"
#include "wintk/icons.h"
#include "wintk/menu.h"
#include "wintk/msgbox.h"
#include "wintk/editbox.h"
#include "wintk/statusbar.h"
#include "wintk/stringtable.h"
#include "wintk/toolbar.h"

namespace {

unsigned s_nLiveCalcWindows = 0;

const char* const s_szScreenTooSmall =
    "Sorry, but this program requires a screen\nresolution of at least 800 by 600 pixels.\n"
    "To change your computer's screen resolution\nright click on an empty portion of your\n"
    "desktop,  choose 'Properties' from the pop-up\nmenu, go to the 'Settings' tab and then adjust\n"
    "the slider labeled 'Screen area'.\n";

int ScreenHeight()
{
    QScreen* p = QGuiApplication::primaryScreen();
    return p ? p->geometry().height() : 768;
}

// Screen readers name each toolbar button as its menu item ("New"), and
// describe it by its tooltip and shortcut.
void NameToolbarButtons(cToolBar* pBar, cMenu* pMenu)
{
    for (unsigned nId : {CMD_NEW, CMD_OPEN, CMD_SAVE, CMD_PRINT, CMD_OPTIONS, CMD_HIGHLIGHT}) {
        const char* szItem = pMenu ? pMenu->ItemText(nId) : nullptr;
        std::string sName, sKeys;
        for (const char* p = szItem ? szItem : ""; *p; p++) {
            if (*p == '\t') {
                sKeys = p + 1;
                break;
            }
            if (*p != '&') sName += *p;
        }
        if (sName.size() > 3 && sName.compare(sName.size() - 3, 3, "...") == 0) sName.resize(sName.size() - 3);
        char szTip[129] = "";
        LoadString(nId, szTip, sizeof szTip);
        std::string sDescription = szTip;
        if (!sKeys.empty()) sDescription += " (" + sKeys + ")";
        pBar->SetButtonName(nId, sName.c_str(), sDescription.c_str());
    }
}

// Tooltips of the keys and the switches, made once; they outlive every keypad.
const char* const* KeypadTips()
{
    static std::string s_asTips[KEY_COUNT + SWITCH_COUNT];
    static const char* s_apszTips[KEY_COUNT + SWITCH_COUNT] = {};
    if (!s_apszTips[0])
        for (unsigned i = 0; i < KEY_COUNT + SWITCH_COUNT; i++) {
            s_asTips[i] = i < KEY_COUNT ? KeyToolTip(i + 1) : SwitchToolTip(i - KEY_COUNT);
            s_apszTips[i] = s_asTips[i].c_str();
        }
    return s_apszTips;
}

// A display font: the face when the system has it, else the system's
// fixed-pitch font at the same size (no platform here ships the classic
// faces, and any fixed-pitch face fits the display's fixed widths).
cFont* MakeDisplayFont(cDC* pDC, int nSize10)
{
    if (!pDC) return nullptr;
    // DejaVu Sans Mono (fonts-dejavu-core) keeps every character of the
    // display legible down to 8 points; the classic faces follow where it
    // is missing. All are drawn antialiased.
    sLogFont lf;
    for (const char* szFace : {"DejaVu Sans Mono", "Lucida Console", "Courier New"}) {
        if (cFont* p = CreatePointFont(*pDC, szFace, nSize10, 0, 0, 0, 0, 0, 0, 1)) {
            lf = p->LogFont();
            delete p;
            lf.nQuality = ANTIALIASED_QUALITY;
            return CreateFontIndirect(lf);
        }
    }
    SystemFixedFontRecord(lf);
    lf.nHeight = PointFontHeight(nSize10, (float)pDC->DpiY());
    lf.nWidth = 0;
    lf.nWeight = FW_DONTCARE;
    lf.nQuality = ANTIALIASED_QUALITY;
    return CreateFontIndirect(lf);
}

}  // namespace

void cVantel::CreateMemberObjects()
{
    m_nStyle = WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX;
    m_nExStyle = WS_EX_CONTROLPARENT;
    m_pToolBar = NewRetry<cToolBar>();
    if (!m_pToolBar) return;
    m_pProgList = NewRetry<cEditBox>();
    if (!m_pProgList) return;
    m_pRegList = NewRetry<cEditBox>();
    if (!m_pRegList) return;
    m_pStatusBar = NewRetry<cStatusBar>();
    if (!m_pStatusBar) return;
    m_pKeypad = NewRetry<cButtonArray>();
}

void cVantel::DestroyMemberObjects()
{
    UnlockMemory();
    delete m_pToolBar;
    m_pToolBar = nullptr;
    delete m_pStatusBar;
    m_pStatusBar = nullptr;
    delete m_pProgList;
    m_pProgList = nullptr;
    delete m_pRegList;
    m_pRegList = nullptr;
    delete m_pTapeList;
    m_pTapeList = nullptr;
    if (m_pKeypad) {
        if (m_pKeyCallback) m_pKeypad->Unregister(m_pKeyCallback);
        if (m_pPaintCallback) m_pKeypad->Unregister(m_pPaintCallback);
        delete m_pKeypad;
        m_pKeypad = nullptr;
    }
    delete m_pKeyCallback;
    m_pKeyCallback = nullptr;
    delete m_pPaintCallback;
    m_pPaintCallback = nullptr;
    DestroyGraphWindow();
    delete static_cast<cFont*>(m_hLargeFont);
    m_hLargeFont = nullptr;
    delete static_cast<cFont*>(m_hSmallFont);
    m_hSmallFont = nullptr;
    if (m_bCreated && s_nLiveCalcWindows > 0) s_nLiveCalcWindows--;
    ForgetAccelWindow(this);
    delete m_hAccel;
    m_hAccel = nullptr;
}

unsigned cVantel::Create()
{
    // 1. Screen size.
    int nScreen = ScreenHeight();
    if (nScreen < 600) {
        MessageBoxF(nullptr, nullptr, MB_OK | MB_ICONSTOP, "%s", s_szScreenTooSmall);
        PostQuitMessage(0);
        return 0;
    }
    // A screen too small for the keypad zooms it down (FitWindow), so no
    // picture rows are ever cut off.
    m_nDisplayOffset = 0;

    // 2.-3. The window with menu 1008 and accelerators 1009.
    if (!m_hAccel) m_hAccel = NewCalcAccelTable();
    cMenu* pMenu = NewCalcMenu();
    if (!CreateTopLevel("Vantel", CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, 0, pMenu,
                        m_hAccel, 0, "FATAL ERROR: CreateWindow() failed in cVantel::Create()")) {
        PostQuitMessage(0);
        return 0;
    }
    s_nLiveCalcWindows++;
    RegisterCalcMenuHelp();
    if (QWidget* pFrame = m_hWnd->window()) {
        // The keypad zooms with the window, down to half its size.
        pFrame->setMinimumSize(KEYPAD_WIDTH / 2, KEYPAD_HEIGHT / 2);
        // The session ending is refused while the program has unsaved changes.
        QObject::connect(qApp, &QGuiApplication::commitDataRequest, m_hWnd, [this](QSessionManager& rManager) {
            // The session may end without closing the window: keep the memory now.
            SaveMemory();
            if (m_bModified) rManager.cancel();
        });
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, m_hWnd, [this] {
            if (!m_bMemorySaved) SaveMemory();
        });
    }

    // 4. Toolbar: seven standard buttons, then our image 12 for command 209.
    if (m_pToolBar) {
        static const sTbButton aButtons[] = {
            {STD_FILENEW, CMD_NEW, TBSTATE_ENABLED, TBSTYLE_BUTTON, 0, 0},
            {STD_FILEOPEN, CMD_OPEN, TBSTATE_ENABLED, TBSTYLE_BUTTON, 0, 0},
            {STD_FILESAVE, CMD_SAVE, TBSTATE_ENABLED, TBSTYLE_BUTTON, 0, 0},
            {0, 0, TBSTATE_ENABLED, TBSTYLE_SEP, 0, 0},
            {STD_PRINT, CMD_PRINT, TBSTATE_ENABLED, TBSTYLE_BUTTON, 0, 0},
            {0, 0, TBSTATE_ENABLED, TBSTYLE_SEP, 0, 0},
            {STD_PROPERTIES, CMD_OPTIONS, TBSTATE_ENABLED, TBSTYLE_BUTTON, 0, 0},
        };
        if (m_pToolBar->Create(this, 0, ID_TOOLBAR, aButtons, 7, 0)) {
            cBitmap* pStrip = LoadBitmapResource(1014);
            int nWidth = pStrip ? pStrip->Width() : TOOLBAR_IMAGE_WIDTH * TOOLBAR_IMAGE_COUNT;
            delete pStrip;
            if (nWidth % TOOLBAR_IMAGE_WIDTH)
                MessageBoxF(this, nullptr, MB_OK | MB_ICONSTOP, "Toolbar bitmap width is not a multiple of 16 pixels !!");
            int nFirst = m_pToolBar->NextImageIndex();
            sTbButton aMore[] = {
                {0, 0, TBSTATE_ENABLED, TBSTYLE_SEP, 0, 0},
                {nFirst + 12, CMD_HIGHLIGHT, TBSTATE_ENABLED, TBSTYLE_BUTTON, 0, 0},
            };
            m_pToolBar->AddImagesAndButtons(1014, nWidth / TOOLBAR_IMAGE_WIDTH, aMore, 2);
            NameToolbarButtons(m_pToolBar, GetMenu());
            m_pToolBar->Show();
        }
    }
    EnableHighlightCommand(0);

    // 5. Status bar.
    if (m_pStatusBar) {
        int anEdges[1] = {-1};
        if (m_pStatusBar->Create(this, 0, ID_STATUSBAR, 1, anEdges, 0)) {
            m_pStatusBar->Show();
            ShowFileNameStatus("filename: UNTITLED");
        }
    }

    // 6.-7. The two listings.
    for (cEditBox* pBox : {m_pProgList, m_pRegList}) {
        if (!pBox) continue;
        unsigned nId = pBox == m_pProgList ? ID_PROG_LISTING : ID_REG_LISTING;
        if (!pBox->Create(this, 0, 0, 0, 0, ES_NOHIDESEL, nId, 500000, 0)) continue;
        if (pBox == m_pProgList)
            ClearProgram();
        else
            InitRegisterListing();
        pBox->SetReadOnly(1);
        if (pBox->m_hWnd)
            pBox->m_hWnd->setAccessibleName(QString::fromLatin1(pBox == m_pProgList ? "Program listing" : "Registers listing"));
        pBox->Show();
        pBox->SetFont("Courier New", MakeRGB(0, 0, 0), 90, 0, 0, 0, 0, 0, 1);
        pBox->Update();
    }

    CreateTapeWindow();

    // 8.-9. Keypad with its keys, switches and display area.
    if (m_pKeypad &&
        m_pKeypad->Create(this, 0, 0, 0, 0, 1011, 0, m_nDisplayOffset, KEYPAD_WIDTH, KEYPAD_HEIGHT, 0,
                          ID_KEYPAD, 0)) {
        if (!m_pKeyCallback) m_pKeyCallback = NewRetry<cCallbackRec>(0u, this, &cVantel::OnKeypadKey, 0u);
        if (m_pKeyCallback) m_pKeypad->Register(m_pKeyCallback);
        m_pKeypad->SetKeyBitmap(1012);
        for (const sKeyDef& k : g_aKeyTable)
            m_pKeypad->AddKey(k.nX, k.nY - m_nDisplayOffset, k.nWidth, k.nHeight);
        m_pKeypad->SetSwitchBitmap(1013, SWITCH_FRAMES);
        for (const sSwitchDef& s : g_aSwitchTable)
            m_pKeypad->AddSwitch(s.nX, s.nY - m_nDisplayOffset, s.nWidth, s.nHeight, s.nKnobWidth, s.nInitialPos);
        m_pKeypad->SetKeyTips(KeypadTips(), KEY_COUNT + SWITCH_COUNT);
        std::vector<std::string> asNames, asDescriptions;
        for (unsigned i = 0; i < KEY_COUNT + SWITCH_COUNT; i++) {
            asNames.push_back(i < KEY_COUNT ? KeyAccessibleName(i + 1) : SwitchAccessibleName(i - KEY_COUNT));
            std::string s = i < KEY_COUNT ? KeyDescription(i + 1) : SwitchToolTip(i - KEY_COUNT);
            for (std::size_t n; (n = s.find('\n')) != std::string::npos;) s.replace(n, 1, "; ");
            asDescriptions.push_back(s);
        }
        m_pKeypad->SetAccessibleTexts(std::move(asNames), std::move(asDescriptions));
        m_pKeypad->Show();
        // Picture and display text are drawn at the screen's resolution.
        m_pKeypad->UseScreenResolution();
        m_pKeypad->UseDrawnArt(1);
        if (!m_pPaintCallback) m_pPaintCallback = NewRetry<cCallbackRec>(1u, this, &cVantel::OnKeypadPaint, 0u);
        if (m_pPaintCallback) m_pKeypad->Register(m_pPaintCallback);
        m_pKeypad->AddDisplayArea(DISPLAY_X, DISPLAY_Y - m_nDisplayOffset, DISPLAY_WIDTH, DISPLAY_HEIGHT);
    }

    // 10. Display fonts, sized on a screen context of their own: the
    // keypad's would first paint it, before the window has its size.
    QImage imgMeasure(1, 1, QImage::Format_RGB32);
    cDC dcMeasure(&imgMeasure);
    cDC* pDC = &dcMeasure;
    if (!m_hLargeFont) m_hLargeFont = MakeDisplayFont(pDC, 120);
    if (!m_hSmallFont) m_hSmallFont = MakeDisplayFont(pDC, 80);
    if (!m_hLargeFont || !m_hSmallFont) InternalError(129);

    // 11. Only the keypad between toolbar and status bar at first, at the
    // zoom of the last session.
    LoadKeepMemorySetting();
    CheckZoomItems();
    FitWindow();
    ShowProgListing(0);
    ShowRegListing(0);
    FitWindow();

    // 13. Typed keys go to the calculator from the start.
    Show();
    SetFocus();
    // 12. What is not on screen yet comes once the window is on its way: the
    // icons (every size is converted for the window manager) after its
    // first picture, the hidden graph window before anything can open a
    // modal loop.
    SetWindowIconWhenDrawn(m_hWnd, 10001, 1);
    CreateGraphWindow();
    // The memory of the last session, with its messages over the shown window.
    RestoreMemory();
    // Said once, where it stays in sight and asks nothing.
    if (m_bMemoryRefused) SetTitle("Vantel (memory not kept: another Vantel keeps it)");
    UpdateUndoMenu();
    Update();
    PaintDisplay();
    return 1;
}

void cVantel::OnKeypadKey(cCallbackObj* pSender, void* pArg, std::uint32_t nUser)
{
    UserKey(static_cast<KeyRecord*>(pArg));
}

void cVantel::OnKeypadPaint(cCallbackObj* pSender, void* pArg, std::uint32_t nUser)
{
    PaintDisplay();
}

void cVantel::WaitUntilOnScreen()
{
    QWidget* pTop = m_hWnd ? m_hWnd->window() : nullptr;
    if (!pTop || !pTop->isVisible()) return;
    QElapsedTimer timer;
    timer.start();
    while ((!pTop->windowHandle() || !pTop->windowHandle()->isExposed()) && timer.elapsed() < 1000) {
        QEventLoop loop;
        QTimer::singleShot(20, &loop, &QEventLoop::quit);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    // The frame's place follows the exposure.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
