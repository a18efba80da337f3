// Sorting a page by its series, and making a page unstructured and undated.
#include "workfile/pages/page_sort.h"

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <string>

#include "core/memory/scratch_block.h"
#include "core/numbers/na.h"
#include "core/numbers/radix_sort.h"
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

// One stable pass of order by a numeric key, read once into an array of
// radix keys: NA lowest (any NaN), then the numbers in order with both
// zeros one key; descending complements the keys, which puts NA last and
// keeps ties in their order.
void SortByNumbers(std::vector<int>& order, series& key, bool descending) {
    const int n = static_cast<int>(order.size());
    ScratchBlock block(order.size() * sizeof(uint64_t));
    std::vector<uint64_t> heapKeys;
    uint64_t* keys = static_cast<uint64_t*>(block.Data());
    if (!keys) {
        heapKeys.resize(order.size());
        keys = heapKeys.data();
    }
    for (int i = 0; i < n; ++i) {
        const double x = key.Value(i);
        const uint64_t k = IsNA(x) ? 0 : KeyOfDoubleForTies(x);
        keys[i] = descending ? ~k : k;
    }
    if (n >= kRadixSortFrom && RadixSortIndexByKey(n, order.data(), keys)) return;
    std::stable_sort(order.begin(), order.end(), [keys](int i, int j) { return keys[i] < keys[j]; });
}

// The same by the texts of an alphanumeric key in the user's collation,
// each text fetched once.
void SortByTexts(std::vector<int>& order, series& key, bool descending) {
    std::vector<std::string> texts(order.size());
    for (size_t i = 0; i < texts.size(); ++i) texts[i] = key.GetText(static_cast<int>(i)).c_str();
    std::stable_sort(order.begin(), order.end(), [&texts, descending](int i, int j) {
        const int c = platform::CompareStringLocale(texts[static_cast<size_t>(i)].c_str(), -1,
                                                    texts[static_cast<size_t>(j)].c_str(), -1);
        return descending ? c > 0 : c < 0;
    });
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
    // Stable passes from the innermost key out: each keeps the order of the
    // inner keys among its ties, so the result is ordered by the first key,
    // then the second, and ties of all keep the page's order.
    for (auto key = keys.rbegin(); key != keys.rend(); ++key) {
        if ((*key)->IsTextValued()) SortByTexts(order, **key, descending);
        else SortByNumbers(order, **key, descending);
    }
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
        if (AskWindowQuestion("MSG_QUESTION_YN", kSortQuestion, kAnswerYes) != kAnswerYes) return 0;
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
