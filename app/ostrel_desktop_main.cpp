// The ostrel-desktop program, which `ostrel --gui [file [arguments]]`
// becomes: the desktop over the started runtime, or a message and status 1
// where no display can show it. Only this program links Qt.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "core/settings/program_settings.h"
#include "core/text/vstring.h"
#include "desktop/desktop_start.h"
#include "ui/shell/ostrel_startup.h"

int main(int argc, char** argv) {
    std::string why;
    if (!DesktopDisplayAvailable(&why)) {
        std::fprintf(stderr, "%s\n", why.c_str());
        return 1;
    }
    StartOstrel(OstrelStartOptions{});
    if (char* folder = getcwd(nullptr, 0)) {
        GetProgramSettings().SetWorkingDirectory(vstring(folder), false);
        std::free(folder);
    }
    // The file and its arguments follow --gui (which a direct start may
    // leave out).
    const int first = argc > 1 && std::string(argv[1]) == "--gui" ? 2 : 1;
    std::string commandLine;
    for (int index = first; index < argc; ++index) {
        if (!commandLine.empty()) commandLine += ' ';
        commandLine += argv[index];
    }
    int qtArgc = 1;
    return RunDesktop(qtArgc, argv, commandLine);
}
