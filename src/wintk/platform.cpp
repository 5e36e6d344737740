#include "wintk/platform.h"

static cPlatform* s_pPlatform = nullptr;

cPlatform& Platform()
{
    // Anything that runs before the entry point installed a platform gets
    // the real one rather than a null reference.
    if (!s_pPlatform) InstallQtPlatform();
    return *s_pPlatform;
}

cPlatform* SetPlatform(cPlatform* pNew)
{
    cPlatform* pOld = s_pPlatform;
    s_pPlatform = pNew;
    return pOld;
}
