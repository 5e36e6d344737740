// Qt's application object with the last catch point of every event: an
// exception that leaves a handler (ours, or Qt's own code running inside
// an event we handle) is reported and the event counts as unhandled.
#pragma once
#include <memory>

class QApplication;

// The application object to make in place of a plain QApplication.
std::unique_ptr<QApplication> NewGuardedQApp(int& argc, char** argv);
