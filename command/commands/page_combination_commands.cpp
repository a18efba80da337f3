// The lines of the page combination commands read once into the settings
// of their engines (workfile/restructure/): the source or identifiers from
// the argument text, the rest from the options. Inside a program a missing
// required argument is error 80; no property sheet asks for it here.
#include "command/commands/page_combination_commands.h"

#include <cstdlib>
#include <initializer_list>
#include <string>

#include "command/command_processor.h"
#include "command/commands/command_dialog_records.h"
#include "core/objects/current_page.h"
#include "core/objects/program_objects_access.h"
#include "core/text/current_error.h"
#include "data/samples/sample.h"
#include "workfile/pages/workbook.h"
#include "workfile/pages/workfile.h"
#include "workfile/restructure/page_append.h"
#include "workfile/restructure/page_combination.h"
#include "workfile/restructure/page_contract.h"
#include "workfile/restructure/page_copy.h"
#include "workfile/restructure/page_stack.h"
#include "workfile/restructure/page_unstack.h"

namespace {

std::string Option(CommandProcessor& processor, const char* name) {
    return processor.GetOptionValue(name).c_str();
}

// The option's value as typed (case kept), or empty.
std::string TypedOption(CommandProcessor& processor, const char* name) {
    const std::string wanted = std::string(name) + "=";
    for (int i = 0; i < CommandProcessor::kMaxOptions; ++i) {
        const std::string option = processor.options[i].c_str();
        if (option.compare(0, wanted.size(), wanted) == 0) return std::string(processor.typedOptions[i].c_str()).substr(wanted.size());
    }
    return {};
}

void IncompleteInBatch(const char* keyword) { SetErrorWithChars(kErrorIncompleteInBatch, keyword, ""); }

// PAGEAPPEND source [object list]
void AppendToPage(CommandProcessor& processor) {
    if (CheckWorkfileAvailable(1)) return;
    AppendSpec spec;
    spec.destination = ActivePageOf(GetCurrentWorkfile());
    const std::string arguments = TrimmedText(processor.typedArguments.c_str());
    const size_t split = arguments.find_first_of(" \t");
    spec.sourceReference = arguments.substr(0, split);
    if (split != std::string::npos) spec.objectList = TrimmedText(arguments.substr(split));
    if (!spec.objectList.empty()) spec.objectChoice = AppendSpec::kListedObjects;
    else if (processor.HasOption("ALLOBJ")) spec.objectChoice = AppendSpec::kAllObjects;
    else if (processor.HasOption("MATCH")) spec.objectChoice = AppendSpec::kSeriesInBoth;
    const std::string sampleText = TypedOption(processor, "SMPL");
    if (!sampleText.empty()) spec.sampleText = sampleText;
    spec.obsIdName = Option(processor, "OBSID");
    spec.pageIdName = Option(processor, "WFID");
    const std::string suffix = Option(processor, "SUFFIX");
    if (!suffix.empty()) spec.suffix = suffix;
    if (spec.sourceReference.empty()) {
        // Interactively the sheet chooses the source; Cancel ends the
        // command.
        if (!CanShowDialog() || !HasDialog("Workfile Append")) {
            IncompleteInBatch("PAGEAPPEND");
            return;
        }
        PageAppendSheetRecord sheet;
        sheet.spec = &spec;
        if (RunSheet("Workfile Append", sheet) != kDialogOk) return;
    }
    if (!FitsField(spec.sourceReference, AppendSpec::kSourceLength, "PAGEAPPEND source") ||
        !FitsField(spec.objectList, AppendSpec::kListLength, "PAGEAPPEND object list") ||
        !FitsField(spec.sampleText, AppendSpec::kSampleLength, "SMPL") ||
        !FitsField(spec.obsIdName, AppendSpec::kIdNameLength, "OBSID") ||
        !FitsField(spec.pageIdName, AppendSpec::kIdNameLength, "WFID") ||
        !FitsField(spec.suffix, AppendSpec::kSuffixLength, "SUFFIX"))
        return;
    AppendPage(spec);
    RepaintStaleObjectWindows();
}

// PAGECONTRACT sample
void ContractPageCommand(CommandProcessor& processor) {
    if (CheckWorkfileAvailable(1)) return;
    std::string text = TrimmedText(processor.typedArguments.c_str());
    if (text.empty()) {
        // Typed without a sample, the one-line dialog asks for it, holding
        // the page's current sample.
        workfile* page = ActivePageOf(GetCurrentWorkfile());
        if (processor.programRunning || IsProgramRunning() || !HasDialog("WF_Contract") || !page || !page->pageSample) {
            IncompleteInBatch("PAGECONTRACT");
            return;
        }
        ArgumentsRecord asked;
        asked.limit = 4095;
        asked.text = page->pageSample->GetText(false).c_str();
        if (RunDialog("WF_Contract", asked) != kDialogOk || ErrorPending()) return;
        text = TrimmedText(asked.text.c_str());
        if (text.empty()) return;
    }
    if (!FitsField(text, 4095, "PAGECONTRACT sample")) return;
    ContractPage(ActivePageOf(GetCurrentWorkfile()), &text);
    RepaintStaleObjectWindows();
}

// The value of the first option of the names that is present.
std::string FirstOption(CommandProcessor& processor, std::initializer_list<const char*> names) {
    for (const char* name : names) {
        const std::string value = Option(processor, name);
        if (!value.empty()) return value;
    }
    return {};
}

bool IsNumberText(const std::string& text, double* value) {
    const std::string trimmed = TrimmedText(text);
    if (trimmed.empty()) return false;
    char* end = nullptr;
    *value = std::strtod(trimmed.c_str(), &end);
    return end && *end == '\0';
}

// PAGECOPY and WFEXTRACT [object list]
void CopyPageCommand(CommandProcessor& processor) {
    if (CheckWorkfileAvailable(1)) return;
    workfile* source = ActivePageOf(GetCurrentWorkfile());
    CopySpec spec;
    spec.byLink = processor.HasOption("BYLINK") ? 1 : 0;
    spec.destination.book = GetCurrentWorkbook();
    spec.destination.mode = spec.byLink ? DestSpec::kCurrentOnly : DestSpec::kAny;
    if (!spec.destination.ReadOptions(Option(processor, "WF"), Option(processor, "PAGE"), !spec.byLink)) return;
    const std::string list = TrimmedText(processor.typedArguments.c_str());
    if (!list.empty()) {
        if (!FitsField(list, CopySpec::kListLength, "PAGECOPY object list")) return;
        spec.listed = 1;
        spec.objectList = list;
    }
    const std::string sampleText = TypedOption(processor, "SMPL");
    if (!sampleText.empty()) {
        if (!FitsField(sampleText, CopySpec::kSampleLength, "SMPL")) return;
        spec.sampleText = sampleText;
    }
    if (!spec.byLink) {
        // The first option of each group is the one read; a later group's
        // accepted value overrides an earlier one.
        double x = 0;
        std::string text = FirstOption(processor, {"RNDOBS", "RANOBS"});
        if (IsNumberText(text, &x) && x > 0 && x < source->obsCount) {
            spec.randomMode = CopySpec::kRandomCount;
            spec.randomText = text.substr(0, CopySpec::kRandomTextLength);
        }
        text = FirstOption(processor, {"RNDPCT", "RANPER", "RNPCT"});
        if (IsNumberText(text, &x) && x > 0 && x < 100) {
            spec.randomMode = CopySpec::kRandomShare;
            spec.randomText = text.substr(0, CopySpec::kRandomTextLength);
        }
        text = FirstOption(processor, {"PROB"});
        if (IsNumberText(text, &x) && x > 0 && x < 1000) {
            spec.randomMode = CopySpec::kRandomProbability;
            spec.randomText = text.substr(0, CopySpec::kRandomTextLength);
        }
    }
    if (processor.HasOption("DATAONLY")) spec.estimationFlag = spec.othersFlag = 0;
    if (processor.HasOption("NOLINK") || processor.HasOption("NOLINKS")) spec.linksFlag = 0;
    // Interactively the settings are shown in the command's sheet first;
    // Cancel ends the command.
    const char* sheetName = spec.byLink ? "Workfile Copy By Link" : "Workfile Copy By Value";
    if (CanShowDialog() && HasDialog(sheetName)) {
        PageCopySheetRecord sheet;
        sheet.spec = &spec;
        sheet.observations = source->obsCount;
        for (int i = 0; i < source->obsCount; ++i)
            sheet.included += source->pageSample && source->pageSample->IsIncluded(i);
        if (RunSheet(sheetName, sheet) != kDialogOk) return;
    }
    CopyPage(source, spec);
    RepaintStaleObjectWindows();
}

// The part of the argument text before the first "@ " and the part after
// it (leading blanks removed); without one, the whole text and nothing.
bool SplitAtList(const std::string& text, std::string* before, std::string* after) {
    const size_t at = text.find("@ ");
    if (at == std::string::npos) {
        *before = TrimmedText(text);
        return false;
    }
    *before = TrimmedText(text.substr(0, at));
    *after = TrimmedText(text.substr(at + 2));
    return true;
}

// PAGESTACK identifiers [@ series list]
void StackPageCommand(CommandProcessor& processor) {
    if (CheckWorkfileAvailable(1)) return;
    StackSpec spec;
    spec.destination.book = GetCurrentWorkbook();
    const std::string wf = Option(processor, "WF");
    workbook* book = GetCurrentWorkbook();
    const bool otherWorkfile = !TrimmedText(wf).empty() && book && !UpperText(TrimmedText(wf)).empty() &&
                               UpperText(TrimmedText(wf)) != UpperText(book->GetWorkfileName());
    if (!spec.destination.ReadOptions(wf, Option(processor, "PAGE"), otherWorkfile)) return;
    std::string list;
    if (SplitAtList(processor.typedArguments.c_str(), &spec.identifiers, &list)) spec.seriesList = list;
    std::string replacement = Option(processor, "?");
    if (replacement.empty()) replacement = Option(processor, "IDREPLACE");
    spec.replacement = replacement.substr(0, 7);
    spec.interleave = processor.HasOption("INTERLEAVE") ? 1 : 0;
    // Interactively the settings are shown in the command's sheet first;
    // Cancel ends the command.
    if (CanShowDialog() && HasDialog("Workfile Stack")) {
        PageStackSheetRecord sheet;
        sheet.spec = &spec;
        if (RunSheet("Workfile Stack", sheet) != kDialogOk) return;
    } else if (spec.identifiers.empty()) {
        IncompleteInBatch("PAGESTACK");
        return;
    }
    if (!FitsField(spec.identifiers, 65535, "PAGESTACK identifiers") ||
        !FitsField(spec.seriesList, 65535, "PAGESTACK series list"))
        return;
    StackPage(spec);
    RepaintStaleObjectWindows();
}

// PAGEUNSTACK unstacking-identifier observation-identifiers [@ series list]
void UnstackPageCommand(CommandProcessor& processor) {
    if (CheckWorkfileAvailable(1)) return;
    UnstackSpec spec;
    spec.destination.book = GetCurrentWorkbook();
    if (!spec.destination.ReadOptions(Option(processor, "WF"), Option(processor, "PAGE"), true)) return;
    std::string head, list;
    if (SplitAtList(processor.typedArguments.c_str(), &head, &list) && !list.empty()) spec.seriesList = list;
    const size_t split = head.find_first_of(" \t");
    spec.unstackId = head.substr(0, split);
    if (split != std::string::npos) spec.observationIds = TrimmedText(head.substr(split));
    const std::string pattern = Option(processor, "NAMEPAT");
    if (pattern.find('?') != std::string::npos && pattern.find('*') != std::string::npos) {
        if (!FitsField(pattern, UnstackSpec::kPatternLength, "NAMEPAT")) return;
        spec.pattern = pattern;
    }
    if (CanShowDialog() && HasDialog("Workfile Unstack")) {
        PageUnstackSheetRecord sheet;
        sheet.spec = &spec;
        if (RunSheet("Workfile Unstack", sheet) != kDialogOk) return;
        if (TrimmedText(spec.seriesList).empty()) spec.seriesList.assign(1, '*');
    } else if (spec.unstackId.empty() || spec.observationIds.empty()) {
        IncompleteInBatch("PAGEUNSTACK");
        return;
    }
    if (!FitsField(spec.unstackId, UnstackSpec::kIdentifierLength, "PAGEUNSTACK identifier") ||
        !FitsField(spec.observationIds, UnstackSpec::kObservationIdsLength, "PAGEUNSTACK observation identifiers") ||
        !FitsField(spec.seriesList, 65535, "PAGEUNSTACK series list"))
        return;
    UnstackPage(spec);
    RepaintStaleObjectWindows();
}

}  // namespace

void RegisterPageCombinationCommands() {
    RegisterCommandHandler(kHandlerAppendToPage, AppendToPage);
    RegisterCommandHandler(kHandlerContractPage, ContractPageCommand);
    RegisterCommandHandler(kHandlerCopyPage, CopyPageCommand);
    RegisterCommandHandler(kHandlerStackPage, StackPageCommand);
    RegisterCommandHandler(kHandlerUnstackPage, UnstackPageCommand);
}
