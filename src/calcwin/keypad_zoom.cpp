// View > Zoom: the keypad at 100, 125, 150 or 200 per cent, or as large as
// the window the user made (Fit to Window); the choice is kept in
// settings.txt as "zoom 125" or "zoom fit 137" (the keypad's last zoom, so
// the next window opens at the size this one had).
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "calcwin/calc_menu.h"
#include "engine/vantel.h"
#include "wintk/menu.h"

void cVantel::CheckZoomItems()
{
    cMenu* pMenu = GetMenu();
    if (!pMenu) return;
    static const struct { unsigned nId, nChoice; } aItems[] = {
        {CMD_ZOOM_100, 100}, {CMD_ZOOM_125, 125}, {CMD_ZOOM_150, 150}, {CMD_ZOOM_200, 200}, {CMD_ZOOM_FIT, 0}};
    for (const auto& it : aItems) pMenu->CheckItem(it.nId, it.nChoice == m_nZoomChoice);
}

void cVantel::SetZoomChoice(unsigned nChoice)
{
    if (nChoice != 0 && nChoice != 100 && nChoice != 125 && nChoice != 150 && nChoice != 200) return;
    m_nZoomChoice = nChoice;
    CheckZoomItems();
    // Fit to Window keeps the keypad as it is until the window changes.
    if (nChoice) FitWindow();
    StoreSettings();
}

void cVantel::ParseZoomSetting(const std::string& sSettings)
{
    std::size_t n = sSettings.find("zoom ");
    while (n != std::string::npos && n > 0 && sSettings[n - 1] != '\n') n = sSettings.find("zoom ", n + 1);
    if (n == std::string::npos) return;
    const char* sz = sSettings.c_str() + n + 5;
    if (std::string(sz, 3) == "fit") {
        m_nZoomChoice = 0;
        const long nLast = std::strtol(sz + 3, nullptr, 10);
        // A zoom from 25 to 300 per cent; anything else leaves 100.
        if (nLast >= 25 && nLast <= 300) m_dKeypadZoom = nLast / 100.0;
        return;
    }
    const long nChoice = std::strtol(sz, nullptr, 10);
    if (nChoice == 100 || nChoice == 125 || nChoice == 150 || nChoice == 200) m_nZoomChoice = (unsigned)nChoice;
}

std::string cVantel::ZoomSettingLine() const
{
    char sz[32];
    if (m_nZoomChoice)
        std::snprintf(sz, sizeof sz, "zoom %u\n", m_nZoomChoice);
    else
        std::snprintf(sz, sizeof sz, "zoom fit %ld\n", std::lround(m_dKeypadZoom * 100));
    return sz;
}
