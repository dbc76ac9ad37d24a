#pragma once

namespace ui {

// SIGTERM and SIGINT (the desktop session ending, kill, Ctrl+C) end the program as
// closing its main window does: every event loop ends, the application's exec() returns
// 0, and the program's own way out rolls back and closes the connections. The signal
// only wakes the event loop; nothing else runs in the handler. Call once, after the
// application object exists.
void endOnTerminationSignals();

// The Firebird client installs handlers of its own for both signals when it first
// connects; they keep the program running with dead connections. Call after every
// connect to take the signals back (it does nothing before endOnTerminationSignals()).
void retakeTerminationSignals();

} // namespace ui
