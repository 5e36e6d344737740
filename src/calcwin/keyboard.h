// The keyboard of the calculator window: which typed character stands for
// which key, as the keys' tooltips tell.
#pragma once

// Tooltip texts by key number 1..32 (switches 31 and 32); null where a key
// has no keyboard equivalent.
extern const char* const g_apszKeyboardTips[32];
