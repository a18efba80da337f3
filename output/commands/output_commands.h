// The output command OUTPUT, which redirects printed output to a text or RTF
// file, frozen objects or a spool.
// The redirection state lives here until the print manager takes it over,
// and the redirected writers append tables and lines to the target file.
#pragma once

#include <string>
#include <vector>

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

// Empties an existing text or RTF file that becomes the target, the file
// the name leads to (a symbolic link is followed). Its contents stay until
// the first print replaces them, or until output to it ends, when it is
// replaced by an empty file: a run killed in between leaves the old file.
// When the file cannot be written, the document a word processor holds
// open under the path is emptied. Whether either will be done.
bool EmptyRedirectionFile(const std::string& path, const char* ddeFormat);

// Append one print to the active text or RTF target, the file the name
// leads to (a symbolic link is followed). Each print reaches the file in
// one write, so that a run killed at any moment leaves whole prints. The
// first print to a new file, or to one whose contents go, is written into
// a temporary beside it that then takes its place (with the old file's
// mode; a new file gets 0666 less the umask); the file then stays open
// and later prints are added where it ends, so that a print costs what it
// writes. 1 when written; 0 when no file redirection is active, with error
// 46 when the file cannot be opened or made (a folder, a device), and with
// 48 when writing fails, the file then as it was before the print.
int WriteRedirectedLine(const vstring& line);
// The lines of a text as one print.
int WriteRedirectedLines(const std::vector<std::string>& lines);
int WriteRedirectedTable(Table& table);
// A spool: its text form into a text file, its RTF form into an RTF file.
int WriteRedirectedSpool(SpoolViewObject& spool);

// Ends output to the current text or RTF file, as OUTPUT OFF and the end
// of the process do: a file to be emptied that no print reached is
// emptied, and the file is closed.
void FinishRedirectedOutput();

// The echo of program command lines into the redirected output.
void EchoRedirectedCommandLine(const vstring& line);
