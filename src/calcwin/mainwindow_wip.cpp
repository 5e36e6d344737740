// Temporary: the parts of the window side that wait for the toolkit's
// controls. Replaced file by file as the controls arrive.
#include "calcwin/buttonarray.h"
#include "engine/vantel.h"

// The empty bodies only satisfy the linker. Several of these members, such as Layout(),
// FitWindow() and ShowProgListing(), also have full bodies in the other window files, and a
// program may link only one definition of each.
unsigned cVantel::Create() { return 0; }
void cVantel::Layout(int, int) {}
void cVantel::FitWindow() {}
void cVantel::OnSize(int, int) {}
void cVantel::OnCommand(unsigned, unsigned) {}
void cVantel::DoCommand(unsigned) {}
void cVantel::ShowHelp() {}
void cVantel::OnInitMenuPopup(cMenu*, unsigned) {}
void cVantel::OnMenuSelect(unsigned, unsigned, cMenu*) {}
void cVantel::OnKillFocus(cBaseWindow*) {}
void cVantel::ShowProgListing(unsigned) {}
void cVantel::ShowRegListing(unsigned) {}
void cVantel::EnableHighlightCommand(unsigned) {}
void cVantel::EnableRunSensitiveCommands(unsigned) {}
void cVantel::ShowFileNameStatus(const char*) {}
void cVantel::ShowListingsForStep() {}
void cVantel::CreateGraphWindow() {}
void cVantel::DestroyGraphWindow() {}
void cVantel::ToggleGraphWindow() {}
// The cast is unchecked, so whoever raises this callback must pass a KeyRecord in pArg; the sender
// and the last argument are ignored.
void cVantel::OnKeypadKey(cCallbackObj*, void* pArg, std::uint32_t) { OnKey(static_cast<KeyRecord*>(pArg)); }
void cVantel::OnKeypadPaint(cCallbackObj*, void*, std::uint32_t) { PaintDisplay(); }
const char* const cVantel::s_szHelpPage = "index.html";
const char* const cVantel::s_szHelpIntroPage = "help/index.html";
