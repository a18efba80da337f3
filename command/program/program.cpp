// The program object, the list of open programs, loading and saving in
// either form, and the run.
#include "command/program/program.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "command/command_processor.h"
#include "command/program/encrypted_program.h"
#include "command/program/program_executor.h"
#include "command/program_lines.h"
#include "core/files/save_replacement.h"
#include "core/text/current_error.h"
#include "platform/folders.h"

namespace {

std::vector<Program*>& OpenPrograms() {
    static std::vector<Program*> programs;
    return programs;
}

vstring& ProgramDirectory() {
    static vstring directory;
    return directory;
}

bool HasPrintable(const char* text) {
    for (const char* c = text; *c; ++c)
        if (static_cast<unsigned char>(*c) > ' ') return true;
    return false;
}

// The path as it was opened: a relative name is taken from the process's
// folder, so @RUNPATH and the program's own includes still find their files
// once the working folder is another.
vstring OpenedPath(const vstring& path) {
    if (path.IsEmpty() || path.c_str()[0] == '/') return path;
    std::string buffer(4096, '\0');
    if (!::getcwd(buffer.data(), buffer.size())) return path;
    std::string absolute(buffer.c_str());
    absolute += "/";
    absolute += path.c_str();
    return vstring(absolute.c_str());
}

vstring DirectoryOf(const vstring& path) {
    std::string text(path.c_str());
    size_t slash = text.find_last_of('/');
    if (slash == std::string::npos) return vstring("");
    return vstring(text.substr(0, slash == 0 ? 1 : slash).c_str());
}

bool HasExtension(const vstring& name) {
    std::string text(name.c_str());
    size_t slash = text.find_last_of('/');
    size_t dot = text.find_last_of('.');
    return dot != std::string::npos && (slash == std::string::npos || dot > slash);
}

vstring InDirectory(const vstring& name, const vstring& directory) {
    if (directory.IsEmpty() || (name.Length() > 0 && name[0] == '/')) return name;
    vstring path(directory);
    if (path[path.Length() - 1] != '/') path.AppendChar('/');
    path.Append(name);
    return path;
}

vstring WithExtension(const vstring& name) {
    vstring path(name);
    if (!HasExtension(path)) path.AppendChars(".prg");
    return path;
}

}  // namespace

Program::Program() { OpenPrograms().push_back(this); }

Program::~Program() {
    auto& programs = OpenPrograms();
    programs.erase(std::remove(programs.begin(), programs.end(), this), programs.end());
}

Program* Program::FindOpen(const vstring& path) {
    for (Program* program : OpenPrograms())
        if (program->FilePath().Equals(OpenedPath(path))) return program;
    return nullptr;
}

bool Program::Load(const vstring& path) {
    if (ErrorPending()) return false;
    // A file larger than the memory left fails with error 4.
    try {
        return ReadProgramFile(path);
    } catch (const std::bad_alloc&) {
        SetText("");
        ClearError();
        SetError(kErrorOutOfMemory);
        return false;
    }
}

bool Program::ReadProgramFile(const vstring& path) {
    std::string bytes;
    if (!platform::ReadWholeFile(path.c_str(), &bytes)) {
        SetText("");
        SetErrorWithText(kErrorFileNotFound, path, EmptyVString());
        return false;
    }
    filePath_ = OpenedPath(path);
    std::string text;
    if (IsEncryptedProgramFile(bytes)) {
        MarkEncrypted();
        if (!DecodeEncryptedProgram(bytes, &text)) {
            SetText("");
            SetError(kErrorInvalidChecksum);
            return false;
        }
    } else {
        text.swap(bytes);
    }
    // The text is kept as characters up to a NUL: one inside it would end
    // the program there without a word.
    if (const int line = LineOfNulByte(text)) {
        SetText("");
        SetErrorWithText(kErrorNulByte, path, vstring(std::to_string(line).c_str()));
        return false;
    }
    SetText(text.c_str());
    return true;
}

bool Program::Save(const vstring& path) {
    if (ErrorPending()) return false;
    std::string text(Text(), Length());
    std::string bytes = encrypted_ ? EncodeEncryptedProgram(text, DrawEncryptionKey()) : text;
    // The shared replacement keeps the file's permissions and links, and
    // its temporary cannot be planted.
    SaveReplacement replacement;
    if (!replacement.Begin(std::string(path.c_str()))) return false;
    int fd = replacement.Descriptor();
    bool ok = true;
    size_t written = 0;
    while (ok && written < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n <= 0) ok = false;
        else written += static_cast<size_t>(n);
    }
    if (!ok) {
        replacement.Discard();
        SetErrorWithText(kErrorFileWrite, path, EmptyVString());
        return false;
    }
    if (!replacement.Commit(false)) return false;
    filePath_ = path;
    return true;
}

int Program::Run(const vstring& arguments) {
    CommandProcessor& processor = TheCommandProcessor();
    ProgramExecutor* head = HeadExecutor();
    if (head && head->RunsProgram() && processor.programRunning) {
        // The running program's executor takes this program in its place.
        head->Reset();
        SetProgramDirectory(DirectoryOf(filePath_));
        head->SetArguments(arguments);
        head->Prepare(*this);
        return ErrorPending() ? 1 : 0;
    }
    ProgramExecutor executor(filePath_.c_str());
    // A run starts afresh after an earlier one ended on EXIT or a shown
    // error.
    SetProgramHaltCode(0);
    processor.programRunning = 1;
    SetProgramDirectory(DirectoryOf(filePath_));
    CurrentError().context.Clear();
    int errors = 0;
    if (HasPrintable(Text())) {
        executor.SetArguments(arguments);
        if (!ErrorPending() && executor.Prepare(*this)) {
            executor.Run();
            errors = executor.ErrorCount();
        } else {
            errors = 1;
        }
    }
    ClearPrintOnFlag();
    processor.programRunning = 0;
    SetProgramDirectory(vstring(""));
    if (ErrorPending()) {
        ++errors;
        ShowError();
    }
    ErrorLog::Reset();
    CurrentError().context.Clear();
    return errors > 0 ? 1 : 0;
}

Program* FindOrLoadProgram(const vstring& name, const vstring& directory) {
    if (Program* open = Program::FindOpen(name)) return open;
    if (Program* open = Program::FindOpen(WithExtension(name))) return open;
    vstring path = WithExtension(InDirectory(name, directory));
    if (Program* open = Program::FindOpen(path)) return open;
    auto* program = new Program();
    if (!program->Load(path)) {
        delete program;
        // A missing file is named as the program wrote it, wherever the
        // program itself lives.
        if (ErrorCode() == kErrorFileNotFound) {
            ClearError();
            SetErrorWithText(kErrorFileNotFound, WithExtension(name), EmptyVString());
        }
        return nullptr;
    }
    program->SetLoadedHere(true);
    return program;
}

void SetProgramDirectory(const vstring& directory) { ProgramDirectory() = directory; }
const vstring& GetProgramDirectory() { return ProgramDirectory(); }
