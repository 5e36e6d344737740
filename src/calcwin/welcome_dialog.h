// The welcome picture shown before the calculator starts: OK becomes
// available (with sound 10055) after two seconds, Escape closes it at once.
#pragma once

// Shows the picture modally with no owner and returns the id that ended
// it (1 OK, 2 cancel/Escape).
int ShowWelcomeDialog();
