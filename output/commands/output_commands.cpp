// OUTPUT and FREEZE, and the writers of redirected output.
#include "output/commands/output_commands.h"

#include <fcntl.h>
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

// The document of one append into a spool: text files take the filter's
// lines; an RTF document that exists is reopened before its final brace
// (or started when it has none) and closed again.
template <typename Body>
void WriteAppend(Spool& spool, bool text, bool exists, Body& body) {
    if (text) {
        std::unique_ptr<OutputFilter> filter(CreateOutputFilter(kFilterText));
        body(*filter, spool);
        return;
    }
    RTFFilter filter;
    if (exists && spool.FindLast("}") >= 0) {
        filter.ReopenDocument(spool);
        spool.WriteChars("\r\n");
    } else {
        filter.WriteDocumentStart(spool);
    }
    body(filter, spool);
    filter.WriteTrailer(spool);
}

// Copies what the file open at source holds into target from its start;
// false when a read or a write fails.
bool CopyWholeFile(int source, int target) {
    char buffer[65536];
    off_t offset = 0;
    for (;;) {
        const ssize_t got = ::pread(source, buffer, sizeof buffer, offset);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
        if (got == 0) return true;
        for (ssize_t done = 0; done < got;) {
            const ssize_t put = ::write(target, buffer + done, static_cast<size_t>(got - done));
            if (put < 0 && errno == EINTR) continue;
            if (put <= 0) return false;
            done += put;
        }
        offset += got;
    }
}

// Every append replaces the file whole: a temporary beside it receives
// what the file holds (nothing when the file is to start afresh), then the
// append, and is renamed over it. Each print is a flush point: at every
// instant the file holds its old contents or those after a complete print,
// never a table cut where a buffer ended, and a kill leaves only a
// temporary that the next replacement removes. The file keeps its
// permissions and owner; a symbolic link is followed to the file it leads
// to. Errors name the file as the user named it.
template <typename Body>
int AppendByReplacement(const std::string& target, const std::string& named, bool text, bool keepOld, Body& body) {
    platform::FileReplacement replacement;
    if (!replacement.Begin(target)) {
        SetErrorWithChars(kErrorFileOpen, "", named.c_str());
        return 0;
    }
    const bool errorBefore = ErrorPending();
    bool written = false;
    {
        DiskSpool spool(::dup(replacement.Descriptor()));
        if (!spool.IsOpen()) {
            SetErrorWithChars(kErrorFileOpen, "", named.c_str());
            return 0;
        }
        if (keepOld) {
            const int old = ::open(target.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
            const bool copied = old >= 0 && CopyWholeFile(old, replacement.Descriptor());
            if (old >= 0) ::close(old);
            if (!copied) {
                SetErrorWithChars(kErrorFileOpen, "", named.c_str());
                return 0;
            }
        }
        spool.SeekFile(0, SEEK_END);
        WriteAppend(spool, text, keepOld, body);
        written = spool.Flush() && (errorBefore || !ErrorPending());
        // An RTF document's new end may be shorter than what it wrote over.
        const long end = spool.Tell();
        struct stat info {};
        if (written && end >= 0 && ::fstat(replacement.Descriptor(), &info) == 0 && end < info.st_size)
            written = ::ftruncate(replacement.Descriptor(), end) == 0;
        if (!written) spool.DropUnwritten();
    }
    if (!written || !replacement.Commit()) {
        replacement.Discard();
        if (!ErrorPending()) SetErrorWithChars(kErrorFileWrite, "", named.c_str());
        return 0;
    }
    return 1;
}

// The file the name leads to, or empty with error 46 when it is not one
// that output can be written to (a folder, a device, a loop of links).
std::string WritableTarget(const std::string& named, bool* exists) {
    const std::string target = platform::FinalLinkTarget(named);
    struct stat info {};
    *exists = !target.empty() && ::stat(target.c_str(), &info) == 0;
    if ((*exists && !S_ISREG(info.st_mode)) || (!*exists && (target.empty() || errno != ENOENT))) {
        SetErrorWithChars(kErrorFileOpen, "", named.c_str());
        return std::string();
    }
    return target;
}

// The body writer of one append to the active text or RTF target. A target
// that is to start afresh (it was emptied when it became the target) drops
// what it held with this first append.
template <typename Body>
int AppendToTarget(Body body) {
    OutputRedirection& state = GetOutputRedirection();
    if (!state.active || (state.kind != kRedirectText && state.kind != kRedirectRtf)) return 0;
    const bool text = state.kind == kRedirectText;
    const std::string named = text ? state.textFile : state.rtfFile;
    bool exists = false;
    const std::string target = WritableTarget(named, &exists);
    if (target.empty()) return 0;
    const bool fresh = state.freshFile == named;
    if (!AppendByReplacement(target, named, text, exists && !fresh, body)) return 0;
    if (fresh) state.freshFile.clear();
    return 1;
}

// A target that was to start afresh and took no output is emptied when it
// stops being the target, by the same replacement.
void SettleFreshTarget() {
    OutputRedirection& state = GetOutputRedirection();
    if (state.freshFile.empty()) return;
    const std::string named = state.freshFile;
    state.freshFile.clear();
    bool exists = false;
    const std::string target = WritableTarget(named, &exists);
    if (target.empty() || !exists) {
        ClearError();
        return;
    }
    platform::FileReplacement replacement;
    if (!replacement.Begin(target) || !replacement.Commit()) replacement.Discard();
}

}  // namespace

OutputRedirection& GetOutputRedirection() {
    static OutputRedirection state;
    return state;
}

bool EmptyRedirectionFile(const std::string& path, const char* ddeFormat) {
    bool exists = false;
    const std::string target = WritableTarget(path, &exists);
    if (!target.empty()) {
        OutputRedirection& state = GetOutputRedirection();
        if (state.freshFile != path) SettleFreshTarget();
        state.freshFile = path;
        return true;
    }
    ClearError();
    return PokeWordDocumentByDde(vstring(path.c_str()), "\\Doc", "", ddeFormat) != 0;
}

void SetOutputCommand(CommandProcessor& processor) {
    vstring name(FirstWord(processor.arguments));
    if (ErrorPending()) return;
    OutputRedirection& state = GetOutputRedirection();
    const int currentKind = state.active ? state.kind : -1;
    if (name.EqualsChars("OFF")) {
        SettleFreshTarget();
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
            state.frozenName = frozen.c_str();
            state.description = std::string("Output(F) = ") + frozen.c_str();
        }
    }
}

int WriteRedirectedLine(const vstring& line) {
    return AppendToTarget([&](OutputFilter& filter, Spool& spool) { filter.WriteLine(spool, line); });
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
