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
// leads to (a symbolic link is followed, and the file it points at is
// replaced). The output is written through a RedirectedFile
// (redirected_file.h): after each print the file holds the whole output up
// to it, so that a run killed at any moment leaves the old file or whole
// prints, never an empty or cut file, and every print costs what it writes.
// The file keeps its mode, owner and group; a new file gets 0666 less the
// umask. 1 when written; 0 when no file redirection is active, with error
// 46 when the file cannot be opened or made (a folder, a device, a
// read-only file), and with 48 when writing fails, the file then as it was
// before the print.
int WriteRedirectedLine(const vstring& line);
// The lines of a text as one print.
int WriteRedirectedLines(const std::vector<std::string>& lines);
int WriteRedirectedTable(Table& table);
// A spool: its text form into a text file, its RTF form into an RTF file.
int WriteRedirectedSpool(SpoolViewObject& spool);

// Ends output to the current text or RTF file, as OUTPUT OFF, a new
// OUTPUT and the end of the process do: a file to be emptied that no print
// reached is emptied, the file is closed and its temporaries removed.
void FinishRedirectedOutput();

// The echo of program command lines into the redirected output.
void EchoRedirectedCommandLine(const vstring& line);
