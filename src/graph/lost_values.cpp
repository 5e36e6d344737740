// The warning of values a graph point cannot hold.
#include "graph/lost_values.h"

#include <cstdio>

#include "wintk/msgbox.h"
#include "wintk/wintypes.h"

// Builds one warning box from a loss count and shows nothing when that count is 0. Wording follows
// the count, so 1 gives "1 value ... is" and 3 gives "3 values ... are".
void ReportLostValues(cBaseWindow* pOwner, const sLostValues& rLost, const char* szWhat, const char* szLineKind)
{
    if (!rLost.nCount) return;
    // Stays empty when the line is 0 or unnamed, so the last %s adds nothing.
    char szWhere[64] = "";
    if (rLost.nFirstLine && szLineKind)
        std::snprintf(szWhere, sizeof szWhere, rLost.nCount == 1 ? " It is on %s %u." : " The first is on %s %u.",
                      szLineKind, rLost.nFirstLine);
    MessageBoxF(pOwner, nullptr, MB_OK | MB_ICONWARNING,
                "%u %s %s\n%s beyond what the graph can hold.%s\n\n"
                "The graph holds 0 and numbers of 1.4e-45 to 3.4e38\n"
                "(of either sign). A larger number is kept as infinite\n"
                "and is not drawn; a smaller one is kept as 0.",
                rLost.nCount, rLost.nCount == 1 ? "value" : "values", szWhat, rLost.nCount == 1 ? "is" : "are",
                szWhere);
}
