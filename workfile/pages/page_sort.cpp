// Sorting a page by its series, and making a page unstructured and undated.
#include "workfile/pages/page_sort.h"

#include <algorithm>
#include <numeric>
#include <string>

#include "core/numbers/na.h"
#include "core/objects/program_objects_access.h"
#include "core/objects/type_codes.h"
#include "core/text/current_error.h"
#include "data/samples/sample.h"
#include "data/series/series.h"
#include "platform/collation.h"
#include "workfile/pages/wf_structure.h"
#include "workfile/pages/workfile.h"

namespace {

constexpr int kAnswerYes = 6;
constexpr const char kSortQuestion[] =
    "Only unstructured workfiles may be sorted. Continuing this sort will remove the current workfile "
    "strucutre.\n\nDo you want to continue?";

// Ascending order of observations i and j by one key: -1, 0 or 1.
int CompareKey(series& key, int i, int j) {
    if (key.IsTextValued()) {
        const char* a = key.GetText(i).c_str();
        std::string kept(a);  // GetText hands out a temporary
        const char* b = key.GetText(j).c_str();
        return platform::CompareStringLocale(kept.c_str(), -1, b, -1);
    }
    const double a = key.Value(i), b = key.Value(j);
    const bool naA = IsNA(a), naB = IsNA(b);
    if (naA || naB) return naA == naB ? 0 : (naA ? -1 : 1);
    return a < b ? -1 : (a > b ? 1 : 0);
}

}  // namespace

std::vector<int> PageSortOrder(const std::vector<series*>& keys, bool descending) {
    std::vector<int> order;
    if (keys.empty() || !keys[0]) return order;
    const int n = keys[0]->Count();
    for (series* key : keys)
        if (!key || key->Count() != n) return order;
    order.resize(static_cast<size_t>(n));
    std::iota(order.begin(), order.end(), 0);
    // A stable sort: equal keys keep the page's order in both directions.
    std::stable_sort(order.begin(), order.end(), [&](int i, int j) {
        for (series* key : keys) {
            int c = CompareKey(*key, i, j);
            if (c != 0) return descending ? c > 0 : c < 0;
        }
        return false;
    });
    return order;
}

int workfile::SetUndatedStructure() {
    workfile* page = ActivePage();
    if (ErrorPending() || !page || !page->structure || !page->pageSample) return 0;
    WFStructure& s = *page->structure;
    if (s.hasIds) s.ClearIdentifiers(false);
    if (ErrorPending()) return 0;
    CurrentPageScope current(page);
    auto* replacement = new sample(page, kFrequencyUndated, "1", page->obsCount);
    if (ErrorPending()) {
        delete replacement;
        return 0;
    }
    page->ReplacePageSample(replacement);
    s.RefreshRange();
    s.unstructured = 1;
    page->pageSample->SetFromText("@ALL", 0, true);
    page->changed = 1;
    return ErrorPending() ? 0 : 1;
}

int workfile::SortPage(const std::vector<int>& order, bool ask) {
    workfile* page = ActivePage();
    if (ErrorPending() || !page || !page->objects || !page->structure) return 0;
    if (static_cast<int>(order.size()) != page->obsCount) {
        SetError(kErrorSizeError);
        return 0;
    }
    const bool structured = !page->structure->IsUnstructured();
    if (ask && structured && !IsProgramRunning()) {
        const ObjectWindowAccess& windows = GetObjectWindowAccess();
        if (windows.AskQuestion && windows.AskQuestion("MSG_QUESTION_YN", kSortQuestion) != kAnswerYes) return 0;
    }
    CurrentPageScope current(page);
    if (structured && !page->SetUndatedStructure()) return 0;
    for (int index = 0; index < page->objects->Count() && !ErrorPending(); ++index) {
        object* member = page->objects->At(index);
        if (!member->IsNamedObject() || member == page->constant) continue;
        auto* named = static_cast<nobject*>(member);
        // Numeric and alphanumeric series hold one value per observation;
        // links and formula series follow their sources.
        if (named->GetTypeCode() != kTypeSeries && named->GetTypeCode() != kTypeAlpha) continue;
        auto* values = static_cast<series*>(named);
        const int kind = values->Kind();
        if (kind == kSeriesFormula || kind == kSeriesDatabaseLink || kind == kSeriesDerived) continue;
        if (!values->ApplyPermutation(order)) break;
        values->RecalculateDependents(-1, true);
    }
    if (ErrorPending()) return 0;
    for (int index = 0; page->autoSeries && index < page->autoSeries->Count(); ++index) {
        object* member = page->autoSeries->At(index);
        if (member->IsNamedObject()) static_cast<nobject*>(member)->RefreshDependency();
    }
    page->changed = 1;
    return ErrorPending() ? 0 : 1;
}
