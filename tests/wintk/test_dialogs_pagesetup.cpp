// Page setup margins in the locale's units.
#include <gtest/gtest.h>
#include <QLocale>
#include "support/scripted_platform.h"
#include "wintk/pagesetup.h"

namespace {

// Follows page margins between the caller, who holds thousandths of an inch, and the dialog, which
// gets hundredths of a millimetre under a metric locale. A test sets the locale, queues an answer,
// calls PageSetup and compares the recorded request with the caller's values. The default locale
// belongs to the whole process, so the fixture puts it back after each test.
class DialogsPageSetup : public ::testing::Test {
protected:
    void TearDown() override { QLocale::setDefault(m_Saved); }
    void UseLocale(QLocale::Language lang, QLocale::Territory where) { QLocale::setDefault(QLocale(lang, where)); }
    // A default-constructed QLocale copies the current default, here before the test body can
    // change it.
    QLocale m_Saved;
    cScriptedPlatform m_Platform;
};

TEST_F(DialogsPageSetup, ConversionsBetweenThousandthsOfAnInchAndHundredthsOfAMillimetre)
{
    // The factor is 2.54 and fractions are dropped both ways: 1 becomes 2, 2500 becomes 984 (from
    // 984.25), and 2 becomes 0.
    struct {
        int nInch, nMetric;
    } aIn[] = {{1000, 2540}, {0, 0}, {250, 635}, {1, 2}};
    for (const auto& c : aIn) EXPECT_EQ(InchMarginToMetric(c.nInch), c.nMetric) << c.nInch;
    struct {
        int nMetric, nInch;
    } aOut[] = {{2540, 1000}, {2500, 984}, {0, 0}, {635, 250}, {2, 0}};
    for (const auto& c : aOut) EXPECT_EQ(MetricMarginToInch(c.nMetric), c.nInch) << c.nMetric;
}

TEST_F(DialogsPageSetup, MetricLocaleConvertsOnTheWayInAndOut)
{
    UseLocale(QLocale::German, QLocale::Germany);
    ASSERT_EQ(LocaleIsMetric(), 1u);
    int anMargins[4] = {1000, 1000, 500, 250};
    unsigned bLandscape = 0;
    // The answer is given as left, top, right, bottom and landscape, the first four in the
    // dialog's units.
    m_Platform.AnswerPageSetup(2540, 2500, 1270, 0, 1);
    EXPECT_EQ(PageSetup(anMargins, &bLandscape, PSD_DISABLEORIENTATION), 1u);
    const sPageSetupRequest& r = m_Platform.m_LastPageSetup;
    EXPECT_EQ(r.bMetric, 1u);
    EXPECT_EQ(r.bDisableOrientation, 1u);
    EXPECT_EQ(r.nLeft, 2540);
    EXPECT_EQ(r.nTop, 2540);
    EXPECT_EQ(r.nRight, 1270);
    EXPECT_EQ(r.nBottom, 635);
    EXPECT_EQ(anMargins[0], 1000);
    EXPECT_EQ(anMargins[1], 984);
    EXPECT_EQ(anMargins[2], 500);
    EXPECT_EQ(anMargins[3], 0);
    EXPECT_EQ(bLandscape, 1u);
}

TEST_F(DialogsPageSetup, InchLocalePassesMarginsUnchanged)
{
    UseLocale(QLocale::English, QLocale::UnitedStates);
    ASSERT_EQ(LocaleIsMetric(), 0u);
    int anMargins[4] = {1000, 750, 500, 250};
    unsigned bLandscape = 1;
    m_Platform.AnswerPageSetup(1500, 750, 333, 0, 0);
    EXPECT_EQ(PageSetup(anMargins, &bLandscape, 0), 1u);
    EXPECT_EQ(m_Platform.m_LastPageSetup.bMetric, 0u);
    EXPECT_EQ(m_Platform.m_LastPageSetup.bDisableOrientation, 0u);
    EXPECT_EQ(m_Platform.m_LastPageSetup.nLeft, 1000);
    EXPECT_EQ(m_Platform.m_LastPageSetup.nTop, 750);
    EXPECT_EQ(anMargins[0], 1500);
    EXPECT_EQ(anMargins[2], 333);
    EXPECT_EQ(anMargins[3], 0);
    EXPECT_EQ(bLandscape, 0u);
}

TEST_F(DialogsPageSetup, CancelKeepsMarginsAndOrientation)
{
    UseLocale(QLocale::French, QLocale::France);
    int anMargins[4] = {1000, 900, 800, 700};
    unsigned bLandscape = 1;
    // The locale is metric, so this also shows that the converted values sent to the dialog do not
    // end up in the caller's array.
    m_Platform.CancelPageSetup();
    EXPECT_EQ(PageSetup(anMargins, &bLandscape, 0), 0u);
    EXPECT_EQ(anMargins[0], 1000);
    EXPECT_EQ(anMargins[3], 700);
    EXPECT_EQ(bLandscape, 1u);
}

}  // namespace
