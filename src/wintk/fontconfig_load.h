// The system's font configuration takes several milliseconds to read (its
// files and caches), and the first text drawn waits for it. It is read on a
// second thread while the application connects to the display.
#pragma once

// Starts reading; call before the application object exists.
void BeginFontConfigLoad();
// Waits until it is read, so that the first text never reads it twice.
void EndFontConfigLoad();
