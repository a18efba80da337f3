// SAVE and WFSAVE write the current workfile to a file, SAVEPAGE and
// PAGESAVE its current page alone, LOAD, WFLOAD and WFOPEN open a file as a
// new workfile, LOADPAGE and PAGELOAD add its pages to the current one. The file argument (name, options,
// default extension ".wf1") is parsed by ParseFileArgument; the file formats
// are the workfile layer's.
#include "command/commands/workfile_file_commands.h"

#include <algorithm>
#include <string>

#include "command/command_processor.h"
#include "command/commands/database_command_access.h"
#include "command/commands/dataset_access.h"
#include "command/commands/url_fetch.h"
#include "core/files/file_types.h"
#include "core/objects/current_page.h"
#include "core/objects/option_list.h"
#include "core/objects/program_objects_access.h"
#include "core/text/command.h"
#include "core/text/current_error.h"
#include "core/text/vstring.h"
#include "workfile/file/workfile_save.h"
#include "workfile/pages/workbook.h"

namespace {

DatasetAccess datasetAccess;
DatabaseCommandAccess databaseCommands;

// The command's options as typed, for the file argument parser, which may
// take some of them out.
void CopyTypedOptions(const CommandProcessor& processor, vstring* options) {
    for (int k = 0; k < CommandProcessor::kMaxOptions; ++k) options[k].Assign(processor.typedOptions[k]);
}

OptionList UpperOptions(const CommandProcessor& processor) {
    OptionList list;
    for (int k = 0; k < CommandProcessor::kMaxOptions; ++k)
        if (!processor.options[k].IsEmpty()) list.Add(processor.options[k].c_str());
    return list;
}

// The name of a workfile from its file: the base name without extension,
// upper case.
std::string WorkfileNameOfPath(const std::string& path) {
    const size_t slash = path.rfind('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0) name.resize(dot);
    for (char& c : name)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return name;
}

bool IsUrl(const std::string& path) {
    std::string head = path.substr(0, 8);
    for (char& c : head)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return head.rfind("http://", 0) == 0 || head.rfind("https://", 0) == 0;
}

// The file name and type of a save command's argument, the object's own
// name when the argument gives none; the argument rewritten with the name
// first, and the options the parser left.
bool ParseSaveArgument(CommandProcessor& processor, const char* defaultName, vstring* name, int* type,
                       vstring* argument, vstring* options) {
    argument->AssignFromChars(processor.typedArguments.c_str());
    CopyTypedOptions(processor, options);
    int format = -1;
    bool qualify = true;
    return ParseFileArgument(*name, type, &qualify, vstring(defaultName), 0, &format, *argument, options);
}

// The argument text of a dataset read or write with the path in front: the
// path quoted when it holds a blank, then the words after the file name.
std::string DatasetText(const std::string& path, const vstring& argument) {
    command reader(argument);
    reader.NextWord();
    const std::string whole = argument.c_str();
    std::string rest = whole.substr(std::min<size_t>(reader.Cursor(), whole.size()));
    const size_t first = rest.find_first_not_of(' ');
    rest = first == std::string::npos ? std::string() : rest.substr(first);
    std::string text = path.find_first_of(" )") != std::string::npos ? "\"" + path + "\"" : path;
    if (!rest.empty()) text += " " + rest;
    return text;
}

void WriteDataset(const std::string& path, const vstring& argument, const vstring* options) {
    if (!datasetAccess.WriteWorkfileToDataset) {
        SetErrorWithChars(kErrorNotAvailableYet, "Saving a foreign dataset", "");
        return;
    }
    datasetAccess.WriteWorkfileToDataset(DatasetText(path, argument).c_str(), options);
}

void ReadDataset(const std::string& path, const vstring& argument, const vstring* options, workbook* book) {
    if (!datasetAccess.ReadDatasetIntoWorkbook) {
        SetErrorWithChars(kErrorNotAvailableYet, "Reading a foreign dataset", "");
        return;
    }
    datasetAccess.ReadDatasetIntoWorkbook(path.empty() && argument.IsEmpty() ? "" : DatasetText(path, argument).c_str(),
                                          options, book);
}

// SAVE, WFSAVE: the current workfile into the file of the argument, with
// the series storage options "1" (single precision), "2" (double) and "C"
// (compressed), and "mode=create", which in a program refuses to replace
// an existing file (error 8).
void SaveWorkfileCommand(CommandProcessor& processor) {
    if (ErrorPending() || CheckWorkfileAvailable(1)) return;
    workbook* book = GetCurrentWorkbook();
    vstring name, argument;
    vstring options[CommandProcessor::kMaxOptions];
    int type = 0;
    if (!ParseSaveArgument(processor, book->GetNameChars(), &name, &type, &argument, options)) return;
    const OptionList list = UpperOptions(processor);
    const std::string path = name.c_str();
    if (type == kFileDataset) {
        WriteDataset(path, argument, options);
        RepaintStaleObjectWindows();
        return;
    }
    if (!SaveWorkfileAs(book, path, type, &list, true)) return;
    // The workfile is now the file's: it takes the file's name.
    if (type == kFileWorkfile || type == kFileWorkfileNew) {
        book->SetWorkfileName(WorkfileNameOfPath(path).c_str());
        book->SetFilePath(path);
    }
    RepaintStaleObjectWindows();
}

// SAVEPAGE, PAGESAVE: the current page alone into the file of the
// argument, with the options of WFSAVE; the workfile keeps its name.
void SavePageCommand(CommandProcessor& processor) {
    if (ErrorPending() || CheckWorkfileAvailable(1)) return;
    workbook* book = GetCurrentWorkbook();
    workfile* page = book->ActivePage();
    vstring name, argument;
    vstring options[CommandProcessor::kMaxOptions];
    int type = 0;
    if (!ParseSaveArgument(processor, page->GetNameChars(), &name, &type, &argument, options)) return;
    if (type == kFileDataset) {
        WriteDataset(name.c_str(), argument, options);
        return;
    }
    const OptionList list = UpperOptions(processor);
    SaveWorkfileAs(book, name.c_str(), type, &list, true, page);
}

// LOAD, WFLOAD, WFOPEN: the file of the argument as a new workfile, which
// becomes current; LOADPAGE, PAGELOAD: its pages added to the current
// workfile. "NOHISTORY" keeps the file out of the recent-file list.
void OpenWorkfileCommand(CommandProcessor& processor) {
    if (ErrorPending()) return;
    const bool intoCurrent = processor.IsKeyword("PAGELOAD") || processor.IsKeyword("LOADPAGE");
    if (intoCurrent && CheckWorkfileAvailable(0)) return;
    const bool history = !processor.HasOption("NOHISTORY");
    vstring argument(processor.typedArguments.c_str());
    vstring options[CommandProcessor::kMaxOptions];
    CopyTypedOptions(processor, options);
    vstring name;
    int type = 0, format = -1;
    bool qualify = true;
    if (!ParseFileArgument(name, &type, &qualify, vstring(""), kFileCommandOpenWorkfile, &format, argument, options))
        return;
    std::string path = name.c_str();
    // A workfile on the web is fetched into a fresh temporary folder first
    // and read from there; the copy goes when the command ends.
    DownloadedUrlFile downloaded;
    if (IsUrl(path)) {
        if (!downloaded.Fetch(path)) return;
        path = downloaded.Path();
    }
    switch (type) {
        case kFileBrenholtWorkfile: case kFileWorkfile: case kFileBrenholtMac: case kFileWorkfileNew:
            if (intoCurrent) LoadIntoWorkbook(GetCurrentWorkbook(), path, type, history);
            else OpenWorkfileFile(path, type, history);
            // A partial load is said at once; the workfile stays open with
            // what could be read, and a program goes on with it.
            if (ErrorCode() == kErrorPartialLoad) ShowError();
            break;
        case kFileRats: case kFileTrl: case kFileAremosTsd: case kFileTsp: case kFileGiveWin: {
            const DatabaseCommandAccess& databases = GetDatabaseCommandAccess();
            if (!databases.FetchDatabaseIntoWorkfile) {
                SetErrorWithChars(kErrorNotAvailableYet, "Reading a foreign database as a workfile", "");
                break;
            }
            const std::string workfileName = processor.GetOptionValue("WF").c_str();
            databases.FetchDatabaseIntoWorkfile(path.c_str(), type, workfileName.c_str(),
                                                intoCurrent ? GetCurrentWorkbook() : nullptr);
            break;
        }
        case kFileDataset: case kFileOdbc:
            ReadDataset(path, argument, options, intoCurrent ? GetCurrentWorkbook() : nullptr);
            break;
        default:
            SetErrorWithChars(kErrorNotAvailableYet, "Reading a foreign dataset", "");
            break;
    }
    RepaintStaleObjectWindows();
}

// OPEN: a file by its kind: a workfile or a foreign dataset opens as
// WFOPEN opens it, a program in its window, a database as DBOPEN opens it.
void OpenFileCommand(CommandProcessor& processor) {
    if (ErrorPending()) return;
    const bool history = !processor.HasOption("NOHISTORY");
    vstring argument(processor.typedArguments.c_str());
    vstring options[CommandProcessor::kMaxOptions];
    CopyTypedOptions(processor, options);
    vstring name;
    int type = 0, format = -1;
    bool qualify = true;
    if (!ParseFileArgument(name, &type, &qualify, vstring(""), kFileCommandOpen, &format, argument, options)) return;
    std::string path = name.c_str();
    DownloadedUrlFile downloaded;
    if (type == kFileDataset && IsUrl(path)) {
        if (!downloaded.Fetch(path)) return;
        path = downloaded.Path();
    }
    switch (type) {
        case kFileBrenholtWorkfile: case kFileWorkfile: case kFileBrenholtMac: case kFileWorkfileNew:
            OpenWorkfileFile(path, type, history);
            if (ErrorCode() == kErrorPartialLoad) ShowError();
            break;
        case kFileDataset: case kFileOdbc:
            ReadDataset(path, argument, options, nullptr);
            break;
        case kFileProgram:
            // A program file opens in a program window; RUN and INCLUDE read
            // program files directly.
            if (GetObjectWindowAccess().OpenProgramWindow) GetObjectWindowAccess().OpenProgramWindow(path.c_str());
            else SetErrorWithChars(kErrorNotAvailableYet, "Opening a program in a window", "");
            break;
        case kFileNativeDatabase: case kFileRats: case kFileTrl: case kFileAremosTsd: case kFileTsp:
        case kFileGiveWin: case kFileForeignDatabase:
            // The path becomes the argument text of the database open
            // command.
            if (!databaseCommands.OpenDatabaseFile) {
                SetErrorWithChars(kErrorNotAvailableYet, "Opening a database", "");
                break;
            }
            processor.typedArguments.AssignFromChars(
                path.find_first_of(" )") != std::string::npos ? ("\"" + path + "\"").c_str() : path.c_str());
            databaseCommands.OpenDatabaseFile(processor);
            break;
        default:
            SetErrorWithChars(kErrorNotAvailableYet, "Reading a foreign dataset", "");
            break;
    }
    RepaintStaleObjectWindows();
}

}  // namespace

void RegisterDatasetAccess(const DatasetAccess& access) { datasetAccess = access; }
void RegisterDatabaseCommandAccess(const DatabaseCommandAccess& access) { databaseCommands = access; }
const DatabaseCommandAccess& GetDatabaseCommandAccess() { return databaseCommands; }
const DatasetAccess& GetDatasetAccess() { return datasetAccess; }

void RegisterWorkfileFileCommands() {
    RegisterCommandHandler(kHandlerSaveWorkfile, SaveWorkfileCommand);
    RegisterCommandHandler(kHandlerOpenWorkfile, OpenWorkfileCommand);
    RegisterCommandHandler(kHandlerSavePage, SavePageCommand);
    RegisterCommandHandler(kHandlerLoadPage, OpenWorkfileCommand);
    RegisterCommandHandler(kHandlerOpen, OpenFileCommand);
}
