// Automatic series: the page's cache of unnamed formula series made from
// expressions and database references where a series is expected, and the
// lookup of a series by name or expression.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "core/objects/current_page.h"
#include "core/objects/dependency_spec.h"
#include "core/objects/object_names.h"
#include "core/objects/type_codes.h"
#include "core/settings/program_settings.h"
#include "core/text/command.h"
#include "core/text/current_error.h"
#include "core/text/text_case.h"
#include "data/lists/list_series_access.h"
#include "data/samples/formula_evaluation_access.h"
#include "data/series/alpha_series.h"
#include "data/series/database_link_access.h"
#include "data/series/series.h"
#include "workfile/links/series_link.h"
#include "workfile/pages/page_range.h"
#include "workfile/pages/workbook.h"
#include "workfile/pages/workfile.h"

namespace {

constexpr int kFrequencyUndated = 6;
// The display word of dates on an undated page: mode 7 (a period display).
constexpr uint16_t kUndatedDateDisplay = 112;

bool IsValidName(const char* text) { return text && *text && CheckObjectName(UpperAscii(text).c_str(), false) == 0; }

// A text split at its first "::" into the database's base name (no folder,
// extension or quotes) and the object part; without "::" all object part.
struct DatabaseReference {
    std::string database;
    std::string objectName;
};
DatabaseReference SplitReference(const char* text) {
    DatabaseReference parts;
    std::string all = text ? text : "";
    size_t separator = all.find("::");
    if (separator == std::string::npos) {
        parts.objectName = all;
        return parts;
    }
    vstring database(all.substr(0, separator).c_str());
    database.TakeBaseName();
    parts.database = database.c_str();
    parts.objectName = all.substr(separator + 2);
    return parts;
}

const DependencyFormula* FormulaOf(series* cached) {
    dependencySpec* spec = cached->GetDependency();
    return spec ? static_cast<const DependencyFormula*>(spec->GetFormula()) : nullptr;
}

bool UsesObservationLags(series* cached) {
    const FormulaEvaluationAccess& access = GetFormulaEvaluationAccess();
    const DependencyFormula* formula = FormulaOf(cached);
    return formula && access.UsesObservationLags && access.UsesObservationLags(formula);
}

series* AsSeries(object* candidate) { return candidate ? dynamic_cast<series*>(candidate) : nullptr; }

// The objects a formula series reads, null for one without a formula.
const objectList* SourcesOf(series* formulaSeries) {
    dependencySpec* spec = formulaSeries->GetDependency();
    return spec ? &spec->Sources() : nullptr;
}

bool SameSources(series* first, series* second) {
    const objectList* a = SourcesOf(first);
    const objectList* b = SourcesOf(second);
    if (!a || !b) return a == b;
    if (a->Count() != b->Count()) return false;
    for (int i = 0; i < a->Count(); ++i)
        if (a->At(i) != b->At(i)) return false;
    return true;
}

// Whether every named object the series reads is named in its key text
// (upper case). It is not for a series made while a subroutine's parameter
// stood for another object: DLOG(S) reading INVEST.
bool SourcesNamedInKey(series* cached, const char* key) {
    const objectList* sources = SourcesOf(cached);
    if (!sources) return true;
    std::vector<std::string> words;
    for (const char* at = key; *at;) {
        if (std::isalnum(static_cast<unsigned char>(*at)) || *at == '_') {
            const char* from = at;
            while (std::isalnum(static_cast<unsigned char>(*at)) || *at == '_') ++at;
            words.push_back(UpperAscii(std::string(from, at)));
        } else {
            ++at;
        }
    }
    for (int i = 0; i < sources->Count(); ++i) {
        object* source = sources->At(i);
        if (!source || !source->IsNamedObject()) continue;
        const std::string name = UpperAscii(static_cast<nobject*>(source)->GetNameChars());
        if (std::find(words.begin(), words.end(), name) == words.end()) return false;
    }
    return true;
}

// True while a subroutine call has its parameters or its own objects on
// the page: a name of a formula may then stand for another object than
// the page's own of that name.
bool CallBindingsInstalled(const workfile* page) {
    return (page->argumentList && page->argumentList->Count() > 0) || page->scopeList;
}

// The cached series whose key is the text, skipping those with
// observation-specific lags (their values depend on where they are read).
// With made, only one that reads the same objects as made does; without
// it, only one whose key names all it reads, and none while a call's
// bindings are installed. A key is a text, and one text may name other
// objects in another call: what the formula reads decides.
series* FindByKey(objectList* cache, const char* key, const workfile* page, series* made = nullptr) {
    if (!cache || (!made && CallBindingsInstalled(page))) return nullptr;
    for (int index = 0; index < cache->Count(); ++index) {
        series* cached = AsSeries(cache->At(index));
        if (!cached || cached == made || std::strcmp(cached->GetNameText().c_str(), key) != 0) continue;
        if (UsesObservationLags(cached)) continue;
        if (made ? !SameSources(cached, made) : !SourcesNamedInKey(cached, key)) continue;
        return cached;
    }
    return nullptr;
}

series* FindByDatabaseReference(objectList* cache, const char* text) {
    if (!cache) return nullptr;
    DatabaseReference wanted = SplitReference(text);
    if (!IsValidName(wanted.objectName.c_str())) return nullptr;
    std::string defaultDatabase = UpperAscii(GetProgramSettings().GetDefaultDatabase().c_str());
    for (int index = 0; index < cache->Count(); ++index) {
        series* cached = AsSeries(cache->At(index));
        if (!cached) continue;
        DatabaseReference key = SplitReference(cached->GetNameText().c_str());
        if (key.objectName != wanted.objectName) continue;
        std::string database = wanted.database;
        // A reference without a database means the default one.
        if (database.empty() && !defaultDatabase.empty() && UpperAscii(key.database.c_str()) == defaultDatabase)
            database = key.database;
        if (key.database == database) return cached;
    }
    return nullptr;
}

// The kinds of automatic series: a link to an object of a database, a
// formula (or the name of a database object), and the same made for a
// variable list.
constexpr int kAutoDatabaseLink = 1;
constexpr int kAutoFormula = 3;
constexpr int kAutoForList = 4;

// A new database-link series of the reference (database "::" object), its
// values fetched from the database. Null, error set, when the fetch fails.
series* MakeDatabaseLink(const std::string& reference) {
    series* made = new series(series::FromFormula{}, kAutoDatabaseLink, reference.c_str());
    if (!ErrorPending()) made->FetchFromDatabase(reference.c_str(), 0);
    if (ErrorPending()) {
        delete made;
        return nullptr;
    }
    return made;
}

// PAGE::NAME where PAGE is another page of the page's own workfile: the
// series of that page read through a link by date with the source's own
// conversion, so that it follows the source as any link does. Its key is
// the text (upper-cased), which the cache compares. Null, and no error,
// when the part before "::" names no other page of the workfile (the text
// is then a database reference); null with the error set when the series
// part is no valid name.
series* MakePageLink(workfile* page, const char* key) {
    const std::string all = key;
    const size_t separator = all.find("::");
    if (separator == std::string::npos || separator == 0) return nullptr;
    const std::string pageName = UpperAscii(TrimmedBlanks(all.substr(0, separator)));
    const std::string name = UpperAscii(TrimmedBlanks(all.substr(separator + 2)));
    workbook* book = page->GetWorkbook();
    workfile* source = book ? book->FindPage(pageName.c_str(), false) : nullptr;
    ClearError();
    if (!source || source == page) return nullptr;
    if (!IsValidName(name.c_str())) {
        SetErrorWithText(kErrorIllegalName, vstring(key), vstring());
        return nullptr;
    }
    CurrentPageScope scope(page);
    auto* link = new seriesLink();
    link->sourcePageName = pageName.c_str();
    link->sourceSeriesName = name.c_str();
    link->SetExpressionText((pageName + "::" + name).c_str());
    // The cache's release is the last one: the link goes with it.
    link->EnableAutoDelete();
    return link;
}

}  // namespace

series* workfile::GetAutoSeries(const char* text, bool report, bool kindOne, var_list* list) {
    if (ErrorPending()) return nullptr;
    workfile* page = ActivePage();
    if (!page) return nullptr;
    // A series made for a variable list is computed as any formula series:
    // it holds its own values, whatever list it serves.
    const int kind = kindOne ? kAutoDatabaseLink : (list ? kAutoForList : kAutoFormula);
    command normalised(text ? text : "");
    normalised.NormaliseExpressionSpacing();
    normalised.Trim();
    if (normalised.IsEmpty()) return nullptr;
    const char* key = normalised.c_str();

    // A valid name counts as a plain name unless a sample bears it: the
    // name of a sample becomes the series of that sample.
    const bool plainName = IsValidName(key) && !page->FindObject(UpperAscii(key).c_str(), kTypeSample, false);
    ClearError();
    // A plain name becomes a series only by the database search, which the
    // user turns on, and never while links are refreshed or the range moves.
    if (plainName && (!DatabaseAutoSearch() || IsRefreshingLinks() || IsResizingPage())) {
        if (report) {
            // Say why nothing came: an object of the name that is no
            // series, or no object at all.
            const bool exists = page->FindObject(UpperAscii(key).c_str(), 0, false) != nullptr;
            ClearError();
            SetErrorWithText(exists ? kErrorNotASeries : kErrorNotDefined, vstring(key), vstring());
        }
        return nullptr;
    }

    objectList* cache = page->autoSeries;
    if (series* cached = FindByKey(cache, key, page)) return cached;
    if (plainName || std::strstr(key, "::"))
        if (series* cached = FindByDatabaseReference(cache, key)) return cached;

    series* made = MakePageLink(page, key);
    if (!made && ErrorPending()) {
        if (!report && ErrorCode() != kErrorOutOfMemory) ClearError();
        return nullptr;
    }
    if (made) {
        made->TakeReference();
        if (cache) cache->AddObject(made);
        return made;
    }
    // DB::NAME in a formula names a database's series: it is read through a
    // link as any database reference is.
    const char* colons = std::strstr(key, "::");
    const bool databaseReference = colons && colons != key && IsValidName(UpperAscii(TrimmedBlanks(colons + 2)).c_str());
    ClearError();
    if (plainName || kind == kAutoDatabaseLink || databaseReference) {
        // The databases are searched for the name; a database reference
        // names its database itself.
        std::string reference = key;
        bool found = std::strstr(key, "::") != nullptr;
        vstring database;
        if (!found && IsValidName(key) && SearchDatabasesForObject(UpperAscii(key).c_str(), &database)) {
            reference = std::string(database.c_str()) + "::" + UpperAscii(key);
            found = true;
        }
        if (found) {
            made = MakeDatabaseLink(reference);
            // A formula's reference that no database answers reads as a
            // formula, whose compile says that the name is not defined.
            if (!made && kind != kAutoDatabaseLink && !plainName && ErrorCode() != kErrorOutOfMemory) ClearError();
        } else if (kind == kAutoDatabaseLink) {
            // A link has no formula to fall back on.
            SetErrorWithChars(kErrorNotFound, key, "after database search");
        }
        if (!made && ErrorPending()) {
            if (!report && ErrorCode() != kErrorOutOfMemory) ClearError();
            return nullptr;
        }
    }
    // Found in no database, a name is read as a formula, whose compile
    // tells that the name is not defined.
    if (!made) made = new series(series::FromFormula{}, kAutoFormula, key);
    if (ErrorCode() == kErrorOutOfMemory) {
        delete made;
        return nullptr;
    }
    if (ErrorCode() == kErrorStringToNumeric) {
        ClearError();
        delete made;
        made = new seriesAlpha(seriesAlpha::FromExpression{}, key);
    }
    if (ErrorPending()) {
        const FormulaEvaluationAccess& access = GetFormulaEvaluationAccess();
        if (ErrorCode() != kErrorOutOfMemory && access.IsSyntaxError && access.IsSyntaxError())
            AppendErrorDetailIn(vstring(key));
        delete made;
        if (!report && ErrorCode() != kErrorOutOfMemory) ClearError();
        return nullptr;
    }
    const FormulaEvaluationAccess& access = GetFormulaEvaluationAccess();
    if (const DependencyFormula* formula = FormulaOf(made))
        if (access.EndsInDate && access.EndsInDate(formula)) {
            if (page->GetFrequency() == kFrequencyUndated) made->cellFormat.part0.word = kUndatedDateDisplay;
            else made->cellFormat.part0.InitDateDefault();
        }
    // The series' own key may differ from the text typed (the formula's own
    // form of it): a cached series of that key is the one to share.
    vstring ownKey(made->GetNameText());
    for (const char* shared : {key, ownKey.c_str()})
        if (series* cached = FindByKey(cache, shared, page, made)) {
            delete made;
            return cached;
        }
    if (cache) {
        // The cache's reference keeps the series while the page lives.
        made->TakeReference();
        cache->AddObject(made);
    }
    return made;
}

series* workfile::FindSeries(const char* name, bool allowExpression, bool report) {
    if (ErrorPending()) return nullptr;
    vstring stripped(name ? name : "");
    stripped.StripTrailingArguments();
    if (!stripped.IsEmpty()) {
        workfile* page = ActivePage();
        objectList* list = page ? page->objects : nullptr;
        object* found = list ? list->Lookup(UpperAscii(stripped.c_str()).c_str(), 0, true) : nullptr;
        if (!list && !ErrorPending()) SetErrorWithText(kErrorNotDefined, stripped, vstring());
        if (found) {
            series* asSeries = found->IsSeries() ? AsSeries(found) : nullptr;
            if (asSeries) return asSeries;
            if (allowExpression) return GetAutoSeries(name, report, false, nullptr);
            if (report) SetErrorWithText(kErrorNotASeries, vstring(name ? name : ""), vstring());
            return nullptr;
        }
        if (!(ErrorCode() == kErrorNotDefined && allowExpression && !IsValidName(name))) {
            if (!report) ClearError();
            return nullptr;
        }
        ClearError();
    }
    if (allowExpression) return GetAutoSeries(name, report, false, nullptr);
    if (report) SetErrorWithText(kErrorNotDefined, vstring(name ? name : ""), vstring());
    return nullptr;
}

void ReleaseAutoSeriesCache(objectList* cache) {
    if (!cache) return;
    // Released from the last; a series that others still hold outlives the
    // page's interest in it.
    while (cache->Count() > 0) {
        object* last = cache->At(cache->Count() - 1);
        cache->RemoveObject(last);
        last->Release();
    }
}

series* ResolveAutoSeries(const char* text, int kind, var_list* context, bool report) {
    workfile* page = GetCurrentWorkfile();
    if (!page) {
        if (report && !ErrorPending()) SetError(kErrorNoWorkfile);
        return nullptr;
    }
    return page->GetAutoSeries(text, report, kind == 1, context);
}
