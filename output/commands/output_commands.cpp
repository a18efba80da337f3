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
#include "output/commands/redirected_file.h"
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

// The file that redirected output goes to, open from its first print until
// output to it ends.
struct RedirectedTarget {
    std::string named;        // the path as the redirection names it; empty: none
    bool replaceOld = false;  // what the file holds goes at its first print, or when output to it ends
    bool text = true;
    RedirectedFile writer;
    off_t brace = -1;  // an RTF document's final brace, which the next print writes over
};

RedirectedTarget& CurrentFile() {
    static RedirectedTarget file;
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

// The place of an RTF document's final brace in the file, -1 when it has
// none; -2 with error 998 when the file cannot be read.
off_t FinalBrace(int fd) {
    DiskSpool spool(::dup(fd));
    const bool errorBefore = ErrorPending();
    const long at = spool.FindLast("}");
    if (!errorBefore && ErrorPending()) return -2;
    return at;
}

// Ends output to the current file: the writer puts the whole output in
// place and removes its temporaries; a file whose contents were to go and
// that no print reached is emptied the same way (it holds its old contents
// or nothing at every instant).
void CloseRedirectedFile() {
    RedirectedTarget& file = CurrentFile();
    if (file.writer.IsOpen()) {
        file.writer.Finish();
    } else if (file.replaceOld && !file.named.empty()) {
        if (file.writer.Open(file.named, false)) file.writer.Finish();
    }
    file.named.clear();
    file.replaceOld = false;
    file.text = true;
    file.brace = -1;
}

// Makes path the current file, ending output to another one first.
RedirectedTarget& SelectRedirectedFile(const std::string& path) {
    if (CurrentFile().named != path) {
        CloseRedirectedFile();
        CurrentFile().named = path;
    }
    return CurrentFile();
}

// One print to the active text or RTF target, the file the name leads to (a
// symbolic link is followed to its file). The print is staged, then flushed
// at once, so that the file holds whole prints at every instant.
template <typename Body>
int AppendToTarget(Body body) {
    OutputRedirection& state = GetOutputRedirection();
    if (!state.active || (state.kind != kRedirectText && state.kind != kRedirectRtf)) return 0;
    const bool text = state.kind == kRedirectText;
    const std::string& named = text ? state.textFile : state.rtfFile;
    if (CurrentFile().named == named && CurrentFile().writer.IsOpen() && CurrentFile().text != text)
        CloseRedirectedFile();
    RedirectedTarget& file = SelectRedirectedFile(named);
    file.text = text;
    // The file must still be the one this output made: after someone
    // removed, replaced or wrote to it, output goes on after what the name
    // holds now, as to a file named afresh.
    if (file.writer.IsOpen() && !file.writer.TargetUnchanged()) file.writer.Discard();
    if (!file.writer.IsOpen()) {
        const bool keepOld = !file.replaceOld;
        if (!file.writer.Open(file.named, keepOld)) return 0;
        file.brace = -1;
        if (!text && keepOld) {
            file.brace = FinalBrace(file.writer.ReadDescriptor());
            if (file.brace == -2) {
                file.writer.Discard();
                return 0;
            }
        }
    }
    const bool reopen = !text && file.brace >= 0;
    const std::string bytes = RenderPrint(text, reopen, body);
    const off_t start = reopen ? file.brace : file.writer.End();
    if ((bytes.empty() && ErrorPending()) || !file.writer.Stage(bytes, start) || !file.writer.Flush()) {
        // The file holds what it held before the print, and no temporary
        // stays beside it; the next print starts from the file afresh.
        file.writer.Discard();
        return 0;
    }
    file.replaceOld = false;
    file.brace = text ? -1 : start + static_cast<off_t>(bytes.rfind('}'));
    return 1;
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
            // What a writer of this file that was killed left beside it goes.
            const std::string linked = platform::FinalLinkTarget(path);
            if (!linked.empty()) platform::RemoveStaleTemporaries(linked);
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
