// The desktop program: `ostrel --gui` starts Qt, the frame and its front
// end, and runs the event loop; without a display it says so and ends.
#pragma once

#include <string>

// Whether Qt can show windows here: a platform named by QT_QPA_PLATFORM, or
// an X or Wayland display. Without one, `why` is the message to print.
bool DesktopDisplayAvailable(std::string* why);

// Runs the desktop over the started runtime: the frame is shown, the file
// named on the command line (the text after the program's name, "" for
// none) becomes one command, and the event loop runs until a quit request
// passes the frame's close query. Returns the exit status.
int RunDesktop(int argc, char** argv, const std::string& commandLine);
