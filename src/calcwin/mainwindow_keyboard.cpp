// Typed characters of the calculator window: each mapped character is a
// press and a release of its key; Escape halts a running program.
#include <cstddef>

#include "calcwin/buttonarray.h"
#include "engine/vantel.h"

namespace {
struct sCharKey {
    unsigned nChar;
    unsigned nKey;
};
const sCharKey g_aCharKeys[] = {
    {13, 11}, {'e', 13}, {'*', 23}, {'+', 19}, {'-', 15}, {'/', 27},
    {'0', 28}, {'1', 24}, {'2', 25}, {'3', 26}, {'4', 20}, {'5', 21},
    {'6', 22}, {'7', 16}, {'8', 17}, {'9', 18}, {'.', 29},
};
}  // namespace

void cVantel::TypeChar(unsigned nChar)
{
    if (nChar == 27) {
        if (m_bRunning) {
            m_bRunning = 0;
            PlayWave(WAVE_HALTED);
        } else {
            PlayWave(WAVE_REJECT);
        }
        return;
    }
    for (const sCharKey& r : g_aCharKeys) {
        if (r.nChar != nChar) continue;
        KeyRecord rec{r.nKey, 1};
        OnKey(&rec);
        rec.nState = 0;
        OnKey(&rec);
        return;
    }
    PlayWave(WAVE_REJECT);
}

unsigned cVantel::OnChar(unsigned nChar)
{
    TypeChar(nChar);
    return 1;
}

unsigned cVantel::OnKeyDown(unsigned nVirtKey, unsigned nMods)
{
    return 0;
}
