// Resolving the date specification and checking identifier series: the
// list, the date values, missing cross-section values, nesting,
// uniqueness and gaps.
#include "workfile/restructure/identifier_checks.h"

#include <cstdio>
#include <cmath>
#include <numeric>

#include "core/numbers/display_format.h"
#include "core/numbers/na.h"
#include "core/objects/program_objects_access.h"
#include "core/text/current_error.h"
#include "core/text/text_case.h"
#include "data/dates/date_format_guess.h"
#include "data/dates/date_settings.h"
#include "data/dates/date_text.h"
#include "data/samples/sample.h"
#include "data/samples/vsample.h"
#include "data/series/series.h"
#include "workfile/pages/page_creation.h"
#include "workfile/pages/wf_structure.h"
#include "workfile/pages/workfile.h"
#include "workfile/restructure/page_combination.h"
#include "workfile/restructure/page_restructure.h"
#include "workfile/restructure/structure_questions.h"

namespace {

constexpr int kAnswerYes = 6;
constexpr int kAnswerNo = 7;
constexpr int kAnswerCancel = 2;
constexpr int kCellIdFormat = 47;
// Day numbers of 1 January 1000, 1 January 1900 and 31 December 2099.
constexpr double kFirstDayOf1000 = 364877;
// These bounds are in the same day numbering as the values of a date series, where the whole part
// is the day and a fraction is the time within it.
constexpr double kFirstDayOf1900 = 693595;
constexpr double kLastDayOf2099 = 766643;

// The mode field starts at bit 4 of the format word, hence the mask and shift. Modes of 7 and
// above count as date displays, and ResolveDateSpecification relies on this to take a numeric
// series as dates without looking at its values.
bool HasDateFormat(const series& values) {
    return ((values.cellFormat.part0.word & DisplayFormat::kModeMask) >> 4) >= 7;
}

// Serves the text of the range question below; a number that cannot be turned into a date is shown
// as "NA" instead of failing.
std::string FormatDay(double value) {
    DateValue date;
    if (!date.FromNumber(value)) return "NA";
    return date.Format(DisplayPicture(kFrequencyDaily7, DateFormatSetting()), nullptr, false).c_str();
}

// A new stored series of the page under the name, or a free name derived
// from it when it is taken.
series* NewPageSeries(workfile* page, const char* name) {
    // Names are resolved through the current page, so the target page has to be current before a
    // free name is sought and the series is renamed.
    CurrentPageScope current(page);
    vstring free = page->GetFreeName(name, true);
    auto* made = new series(kSeriesStored);
    // Both the result and the pending error are tested. A failed series is deleted here, so a null
    // result leaves the caller nothing to release, and the error stays pending for it to report.
    if (made->Rename(free.c_str(), 1, 1) != 1 || ErrorPending()) {
        delete made;
        return nullptr;
    }
    return made;
}

}  // namespace

// Reads one to seven series together as dates, at most one of them text. The output is filled with
// NA first, so a refusal before the conversion leaves n NA values, not stale ones. The share is
// handed to the converters unchanged.
bool GuessDateValues(const std::vector<series*>& members, int n, double share, std::vector<double>* out) {
    out->assign(static_cast<size_t>(n), NA);
    if (members.empty() || members.size() > 7 || n < 1) return false;
    int texts = 0;
    for (series* member : members) texts += member->IsTextValued() ? 1 : 0;
    if (texts > 1) return false;
    if (texts == 0) {
        // All the columns are created at full size before their addresses are collected. Adding
        // columns inside the loop could move them and leave the collected pointers dangling.
        std::vector<std::vector<double>> values(members.size(), std::vector<double>(static_cast<size_t>(n)));
        std::vector<const double*> columns;
        for (size_t m = 0; m < members.size(); ++m) {
            for (int i = 0; i < n; ++i) values[m][static_cast<size_t>(i)] = members[m]->Value(i);
            columns.push_back(values[m].data());
        }
        return ConvertNumberColumnsToDates(columns.data(), static_cast<int>(columns.size()), n, false, share,
                                           out->data());
    }
    // A text member with numbers beside it ("Q1" and a year) is read as
    // one text per observation, the parts in list order.
    std::vector<std::string> rows(static_cast<size_t>(n));
    // For a text member "Q1" followed by a numeric member 1998 the row becomes "Q1 1998". NA
    // numbers and empty texts contribute nothing, not even a blank, so an observation without
    // usable parts gives an empty row.
    for (int i = 0; i < n; ++i) {
        std::string& row = rows[static_cast<size_t>(i)];
        for (series* member : members) {
            std::string part;
            if (member->IsTextValued()) {
                part = member->GetText(i).c_str();
            } else if (!IsNA(member->Value(i))) {
                char buffer[40];
                // Fifteen significant digits print a whole number such as a year without decimals,
                // so 1998 enters the text as "1998" and not as "1998.000000".
                std::snprintf(buffer, sizeof buffer, "%.15g", member->Value(i));
                part = buffer;
            }
            if (part.empty()) continue;
            if (!row.empty()) row += ' ';
            row += part;
        }
    }
    // The pointers are taken only after every row is complete, because appending to a string can
    // move its characters.
    std::vector<const char*> pointers;
    for (const std::string& row : rows) pointers.push_back(row.c_str());
    return ConvertTextColumnToDates(pointers.data(), n, false, share, out->data());
}

// The vector must hold at least as many entries as the page has observations. The series may get
// another name than DATEID when that is taken, so callers read the name back from it.
series* MakeDateIdSeries(workfile* page, const std::vector<double>& values, uint16_t format) {
    series* dateId = NewPageSeries(page, "DATEID");
    if (!dateId) return nullptr;
    for (int i = 0; i < page->obsCount; ++i) dateId->SetValue(i, values[static_cast<size_t>(i)]);
    dateId->cellFormat.part0.word = format;
    return dateId;
}

// Tells day numbers from other numbers such as years: a column of 1998, 1999 fails at the first
// value because it lies far below 693595. One value out of range is enough to refuse, NA values
// are passed over, and a column with nothing but NA gives false.
bool HoldsDayNumbers(series& values, int n) {
    bool any = false;
    for (int i = 0; i < n; ++i) {
        const double x = values.Value(i);
        if (IsNA(x)) continue;
        // The upper limit is exclusive and one day on, so a time during the last day, such as
        // 766643.5, is still accepted.
        if (x < kFirstDayOf1900 || x >= kLastDayOf2099 + 1) return false;
        any = true;
    }
    return any;
}

namespace {

// Returning false for null lets callers chain this with fail(), which keeps the error left by the
// failed creation.
bool TakeDateSeries(series* made, std::string* text, series** out) {
    if (!made) return false;
    *out = made;
    *text = made->GetNameChars();
    return true;
}

// A word with a parenthesis, operator, quote or blank is an expression. Such words are not looked
// up as parts of a date and their series is not used directly as the identifier.
bool IsPlainName(const std::string& word) { return word.find_first_of("()+-*/^&|<>=\" ") == std::string::npos; }

}  // namespace

// Turns the specification into the name of one date series. On success the text holds that name,
// and made is set only when a new series had to be created; on failure the text is left empty,
// since it is cleared at the start and filled only on the successful paths.
bool ResolveDateSpecification(workfile* page, std::string* text, series** made) {
    *made = nullptr;
    const std::string spec = UpperAscii(*text);
    text->clear();
    CurrentPageScope current(page);
    const std::vector<std::string> words = TextWords(spec);
    // An error already pending is more specific and is kept; only otherwise is the general one
    // raised, with the upper-cased specification as its detail.
    auto fail = [&spec]() {
        if (!ErrorPending()) SetErrorWithChars(kErrorDateSpecification, "", spec.c_str());
        return false;
    };
    if (words.empty()) return fail();
    const int n = page->obsCount;
    std::vector<double> values;
    // Several series are the parts of one date (a year and a period, a
    // text and a number); several words that are not all series are one
    // expression ("DT + 0").
    std::vector<series*> members;
    // This is only a probe, so its errors are cleared and it stops at the first word that is no
    // series. With "DT + 0" the "+" ends it after one member; one of three words matched, so the
    // whole text is evaluated as an expression further down.
    for (const std::string& word : words) {
        series* member = IsPlainName(word) ? page->FindSeries(word.c_str(), false, false) : nullptr;
        if (ErrorPending()) ClearError();
        if (!member) break;
        members.push_back(member);
    }
    if (words.size() > 1 && members.size() == words.size()) {
        if (!GuessDateValues(members, n, 0.9, &values)) return fail();
        return TakeDateSeries(MakeDateIdSeries(page, values, DisplayFormat::kDefaultDate), text, made) || fail();
    }
    const std::string word = words.size() == 1 ? words[0] : spec;
    const bool plainName = words.size() == 1 && IsPlainName(word);
    series* source = page->FindSeries(word.c_str(), true, false);
    if (!source) {
        ClearError();
        return fail();
    }
    // Only a plain name of such a series can be returned as it is. The result of an expression has
    // to be copied into a new page series.
    const bool stored = plainName && (source->Kind() == kSeriesStored || source->Kind() == 1);
    // The order of these cases matters. A date format settles the question first. Next, values
    // outside the day number range are offered for conversion, so a column of years becomes a new
    // DATEID. Text that could not be converted fails, while a stored numeric series that either
    // holds day numbers or resisted conversion is used unchanged; ValidateIdentifierSeries can
    // still recode it if it holds small whole numbers.
    if (!source->IsTextValued() && HasDateFormat(*source)) {
        if (stored) {
            *text = word;
            return true;
        }
    } else if (!HoldsDayNumbers(*source, n) && GuessDateValues({source}, n, 0.9, &values)) {
        return TakeDateSeries(MakeDateIdSeries(page, values, DisplayFormat::kDefaultDate), text, made) || fail();
    } else if (source->IsTextValued()) {
        return fail();
    } else if (stored) {
        *text = word;
        return true;
    }
    // Reached only by a numeric source that is not a stored series under a plain name. Its values
    // are copied as they are, and the vector is filled afresh because an unsuccessful guess has
    // already written to it.
    values.assign(static_cast<size_t>(n), NA);
    for (int i = 0; i < n; ++i) values[static_cast<size_t>(i)] = source->Value(i);
    const uint16_t format =
        HasDateFormat(*source) ? source->cellFormat.part0.word : static_cast<uint16_t>(DisplayFormat::kDefaultDate);
    return TakeDateSeries(MakeDateIdSeries(page, values, format), text, made) || fail();
}

// Works in two stages. First all checks and questions run and only collect marks for the
// observations to remove; then, after a last confirmation, the page is reordered and cut, and
// integer dates are recoded. Any refusal before that confirmation leaves the page's observations
// as they were.
bool ValidateIdentifierSeries(workfile* page, const std::string& text, IdentifierList* list, bool hasDate,
                              const std::string& dateName, const IdentifierRequest& options, bool* dropped,
                              bool* integerDates) {
    *dropped = false;
    *integerDates = false;
    list->members.clear();
    list->names.clear();
    CurrentPageScope current(page);
    for (const std::string& word : TextWords(UpperAscii(text))) {
        // An identifier must be a series itself, so a word such as "ID(-1)" is refused before any
        // lookup.
        if (word.find('(') != std::string::npos) {
            SetErrorWithChars(kErrorIdentifierLag, "", word.c_str());
            return false;
        }
        bool seen = false;
        // A repeated name is skipped without an error, so "ID ID YEAR" gives two members.
        // Otherwise the copy would add no distinction and be reported as nested later on.
        for (const std::string& name : list->names) seen = seen || name == word;
        if (seen) continue;
        series* member = page->FindSeries(word.c_str(), false, true);
        if (!member) return false;
        list->members.push_back(member);
        list->names.push_back(word);
    }
    if (list->members.size() > kMaxIdentifierDimensions) {
        SetError(kErrorTooManyIdentifiers);
        return false;
    }
    const int n = page->obsCount;
    std::vector<unsigned char> marks(static_cast<size_t>(n), 0);
    // The date, when there is one, is the last member, so the first crossCount members are the
    // cross-section identifiers. The check below that the last member is the date series upholds
    // this.
    const size_t crossCount = list->members.size() - (hasDate ? 1 : 0);
    bool recode = false;
    series* dates = nullptr;
    if (hasDate) {
        dates = page->FindSeries(UpperAscii(dateName).c_str(), false, true);
        if (!dates) return false;
        if (dates->IsTextValued()) {
            SetErrorWithChars(kErrorAlphaDate, dates->GetNameChars(), "");
            return false;
        }
        // Compares the objects, not the names: the date must be the innermost identifier, and
        // later code takes it from the end of the list.
        if (list->members.back() != dates) {
            SetError(kErrorDateNotInner);
            return false;
        }
        long long missing = 0, invalid = 0;
        // Both are meaningful only once a valid date was seen; the returns for all values missing
        // or invalid guarantee that before they are used.
        double earliest = 0, latest = 0;
        bool any = false, integers = true, timeOnly = true, dayZero = true;
        for (int i = 0; i < n; ++i) {
            const double x = dates->Value(i);
            DateValue date;
            if (IsNA(x)) {
                ++missing;
                marks[static_cast<size_t>(i)] = 1;
                continue;
            }
            if (!date.FromNumber(x)) {
                ++invalid;
                marks[static_cast<size_t>(i)] = 1;
                continue;
            }
            if (!any || x < earliest) earliest = x;
            if (!any || x > latest) latest = x;
            any = true;
            // The upper limit is 2 to the power 53, up to which a double holds every whole number
            // exactly. One fraction, negative or larger value rules out the integer reading.
            if (x < 0 || x > 9007199254740992.0 || x != std::floor(x)) integers = false;
            timeOnly = timeOnly && date.IsTimeOnly();
            dayZero = dayZero && date.day == 0;
        }
        if (missing == n) {
            SetError(kErrorDateIndexNA);
            return false;
        }
        if (missing + invalid == n) {
            SetError(kErrorDateIndexInvalid);
            return false;
        }
        // A running program is not asked: each kind of bad value needs its own option, or the
        // matching error is raised. Interactively one question covers both kinds, for example
        // "Date series has 2 NA's and 3 invalid dates".
        if (missing + invalid > 0) {
            if (IsProgramRunning()) {
                if (missing > 0 && !options.dropNA) {
                    SetError(kErrorDateIndexNA);
                    return false;
                }
                if (invalid > 0 && !options.dropBad) {
                    SetError(kErrorDateIndexInvalid);
                    return false;
                }
            } else {
                std::string question = "Date series has ";
                if (missing > 0) question += std::to_string(missing) + " NA" + (missing >= 2 ? "'s" : "");
                if (missing > 0 && invalid > 0) question += " and ";
                if (invalid > 0) question += std::to_string(invalid) + " invalid dates";
                question += ".\n\nRemove these observations and continue?";
                if (!Confirm(question)) return false;
            }
        }
        // Whole numbers starting below the year 1000, such as 1 to 20 or the years 1990 to 1999,
        // are taken as plain integers. A running program accepts the recoding without a question.
        // The values are not touched yet, since the user may still decline a later question.
        if (integers && earliest < kFirstDayOf1000) {
            if (!IsProgramRunning() &&
                !Confirm("Date series appears to be a set of integers.\n\n Would you like to recode this as an "
                         "integer date series?"))
                return false;
            recode = true;
        } else if (!(earliest >= kFirstDayOf1900 && latest <= kLastDayOf2099) && !timeOnly && !dayZero) {
            // Dates partly outside 1900 to 2099 are only questioned, not refused, and a running
            // program passes. Series holding times alone, or with day zero throughout, are exempt
            // because their range says nothing about the years.
            if (!IsProgramRunning() && !Confirm("Date series ranges from " + FormatDay(earliest) + " to " +
                                                FormatDay(latest) + ".\n\nAre you sure this is a valid date series?"))
                return false;
        }
    }
    // Missing cross-section values: one question of each kind, the answer
    // for every such observation.
    bool askNumbers = true, askTexts = true;
    for (size_t m = 0; m < crossCount; ++m) {
        series& member = *list->members[m];
        const bool text = member.IsTextValued() != 0;
        bool& ask = text ? askTexts : askNumbers;
        bool drop = false;
        for (int i = 0; i < n && (ask || drop); ++i) {
            // Observations already marked will go anyway, so a missing value in them raises no
            // question.
            if (marks[static_cast<size_t>(i)]) continue;
            bool missing;
            if (text) {
                std::string value = member.GetText(i).c_str();
                // A text of only blanks and tabs counts as missing, just like an empty one.
                missing = value.find_first_not_of(" \t") == std::string::npos;
            } else {
                missing = IsNA(member.Value(i));
            }
            if (!missing) continue;
            if (!drop) {
                const char* question =
                    text ? "Cross-section index contains blank strings. If left in the workfile, blank string will "
                           "be a cross-section group.\n\nRemove observations containing blank strings?"
                         : "Cross-section index has NA's. If left in the workfile, NA will be a cross-section "
                           "group.\n\nRemove observations containing NA?";
                const int answer = AskYesNoCancel(question, options.dropNA ? kAnswerYes : kAnswerNo);
                ask = false;
                if (answer == kAnswerCancel) {
                    // Leaves an error pending so that the caller stops, though the user has
                    // cancelled and not made a mistake.
                    SetError(kErrorSilent);
                    return false;
                }
                if (answer != kAnswerYes) break;
                drop = true;
            }
            marks[static_cast<size_t>(i)] = 1;
        }
    }
    // The marks are 0 or 1, so their sum is the number of observations to remove.
    const long long marked = std::accumulate(marks.begin(), marks.end(), 0LL);
    if (marked > 0) {
        if (marked == n) {
            SetError(kErrorTooManyToRemove);
            return false;
        }
        if (!Confirm(std::to_string(marked) + " of the workfile's " + std::to_string(n) +
                     " observations will be deleted and can not be recovered.\n\nAre you sure?"))
            return false;
        // The identifiers describe the old order and count, so they are dropped before the page is
        // sorted and cut. ResizePage can also refuse with error 1049, the one CheckRegularPage
        // gives for a page with identifiers.
        page->structure->ClearIdentifiers(false);
        *dropped = true;
        // Unmarked observations first in their order, marked ones after.
        std::vector<int> order;
        order.reserve(static_cast<size_t>(n));
        // Marks 0 1 0 1 give the order 0 2 1 3. Cutting the page to two observations then removes
        // exactly the marked ones, and the rest keep their relative order.
        for (int pass = 0; pass < 2; ++pass)
            for (int i = 0; i < n; ++i)
                if (marks[static_cast<size_t>(i)] == pass) order.push_back(i);
        if (!page->SortPage(order, false)) return false;
        // The label of the first observation is passed back as the start, so only the end of the
        // range moves.
        if (!page->ResizePage(page->FormatObsLabel(0).c_str(), static_cast<int>(n - marked))) return false;
    }
    if (recode) {
        // Runs over the page's present count, which is smaller than n after a removal.
        for (int i = 0; i < page->obsCount; ++i) {
            const double x = dates->Value(i);
            dates->SetValue(i, IsNA(x) ? NA : DateValue(-1, static_cast<int32_t>(std::floor(x))).ToNumber());
        }
        *integerDates = true;
    }
    return !ErrorPending();
}

// Walks the observations in key order and compares neighbours only, so the order must keep each
// section together with its dates ascending. Gaps are counted but do not affect the result, which
// is false only for duplicates.
bool CountDateDuplicatesAndGaps(long long* duplicates, long long* gaps, bool* aligned, series& dates,
                                const IdentifierKeys& keys, const DateCalendar& calendar) {
    *duplicates = *gaps = 0;
    *aligned = true;
    const size_t n = keys.order.size();
    long long first = 0, previous = 0, count = 0, sectionDuplicates = 0;
    auto close = [&]() {
        // The periods spanned, less the steps the observations account for, are the gaps;
        // duplicates took a step without advancing and are added back. For periods 1, 2, 2, 5 this
        // is (5 - 1) - 3 + 1 = 2, namely periods 3 and 4.
        if (count > 0) *gaps += (previous - first) - (count - 1) + sectionDuplicates;
    };
    for (size_t k = 0; k < n; ++k) {
        const int obs = keys.order[k];
        DateValue date;
        if (!date.FromNumber(dates.Value(obs))) continue;
        const long long period = calendar.DateToIndex(date, false);
        // A date that does not come back unchanged from its period lies somewhere inside it, so
        // the calendar does not represent it exactly.
        if (!calendar.IndexToDate(period, false).Equals(date)) *aligned = false;
        const bool newSection = k == 0 || keys.sections.code[static_cast<size_t>(obs)] !=
                                              keys.sections.code[static_cast<size_t>(keys.order[k - 1])];
        // Tested before the duplicate check, so a section that begins in the period where the
        // previous one ended is not counted as a duplicate.
        if (newSection) {
            close();
            first = period;
            count = 0;
            sectionDuplicates = 0;
        } else if (period == previous) {
            ++*duplicates;
            ++sectionDuplicates;
        }
        previous = period;
        ++count;
    }
    // The last section has no successor to close it inside the loop.
    close();
    return *duplicates == 0;
}

namespace {

// The categories of every member, then which one adds no distinction:
// backward (adding the members from the last) and forward (from the
// first), each the index of the first such member or -1.
void FindNestedIdentifier(const IdentifierKeys& keys, int* backward, int* forward) {
    *backward = *forward = -1;
    const int members = static_cast<int>(keys.members.size());
    if (members == 0) return;
    const size_t n = keys.members[0].code.size();
    KeyCodes groups;
    groups.code.assign(n, 0);
    groups.count = n > 0 ? 1 : 0;
    // Starts from one group holding everything and adds members from the inner end. With STATE,
    // CITY and each of four cities in a single state, CITY gives 4 groups and STATE still 4, so
    // STATE (index 0) is reported. A member with one value throughout is caught too, as it never
    // raises the count.
    for (int m = members - 1; m >= 0 && *backward < 0; --m) {
        KeyCodes next = CombineCodes(groups, keys.members[static_cast<size_t>(m)]);
        if (next.count <= groups.count) *backward = m;
        groups = std::move(next);
    }
    groups.code.assign(n, 0);
    groups.count = n > 0 ? 1 : 0;
    // The same from the outer end: for CITY, STATE the second member adds nothing to the 4 city
    // groups, so index 1 is reported.
    for (int m = 0; m < members && *forward < 0; ++m) {
        KeyCodes next = CombineCodes(groups, keys.members[static_cast<size_t>(m)]);
        if (next.count <= groups.count) *forward = m;
        groups = std::move(next);
    }
}

}  // namespace

// Tests nesting, then uniqueness, then how the dates fit the frequency. Each stage relies on the
// one before, and a page that needs a CELLID leaves before the frequency stage.
bool CheckIdentifierKeys(workfile* page, IdentifierList* list, bool* hasDate, bool* starts, bool* ends,
                         DateCalendar* calendar, bool detect, const IdentifierRequest& options, IdentifierKeys* keys) {
    const int n = page->obsCount;
    keys->members.clear();
    for (series* member : list->members) keys->members.push_back(CodeSeries(*member, n));
    keys->Combine(n);
    const int members = static_cast<int>(list->members.size());
    if (members > 1) {
        int backward = -1, forward = -1;
        FindNestedIdentifier(*keys, &backward, &forward);
        if (forward >= 0 || backward >= 0) {
            // For STATE, CITY with only the backward search successful, index 0 equals members - 2
            // and the message reads "STATE is nested within CITY".
            const int reported = backward >= 0 ? backward : forward;
            std::string detail = list->names[static_cast<size_t>(reported)] + " is nested within ";
            if (forward >= 0)
                detail += reported == 1 ? list->names[0] : std::string("the previous dimensions of the panel structure");
            else
                detail += reported == members - 2 ? list->names.back()
                                                  : std::string("subsequent dimensions of the panel structure");
            SetErrorWithChars(kErrorIllegalPanel, "", detail.c_str());
            return false;
        }
    }
    // The keys are unique exactly when there are as many distinct combinations as observations; 97
    // combinations in 100 observations mean 3 duplicates.
    if (keys->all.count < n) {
        const long long duplicates = n - keys->all.count;
        // Without the option a program fails, a user is asked twice, and with questions switched
        // off the CELLID is created straight away.
        if (!options.createId) {
            if (IsProgramRunning()) {
                SetError(kErrorIndicesNotUnique);
                return false;
            }
            if (QuestionsOn()) {
                if (!AskYesNo("Indicies do not uniquely identify observations.\n" + std::to_string(duplicates) +
                              (*hasDate ? " duplicate date(s) " : " duplicate(s) ") + "found." +
                              "\n\nCreate CELLID series to identify observations?"))
                    return false;
                if (!AskYesNo("Adding CELLID as the inner index will create a " + std::to_string(members + 1) +
                              " dimension unbalanced undated panel.\n\nAre you sure you wish to continue?"))
                    return false;
            }
        }
        series* cellId = NewPageSeries(page, "CELLID");
        if (!cellId) return false;
        cellId->cellFormat.part0.word = kCellIdFormat;
        int number = 0;
        for (size_t k = 0; k < keys->order.size(); ++k) {
            const size_t obs = static_cast<size_t>(keys->order[k]);
            // Equal combinations stand next to each other in key order, so comparing with the
            // predecessor is enough. Combinations A A B receive the numbers 1 2 1.
            const bool same = k > 0 && keys->all.code[obs] == keys->all.code[static_cast<size_t>(keys->order[k - 1])];
            number = same ? number + 1 : 1;
            cellId->SetValue(static_cast<int>(obs), number);
        }
        *hasDate = *starts = *ends = false;
        // CELLID becomes the inner index, so the date is no longer last and the date flags are
        // cleared above. The keys are then combined again to bring their codes and order in line
        // with the longer list.
        list->members.push_back(cellId);
        list->names.push_back(cellId->GetNameChars());
        keys->members.push_back(CodeSeries(*cellId, n));
        keys->Combine(n);
        return true;
    }
    if (!*hasDate) return true;
    series& dates = *list->members.back();
    long long duplicates = 0, gaps = 0;
    if (detect) {
        std::vector<unsigned char> breaks(keys->order.size(), 0);
        for (size_t k = 0; k < keys->order.size(); ++k)
            if (k == 0 || keys->sections.code[static_cast<size_t>(keys->order[k])] !=
                              keys->sections.code[static_cast<size_t>(keys->order[k - 1])])
                breaks[k] = 2;
        // The values and the section marks are indexed differently: values by observation, breaks
        // by position in the sorted order that order.index describes.
        std::vector<double> values(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) values[static_cast<size_t>(i)] = dates.Value(i);
        DateSeriesOrder order;
        order.count = n;
        order.index = keys->order.data();
        order.breaks = breaks.data();
        unsigned char regular = 0;
        int found = 0, missing = 0, minGap = 0, maxGap = 0;
        if (!calendar->DetectFromDates(values.data(), n, &order, &regular, &found, &missing, &minGap, &maxGap)) {
            SetError(kErrorDateIndexNA);
            return false;
        }
        duplicates = found;
        gaps = missing;
        // The keys are already known to be unique here, but different dates can still share a
        // period, as 3 and 17 January do at a monthly frequency.
        if (duplicates > 0) {
            SetError(kErrorFrequencyDuplicates);
            return false;
        }
    } else {
        bool aligned = true;
        if (!CountDateDuplicatesAndGaps(&duplicates, &gaps, &aligned, dates, *keys, *calendar)) {
            SetError(kErrorFrequencyDuplicates);
            return false;
        }
    }
    // Asks only when the gaps are at least as many as the observations, a sign that the frequency
    // is too fine for the data; with 10 observations, 9 gaps pass without a question.
    if (gaps >= n &&
        !Confirm("There are " + std::to_string(gaps) +
                 " gaps in the data when the selected frequency is applied.\n\nContinue?"))
        return false;
    return true;
}
