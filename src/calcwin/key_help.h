// What each key does, for its tooltip and for screen readers: its own
// function, its f and g functions and its keyboard letter.
#pragma once
#include <string>

// The name a screen reader gives key nKey (1..30): its face, "ENTER", "7".
// Empty for a number that names no key.
std::string KeyAccessibleName(unsigned nKey);
// "single step; f FIX: fixed-point display; g BST: back step; keyboard: t".
std::string KeyDescription(unsigned nKey);
// The tooltip: the same, one part a line.
std::string KeyToolTip(unsigned nKey);
// The switches (index 0 and 1): name, and the tooltip of either.
std::string SwitchAccessibleName(unsigned nIndex);
std::string SwitchToolTip(unsigned nIndex);

// The typed character of key nKey as the keyboard help names it ("t",
// "Enter", "Space"); empty when the key has none. From the calculator's
// table of typed characters, so a letter added there shows here too.
std::string KeyboardLetterOf(unsigned nKey);
