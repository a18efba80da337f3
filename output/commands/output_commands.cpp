// OUTPUT and FREEZE, and the writers of redirected output.
#include "output/commands/output_commands.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "command/command_processor.h"
#include "core/files/file_prompt_access.h"
#include "core/files/paths.h"
#include "core/objects/program_objects_access.h"
#include "core/text/command.h"
#include "core/text/current_error.h"
#include "core/text/vstring.h"
#include "output/filters/output_filter.h"
#include "output/filters/rtf_filter.h"
#include "output/filters/spool.h"
#include "output/table/dense_table.h"
#include "output/spool/spool_object.h"
#include "platform/file_replacement.h"

namespace {

constexpr size_t kMaxPath = 128;
constexpr size_t kMaxFrozenName = 18;

std::string FileName(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The name as a path: qualified against the working directory, the
// extension added when it has none. The name keeps the letters it was typed
// in: on this system two names that differ in case are two files.
std::string TargetPath(const vstring& name, const char* extension) {
    vstring path(name);
    path.Unquote();
    path.QualifyPath();
    if (PathExtension(path).IsEmpty()) path.AppendChars(extension);
    return path.c_str();
}

// The first word of the argument text as command words are read: a name in
// double quotes stays whole, blanks and all.
vstring FirstWord(const command& text) {
    command reader(text);
    reader.ResetCursor();
    return vstring(reader.NextWord());
}

bool FileExistsNow(const std::string& path) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (f) std::fclose(f);
    return f != nullptr;
}

// The overwrite rule of a file becoming the target.
void EmptyExistingTarget(const std::string& path, bool sameTarget, bool askAgain, const char* ddeFormat) {
    if (!FileExistsNow(path) || (sameTarget && !askAgain)) return;
    if (!IsProgramRunning()) {
        const std::string text =
            "The file\n" + path + " already exists.\nWould you like to remove it's current contents?";
        if (ShowPromptDialog("MSG_QUESTION_YN", text.c_str(), 0, 6) != 6) return;
    }
    EmptyRedirectionFile(path, ddeFormat);
}

int Fail(int code) {
    SetError(code);
    return 0;
}

// The file that redirected output goes to, kept open from its first print
// until output to it ends, so that every later print costs what it writes.
struct RedirectedFile {
    std::string named;     // the path as the redirection names it; empty: none
    bool replaceOld = false;  // what the file holds goes at its first print, or when output to it ends
    bool text = true;
    int fd = -1;           // the file that prints append to, once the first has reached it
    off_t end = 0;         // where the next print goes
    off_t brace = -1;      // an RTF document's final brace, which the next print writes over
};

RedirectedFile& CurrentFile() {
    static RedirectedFile file;
    return file;
}

// One print as the bytes that reach the file: text files take the
// filter's lines; an RTF document that exists is reopened at its final
// brace (or started when it has none) and closed again. The print is made
// in an anonymous memory file through the same stream a disk file is
// written through, so that it reaches the target in one write, whole.
// Empty with an error set when the filter failed.
template <typename Body>
std::string RenderPrint(bool text, bool reopen, Body& body) {
    const int memory = ::memfd_create("ostrel-print", MFD_CLOEXEC);
    if (memory < 0) {
        SetError(kErrorFileWrite);
        return std::string();
    }
    const bool errorBefore = ErrorPending();
    bool written;
    {
        DiskSpool spool(::dup(memory));
        if (text) {
            std::unique_ptr<OutputFilter> filter(CreateOutputFilter(kFilterText));
            body(*filter, spool);
        } else {
            RTFFilter filter;
            if (reopen) spool.WriteChars("\r\n");
            else filter.WriteDocumentStart(spool);
            body(filter, spool);
            filter.WriteTrailer(spool);
        }
        written = spool.IsOpen() && spool.Flush() && (errorBefore || !ErrorPending());
    }
    std::string bytes;
    struct stat info {};
    if (written && ::fstat(memory, &info) == 0) {
        bytes.resize(static_cast<size_t>(info.st_size));
        written = ::pread(memory, bytes.data(), bytes.size(), 0) == static_cast<ssize_t>(bytes.size());
    }
    ::close(memory);
    if (!written) {
        if (!ErrorPending()) SetError(kErrorFileWrite);
        return std::string();
    }
    return bytes;
}

// Writes all of bytes at the offset in one call where the file system
// takes it so (a regular file does, short of a full disk or a size limit).
bool WriteWhole(int fd, const std::string& bytes, off_t at) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::pwrite(fd, bytes.data() + done, bytes.size() - done, at + static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// The place of an RTF document's final brace in the file, -1 when it has
// none; -2 with error 998 when the file cannot be read.
off_t FinalBrace(int fd) {
    DiskSpool spool(::dup(fd));
    const bool errorBefore = ErrorPending();
    const long at = spool.FindLast("}");
    if (!errorBefore && ErrorPending()) return -2;
    return at;
}

// Ends output to the current file: a file whose contents were to go and
// that no print has reached yet is emptied by the one file replacement (it
// holds its old contents or nothing at every instant), and the file is
// closed.
void CloseRedirectedFile() {
    RedirectedFile& file = CurrentFile();
    if (file.fd >= 0) ::close(file.fd);
    else if (file.replaceOld && !file.named.empty()) {
        platform::FileReplacement replacement;
        if (replacement.Begin(file.named)) replacement.Commit();
    }
    file = RedirectedFile{};
}

// Makes path the current file, ending output to another one first.
RedirectedFile& SelectRedirectedFile(const std::string& path) {
    if (CurrentFile().named != path) {
        CloseRedirectedFile();
        CurrentFile().named = path;
    }
    return CurrentFile();
}

// The first print to a file whose old contents go, or to a file that does
// not exist yet: it is written whole into a temporary beside the target
// (the file a link leads to), which then takes the target's place with
// the old file's mode, so that the target holds its old contents or this
// print, never an empty or cut file. The temporary stays open as the file
// later prints append to. Errors name the file as the user named it.
int StartByReplacement(RedirectedFile& file, const std::string& bytes, off_t brace) {
    platform::FileReplacement replacement;
    if (!replacement.Begin(file.named)) {
        SetErrorWithChars(kErrorFileOpen, "", file.named.c_str());
        return 0;
    }
    const int kept = ::dup(replacement.Descriptor());
    if (kept < 0 || !WriteWhole(replacement.Descriptor(), bytes, 0) || !replacement.Commit()) {
        if (kept >= 0) ::close(kept);
        replacement.Discard();
        SetErrorWithChars(kErrorFileWrite, "", file.named.c_str());
        return 0;
    }
    file.fd = kept;
    file.end = static_cast<off_t>(bytes.size());
    file.brace = brace;
    file.replaceOld = false;
    return 1;
}

// A print into the open file, after what it holds (an RTF document from its
// final brace on), in one write. A print that the file system refuses half
// way is taken back: the file is cut to its old length and an RTF
// document's old end is put back.
int AppendToOpenFile(RedirectedFile& file, const std::string& bytes, off_t start, off_t brace) {
    std::string oldEnd;
    if (start < file.end) {
        oldEnd.resize(static_cast<size_t>(file.end - start));
        if (::pread(file.fd, oldEnd.data(), oldEnd.size(), start) != static_cast<ssize_t>(oldEnd.size())) {
            SetErrorWithChars(kErrorFileWrite, "", file.named.c_str());
            return 0;
        }
    }
    const off_t newEnd = start + static_cast<off_t>(bytes.size());
    if (WriteWhole(file.fd, bytes, start) && (newEnd >= file.end || ::ftruncate(file.fd, newEnd) == 0)) {
        file.end = newEnd;
        file.brace = brace;
        return 1;
    }
    if (::ftruncate(file.fd, start) == 0 && !oldEnd.empty() && WriteWhole(file.fd, oldEnd, start))
        (void)::ftruncate(file.fd, file.end);
    SetErrorWithChars(kErrorFileWrite, "", file.named.c_str());
    return 0;
}

// Opens a file that keeps what it holds, for prints to go after it.
bool OpenInPlace(RedirectedFile& file, const std::string& target, bool text) {
    const int fd = ::open(target.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    struct stat info {};
    if (fd < 0 || ::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        if (fd >= 0) ::close(fd);
        SetErrorWithChars(kErrorFileOpen, "", file.named.c_str());
        return false;
    }
    const off_t brace = text ? -1 : FinalBrace(fd);
    if (brace == -2) {
        ::close(fd);
        return false;
    }
    file.fd = fd;
    file.end = info.st_size;
    file.brace = brace;
    return true;
}

// One print to the active text or RTF target, which is written where the
// name leads (a symbolic link is followed to its file).
template <typename Body>
int AppendToTarget(Body body) {
    OutputRedirection& state = GetOutputRedirection();
    if (!state.active || (state.kind != kRedirectText && state.kind != kRedirectRtf)) return 0;
    const bool text = state.kind == kRedirectText;
    const std::string& named = text ? state.textFile : state.rtfFile;
    if (CurrentFile().named == named && CurrentFile().fd >= 0 && CurrentFile().text != text) CloseRedirectedFile();
    RedirectedFile& file = SelectRedirectedFile(named);
    file.text = text;
    if (file.fd >= 0) {
        // The open file must still be the one the name leads to: after it
        // was removed or replaced by someone else, output goes to what the
        // name holds now, as to a file named afresh.
        struct stat openInfo {}, namedInfo {};
        const std::string target = platform::FinalLinkTarget(file.named);
        if (::fstat(file.fd, &openInfo) != 0 || target.empty() || ::stat(target.c_str(), &namedInfo) != 0 ||
            openInfo.st_dev != namedInfo.st_dev || openInfo.st_ino != namedInfo.st_ino) {
            ::close(file.fd);
            file.fd = -1;
            file.brace = -1;
        }
    }
    if (file.fd < 0) {
        const std::string target = platform::FinalLinkTarget(file.named);
        struct stat info {};
        const bool exists = !target.empty() && ::stat(target.c_str(), &info) == 0;
        if ((!exists && (target.empty() || errno != ENOENT)) || (exists && !S_ISREG(info.st_mode))) {
            SetErrorWithChars(kErrorFileOpen, "", file.named.c_str());
            return 0;
        }
        if (!exists || file.replaceOld) {
            const std::string bytes = RenderPrint(text, false, body);
            if (bytes.empty() && ErrorPending()) return 0;
            return StartByReplacement(file, bytes, text ? -1 : static_cast<off_t>(bytes.rfind('}')));
        }
        if (!OpenInPlace(file, target, text)) return 0;
    }
    // A text file takes the print where it ends now, also when someone
    // else wrote to it or cut it meanwhile.
    struct stat now {};
    if (text && ::fstat(file.fd, &now) == 0) file.end = now.st_size;
    const bool reopen = !text && file.brace >= 0;
    const std::string bytes = RenderPrint(text, reopen, body);
    if (bytes.empty() && ErrorPending()) return 0;
    const off_t start = reopen ? file.brace : file.end;
    return AppendToOpenFile(file, bytes, start, text ? -1 : start + static_cast<off_t>(bytes.rfind('}')));
}

}  // namespace

OutputRedirection& GetOutputRedirection() {
    static OutputRedirection state;
    return state;
}

bool EmptyRedirectionFile(const std::string& path, const char* ddeFormat) {
    const std::string target = platform::FinalLinkTarget(path);
    struct stat info {};
    if (!target.empty() && ::stat(target.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
        ::access(target.c_str(), W_OK) == 0) {
        // A file already open for output starts afresh: its next print
        // replaces it as the first print to a new target does.
        if (CurrentFile().named == path) CloseRedirectedFile();
        SelectRedirectedFile(path).replaceOld = true;
        return true;
    }
    return PokeWordDocumentByDde(vstring(path.c_str()), "\\Doc", "", ddeFormat) != 0;
}

void FinishRedirectedOutput() { CloseRedirectedFile(); }

void SetOutputCommand(CommandProcessor& processor) {
    vstring name(FirstWord(processor.arguments));
    if (ErrorPending()) return;
    OutputRedirection& state = GetOutputRedirection();
    const int currentKind = state.active ? state.kind : -1;
    if (name.EqualsChars("OFF")) {
        CloseRedirectedFile();
        state.active = 0;
        state.off = 1;
        state.commandOption = 0;
        return;
    }
    vstring typedName(FirstWord(processor.typedArguments));
    state.commandOption = 0;
    state.printOption = 0;
    const int count = processor.OptionCount();
    bool targetChosen = false;
    const bool askAgain = processor.HasOption("O");
    auto chooseTarget = [&]() {
        if (targetChosen) return Fail(kErrorTwoRedirections);
        targetChosen = true;
        return 1;
    };
    auto activate = [&](int kind) {
        state.active = 1;
        state.off = 0;
        state.kind = kind;
    };
    for (int i = 0; i < (count ? count : 1) && !ErrorPending(); ++i) {
        const vstring& option = count ? processor.options[i] : vstring();
        if (option.EqualsChars("T") || option.EqualsChars("R")) {
            const bool text = option.EqualsChars("T");
            if (!chooseTarget()) return;
            std::string& file = text ? state.textFile : state.rtfFile;
            std::string path = typedName.IsEmpty() ? file : TargetPath(typedName, text ? ".txt" : ".rtf");
            if (path.empty()) {
                SetError(text ? kErrorNoTextSpoolFile : kErrorNoRtfSpoolFile);
                return;
            }
            activate(text ? kRedirectText : kRedirectRtf);
            if (path.size() >= kMaxPath) {
                SetError(kErrorPathTooLong);
                return;
            }
            const bool same = path == file && currentKind == state.kind;
            if (!same) SelectRedirectedFile(path);
            EmptyExistingTarget(path, same, askAgain, text ? "TEXT" : "Rich Text Format");
            file = path;
            state.description = std::string(text ? "Output(T) = " : "Output(R) = ") + FileName(path);
        } else if (option.EqualsChars("S")) {
            if (!chooseTarget()) return;
            const std::string spool = name.IsEmpty() ? state.spoolName : name.c_str();
            if (spool.empty()) {
                SetError(kErrorNoSpoolObject);
                return;
            }
            activate(kRedirectSpool);
            if (spool.size() >= kMaxPath) {
                SetError(kErrorPathTooLong);
                return;
            }
            CloseRedirectedFile();
            state.spoolName = spool;
            state.description = "Output(S) = " + spool;
        } else if (option.EqualsChars("I")) {
            state.printOption = 1;
        } else if (option.c_str()[0] == 'C') {
            state.commandOption = 1;
        } else if (count == 0 || option.c_str()[0] == 'F') {
            if (!chooseTarget()) return;
            vstring frozen(name);
            frozen.Unquote();
            if (frozen.IsEmpty()) {
                SetError(kErrorNoFrozenName);
                return;
            }
            activate(kRedirectFrozen);
            if (static_cast<size_t>(frozen.Length()) >= kMaxFrozenName) {
                SetError(kErrorPathTooLong);
                return;
            }
            CloseRedirectedFile();
            state.frozenName = frozen.c_str();
            state.description = std::string("Output(F) = ") + frozen.c_str();
        }
    }
}

int WriteRedirectedLine(const vstring& line) {
    return AppendToTarget([&](OutputFilter& filter, Spool& spool) { filter.WriteLine(spool, line); });
}

int WriteRedirectedLines(const std::vector<std::string>& lines) {
    return AppendToTarget([&](OutputFilter& filter, Spool& spool) {
        for (const std::string& line : lines) filter.WriteLine(spool, vstring(line.c_str()));
    });
}

int WriteRedirectedTable(Table& table) {
    return AppendToTarget([&](OutputFilter& filter, Spool& spool) {
        int rows = 0, columns = 0;
        table.GetUsedExtent(&rows, &columns, kVisibleInWindow);
        TableWriteRequest request;
        request.rowCount = rows;
        request.columnCount = columns;
        request.writeStyleTables = 1;
        filter.WriteTable(spool, table, request);
    });
}

int WriteRedirectedSpool(SpoolViewObject& spool) {
    const OutputRedirection& state = GetOutputRedirection();
    const bool rtf = state.kind == kRedirectRtf;
    return AppendToTarget([&](OutputFilter& filter, Spool& sink) {
        if (rtf) spool.WriteAsRtf(sink, filter);
        else spool.WriteAsText(sink);
    });
}

void EchoRedirectedCommandLine(const vstring& line) {
    const OutputRedirection& state = GetOutputRedirection();
    if (!state.active) return;
    WriteRedirectedLine(line);
}
