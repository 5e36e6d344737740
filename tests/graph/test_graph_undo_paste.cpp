// Edit > Paste Data with real clipboard contents, and Edit > Undo and Redo
// over the steps that change the graph, with the menu naming each step.
#include <QAbstractButton>
#include <QClipboard>
#include <QDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>

#include <functional>

#include "graph/kurvo_dialogs.h"
#include "graph/kurvo_frame_fixture.h"
#include "support/modal_dialog.h"

namespace {

// The dialogs' controls carry their numeric ids as object names. A failed ASSERT here ends only
// this helper: the handler that called it goes on.
void Click(QDialog* p, unsigned nId)
{
    auto* b = p->findChild<QAbstractButton*>(QString::number(nId));
    ASSERT_NE(b, nullptr) << nId;
    b->click();
}

void SetEdit(QDialog* p, unsigned nId, const char* sz)
{
    auto* e = p->findChild<QLineEdit*>(QString::number(nId));
    ASSERT_NE(e, nullptr) << nId;
    e->setText(sz);
}

class GraphUndoPaste : public cKurvoFrameFixture {
protected:
    // Goes through the keyboard shortcut rather than a method of the window, so the key handling
    // and the reading of the clipboard are covered together.
    void Paste(const char* szText)
    {
        QGuiApplication::clipboard()->setText(QString::fromUtf8(szText));
        Key(Qt::Key_V, Qt::ControlModifier, "v");
    }
    // A missing data set gives an empty vector, so a comparison fails instead of reading through a
    // null pointer.
    std::vector<float> Ys(unsigned k)
    {
        const DataSet* p = Box().GetDataSet(k);
        return p ? std::vector<float>(p->m_pfY, p->m_pfY + p->m_nPoints) : std::vector<float>{};
    }
    std::vector<float> Xs(unsigned k)
    {
        const DataSet* p = Box().GetDataSet(k);
        std::vector<float> a;
        for (std::uint32_t i = 0; p && i < p->m_nPoints; ++i) a.push_back(p->X(i));
        return a;
    }
    std::string UndoText() { return Menu().ItemText(IDM_KURVO_UNDO); }
    std::string RedoText() { return Menu().ItemText(IDM_KURVO_REDO); }
};

TEST_F(GraphUndoPaste, PastedColumnsBecomeDataSetsNamedByTheHeader)
{
    // Of the three columns the first supplies x for both sets, so "t" names nothing; "up" and
    // "down" become labels.
    Paste("t\tup\tdown\r\n0\t1\t9\r\n1\t2\t8\r\n2\t4\t7\r\n");
    ASSERT_EQ(Box().DataSetCount(), 2u);
    EXPECT_STREQ(Box().GetDataSet(1)->m_pszLabel, "up");
    EXPECT_STREQ(Box().GetDataSet(2)->m_pszLabel, "down");
    EXPECT_EQ(Xs(2), (std::vector<float>{0, 1, 2}));
    EXPECT_EQ(Ys(1), (std::vector<float>{1, 2, 4}));
    EXPECT_EQ(Ys(2), (std::vector<float>{9, 8, 7}));
    EXPECT_NE(Box().GetDataSet(1)->m_pfX, nullptr);
    // One column: y values with implicit x, labelled as any new data set.
    Paste("3.5\n-1\n");
    ASSERT_EQ(Box().DataSetCount(), 3u);
    EXPECT_EQ(Box().GetDataSet(3)->m_pfX, nullptr);
    EXPECT_EQ(Ys(3), (std::vector<float>{3.5f, -1}));
    EXPECT_STREQ(Box().GetDataSet(3)->m_pszLabel, "data line # 3");
    // Auto range takes them in.
    EXPECT_FLOAT_EQ(Box().m_fMaxY, 9);
    EXPECT_TRUE(m_Platform.Messages().empty());
}

TEST_F(GraphUndoPaste, WhatIsNotDataIsRefusedWithItsLineAndChangesNothing)
{
    struct sCase {
        const char* szClipboard;
        const char* szMessage;
    };
    const sCase aCases[] = {
        {"x,y\n1,2\n3,four\n", "The clipboard's contents cannot be pasted as data:\nline 3: \"four\" is not a number."},
        {"", "The clipboard's contents cannot be pasted as data:\nthe clipboard holds no text."},
    };
    for (const sCase& c : aCases) {
        SCOPED_TRACE(c.szClipboard);
        // A platform of its own for each case keeps the message count at one.
        cScriptedPlatform platform;
        platform.AnswerMessageBox(IDOK);
        Paste(c.szClipboard);
        ASSERT_EQ(platform.Messages().size(), 1u);
        EXPECT_EQ(platform.Messages()[0], c.szMessage);
        EXPECT_EQ(Box().DataSetCount(), 0u);
        EXPECT_EQ(Menu().IsEnabled(IDM_KURVO_UNDO), 0u);
    }
}

TEST_F(GraphUndoPaste, EachStepIsUndoneAndRedoneByName)
{
    EXPECT_EQ(Menu().IsEnabled(IDM_KURVO_UNDO), 0u);
    EXPECT_EQ(UndoText(), "&Undo\tCtrl+Z");
    Paste("1\t5\n2\t6\n3\t4\n");
    EXPECT_EQ(UndoText(), "&Undo Paste Data\tCtrl+Z");
    // Kept to check later that undoing the format brings back the automatic range, not just the
    // title.
    const float fMaxY = Box().m_fMaxY;

    // Reformat Plot through its dialog: a title and a fixed range.
    OnModal([](QDialog* p) {
        SetEdit(p, 15011, "Changed");
        // Field 15018 takes the upper y limit: once the zoom is undone, m_fMaxY is 50 again.
        SetEdit(p, 15018, "50");
        Click(p, IDOK);
    });
    RunKurvoDialog(KURVO_DLG_REFORMAT_PLOT, &Box());
    EXPECT_STREQ(Box().m_pszTitle, "Changed");
    EXPECT_EQ(UndoText(), "&Undo Reformat Plot\tCtrl+Z");
    Wheel(Centre().x, Centre().y, 120);
    EXPECT_EQ(UndoText(), "&Undo Zoom\tCtrl+Z");
    // Delete Line through its dialog.
    OnModal([](QDialog* p) { Click(p, IDOK); });
    RunKurvoDialog(KURVO_DLG_DELETE_LINE, &Box());
    EXPECT_EQ(Box().DataSetCount(), 0u);
    EXPECT_EQ(UndoText(), "&Undo Delete Line\tCtrl+Z");

    // Four steps are on record now: paste, format, zoom, delete. They come off in the reverse
    // order, and each undone one becomes the next to redo.
    Key(Qt::Key_Z, Qt::ControlModifier, "z");
    ASSERT_EQ(Box().DataSetCount(), 1u);
    EXPECT_EQ(Ys(1), (std::vector<float>{5, 6, 4}));
    EXPECT_EQ(RedoText(), "Red&o Delete Line\tCtrl+Y");
    Key(Qt::Key_Z, Qt::ControlModifier, "z");   // the zoom
    EXPECT_FLOAT_EQ(Box().m_fMaxY, 50);
    Key(Qt::Key_Z, Qt::ControlModifier, "z");   // the format
    EXPECT_STREQ(Box().m_pszTitle, "My Graph");
    EXPECT_EQ(Box().m_bFixedRange, 0u);
    EXPECT_FLOAT_EQ(Box().m_fMaxY, fMaxY);
    EXPECT_EQ(UndoText(), "&Undo Paste Data\tCtrl+Z");
    Key(Qt::Key_Z, Qt::ControlModifier, "z");
    EXPECT_EQ(Box().DataSetCount(), 0u);
    EXPECT_EQ(Menu().IsEnabled(IDM_KURVO_UNDO), 0u);

    // Redo brings them back in order.
    for (int i = 0; i < 3; ++i) Key(Qt::Key_Y, Qt::ControlModifier, "y");
    // Three of the four steps are redone, so the set is there again and Delete Line is still
    // waiting as the next redo.
    EXPECT_EQ(Box().DataSetCount(), 1u);
    EXPECT_STREQ(Box().m_pszTitle, "Changed");
    EXPECT_LT(Box().m_fMaxY, 50) << "zoomed in";
    EXPECT_EQ(RedoText(), "Red&o Delete Line\tCtrl+Y");
    // A new step forgets what could be redone.
    ASSERT_EQ(Menu().Activate(IDM_KURVO_AUTORANGE), 1u);
    EXPECT_EQ(UndoText(), "&Undo Auto Range\tCtrl+Z");
    EXPECT_EQ(Menu().IsEnabled(IDM_KURVO_REDO), 0u);
}

TEST_F(GraphUndoPaste, NewClearGEnterDataAndReformatLineAreStepsToo)
{
    AddSet({0, 1, 2}, {1, 2, 3}, "kept");
    // Set directly, without a dialog, so it is no step; it has to survive ClearG and its undo with
    // the rest of the set.
    Box().GetDataSet(1)->m_fMultiplier = 2;
    // Reformat Line: a new label.
    OnModal([](QDialog* p) {
        SetEdit(p, 15037, "renamed");
        Click(p, IDOK);
    });
    RunKurvoDialog(KURVO_DLG_REFORMAT_LINE, &Box());
    EXPECT_STREQ(Box().GetDataSet(1)->m_pszLabel, "renamed");
    EXPECT_EQ(UndoText(), "&Undo Reformat Line\tCtrl+Z");
    // Enter data: y values typed in.
    m_Platform.AnswerMessageBox(IDOK);
    OnModal([](QDialog* p) {
        auto* e = p->findChild<QPlainTextEdit*>();
        ASSERT_NE(e, nullptr);
        e->setPlainText("4\n5\n");
        Click(p, IDOK);
    });
    RunKurvoDialog(KURVO_DLG_ENTER_Y, &Box());
    EXPECT_EQ(Box().DataSetCount(), 2u);
    EXPECT_EQ(UndoText(), "&Undo Enter Data\tCtrl+Z");
    m_pKurvo->ClearAll();   // the calculator's ClearG
    EXPECT_EQ(UndoText(), "&Undo ClearG\tCtrl+Z");
    // The return value tells that the command was taken, not that the graph changed.
    ASSERT_EQ(Menu().Activate(IDM_KURVO_NEW), 1u);
    // Nothing was left to clear: New changed nothing and is no step.
    EXPECT_EQ(UndoText(), "&Undo ClearG\tCtrl+Z");
    // One undo brings back both sets at once, with label and multiplier.
    Menu().Activate(IDM_KURVO_UNDO);
    ASSERT_EQ(Box().DataSetCount(), 2u);
    EXPECT_STREQ(Box().GetDataSet(1)->m_pszLabel, "renamed");
    EXPECT_FLOAT_EQ(Box().GetDataSet(1)->m_fMultiplier, 2);
    // Two more take off Enter Data and Reformat Line; the set put in by AddSet stays, being no
    // step.
    Menu().Activate(IDM_KURVO_UNDO);
    Menu().Activate(IDM_KURVO_UNDO);
    EXPECT_STREQ(Box().GetDataSet(1)->m_pszLabel, "kept");
    EXPECT_EQ(Box().DataSetCount(), 1u);
}

TEST_F(GraphUndoPaste, EditDataSetIsTakenBackToThePointsBefore)
{
    // The empty first list gives implicit x, which shows as a null m_pfX.
    AddSet({}, {1, 2, 3}, "edited");
    m_Platform.AnswerMessageBox(IDOK);
    OnModal([](QDialog* p) {
        auto* e = p->findChild<QPlainTextEdit*>("15046");
        ASSERT_NE(e, nullptr);
        // Two points replace three, so the undo has to restore the length of the set as well as
        // its values.
        e->setPlainText("7\n8\n");
        Click(p, IDOK);
    });
    RunKurvoDialog(KURVO_DLG_EDIT_DATA, &Box());
    ASSERT_EQ(Ys(1), (std::vector<float>{7, 8}));
    EXPECT_EQ(UndoText(), "&Undo Edit Data Set\tCtrl+Z");
    Key(Qt::Key_Z, Qt::ControlModifier, "z");
    EXPECT_EQ(Ys(1), (std::vector<float>{1, 2, 3}));
    EXPECT_EQ(Box().GetDataSet(1)->m_pfX, nullptr) << "still implicit x";
    EXPECT_STREQ(Box().GetDataSet(1)->m_pszLabel, "edited");
}

TEST_F(GraphUndoPaste, AWholePanDragIsOneStep)
{
    AddSet({0, 10}, {0, 10});
    const float fMinX = Box().m_fMinX, fMaxY = Box().m_fMaxY;
    Drag(Centre(), {Centre().x + 80, Centre().y + 30}, Qt::MiddleButton);
    ASSERT_NE(Box().m_fMinX, fMinX);
    EXPECT_EQ(UndoText(), "&Undo Pan\tCtrl+Z");
    Key(Qt::Key_Z, Qt::ControlModifier, "z");
    // Compared exactly: the saved limits have to come back, as moving the range back by the same
    // distance could leave a rounding error.
    EXPECT_EQ(Box().m_fMinX, fMinX);
    EXPECT_EQ(Box().m_fMaxY, fMaxY);
    EXPECT_EQ(Box().m_bFixedRange, 0u);
    EXPECT_EQ(Menu().IsEnabled(IDM_KURVO_UNDO), 0u) << "the moves on the way were no steps of their own";
}

TEST_F(GraphUndoPaste, FiftyZoomsAndMoreAreUndoneOneByOne)
{
    AddSet({0, 10}, {0, 10});
    // Entry 0 is the limit before any zoom and entry n the one after n steps, so undoing step i
    // must show entry i - 1.
    std::vector<float> afMaxX{Box().m_fMaxX};
    for (int i = 0; i < 60; ++i) {
        // Two notches in, one out: the sixty steps end 20 notches in instead of 60 and cover both
        // directions. 120 is one wheel notch.
        Wheel(Centre().x, Centre().y, i % 3 == 2 ? -120 : 120);
        afMaxX.push_back(Box().m_fMaxX);
    }
    for (int i = 60; i > 0; --i) {
        // Stops at the first step missing from the history, which has to hold sixty here.
        ASSERT_EQ(Menu().IsEnabled(IDM_KURVO_UNDO), 1u) << i;
        Key(Qt::Key_Z, Qt::ControlModifier, "z");
        EXPECT_EQ(Box().m_fMaxX, afMaxX[(std::size_t)i - 1]) << i;
    }
    EXPECT_EQ(Box().m_bFixedRange, 0u);
}

}  // namespace
