// PAGEAPPEND: merging the source page's series into the destination's by
// name (or into new series under the suffix), the observation and page
// identifier series, and the copy of the other objects.
#include "workfile/restructure/page_append.h"

#include <vector>

#include "core/lists/object_list.h"
#include "core/numbers/na.h"
#include "core/objects/object_names.h"
#include "core/objects/type_codes.h"
#include "core/text/command.h"
#include "core/text/current_error.h"
#include "data/series/alpha_series.h"
#include "data/series/series.h"
#include "workfile/pages/wf_structure.h"
#include "workfile/pages/workbook.h"
#include "workfile/pages/workfile.h"
#include "workfile/restructure/page_combination.h"
#include "workfile/restructure/structure_questions.h"

const char* const kAppendToItselfQuestion =
    "You have specified that a workfile page be appended to itself. Duplicate data will be stacked in merged "
    "series.\n\nDo you want to continue?";

std::string AppendQuestion(int k) {
    return "Append will add " + std::to_string(k) +
           " observations to the workfile and remove any workfile structure.\n\nDo you want to continue?";
}

namespace {

// The first free name among name + suffix, then name + suffix + "0",
// "1", ...; a name that would pass 24 characters goes through the
// free-name rule instead.
std::string SuffixedName(workfile* page, const std::string& name, const std::string& suffix) {
    // With the suffix _A, SALES becomes SALES_A, or SALES_A0 if that is taken. A base of exactly
    // 24 characters leaves no room for a digit, so the loop ends at once and FreeValidName
    // decides.
    const std::string base = name + suffix;
    if (base.size() <= 24 && CheckObjectName(base.c_str(), false) == 0 && !page->FindObject(base.c_str(), 0, false))
        return base;
    for (int counter = 0; counter < 1000; ++counter) {
        const std::string candidate = base + std::to_string(counter);
        if (candidate.size() > 24) break;
        if (CheckObjectName(candidate.c_str(), false) == 0 && !page->FindObject(candidate.c_str(), 0, false))
            return candidate;
    }
    return FreeValidName(page, base);
}

// The source objects to append, with the source page current.
std::vector<nobject*> CollectObjects(const AppendSpec& spec, workfile* source) {
    std::vector<nobject*> chosen;
    // The list is selected against the current page, so the source has to be current here. The
    // result is a snapshot of pointers: objects the append creates later are not in it, even when
    // source and destination are one page.
    CurrentPageScope current(source);
    if (spec.objectChoice == AppendSpec::kListedObjects) {
        objectList list(10, false);
        command words(UpperText(spec.objectList).c_str());
        list.SelectFromCommand(words, 0, false, true);
        // An empty result can mean an error or simply no objects, so the caller has to test for a
        // pending error.
        if (ErrorPending()) return {};
        for (int i = 0; i < list.Count(); ++i)
            if (list.At(i)->IsNamedObject()) chosen.push_back(static_cast<nobject*>(list.At(i)));
        return chosen;
    }
    for (int i = 0; source->objects && i < source->objects->Count(); ++i)
        if (source->objects->At(i)->IsNamedObject()) chosen.push_back(static_cast<nobject*>(source->objects->At(i)));
    return chosen;
}

// The identifier value of a source observation: its own OBSID value when
// the page is appended to itself, else the page structure's.
double SourceIdentifier(workfile* source, series* ownIds, int obs) {
    // By the time this runs the destination has lost its structure. For a page appended to itself
    // the dates therefore come from the identifier series filled beforehand.
    if (ownIds) return ownIds->Value(obs);
    // Undated observations are numbered from one: index 4 gives 5.
    return IsPlainUndatedPage(source) ? obs + 1.0 : source->GetObservationDate(obs, false);
}

}  // namespace

int AppendPage(AppendSpec& spec) {
    // The work runs in two stages. Names, sample, object list and questions are settled first,
    // while a refusal can still leave the destination's data and structure alone; then the page is
    // made undated, lengthened and filled. Returns 1 on success, also when the sample selects
    // nothing, and 0 on an error or a declined question.
    if (ErrorPending() || !spec.destination) return 0;
    workfile* destination = spec.destination->ActivePage();
    MakePageCurrent(destination);
    workfile* source = spec.source ? spec.source->ActivePage() : nullptr;
    if (!source) {
        workbook* book = destination->GetWorkbook();
        if (book) source = book->ResolvePageSpec(spec.sourceReference.c_str(), false);
        if (source) source = source->ActivePage();
        if (!source) {
            SetErrorWithChars(kErrorNotFound, spec.sourceReference.c_str(), "");
            return 0;
        }
    }
    const bool itself = source == destination;
    if (itself && !AskYesNo(kAppendToItselfQuestion)) return 0;
    spec.obsIdName = UpperText(TrimmedText(spec.obsIdName));
    spec.pageIdName = UpperText(TrimmedText(spec.pageIdName));
    const std::string suffix = UpperText(spec.suffix.empty() ? std::string("_a") : spec.suffix);
    // Both pages are searched because a source object with the same name would otherwise meet the
    // new identifier series during the copy.
    for (const std::string* name : {&spec.obsIdName, &spec.pageIdName}) {
        if (name->empty()) continue;
        if (destination->FindObject(name->c_str(), 0, false) || source->FindObject(name->c_str(), 0, false)) {
            SetErrorWithChars(kErrorExists, name->c_str(), "");
            return 0;
        }
        if (CheckObjectName(name->c_str(), true) != 0) return 0;
    }
    std::vector<char> mask;
    int k = 0;
    if (!SampleMask(source, spec.sampleText, &mask, &k)) return 0;
    std::vector<nobject*> chosen = CollectObjects(spec, source);
    // Made current again before the error test, so that the early return also leaves the
    // destination as the current page.
    MakePageCurrent(destination);
    if (ErrorPending()) return 0;
    const int n = destination->obsCount;
    if (k == 0) return 1;
    if (!AskYesNo(AppendQuestion(k))) return 0;

    // Maps each appended observation to its source row: a mask of 1, 0, 1, 1 gives rows 0, 2, 3,
    // and row j of the list lands at observation n + j.
    std::vector<int> rows;
    for (int i = 0; i < source->obsCount; ++i)
        if (mask[static_cast<size_t>(i)]) rows.push_back(i);
    series* obsIds = nullptr;
    if (!spec.obsIdName.empty()) {
        // Must happen before SetUndatedStructure, while the page still has the dates that identify
        // its observations.
        obsIds = MakeObservationIdSeries(destination, spec.obsIdName);
        if (!obsIds) return 0;
    }
    // Pending calculations are finished while the pages still have their old length and structure,
    // which matters most when the source is the destination itself.
    for (nobject* object : chosen) object->BringUpToDate();
    if (ErrorPending() || !destination->SetUndatedStructure()) return 0;
    // The old observations keep indexes 0 to n - 1 and the new ones follow: 100 observations plus
    // 20 fill 100 to 119. From here on a failure returns 0 with the page already lengthened.
    if (!destination->ResizePage("1", n + k)) return 0;
    if (obsIds) {
        series* own = itself ? obsIds : nullptr;
        for (int j = 0; j < k; ++j) obsIds->SetValue(n + j, SourceIdentifier(source, own, rows[static_cast<size_t>(j)]));
    }

    // CopyObjectToCurrentPage puts its copy on the current page, so the destination must stay
    // current throughout the loop.
    CurrentPageScope current(destination);
    for (nobject* object : chosen) {
        if (ErrorPending()) break;
        if (!object->GetStateByte()) continue;
        const std::string name = object->GetNameChars();
        if (CheckObjectName(name.c_str(), false) != 0 || object == obsIds) continue;
        nobject* existing = destination->FindObject(name.c_str(), 0, false);
        const int existingType = existing ? existing->GetTypeCode() : kTypePlainObject;
        // The value type lets an object that yields series values be appended by value, even if
        // its own type code is a different one.
        const int valueType = object->GetValueTypeCode();
        if (valueType == kTypeSeries || valueType == kTypeAlpha) {
            const bool alpha = valueType == kTypeAlpha;
            if (!existing && spec.objectChoice == AppendSpec::kSeriesInBoth) continue;
            series* from = static_cast<series*>(object)->GetSeries();
            if (!from) continue;
            series* into = nullptr;
            if (existing) {
                const bool merge = alpha ? spec.mergeAlpha : spec.mergeSeries;
                // The cast comes before the type is known, so held may be used only after the
                // comparison of type codes in the next condition. Formula and database series are
                // not written into; their values go to a new series under the suffix.
                auto* held = static_cast<series*>(existing);
                if (merge && existingType == valueType && !held->IsFormulaSeries() && !held->IsDatabaseSeries())
                    into = held;
                else if (alpha && name == "RESID")
                    continue;
            }
            if (!into) {
                const std::string target = existing ? SuffixedName(destination, name, suffix) : name;
                into = alpha ? static_cast<series*>(MakeAlphaSeries(destination, target, 1))
                             : MakeNumericSeries(destination, target);
                if (!into) break;
                // Only a new series takes over the source's attributes; a series merged into keeps
                // its own.
                into->CopyAttributesFrom(*from, true);
            }
            // When a page is appended to itself, from and into can be the same series. Reading
            // stays below n and writing starts at n, so no value is overwritten before it is read.
            // In a new series the first n observations are not written here.
            for (int j = 0; j < k; ++j) {
                const int row = rows[static_cast<size_t>(j)];
                if (alpha) {
                    const std::string text = from->GetText(row).c_str();
                    into->SetText(n + j, text.c_str(), 1);
                } else {
                    into->SetValue(n + j, from->Value(row));
                }
            }
            // Formulas over the receiving series follow it.
            into->MarkModified();
            continue;
        }
        const int type = object->GetTypeCode();
        if (type == kTypeLink || name == "C") continue;
        // Objects without series values are copied only when all objects or a list were asked for;
        // the other choices concern series alone.
        if (spec.objectChoice != AppendSpec::kAllObjects && spec.objectChoice != AppendSpec::kListedObjects) continue;
        const std::string target = existing ? SuffixedName(destination, name, suffix) : name;
        nobject* made = CopyObjectToCurrentPage(object);
        if (!made) break;
        // A copy that cannot take its target name is deleted, so it does not stay behind on the
        // page.
        if (made->Rename(target.c_str(), 1, 1) != 1) {
            delete made;
            break;
        }
    }
    // The pointer comparison holds only for objects that live on the destination, as in an append
    // to itself. They are brought up to date again because the page has grown since the first
    // time.
    for (nobject* object : chosen)
        if (!ErrorPending() && destination->FindObject(object->GetNameChars(), 0, false) == object) object->BringUpToDate();
    if (!spec.pageIdName.empty() && !ErrorPending()) {
        series* pageIds = MakeNumericSeries(destination, spec.pageIdName);
        if (!pageIds) return 0;
        pageIds->cellFormat.part0.word = 47;
        // Marks the origin of each observation: with n = 3 and k = 2 the values are 0, 0, 0, 1, 1.
        for (int i = 0; i < n + k; ++i) pageIds->SetValue(i, i < n ? 0 : 1);
    }
    if (ErrorPending()) return 0;
    // Links are refreshed last, when the appended values and the page identifier are in place.
    destination->RefreshLinks(-1);
    destination->changed = 1;
    return ErrorPending() ? 0 : 1;
}
