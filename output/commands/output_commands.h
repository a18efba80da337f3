// The output command OUTPUT, which redirects printed output to a text or RTF
// file, frozen objects or a spool.
// The redirection state lives here until the print manager takes it over,
// and the redirected writers append tables and lines to the target file.
#pragma once

#include <string>

class CommandProcessor;
class Table;
class viewObject;
class SpoolViewObject;
class vstring;

enum OutputRedirectionKind { kRedirectRtf = 0, kRedirectText = 1, kRedirectFrozen = 2, kRedirectSpool = 3 };

struct OutputRedirection {
    int off = 1;
    int active = 0;
    int commandOption = 0;
    int printOption = 0;
    int kind = kRedirectText;
    std::string frozenName;
    std::string textFile;
    std::string rtfFile;
    std::string spoolName;
    // The text or RTF file (as named) whose contents its next replacement
    // drops; empty when none is to start afresh.
    std::string freshFile;
    // What the status bar shows, such as "Output(T) = res.txt".
    std::string description;
};
OutputRedirection& GetOutputRedirection();

// OUTPUT(options) name, or OUTPUT OFF. An existing text or RTF file is
// emptied when it becomes the target, unless it already is the current
// target (then output goes on after what it holds) and no option "O" is
// given; a program empties it without asking, a user is asked first.
void SetOutputCommand(CommandProcessor& processor);

// Empties an existing text or RTF file that becomes the target. The file
// keeps what it holds until its first print replaces it, or until it stops
// being the target (OUTPUT OFF, another emptied target) with no print, when
// an empty file replaces it: a run killed meanwhile leaves the old file
// whole. When the name leads to no file that can be written, the document
// a word processor holds open under the path is emptied. Whether either
// worked.
bool EmptyRedirectionFile(const std::string& path, const char* ddeFormat);

// Append to the active text or RTF target, the file the name leads to (a
// symbolic link is followed). Each append replaces the file whole: a
// temporary beside it takes what it holds and the append and is renamed
// over it, so that the file holds complete prints only, whatever stops
// the run, and keeps its permissions and owner (a new file gets 0666 less
// the umask; other hard links keep the contents before the replacement).
// 1 when written; 0 when no file redirection is active, with error 46 when
// the file cannot be opened or made (a folder, a device), and with 48 when
// writing fails, the file then as it was.
int WriteRedirectedLine(const vstring& line);
int WriteRedirectedTable(Table& table);
// A spool: its text form into a text file, its RTF form into an RTF file.
int WriteRedirectedSpool(SpoolViewObject& spool);

// The echo of program command lines into the redirected output.
void EchoRedirectedCommandLine(const vstring& line);
