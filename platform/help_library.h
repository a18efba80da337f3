// The help library's stand-in: the calls through which the Help menu starts
// the help viewer over the help folder and shows a topic with the
// navigation pane. The topics are HTML pages below the folder, one per
// context and topic ("<context>/<topic>.html"), with the navigation page
// "index.html"; the viewer that shows them is the front end's.
#pragma once

#include <string>

// The help viewer the front end provides. ShowHelpPage shows a page of the
// help folder ("reference/commands_rtf.html", or "index.html" for the
// navigation alone) with the navigation pane beside it; whether the page
// exists is the viewer's to tell the user, as the library reports nothing
// back.
struct HelpViewerAccess {
    void (*ShowHelpPage)(const char* helpFolder, const char* page) = nullptr;
};
void RegisterHelpViewerAccess(const HelpViewerAccess& access);
const HelpViewerAccess& GetHelpViewerAccess();

// Starts the library over the help folder given as a file address
// ("file:///home/me/Help Files"; a path without the scheme is taken as it
// is). A second start replaces the folder.
void WWHelp_Startup(const char* address);
// Shows the topic of the context with the navigation pane. Nothing happens
// before the library is started or after it is shut down.
void WWHelp_DisplayHelpWithNavigation(const char* context, const char* topic);
// Shows the navigation alone (the navigation page beside the tree).
void WWHelp_DisplayHelpNavigation();
// Stops the library; the viewer's window stays the front end's.
void WWHelp_Shutdown();

// The folder the library was started over; empty while it is not started.
const std::string& HelpLibraryFolder();
