// The font chooser behind the seam's ChooseFont: face, size, bold, italic,
// underline, strike-out and the text colour, on one dialog. It starts from
// exactly the font it is given (a face it does not know included) and
// changes a field only when the user changes its control, so OK without a
// change gives the font back as it came.
#pragma once
#include "wintk/platform.h"

class QWidget;

// Modal; 1 on OK with rFont replaced by the choice, 0 on Cancel.
unsigned RunFontChooser(QWidget* pOwner, sFontChoice& rFont);
