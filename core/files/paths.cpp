// Paths: parent references, qualifying, names and extensions, backups, file
// tests, the overwrite question and the number texts of formatted input.
#include "core/files/paths.h"

#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "core/files/file_prompt_access.h"
#include "core/files/io_specification.h"
#include "core/numbers/na.h"
#include "core/settings/program_settings.h"
#include "core/text/current_error.h"
#include "core/text/program_executor_access.h"
#include "core/text/temp_strings.h"
#include "platform/windows1252.h"

namespace {

// One set of hooks for the whole program; registering replaces all of them at once.
FilePromptAccess filePrompt;

inline bool IsSeparator(char c) { return c == '/' || c == '\\'; }

std::string Text(const vstring& text) { return std::string(text.c_str(), text.Length()); }

// The string comes from NextTempString and is not the caller's to free. Code here that goes on
// working with such a result first copies it with Text.
vstring& Temporary(const std::string& text) {
    vstring& result = NextTempString();
    result.AssignFromBytes(text.data(), static_cast<int>(text.size()));
    return result;
}

void AssignText(vstring& target, const std::string& text) {
    target.AssignFromBytes(text.data(), static_cast<int>(text.size()));
}

// Takes off one pair of quotes at most; a lone quote character stays, because the length must be
// at least 2.
std::string Unquoted(std::string text) {
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') text = text.substr(1, text.size() - 2);
    return text;
}

bool IsQuoted(const std::string& text) { return text.size() >= 2 && text.front() == '"' && text.back() == '"'; }

// The index just past the directory part (0 when there is none).
size_t FileNameStart(const std::string& path) {
    size_t start = 0;
    for (size_t index = 0; index < path.size(); ++index) {
        if (IsSeparator(path[index])) start = index + 1;
    }
    return start;
}

// The result includes the dot: "data.wf1" gives ".wf1" and "data." gives ".", while
// "data.sas7bdat" gives nothing, since eight characters follow the dot. A dot left of nameStart
// belongs to a folder.
std::string Extension(const std::string& path) {
    size_t nameStart = FileNameStart(path);
    size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || dot < nameStart || path.size() - dot - 1 > 4) return std::string();
    return path.substr(dot);
}

std::string Directory(const std::string& path) {
    size_t start = FileNameStart(path);
    if (start > 0) return path.substr(0, start);
    // Reached only without a separator. "c:data" gives "c:"; in "db::x" both colons count as
    // doubled, so the result is empty.
    for (size_t index = 0; index < path.size(); ++index) {
        if (path[index] != ':') continue;
        bool doubled = (index + 1 < path.size() && path[index + 1] == ':') || (index > 0 && path[index - 1] == ':');
        if (!doubled) return path.substr(0, index + 1);
    }
    return std::string();
}

// Also drops what stands before the last colon, so "db::x" gives "x". The extension limit is three
// characters here against four in Extension: "data.wf1" becomes "data", but "book.xlsx" stays
// whole. StripDirectory has to allow for that difference.
std::string BaseName(std::string path) {
    path = path.substr(FileNameStart(path));
    for (size_t index = path.size(); index-- > 0;) {
        if (path[index] == ':' && (index + 1 >= path.size() || path[index + 1] != ':')) {
            path = path.substr(index + 1);
            break;
        }
    }
    size_t dot = path.find_last_of('.');
    if (dot != std::string::npos && path.size() - dot - 1 <= 3) path.erase(dot);
    return path;
}

bool EqualWithoutCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t index = 0; index < a.size(); ++index) {
        // The casts keep bytes above 127 from turning negative where char is signed.
        if (platform::CharUpperByte(static_cast<unsigned char>(a[index])) !=
            platform::CharUpperByte(static_cast<unsigned char>(b[index])))
            return false;
    }
    return true;
}

std::string WorkingDirectoryText() { return Text(GetProgramSettings().WorkingDirectory()); }

bool PathExists(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0;
}

}  // namespace

void RegisterFilePromptAccess(const FilePromptAccess& access) { filePrompt = access; }
const FilePromptAccess& GetFilePromptAccess() { return filePrompt; }

// --- parent references and qualifying ---------------------------------------------

void ResolveParentReferences(vstring& path, const char* baseDirectory) {
    if (ErrorPending()) return;
    std::string text = Text(path);
    size_t position = 0;
    int levels = 0;
    // Only leading references are counted; a ".." further inside the path, or one with no
    // separator after it, is left alone. For "../../a.prg" this ends with levels 2 and position 6.
    while (text.compare(position, 2, "..") == 0 && position + 2 < text.size() && IsSeparator(text[position + 2])) {
        position += 3;
        ++levels;
    }
    if (levels == 0) return;
    std::string base = baseDirectory ? baseDirectory : WorkingDirectoryText();
    // From the base's last character (a trailing separator ignored) find the
    // levels-th separator further left.
    long index = static_cast<long>(base.size()) - 1;
    if (index >= 0 && IsSeparator(base[index])) --index;
    int found = 0;
    for (; index >= 0; --index) {
        // For base "/w/x/y" and two levels, the separators at 4 and 2 are counted and index stops
        // at 2, so "../../a.prg" becomes "/w/a.prg".
        if (IsSeparator(base[index]) && ++found == levels) break;
    }
    // Reaching the root's own separator still counts: "/proj" with one level gives index 0 and an
    // empty front part, and the added "/" makes the result absolute. A base of "/" has no level to
    // give up and ends in the error.
    if (found < levels || index < 0) {
        SetErrorWithText(kErrorIllegalPath, EmptyVString(), path);
        return;
    }
    AssignText(path, base.substr(0, index) + "/" + text.substr(position));
}

vstring& vstring::QualifyPath(const char* directory) {
    if (ErrorPending()) return *this;
    // Quotes must go first, or the tests on the first characters below would see the quote instead
    // of ".." or "/".
    Unquote();
    std::string dir = directory ? directory : WorkingDirectoryText();
    for (char& c : dir) if (c == '\\') c = '/';
    std::string text = Text(*this);
    for (char& c : text) if (c == '\\') c = '/';
    AssignText(*this, text);
    // Done before the test for absolute paths: "../a.prg" against "/work/proj" turns into
    // "/work/a.prg", which must not get the directory in front again.
    ResolveParentReferences(*this, dir.c_str());
    if (ErrorPending()) return *this;
    text = Text(*this);
    // Absolute paths, paths with a colon (URLs, server names) and any path
    // when there is no directory stay as they are.
    if ((!text.empty() && text[0] == '/') || text.find(':') != std::string::npos || dir.empty()) return *this;
    // With directory "/work", "sub\a.prg" arrives here as "sub/a.prg" and leaves as
    // "/work/sub/a.prg".
    if (dir.back() != '/') dir += '/';
    AssignText(*this, dir + text);
    return *this;
}

vstring& vstring::EnsureExtensionChars(const char* extension) {
    if (ErrorPending() || !extension || !extension[0]) return *this;
    Unquote();
    // The name's own end decides, not its extension: an extension longer
    // than the four characters a path's extension may have (".sas7bdat")
    // is there all the same and is not added again.
    const std::string text = Text(*this);
    const size_t n = std::strlen(extension);
    const size_t start = FileNameStart(text);
    // The size test comes first because text.size() - n would wrap around for a name shorter than
    // the extension. Case is ignored, so "A.PRG" already has ".prg"; "a.txt" becomes "a.txt.prg",
    // as another extension is not replaced.
    const bool ends = text.size() >= start + n && EqualWithoutCase(text.substr(text.size() - n), extension);
    if (!ends) AppendChars(extension);
    return *this;
}

vstring& vstring::EnsureExtension(const vstring& extension) { return EnsureExtensionChars(extension.c_str()); }

vstring& vstring::CompleteFileName(const char* extension, const char* directory) {
    // If qualifying fails, the pending error makes the next call return without adding the
    // extension.
    QualifyPath(directory);
    return EnsureExtensionChars(extension);
}

vstring& vstring::TakeBaseName(const char* directory) {
    if (ErrorPending()) return *this;
    (void)directory;  // parent references change only the folder part, which goes
    AssignText(*this, BaseName(Unquoted(Text(*this))));
    return *this;
}

vstring& vstring::StripDirectory() {
    if (ErrorPending()) return *this;
    std::string text = Text(*this);
    // Remembered so that the quotes can be put back around the result: a quoted "out/data.wf1"
    // comes back as a quoted "data.wf1".
    bool quoted = IsQuoted(text);
    std::string path = Unquoted(text);
    std::string base = BaseName(path);
    std::string extension = Extension(path);
    // A four-character extension stays part of the base name; it is not
    // added a second time.
    if (base.size() < extension.size() || base.compare(base.size() - extension.size(), extension.size(), extension) != 0)
        base += extension;
    AssignText(*this, quoted ? "\"" + base + "\"" : base);
    return *this;
}

vstring& vstring::StripExtension() {
    if (ErrorPending()) return *this;
    std::string text = Text(*this);
    bool quoted = IsQuoted(text);
    std::string path = Unquoted(text);
    // A four-character extension survives, because BaseName removes three at most: "out/data.wf1"
    // gives "out/data", but "out/book.xlsx" is unchanged.
    std::string result = Directory(path) + BaseName(path);
    AssignText(*this, quoted ? "\"" + result + "\"" : result);
    return *this;
}

void vstring::SplitPath(vstring& fileName, vstring& directory) const {
    if (ErrorPending()) return;
    // Works on a copy, so either output may be this very string. Quotes are not removed here, and
    // unlike PathDirectory the folder comes without its trailing separator.
    std::string text = Text(*this);
    size_t start = FileNameStart(text);
    if (start == 0) {
        AssignText(fileName, text);
        directory.Clear();
        return;
    }
    AssignText(fileName, text.substr(start));
    // The root keeps its separator, so that joining the parts again gives
    // the same path.
    AssignText(directory, start == 1 ? text.substr(0, 1) : text.substr(0, start - 1));
}

void vstring::SplitAtDoubleColon(vstring& name, vstring& prefix) const {
    if (ErrorPending()) return;
    std::string text = Text(*this);
    // The first "::" decides: "a::b::c" gives the prefix "a" and the name "b::c".
    size_t at = text.find("::");
    if (at == std::string::npos) {
        AssignText(name, text);
        prefix.Clear();
        return;
    }
    AssignText(name, text.substr(at + 2));
    AssignText(prefix, text.substr(0, at));
}

vstring& PathExtension(const vstring& path) {
    if (ErrorPending()) return Temporary(std::string());
    return Temporary(Extension(Unquoted(Text(path))));
}

vstring& PathDirectory(const vstring& path) {
    if (ErrorPending()) return Temporary(std::string());
    return Temporary(Directory(Unquoted(Text(path))));
}

// Does not look at the pending error, because RestoreBackupFile needs the name just when a write
// has failed.
vstring& BackupFileName(const vstring& path) {
    std::string text = Unquoted(Text(path));
    size_t nameStart = FileNameStart(text);
    size_t dot = text.find_last_of('.');
    if (dot == std::string::npos || dot < nameStart) text += ".~";
    else if (dot + 1 == text.size()) text += "~";
    else text[dot + 1] = '~';
    return Temporary(text);
}

// --- files -------------------------------------------------------------------------

bool IsDirectory(const vstring& path) {
    struct stat info;
    return !path.IsEmpty() && ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool DeleteFileByName(const vstring& path) { return ::unlink(path.c_str()) == 0; }

// The FileSpecification is never opened; its RemoveFile needs only the path.
bool RemoveFile(const vstring& path) {
    FileSpecification file(path);
    return file.RemoveFile() == 1;
}

bool FileExists(const vstring& path) {
    if (ErrorPending()) return false;
    std::string text = Unquoted(Text(path));
    if (text.empty()) return false;
    struct stat info;
    // Directories are ruled out before fopen, which on some systems opens a directory for reading
    // without complaint.
    if (::stat(text.c_str(), &info) != 0 || S_ISDIR(info.st_mode)) return false;
    FILE* file = std::fopen(text.c_str(), "rb");
    if (!file) return false;
    std::fclose(file);
    return true;
}

bool MakeBackupFile(const vstring& path) {
    // False also means that there was nothing to back up, so callers cannot take it as a failed
    // rename.
    if (ErrorPending() || !FileExists(path)) return false;
    std::string file = Unquoted(Text(path));
    std::string backup = Text(BackupFileName(path));
    // The rename replaces an older backup in one step: removing it first
    // would leave a moment with no backup at all.
    return std::rename(file.c_str(), backup.c_str()) == 0;
}

// Runs with an error pending as well, unlike MakeBackupFile. The current file is deleted before
// the rename is tried, so a backup must have been made beforehand.
bool RestoreBackupFile(const vstring& path) {
    std::string file = Unquoted(Text(path));
    std::string backup = Text(BackupFileName(path));
    if (PathExists(file)) ::unlink(file.c_str());
    return std::rename(backup.c_str(), file.c_str()) == 0;
}

bool ConfirmOverwrite(const vstring& path) {
    if (ErrorPending()) return false;
    // The order matters: a running program is answered yes at once, with neither a file test nor a
    // dialog to wait on.
    if (IsProgramRunning() || !FileExists(path)) return true;
    std::string text = "File '" + Unquoted(Text(path)) + "' already exists.\r\n\r\nOverwrite?";
    int answer = ShowPromptDialog("MSG_QUESTION_YN", text.c_str(), 0, 6);
    return answer != 7 && answer != 2;
}

vstring& GetLongPathName(const vstring& path) { return Temporary(Text(path)); }

// --- number texts ----------------------------------------------------------------

int ParseDoubleOrNA(const char* chars, double* value) {
    if (!chars) return 0;
    // Only a digit or a point (after blanks and a sign) starts a number:
    // the words "nan" and "inf" are texts here, not numbers.
    const char* start = chars;
    while (*start == ' ' || *start == '\t' || *start == '\n' || *start == '\r') ++start;
    if (*start == '+' || *start == '-') ++start;
    // "-.5" passes this test, "inf" does not. A lone "." passes too, but sscanf then finds no
    // number and the search for NA follows.
    bool numeric = (*start >= '0' && *start <= '9') || *start == '.';
    double number;
    // sscanf gets the whole text, since it skips blanks and reads the sign itself. What follows
    // the number is ignored: "12 NA" gives 12.
    if (numeric && std::sscanf(chars, "%lf", &number) == 1) {
        *value = number;
        return 1;
    }
    // The pair may stand inside a word, so "nan" gives NA, while "n/a" gives 0 because the letters
    // are not neighbours. Testing c[1] as well keeps the loop inside an empty or one-letter text.
    for (const char* c = chars; c[0] && c[1]; ++c) {
        if ((c[0] == 'N' || c[0] == 'n') && (c[1] == 'A' || c[1] == 'a')) {
            *value = NA;
            return 1;
        }
    }
    return 0;
}

vstring& LongToString(long n) { return IntToString(n); }
