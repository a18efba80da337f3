// Pages from identifier series: gathering each source page's keys over its
// sample, merging them (union, intersection) or crossing two sets, and
// the new page holding the identifier series, structured by them.
#include "workfile/restructure/page_from_ids.h"

#include <algorithm>
#include <map>
#include <vector>

#include "core/numbers/na.h"
#include "core/objects/object_names.h"
#include "core/text/current_error.h"
#include "data/dates/date_calendar.h"
#include "data/series/alpha_series.h"
#include "data/series/series.h"
#include "platform/collation.h"
#include "workfile/pages/page_creation.h"
#include "workfile/pages/workbook.h"
#include "workfile/pages/workfile.h"
#include "workfile/restructure/identifier_structure.h"
#include "workfile/restructure/page_combination.h"

namespace {

// One identifier value: a number or a text.
struct KeyValue {
    bool text = false;
    double number = 0;
    std::string chars;
};

// Key order: numbers by value (NA never reaches here), texts in the user's
// collation.
bool operator<(const KeyValue& a, const KeyValue& b) {
    if (a.text != b.text) return !a.text;
    if (!a.text) return a.number < b.number;
    return platform::CompareStringLocale(a.chars.c_str(), static_cast<int>(a.chars.size()), b.chars.c_str(),
                               static_cast<int>(b.chars.size())) < 0;
}

using Key = std::vector<KeyValue>;

// The identifier series of one source page and its distinct keys.
struct SourceKeys {
    workfile* page = nullptr;
    std::vector<series*> ids;
    std::vector<std::string> names;
    std::vector<Key> keys;  // sorted, distinct
};

bool Gather(const std::string& pageName, const std::vector<std::string>& names, const std::string& sampleText,
            SourceKeys* out) {
    workbook* book = GetCurrentWorkbook();
    out->page = book ? book->FindPage(pageName.c_str(), false) : nullptr;
    if (!out->page) {
        SetErrorWithChars(kErrorPageNotFound, pageName.c_str(), "");
        return false;
    }
    workfile* page = out->page;
    CurrentPageScope current(page);
    for (const std::string& name : names) {
        if (name.find('(') != std::string::npos) {
            SetErrorWithChars(kErrorIdentifierLag, "", name.c_str());
            return false;
        }
        series* found = page->FindSeries(name.c_str(), false, true);
        if (!found) return false;
        out->ids.push_back(found->GetSeries());
        out->names.push_back(name);
    }
    std::vector<char> mask;
    int included = 0;
    if (!SampleMask(page, sampleText, &mask, &included)) return false;
    std::map<Key, int> seen;
    int kept = 0;
    for (int i = 0; i < page->obsCount; ++i) {
        if (!mask[static_cast<size_t>(i)]) continue;
        Key key;
        bool missing = false;
        for (series* id : out->ids) {
            KeyValue value;
            value.text = id->IsTextValued() != 0;
            if (value.text) value.chars = id->GetText(i).c_str();
            else value.number = id->Value(i);
            missing = missing || (value.text ? value.chars.empty() : IsNA(value.number));
            key.push_back(value);
        }
        if (missing) continue;
        ++kept;
        ++seen[key];
    }
    if (kept == 0) {
        SetErrorWithChars(kErrorIdNoObservations, "", page->GetNameChars());
        return false;
    }
    if (static_cast<int>(seen.size()) != kept) {
        SetError(kErrorIdListNotUnique);
        return false;
    }
    for (const auto& entry : seen) out->keys.push_back(entry.first);
    return true;
}

// A series of the new page named like its source (a free valid name),
// holding the values.
bool MakeIdSeries(workfile* page, const std::string& wanted, const std::string& fallback, bool text,
                  const std::vector<KeyValue>& values, std::string* made) {
    const std::string base = CheckObjectName(wanted.c_str(), false) == 0 && wanted != "RESID" ? wanted : fallback;
    const std::string name = FreeValidName(page, base);
    size_t width = 1;
    for (const KeyValue& value : values) width = std::max(width, value.chars.size());
    series* into = text ? static_cast<series*>(MakeAlphaSeries(page, name, static_cast<int>(width)))
                        : MakeNumericSeries(page, name);
    if (!into) return false;
    for (size_t i = 0; i < values.size(); ++i) {
        if (text) into->SetText(static_cast<int>(i), values[i].chars.c_str(), 1);
        else into->SetValue(static_cast<int>(i), values[i].number);
    }
    *made = name;
    return true;
}

workfile* NewPage(const IdPageSpec& spec, int n) {
    DestSpec destination;
    destination.book = GetCurrentWorkbook();
    destination.pageName = spec.pageName;
    if (!TrimmedText(spec.workfileName).empty()) {
        destination.newWorkfile = 1;
        destination.workfileName = UpperText(TrimmedText(spec.workfileName));
    }
    return destination.MakePage(n, nullptr);
}

}  // namespace

void ReadIdPageWords(IdPageSpec& spec, const std::string& arguments) {
    bool pages = false;
    for (const std::string& word : TextWords(UpperText(arguments))) {
        const bool cross = spec.method == IdPageSpec::kCross || spec.method == IdPageSpec::kCrossDate;
        if (word == "@SRCPAGE") {
            pages = true;
        } else if (word.rfind("@RANGE", 0) == 0) {
            spec.dateId = word;
            if (spec.method == IdPageSpec::kCross) spec.method = IdPageSpec::kCrossRange;
            break;
        } else if (word.rfind("@DATE", 0) == 0) {
            spec.dateId = word;
            if (spec.method == IdPageSpec::kCross) spec.method = IdPageSpec::kCrossDate;
        } else if (pages) {
            std::string& target = cross && !spec.idPages.empty() ? spec.crossPage : spec.idPages;
            target += (target.empty() ? "" : " ") + word;
        } else {
            std::string& target = cross && (!spec.ids.empty() || !spec.dateId.empty()) ? spec.crossIds : spec.ids;
            target += (target.empty() ? "" : " ") + word;
        }
    }
}

int ExecuteIdPage(IdPageSpec& spec) {
    if (ErrorPending()) return 0;
    workbook* book = GetCurrentWorkbook();
    if (!book || !book->ActivePage()) {
        SetError(kErrorNoWorkfile);
        return 0;
    }
    if (spec.method == IdPageSpec::kCrossDate || spec.method == IdPageSpec::kCrossRange || !spec.dateId.empty()) {
        SetErrorWithChars(kErrorNotAvailableYet, "PAGECREATE", spec.dateId.c_str());
        return 0;
    }
    if (TrimmedText(spec.sample).empty()) spec.sample = "@ALL";
    std::vector<std::string> pages = TextWords(spec.idPages);
    if (pages.empty()) pages.push_back(book->ActivePage()->GetNameChars());
    std::vector<std::string> crossPages = TextWords(spec.crossPage);
    if (crossPages.empty()) crossPages = pages;
    const size_t k = pages.size();
    if (k == 1 && (spec.method == IdPageSpec::kUnion || spec.method == IdPageSpec::kIntersection))
        spec.method = IdPageSpec::kUnique;
    if (k > 1 && spec.method == IdPageSpec::kUnique) spec.method = IdPageSpec::kUnion;
    if ((k > 1 && spec.method == IdPageSpec::kCross) || (spec.method == IdPageSpec::kCross && crossPages.size() != 1)) {
        SetError(kErrorIdSourcePage);
        return 0;
    }
    const std::vector<std::string> idNames = TextWords(UpperText(spec.ids));
    const std::vector<std::string> crossNames = TextWords(UpperText(spec.crossIds));
    if (idNames.empty() || (spec.method == IdPageSpec::kCross && (idNames.size() > 1 || crossNames.size() != 1))) {
        SetError(kErrorIdSeriesSpecification);
        return 0;
    }
    workfile* active = book->ActivePage();

    if (spec.method == IdPageSpec::kCross) {
        SourceKeys first, second;
        if (!Gather(pages[0], idNames, spec.sample, &first) || !Gather(crossPages[0], crossNames, spec.sample, &second))
            return 0;
        book->SetActivePage(active);
        const size_t n1 = first.keys.size(), n2 = second.keys.size();
        std::vector<KeyValue> outer, inner;
        for (size_t i = 0; i < n1; ++i)
            for (size_t j = 0; j < n2; ++j) {
                outer.push_back(first.keys[i][0]);
                inner.push_back(second.keys[j][0]);
            }
        std::string name1 = idNames[0], name2 = crossNames[0];
        if (name1 == name2) {
            name1 += "1";
            name2 += "2";
        }
        workfile* page = NewPage(spec, static_cast<int>(n1 * n2));
        if (!page) return 0;
        std::string made1, made2;
        if (!MakeIdSeries(page, name1, "ID", first.ids[0]->IsTextValued() != 0, outer, &made1) ||
            !MakeIdSeries(page, name2, "ID", second.ids[0]->IsTextValued() != 0, inner, &made2))
            return 0;
        return ApplyIdentifiers(page, made1 + " " + made2, "", kFrequencyNone, true);
    }

    std::vector<SourceKeys> sources(k);
    for (size_t p = 0; p < k; ++p)
        if (!Gather(pages[p], idNames, spec.sample, &sources[p])) return 0;
    book->SetActivePage(active);
    for (size_t d = 0; d < idNames.size(); ++d)
        for (size_t p = 1; p < k; ++p)
            if ((sources[p].ids[d]->IsTextValued() != 0) != (sources[0].ids[d]->IsTextValued() != 0)) {
                SetErrorWithChars(kErrorIdTypesDiffer, "", ("- series: " + idNames[d]).c_str());
                return 0;
            }
    // The keys of every page in key order, with the number of pages that
    // hold each.
    std::map<Key, size_t> pagesOf;
    for (const SourceKeys& source : sources)
        for (const Key& key : source.keys) ++pagesOf[key];
    std::vector<Key> merged;
    for (const auto& entry : pagesOf)
        if (spec.method != IdPageSpec::kIntersection || entry.second == k) merged.push_back(entry.first);
    if (merged.empty()) {
        SetError(kErrorIdOutputEmpty);
        return 0;
    }
    workfile* page = NewPage(spec, static_cast<int>(merged.size()));
    if (!page) return 0;
    std::string structureNames;
    for (size_t d = 0; d < idNames.size(); ++d) {
        std::vector<KeyValue> values;
        for (const Key& key : merged) values.push_back(key[d]);
        std::string made;
        if (!MakeIdSeries(page, idNames[d], "ID", sources[0].ids[d]->IsTextValued() != 0, values, &made)) return 0;
        structureNames += (structureNames.empty() ? "" : " ") + made;
    }
    return ApplyIdentifiers(page, structureNames, "", kFrequencyNone, true);
}
