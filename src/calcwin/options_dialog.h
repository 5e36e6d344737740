// The options dialog (command 404): keep-open choices of the two listings,
// the execution trace, the key sounds and keeping the calculator's memory
// between sessions (the one choice stored on disk, beside that memory).
#pragma once

class cVantel;

// Modal, owner the calculator window. OK applies the choices at once
// (listings shown or hidden, the window fitted) and returns 1; Cancel
// changes nothing and returns 0.
unsigned ShowOptionsDialog(cVantel& rCalc);

// What OK does with the four choices (also for the dialog's callers).
void ApplyOptions(cVantel& rCalc, unsigned bKeepProgList, unsigned bKeepRegList, unsigned bTrace,
                  unsigned bSounds);
