// The one open and save file dialog of the program ("FOpen95": the
// standard controls and an "Update &default directory" box), its list of
// file types, and the type list of workfiles built from the native
// formats and those of the database and dataset libraries, each entry
// with the code that tells the open and save commands which reader or
// writer to use.
#pragma once

#include <string>
#include <vector>

class TBaseWindow;
class vstring;

// The string entries of the two workfile type lists.
constexpr int kWorkfileOpenList = 801;
constexpr int kWorkfileSaveList = 827;

// Entry codes of the workfile lists.
constexpr int kTypeCodeAllFiles = 32000;
constexpr int kTypeCodeNative = 3000;
constexpr int kTypeCodeBrenholt = 3001;
constexpr int kTypeCodeBrenholtMac = 3002;

// Control ids of the dialog.
constexpr int kFileNameEdit = 1152;
constexpr int kFileTypeCombo = 1136;
constexpr int kFileFolderEdit = 1121;
constexpr int kUpdateDirectoryCheck = 1200;
// The list of the folder's sub-folders (their names ending in "/", the
// parent "../" first) and of its files of the chosen type: a file chosen
// there becomes the name, a folder is entered.
constexpr int kFileList = 1120;

// One file type: its display text and its pattern ("*.csv", "*.a;*.b").
struct FileTypeEntry {
    std::string text;
    std::string pattern;
};
// The pairs of a filter text whose separator is its last character.
std::vector<FileTypeEntry> SplitFilterText(const std::string& filter);

// Runs the dialog and returns the chosen path (with multiSelect, every
// chosen path, each quoted and separated by blanks), or "" on cancel, on
// an action entry (chosenIndex then negated) and with filterIndex <= 0
// (stored in chosenIndex as it is). filterId is a string entry, or 801 /
// 827 for the workfile lists. A chosen name holding a double quote is
// refused: "" with error 9895 naming it. The result is also left in the
// shared edit buffer.
std::string PromptForFileName(int filterId, bool open, const vstring* initialPath, TBaseWindow* owner,
                              bool multiSelect, int filterIndex, int actionEntries, int* chosenIndex);
std::string PromptForFilesToOpen(int filterId);

// The workfile type list ("|" separators); codes receives the entry code of
// each entry, ended by 0 (the action entry "ODBC Database..." has none).
std::string BuildWorkfileTypeFilter(bool open, std::vector<int>* codes);

// The open and save commands' file type of entry index (1-based) of list
// 801 or 827; datasetFormat receives the dataset format or -1.
int FileTypeFromFilterIndex(int listId, int index, int* datasetFormat);
// The entry (1-based) of the open or save list that matches a file type
// of a file argument (0 for type 17, 1 when none matches); foreignOption
// when the argument's options hold "FOREIGN".
int FilterIndexFromFileType(bool open, int fileType, int datasetFormat, bool foreignOption);

// The name after the user switched from one pattern to another: the old
// extension replaced, or the new one appended; unchanged for a new
// pattern "*.*" or an empty name.
std::string RewriteNameForType(const std::string& name, const std::string& oldPattern,
                               const std::string& newPattern);
// The name as the chosen pattern fixes its extension: a name without one
// gets the pattern's, a Lotus name gets ".WK1" unless it is a .WK3 or
// .WKS; several patterns or a wild extension change nothing.
std::string FixExtensionForPattern(const std::string& name, const std::string& pattern);

// Whether the box was ticked when the last dialog closed (it starts ticked
// so in the next one).
bool UpdateDefaultDirectoryTicked();
