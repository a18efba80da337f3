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

// The first append to a target that does not exist yet makes it through
// the one file replacement: the file (the target of a dangling link, when
// the name is one) appears whole or not at all, with 0666 less the umask.
// Errors name the file as the user named it.
template <typename Body>
int AppendToNewTarget(const std::string& target, const std::string& named, bool text, Body& body) {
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
        WriteAppend(spool, text, false, body);
        written = spool.Flush() && (errorBefore || !ErrorPending());
    }
    if (!written || !replacement.Commit()) {
        replacement.Discard();
        if (!ErrorPending()) SetErrorWithChars(kErrorFileWrite, "", named.c_str());
        return 0;
    }
    return 1;
}

// Every later append writes into the file itself, after what it holds (an
// RTF document from its final brace on), so that a print costs what it
// writes and the file keeps its permissions, owner, links and every other
// name it has. An append that fails is taken back: the file is cut to its
// old length and an RTF document's old end is put back.
template <typename Body>
int AppendInPlace(const std::string& target, const std::string& named, bool text, Body& body) {
    const int fd = ::open(target.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    struct stat info {};
    if (fd < 0 || ::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        if (fd >= 0) ::close(fd);
        SetErrorWithChars(kErrorFileOpen, "", named.c_str());
        return 0;
    }
    const off_t oldSize = info.st_size;
    const bool errorBefore = ErrorPending();
    DiskSpool spool(fd);
    if (!spool.IsOpen()) {
        SetErrorWithChars(kErrorFileOpen, "", named.c_str());
        return 0;
    }
    // Where the append begins, and for an RTF document the bytes from its
    // final brace to the end, which the append writes over.
    off_t start = oldSize;
    std::string oldEnd;
    if (!text) {
        const long brace = spool.FindLast("}");
        if (!errorBefore && ErrorPending()) return 0;
        if (brace >= 0) {
            start = brace;
            oldEnd.resize(static_cast<size_t>(oldSize - brace));
            if (::pread(fd, oldEnd.data(), oldEnd.size(), brace) != static_cast<ssize_t>(oldEnd.size())) {
                SetErrorWithChars(kErrorFileWrite, "", named.c_str());
                return 0;
            }
        }
    }
    spool.SeekFile(0, SEEK_END);
    WriteAppend(spool, text, true, body);
    bool written = spool.Flush() && (errorBefore || !ErrorPending());
    // An RTF document's new end may be shorter than what it wrote over.
    const long end = spool.Tell();
    if (written && end >= 0 && end < oldSize) written = ::ftruncate(fd, end) == 0;
    if (written) return 1;
    // What the stream still buffers could not be written: it is dropped,
    // so that closing the stream does not write it after the taking back.
    spool.DropUnwritten();
    if (::ftruncate(fd, start) == 0 && !oldEnd.empty() &&
        ::pwrite(fd, oldEnd.data(), oldEnd.size(), start) == static_cast<ssize_t>(oldEnd.size()))
        (void)::ftruncate(fd, oldSize);
    if (!ErrorPending()) SetErrorWithChars(kErrorFileWrite, "", named.c_str());
    return 0;
}

// The body writer of one append to the active text or RTF target, which is
// written where the name leads (a symbolic link is followed to its file).
template <typename Body>
int AppendToTarget(Body body) {
    OutputRedirection& state = GetOutputRedirection();
    if (!state.active || (state.kind != kRedirectText && state.kind != kRedirectRtf)) return 0;
    const bool text = state.kind == kRedirectText;
    const std::string& named = text ? state.textFile : state.rtfFile;
    const std::string target = platform::FinalLinkTarget(named);
    struct stat info {};
    const bool exists = !target.empty() && ::stat(target.c_str(), &info) == 0;
    if (!exists && (target.empty() || errno != ENOENT)) {
        SetErrorWithChars(kErrorFileOpen, "", named.c_str());
        return 0;
    }
    return exists ? AppendInPlace(target, named, text, body) : AppendToNewTarget(target, named, text, body);
}

}  // namespace

OutputRedirection& GetOutputRedirection() {
    static OutputRedirection state;
    return state;
}

bool EmptyRedirectionFile(const std::string& path, const char* ddeFormat) {
    const std::string target = platform::FinalLinkTarget(path);
    const int fd = target.empty() ? -1 : ::open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    struct stat info {};
    bool emptied = fd >= 0 && ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && ::ftruncate(fd, 0) == 0;
    if (fd >= 0) ::close(fd);
    if (!emptied) emptied = PokeWordDocumentByDde(vstring(path.c_str()), "\\Doc", "", ddeFormat) != 0;
    return emptied;
}

void SetOutputCommand(CommandProcessor& processor) {
    vstring name(FirstWord(processor.arguments));
    if (ErrorPending()) return;
    OutputRedirection& state = GetOutputRedirection();
    const int currentKind = state.active ? state.kind : -1;
    if (name.EqualsChars("OFF")) {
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
