// The native message box the backend shows for the program's own end (a fatal error, a refused
// second copy), made to behave like the rest of the program.
#pragma once

#include <string>

namespace platform {

// Shows a box with one OK button, centred on the screen (not placed against the program's window,
// which the box's own placement gets wrong), and waits for it. The texts are UTF-8; the box draws
// them as UTF-8 whatever the user's locale. While it is up, SIGTERM, SIGHUP and SIGINT end the
// program as they would any other (the box, a process of its own, ends with the program). False
// when no box could be shown.
bool ShowNativeMessageBox(bool error, const std::string& captionUtf8, const std::string& textUtf8);

}  // namespace platform
