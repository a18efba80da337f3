// The transfer road of READ and WRITE: the option record, the preparation
// of the file (kind by option letters and by extension, the name asked for
// or made absolute, the overwrite question), the probe for names, the
// validation of the options, the target's columns and the reader or writer.
#include "import/import_export.h"

#include <cctype>
#include <functional>
#include <memory>
#include <string>

#include "command/command_processor.h"
#include "core/files/file_prompt_access.h"
#include "core/files/paths.h"
#include "core/objects/program_objects_access.h"
#include "core/objects/type_codes.h"
#include "core/text/current_error.h"
#include "core/text/text_case.h"
#include "core/text/vstring.h"
#include "data/groups/series_list.h"
#include "import/ascii_file.h"
#include "import/excel5_file.h"
#include "import/excel_file.h"
#include "import/foreign_dialog_records.h"
#include "import/foreign_target.h"
#include "import/lotus_file.h"
#include "matrix/objects/matrix_objects.h"

namespace {

// The template of a transfer's dialog: the text import dialog of a text
// READ, else the import/export dialog, each in the form of the target's
// kind.
const char* ForeignDialogName(const ForeignFileOptions& options, bool text) {
    // Transfer passes text as true only for a READ of a text file, so a WRITE of text shares the
    // dialogs of the spreadsheets.
    if (text)
        return options.TargetIsPool()    ? "IO_AsciiImportPanel"
               : options.TargetIsGroup() ? "IO_AsciiImport"
                                         : "IO_AsciiImportMatrix";
    return options.TargetIsPool() ? "IO_POOL" : options.TargetIsGroup() ? "IO_SERIES" : "IO_MATRIX";
}

// The first word of the arguments (double quotes keep blanks inside it)
// and the rest, trimmed.
void SplitArguments(const char* arguments, std::string* path, std::string* rest) {
    // The arguments must not be null, since the first loop reads through the pointer at once. "my
    // data.txt" x y, typed with its quotes, gives the path my data.txt and the rest x y; an empty
    // text leaves both empty.
    const char* p = arguments;
    while (*p && std::isspace(static_cast<unsigned char>(*p))) ++p;
    std::string word;
    bool quoted = false;
    for (; *p; ++p) {
        // A quote is dropped from the word and only toggles the mode, so it may also stand in the
        // middle of a word. Without a closing quote the word runs to the end and the rest is
        // empty.
        if (*p == '"') {
            quoted = !quoted;
            continue;
        }
        if (!quoted && std::isspace(static_cast<unsigned char>(*p))) break;
        word += *p;
    }
    *path = word;
    std::string tail = p;
    size_t a = 0, b = tail.size();
    while (a < b && std::isspace(static_cast<unsigned char>(tail[a]))) ++a;
    while (b > a && std::isspace(static_cast<unsigned char>(tail[b - 1]))) --b;
    *rest = tail.substr(a, b - a);
}

bool HasExtension(const std::string& path) {
    // A dot counts only behind the last slash: in data.v2/sales it belongs to the directory, so
    // PrepareForeignFile may still add an extension.
    const size_t slash = path.find_last_of('/');
    const size_t dot = path.find_last_of('.');
    return dot != std::string::npos && (slash == std::string::npos || dot > slash);
}

// The file kind that the option letters and T= give; the letters also set
// the orientation.
void ApplyTypeOptions(ForeignFileOptions& options) {
    // The first word that names a kind wins and ends the search; words that match nothing here are
    // passed over. T= sets the kind alone and leaves the orientation as it was.
    for (const std::string& typed : options.optionList) {
        const std::string word = UpperAscii(typed);
        struct Letter {
            const char* word;
            int type;
            int byObservation;
        };
        static const Letter kLetters[] = {
            {"O", kForeignFileText, 1},   {"C", kForeignFileText, 1},   {"S", kForeignFileText, 0},
            {"R", kForeignFileText, 0},   {"W", kForeignFileLotus, 1},  {"X", kForeignFileLotus, 0},
            {"Y", kForeignFileLotus3, 1}, {"Z", kForeignFileLotus3, 0}, {"E", kForeignFileExcel, 1},
            {"F", kForeignFileExcel, 0},
        };
        for (const Letter& letter : kLetters) {
            if (word == letter.word) {
                options.fileType = letter.type;
                options.byObservation = letter.byObservation;
                return;
            }
        }
        // The search from position 0 tests for a prefix. An unknown value, as in T=ABC, does not
        // end the loop; the next word is tried.
        if (word.rfind("T=", 0) == 0) {
            const std::string value = word.substr(2);
            if (value == "WKS" || value == "WK1") options.fileType = kForeignFileLotus;
            else if (value == "WK3") options.fileType = kForeignFileLotus3;
            else if (value == "XLS") options.fileType = kForeignFileExcel;
            else if (value == "TXT" || value == "PRN" || value == "DAT" || value == "CSV") options.fileType = kForeignFileText;
            else continue;
            return;
        }
    }
}

// Prepares the file: false when the transfer ends (an error may be set).
bool PrepareForeignFile(ForeignFileOptions& options, ForeignTarget& target, bool scan) {
    // A READ of a text file comes through here twice, so each step must bear a repeat: the second
    // time the path is already set and absolute, and the prompt is not shown again.
    ApplyTypeOptions(options);
    if (options.path.empty()) {
        const FilePromptAccess& prompt = GetFilePromptAccess();
        // Where no dialog can be shown, a missing name is an error. A prompt left without a choice
        // only returns false, with no error set here.
        if (!CanShowDialog() || !prompt.PromptForFileName) {
            SetError(kErrorFileDescriptionIncomplete);
            return false;
        }
        char chosen[1024] = {};
        int choice = 0;
        if (!prompt.PromptForFileName(options.write ? kFilePromptSaveAnyFile : kFilePromptOpenAnyFile, "", 0, chosen, sizeof chosen, &choice) || !chosen[0])
            return false;
        options.path = chosen;
    }
    // The kind from the options picks the extension: sales with the option E becomes sales.XLS. A
    // text file gets none, so its name stays as typed.
    if (!HasExtension(options.path)) {
        if (options.fileType == kForeignFileLotus) options.path += ".WK1";
        else if (options.fileType == kForeignFileLotus3) options.path += ".WK3";
        else if (options.fileType == kForeignFileExcel || options.fileType == kForeignFileWorkbook) options.path += ".XLS";
    }
    // The name is made absolute before the existence tests, so that the tests, the overwrite
    // question and the later opening all use one path.
    vstring qualified(options.path.c_str());
    qualified.QualifyPath();
    options.path = qualified.c_str();
    if (!options.write) {
        if (!FileExists(qualified)) {
            SetErrorWithChars(kErrorFileNotFound, options.path.c_str(), "");
            return false;
        }
    } else if (FileExists(qualified) && !ConfirmOverwrite(qualified)) {
        return false;
    }
    // From here on the kind is the one asked of the finished path, in place of what the options
    // set above.
    options.fileType = ForeignFileTypeOfPath(options.path);
    options.spreadsheet = options.fileType != kForeignFileText;
    // These presets by kind, and the delimiter scan, must come before ParseOptionList, so that the
    // words the user typed can still replace them.
    if (options.spreadsheet) {
        options.namesInFile = 1;
        if (options.write) options.dates = 1;
    } else if (options.write) {
        options.tab = 1;
        options.namesInFile = 1;
    } else if (scan) {
        ScanTextFileDelimiters(options, options.path);
    }
    if (!options.ParseOptionList()) return false;
    // The target comes last and fills in what is still open, as the pool target does with an empty
    // start cell.
    target.SetForeignDefaults(options);
    return !ErrorPending();
}

std::unique_ptr<ForeignFile> MakeReader(ForeignFileOptions& options, ForeignTarget& target) {
    switch (options.fileType) {
    case kForeignFileText: return std::make_unique<AsciiFile>(options, target);
    case kForeignFileLotus: return std::make_unique<LotusFile>(options, target);
    case kForeignFileLotus3: return std::make_unique<Lotus3File>(options, target);
    case kForeignFileExcel: return std::make_unique<ExcelFile>(options, target);
    case kForeignFileWorkbook: return std::make_unique<Excel5File>(options, target);
    // Transfer stops on the null pointer, and the error set here stays as the outcome.
    default: SetError(kErrorFileTypeUnknown); return nullptr;
    }
}

// The target of an object of a type code, made once the options hold the
// arguments.
using TargetMaker = std::function<std::unique_ptr<ForeignTarget>(ForeignFileOptions&)>;

// The order is fixed: split the arguments, make the target, prepare the file, validate or ask,
// prepare the targets, and only then open the file. Failures are not returned but stay as the
// current error; a cancelled dialog ends the transfer without setting one here.
void Transfer(int targetType, int write, const char* optionText, const char* arguments, const TargetMaker& make) {
    ForeignFileOptions options;
    options.write = write;
    options.targetType = targetType;
    options.optionList = SplitOptionText(optionText);
    // Option words past the twentieth are dropped without a message.
    if (options.optionList.size() > 20) options.optionList.resize(20);
    // This is noted before PrepareForeignFile can fill the path from the prompt, so a file picked
    // there still leads to the dialog.
    const bool pathGiven = [&] {
        SplitArguments(arguments, &options.path, &options.names);
        return !options.path.empty();
    }();
    // The maker runs after the split because it may depend on the names, as the one for groups
    // does when none were typed.
    std::unique_ptr<ForeignTarget> target = make(options);
    if (!PrepareForeignFile(options, *target, true)) return;
    if (!options.write && options.fileType == kForeignFileText) {
        // The probe works on a copy that already holds what the delimiter scan found. The second
        // preparation then skips the scan and parses the option words once more.
        const ForeignFileOptions probed = options;
        options.namesInFile = FirstDataRowHasText(options.path, probed) ? 1 : 0;
        options.scan = 0;
        // The option words decide over the probe.
        if (!PrepareForeignFile(options, *target, false)) return;
    }
    // The command said enough when it named the file and the options
    // hold; otherwise the dialog asks until they do.
    if (!pathGiven || !target->ValidateForeignOptions(options, true)) {
        if (!CanShowDialog() || !HasDialog(ForeignDialogName(options, !options.spreadsheet && !options.write))) {
            SetError(kErrorIncompleteInBatch);
            return;
        }
        // Each round works on the same options object, so the target's defaults meet what the last
        // round left there. Only a valid set of options, a cancelled dialog or an error ends the
        // loop.
        for (;;) {
            target->SetForeignDefaults(options);
            const bool text = !options.spreadsheet && !options.write;
            ForeignFileDialogRecord record;
            record.options = &options;
            const bool ok = RunDialog(ForeignDialogName(options, text), record) == kDialogOk;
            if (!ok || ErrorPending()) return;
            ShowStatusText("");
            if (target->ValidateForeignOptions(options, true)) break;
        }
    }
    ShowStatusText(options.write ? "Setting up series for export..." : "Setting up series for import...");
    // A true result from PumpMessages ends the transfer. These calls all come before the file is
    // opened, so a stop here leaves no half-written file.
    if (PumpMessages()) return;
    if (!target->PrepareForeignTargets(options)) return;
    if (PumpMessages()) return;
    std::unique_ptr<ForeignFile> reader = MakeReader(options, *target);
    if (!reader || ErrorPending()) return;
    if (PumpMessages()) return;
    if (options.write) {
        if (!reader->OpenWrite(options.path)) return;
        reader->WriteAll();
        // No error test stands between WriteAll and this call, so the closing step also runs after
        // a failed write.
        reader->FinishWrite();
        return;
    }
    if (!reader->OpenRead(options.path)) return;
    reader->ReadAll();
    // After a failed read neither the discarding nor the finishing step of the target runs.
    if (ErrorPending()) return;
    // A count of series read from a file without data leaves nothing behind.
    if (!reader->StoredAnything() && options.namesFromFile) target->DiscardEmptyForeignRead();
    target->FinishForeignRead();
    ShowStatusText("");
}

}  // namespace

void ForeignImportExport(nvMatrix& target, int write, const char* options, const char* arguments) {
    if (ErrorPending()) return;
    const int type = target.GetTypeCode();
    if (type == kTypeSym) {
        // Through a full square copy; a READ keeps the lower triangle read.
        auto& symmetric = static_cast<TriangularMatrix&>(target);
        // The copy belongs to this function and lives until the transfer is over, as the target
        // works on it. Transfer is told kTypeMatrix, so a symmetric matrix goes through as an
        // ordinary one.
        std::unique_ptr<Matrix> full(symmetric.ExpandToMatrix(nullptr));
        if (!full || ErrorPending()) return;
        Transfer(kTypeMatrix, write, options, arguments,
                 [&](ForeignFileOptions&) { return MakeMatrixTarget(*full); });
        // The copy goes back only when no error is pending, so a failed READ leaves the symmetric
        // matrix as it was.
        if (!write && !ErrorPending()) {
            full->CopyToSymmetric(&symmetric, false);
            if (!ErrorPending()) symmetric.RecalculateDependents(0, true);
        }
        return;
    }
    // The test relies on the accepted matrix type codes lying in one run from kTypeSym to
    // kTypeCoef; a group is let through by its own code.
    if (type != kTypeGroup && (type < kTypeSym || type > kTypeCoef)) {
        SetError(kErrorNotForThisType);
        return;
    }
    if (type != kTypeGroup) {
        Transfer(type, write, options, arguments, [&](ForeignFileOptions&) { return MakeMatrixTarget(target); });
        return;
    }
    auto& group = static_cast<series_list&>(target);
    Transfer(type, write, options, arguments, [&](ForeignFileOptions& typed) {
        // A group's own READ and WRITE move its members.
        const bool members = group.Count() > 0;
        // Typed names win. Otherwise the member names are joined by blanks, so a group of GDP and
        // CPI behaves as if GDP CPI had been typed.
        if (members && typed.names.empty()) {
            for (int i = 0; i < group.Count(); ++i) {
                if (i > 0) typed.names += ' ';
                typed.names += group.GetMemberName(i).c_str();
            }
        }
        return MakeGroupTarget(group, members);
    });
}

void ForeignPoolImportExport(PoolList& list, int write, const char* options, const char* arguments) {
    if (ErrorPending()) return;
    // The maker needs no options here: the pool target takes its series from the names later, in
    // PrepareForeignTargets.
    Transfer(kTypePool, write, options, arguments, [&](ForeignFileOptions&) { return MakePoolTarget(list); });
}
