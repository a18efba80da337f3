// The program's document types on the desktop: an XDG desktop entry that
// opens a document with the program, a shared-mime-info package that names
// the types by their extensions, and the default application of each type
// in the user's mimeapps.list. Registered at every desktop start without
// force, so that another program's association is left alone, and again
// with force by REASSOCIATE.
#pragma once

#include <string>

class CommandProcessor;

// One document type.
struct DocumentType {
    const char* extension;   // ".wf1"
    const char* typeId;      // "Ostrel.Workfile"
    const char* description; // "Ostrel Workfile"
    int iconIndex;
    bool openCommand;
};

// The MIME type of a type identifier: "Ostrel.Workfile" becomes
// "application/x-ostrel-workfile".
std::string MimeTypeOf(const char* typeId);

// Where the files go: $XDG_DATA_HOME (default ~/.local/share) for the
// desktop entry and the mime package, $XDG_CONFIG_HOME (default
// ~/.config) for mimeapps.list.
std::string DesktopEntryPath();
std::string MimePackagePath();
std::string MimeAppsListPath();

// The desktop entry's Exec line for the running program: its path (in
// double quotes when it holds characters that the desktop would split or
// expand) followed by "--gui %f", so that a document reaches the program as
// one argument and no shell ever reads it.
std::string OpenCommandLine(const std::string& programPath);

// Registers one type: unless forced, a type whose default application is
// another program's keeps it (that program's desktop entry is rewritten
// only when it is an older entry of this program, the path followed by a
// bare %f or %1); otherwise the type goes into the mime package, the
// program becomes its default application and, with an open command, the
// desktop entry lists it. Nothing when an error is pending.
void RegisterFileType(const DocumentType& type, bool force);
// The six types in order.
void RegisterDocumentTypes(bool force);
void ReassociateDocumentTypes();

// REASSOCIATE.
void ReassociateCommand(CommandProcessor& processor);

// The program path the registrations name (the running program's unless a
// test sets another; empty puts the running program back).
void SetRegisteredProgramPath(const std::string& path);
