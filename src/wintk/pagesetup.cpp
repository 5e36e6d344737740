/*
 * Runs the page setup dialog on a copy of the caller's margins and converts units on the way in
 * and out, so the caller's values change only on confirmation.
 */
#include "wintk/pagesetup.h"
#include <QLocale>
#include "wintk/basewindow.h"
#include "wintk/platform.h"

unsigned LocaleIsMetric() { return QLocale().measurementSystem() == QLocale::MetricSystem ? 1 : 0; }

int InchMarginToMetric(int nThousandthsInch) { return (int)(nThousandthsInch * 2.54); }

int MetricMarginToInch(int nHundredthsMm)
{
    // Widened before multiplying: above 2147483 the product would overflow a 32-bit int.
    return (int)((double)((long long)nHundredthsMm * 1000) * 0.0003937007874015748);
}

unsigned PageSetup(int anMargins[4], unsigned* pbLandscape, unsigned nFlags)
{
    if (!anMargins) return 0;
    sPageSetupRequest req{};
    req.pOwner = cBaseWindow::Foreground();
    req.bMetric = LocaleIsMetric();
    req.bDisableOrientation = (nFlags & PSD_DISABLEORIENTATION) ? 1 : 0;
    // Same order as anMargins, so both loops can pair them by index.
    int* apField[4] = {&req.nLeft, &req.nTop, &req.nRight, &req.nBottom};
    for (int i = 0; i < 4; i++) *apField[i] = req.bMetric ? InchMarginToMetric(anMargins[i]) : anMargins[i];
    req.bLandscape = pbLandscape ? *pbLandscape : 0;
    if (!Platform().PageSetupDialog(req)) return 0;
    for (int i = 0; i < 4; i++) anMargins[i] = req.bMetric ? MetricMarginToInch(*apField[i]) : *apField[i];
    if (pbLandscape) *pbLandscape = req.bLandscape ? 1 : 0;
    return 1;
}
