// The shared parts of the page combination commands: destinations, texts,
// identifier names, named series under the free-name rule and the pool hook.
#include "workfile/restructure/page_combination.h"

#include <cctype>
#include <cstring>

#include "core/numbers/na.h"
#include "core/objects/object_names.h"
#include "core/objects/type_codes.h"
#include "core/text/current_error.h"
#include "data/dates/date_calendar.h"
#include "matrix/objects/matrix_objects.h"
#include "data/series/alpha_series.h"
#include "data/groups/series_list.h"
#include "data/samples/sample.h"
#include "data/series/series.h"
#include "workfile/pages/page_creation.h"
#include "workfile/pages/wf_structure.h"
#include "workfile/pages/workbook.h"
#include "workfile/pages/workfile.h"

namespace {

constexpr size_t kObjectNameLength = 24;
PagePoolAccess poolAccess;

}  // namespace

void RegisterPagePoolAccess(const PagePoolAccess& access) { poolAccess = access; }
const PagePoolAccess& GetPagePoolAccess() { return poolAccess; }

std::string TrimmedText(const std::string& text) {
    size_t first = 0, last = text.size();
    while (first < last && std::isspace(static_cast<unsigned char>(text[first]))) ++first;
    while (last > first && std::isspace(static_cast<unsigned char>(text[last - 1]))) --last;
    return text.substr(first, last - first);
}

std::string UpperText(const std::string& text) {
    std::string upper(text);
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper;
}

std::vector<std::string> TextWords(const std::string& text) {
    std::vector<std::string> words;
    std::string word;
    int depth = 0;
    for (char c : text) {
        if (c == '(') ++depth;
        if (c == ')' && depth > 0) --depth;
        if (std::isspace(static_cast<unsigned char>(c)) && depth == 0) {
            if (!word.empty()) words.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty()) words.push_back(word);
    return words;
}

bool FitsField(const std::string& text, size_t limit, const char* field) {
    if (text.size() <= limit) return true;
    SetErrorWithChars(kErrorTextTooLong, field, (std::to_string(limit) + " characters").c_str());
    return false;
}

bool DestSpec::ReadOptions(const std::string& workfileOption, const std::string& pageOption, bool takeWorkfile) {
    const std::string wf = TrimmedText(workfileOption);
    if (wf.size() > kWorkfileNameLength) {
        SetError(kErrorWorkfileNameTooLong);
        return false;
    }
    pageName = TrimmedText(pageOption.substr(0, kPageNameLength));
    if (!pageName.empty() && CheckPageName(pageName.c_str(), true)) return false;
    if (takeWorkfile && !wf.empty() && mode != kCurrentOnly) {
        newWorkfile = 1;
        workfileName = UpperText(wf);
    }
    return true;
}

workfile* DestSpec::MakePage(int n, const char* defaultName) {
    const std::string name = pageName.empty() ? std::string(defaultName ? defaultName : "") : pageName;
    workbook* target = newWorkfile ? nullptr : book;
    if (target) SetCurrentWorkfile(target);
    workfile* made = CreateUndatedPage(target, n, name.empty() ? nullptr : name.c_str(),
                                       newWorkfile && !workfileName.empty() ? workfileName.c_str() : nullptr);
    if (ErrorPending()) return nullptr;
    return ActivePageOf(made);
}

bool IsPlainUndatedPage(workfile* page) {
    page = page ? page->ActivePage() : nullptr;
    return page && page->structure && !page->structure->HasIdentifiers() &&
           page->structure->frequency == kFrequencyUndated && page->FormatObsLabel(0) == "1";
}

bool PageIdentifierNames(workfile* page, std::string* dateName, std::vector<std::string>* crossNames) {
    dateName->clear();
    crossNames->clear();
    page = page ? page->ActivePage() : nullptr;
    if (!page || !page->structure || !page->structure->HasIdentifiers()) return false;
    std::string others;
    page->structure->GetIdentifierNames(dateName, &others);
    *crossNames = TextWords(others);
    return true;
}

std::string FreeValidName(workfile* page, const std::string& name) {
    const std::string upper = UpperText(name);
    if (!upper.empty() && upper.size() <= kObjectNameLength && CheckObjectName(upper.c_str(), false) == 0 &&
        !page->FindObject(upper.c_str(), 0, false))
        return upper;
    // The counter takes two digits at least: the base leaves room for them.
    std::string base = upper.substr(0, kObjectNameLength - 2);
    if (!base.empty() && CheckObjectName((base + "01").c_str(), false) != 0) base.clear();
    CurrentPageScope current(page);
    return page->MakeFreeName(base.c_str(), nullptr).c_str();
}

namespace {

// Names the object in the page; false (the object deleted) on failure.
template <typename Made>
bool NameInPage(workfile* page, Made* made, const std::string& name) {
    const std::string upper = UpperText(name);
    if (upper.size() > kObjectNameLength || CheckObjectName(upper.c_str(), true) != 0) {
        if (!ErrorPending()) SetErrorWithChars(kErrorIllegalName, upper.c_str(), "");
        delete made;
        return false;
    }
    if (page->FindObject(upper.c_str(), 0, false)) {
        SetErrorWithChars(kErrorExists, upper.c_str(), "");
        delete made;
        return false;
    }
    if (made->Rename(upper.c_str(), 1, 1) != 1 || ErrorPending()) {
        delete made;
        return false;
    }
    return true;
}

}  // namespace

series* MakeNumericSeries(workfile* page, const std::string& name) {
    CurrentPageScope current(page);
    auto* made = new series(kSeriesStored);
    return NameInPage(page, made, name) ? made : nullptr;
}

seriesAlpha* MakeAlphaSeries(workfile* page, const std::string& name, int width) {
    CurrentPageScope current(page);
    auto* made = new seriesAlpha(width < 1 ? 1 : width);
    return NameInPage(page, made, name) ? made : nullptr;
}

series* MakeObservationIdSeries(workfile* page, const std::string& name) {
    series* made = MakeNumericSeries(page, name);
    if (!made) return nullptr;
    const bool plain = IsPlainUndatedPage(page);
    for (int i = 0; i < page->obsCount; ++i)
        made->SetValue(i, plain ? i + 1.0 : page->GetObservationDate(i, false));
    if (plain) made->cellFormat.part0.word = DisplayFormat::kDefaultNumber;
    else made->cellFormat.part0.InitDateDefault();
    return made;
}

nobject* CopyObjectToCurrentPage(nobject* object) {
    const int type = object->GetTypeCode();
    if (auto* matrix = dynamic_cast<BaseMatrix*>(object)) return matrix->Copy(static_cast<const char*>(nullptr));
    if (type == kTypeGroup) {
        std::string members = static_cast<series_list*>(object)->GetMemberListText(true, false);
        auto* group = new series_list(30);
        group->AddItems(members.c_str(), false, true, kItemExpressions, false, nullptr);
        if (ErrorPending()) {
            delete group;
            return nullptr;
        }
        return group;
    }
    if (type == kTypeSample) {
        std::string text(static_cast<sample*>(object)->GetText(false).c_str());
        auto* copy = new sample(GetCurrentWorkfile(), text.c_str());
        // A condition that cannot be read here leaves the sample of its range.
        ClearError();
        return copy;
    }
    return object->Copy(vstring(""));
}

int IsConstantOrMissing(const char* name) {
    workfile* page = ActivePageOf(GetCurrentWorkfile());
    if (!page) return 1;
    nobject* found = page->FindObject(name, 0, false);
    if (!found || !found->IsSeries()) return 1;
    auto* values = static_cast<series*>(found)->GetSeries();
    if (!values) return 1;
    const int n = page->obsCount;
    if (values->IsTextValued()) {
        const std::string first = values->GetText(0).c_str();
        for (int i = 1; i < n; ++i)
            if (first != values->GetText(i).c_str()) return 0;
        return 1;
    }
    const double first = values->Value(0);
    for (int i = 1; i < n; ++i) {
        const double x = values->Value(i);
        // Every missing value is alike; a number never equals a missing one.
        if (IsNA(first) != IsNA(x) || (!IsNA(x) && x != first)) return 0;
    }
    return 1;
}

void MakePageCurrent(workfile* page) {
    if (workbook* book = page->GetWorkbook()) {
        book->SetActivePage(page);
        SetCurrentWorkfile(book);
    } else {
        SetCurrentWorkfile(page);
    }
}

bool SampleMask(workfile* page, const std::string& text, std::vector<char>* mask, int* included) {
    CurrentPageScope current(page);
    // Quoted texts keep their case: `if name = "yes"` compares with "yes".
    vstring upper;
    upper.AssignUpperOutsideQuotes(TrimmedText(text).empty() ? "@ALL" : text.c_str());
    sample chosen(page, upper.c_str());
    if (ErrorPending()) return false;
    mask->assign(static_cast<size_t>(page->obsCount), 0);
    *included = 0;
    for (int i = 0; i < page->obsCount; ++i) {
        (*mask)[static_cast<size_t>(i)] = chosen.IsIncluded(i) ? 1 : 0;
        *included += (*mask)[static_cast<size_t>(i)];
    }
    return true;
}

void TakeSeriesAttributes(series* into, series& from, workfile* page, workfile* source) {
    into->CopyAttributesFrom(from, true);
    const std::string mapName = from.ValueMapName().c_str();
    if (mapName.empty() || page->FindObject(mapName.c_str(), kTypeValmap, false)) return;
    if (nobject* map = source->FindObject(mapName.c_str(), kTypeValmap, false)) {
        CurrentPageScope current(page);
        if (nobject* copy = map->Copy(vstring(""))) {
            if (copy->Rename(mapName.c_str(), 1, 1) != 1) delete copy;
        }
        into->BindValueMapName(mapName.c_str());
    }
}
