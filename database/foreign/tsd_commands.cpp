// TSDSAVE, TSDSTORE, TSDLOAD and TSDFETCH: writing page series to TSD
// files, reading a whole file into a new workfile, and fetching a file's
// series into the current page through helper pages, so that clashes and
// frequency conversion follow the rules of FETCH.
#include "database/foreign/tsd_commands.h"

#include <set>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "command/command_processor.h"
#include "command/commands/command_dialog_records.h"
#include "core/files/file_prompt_access.h"
#include "core/objects/current_page.h"
#include "core/lists/object_list.h"
#include "core/objects/type_codes.h"
#include "core/text/current_error.h"
#include "core/text/command.h"
#include "core/text/text_case.h"
#include "core/text/vstring.h"
#include "data/groups/series_list.h"
#include "data/series/series.h"
#include "database/database_dialog_records.h"
#include "database/foreign/tsd_file.h"
#include "database/store_fetch.h"
#include "workfile/pages/helper_wf.h"
#include "workfile/pages/workbook.h"
#include "workfile/pages/workfile.h"

namespace {

// Moves series between workfile pages and TSD files. Each command first settles its path through
// the helpers here, where an empty path means stop, with or without an error set. Saving and
// storing write from the active page; loading scans the whole file before it builds a workbook;
// fetching gives each block a helper page of its own and hands it to the fetch machinery, whose
// shared context carries the conversion and the clash answers. Errors travel through the pending
// error, so loops and later steps test it instead of return values.
bool Exists(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0;
}

// The path with ".TSD" completed; for reading, a file whose extension is
// written in lower case is taken when the upper-case one is absent.
std::string CompleteTsdPath(const std::string& typed, bool reading) {
    vstring path(typed.c_str());
    std::string completed = path.CompleteFilePath(".TSD").c_str();
    // Typing gdp completes to gdp.TSD; if that is absent and gdp.tsd exists, the latter is
    // returned. When neither exists the upper-case path goes back, and opening it is left to fail
    // in the caller.
    if (reading && !Exists(completed) && completed.size() > 4 &&
        UpperAscii(completed.substr(completed.size() - 4)) == ".TSD") {
        const std::string lower = completed.substr(0, completed.size() - 4) + ".tsd";
        if (Exists(lower)) return lower;
    }
    return completed;
}

// The file of the command: its first word, or interactively the file
// dialog; empty (quietly) when the dialog is cancelled or unavailable.
std::string FileArgument(CommandProcessor& processor, bool reading) {
    const std::vector<std::string> words = TypedWords(processor);
    std::string name = words.empty() ? std::string() : words[0];
    // The length test keeps a lone quote from being cut as a pair. A typed "" becomes empty and is
    // treated like a missing name.
    if (name.size() >= 2 && name.front() == '"' && name.back() == '"') name = name.substr(1, name.size() - 2);
    if (name.empty()) {
        // A running program cannot be asked, so a missing name is an error there; a cancelled
        // dialog returns empty with no error.
        if (processor.programRunning) {
            SetErrorWithChars(kErrorFileOpen, "", "- no file name");
            return std::string();
        }
        char chosen[1024] = "";
        int kind = 0;
        const int code = reading ? kFilePromptOpenAnyFile : kFilePromptSaveAnyFile;
        if (!PromptForFile(code, "*.tsd", 0, chosen, sizeof chosen, &kind) || !chosen[0])
            return std::string();
        name = chosen;
    }
    return CompleteTsdPath(name, reading);
}

// The slash stays on the result so that a file name can be appended directly: data/gdp gives
// data/, and a bare gdp gives an empty string, which leaves the name without a folder.
std::string DirectoryOf(const std::string& word) {
    const size_t slash = word.find_last_of("/\\");
    return slash == std::string::npos ? std::string() : word.substr(0, slash + 1);
}

// The file name of one member when each goes to a file of its own.
std::string MemberFileName(const std::string& directory, const std::string& member) {
    // Names over 24 characters are cut to exactly 24: the first 12, a dash and the last 11, so
    // that both ends of a 30-character name remain visible.
    std::string name = member.size() > 24 ? member.substr(0, 12) + "-" + member.substr(member.size() - 11) : member;
    return CompleteTsdPath(directory + UpperAscii(name), false);
}

}  // namespace

void SaveTsd(CommandProcessor& processor) {
    if (ErrorPending() || CheckWorkfileAvailable(1)) return;
    const std::string path = FileArgument(processor, false);
    if (path.empty() || ErrorPending()) return;
    workfile* page = ActivePageOf(GetCurrentWorkfile());
    TsdWriter file;
    if (!file.Open(path)) return;
    WriteTsdAllSeries(file, page);
    // An error stops the writing; what was written before it stays.
    SavedError kept;
    file.Close();
}

void StoreTsd(CommandProcessor& processor) {
    if (ErrorPending() || CheckWorkfileAvailable(1)) return;
    workfile* page = ActivePageOf(GetCurrentWorkfile());
    std::string oneFile;
    bool toOneFile = false;
    if (processor.OptionCount() > 0) {
        const std::string option = processor.typedOptions[0].c_str();
        // Just the first letter is checked, so F=out and File=out mean the same; the file name is
        // whatever follows the first equals sign. F alone, or F= with nothing after it, is refused
        // below.
        if (option.empty() || (option[0] != 'F' && option[0] != 'f')) {
            SetErrorWithChars(kErrorInvalidArgument, option.c_str(), "");
            return;
        }
        const size_t equals = option.find('=');
        oneFile = equals == std::string::npos ? std::string() : option.substr(equals + 1);
        if (oneFile.empty()) {
            SetErrorWithChars(kErrorFileOpen, "", "- no file name");
            return;
        }
        toOneFile = true;
    }
    std::vector<std::string> words = TypedWords(processor);
    if (words.empty()) {
        if (processor.programRunning || !HasDialog("SeriesList")) {
            SetError(kErrorIllegalVariableList);
            return;
        }
        // The list starts with the page's series, as many as the dialog
        // shows.
        ArgumentsRecord asked;
        asked.limit = 24576;
        vstring& list = asked.text;
        int listed = 0;
        for (int k = 0; page->objects && k < page->objects->Count() && listed < 150; ++k) {
            auto* member = dynamic_cast<series*>(page->objects->At(k));
            const char* name = member ? member->GetNameChars() : "";
            // Objects that are not series, unnamed ones, names that begin with & and the constant
            // series are left out, and they do not count towards the 150.
            if (!member || !name[0] || name[0] == '&' || std::string(name) == kConstantSeriesName) continue;
            list.AppendChars(name);
            list.AppendChar(' ');
            ++listed;
        }
        if (RunDialog("SeriesList", asked) != kDialogOk) return;
        command typed(list);
        typed.ResetCursor();
        while (!typed.AtEnd()) {
            const std::string word = typed.NextWord().c_str();
            if (word.empty()) break;
            words.push_back(word);
        }
        // An accepted but blank list ends the command quietly, unlike the missing list in a
        // program.
        if (words.empty()) return;
    }
    series_list members(30);
    for (const std::string& word : words) {
        vstring typed(word.c_str());
        // The folder is taken off for the lookup because it is no part of a series name; words
        // keeps the full text, from which the folder of the output file is read later.
        const std::string base = typed.TakeBaseName().c_str();
        members.AddItems(UpperAscii(base).c_str(), false, true, 0, true, nullptr);
        if (ErrorPending()) return;
    }
    std::string single;
    // With one common file there is no name to confirm per member, and a program cannot be asked,
    // so both cases write without the dialog.
    bool askEach = !processor.programRunning && !toOneFile;
    for (int k = 0; k < members.Count() && !ErrorPending(); ++k) {
        series* member = members.GetMemberSeries(k);
        if (!member) continue;
        if (toOneFile) {
            // Every member goes into the same text, which is written once after the loop. An error
            // in any member therefore leaves the common file untouched, whereas separate files
            // written before an error remain.
            WriteTsd(single, member, page);
            continue;
        }
        const std::string written = UpperAscii(members.GetMemberName(k).c_str());
        const std::string directory = k < static_cast<int>(words.size()) ? DirectoryOf(words[static_cast<size_t>(k)]) : "";
        std::string fileName = MemberFileName(directory, written);
        if (askEach) {
            if (!HasDialog("DB_StoreDB")) {
                SetErrorWithChars(kErrorNotAvailableYet, "The DB_StoreDB dialog", "");
                return;
            }
            if (fileName.size() > 127) fileName.resize(127);
            StoreTsdFileRecord asked;
            asked.memberName = written;
            asked.fileName = fileName;
            // The button that ended the dialog: 6 Yes, 160 All, 7 No, 2 Cancel.
            const int answer = RunDialog("DB_StoreDB", asked);
            // Cancel ends the command but keeps the files already written; No passes over this
            // member alone. All still uses the name edited here and stops the questions from the
            // next member on.
            if (answer == 2) return;
            fileName = asked.fileName;
            if (answer == 7) continue;
            if (answer == 160) askEach = false;
            // The name is upper-cased, its folder kept as typed: folders
            // are told apart by case here.
            const std::string folder = DirectoryOf(fileName);
            vstring edited((folder + UpperAscii(fileName.substr(folder.size()))).c_str());
            // The extension is removed before completion so that the result ends in .TSD whatever
            // was typed: data/gdp.txt becomes data/GDP.TXT, then data/GDP, then data/GDP.TSD.
            fileName = CompleteTsdPath(edited.StripExtension().c_str(), false);
        }
        std::string text;
        if (WriteTsd(text, member, page)) WriteTsdText(fileName, text);
    }
    if (toOneFile && !ErrorPending()) WriteTsdText(CompleteTsdPath(oneFile, false), single);
}

void LoadTsd(CommandProcessor& processor) {
    if (ErrorPending()) return;
    const std::string path = FileArgument(processor, true);
    if (path.empty() || ErrorPending()) return;
    LoadTsdFile(path);
}

workbook* LoadTsdFile(const std::string& path) {
    if (ErrorPending() || !CanOpenAnotherWorkbook()) return nullptr;
    TsdReader file;
    if (!file.Open(path)) return nullptr;
    TsdFileScan scan;
    // The scan comes before anything is created, so an unreadable or empty file leaves the current
    // workfile alone. It also supplies the single frequency, start and length that the whole page
    // is built with.
    if (!scan.Scan(file, false)) return nullptr;
    if (scan.blocks == 0) {
        SetErrorWithChars(kErrorUnexpectedEnd, path.c_str(), "");
        return nullptr;
    }
    workfile* saved = GetCurrentWorkfile();
    auto* book = new workbook();
    SetCurrentWorkfile(book);
    auto* page = new workfile;
    if (page->InitPageAtDate(scan.frequency, scan.first, scan.observations)) {
        for (int k = 0; k < scan.blocks && !ErrorPending(); ++k) {
            ReadTsdSeries(file, page);
            SkipTrailingBlankLines(file);
        }
    }
    if (ErrorPending()) {
        // Nothing of a failed load stays behind.
        SavedError keep;
        // The page joins the book only after a successful load, so it has to be deleted
        // separately. The earlier workfile is made current before the book goes, so that the
        // current one is never a deleted object.
        delete page;
        SetCurrentWorkfile(saved);
        delete book;
        return nullptr;
    }
    page->changed = 0;
    book->AddPage(page);
    vstring stem(path.c_str());
    book->SetWorkfileName(UpperAscii(stem.TakeBaseName().c_str()).c_str());
    RegisterWorkbook(book);
    SetCurrentWorkfile(book);
    return book;
}

void FetchTsd(CommandProcessor& processor) {
    if (ErrorPending() || CheckWorkfileAvailable(1)) return;
    const int conversion = GetConversionOption(processor);
    if (conversion < 0) return;
    const std::string path = FileArgument(processor, true);
    if (path.empty() || ErrorPending()) return;
    FetchTsdFile(path, conversion);
}

void FetchTsdFile(const std::string& path, int conversion) {
    if (ErrorPending()) return;
    FetchContext& context = TheFetchContext();
    // The context is shared between fetches, so it is cleared before this one sets its conversion.
    context.Reset();
    context.conversion = conversion;
    TsdReader file;
    TsdFileScan scan;
    std::string skipped;
    if (file.Open(path) && scan.Scan(file, true)) {
        std::set<std::string> taken;
        for (int k = 0; k < scan.blocks && !ErrorPending() && context.clashAnswer != kClashCancelAll; ++k) {
            const size_t blockStart = file.Position();
            TsdHeader header;
            if (!header.Read(file)) break;
            // The header is read ahead only to size the helper page; ReadTsdSeries needs the block
            // from its beginning, hence the step back.
            file.Seek(blockStart);
            const int count = TsdPeriodCount(header.frequency, header.first, header.last);
            // A header whose dates give no periods still gets a page of one observation.
            auto* helper = new HelperWF(header.frequency, header.first, count > 0 ? count : 1);
            series* made = helper->Valid() ? ReadTsdSeries(file, helper) : nullptr;
            if (!made) {
                // A helper that yields no series is freed here and ends the fetch; one passed to
                // AddHelperObjects is not touched again.
                delete helper;
                break;
            }
            SkipTrailingBlankLines(file);
            std::string destination = made->GetNameChars();
            if (!taken.insert(destination).second) {
                // Two blocks whose names agree in their 16 characters: the
                // second is not written over the first.
                int counter = 0;
                destination = ActivePageOf(GetCurrentWorkfile())->MakeFreeName(destination.c_str(), &counter).c_str();
                taken.insert(destination);
            }
            AddHelperObjects(helper, destination);
            // This error concerns one series only, so its name is noted and the error cleared to
            // let the loop go on. Any other error stays pending and stops it.
            if (ErrorCode() == kErrorWrongFrequencyInFile) {
                skipped += destination + " ";
                ClearError();
            }
        }
    }
    if (workfile* page = ActivePageOf(GetCurrentWorkfile())) page->changed = 1;
    // The clash answer is put back so that a cancel or a blanket answer does not outlast this
    // fetch.
    context.clashAnswer = kClashNo;
    if (!ErrorPending()) context.ReportNotFound();
    // Only one error can be reported, so series skipped for their frequency are named only when
    // nothing else, including the not-found report, has set one.
    if (!ErrorPending() && !skipped.empty()) SetErrorWithChars(kErrorInvalidFrequency, "", skipped.c_str());
    RepaintWindows();
}
