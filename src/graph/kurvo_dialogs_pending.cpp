// Until the graph dialogs and printing exist, their commands stay disabled.
#include "graph/kurvo_dialogs.h"

unsigned KurvoDialogAvailable(unsigned) { return 0; }

unsigned RunKurvoDialog(unsigned, cKurvoBox*) { return 0; }
