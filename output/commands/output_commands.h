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
    // What the status bar shows, such as "Output(T) = res.txt".
    std::string description;
};
OutputRedirection& GetOutputRedirection();

// OUTPUT(options) name, or OUTPUT OFF. An existing text or RTF file is
// emptied when it becomes the target, unless it already is the current
// target (then output goes on after what it holds) and no option "O" is
// given; a program empties it without asking, a user is asked first.
void SetOutputCommand(CommandProcessor& processor);

// Empties an existing text or RTF file that becomes the target: the file
// the name leads to (a symbolic link is followed) is cut to nothing in
// place, so it keeps its permissions, owner and links; when that cannot be
// done, the document a word processor holds open under the path is
// emptied. Whether either worked.
bool EmptyRedirectionFile(const std::string& path, const char* ddeFormat);

// Append to the active text or RTF target, the file the name leads to (a
// symbolic link is followed). A file that does not exist yet is made whole
// by its first append, as a save makes a file (0666 less the umask);
// later appends write into the file in place, after what it holds, so that
// it keeps its permissions, owner and links and an append costs what it
// writes. 1 when written; 0 when no file redirection is active, with error
// 46 when the file cannot be opened or made (a folder, a device), and with
// 48 when writing fails, the file then cut back to what it held.
int WriteRedirectedLine(const vstring& line);
int WriteRedirectedTable(Table& table);
// A spool: its text form into a text file, its RTF form into an RTF file.
int WriteRedirectedSpool(SpoolViewObject& spool);

// The echo of program command lines into the redirected output.
void EchoRedirectedCommandLine(const vstring& line);
