// OUTPUT and FREEZE, and the writers of redirected output.
#include "output/commands/output_commands.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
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
        const FilePromptAccess& prompt = GetFilePromptAccess();
        if (prompt.ShowMsgDialog) {
            const std::string text =
                "The file\n" + path + " already exists.\nWould you like to remove it's current contents?";
            if (prompt.ShowMsgDialog("MSG_QUESTION_YN", text.c_str(), 0) != 6) return;
        }
    }
    if (std::remove(path.c_str()) != 0)
        PokeWordDocumentByDde(vstring(path.c_str()), "\\Doc", "", ddeFormat);
}

int Fail(int code) {
    SetError(code);
    return 0;
}

// The body writer of one append: text files take the filter's lines, RTF
// files are reopened before their final brace (or started) and closed again.
// The append is written into a copy beside the target, which replaces the
// target only once it is whole: a failed append leaves the file as it was.
template <typename Body>
int AppendToTarget(Body body) {
    OutputRedirection& state = GetOutputRedirection();
    if (!state.active || (state.kind != kRedirectText && state.kind != kRedirectRtf)) return 0;
    const std::string& target = state.kind == kRedirectText ? state.textFile : state.rtfFile;
    const bool exists = FileExistsNow(target);
    std::string staged = target + ".XXXXXX";
    const int fd = ::mkstemp(staged.data());
    if (fd < 0) {
        SetErrorWithChars(kErrorFileOpen, "", target.c_str());
        return 0;
    }
    ::fchmod(fd, 0644);
    ::close(fd);
    std::error_code copyError;
    if (exists && !std::filesystem::copy_file(target, staged, std::filesystem::copy_options::overwrite_existing,
                                              copyError)) {
        std::remove(staged.c_str());
        SetErrorWithChars(kErrorFileOpen, "", target.c_str());
        return 0;
    }
    const bool errorBefore = ErrorPending();
    {
        DiskSpool spool(staged.c_str(), "rb+");
        if (!spool.IsOpen()) {
            std::remove(staged.c_str());
            SetErrorWithChars(kErrorFileOpen, "", target.c_str());
            return 0;
        }
        spool.SeekFile(0, SEEK_END);
        if (state.kind == kRedirectText) {
            std::unique_ptr<OutputFilter> filter(CreateOutputFilter(kFilterText));
            body(*filter, spool);
        } else {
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
    }
    if ((!errorBefore && ErrorPending()) || std::rename(staged.c_str(), target.c_str()) != 0) {
        std::remove(staged.c_str());
        if (!ErrorPending()) SetErrorWithChars(kErrorFileWrite, "", target.c_str());
        return 0;
    }
    return 1;
}

}  // namespace

OutputRedirection& GetOutputRedirection() {
    static OutputRedirection state;
    return state;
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
