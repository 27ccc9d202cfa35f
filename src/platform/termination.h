// Termination signals (SIGTERM, SIGHUP, SIGINT): the handler only notes the signal; the message
// pump sees the note and posts the quit message, which ends the program without a question (the
// editor keeps a recovery copy of unsaved work on that way out).
#pragma once

namespace termination {

// Installs the handlers. Done before the window system starts, whose own handlers then stay away.
void InstallHandlers();
// The signal noted and not yet taken, or 0; taking it clears the note.
int TakePending();
// The same without taking it: a loop of the backend's own ends early, for the pump to take it.
int Pending();
// What the handler does, for tests.
void Note(int signal);

}  // namespace termination
