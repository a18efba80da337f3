// Where the seasonal programs run: the private work folder of the user
// that holds the files written for them and by them, the program folder
// they are installed in, the checks of the paths and texts written into
// their input files, and the run of one program as a child process.
#pragma once

#include <string>
#include <vector>

// The user's private work folder, "ostrel-seasonal-" and the user id in the
// temporary directory: made 0700 when missing; refused with error 998 when
// it is a symbolic link, not a folder, or not the user's. Files of the last
// run stay there for a later read. False with the error pending.
bool SeasonalWorkFolder(std::string* path);

// Holds the work folder for one run from its first file written to its
// last file read: two sessions of the user share the folder's file names,
// so a second run waits for the first. Without a usable folder it holds
// nothing.
class WorkFolderLock {
public:
    explicit WorkFolderLock(const std::string& folder);
    ~WorkFolderLock();
    WorkFolderLock(const WorkFolderLock&) = delete;
    WorkFolderLock& operator=(const WorkFolderLock&) = delete;

private:
    int fd_ = -1;
};

// The folder of the running program, where the seasonal programs are
// installed; error 1128 when it holds a blank.
bool SeasonalProgramFolder(std::string* path);

// 1 when the directory (a trailing "/" dropped in place) exists; 0 for an
// empty path (no error) and for a missing directory (error 998 "Specified
// directory ... does not exist.").
int ValidateWorkPath(std::string& path);

// 1 when the text holds a blank.
int HasBlank(const std::string& text);

// A path or title written between quotes into a control or specification
// file: a quote or a line end in it would end the text early and change
// what the program reads, so it is refused with error 998 naming it. True
// when the text is safe.
bool CheckQuotedText(const std::string& text, const char* what);

// Runs the program (its path and arguments) in the folder with standard
// input from inputFile (empty: none) and its console output into logFile,
// waiting in 250 ms steps with the messages pumped. A user break (error 1
// pending afterwards) or the time-out (timeoutMs > 0) ends the child, which
// is never left running. Returns false when it could not start (nothing
// set); *timedOut tells a time-out.
bool RunSeasonalProgram(const std::vector<std::string>& words, const std::string& folder, const std::string& inputFile,
                        const std::string& logFile, long timeoutMs, bool* timedOut);

// The path of a file in a folder.
std::string PathIn(const std::string& folder, const char* name);
