// Typed characters of the calculator window: each mapped character is a
// press and a release of its key; Escape halts a running program.
#include <cstddef>
#include <string>

#include "calcwin/buttonarray.h"
#include "calcwin/key_help.h"
#include "calcwin/keytable.h"
#include "engine/vantel.h"
#include "wintk/keys.h"

namespace {
struct sCharKey {
    unsigned nChar;
    unsigned nKey;
};
const sCharKey g_aCharKeys[] = {
    {13, 11}, {'e', 13}, {'*', 23}, {'+', 19}, {'-', 15}, {'/', 27},
    {'0', 28}, {'1', 24}, {'2', 25}, {'3', 26}, {'4', 20}, {'5', 21},
    {'6', 22}, {'7', 16}, {'8', 17}, {'9', 18}, {'.', 29},
    // Keys without a character of their own (either letter case).
    {'f', 4}, {'g', 5}, {'n', 12}, {'s', 8}, {'r', 9}, {' ', 30}, {'t', 1},
    {'x', 6}, {'d', 7}, {'c', 14},
};

unsigned Lower(unsigned c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; }
}  // namespace

std::string KeyboardLetterOf(unsigned nKey)
{
    // The switches are moved by letters of their own (TypeChar).
    if (nKey == KEY_COUNT + 1) return "o";
    if (nKey == KEY_COUNT + 2) return "m";
    for (const sCharKey& r : g_aCharKeys) {
        if (r.nKey != nKey) continue;
        if (r.nChar == 13) return "Enter";
        if (r.nChar == ' ') return "Space";
        return std::string(1, (char)r.nChar);
    }
    return std::string();
}

void cVantel::TypeChar(unsigned nChar)
{
    if (nChar == 8) {
        // Backspace takes back the last keyed character of a number.
        if (!m_bRunning && !m_szKeystrokes[0] && EntryBackspace()) {
            PlayWave(WAVE_CLICK);
            PaintDisplay();
        } else {
            PlayWave(WAVE_REJECT);
        }
        return;
    }
    // The two switches: o moves OFF/ON, m moves PRGM/RUN to the other side.
    if ((Lower(nChar) == 'o' || Lower(nChar) == 'm') && m_pKeypad) {
        unsigned nIndex = Lower(nChar) == 'o' ? 0 : 1;
        KeyRecord rec{KEY_COUNT + nIndex + 1, m_pKeypad->SwitchPosition(nIndex) > 0 ? 0u : 1u};
        m_pKeypad->MoveSwitch(nIndex, rec.nState);
        OnKey(&rec);
        return;
    }
    nChar = nChar == 'E' ? 'e' : Lower(nChar);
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
    // Tab reaches the keys even where the desktop tabs only between text fields.
    if (nVirtKey == VK_TAB && (nMods & ~KMOD_SHIFT) == 0 && m_pKeypad && m_pKeypad->m_bVisible) {
        m_pKeypad->SetFocus();
        return 1;
    }
    return 0;
}
