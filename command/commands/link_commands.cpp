// UNLINK [names]: the link series of the active page that the names (or
// patterns) match become ordinary series holding their current values.
// Without names inside a program every link and formula series of the
// page is broken; interactively the break dialog is not built yet.
#include "command/commands/link_commands.h"

#include <vector>

#include "command/command_processor.h"
#include "core/objects/current_page.h"
#include "core/objects/nobject.h"
#include "core/objects/object_list.h"
#include "core/objects/program_objects_access.h"
#include "core/text/command.h"
#include "core/text/current_error.h"
#include "data/series/series.h"
#include "workfile/links/series_link.h"
#include "workfile/pages/workbook.h"

namespace {

constexpr int kTypeLink = 45;

void BreakObject(nobject* object) {
    if (object->GetTypeCode() == kTypeLink) {
        static_cast<seriesLink*>(object)->Unlink(false);
    } else if (object->IsSeries() && object->IsFormulaSeries()) {
        static_cast<series*>(object)->FreezeFormula();
    }
}

void Unlink(CommandProcessor& processor) {
    if (CheckWorkfileAvailable(1)) return;
    workfile* page = ActivePageOf(GetCurrentWorkfile());
    if (!page || !page->objects) return;
    std::vector<nobject*> chosen;
    command names(processor.typedArguments.Trimmed());
    if (!names.IsEmpty()) {
        while (!ErrorPending()) {
            vstring word(names.NextWord());
            if (word.IsEmpty()) break;
            word.MakeUpperAll();
            objectList matched(page->objects->Count() + 1);
            page->SelectObjects(matched, word.c_str(), true, false);
            for (int i = 0; i < matched.Count(); ++i) {
                object* candidate = matched.At(i);
                if (candidate->GetTypeCode() != kTypeLink) continue;
                auto* link = static_cast<nobject*>(candidate);
                bool seen = false;
                for (nobject* taken : chosen) seen = seen || taken == link;
                if (!seen) chosen.push_back(link);
            }
        }
    } else if (IsProgramRunning()) {
        for (int i = 0; i < page->objects->Count(); ++i) {
            object* candidate = page->objects->At(i);
            if (candidate->IsNamedObject()) chosen.push_back(static_cast<nobject*>(candidate));
        }
    } else {
        SetErrorWithChars(kErrorNotAvailableYet, "UNLINK", "(the dialog that chooses the links)");
        return;
    }
    for (nobject* object : chosen) {
        if (ErrorPending()) break;
        BreakObject(object);
    }
    page->changed = 1;
    const ObjectWindowAccess& windows = GetObjectWindowAccess();
    if (windows.RepaintStaleWindows) windows.RepaintStaleWindows();
}

}  // namespace

void RegisterLinkCommands() { RegisterCommandHandler(kHandlerWFUnlinkDialog, Unlink); }
