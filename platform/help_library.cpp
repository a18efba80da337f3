// The help library's stand-in: turns the Help menu's calls into pages of the
// help folder for the front end's viewer.
#include "platform/help_library.h"

namespace {

HelpViewerAccess& Viewer() {
    static HelpViewerAccess viewer;
    return viewer;
}

std::string& Folder() {
    static std::string folder;
    return folder;
}

void Show(const std::string& page) {
    if (Folder().empty() || !Viewer().ShowHelpPage) return;
    Viewer().ShowHelpPage(Folder().c_str(), page.c_str());
}

}  // namespace

void RegisterHelpViewerAccess(const HelpViewerAccess& access) { Viewer() = access; }
const HelpViewerAccess& GetHelpViewerAccess() { return Viewer(); }

void WWHelp_Startup(const char* address) {
    std::string folder = address ? address : "";
    if (folder.rfind("file://", 0) == 0) {
        folder.erase(0, 7);
        // "file:///" before an absolute path leaves one slash too many.
        while (folder.size() > 1 && folder[0] == '/' && folder[1] == '/') folder.erase(0, 1);
    }
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    Folder() = folder;
}

void WWHelp_DisplayHelpWithNavigation(const char* context, const char* topic) {
    if (!context || !topic) return;
    // A topic of no context is a page at the top of the folder.
    Show((*context ? std::string(context) + "/" : std::string()) + topic + ".html");
}

void WWHelp_DisplayHelpNavigation() { Show("index.html"); }

void WWHelp_Shutdown() { Folder().clear(); }

const std::string& HelpLibraryFolder() { return Folder(); }
