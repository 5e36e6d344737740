// Page setup over the platform seam. Margins are kept in thousandths of an
// inch. When the user's locale measures in metric units the dialog works in
// hundredths of a millimetre: margins go in multiplied by 2.54 (truncated)
// and come back multiplied by 1000 and then by 0.0003937007874015748
// (truncated), so 1000 shows as 2540, 2540 returns as 1000, 2500 as 984.
// On confirmation *pbLandscape becomes 1 when the chosen paper is wider than
// high. Only margins and that flag are kept.
#pragma once

// Extra flags of PageSetup.
enum : unsigned { PSD_DISABLEORIENTATION = 0x100 };

// Margins in order left, top, right, bottom. 1 when confirmed, 0 when
// cancelled (nothing changed).
unsigned PageSetup(int anMargins[4], unsigned* pbLandscape, unsigned nFlags);

// 1 when the locale in force (QLocale's default) measures in metric units.
unsigned LocaleIsMetric();
int InchMarginToMetric(int nThousandthsInch);
int MetricMarginToInch(int nHundredthsMm);
