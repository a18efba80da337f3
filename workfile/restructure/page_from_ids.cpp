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
#include "core/numbers/display_format.h"
#include "data/dates/date_calendar.h"
#include "data/dates/date_settings.h"
#include "data/samples/vsample.h"
#include "data/series/alpha_series.h"
#include "data/series/series.h"
#include "platform/collation.h"
#include "workfile/pages/page_creation.h"
#include "workfile/pages/workbook.h"
#include "workfile/pages/workfile.h"
#include "workfile/restructure/identifier_checks.h"
#include "workfile/restructure/identifier_structure.h"
#include "workfile/restructure/page_combination.h"
#include "workfile/restructure/page_restructure.h"

namespace {

// One identifier value: a number or a text.
struct KeyValue {
    // Tells which of the two values below is in use; the other keeps its default.
    bool text = false;
    double number = 0;
    std::string chars;
};

// Key order: numbers by value (NA never reaches here), texts in the user's
// collation.
bool operator<(const KeyValue& a, const KeyValue& b) {
    // Numbers sort before texts, so keys of mixed kinds still have a consistent order in a map and
    // a number never equals a text, not even 1 and "1".
    if (a.text != b.text) return !a.text;
    if (!a.text) return a.number < b.number;
    return platform::CompareStringLocale(a.chars.c_str(), static_cast<int>(a.chars.size()), b.chars.c_str(),
                               static_cast<int>(b.chars.size())) < 0;
}

using Key = std::vector<KeyValue>;

// The identifier series of one source page and its distinct keys.
struct SourceKeys {
    workfile* page = nullptr;
    // Pointers to series of the page, not owned; ids and names run in parallel, and each key has
    // its parts in the same order.
    std::vector<series*> ids;
    std::vector<std::string> names;
    std::vector<Key> keys;  // sorted, distinct
};

// Appends to out, which must be empty on entry. On failure the error is set and out may be partly
// filled, so callers stop there.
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
        // A lag or lead such as X(-1) is refused before the lookup, since identifiers are read at
        // the observation itself.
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
    // The map puts the keys in order and counts their repeats in one pass over the sample.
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
            // One missing part is enough to drop the observation: the pair 5 and an empty text
            // gives no key.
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
    // Repeats within one page are refused, not merged: rows with keys 1, 2, 2 give kept 3 but two
    // map entries, and 2 differs from 3.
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
    // The source's name is kept if it is valid here; RESID is passed over in favour of the
    // fallback. FreeValidName may still add a counter.
    const std::string base = CheckObjectName(wanted.c_str(), false) == 0 && wanted != "RESID" ? wanted : fallback;
    const std::string name = FreeValidName(page, base);
    // The longest text sets the width, in bytes. Numeric values have empty chars and leave it at
    // 1, where it is not used.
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
    // The name handed back can differ from the wanted one, so callers structure the page by it and
    // not by the name they asked for.
    return true;
}

// A date series read on a source page for the command (an expression or
// values read as dates) leaves the page again when the command ends.
class SourceDateSeries {
public:
    SourceDateSeries() = default;
    SourceDateSeries(const SourceDateSeries&) = delete;
    SourceDateSeries& operator=(const SourceDateSeries&) = delete;
    ~SourceDateSeries() {
        // Runs on every return from ExecuteIdPage, also after an error. Whatever error a removal
        // sets is cleared, so the cleanup reports nothing of its own.
        for (const auto& [page, name] : made_) {
            SavedError saved;
            page->RemoveObject(name.c_str(), 0, false);
            ClearError();
        }
    }
    // The name of the date series of the text on the page; empty with the
    // error set.
    std::string Resolve(const std::string& pageName, const std::string& text) {
        workbook* book = GetCurrentWorkbook();
        workfile* page = book ? book->FindPage(pageName.c_str(), false) : nullptr;
        if (!page) {
            SetErrorWithChars(kErrorPageNotFound, pageName.c_str(), "");
            return "";
        }
        // A copy is passed because the call may replace the text by the name of the series that
        // holds the dates.
        std::string name = text;
        series* made = nullptr;
        if (!ResolveDateSpecification(page, &name, &made)) return "";
        // Just series made for this command are noted for removal; a date series that was already
        // on the page stays.
        if (made) made_.emplace_back(page, name);
        return name;
    }

private:
    std::vector<std::pair<workfile*, std::string>> made_;
};

// The arguments of a word "@NAME(a, b, c)", trimmed.
std::vector<std::string> WordArguments(const std::string& word) {
    std::vector<std::string> arguments;
    const size_t open = word.find('('), close = word.rfind(')');
    // A word without brackets has no arguments, while "@DATE()" has one, which is empty.
    if (open == std::string::npos) return arguments;
    // When the closing bracket is absent, the arguments run to the end of the word.
    const std::string inside = word.substr(open + 1, (close == std::string::npos || close < open ? word.size() : close) -
                                                         open - 1);
    std::string current;
    // Commas inside inner brackets do not separate: "F(1,2), B" gives "F(1,2)" and "B".
    int depth = 0;
    for (char c : inside) {
        if (c == '(') ++depth;
        // A closing bracket without a partner leaves the depth at 0, so later commas still
        // separate.
        if (c == ')' && depth > 0) --depth;
        if (c == ',' && depth == 0) {
            arguments.push_back(TrimmedText(current));
            current.clear();
        } else {
            current += c;
        }
    }
    arguments.push_back(TrimmedText(current));
    return arguments;
}

// A date series of the new page gets the date display format.
void ShowAsDates(workfile* page, const std::string& name) {
    if (series* made = page->FindSeries(name.c_str(), false, false)) made->cellFormat.part0.word = DisplayFormat::kDefaultDate;
    // The format is for display alone, so a failed lookup leaves no error to stop the command.
    ClearError();
}

workfile* NewPage(const IdPageSpec& spec, int n) {
    DestSpec destination;
    destination.book = GetCurrentWorkbook();
    destination.pageName = spec.pageName;
    // A workfile name that is not blank asks for a new workfile; otherwise the page goes into the
    // current one.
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
        // Worked out again for each word, because an earlier @DATE may have turned the plain cross
        // into the date cross.
        const bool cross = spec.method == IdPageSpec::kCross || spec.method == IdPageSpec::kCrossDate;
        if (word == "@SRCPAGE") {
            // From here on plain words are page names and no longer identifiers.
            pages = true;
        } else if (word.rfind("@RANGE", 0) == 0) {
            const std::vector<std::string> range = WordArguments(word);
            // Arguments left out keep the values already in spec.
            if (range.size() > 0) spec.rangeFrequency = range[0];
            if (range.size() > 1) spec.rangeStart = range[1];
            if (range.size() > 2) spec.rangeEnd = range[2];
            if (spec.method == IdPageSpec::kCross) spec.method = IdPageSpec::kCrossRange;
            // The range ends the reading; words after it are not looked at.
            break;
        } else if (word.rfind("@DATE", 0) == 0) {
            // The bare word is kept as it stands, while "@DATE(YEAR, PERIOD)" becomes "YEAR
            // PERIOD"; ResolveDateSpecification later reads either form.
            if (word == "@DATE") {
                spec.dateId = word;
            } else {
                spec.dateId.clear();
                for (const std::string& argument : WordArguments(word))
                    if (!argument.empty()) spec.dateId += (spec.dateId.empty() ? "" : " ") + argument;
            }
            if (spec.method == IdPageSpec::kCross) spec.method = IdPageSpec::kCrossDate;
        } else if (pages) {
            // In a cross the first page belongs to the first identifier and later ones to the
            // second. The other methods collect all pages in idPages.
            std::string& target = cross && !spec.idPages.empty() ? spec.crossPage : spec.idPages;
            target += (target.empty() ? "" : " ") + word;
        } else {
            // In a cross, "A B" gives ids A and crossIds B. A date counts as the first side, so in
            // "@DATE FIRM" FIRM goes to crossIds. In "FIRM @DATE" it lands in ids, and
            // ExecuteIdPage swaps the two. A third word makes crossIds too long, which is refused
            // there.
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
    if (TrimmedText(spec.sample).empty()) spec.sample = "@ALL";
    std::vector<std::string> pages = TextWords(spec.idPages);
    if (pages.empty()) pages.push_back(book->ActivePage()->GetNameChars());
    std::vector<std::string> crossPages = TextWords(spec.crossPage);
    // Without a cross page, both identifiers are read on the same page.
    if (crossPages.empty()) crossPages = pages;
    const size_t k = pages.size();
    const bool cross = spec.method == IdPageSpec::kCross || spec.method == IdPageSpec::kCrossDate;
    const bool crossing = cross || spec.method == IdPageSpec::kCrossRange;
    // The number of pages decides between unique values and a merge: a union or intersection of
    // one page becomes kUnique, and kUnique over several pages becomes a union.
    if (k == 1 && (spec.method == IdPageSpec::kUnion || spec.method == IdPageSpec::kIntersection))
        spec.method = IdPageSpec::kUnique;
    if (k > 1 && spec.method == IdPageSpec::kUnique) spec.method = IdPageSpec::kUnion;
    // The crossing methods read the first identifier on one page, and the two crosses read the
    // second on one page too.
    if ((k > 1 && crossing) || (cross && crossPages.size() != 1)) {
        SetError(kErrorIdSourcePage);
        return 0;
    }
    const std::string dateText = UpperText(TrimmedText(spec.dateId));
    std::vector<std::string> idNames = TextWords(UpperText(spec.ids));
    std::vector<std::string> crossNames = TextWords(UpperText(spec.crossIds));
    // The date cross reads the date on the first page and the one other
    // identifier, however it was written, on the cross page.
    if (spec.method == IdPageSpec::kCrossDate && crossNames.empty()) std::swap(idNames, crossNames);
    // Counts what can serve as an identifier. For the date cross that is the other identifier,
    // after the swap above; the date is tested separately below. A date given with another
    // crossing method does not count, so a range cross with a date alone is refused.
    const size_t given = spec.method == IdPageSpec::kCrossDate
                             ? crossNames.size()
                             : idNames.size() + (!crossing && !dateText.empty() ? 1 : 0);
    if (given == 0 || (spec.method == IdPageSpec::kCrossDate && (!idNames.empty() || crossNames.size() != 1)) ||
        ((spec.method == IdPageSpec::kCross || spec.method == IdPageSpec::kCrossRange) && idNames.size() > 1) ||
        (spec.method == IdPageSpec::kCross && crossNames.size() != 1) ||
        (spec.method == IdPageSpec::kCrossDate && dateText.empty())) {
        SetError(kErrorIdSeriesSpecification);
        return 0;
    }
    const int rangeFrequency = StructureFrequency(UpperText(TrimmedText(spec.rangeFrequency)));
    // Checked before pages are read: the range cross needs a known frequency and both ends.
    if (spec.method == IdPageSpec::kCrossRange &&
        (rangeFrequency == kFrequencyNone || TrimmedText(spec.rangeStart).empty() || TrimmedText(spec.rangeEnd).empty())) {
        SetError(kErrorIdDateRange);
        return 0;
    }
    // Remembered because source pages become current while they are read. It is made active again
    // before NewPage, so the new page is created from the same state as at the start.
    workfile* active = book->ActivePage();
    // Declared ahead of the key sets and alive until the function returns, because the type of a
    // date series is still asked for after the new page exists.
    SourceDateSeries dates;

    if (cross) {
        SourceKeys first, second;
        std::vector<std::string> firstNames = idNames;
        if (spec.method == IdPageSpec::kCrossDate) {
            const std::string date = dates.Resolve(pages[0], dateText);
            if (date.empty()) return 0;
            // From here the date is handled as an ordinary first identifier under its series name.
            firstNames = {date};
        }
        if (!Gather(pages[0], firstNames, spec.sample, &first) ||
            !Gather(crossPages[0], crossNames, spec.sample, &second))
            return 0;
        book->SetActivePage(active);
        const size_t n1 = first.keys.size(), n2 = second.keys.size();
        std::vector<KeyValue> outer, inner;
        // The first side changes slowest: keys 1, 2 crossed with A, B give the rows 1 A, 1 B, 2 A,
        // 2 B. Part 0 is enough because each side has exactly one identifier.
        for (size_t i = 0; i < n1; ++i)
            for (size_t j = 0; j < n2; ++j) {
                outer.push_back(first.keys[i][0]);
                inner.push_back(second.keys[j][0]);
            }
        std::string name1 = firstNames[0], name2 = crossNames[0];
        // One name on both sides would clash in the new page, so FIRM and FIRM become FIRM1 and
        // FIRM2.
        if (name1 == name2) {
            name1 += "1";
            name2 += "2";
        }
        const bool dated = spec.method == IdPageSpec::kCrossDate;
        workfile* page = NewPage(spec, static_cast<int>(n1 * n2));
        if (!page) return 0;
        std::string made1, made2;
        if (!MakeIdSeries(page, name1, dated ? "DATEID" : "ID", first.ids[0]->IsTextValued() != 0, outer, &made1) ||
            !MakeIdSeries(page, name2, "ID", second.ids[0]->IsTextValued() != 0, inner, &made2))
            return 0;
        // Without a date both series are cross-section identifiers, the first one outermost. With
        // one, the first series is the date and the second the cross-section.
        if (!dated) return ApplyIdentifiers(page, made1 + " " + made2, "", kFrequencyNone, true);
        ShowAsDates(page, made1);
        return ApplyIdentifiers(page, made2, made1, kFrequencyNone, true);
    }

    if (spec.method == IdPageSpec::kCrossRange) {
        SourceKeys keys;
        if (!Gather(pages[0], idNames, spec.sample, &keys)) return 0;
        book->SetActivePage(active);
        vsample range;
        // The calendar starts at the range's first date, so observation 0 is the start and
        // positions count periods from there.
        range.InitCalendar(rangeFrequency, UpperText(TrimmedText(spec.rangeStart)).c_str(), DateFormatSetting());
        if (ErrorPending()) return 0;
        // The end's position plus one is the number of periods: an end at position 9 gives 10. An
        // end at position -1, one period before the start, gives 0 and is refused below.
        const long long periods =
            range.DateTextToObs(UpperText(TrimmedText(spec.rangeEnd)).c_str(), DateFormatSetting(), true) + 1;
        if (ErrorPending()) return 0;
        if (periods < 1) {
            SetError(kErrorIdDateRange);
            return 0;
        }
        // Multiplied in 64 bits and checked before the vectors are filled: 100000 keys over 50000
        // periods are 5000000000 rows, more than the int that NewPage takes can hold.
        const long long rows = static_cast<long long>(keys.keys.size()) * periods;
        if (rows > kMaxPageObservations) {
            SetError(kErrorWorkfileTooLarge);
            return 0;
        }
        std::vector<KeyValue> ids, days;
        // Each key gets the full range of dates before the next key begins.
        for (const Key& key : keys.keys)
            for (long long t = 0; t < periods; ++t) {
                ids.push_back(key[0]);
                KeyValue day;
                // The text flag stays false, so the day is stored as its date number.
                day.number = range.calendar.IndexToDate(t, false).ToNumber();
                days.push_back(day);
            }
        std::string idName = idNames[0], dateName = "DATEID";
        // An identifier that is itself called DATEID would clash with the date series, so the two
        // become DATEID1 and DATEID2.
        if (idName == "DATEID") {
            idName += "1";
            dateName += "2";
        }
        workfile* page = NewPage(spec, static_cast<int>(rows));
        if (!page) return 0;
        std::string madeId, madeDate;
        if (!MakeIdSeries(page, idName, "ID", keys.ids[0]->IsTextValued() != 0, ids, &madeId) ||
            !MakeIdSeries(page, dateName, "DATEID", false, days, &madeDate))
            return 0;
        ShowAsDates(page, madeDate);
        // The frequency is known from the range here, so it is passed on; the other methods pass
        // kFrequencyNone.
        return ApplyIdentifiers(page, madeId, madeDate, rangeFrequency, true);
    }

    // The unique values, union or intersection: a date identifier is read
    // on every page (its series may differ by page) and comes last.
    std::vector<std::vector<std::string>> namesOf(k, idNames);
    // The date goes to the end of each page's list; the output loop below relies on that place to
    // recognise it.
    if (!dateText.empty())
        for (size_t p = 0; p < k; ++p) {
            const std::string date = dates.Resolve(pages[p], dateText);
            if (date.empty()) return 0;
            namesOf[p].push_back(date);
        }
    std::vector<SourceKeys> sources(k);
    for (size_t p = 0; p < k; ++p)
        if (!Gather(pages[p], namesOf[p], spec.sample, &sources[p])) return 0;
    book->SetActivePage(active);
    // Pages are matched by position in the list, and the first page gives the names of the new
    // series.
    const std::vector<std::string>& outputNames = namesOf[0];
    // Numbers and texts never compare equal as keys, so pages that differ in type at one position
    // could share no key and are refused.
    for (size_t d = 0; d < outputNames.size(); ++d)
        for (size_t p = 1; p < k; ++p)
            if ((sources[p].ids[d]->IsTextValued() != 0) != (sources[0].ids[d]->IsTextValued() != 0)) {
                SetErrorWithChars(kErrorIdTypesDiffer, "", ("- series: " + outputNames[d]).c_str());
                return 0;
            }
    // The keys of every page in key order, with the number of pages that
    // hold each.
    std::map<Key, size_t> pagesOf;
    // Keys are distinct within a page, so the count of a key is the number of pages that hold it.
    for (const SourceKeys& source : sources)
        for (const Key& key : source.keys) ++pagesOf[key];
    std::vector<Key> merged;
    // Pages with keys 1, 2 and 2, 3 give the counts 1, 2, 1: the union keeps 1, 2, 3 and the
    // intersection just 2, whose count equals k.
    for (const auto& entry : pagesOf)
        if (spec.method != IdPageSpec::kIntersection || entry.second == k) merged.push_back(entry.first);
    // Gather refuses a page without usable keys, so this can happen only when an intersection
    // finds no common key.
    if (merged.empty()) {
        SetError(kErrorIdOutputEmpty);
        return 0;
    }
    workfile* page = NewPage(spec, static_cast<int>(merged.size()));
    if (!page) return 0;
    std::string structureNames, dateName;
    for (size_t d = 0; d < outputNames.size(); ++d) {
        const bool isDate = !dateText.empty() && d + 1 == outputNames.size();
        std::vector<KeyValue> values;
        // Takes part d of each merged key, so row i of every new series comes from the same key.
        for (const Key& key : merged) values.push_back(key[d]);
        std::string made;
        if (!MakeIdSeries(page, outputNames[d], isDate ? "DATEID" : "ID", sources[0].ids[d]->IsTextValued() != 0,
                          values, &made))
            return 0;
        if (isDate) {
            ShowAsDates(page, made);
            dateName = made;
        } else {
            structureNames += (structureNames.empty() ? "" : " ") + made;
        }
    }
    // With a date alone structureNames is empty, and the page is structured by the date series.
    return ApplyIdentifiers(page, structureNames, dateName, kFrequencyNone, true);
}
