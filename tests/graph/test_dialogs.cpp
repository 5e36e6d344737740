// The graph dialogs driven through their real controls: fields filled, OK
// pressed, the choosers and message boxes answered by the scripted platform.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QDoubleSpinBox>
#include <QImage>
#include <QPushButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "graph/dlg_deleteline.h"
#include "graph/dlg_editdata.h"
#include "graph/dlg_enterdata.h"
#include "graph/dlg_imagesize.h"
#include "graph/dlg_reformatline.h"
#include "graph/dlg_reformatplot.h"
#include "graph/graph_dialogs.h"
#include "graph/kurvo.h"
#include "graph/kurvobox_fixture.h"
#include "support/scripted_platform.h"
#include "wintk/dc.h"
#include "wintk/menu.h"
#include "wintk/font.h"
#include "wintk/platform.h"
#include "support/modal_dialog.h"

namespace {

// Builds the dialogs on a plot area with known data, writes into their controls by number, presses
// OK or Cancel, and then checks the plot area, the controls and the calls that reached the
// platform. A dialog constructed directly is driven step by step, while one opened through its
// command function blocks until closed, so its handler goes to OnModal beforehand. Answers to
// message boxes are likewise scripted before the click that brings the box up, because the box is
// answered inside that click. The GraphDialogs fixture holds the plot area and the scripted
// platform, and fails a test that leaves an answer unused.
void SetField(QWidget* pDlg, unsigned nId, const char* szText)
{
    if (auto* p = Control<QLineEdit>(pDlg, nId)) p->setText(szText);
}
std::string Field(QWidget* pDlg, unsigned nId)
{
    auto* p = Control<QLineEdit>(pDlg, nId);
    return p ? p->text().toStdString() : "<none>";
}
// QAbstractButton covers push buttons, radio buttons and check boxes alike. click() runs the
// connected handlers before it returns, toggles a check box from its present state and does
// nothing on a disabled button.
void Click(QWidget* pDlg, unsigned nId)
{
    if (auto* p = Control<QAbstractButton>(pDlg, nId)) p->click();
}
std::string PointsText(QWidget* pDlg, unsigned nId)
{
    auto* p = Control<QPlainTextEdit>(pDlg, nId);
    return p ? p->toPlainText().toStdString() : "<none>";
}
void SetPoints(QWidget* pDlg, unsigned nId, const char* szText)
{
    if (auto* p = Control<QPlainTextEdit>(pDlg, nId)) p->setPlainText(szText);
}
// Entries come back in list order. The position matters to the tests because a style's position in
// its list is the number stored in the data set.
std::vector<std::string> ListItems(QWidget* pDlg, unsigned nId)
{
    std::vector<std::string> a;
    if (auto* p = Control<QComboBox>(pDlg, nId))
        for (int i = 0; i < p->count(); ++i) a.push_back(p->itemText(i).toStdString());
    return a;
}
std::string Selected(QWidget* pDlg, unsigned nId)
{
    auto* p = Control<QComboBox>(pDlg, nId);
    return p ? p->currentText().toStdString() : "<none>";
}

// After a refused OK the dialog is still up, the faulty field has the focus
// and its text, as typed, is selected for correcting.
void ExpectStillOpenOnField(QDialog* pDlg, unsigned nId, const char* szTyped)
{
    // The dialog must have been shown by the caller, otherwise this first check fails whatever OK
    // did. A result of 0 is what a QDialog holds until it is accepted.
    EXPECT_TRUE(pDlg->isVisible()) << "a refused OK keeps the dialog open";
    EXPECT_EQ(pDlg->result(), 0);
    auto* pField = Control<QLineEdit>(pDlg, nId);
    if (!pField) return;
    // focusWidget() on the dialog names the child that last received the focus inside it, so the
    // check does not need the window to be the active one on the desktop.
    EXPECT_EQ(pDlg->focusWidget(), pField) << "field " << nId;
    EXPECT_EQ(pField->text().toStdString(), szTyped);
    EXPECT_EQ(pField->selectedText().toStdString(), szTyped);
}

// Adds a scripted platform to the plot area fixture. As a member it is constructed before SetUp
// runs, so it exists when the windows are created, and it is destroyed before the base's windows
// are.
class GraphDialogs : public cKurvoBoxFixture {
protected:
    cScriptedPlatform m_Platform;

    void SetUp() override
    {
        cKurvoBoxFixture::SetUp();
        m_Frame.Show();
        // The refusal tests compare against these values afterwards: title "My Graph", 6
        // horizontal ticks, a vertical maximum of 5 and black for text and axis. The legend starts
        // switched on, so a click on its box turns it off.
        m_Box.SetFormat("My Graph", "x axis", 6, 6, 0, 10, 0, 5, 0, 0, MakeRGB(0, 0, 0), MakeRGB(0, 0, 0),
                        MakeRGB(255, 255, 255), nullptr, 1);
    }
    // An answer left over means that an expected box never appeared. Without this check such a
    // test could pass by mistake.
    void TearDown() override { m_Platform.VerifyAllAnswersUsed(); }

    // A data set of n points y = i (x = 10 i when bExplicitX).
    void AddSet(std::uint32_t n, unsigned bExplicitX, const LineFormat* pFormat = nullptr)
    {
        // Both arrays are filled in either case, and bExplicitX only decides whether x is handed
        // over. With three points y is 0, 1, 2 and explicit x is 0, 10, 20.
        std::vector<float> x(n), y(n);
        for (std::uint32_t i = 0; i < n; ++i) {
            x[i] = 10.0f * (float)i;
            y[i] = (float)i;
        }
        ASSERT_EQ(m_Box.AddDataLine(n, bExplicitX ? x.data() : nullptr, y.data(), pFormat), 1u);
    }
    // The text of the one message box shown since the last look, and its type.
    std::string OnlyMessage(unsigned* pnType = nullptr, cBaseWindow** ppOwner = nullptr)
    {
        std::vector<sPlatformCall> a = m_Platform.Calls("MessageBox");
        // Cleared before the count is judged, so that the next look starts fresh even after a
        // failure. This drops calls of every kind and not just message boxes.
        m_Platform.ClearCalls();
        if (a.size() != 1) {
            ADD_FAILURE() << a.size() << " message boxes";
            return "";
        }
        // The outputs are written only when exactly one box was shown. Callers therefore preset
        // them to a value they do not expect, such as 99 for the type, so that an untouched
        // variable cannot pass for a result.
        if (pnType) *pnType = a[0].nType;
        if (ppOwner) *ppOwner = a[0].pOwner;
        return a[0].sText;
    }
};

// --- Reformat Plot -------------------------------------------------------

enum : unsigned {
    // These numbers have to match the ones the dialog gives its controls, since the helpers find a
    // control by number alone.
    RP_TITLE = 15011, RP_HLABEL = 15012, RP_HTICKS = 15013, RP_MINX = 15014, RP_MAXX = 15015,
    RP_VTICKS = 15016, RP_MINY = 15017, RP_MAXY = 15018, RP_HGRID = 15019, RP_VGRID = 15020,
    RP_LEGEND = 15021, RP_FONT = 15022, RP_AXIS = 15023, RP_BACK = 15024,
};

TEST_F(GraphDialogs, ReformatPlotShowsTheFormat)
{
    // Range fields show five significant digits where that is enough to tell minimum from maximum:
    // -1.234567 reads "-1.2346" and 12345678 reads "1.2346e+07". The missing axis label must come
    // out as an empty field.
    m_Box.SetFormat("T", nullptr, 4, 7, -1.234567f, 12345678.0f, 0.5f, 5, 1, 0, 0, 0, MakeRGB(255, 255, 255),
                    nullptr, 0);
    cReformatPlotDlg dlg(&m_Box);
    EXPECT_EQ(dlg.windowTitle().toStdString(), "Reformat Plot");
    EXPECT_EQ(Field(&dlg, RP_TITLE), "T");
    EXPECT_EQ(Field(&dlg, RP_HLABEL), "");
    EXPECT_EQ(Field(&dlg, RP_HTICKS), "4");
    EXPECT_EQ(Field(&dlg, RP_MINX), "-1.2346");
    EXPECT_EQ(Field(&dlg, RP_MAXX), "1.2346e+07");
    EXPECT_EQ(Field(&dlg, RP_VTICKS), "7");
    EXPECT_EQ(Field(&dlg, RP_MINY), "0.5");
    EXPECT_TRUE(Control<QAbstractButton>(&dlg, RP_HGRID)->isChecked());
    EXPECT_FALSE(Control<QAbstractButton>(&dlg, RP_VGRID)->isChecked());
    EXPECT_FALSE(Control<QAbstractButton>(&dlg, RP_LEGEND)->isChecked());
    EXPECT_EQ(Control<QAbstractButton>(&dlg, RP_FONT)->text().toStdString(), "Change\nText Font\nor Color");
}

TEST_F(GraphDialogs, ReformatPlotRefusesTheFirstBadFieldAndChangesNothing)
{
    struct sCase {
        unsigned nId;
        const char* szText;
        const char* szMessage;
    };
    // Two kinds of refusal are told apart. A tick count of 27 is a number outside 0 to 26, while
    // "-1" does not read as a count at all and gets the other message. "1.5x" and "2e" show that
    // the whole text must be a number, not just its beginning.
    const sCase aCases[] = {
        {RP_HTICKS, "27", "ERROR: your \"# horz ticks\" value was out of range (0 to 26)"},
        {RP_HTICKS, "-1", "ERROR: your \"# horz ticks\" value produced an error"},
        {RP_MINX, "1.5x", "ERROR: your \"min horz tick\" value produced an error"},
        {RP_MAXX, "", "ERROR: your \"max horz tick\" value produced an error"},
        {RP_VTICKS, "27", "ERROR: your \"# vert ticks\" value was out of range (0 to 26)"},
        {RP_MINY, "2e", "ERROR: your \"min vert tick\" value produced an error"},
        {RP_MAXY, "five", "ERROR: your \"max vert tick\" value produced an error"},
    };
    for (const sCase& c : aCases) {
        cReformatPlotDlg dlg(&m_Box);
        dlg.show();
        SetField(&dlg, RP_TITLE, "changed");
        SetField(&dlg, c.nId, c.szText);
        // A later bad field must not be the one reported.
        if (c.nId != RP_MAXY) SetField(&dlg, RP_MAXY, "bad");
        // The box appears and is answered while the click is still being handled, so the answer
        // has to be in place by now.
        m_Platform.AnswerMessageBox(IDOK);
        Click(&dlg, IDOK);
        unsigned nType = 0;
        EXPECT_EQ(OnlyMessage(&nType), c.szMessage) << c.nId << " " << c.szText;
        EXPECT_EQ(nType, (unsigned)(MB_OK | MB_ICONSTOP));
        EXPECT_EQ(dlg.OkResult(), 0u);
        ExpectStillOpenOnField(&dlg, c.nId, c.szText);
        // The title "changed" was valid in itself and still must not be stored: every field is
        // accepted first, and only then is anything written to the plot area.
        EXPECT_STREQ(m_Box.m_pszTitle, "My Graph");
        EXPECT_EQ(m_Box.m_nHorzTicks, 6u);
        EXPECT_EQ(m_Box.m_fMaxY, 5.0f);
    }
}

TEST_F(GraphDialogs, ReformatPlotAppliesEverythingAndFixesTheRange)
{
    // Auto range is switched on so that the flag has something to change from: 0 here and 1 after
    // OK, because range fields are edited below.
    m_Box.SetAutoRange();
    ASSERT_EQ(m_Box.m_bFixedRange, 0u);
    cReformatPlotDlg dlg(&m_Box);
    SetField(&dlg, RP_TITLE, "");
    SetField(&dlg, RP_HLABEL, "time");
    // 0 and 26 are the two ends of the accepted tick range. Further down, blanks around "-2.5" are
    // accepted, and the emptied title is expected back as a null pointer rather than an empty
    // string.
    SetField(&dlg, RP_HTICKS, "0");
    SetField(&dlg, RP_MINX, " -2.5 ");
    SetField(&dlg, RP_MAXX, "-7");   // not compared with the minimum
    SetField(&dlg, RP_VTICKS, "26");
    SetField(&dlg, RP_MINY, "1e-3");
    SetField(&dlg, RP_MAXY, "40");
    // Each click toggles the box from its state in the fixture: both grids go from off to on and
    // the legend goes from on to off.
    Click(&dlg, RP_HGRID);
    Click(&dlg, RP_VGRID);
    Click(&dlg, RP_LEGEND);
    Click(&dlg, IDOK);
    EXPECT_EQ(dlg.OkResult(), 1u);
    EXPECT_TRUE(m_Platform.Messages().empty());
    EXPECT_EQ(m_Box.m_pszTitle, nullptr);
    EXPECT_STREQ(m_Box.m_pszHorzLabel, "time");
    EXPECT_EQ(m_Box.m_nHorzTicks, 0u);
    EXPECT_EQ(m_Box.m_nVertTicks, 26u);
    EXPECT_EQ(m_Box.m_fMinX, -2.5f);
    EXPECT_EQ(m_Box.m_fMaxX, -7.0f);
    EXPECT_EQ(m_Box.m_fMinY, 1e-3f);
    EXPECT_EQ(m_Box.m_fMaxY, 40.0f);
    EXPECT_EQ(m_Box.m_bHorzGrid, 1u);
    EXPECT_EQ(m_Box.m_bVertGrid, 1u);
    EXPECT_EQ(m_Box.m_bLegend, 0u);
    EXPECT_EQ(m_Box.m_bFixedRange, 1u);
}

TEST_F(GraphDialogs, ReformatPlotFixesTheRangeOnlyWhenARangeOrTickFieldChanged)
{
    // Only the title, labels, grid or legend: auto range stays on.
    const float y[] = {0, 40, 80};
    ASSERT_EQ(m_Box.AddDataLine(3, nullptr, y, nullptr), 1u);
    m_Box.SetAutoRange();
    {
        // The inner block destroys this dialog before more data is added, so the later checks see
        // only the state of the plot area.
        cReformatPlotDlg dlg(&m_Box);
        SetField(&dlg, RP_TITLE, "new title");
        SetField(&dlg, RP_HLABEL, "time");
        Click(&dlg, RP_HGRID);
        Click(&dlg, IDOK);
        EXPECT_EQ(dlg.OkResult(), 1u);
    }
    EXPECT_STREQ(m_Box.m_pszTitle, "new title");
    EXPECT_EQ(m_Box.m_bHorzGrid, 1u);
    EXPECT_EQ(m_Box.m_bFixedRange, 0u);
    EXPECT_EQ(m_Box.m_hPopupMenu->IsChecked(IDM_POPUP_AUTORANGE), 1u);
    // Still following the data.
    const float y2[] = {500, 900};
    // The first data ends at 80. A maximum of at least 900 after this call is possible only if the
    // range was worked out again, which shows more than the flag alone does.
    ASSERT_EQ(m_Box.AddDataLine(2, nullptr, y2, nullptr), 1u);
    EXPECT_GE(m_Box.m_fMaxY, 900);

    // Any one range or tick field changed fixes the range.
    for (unsigned nId : {RP_HTICKS, RP_MINX, RP_MAXX, RP_VTICKS, RP_MINY, RP_MAXY}) {
        SCOPED_TRACE(nId);
        // The turn before has fixed the range, so auto range is switched on again to make each
        // field prove its own effect.
        m_Box.SetAutoRange();
        cReformatPlotDlg dlg(&m_Box);
        // "3" must differ from what auto range has put into the field, since a field counts only
        // when it was changed.
        SetField(&dlg, nId, "3");
        Click(&dlg, IDOK);
        EXPECT_EQ(m_Box.m_bFixedRange, 1u);
        EXPECT_EQ(m_Box.m_hPopupMenu->IsChecked(IDM_POPUP_AUTORANGE), 0u);
    }
    // A fixed range stays fixed whatever is changed.
    cReformatPlotDlg dlg(&m_Box);
    SetField(&dlg, RP_TITLE, "again");
    Click(&dlg, IDOK);
    EXPECT_EQ(m_Box.m_bFixedRange, 1u);
}

TEST_F(GraphDialogs, ReformatPlotKeepsARangeNear1e8ThatFiveDigitsWouldCollapse)
{
    // Floats near 1e8 are 8 apart, so 1.000001e8 is held as 100000096, the text expected below.
    // With five digits both ends would read 1e+08, and pressing OK would store an empty range.
    m_Box.SetFormat(nullptr, nullptr, 4, 4, 1e8f, 1.000001e8f, 5, 6, 0, 0, 0, 0, MakeRGB(255, 255, 255), nullptr, 0);
    cReformatPlotDlg dlg(&m_Box);
    EXPECT_EQ(Field(&dlg, RP_MINX), "100000000");
    EXPECT_EQ(Field(&dlg, RP_MAXX), "100000096");
    EXPECT_EQ(Field(&dlg, RP_MINY), "5");   // five digits where they tell min and max apart
    SetField(&dlg, RP_HTICKS, "3");
    Click(&dlg, IDOK);
    // Only the tick count was edited, so the range must come back from its text as exactly the
    // same floats.
    EXPECT_EQ(m_Box.m_fMinX, 1e8f);
    EXPECT_EQ(m_Box.m_fMaxX, 1.000001e8f);
}

// The production choosers for one test, the scripted stand-in back after.
struct cRealChoosers {
    // Initialised before the constructor body runs, so the scripted platform is remembered and
    // taken out before the Qt one is installed. Tests declare this object ahead of their dialogs,
    // which are then destroyed first, while the Qt platform is still in place.
    cPlatform* pScripted = SetPlatform(nullptr);
    cRealChoosers() { InstallQtPlatform(); }
    ~cRealChoosers() { SetPlatform(pScripted); }
};

// Pixels of one colour in what the plot area draws.
int DrawnPixels(cKurvoBox& rBox, tColorRef cr)
{
    QImage image(rBox.ClientWidth(), rBox.ClientHeight(), QImage::Format_RGB32);
    {
        // The extra block ends the device context before the pixels are read from the image it
        // draws on.
        cDC dc(&image);
        rBox.OnPaint(dc, sRect{0, 0, image.width(), image.height()});
    }
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            QRgb c = image.pixel(x, y);
            // Exact matches only: blended pixels at the edges of smoothed text do not count. That
            // is why a test asks for more than 20 pixels and not for a certain number.
            n += MakeRGB(qRed(c), qGreen(c), qBlue(c)) == cr;
        }
    return n;
}

// Through the production choosers: the text colour comes with the font
// (the colour button of the font chooser), axis and background colours
// from the colour chooser with the plot area's custom colours.
TEST_F(GraphDialogs, ReformatPlotFontAndColoursComeFromTheChoosers)
{
    cRealChoosers real;
    m_Box.m_acrCustom[5] = MakeRGB(1, 2, 3);
    cReformatPlotDlg dlg(&m_Box);
    const tColorRef crText = MakeRGB(0, 0, 200);

    QColor textPreselected;
    // Two modal dialogs are nested here. This handler runs while the font chooser is up, and it
    // registers a second handler for the colour chooser before clicking the button that opens it.
    // That click returns only when the inner chooser is closed, and then the font chooser is
    // accepted.
    OnModal([&](QDialog* pFont) {
        if (auto* p = pFont->findChild<QComboBox*>("face")) p->setCurrentText("DejaVu Serif");
        if (auto* p = pFont->findChild<QDoubleSpinBox*>("size")) p->setValue(12.0);
        if (auto* p = pFont->findChild<QCheckBox*>("bold")) p->setChecked(true);
        if (auto* p = pFont->findChild<QCheckBox*>("italic")) p->setChecked(true);
        OnModal([&](QDialog* pColours) {
            auto* pc = qobject_cast<QColorDialog*>(pColours);
            ASSERT_NE(pc, nullptr);
            textPreselected = pc->currentColor();
            pc->setCurrentColor(QColor(0, 0, 200));
            pc->accept();
        });
        auto* pColour = pFont->findChild<QPushButton*>("colour");
        ASSERT_NE(pColour, nullptr) << "the font chooser offers no text colour";
        pColour->click();
        pFont->accept();
    });
    Click(&dlg, RP_FONT);
    EXPECT_EQ(textPreselected, QColor(0, 0, 0)) << "the text colour is preselected";

    QColor axisPreselected, custom5;
    OnModal([&](QDialog* p) {
        auto* pc = qobject_cast<QColorDialog*>(p);
        ASSERT_NE(pc, nullptr);
        axisPreselected = pc->currentColor();
        // Custom colours belong to QColorDialog as a class and not to one dialog, so they are read
        // while the chooser is up. Slot 5 was given a colour of its own above to make it
        // recognisable.
        custom5 = QColorDialog::customColor(5);
        pc->setCurrentColor(QColor(10, 20, 30));
        pc->accept();
    });
    Click(&dlg, RP_AXIS);
    // A cancelled chooser keeps the working colour.
    OnModal([&](QDialog* p) { p->reject(); });
    Click(&dlg, RP_BACK);
    EXPECT_EQ(axisPreselected, QColor(0, 0, 0));
    EXPECT_EQ(custom5, QColor(1, 2, 3)) << "the plot area's custom colours are offered";

    // Nothing is applied before OK.
    EXPECT_EQ(m_Box.m_crAxis, MakeRGB(0, 0, 0));
    // The count must be 0 here for the one after OK to mean anything. It shows that nothing else
    // in the plot already uses this blue.
    EXPECT_EQ(DrawnPixels(m_Box, crText), 0);
    Click(&dlg, IDOK);
    EXPECT_EQ(m_Box.m_crAxis, MakeRGB(10, 20, 30));
    EXPECT_EQ(m_Box.m_crBack, MakeRGB(255, 255, 255));
    EXPECT_EQ(m_Box.m_crText, crText);
    ASSERT_NE(m_Box.m_pLogFont, nullptr);
    EXPECT_STREQ(m_Box.m_pLogFont->szFaceName, "DejaVu Serif");
    EXPECT_EQ(m_Box.m_pLogFont->nWeight, FW_BOLD);
    EXPECT_EQ(m_Box.m_pLogFont->bItalic, 1);
    EXPECT_EQ(m_Box.m_nPointSize10, -120) << "12 points, as a character height";
    // The title and the tick labels are drawn in the chosen colour.
    EXPECT_GT(DrawnPixels(m_Box, crText), 20);

    // The next opening offers the font and colour just chosen.
    cReformatPlotDlg again(&m_Box);
    QString sFace;
    double dSize = 0;
    OnModal([&](QDialog* p) {
        if (auto* pFace = p->findChild<QComboBox*>("face")) sFace = pFace->currentText();
        if (auto* pSize = p->findChild<QDoubleSpinBox*>("size")) dSize = pSize->value();
        p->reject();
    });
    Click(&again, RP_FONT);
    EXPECT_EQ(sFace.toStdString(), "DejaVu Serif");
    EXPECT_DOUBLE_EQ(dSize, 12.0);
}

// OK in the font chooser without a change leaves the graph's font exactly
// as it was: no style turns up that the user did not choose.
TEST_F(GraphDialogs, ReformatPlotFontChooserUnchangedKeepsTheFont)
{
    cRealChoosers real;
    for (const char* szFace : {"DejaVu Sans", "DejaVu Serif", "DejaVu Sans Mono"}) {
        SCOPED_TRACE(szFace);
        // Zeroed first so that the rest of szFaceName behind the short name has known contents.
        // The comparison at the end covers the whole structure, so a single changed byte anywhere
        // in it fails the test.
        sLogFont lf{};
        lf.nHeight = -13;
        lf.nWeight = FW_NORMAL;
        std::snprintf(lf.szFaceName, sizeof lf.szFaceName, "%s", szFace);
        m_Box.SetFormat("My Graph", nullptr, 6, 6, 0, 10, 0, 5, 0, 0, MakeRGB(0, 0, 0), MakeRGB(0, 0, 0),
                        MakeRGB(255, 255, 255), &lf, 1);
        cReformatPlotDlg dlg(&m_Box);
        // Both dialogs are accepted: the font chooser here without a change, then the plot dialog,
        // which writes the font back.
        OnModal([&](QDialog* p) { p->accept(); });
        Click(&dlg, RP_FONT);
        Click(&dlg, IDOK);
        ASSERT_NE(m_Box.m_pLogFont, nullptr);
        EXPECT_EQ(std::memcmp(m_Box.m_pLogFont, &lf, sizeof lf), 0);
        EXPECT_EQ(m_Box.m_pLogFont->bItalic, 0);
        EXPECT_EQ(m_Box.m_crText, MakeRGB(0, 0, 0));
    }
}

TEST_F(GraphDialogs, ReformatPlotRunsModallyAndCancelChangesNothing)
{
    std::string sTitle;
    OnModal([&](QDialog* p) {
        sTitle = p->windowTitle().toStdString();
        SetField(p, RP_TITLE, "other");
        Click(p, IDCANCEL);
    });
    // Blocks until the handler registered above has closed the dialog. The return value tells the
    // outcome: 0 for Cancel, even with a changed field, and 1 for OK.
    EXPECT_EQ(ReformatPlotDialog(&m_Box), 0u);
    EXPECT_EQ(sTitle, "Reformat Plot");
    EXPECT_STREQ(m_Box.m_pszTitle, "My Graph");

    OnModal([&](QDialog* p) {
        SetField(p, RP_TITLE, "other");
        Click(p, IDOK);
    });
    EXPECT_EQ(ReformatPlotDialog(&m_Box), 1u);
    EXPECT_STREQ(m_Box.m_pszTitle, "other");
}

// --- Reformat Line --------------------------------------------------------

enum : unsigned {
    // Four of these numbers, RL_PLOT to RL_STOOP, are the radio buttons for the line type. The
    // type chosen there decides which names RL_STYLE lists.
    RL_LINE = 15030, RL_SPIN = 15031, RL_SWATCH = 15032, RL_COLOUR = 15033, RL_WIDTH = 15034,
    RL_STYLE = 15036, RL_LABEL = 15037, RL_PLOT = 15038, RL_STAIR = 15039, RL_SCATTER = 15040,
    RL_STOOP = 15041, RL_MULT = 15042, RL_OFFSET = 15043,
};

TEST_F(GraphDialogs, WithoutDataSetsTheDataSetDialogsOnlyBeep)
{
    for (unsigned (*pfn)(cKurvoBox*) : {ReformatLineDialog, EditDataSetDialog, DeleteLineDialog}) {
        EXPECT_EQ(pfn(&m_Box), 0u);
        std::vector<sPlatformCall> a = m_Platform.m_aCalls;
        // Exactly one call of any kind is allowed, and it is the beep. A message box beside it
        // would make the count 2.
        ASSERT_EQ(a.size(), 1u);
        EXPECT_EQ(a[0].sKind, "Beep");
        EXPECT_EQ(a[0].nType, (unsigned)BEEP_WARNING);
        m_Platform.ClearCalls();
    }
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(GraphDialogs, ReformatLineLoadsTheChosenDataSet)
{
    AddSet(3, 0);
    // The fields are type, colour, width, style and label. Width 3 and style 2 must therefore show
    // as "3" and as the third entry of the scatter list, "diamond".
    const LineFormat fmt{GT_SCATTER, MakeRGB(0, 128, 0), 3, 2, "second"};
    AddSet(3, 1, &fmt);
    m_Box.GetDataSet(2)->m_fMultiplier = 2.5f;
    m_Box.GetDataSet(2)->m_fOffset = -1234567.0f;
    cReformatLineDlg dlg(&m_Box);
    EXPECT_EQ(Field(&dlg, RL_LINE), "1");
    EXPECT_TRUE(Control<QRadioButton>(&dlg, RL_PLOT)->isChecked());
    EXPECT_EQ(Selected(&dlg, RL_STYLE), "solid");
    EXPECT_EQ(Field(&dlg, RL_LABEL), "data line # 1");

    // The arrows stop at the last data set.
    Control<QWidget>(&dlg, RL_SPIN)->findChild<QAbstractButton*>("up")->click();
    Control<QWidget>(&dlg, RL_SPIN)->findChild<QAbstractButton*>("up")->click();
    EXPECT_EQ(Field(&dlg, RL_LINE), "2");
    EXPECT_TRUE(Control<QRadioButton>(&dlg, RL_SCATTER)->isChecked());
    EXPECT_EQ(ListItems(&dlg, RL_STYLE),
              (std::vector<std::string>{"triangle", "square", "diamond", "vert line", "horz line"}));
    EXPECT_EQ(Selected(&dlg, RL_STYLE), "diamond");
    EXPECT_EQ(Field(&dlg, RL_WIDTH), "3");
    EXPECT_EQ(Field(&dlg, RL_LABEL), "second");
    EXPECT_EQ(Field(&dlg, RL_MULT), "2.5");
    // Six significant digits here, where the range fields of the plot dialog use five: -1234567
    // becomes -1.23457e+06.
    EXPECT_EQ(Field(&dlg, RL_OFFSET), "-1.23457e+06");
    EXPECT_EQ(Control<QWidget>(&dlg, RL_SWATCH)->palette().color(QPalette::Window), QColor(0, 128, 0));

    // A number that is no data set leaves the controls as they were.
    SetField(&dlg, RL_LINE, "7");
    EXPECT_EQ(Field(&dlg, RL_LABEL), "second");
}

TEST_F(GraphDialogs, ReformatLineTypeSwitchRefillsTheStyleList)
{
    AddSet(3, 0);
    cReformatLineDlg dlg(&m_Box);
    // An entry other than the first is picked so that the switch to scatter can be seen to reset
    // it. Position 3 exists in both lists, and keeping it would turn "dash-dot" into "vert line".
    Control<QComboBox>(&dlg, RL_STYLE)->setCurrentIndex(3);
    Click(&dlg, RL_SCATTER);
    EXPECT_EQ(ListItems(&dlg, RL_STYLE),
              (std::vector<std::string>{"triangle", "square", "diamond", "vert line", "horz line"}));
    EXPECT_EQ(Selected(&dlg, RL_STYLE), "triangle");
    Click(&dlg, RL_STOOP);
    EXPECT_EQ(ListItems(&dlg, RL_STYLE),
              (std::vector<std::string>{"solid", "dash", "dot", "dash-dot", "dash-dot-dot"}));
    EXPECT_EQ(Selected(&dlg, RL_STYLE), "solid");
    Click(&dlg, RL_SCATTER);
    Control<QComboBox>(&dlg, RL_STYLE)->setCurrentIndex(4);
    Click(&dlg, IDOK);
    const DataSet* p = m_Box.GetDataSet(1);
    EXPECT_EQ(p->m_nType, (std::uint32_t)GT_SCATTER);
    // The stored style is the position within the list of the data set's own type: 4 means "horz
    // line" here and would mean "dash-dot-dot" for a line.
    EXPECT_EQ(p->m_nStyle, 4u);
}

TEST_F(GraphDialogs, ReformatLineStoresEveryFieldAndEmptyMeansDefaults)
{
    AddSet(3, 0);
    // Values other than the defaults go in first, because otherwise the reset to multiplier 1 and
    // offset 0 by empty fields could not be seen.
    m_Box.GetDataSet(1)->m_fMultiplier = 3.0f;
    m_Box.GetDataSet(1)->m_fOffset = 4.0f;
    cReformatLineDlg dlg(&m_Box);
    Click(&dlg, RL_STAIR);
    Control<QComboBox>(&dlg, RL_STYLE)->setCurrentIndex(1);
    // A width above 4 is not refused: it is stored as 4, as checked below. Text that is no number
    // and a negative width are refused in the test of the refusals.
    SetField(&dlg, RL_WIDTH, "9");
    SetField(&dlg, RL_LABEL, "");
    SetField(&dlg, RL_MULT, "");
    SetField(&dlg, RL_OFFSET, "");
    m_Platform.AnswerChooseColour(MakeRGB(200, 0, 0));
    Click(&dlg, RL_COLOUR);
    // For this kind of call nType holds the colour the chooser was opened with and not a box type.
    EXPECT_EQ(m_Platform.Calls("ChooseColour")[0].nType, MakeRGB(0, 0, 0)) << "preselected: its colour";
    EXPECT_EQ(Control<QWidget>(&dlg, RL_SWATCH)->palette().color(QPalette::Window), QColor(200, 0, 0));
    Click(&dlg, IDOK);
    EXPECT_EQ(dlg.OkResult(), 1u);
    const DataSet* p = m_Box.GetDataSet(1);
    EXPECT_EQ(p->m_nType, (std::uint32_t)GT_STAIRSTEP);
    EXPECT_EQ(p->m_nStyle, 1u);
    EXPECT_EQ(p->m_nWidth, 4u);
    EXPECT_EQ(p->m_crColour, MakeRGB(200, 0, 0));
    EXPECT_EQ(p->m_pszLabel, nullptr);
    EXPECT_EQ(p->m_fMultiplier, 1.0f);
    EXPECT_EQ(p->m_fOffset, 0.0f);
}

TEST_F(GraphDialogs, ReformatLineWithAutoRangeRangesTheShownValuesAgain)
{
    AddSet(3, 0);   // y 0..2
    m_Box.SetAutoRange();
    const float fMaxBefore = m_Box.m_fMaxY;
    cReformatLineDlg dlg(&m_Box);
    // The raw y values end at 2. Auto range goes by the values as drawn, 2 * 100 = 200, so the
    // maximum must reach at least that.
    SetField(&dlg, RL_MULT, "100");
    Click(&dlg, IDOK);
    EXPECT_GE(m_Box.m_fMaxY, 200.0f);
    EXPECT_GT(m_Box.m_fMaxY, fMaxBefore);
}

TEST_F(GraphDialogs, ReformatLineRefusalsChangeNothing)
{
    struct sCase {
        unsigned nId;
        const char* szText;
        const char* szMessage;
    };
    const sCase aCases[] = {
        {RL_LINE, "0", "ERROR: your \"Line #\" value produced an error"},
        {RL_LINE, "2", "ERROR: your \"Line #\" value produced an error"},
        {RL_LINE, "x", "ERROR: your \"Line #\" value produced an error"},
        {RL_WIDTH, "abc", "ERROR: your \"Line Width\" value produced an error"},
        {RL_WIDTH, "-1", "ERROR: your \"Line Width\" value produced an error"},
        {RL_MULT, "2e", "ERROR: your \"Multiplier\" value produced an error"},
        {RL_OFFSET, "1.5x", "ERROR: your \"Offset\" value produced an error"},
    };
    // One data set serves all rows. That works because a refusal must leave it unchanged, so each
    // new dialog starts from the same state. It also makes "2" a line number that does not exist.
    AddSet(3, 0);
    for (const sCase& c : aCases) {
        cReformatLineDlg dlg(&m_Box);
        dlg.show();
        // Valid changes to type, label and multiplier go in before the faulty text. None of them
        // may be stored, wherever the faulty field stands in the order of checking.
        Click(&dlg, RL_SCATTER);
        SetField(&dlg, RL_LABEL, "new label");
        SetField(&dlg, RL_MULT, "7");
        SetField(&dlg, c.nId, c.szText);
        m_Platform.AnswerMessageBox(IDOK);
        Click(&dlg, IDOK);
        unsigned nType = 0;
        cBaseWindow* pOwner = nullptr;
        EXPECT_EQ(OnlyMessage(&nType, &pOwner), c.szMessage) << c.szText;
        EXPECT_EQ(nType, (unsigned)(MB_OK | MB_ICONSTOP));
        EXPECT_EQ(pOwner, &m_Box);
        ExpectStillOpenOnField(&dlg, c.nId, c.szText);
        const DataSet* p = m_Box.GetDataSet(1);
        EXPECT_EQ(p->m_fMultiplier, 1.0f) << c.szText;
        EXPECT_EQ(p->m_nType, (std::uint32_t)GT_PLOT) << c.szText;
        EXPECT_STREQ(p->m_pszLabel, "data line # 1") << c.szText;
    }
}

TEST_F(GraphDialogs, ReformatLineColourButtonNeedsADataSetNumber)
{
    AddSet(3, 0);
    AddSet(2, 0);
    cReformatLineDlg dlg(&m_Box);
    dlg.show();
    // Number 5 with two data sets. The colour button answers with the valid range, 1 to 2, while
    // OK reports a number of the same kind merely as an error.
    SetField(&dlg, RL_LINE, "5");
    m_Platform.AnswerMessageBox(IDOK);
    Click(&dlg, RL_COLOUR);
    // The message names the numbers that are data sets.
    EXPECT_EQ(OnlyMessage(), "ERROR: your \"Line #\" value is out of range (1 to 2)");
    EXPECT_TRUE(m_Platform.Calls("ChooseColour").empty());
    ExpectStillOpenOnField(&dlg, RL_LINE, "5");
}

TEST_F(GraphDialogs, StoredStylesOutsideTheTablesAreReported)
{
    AddSet(3, 0);
    const LineFormat fmt{GT_SCATTER, 0, 1, 0, "s"};
    AddSet(3, 0, &fmt);
    // The values are written straight into the data sets, past the dialogs, whose lists have five
    // entries each. 7 and 9 are therefore beyond the end of the line table and of the scatter
    // table.
    m_Box.GetDataSet(1)->m_nStyle = 7;
    m_Box.GetDataSet(2)->m_nStyle = 9;

    // The constructor already loads data set 1, so its box comes up before any control is touched
    // and the answer must be in place first.
    m_Platform.AnswerMessageBox(IDOK);
    cReformatLineDlg line(&m_Box);
    // Preset to a real window so that the null expected below can only come from the recorded
    // call.
    cBaseWindow* pOwner = &m_Box;
    EXPECT_EQ(OnlyMessage(nullptr, &pOwner), "Program Error Code #31 in\ncKurvoBox::OnReformatLineChangeLine()");
    EXPECT_EQ(pOwner, nullptr);
    EXPECT_EQ(Selected(&line, RL_STYLE), "solid");
    m_Platform.AnswerMessageBox(IDOK);
    SetField(&line, RL_LINE, "2");
    EXPECT_EQ(OnlyMessage(), "Program Error Code #32 in\ncKurvoBox::OnReformatLineChangeLine()");
    EXPECT_EQ(Selected(&line, RL_STYLE), "triangle");

    m_Platform.AnswerMessageBox(IDOK);
    cDeleteLineDlg del(&m_Box);
    EXPECT_EQ(OnlyMessage(), "Program Error Code #40 in\ncKurvoBox::OnDeleteLineChangeLine()");
    m_Platform.AnswerMessageBox(IDOK);
    SetField(&del, 15050, "2");
    EXPECT_EQ(OnlyMessage(), "Program Error Code #41 in\ncKurvoBox::OnDeleteLineChangeLine()");
}

// --- Edit Data Set ----------------------------------------------------------

enum : unsigned { ED_LINE = 15044, ED_POINTS = 15046, ED_HINT = 15047 };

TEST_F(GraphDialogs, EditDataSetListsThePoints)
{
    AddSet(2, 0);
    AddSet(3, 1);
    m_Box.GetDataSet(2)->m_fMultiplier = 5;   // raw values are listed
    // Opens on data set 1, which has no x values, so one number stands on each line. With explicit
    // x the lines read "x , y", and the hint beside the list changes its form as well.
    cEditDataDlg dlg(&m_Box);
    EXPECT_EQ(dlg.windowTitle().toStdString(), "Edit Line");
    EXPECT_EQ(PointsText(&dlg, ED_POINTS), "0\n1\n");
    EXPECT_EQ(Control<QLabel>(&dlg, ED_HINT)->text().toStdString(), "y1\ny2");
    SetField(&dlg, ED_LINE, "2");
    EXPECT_EQ(PointsText(&dlg, ED_POINTS), "0 , 0\n10 , 1\n20 , 2\n");
    EXPECT_EQ(Control<QLabel>(&dlg, ED_HINT)->text().toStdString(), "x1,y1\nx2,y2");
    SetField(&dlg, ED_LINE, "3");
    // The notice stands in the points field itself. OK must stop at the line number and not try to
    // read this text as points, which would leave no point and delete a data set.
    EXPECT_EQ(PointsText(&dlg, ED_POINTS), "\n\n    THERE IS NO SUCH DATA SET \n");
    m_Platform.AnswerMessageBox(IDOK);
    Click(&dlg, IDOK);
    EXPECT_EQ(OnlyMessage(), "ERROR: your \"Line #\" value produced an error");
    EXPECT_EQ(m_Box.DataSetCount(), 2u);
}

TEST_F(GraphDialogs, EditDataSetReplacesThePointsThatRead)
{
    AddSet(2, 0);
    AddSet(3, 1);
    cEditDataDlg dlg(&m_Box);
    SetField(&dlg, ED_LINE, "2");
    // Four lines, of which three read as points. Comma, blank, and comma with a tab are all
    // accepted between x and y, and "five,6" is dropped without stopping the rest, hence the 3 in
    // the message.
    SetPoints(&dlg, ED_POINTS, "1, 2\n3 4\nfive,6\n7 ,\t8");
    m_Platform.AnswerMessageBox(IDOK);
    Click(&dlg, IDOK);
    unsigned nType = 99;
    EXPECT_EQ(OnlyMessage(&nType), "Data set 2 now has 3 data points");
    EXPECT_EQ(nType, (unsigned)MB_OK) << "a plain box";
    const DataSet* p = m_Box.GetDataSet(2);
    EXPECT_EQ(Xs(p), (std::vector<float>{1, 3, 7}));
    EXPECT_EQ(Ys(p), (std::vector<float>{2, 4, 8}));
}

TEST_F(GraphDialogs, EditDataSetEmptiedDeletesTheDataSet)
{
    AddSet(2, 0);
    AddSet(3, 1);
    cEditDataDlg dlg(&m_Box);
    SetPoints(&dlg, ED_POINTS, "");
    m_Platform.AnswerMessageBox(IDOK);
    Click(&dlg, IDOK);
    unsigned nType = 99;
    EXPECT_EQ(OnlyMessage(&nType), "Data set 1 has been deleted");
    EXPECT_EQ(nType, (unsigned)MB_OK);
    ASSERT_EQ(m_Box.DataSetCount(), 1u);
    // The remaining data set has moved up from number 2 to number 1, so numbers taken before a
    // deletion no longer name the same data.
    EXPECT_EQ(Ys(m_Box.GetDataSet(1)), (std::vector<float>{0, 1, 2}));
}

TEST_F(GraphDialogs, EditDataSetLeavesALargeDataSetAlone)
{
    // Two sizes on either side of the limit: 1000 points are still listed for editing, and 1001
    // are not.
    AddSet(1000, 0);
    AddSet(1001, 0);
    cEditDataDlg dlg(&m_Box);
    const std::string sFirst = PointsText(&dlg, ED_POINTS);
    EXPECT_EQ(std::count(sFirst.begin(), sFirst.end(), '\n'), 1000) << "1000 points are still listed";
    SetField(&dlg, ED_LINE, "2");
    EXPECT_EQ(PointsText(&dlg, ED_POINTS),
              "\n\n    Sorry, this data set has\n    too many data points to allow\n    manual editing.");
    // Whatever the edit then holds, the data set stays as it was.
    SetPoints(&dlg, ED_POINTS, "1\n2\n");
    // For an oversized data set OK closes without a message and ignores the field. Reading it
    // would replace 1001 points by the two typed here.
    Click(&dlg, IDOK);
    EXPECT_TRUE(m_Platform.Messages().empty());
    EXPECT_EQ(m_Box.DataSetCount(), 2u);
    EXPECT_EQ(m_Box.GetPointCount(2), 1001u);
    EXPECT_EQ(m_Box.GetDataSet(2)->m_pfY[1000], 1000.0f);
}

// --- Delete Line -------------------------------------------------------------

TEST_F(GraphDialogs, DeleteLineShowsTheDataSetReadOnlyAndDeletesIt)
{
    // The data set to delete lies between two others and the last one has 4 points, so its point
    // count shows afterwards that it moved from number 3 to number 2.
    AddSet(2, 0);
    const LineFormat fmt{GT_STOOP, MakeRGB(0, 0, 255), 2, 3, "to go"};
    AddSet(2, 0, &fmt);
    AddSet(4, 0);
    m_Box.GetDataSet(2)->m_fOffset = 0.125f;
    cDeleteLineDlg dlg(&m_Box);
    EXPECT_EQ(dlg.windowTitle().toStdString(), "Delete Line");
    SetField(&dlg, 15050, "2");
    EXPECT_TRUE(Control<QRadioButton>(&dlg, 15059)->isChecked());
    // The four type buttons display the type but are disabled, so the dialog cannot be used to
    // change what it is about to delete.
    for (unsigned nId = 15056; nId <= 15059; ++nId) EXPECT_FALSE(Control<QRadioButton>(&dlg, nId)->isEnabled());
    EXPECT_EQ(Field(&dlg, 15053), "2");
    EXPECT_EQ(Field(&dlg, 15054), "dash-dot");
    EXPECT_EQ(Field(&dlg, 15055), "to go");
    EXPECT_EQ(Field(&dlg, 15060), "1");
    EXPECT_EQ(Field(&dlg, 15061), "0.125");
    EXPECT_TRUE(Control<QLineEdit>(&dlg, 15055)->isReadOnly());
    EXPECT_EQ(Control<QWidget>(&dlg, 15052)->palette().color(QPalette::Window), QColor(0, 0, 255));
    Click(&dlg, IDOK);
    EXPECT_EQ(dlg.OkResult(), 1u);
    ASSERT_EQ(m_Box.DataSetCount(), 2u);
    EXPECT_EQ(m_Box.GetPointCount(2), 4u) << "the third moved down to 2";
}

TEST_F(GraphDialogs, DeleteLineRefusesANumberThatIsNoDataSet)
{
    const LineFormat fmt{GT_STOOP, MakeRGB(0, 0, 255), 2, 3, "the only one"};
    AddSet(2, 0, &fmt);
    cDeleteLineDlg dlg(&m_Box);
    // Typed on from "1" to "12", or replaced by "x": data set 1 must no
    // longer show as the one to delete.
    for (const char* szTyped : {"12", "x", ""}) {
        // Loading data set 1 again in every round makes sure the fields are filled, so that
        // finding them empty afterwards is the work of the text typed next.
        SetField(&dlg, 15050, "1");
        ASSERT_EQ(Field(&dlg, 15055), "the only one");
        SetField(&dlg, 15050, szTyped);
        for (unsigned nId : {15053u, 15054u, 15055u, 15060u, 15061u}) EXPECT_EQ(Field(&dlg, nId), "") << szTyped;
        for (unsigned nId = 15056; nId <= 15059; ++nId)
            EXPECT_FALSE(Control<QRadioButton>(&dlg, nId)->isChecked()) << szTyped;
        EXPECT_NE(Control<QWidget>(&dlg, 15052)->palette().color(QPalette::Window), QColor(0, 0, 255)) << szTyped;
    }
    SetField(&dlg, 15050, "2");
    m_Platform.AnswerMessageBox(IDOK);
    Click(&dlg, IDOK);
    EXPECT_EQ(OnlyMessage(), "ERROR: your \"Line #\" value produced an error");
    EXPECT_EQ(m_Box.DataSetCount(), 1u);
}

// --- Enter New Data Set --------------------------------------------------------

TEST_F(GraphDialogs, EnterYValuesAddsTheLinesThatRead)
{
    // One data set already exists, so the new one must become number 2 and take the colour for
    // index 1, which counts from 0.
    AddSet(1, 0);
    cEnterDataDlg dlg(&m_Box, 0);
    EXPECT_EQ(dlg.objectName().toStdString(), "15121");
    EXPECT_EQ(dlg.windowTitle().toStdString(), "Enter New Data Set");
    SetPoints(&dlg, 15104, "1\nabc\n3");
    m_Platform.AnswerMessageBox(IDOK);
    Click(&dlg, IDOK);
    unsigned nType = 99;
    EXPECT_EQ(OnlyMessage(&nType), "You entered 2 data points\nand these have been assigned\nto data line #2");
    EXPECT_EQ(nType, (unsigned)MB_OK);
    ASSERT_EQ(m_Box.DataSetCount(), 2u);
    const DataSet* p = m_Box.GetDataSet(2);
    // No x array is kept for y values alone. X(i) then yields the point's index, so the two points
    // lie at 0 and 1, without a gap for the line that was skipped.
    EXPECT_EQ(p->m_pfX, nullptr);
    EXPECT_EQ(Xs(p), (std::vector<float>{0, 1}));
    EXPECT_EQ(Ys(p), (std::vector<float>{1, 3}));
    EXPECT_STREQ(p->m_pszLabel, "manually added");
    EXPECT_EQ(p->m_nType, (std::uint32_t)GT_PLOT);
    EXPECT_EQ(p->m_crColour, NewDataSetColour(1)) << "a colour of its own, not data set 1's";
    EXPECT_NE(p->m_crColour, m_Box.GetDataSet(1)->m_crColour);
    EXPECT_EQ(p->m_nWidth, 1u);
    EXPECT_EQ(p->m_nStyle, 0u);
}

TEST_F(GraphDialogs, EnterXYValuesAddsExplicitX)
{
    cEnterDataDlg dlg(&m_Box, 1);
    EXPECT_EQ(dlg.objectName().toStdString(), "15122");
    // The empty line and the lone "5", which has no y, are both passed over, so two points remain
    // of four lines.
    SetPoints(&dlg, 15105, "1,2\n\n3\t4\n5");
    m_Platform.AnswerMessageBox(IDOK);
    Click(&dlg, IDOK);
    EXPECT_EQ(OnlyMessage(), "You entered 2 data points\nand these have been assigned\nto data line #1");
    const DataSet* p = m_Box.GetDataSet(1);
    ASSERT_NE(p, nullptr);
    ASSERT_NE(p->m_pfX, nullptr);
    EXPECT_EQ(Xs(p), (std::vector<float>{1, 3}));
    EXPECT_EQ(Ys(p), (std::vector<float>{2, 4}));
}

TEST_F(GraphDialogs, TypedValuesAFloatCannotHoldAreKeptAsItKeepsThemAndSaidOnce)
{
    cEnterDataDlg dlg(&m_Box, 1);
    SetPoints(&dlg, 15105, "1, 2\nabc\n3, 1e60\n-1e-50, 4\n1e39, -1e-300\n5, 6\ninf, 7");
    // Two boxes will follow one click, so two answers are needed.
    m_Platform.AnswerMessageBox(IDOK);
    m_Platform.AnswerMessageBox(IDOK);
    Click(&dlg, IDOK);
    // The usual box, then one for all four values with the line of the first;
    // a typed "inf" is no number, as before.
    EXPECT_EQ(m_Platform.Messages(),
              (std::vector<std::string>{
                  "You entered 5 data points\nand these have been assigned\nto data line #1",
                  "4 values you typed\nare beyond what the graph can hold. The first is on line 3.\n\n"
                  "The graph holds 0 and numbers of 1.4e-45 to 3.4e38\n"
                  "(of either sign). A larger number is kept as infinite\n"
              "and is not drawn; a smaller one is kept as 0."}));
    const DataSet* p = m_Box.GetDataSet(1);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(Xs(p), (std::vector<float>{1, 3, -0.0f, INFINITY, 5}));
    EXPECT_EQ(Ys(p), (std::vector<float>{2, INFINITY, 4, -0.0f, 6}));
    // Drawn and ranged from what is kept.
    EXPECT_EQ(p->m_nFinite, 3u);
}

TEST_F(GraphDialogs, EnterDataWithoutAReadableLineAddsNothing)
{
    // "1 2" would be a point in the dialog with x values. Here a line holds a single y, so it does
    // not read.
    for (const char* szText : {"", "abc\n\n1 2"}) {
        cEnterDataDlg dlg(&m_Box, 0);
        SetPoints(&dlg, 15104, szText);
        m_Platform.AnswerMessageBox(IDOK);
        Click(&dlg, IDOK);
        unsigned nType = 99;
        EXPECT_EQ(OnlyMessage(&nType), "ERROR: you didn't enter any data points") << szText;
        EXPECT_EQ(nType, (unsigned)MB_OK);
        EXPECT_EQ(m_Box.DataSetCount(), 0u);
    }
}

// Through the commands: a refused OK keeps the dialog open with what was
// typed; correcting the field and pressing OK again applies it.
TEST_F(GraphDialogs, RefusedOkKeepsTheDialogOpenUntilAValidOk)
{
    AddSet(3, 0);
    struct sCase {
        const char* szName;
        unsigned (*pfnRun)(cKurvoBox*);
        unsigned nId;
        const char* szBad;
        const char* szGood;
        const char* szMessage;
        // Tells whether the corrected value has reached the plot area. It is asked twice, once
        // after the refusal and once after the dialog has closed.
        std::function<bool(const cKurvoBox&)> fnApplied;
    };
    const sCase aCases[] = {
        {"ticks", ReformatPlotDialog, RP_HTICKS, "27", "4",
         "ERROR: your \"# horz ticks\" value was out of range (0 to 26)", [](const cKurvoBox& r) { return r.m_nHorzTicks == 4; }},
        {"multiplier", ReformatLineDialog, RL_MULT, "2e", "2", "ERROR: your \"Multiplier\" value produced an error",
         [](const cKurvoBox& r) { return r.GetDataSet(1)->m_fMultiplier == 2.0f; }},
        {"image size", [](cKurvoBox* p) { return CreateBmpDialog(p, nullptr, nullptr, nullptr); }, 15070, "12x",
         "120", "ERROR: your \"Width\" value produced an error",
         [](const cKurvoBox& r) { return r.m_nImageWidth == 120; }},
    };
    for (const sCase& c : aCases) {
        SCOPED_TRACE(c.szName);
        // The start values are the failing ones: if the handler never ran, both checks after the
        // call would report it.
        bool bAppliedEarly = true, bRan = false;
        OnModal([&](QDialog* p) {
            bRan = true;
            SetField(p, c.nId, c.szBad);
            m_Platform.AnswerMessageBox(IDOK);
            Click(p, IDOK);
            EXPECT_EQ(OnlyMessage(), c.szMessage);
            ExpectStillOpenOnField(p, c.nId, c.szBad);
            EXPECT_EQ(QApplication::activeModalWidget(), p);
            bAppliedEarly = c.fnApplied(m_Box);
            // The correction happens in the same run of the same dialog, so the command function
            // below returns only after this second OK, with 1.
            SetField(p, c.nId, c.szGood);
            Click(p, IDOK);
        });
        EXPECT_EQ(c.pfnRun(&m_Box), 1u);
        EXPECT_TRUE(bRan);
        EXPECT_FALSE(bAppliedEarly);
        EXPECT_TRUE(c.fnApplied(m_Box));
        EXPECT_TRUE(m_Platform.Messages().empty());
    }
}

// --- image size -------------------------------------------------------------------

TEST_F(GraphDialogs, ImageDepthLists)
{
    const std::vector<std::string> aEntries{"1   (monochrome)", "4   (16 colors)", "8   (256 colors)",
                                            "16  (thousands of colors)", "24  (millions of colors)"};
    // 16 bits must select the fourth entry, which shows that the list follows the plot area's
    // stored depth. The GIF dialog built later ignores that depth and stays at 256 colors.
    m_Box.m_nBmpBits = 16;
    cImageSizeDlg bmp(&m_Box, 0);
    EXPECT_EQ(bmp.windowTitle().toStdString(), "Create .BMP File");
    EXPECT_EQ(ListItems(&bmp, 15074), aEntries);
    EXPECT_EQ(Selected(&bmp, 15074), "16  (thousands of colors)");
    EXPECT_TRUE(Control<QComboBox>(&bmp, 15074)->isEnabled());
    EXPECT_EQ(Field(&bmp, 15070), "640");
    EXPECT_EQ(Field(&bmp, 15072), "480");

    cImageSizeDlg gif(&m_Box, 1);
    EXPECT_EQ(gif.windowTitle().toStdString(), "Create .GIF File");
    EXPECT_EQ(ListItems(&gif, 15074), aEntries);
    EXPECT_EQ(Selected(&gif, 15074), "8   (256 colors)");
    EXPECT_FALSE(Control<QComboBox>(&gif, 15074)->isEnabled());

    // PNG and SVG keep every colour: 24 bits shown, nothing to choose.
    for (unsigned nKind : {(unsigned)IMAGE_PNG, (unsigned)IMAGE_SVG}) {
        cImageSizeDlg dlg(&m_Box, nKind);
        EXPECT_EQ(dlg.windowTitle().toStdString(), nKind == IMAGE_PNG ? "Create .PNG File" : "Create .SVG File");
        EXPECT_EQ(dlg.objectName().toStdString(), nKind == IMAGE_PNG ? "15107" : "15108");
        EXPECT_EQ(Selected(&dlg, 15074), "24  (millions of colors)");
        EXPECT_FALSE(Control<QComboBox>(&dlg, 15074)->isEnabled());
    }
}

TEST_F(GraphDialogs, ImageSizeRefusals)
{
    struct sCase {
        const char* szWidth;
        const char* szHeight;
        const char* szMessage;
        unsigned nFaultyId;
    };
    // Width is checked before height. "0" and "1601" lie just outside the accepted 1 to 1600.
    // Unlike a tick count in the plot dialog, "-3" reads as a number here and is reported as out
    // of range.
    const sCase aCases[] = {
        {"abc", "100", "ERROR: your \"Width\" value produced an error", 15070},
        {"12x", "100", "ERROR: your \"Width\" value produced an error", 15070},
        {"0", "100", "ERROR: your \"Width\" value was out of range (1 to 1600)", 15070},
        {"1601", "100", "ERROR: your \"Width\" value was out of range (1 to 1600)", 15070},
        {"800", "", "ERROR: your \"Height\" value produced an error", 15072},
        {"801", "0", "ERROR: your \"Height\" value was out of range (1 to 1600)", 15072},
        {"802", "1601", "ERROR: your \"Height\" value was out of range (1 to 1600)", 15072},
        {"803", "-3", "ERROR: your \"Height\" value was out of range (1 to 1600)", 15072},
    };
    for (const sCase& c : aCases) {
        m_Box.m_nImageWidth = 640;
        m_Box.m_nImageHeight = 480;
        cImageSizeDlg dlg(&m_Box, 0);
        dlg.show();
        SetField(&dlg, 15070, c.szWidth);
        SetField(&dlg, 15072, c.szHeight);
        // Choosing monochrome is valid in itself, so the depth still being 24 after the refusal
        // shows that it was not stored ahead of the sizes.
        Control<QComboBox>(&dlg, 15074)->setCurrentIndex(0);
        m_Platform.AnswerMessageBox(IDOK);
        Click(&dlg, IDOK);
        EXPECT_EQ(OnlyMessage(), c.szMessage) << c.szWidth << " x " << c.szHeight;
        EXPECT_EQ(dlg.OkResult(), 0u);
        ExpectStillOpenOnField(&dlg, c.nFaultyId, c.nFaultyId == 15070 ? c.szWidth : c.szHeight);
        // Nothing is stored before every field is accepted.
        EXPECT_EQ(m_Box.m_nImageWidth, 640u);
        EXPECT_EQ(m_Box.m_nImageHeight, 480u);
        EXPECT_EQ(m_Box.m_nBmpBits, 24u);
    }
}

TEST_F(GraphDialogs, ImageSizeDialogsHandBackWhatTheyStored)
{
    std::uint32_t nWidth = 0, nHeight = 0, nBits = 0;
    OnModal([&](QDialog* p) {
        SetField(p, 15070, "1600");
        SetField(p, 15072, "1");
        // Entry 1 stands for 4 bits, and that number is handed back and stored, not the position
        // in the list. 1600 and 1 are the largest and the smallest size accepted.
        Control<QComboBox>(p, 15074)->setCurrentIndex(1);
        Click(p, IDOK);
    });
    ASSERT_EQ(CreateBmpDialog(&m_Box, &nWidth, &nHeight, &nBits), 1u);
    EXPECT_EQ(nWidth, 1600u);
    EXPECT_EQ(nHeight, 1u);
    EXPECT_EQ(nBits, 4u);
    EXPECT_EQ(m_Box.m_nBmpBits, 4u);

    OnModal([&](QDialog* p) {
        SetField(p, 15072, "300");
        Click(p, IDOK);
    });
    ASSERT_EQ(CreateGifDialog(&m_Box, &nWidth, &nHeight, &nBits), 1u);
    EXPECT_EQ(nHeight, 300u);
    // The GIF command hands back 24 and leaves the plot area's depth at the 4 stored by the BMP
    // dialog, so making a GIF does not disturb the choice for the next BMP.
    EXPECT_EQ(nBits, 24u) << "the GIF depth is not the dialog's";
    EXPECT_EQ(m_Box.m_nBmpBits, 4u);

    OnModal([&](QDialog* p) { Click(p, IDCANCEL); });
    // Null is accepted for all three outputs, here on a cancelled dialog and in the test of
    // refused OKs on one that was accepted.
    EXPECT_EQ(CreateBmpDialog(&m_Box, nullptr, nullptr, nullptr), 0u);
}

}  // namespace

// --- the commands that open them ------------------------------------------------

namespace {

TEST(GraphDialogCommands, FrameMenuAndPopupOpenTheDialogs)
{
    // Declared before the frame and so destroyed after it, which keeps the scripted platform in
    // place for the whole life of the windows.
    cScriptedPlatform platform;
    cKurvo frame;
    ASSERT_EQ(frame.Create(nullptr, 0, 0, 640, 480, 0), 1u);
    cKurvoBox* pBox = frame.m_pBox;
    ASSERT_NE(pBox, nullptr);
    float y = 1;
    // Needed for the dialogs that work on a data set: with none they would only beep, and no
    // dialog would open to be recorded.
    ASSERT_EQ(pBox->AddDataLine(1, nullptr, &y, nullptr), 1u);

    struct sCase {
        unsigned nCommand;
        unsigned bPopup;
        const char* szDialog;
    };
    // bPopup selects the window that receives the command: the plot area for its popup menu, the
    // frame otherwise. Some dialogs are reached both ways under different command numbers, such as
    // 15101 by 15575 and 15701.
    const sCase aCases[] = {
        {15575, 0, "15101"}, {15577, 0, "15102"}, {15578, 0, "15103"}, {15579, 0, "15104"},
        {15554, 0, "15121"}, {15555, 0, "15122"}, {15701, 1, "15101"}, {15703, 1, "15102"},
        {15704, 1, "15104"},
    };
    for (const sCase& c : aCases) {
        std::string sOpened;
        bool bCentred = false;
        OnModal([&](QDialog* p) {
            sOpened = p->objectName().toStdString();
            // Centred on the frame (within rounding of the frame's decorations).
            const QRect rcOwner = frame.m_hWnd->window()->frameGeometry();
            bCentred = std::abs(p->frameGeometry().center().x() - rcOwner.center().x()) <= 2 &&
                       std::abs(p->frameGeometry().center().y() - rcOwner.center().y()) <= 2;
            Click(p, IDCANCEL);
        });
        if (c.bPopup)
            pBox->OnCommand(c.nCommand, 0);
        else
            frame.OnCommand(c.nCommand, 0);
        EXPECT_EQ(sOpened, c.szDialog) << c.nCommand;
        EXPECT_TRUE(bCentred) << c.nCommand;
    }
    // Every dialog was cancelled, so neither the delete command nor those for new data may have
    // changed the count.
    EXPECT_EQ(pBox->DataSetCount(), 1u);
}

}  // namespace

namespace {

TEST(GraphDialogArrows, StepInsideTheRangeFromWhatTheFieldHolds)
{
    struct sCase {
        const char* szBefore;
        int nDelta;
        const char* szAfter;
    };
    // The result is held between 1 and 1600 even when the field starts outside: 9999 - 1 = 9998
    // becomes 1600. Where there is no number to step from, the arrow leads to an end of the range:
    // up from an empty field gives 1 and down from "abc" gives 1600.
    const sCase aCases[] = {
        {"5", 1, "6"},   {"5", -1, "4"},   {"1600", 1, "1600"}, {"1", -1, "1"},
        {"0", 1, "1"},   {"9999", -1, "1600"}, {"", 1, "1"},    {"abc", -1, "1600"},
    };
    QWidget parent;
    QLineEdit edit(&parent);
    cUpDown arrows(&parent, 15071, &edit, 1, 1600);
    for (const sCase& c : aCases) {
        edit.setText(c.szBefore);
        arrows.Step(c.nDelta);
        EXPECT_EQ(edit.text().toStdString(), c.szAfter) << c.szBefore << " " << c.nDelta;
    }
    // The arrows themselves.
    edit.setText("7");
    arrows.findChild<QAbstractButton*>("down")->click();
    EXPECT_EQ(edit.text().toStdString(), "6");
}

TEST(GraphDialogFocus, EnterNewDataSetStartsInTheList)
{
    cScriptedPlatform platform;
    cBaseWindow frame;
    cKurvoBox box;
    ASSERT_EQ(frame.CreateTopLevel("graph", 0, 0, 500, 400, 0, nullptr, nullptr, 0), 1u);
    ASSERT_EQ(box.Create(&frame, nullptr, 0, 0, 480, 380, IDC_KURVO_BOX), 1u);
    frame.Show();
    for (unsigned bWithX : {0u, 1u}) {
        std::string sFocus;
        OnModal([&](QDialog* p) {
            // Read while the dialog is still open, since it is gone by the time the command
            // function returns. The expected number is that of the list for points, which differs
            // between the two forms.
            QWidget* pFocus = p->focusWidget();
            sFocus = pFocus ? pFocus->objectName().toStdString() : "<none>";
            Click(p, IDCANCEL);
        });
        EXPECT_EQ(EnterDataSetDialog(&box, bWithX), 0u);
        EXPECT_EQ(sFocus, bWithX ? "15105" : "15104");
    }
    EXPECT_EQ(box.DataSetCount(), 0u);
}

}  // namespace
