// PAGEUNSTACK: the keys of the identifiers, the texts that name the new
// series, the page of observation-identifier groups, the unstacked and the
// carried series, their groups and the pool.
#include "workfile/restructure/page_unstack.h"

#include <algorithm>
#include <cctype>

#include "core/lists/object_list.h"
#include "core/numbers/display_format.h"
#include "core/numbers/na.h"
#include "core/numbers/number_text.h"
#include "core/objects/object_names.h"
#include "core/objects/type_codes.h"
#include "core/text/current_error.h"
#include "core/text/name_patterns.h"
#include "data/dates/date_calendar.h"
#include "data/dates/date_value.h"
#include "data/groups/series_list.h"
#include "data/series/alpha_series.h"
#include "data/series/series.h"
#include "workfile/pages/wf_structure.h"
#include "workfile/pages/workbook.h"
#include "workfile/pages/workfile.h"
#include "workfile/restructure/identifier_keys.h"
#include "workfile/restructure/identifier_structure.h"

namespace {

// Relies on the order of the mode values: kModePeriod and every mode after it count as dates.
bool HasDateFormat(const series& values) { return values.cellFormat.part0.Mode() >= DisplayFormat::kModePeriod; }

// A text value is missing when it is empty, a numeric one when it is NA.
bool IsMissingAt(series& values, int obs) {
    if (values.IsTextValued()) return values.GetText(obs).c_str()[0] == '\0';
    return IsNA(values.Value(obs));
}

// The series of the words; a word with a lag or lead is error 1040.
bool ResolveSeries(workfile* page, const std::vector<std::string>& words, std::vector<series*>* found,
                   std::vector<std::string>* names) {
    // The two results run in parallel and must stay so. The names are kept separately because
    // GetSeries may return a different object from the one that was named, as for a link. Callers
    // pass the words in upper case.
    for (const std::string& word : words) {
        if (word.find('(') != std::string::npos) {
            SetErrorWithChars(kErrorIdentifierLag, "", word.c_str());
            return false;
        }
        // Matches are added in the page's list order, and a wildcard that matches nothing is no
        // error. A plain word without a series, on the other hand, ends the call.
        if (word.find_first_of("*?") != std::string::npos) {
            for (int i = 0; page->objects && i < page->objects->Count(); ++i) {
                object* member = page->objects->At(i);
                if (!member->IsNamedObject()) continue;
                auto* named = static_cast<nobject*>(member);
                const int type = named->GetTypeCode();
                if (type != kTypeSeries && type != kTypeAlpha && type != kTypeLink) continue;
                if (CheckObjectName(named->GetNameChars(), false) != 0) continue;
                if (!WildcardMatchNoCase(named->GetNameChars(), word.c_str())) continue;
                if (series* values = static_cast<series*>(named)->GetSeries()) {
                    found->push_back(values);
                    names->push_back(UpperText(named->GetNameChars()));
                }
            }
            continue;
        }
        series* values = page->FindSeries(word.c_str(), false, true);
        if (!values) return false;
        found->push_back(values->GetSeries());
        names->push_back(word);
    }
    return true;
}

// The name-part text of an identifier value at an observation.
std::string ValueText(series& id, int obs) {
    // A value map comes first, then the text itself, then a date, then the number. A value the map
    // does not cover falls through to the later forms.
    if (!id.ValueMapName().IsEmpty()) {
        int mapped = 0;
        vstring text = id.GetMappedText(&mapped, obs, id.cellFormat.part0);
        if (mapped) return text.c_str();
    }
    if (id.IsTextValued()) return id.GetText(obs).c_str();
    const double x = id.Value(obs);
    if (HasDateFormat(id)) {
        DateValue date;
        // 5 March 2001 becomes 20010305, which has no separators that a name could not hold. A
        // number that is no date is written as a number.
        if (date.FromNumber(x)) return date.Format("YYYYMMDD", nullptr, false).c_str();
    }
    return FormatNumberText(x, 0, 0);
}

// Accepts at most one "*" and one "?". Digits and "$" may not come first, as the pattern begins
// the new name: "*_?" passes, "1*" and "**" do not.
bool ValidPattern(const std::string& pattern) {
    if (std::count(pattern.begin(), pattern.end(), '*') > 1 || std::count(pattern.begin(), pattern.end(), '?') > 1)
        return false;
    for (size_t i = 0; i < pattern.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(pattern[i]);
        if (c == '*' || c == '?' || std::isalpha(c) || c == '_') continue;
        if ((std::isdigit(c) || c == '$') && i > 0) continue;
        return false;
    }
    return true;
}

// leading is true when the text begins the new name. The value 2001 is then refused, but it is
// accepted after a series name, as in GDP2001.
bool ValidNamePart(const std::string& text, bool leading) {
    if (text.empty()) return false;
    for (char ch : text) {
        const unsigned char c = static_cast<unsigned char>(ch);
        if (!std::isalnum(c) && c != '_' && c != '$') return false;
    }
    const unsigned char first = static_cast<unsigned char>(text[0]);
    return !leading || std::isalpha(first) || first == '_';
}

// A series of the new page of the source's kind under the name, or the
// existing one of that kind; null with error 1705 naming it. A new series
// takes the source's display attributes and value map.
series* SeriesFor(workfile* page, workfile* sourcePage, series& source, const std::string& name) {
    // An object of the right kind is reused with its attributes unchanged; one of another kind
    // does not count, and creation is tried under the same name.
    if (nobject* existing = page->FindObject(name.c_str(), 0, false)) {
        if (existing->GetTypeCode() == (source.IsTextValued() ? kTypeAlpha : kTypeSeries))
            return static_cast<series*>(existing);
    }
    ClearError();
    series* made = source.IsTextValued() ? static_cast<series*>(MakeAlphaSeries(page, name, 1))
                                         : MakeNumericSeries(page, name);
    if (!made) {
        // The error of the failed creation gives way to 1705, the one code after which UnstackPage
        // still makes the pool.
        ClearError();
        SetErrorWithChars(kErrorUnstackCreateSeries, "", name.c_str());
        return nullptr;
    }
    TakeSeriesAttributes(made, source, page, sourcePage);
    return made;
}

// The kind of the source decides how both series are used, so both must be of the same kind;
// SeriesFor sees to that.
void CopyValue(series& into, int to, series& from, int obs) {
    if (from.IsTextValued()) {
        const std::string text = from.GetText(obs).c_str();
        into.SetText(to, text.c_str(), 1);
    } else {
        into.SetValue(to, from.Value(obs));
    }
}

}  // namespace

// First codes the identifiers and checks everything that could make the new names or cells
// ambiguous, then makes the page with one row per observation group and gives it its structure.
// Only after that are the member series written, since the structure may move the rows. The pool
// comes last.
int UnstackPage(UnstackSpec& spec) {
    if (ErrorPending()) return 0;
    workbook* book = GetCurrentWorkbook();
    if (!book || !book->ActivePage()) {
        SetError(kErrorNoWorkfile);
        return 0;
    }
    workfile* source = book->ActivePage();
    CurrentPageScope sourceCurrent(source);
    std::string pattern = UpperText(TrimmedText(spec.pattern));
    // The default joins series name and value: GDP and UK give GDPUK.
    if (pattern.empty()) pattern = "*?";

    std::vector<std::string> idWords = TextWords(UpperText(spec.observationIds));
    // Marks the border in the joined list: the identifiers before it make the rows, and the last
    // one of the list makes the new series.
    const size_t observationIdCount = idWords.size();
    for (const std::string& word : TextWords(UpperText(spec.unstackId))) idWords.push_back(word);
    std::vector<series*> ids;
    std::vector<std::string> idNames;
    // Checked ahead of the count, so a single identifier with a lag is reported as a lag and not
    // as one identifier too few.
    for (const std::string& word : idWords)
        if (word.find('(') != std::string::npos) {
            SetErrorWithChars(kErrorIdentifierLag, "", word.c_str());
            return 0;
        }
    if (idWords.size() < 2 || observationIdCount < 1) {
        SetError(kErrorTwoIdsRequired);
        return 0;
    }
    if (!ResolveSeries(source, idWords, &ids, &idNames)) return 0;
    std::vector<series*> members;
    std::vector<std::string> memberNames;
    if (!ResolveSeries(source, TextWords(UpperText(spec.seriesList)), &members, &memberNames)) return 0;
    // Identifiers have their own part on the new page and must not be unstacked as well, which a
    // list such as "*" would otherwise cause. The same offset is erased from both vectors to keep
    // them parallel.
    for (const std::string& name : idNames) {
        auto at = std::find(memberNames.begin(), memberNames.end(), name);
        if (at != memberNames.end()) {
            members.erase(members.begin() + (at - memberNames.begin()));
            memberNames.erase(at);
        }
    }
    {
        // RESID is dropped in the same way, even when it was listed by name.
        auto at = std::find(memberNames.begin(), memberNames.end(), std::string("RESID"));
        if (at != memberNames.end()) {
            members.erase(members.begin() + (at - memberNames.begin()));
            memberNames.erase(at);
        }
    }

    // The keys: observation identifiers first, the unstacking one last.
    const int n = source->obsCount;
    series* unstackId = ids.back();
    IdentifierKeys keys;
    for (series* id : ids) keys.members.push_back(CodeSeries(*id, n));
    keys.Combine(n);
    // Fewer combinations than observations means that at least two observations share all
    // identifiers: 6 observations with 5 combinations are refused. Two values would otherwise
    // compete for one cell.
    if (keys.all.count < n) {
        SetError(kErrorIdsNotUnique);
        return 0;
    }
    // Follows the uniqueness test, so observations that are duplicates through missing values are
    // reported as not unique.
    for (int i = 0; i < n; ++i)
        for (series* id : ids)
            if (IsMissingAt(*id, i)) {
                SetError(kErrorIdsHaveNA);
                return 0;
            }
    const KeyCodes& valueCodes = keys.members.back();
    const int V = valueCodes.count;
    // One observation for each distinct value, from which its text is read. The loop leaves the
    // last one, but any would do, as they share the value.
    std::vector<int> representative(static_cast<size_t>(V), -1);
    for (int i = 0; i < n; ++i) representative[static_cast<size_t>(valueCodes.code[static_cast<size_t>(i)])] = i;
    if (!ValidPattern(pattern)) {
        SetErrorWithChars(kErrorInvalidNamePattern, pattern.c_str(), "");
        return 0;
    }
    std::vector<std::string> valueTexts;
    size_t longestText = 0;
    for (int v = 0; v < V; ++v) {
        const std::string text = UpperText(ValueText(*unstackId, representative[static_cast<size_t>(v)]));
        // The value begins the new name only if the pattern begins with "?", so only then must it
        // start with a letter or an underscore.
        if (!ValidNamePart(text, pattern[0] == '?')) {
            SetError(kErrorUnstackBadValues);
            return 0;
        }
        valueTexts.push_back(text);
        longestText = std::max(longestText, text.size());
    }
    size_t longestName = 0;
    for (const std::string& name : memberNames) longestName = std::max(longestName, name.size());
    // The 2 allows for "*" and "?", which are replaced and do not count in the name. The pattern
    // "*?" with UK and GDP gives 2 + 2 + 3 = 7 against 26, for a name of 5 characters.
    if (pattern.size() + longestText + longestName > 24 + 2) {
        SetError(kErrorUnstackNamesTooLong);
        return 0;
    }

    // The observation-identifier groups in key order.
    KeyCodes groups = keys.members[0];
    // The unstacking identifier stays out, so observations that differ in it alone fall into one
    // group and become one row.
    for (size_t d = 1; d < observationIdCount; ++d) groups = CombineCodes(groups, keys.members[d]);
    const int G = groups.count;
    std::vector<int> firstOf(static_cast<size_t>(G), -1), lastOf(static_cast<size_t>(G), -1);
    // The first observation of a group supplies its identifier values, the last the values of the
    // carried series.
    for (int i = 0; i < n; ++i) {
        const int g = groups.code[static_cast<size_t>(i)];
        if (firstOf[static_cast<size_t>(g)] < 0) firstOf[static_cast<size_t>(g)] = i;
        lastOf[static_cast<size_t>(g)] = i;
    }
    // cell[g * V + v]: the observation of group g and value v, or -1.
    std::vector<int> cell(static_cast<size_t>(G) * static_cast<size_t>(V), -1);
    // With V = 3, group 1 and value 2 use cell 1 * 3 + 2 = 5. The uniqueness test above ensures
    // that no cell is written twice.
    for (int i = 0; i < n; ++i)
        cell[static_cast<size_t>(groups.code[static_cast<size_t>(i)]) * static_cast<size_t>(V) +
             static_cast<size_t>(valueCodes.code[static_cast<size_t>(i)])] = i;

    if (!spec.destination.book && !spec.destination.newWorkfile) spec.destination.book = book;
    workfile* page = spec.destination.MakePage(G, "Untitled");
    if (!page) return 0;
    CurrentPageScope current(page);
    // Row g holds group g at this point. The identifiers must be filled in before
    // ApplyIdentifiers, which builds the structure from them.
    for (size_t d = 0; d < observationIdCount; ++d) {
        series* into = SeriesFor(page, source, *ids[d], idNames[d]);
        if (!into) return 0;
        for (int g = 0; g < G; ++g) CopyValue(*into, g, *ids[d], firstOf[static_cast<size_t>(g)]);
    }
    std::string crossText, dateText;
    // A single identifier shown as a date becomes the date of the page. In every other case all go
    // in as cross-section identifiers, even if one of them is a date.
    if (observationIdCount == 1 && HasDateFormat(*ids[0])) {
        dateText = idNames[0];
    } else {
        for (size_t d = 0; d < observationIdCount; ++d) crossText += (crossText.empty() ? "" : " ") + idNames[d];
    }
    if (!ApplyIdentifiers(page, crossText, dateText, kFrequencyNone, true)) return 0;
    // The restructure may have reordered the groups: the new page's
    // observation of each group, read back through its identifiers.
    std::vector<int> position(static_cast<size_t>(G));
    {
        // Looked up again by name, so that the codes are taken from the values in their present
        // order on the page.
        std::vector<series*> newIds;
        for (size_t d = 0; d < observationIdCount; ++d)
            newIds.push_back(static_cast<series*>(page->FindObject(idNames[d].c_str(), 0, false)));
        std::vector<KeyCodes> newCodes;
        for (series* id : newIds) newCodes.push_back(CodeSeries(*id, G));
        KeyCodes combined = newCodes[0];
        for (size_t d = 1; d < newCodes.size(); ++d) combined = CombineCodes(combined, newCodes[d]);
        // Both codings number the same combinations in the same key order.
        for (int obs = 0; obs < G; ++obs) position[static_cast<size_t>(combined.code[static_cast<size_t>(obs)])] = obs;
    }

    for (size_t m = 0; m < members.size() && !ErrorPending(); ++m) {
        series& from = *members[m];
        // Decides between a carried and an unstacked series. Population equal for all products
        // within each year is carried as one series; one year with two different values is enough
        // to unstack it.
        bool varies = false;
        for (int g = 0; g < G && !varies; ++g) {
            int seen = -1;
            for (int v = 0; v < V && !varies; ++v) {
                const int obs = cell[static_cast<size_t>(g) * static_cast<size_t>(V) + static_cast<size_t>(v)];
                if (obs < 0) continue;
                // Comparing each observation with the one before it suffices, since equality
                // passes along the row. Two NAs count as equal through a test of their own. A
                // group with a single observation cannot vary.
                if (seen >= 0) varies = from.IsTextValued() ? std::string(from.GetText(obs).c_str()) != from.GetText(seen).c_str()
                                                            : !(from.Value(obs) == from.Value(seen) ||
                                                                (IsNA(from.Value(obs)) && IsNA(from.Value(seen))));
                seen = obs;
            }
        }
        if (!varies) {
            series* into = SeriesFor(page, source, from, memberNames[m]);
            if (!into) break;
            // All values within a group are equal here, so the last observation stands for the
            // group.
            for (int g = 0; g < G; ++g)
                CopyValue(*into, position[static_cast<size_t>(g)], from, lastOf[static_cast<size_t>(g)]);
            continue;
        }
        std::string groupMembers;
        for (int v = 0; v < V && !ErrorPending(); ++v) {
            // The "*" takes the series name and the "?" the text of the value, so each distinct
            // value gets its own series.
            std::string name = pattern;
            name.replace(name.find('*'), 1, memberNames[m]);
            if (name.find('?') != std::string::npos) name.replace(name.find('?'), 1, valueTexts[static_cast<size_t>(v)]);
            series* into = SeriesFor(page, source, from, name);
            if (!into) break;
            for (int g = 0; g < G; ++g) {
                const int obs = cell[static_cast<size_t>(g) * static_cast<size_t>(V) + static_cast<size_t>(v)];
                // A combination the source does not have is not written, so that row keeps what
                // the series holds from the start.
                if (obs >= 0) CopyValue(*into, position[static_cast<size_t>(g)], from, obs);
            }
            groupMembers += name + " ";
        }
        if (ErrorPending()) break;
        // The group takes the name of the source series, so GDP then lists GDPUK and GDPUS. It is
        // left out if the name is already used on the new page.
        if (!page->FindObject(memberNames[m].c_str(), 0, false)) {
            auto* group = new series_list(30);
            group->AddItems(groupMembers.c_str(), false, true, kItemExpressions, false, nullptr);
            // A group that has not been accepted under its name is deleted here, and the error
            // ends the loop.
            if (ErrorPending() || group->Rename(memberNames[m].c_str(), 1, 1) != 1) {
                delete group;
                break;
            }
        }
    }

    // The pool of the identifier values, also after error 1705.
    const bool failed = ErrorPending();
    // The code is kept because one failure, a series that could not be made, still lets the pool
    // be built; any other error ends here.
    const int failedCode = failed ? CurrentError().code : 0;
    if (failed && failedCode != kErrorUnstackCreateSeries) return 0;
    std::string poolIds;
    for (const std::string& text : valueTexts) poolIds += text + " ";
    const PagePoolAccess& access = GetPagePoolAccess();
    std::string poolName = idNames.back();
    // An identifier of another kind does not lend its name to the pool, and neither does a name
    // already on the page, such as that of an unstacked series. Both cases get a free name based
    // on POOL.
    if (unstackId->Kind() != kSeriesStored && unstackId->Kind() != 1) poolName.clear();
    if (poolName.empty() || page->FindObject(poolName.c_str(), 0, false)) poolName = page->MakeFreeName("POOL", nullptr).c_str();
    if (failed) {
        // The error of the series stays the one reported.
        if (access.MakePool) {
            // Holds the pending error while the pool is made, so that MakePool neither starts with
            // it nor replaces it. The result is 0 whether or not the pool succeeds.
            SavedError held;
            access.MakePool(poolName.c_str(), poolIds.c_str());
        }
        return 0;
    }
    // Comes after the series are written, so the page already has them when this error is
    // returned.
    if (!access.MakePool) {
        SetErrorWithChars(kErrorNotAvailableYet, "PAGEUNSTACK", "(the pool of the identifiers)");
        return 0;
    }
    if (!access.MakePool(poolName.c_str(), poolIds.c_str())) return 0;
    // Set only once the structure, the series and the pool are all in place.
    page->changed = 1;
    return 1;
}
