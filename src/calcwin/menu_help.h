// The calculator's string table: status-bar help of the menu items, also
// the toolbar tooltips (ids 101 to 602 are the command ids).
#pragma once

// Makes the table the one the status bar and toolbar tooltips read.
void RegisterCalcMenuHelp();
