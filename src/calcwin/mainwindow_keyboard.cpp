// Typed characters of the calculator window: each mapped character is a
// press and a release of its key; Escape halts a running program.
#include <cstddef>
#include <string>

#include "calcwin/buttonarray.h"
#include "calcwin/key_help.h"
#include "calcwin/keytable.h"
#include "engine/keynumbers.h"
#include "engine/vantel.h"
#include "wintk/keys.h"

namespace {
struct sCharKey {
    unsigned nChar;
    unsigned nKey;
};
const sCharKey g_aCharKeys[] = {
    {13, K_ENTER}, {'e', K_EEX}, {'*', K_TIMES}, {'+', K_PLUS}, {'-', K_MINUS}, {'/', K_DIV},
    {'0', K_0}, {'1', K_1}, {'2', K_2}, {'3', K_3}, {'4', K_4}, {'5', K_5},
    {'6', K_6}, {'7', K_7}, {'8', K_8}, {'9', K_9}, {'.', K_POINT},
    // Keys without a character of their own (either letter case).
    {'f', K_F}, {'g', K_G}, {'n', K_CHS}, {'s', K_STO}, {'r', K_RCL}, {' ', K_RS}, {'t', K_SST},
    {'x', K_XY}, {'d', K_RDN}, {'c', K_CLX}, {'b', K_GSB}, {'j', K_GTO}, {'a', K_SUM},
};

unsigned Lower(unsigned c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; }
}  // namespace

std::string KeyboardLetterOf(unsigned nKey)
{
    // The switches are moved by letters of their own (TypeChar).
    if (nKey == SW_STACK) return "o";
    if (nKey == SW_PRGM) return "m";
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
        if (!m_bRunning && !m_szKeystrokes[0]) BeginKeyedStep();
        if (!m_bRunning && !m_szKeystrokes[0] && EntryBackspace()) {
            PlayWave(WAVE_CLICK);
            PaintDisplay();
            m_nPressKey = 0;
            OnKeySequenceDone();
        } else {
            PlayWave(WAVE_REJECT);
        }
        return;
    }
    // The two switches: o moves OFF/ON, m moves PRGM/RUN to the other side.
    if ((Lower(nChar) == 'o' || Lower(nChar) == 'm') && m_pKeypad) {
        unsigned nIndex = Lower(nChar) == 'o' ? 0 : 1;
        KeyRecord rec{SW_STACK + nIndex, m_pKeypad->SwitchPosition(nIndex) > 0 ? 0u : 1u};
        m_pKeypad->MoveSwitch(nIndex, rec.nState);
        UserKey(&rec);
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
        UserKey(&rec);
        rec.nState = 0;
        UserKey(&rec);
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
