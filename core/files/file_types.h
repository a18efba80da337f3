// The file types of the open and save commands: the type of a file argument
// from its options and extension, and the parsing of the file argument into
// a name, a type and a default extension.
#pragma once

class vstring;

// File type codes shared with the open and save commands and the readers.
enum FileTypeCode {
    kFileUnknown = 0,
    kFileText = 1,
    kFileBrenholtWorkfile = 3,
    kFileWorkfile = 4,
    kFileBrenholtMac = 5,
    kFileProgram = 6,
    kFileNativeDatabase = 8,
    kFileRats = 9,
    kFileTrl = 10,
    kFileAremosTsd = 11,
    kFileTsp = 12,
    kFileGiveWin = 13,
    kFileForeignDatabase = 14,
    kFileWorkfileNew = 15,
    kFileDataset = 16,
    kFileOdbc = 17,
};

// Command codes of the open commands; 801 and 827 open the file as a
// workfile.
constexpr int kFileCommandOpen = 800;
constexpr int kFileCommandOpenWorkfile = 801;
constexpr int kFileCommandOpenProgram = 821;
constexpr int kFileCommandOpenText = 822;
constexpr int kFileCommandOpenForeignWorkfile = 827;

constexpr int kMaxOptions = 20;

// The type of a file argument. options is a list of kMaxOptions texts
// (empty entries unused) or null. asWorkfile: the command opens the file as
// a workfile (text then gives 16, and the database library is not asked).
// *format receives the dataset library's format for type 16 (else -1);
// *knownDatabase whether the database registry knows the name.
int FileTypeFromArgument(int* format, const vstring& name, bool asWorkfile, const vstring* options,
                         bool* knownDatabase);
int FileTypeOf(const vstring& name, bool asWorkfile, const vstring* options);

// Turns the file argument of an open or save command into a file name, a
// type and a default extension, and rewrites the argument text as the name
// (quoted when it holds a blank or ")") followed by the rest of the text.
// Without a name: error 465 while a program runs, else the file dialog. 1
// when no error is pending afterwards.
int ParseFileArgument(vstring& name, int* type, bool* qualify, const vstring& defaultName, int commandCode,
                      int* format, vstring& argument, vstring* options);
