// The commands over objects that take their values from elsewhere (link
// series, formula series, database-linked series): UNLINK [names] breaks
// the link series the names (or patterns) match into ordinary series with
// their current values (without names inside a program every such object of
// the active page; interactively the break dialog asks for all or listed
// links);
// PAGEUNLINK and WFUNLINK break every such object of the active page or of
// every page; PAGEREFRESH and WFREFRESH compute them again from their
// sources.
#include "command/commands/link_commands.h"

#include <algorithm>
#include <string>
#include <vector>

#include "command/command_processor.h"
#include "command/commands/command_dialog_records.h"
#include "core/lists/object_list.h"
#include "core/objects/current_page.h"
#include "core/objects/nobject.h"
#include "core/objects/program_objects_access.h"
#include "core/objects/type_codes.h"
#include "core/text/command.h"
#include "core/text/current_error.h"
#include "core/text/text_case.h"
#include "data/series/series.h"
#include "workfile/links/series_link.h"
#include "workfile/pages/workbook.h"

namespace {

constexpr size_t kUnlinkListLength = 65533;

bool TakesValuesFromElsewhere(object* candidate, const LinkSpec& spec = LinkSpec()) {
    if (!candidate->IsNamedObject()) return false;
    auto* named = static_cast<nobject*>(candidate);
    if (named->GetTypeCode() == kTypeLink) return spec.linkObjects != 0;
    if (!named->IsSeries()) return false;
    return (spec.formulae && named->IsFormulaSeries()) || (spec.databaseLinks && named->IsDatabaseSeries());
}

void BreakObject(nobject* object) {
    if (object->GetTypeCode() == kTypeLink) {
        static_cast<seriesLink*>(object)->Unlink(false);
    } else if (object->IsSeries() && (object->IsFormulaSeries() || object->IsDatabaseSeries())) {
        static_cast<series*>(object)->FreezeFormula();
    }
}

// The objects of the page (and, for a refresh, of its cache of automatic
// series) that take their values from elsewhere; the list owns nothing.
std::vector<nobject*> CoveredObjects(workfile* page, bool withCache, const LinkSpec& spec = LinkSpec()) {
    std::vector<nobject*> covered;
    for (int i = 0; page->objects && i < page->objects->Count(); ++i)
        if (TakesValuesFromElsewhere(page->objects->At(i), spec))
            covered.push_back(static_cast<nobject*>(page->objects->At(i)));
    for (int i = 0; withCache && page->autoSeries && i < page->autoSeries->Count(); ++i)
        if (TakesValuesFromElsewhere(page->autoSeries->At(i), spec))
            covered.push_back(static_cast<nobject*>(page->autoSeries->At(i)));
    return covered;
}

// The covered objects of the active page that the list's names or patterns
// match, each once.
std::vector<nobject*> ListedObjects(workfile* page, const LinkSpec& spec) {
    std::vector<nobject*> chosen;
    command names(vstring(spec.objectList.c_str()));
    while (!ErrorPending() && page->objects) {
        vstring word(names.NextWord());
        if (word.IsEmpty()) break;
        word.MakeUpperAll();
        objectList matched(page->objects->Count() + 1);
        page->SelectObjects(matched, word.c_str(), false, false);
        for (int i = 0; i < matched.Count(); ++i) {
            if (!TakesValuesFromElsewhere(matched.At(i), spec)) continue;
            auto* named = static_cast<nobject*>(matched.At(i));
            if (std::find(chosen.begin(), chosen.end(), named) == chosen.end()) chosen.push_back(named);
        }
    }
    return chosen;
}

// Refreshes one object; false when it could not be refreshed.
bool RefreshObject(nobject* object) {
    bool failed = false;
    if (object->GetTypeCode() == kTypeLink) {
        auto* link = static_cast<seriesLink*>(object);
        link->DropValues();
        link->Recalculate(true);
        failed = !link->FailureMessage().empty() || !link->HasValues();
    } else {
        static_cast<series*>(object)->RefreshDefinition();
        failed = ErrorPending() && object->IsDatabaseSeries();
    }
    return !failed;
}

// The pages of the scope: the active page, or every page of the workfile.
std::vector<workfile*> PagesInScope(bool wholeWorkfile) {
    std::vector<workfile*> pages;
    workbook* book = GetCurrentWorkbook();
    if (wholeWorkfile && book) {
        for (int i = 0; i < book->PageCount(); ++i) pages.push_back(book->PageAt(i));
    } else if (workfile* page = ActivePageOf(GetCurrentWorkfile())) {
        pages.push_back(page);
    }
    return pages;
}

// Every page of the scope is made active in turn (the active one again at
// the end), so that what an object computes lands in its own page.
template <typename Each>
void ForEachPage(bool wholeWorkfile, Each each) {
    workbook* book = GetCurrentWorkbook();
    workfile* active = ActivePageOf(GetCurrentWorkfile());
    for (workfile* page : PagesInScope(wholeWorkfile)) {
        if (ErrorPending()) break;
        if (book) book->SetActivePage(page);
        each(page);
        page->changed = 1;
    }
    if (book && active) book->SetActivePage(active);
    RepaintStaleObjectWindows();
}

// PAGEREFRESH, WFREFRESH: links compute their values again, formula series
// apply their formulas again and database links fetch again.
void RefreshCommand(CommandProcessor& processor) {
    if (CheckWorkfileAvailable(1)) return;
    LinkSpec spec;
    spec.scope = processor.IsKeyword("WFREFRESH") ? LinkSpec::kAllPages : LinkSpec::kActivePage;
    RefreshLinkedObjects(spec);
}

// PAGEUNLINK, WFUNLINK: every such object becomes an ordinary one.
void BreakCommand(CommandProcessor& processor) {
    if (CheckWorkfileAvailable(1)) return;
    LinkSpec spec;
    spec.scope = processor.IsKeyword("WFUNLINK") ? LinkSpec::kAllPages : LinkSpec::kActivePage;
    BreakLinkedObjects(spec);
}

void Unlink(CommandProcessor& processor) {
    if (CheckWorkfileAvailable(1)) return;
    workfile* page = ActivePageOf(GetCurrentWorkfile());
    if (!page || !page->objects) return;
    std::vector<nobject*> chosen;
    // The link series that the names or patterns match, each once.
    auto linksNamed = [&](const vstring& text) {
        command names(text);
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
    };
    const vstring typed(processor.typedArguments.Trimmed());
    if (!typed.IsEmpty()) {
        linksNamed(typed);
    } else if (IsProgramRunning() || !HasDialog("WF_UNLINK")) {
        chosen = CoveredObjects(page, false);
    } else {
        // The dialog opens on every link series of the page, listed.
        std::string all;
        for (int i = 0; i < page->objects->Count(); ++i)
            if (object* member = page->objects->At(i); member->GetTypeCode() == kTypeLink)
                all += LowerAscii(member->GetNameChars()) + " ";
        UnlinkRecord asked;
        asked.list = all.substr(0, kUnlinkListLength).c_str();
        if (RunDialog("WF_UNLINK", asked) != kDialogOk || ErrorPending()) return;
        if (asked.listed) linksNamed(asked.list);
        else chosen = CoveredObjects(page, false);
    }
    for (nobject* object : chosen) {
        if (ErrorPending()) break;
        BreakObject(object);
    }
    page->changed = 1;
    RepaintStaleObjectWindows();
}

}  // namespace

void RegisterLinkCommands() {
    RegisterCommandHandler(kHandlerWFUnlinkDialog, Unlink);
    RegisterCommandHandler(kHandlerRefreshLinks, RefreshCommand);
    RegisterCommandHandler(kHandlerUnlinkLinks, BreakCommand);
}

int RefreshLinkedObjects(const LinkSpec& spec) {
    if (ErrorPending()) return 0;
    std::string failures;
    auto refresh = [&](nobject* object) {
        if (!RefreshObject(object)) failures += std::string(failures.empty() ? "" : " ") + object->GetNameChars();
        if (CurrentError().code != kErrorUserBreak) ClearError();
    };
    if (spec.scope == LinkSpec::kListed) {
        workfile* page = ActivePageOf(GetCurrentWorkfile());
        if (!page) return 0;
        for (nobject* object : ListedObjects(page, spec)) {
            if (ErrorPending()) break;
            refresh(object);
        }
        page->changed = 1;
    } else {
        ForEachPage(spec.scope == LinkSpec::kAllPages, [&](workfile* page) {
            for (nobject* object : CoveredObjects(page, true, spec)) {
                refresh(object);
                if (ErrorPending()) return;
            }
        });
    }
    if (!ErrorPending() && !failures.empty()) SetErrorWithChars(kErrorDatabaseLinkRefresh, "", failures.c_str());
    return ErrorPending() ? 0 : 1;
}

int BreakLinkedObjects(const LinkSpec& spec) {
    if (ErrorPending()) return 0;
    if (spec.scope == LinkSpec::kListed) {
        workfile* page = ActivePageOf(GetCurrentWorkfile());
        if (!page) return 0;
        for (nobject* object : ListedObjects(page, spec)) {
            if (ErrorPending()) break;
            BreakObject(object);
        }
        page->changed = 1;
    } else {
        ForEachPage(spec.scope == LinkSpec::kAllPages, [&](workfile* page) {
            for (nobject* object : CoveredObjects(page, false, spec)) {
                if (ErrorPending()) return;
                BreakObject(object);
            }
        });
    }
    return ErrorPending() ? 0 : 1;
}
