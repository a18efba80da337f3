// The data commands over a page's series: SORT of the observations by key
// series, DATA (a group of series, missing ones made), READ and WRITE of
// series in foreign files (through the matrix objects' foreign-file road),
// and PARAM of coefficient values.
#include "command/commands/data_commands.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>


#include "command/command_processor.h"
#include "command/commands/command_dialog_records.h"
#include "core/files/paths.h"
#include "core/numbers/na.h"
#include "core/objects/current_page.h"
#include "core/objects/nobject.h"
#include "core/objects/program_objects_access.h"
#include "core/text/current_error.h"
#include "core/text/specification_text.h"
#include "data/groups/series_list.h"
#include "data/samples/sample.h"
#include "data/series/series.h"
#include "workfile/pages/page_sort.h"
#include "workfile/pages/workfile.h"

namespace {

workfile* CurrentPage() { return ActivePageOf(GetCurrentWorkfile()); }

// SORT(D) keys: the page's observations in the order of the key series
// (series or expressions, the first outermost); ties keep their order. A
// structured page loses its structure, after asking when no program runs.
void Sort(CommandProcessor& processor) {
    if (ErrorPending() || CheckWorkfileAvailable(1)) return;
    bool descending = processor.options[0].EqualsChars("D");
    vstring keys(processor.arguments.Trimmed());
    // Without keys the sort dialog asks, again while its keys stay empty.
    while (keys.IsEmpty()) {
        if (!CanShowDialog() || !HasDialog("WF_Sort")) {
            SetError(kErrorIncompleteInBatch);
            return;
        }
        SortKeysRecord asked;
        asked.keys = keys;
        if (RunDialog("WF_Sort", asked) != kDialogOk) return;
        keys = asked.keys.Trimmed();
        descending = asked.descending;
    }
    workfile* page = CurrentPage();
    // A key listed twice counts once; expressions become automatic series
    // that the group holds until the sort is done.
    series_list group(30);
    group.AddItems(keys.c_str(), false, false, kItemExpressions, false, nullptr);
    if (ErrorPending()) return;
    std::vector<series*> keySeries;
    for (int i = 0; i < group.Count(); ++i) {
        series* key = group.GetMemberSeries(i);
        if (!key) {
            SetErrorWithChars(kErrorNotASeries, group.GetMemberName(i).c_str(), "");
            return;
        }
        keySeries.push_back(key);
    }
    std::vector<int> order = PageSortOrder(keySeries, descending);
    if (order.empty()) return;
    // The keys are read: the order is fixed before the page moves.
    group.ReleaseMembers();
    page->SortPage(order, true);
    page->changed = 1;
    RepaintStaleObjectWindows();
}

// DATA names: an untitled group of the series named, the ones that do not
// exist made as new series of the page.
void EditData(CommandProcessor& processor) {
    if (CheckWorkfileAvailable(1)) return;
    auto* group = new series_list(30);
    group->AddItems(processor.arguments.Trimmed().c_str(), true, false, kItemExpressions, false, nullptr);
    RepaintStaleObjectWindows();
    if (ErrorPending()) {
        delete group;
        return;
    }
    group->SetFlagByte(0, 2);
    // Untitled, the group lives only in its window; in a program it goes.
    FinishNewObject(group, "", false, true, nullptr, nullptr, true);
}

// READ and WRITE: the first word of the argument text is the file, the
// rest names the series (or, for READ, how many there are). The transfer
// runs on a new group through the foreign-file road of the matrix objects;
// the members read are stamped as modified, and stay in the page after the
// group is gone.
void ReadWrite(CommandProcessor& processor, bool write) {
    if (CheckWorkfileAvailable(1)) return;
    // The options as typed: the texts of NA=, COMMENT= and the like keep
    // their letter case; the option words are compared upper-cased.
    std::string options;
    for (int i = 0; i < CommandProcessor::kMaxOptions; ++i) {
        const vstring& option = processor.typedOptions[i];
        if (option.IsEmpty()) continue;
        if (!options.empty()) options += ',';
        options += option.c_str();
    }
    series_list group(30);
    group.ImportExport(write ? 1 : 0, options.c_str(), processor.typedArguments.c_str());
    if (!write && !ErrorPending()) {
        for (int i = 0; i < group.Count(); ++i) group.GetMember(i)->MarkModified();
    }
    RepaintStaleObjectWindows();
}

// PARAM pairs of a coefficient (an index of C, or name(index)) and a value.
void SetParameters(CommandProcessor& processor) {
    command text(processor.arguments);
    ParseParamStatement(text);
    RepaintStaleObjectWindows();
}

void Read(CommandProcessor& processor) { ReadWrite(processor, false); }
void Write(CommandProcessor& processor) { ReadWrite(processor, true); }

}  // namespace

void RegisterDataCommands() {
    RegisterCommandHandler(kHandlerSort, Sort);
    RegisterCommandHandler(kHandlerEditData, EditData);
    RegisterCommandHandler(kHandlerSetParameters, SetParameters);
    RegisterCommandHandler(kHandlerReadWrite, [](CommandProcessor& processor) {
        processor.IsKeyword("WRITE") ? Write(processor) : Read(processor);
    });
}
