// The PAGESTRUCT command's engine: the parsed line dispatched to an
// unstructured page, a regular frequency, a range change or an identifier
// structure, and the installation of an identifier structure with the old
// one put back when a late step fails.
#include "workfile/restructure/page_restructure.h"

#include <cctype>

#include "core/objects/current_page.h"
#include "core/objects/program_objects_access.h"
#include "core/text/current_error.h"
#include "core/text/text_case.h"
#include "data/dates/date_settings.h"
#include "data/samples/sample.h"
#include "data/samples/vsample.h"
#include "data/series/series.h"
#include "workfile/pages/page_creation.h"
#include "workfile/pages/page_sort.h"
#include "workfile/pages/wf_structure.h"
#include "workfile/pages/workbook.h"
#include "workfile/pages/workfile.h"
#include "workfile/restructure/identifier_checks.h"
#include "workfile/restructure/page_balance.h"
#include "workfile/restructure/structure_dialog.h"
#include "workfile/restructure/structure_questions.h"

namespace {

// Turns a parsed page structuring request into a page whose observations carry either a regular
// calendar or identifier series. RunPageStruct splits the argument words into cross and date names
// and picks one route: undated, regular frequency, range change, identifiers, an error or the
// dialog. SetIdentifierStructure takes a StructureSnapshot, then resolves the date, validates the
// series, checks their keys, rebalances the page and installs the identifiers, in that order
// because each step uses the results of those before it. A dated result without gaps or duplicates
// passes on to SetRegularFrequency. Failures are reported through the pending error plus a return
// of 0, so the clean-up code sets that error aside while it works.
bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// Null stands for the active page of the current workfile. The result can still be null, so
// callers test it before use.
workfile* PageOrCurrent(workfile* page) { return page ? page : ActivePageOf(GetCurrentWorkfile()); }

// What a page's structure was before a restructuring began: enough to put
// its identifiers, or its regular calendar, back.
struct StructureSnapshot {
    bool hadIds = false;
    std::vector<std::string> crossNames;
    std::string dateName;
    DateCalendar calendar;
    int frequency = kFrequencyUndated;
    std::string firstLabel;
    bool unstructured = false;

    explicit StructureSnapshot(workfile* page) {
        const WFStructure& s = *page->structure;
        calendar = s.calendar;
        frequency = s.frequency;
        unstructured = s.unstructured != 0;
        // Read while the old structure still stands, because Restore later needs this label as the
        // start date of a regular calendar.
        firstLabel = page->FormatObsLabel(0);
        if (!s.hasIds || !s.ids) return;
        hadIds = true;
        // Walks the dimensions from last to first. With names YEAR, FIRM, ID and dateDim 0,
        // crossNames becomes ID, FIRM and dateName becomes YEAR, the order in which Restore hands
        // them to SetIdentifiers.
        for (int d = s.ids->dimCount - 1; d >= 0; --d) {
            if (d == s.ids->dateDim) dateName = s.ids->names[d];
            else crossNames.push_back(s.ids->names[d]);
        }
    }

    // Puts the structure back with whatever error is pending kept for the
    // caller: the old identifiers over the page re-sorted by them, or the
    // old regular calendar from the old first date.
    void Restore(workfile* page) const {
        SavedError saved;
        CurrentPageScope current(page);
        WFStructure& s = *page->structure;
        if (hadIds) {
            std::vector<series*> cross;
            // Series are looked up again by name, so the snapshot holds no pointers that a
            // restructuring could leave dangling.
            for (const std::string& name : crossNames)
                if (series* found = page->FindSeries(name.c_str(), false, false)) cross.push_back(found);
            series* date = dateName.empty() ? nullptr : page->FindSeries(dateName.c_str(), false, false);
            ClearError();
            // The identifiers go back as a complete set or not at all: a missing series sends
            // control on to the regular and undated cases below.
            if (cross.size() == crossNames.size() && (dateName.empty() || date)) {
                std::vector<series*> keys(cross);
                if (date) keys.push_back(date);
                if (s.hasIds) s.ClearIdentifiers(false);
                // The rows must be in identifier order before SetIdentifiers runs, with the date
                // as the last key so that it varies within each cross-section.
                page->SortPage(PageSortOrder(keys, false), false);
                ClearError();
                s.SetIdentifiers(cross, date, calendar, date ? frequency : kFrequencyUndated);
                ClearError();
                return;
            }
        }
        if (frequency != kFrequencyUndated && !s.hasIds) {
            // "@LAST" keeps the page's present observation count, and the force argument gets past
            // the shortcut that would merely change the range when the frequency already matches.
            SetRegularFrequency(page, frequency, firstLabel, "@LAST", true);
            ClearError();
        } else if (unstructured && !s.hasIds) {
            page->SetUndatedStructure();
            ClearError();
        }
    }
};

// Removes series that a failed restructuring made.
void RemoveMadeSeries(workfile* page, const std::vector<std::string>& names) {
    // Holds the error that caused the failure, so that a removal going wrong here can't replace
    // it.
    SavedError saved;
    CurrentPageScope current(page);
    for (const std::string& name : names) page->RemoveObject(name.c_str(), 0, false);
    ClearError();
}

// The words of a PAGESTRUCT argument text: blanks separate them outside
// brackets.
std::vector<std::string> SplitWords(const std::string& text) {
    std::vector<std::string> words;
    std::string word;
    int depth = 0;
    for (char c : text) {
        if (c == '(') ++depth;
        // A stray closing bracket leaves the depth at 0, so later blanks still separate words. "ID
        // @DATE(Y, M)" gives two words, "ID" and "@DATE(Y, M)".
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

// The comma-separated arguments of "@DATE(a, b)", at most ten, empty ones
// skipped, each followed by one blank.
std::string DateArguments(const std::string& word) {
    const size_t open = word.find('(');
    if (open == std::string::npos) return "";
    std::string inside = word.substr(open + 1);
    // Drops just the bracket that closes the word itself; inner ones stay balanced for the depth
    // count below.
    if (!inside.empty() && inside.back() == ')') inside.pop_back();
    std::string text, argument;
    int depth = 0, count = 0;
    auto flush = [&]() {
        std::string trimmed = TrimmedBlanks(argument, kSpacesAndTabs);
        if (!trimmed.empty() && count < 10) {
            text += trimmed + " ";
            ++count;
        }
        argument.clear();
    };
    for (char c : inside) {
        if (c == '(') ++depth;
        if (c == ')') --depth;
        // Commas inside nested brackets belong to the argument: "@DATE(F(X,Y), B)" gives "F(X,Y) B
        // ".
        if (c == ',' && depth == 0) flush();
        else argument += c;
    }
    // The last argument has no comma after it, so it is stored here.
    flush();
    return text;
}

}  // namespace

// Only the first character counts, in either case: "q" and "Quarterly" give the same result. Empty
// and unknown texts both give kFrequencyNone, which SetRegularFrequency rejects but
// SetIdentifierStructure takes as a request to detect the date unit.
int StructureFrequency(const std::string& text) {
    if (text.empty()) return kFrequencyNone;
    switch (std::toupper(static_cast<unsigned char>(text[0]))) {
    case 'A': return kFrequencyAnnual;
    case 'S': return kFrequencySemiannual;
    case 'Q': return kFrequencyQuarterly;
    case 'M': return kFrequencyMonthly;
    case 'W': return kFrequencyWeekly;
    case 'D':
    case '5': return kFrequencyDaily5;
    case '7': return kFrequencyDaily7;
    case 'U': return kFrequencyUndated;
    default: return kFrequencyNone;
    }
}

int SetRegularFrequency(workfile* page, int frequency, const std::string& startText, const std::string& endText,
                        bool force) {
    if (ErrorPending()) return 0;
    page = PageOrCurrent(page);
    if (!page || !page->structure || !page->pageSample) return 0;
    if (frequency == kFrequencyNone) {
        SetError(kErrorRestructureFrequency);
        return 0;
    }
    const std::string start = UpperAscii(TrimmedBlanks(startText, kSpacesAndTabs));
    std::string end = UpperAscii(TrimmedBlanks(endText, kSpacesAndTabs));
    if (end.empty()) end = "@LAST";
    WFStructure& s = *page->structure;
    CurrentPageScope current(page);
    // With the same frequency and no identifiers the calendar can stay, so a range change is
    // enough. Here relative bounds such as "@FIRST" are allowed, unlike below.
    if (!force && frequency == page->GetFrequency() && !s.hasIds) {
        page->SetRange(start.c_str(), end.c_str(), true);
        return ErrorPending() ? 0 : 1;
    }
    // A new calendar has to be anchored at a real date. "@FIRST", the default that
    // SetIdentifierStructure fills in for an empty start, therefore ends here with an error.
    if (start.empty() || start[0] == '@') {
        SetError(kErrorAbsoluteStartNeeded);
        return 0;
    }
    // Start and end are both read against a trial calendar before the page is touched, so a bad
    // date leaves the old structure in place.
    vsample range;
    range.InitCalendar(frequency, start.c_str(), DateFormatSetting());
    if (ErrorPending()) return 0;
    long long newCount = page->obsCount;
    // The observation index counts from 0, hence the added 1: an annual start of 2000 and an end
    // of 2009 give index 9 and a count of 10.
    if (end != "@LAST") newCount = range.DateTextToObs(end.c_str(), DateFormatSetting(), true) + 1;
    if (ErrorPending()) return 0;
    if (s.hasIds) s.ClearIdentifiers(false);
    if (page->GetFrequency() != kFrequencyUndated && !page->SetUndatedStructure()) return 0;
    // Built with the page's present count, not newCount, so the existing rows are dated first;
    // SetRange below then adds or removes observations.
    auto* replacement = new sample(page, frequency, start.c_str(), page->obsCount);
    if (ErrorPending()) {
        // Not yet handed to the page at this point, so it must be freed here.
        delete replacement;
        return 0;
    }
    page->ReplacePageSample(replacement);
    s.RefreshRange();
    s.unstructured = 0;
    page->pageSample->SetFromText("@ALL", 0, true);
    page->changed = 1;
    if (newCount == page->obsCount) page->RefreshSampleObjects();
    else page->SetRange(start.c_str(), end.c_str(), true);
    return ErrorPending() ? 0 : 1;
}

int SetIdentifierStructure(workfile* page, IdentifierRequest request) {
    if (ErrorPending()) return 0;
    page = PageOrCurrent(page);
    if (!page || !page->structure || !page->pageSample) return 0;
    std::string cross = UpperAscii(TrimmedBlanks(request.crossText, kSpacesAndTabs)), date = UpperAscii(TrimmedBlanks(request.dateText, kSpacesAndTabs));
    std::string start = UpperAscii(TrimmedBlanks(request.start, kSpacesAndTabs)), end = UpperAscii(TrimmedBlanks(request.end, kSpacesAndTabs));
    if (start.empty()) start = "@FIRST";
    if (end.empty()) end = "@LAST";
    bool starts = request.starts, ends = request.ends;
    // Balancing the starts pads every cross-section to the earliest start,
    // and the ends to the latest end; a bound relative to a cross-section's
    // own first or last observation may always add observations.
    if (starts && StartsWith(start, "@FIRST") && !StartsWith(start, "@FIRSTALL")) start = "@FIRSTALL" + start.substr(6);
    if (ends && StartsWith(end, "@LAST") && !StartsWith(end, "@LASTALL")) end = "@LASTALL" + end.substr(5);
    // Runs after the rewriting above, so what still matches is a bound relative to each
    // cross-section. An end of "@LAST+3" without end balancing sets ends, for example.
    if ((StartsWith(start, "@FIRST") && !StartsWith(start, "@FIRSTALL")) ||
        (StartsWith(start, "@LAST") && !StartsWith(start, "@LASTALL")))
        starts = true;
    if ((StartsWith(end, "@FIRST") && !StartsWith(end, "@FIRSTALL")) ||
        (StartsWith(end, "@LAST") && !StartsWith(end, "@LASTALL")))
        ends = true;
    if (cross.empty() && date.empty()) return SetRegularFrequency(page, request.frequency, start, end, true);

    CurrentPageScope current(page);
    const StructureSnapshot snapshot(page);
    if (workbook* book = page->GetWorkbook()) book->ResetLinkIndices(page);
    std::vector<std::string> made;
    series* madeDate = nullptr;
    if (!date.empty() && request.resolveDate) {
        // May rewrite the date text and make a new series, which is recorded in made so that a
        // later failure removes it.
        if (!ResolveDateSpecification(page, &date, &madeDate)) return 0;
        if (madeDate) made.push_back(madeDate->GetNameChars());
    }
    const bool hasDateText = !date.empty();
    // The date name goes last, after resolution: "FIRM" and "YEAR" become "FIRM YEAR". The split
    // into cross and date series further down relies on this position.
    if (hasDateText) cross += (cross.empty() ? "" : " ") + date;

    bool dropped = false, integerDates = false;
    // Common exit for failures. The old structure is rebuilt only when the caller says rows or
    // structure have changed; otherwise removing the made series is enough.
    auto fail = [&](bool structureDropped) {
        RemoveMadeSeries(page, made);
        if (structureDropped) snapshot.Restore(page);
        return 0;
    };
    IdentifierList list;
    if (!ValidateIdentifierSeries(page, cross, &list, hasDateText, date, request, &dropped, &integerDates))
        return fail(dropped);
    // Separate from hasDateText because the key check receives it by pointer and can change
    // whether a date is used.
    bool hasDate = hasDateText;
    DateCalendar calendar;
    calendar.Init(integerDates || !hasDate || request.frequency == kFrequencyNone
                      ? kUnitUndated
                      : FrequencyToDateUnit(request.frequency),
                  1, 0);
    // The unit is detected only for a real date identifier without a given frequency; integer
    // dates keep the undated unit set above.
    const bool detect = hasDate && request.frequency == kFrequencyNone && !integerDates;
    const size_t listed = list.members.size();
    IdentifierKeys keys;
    const bool checked =
        CheckIdentifierKeys(page, &list, &hasDate, &starts, &ends, &calendar, detect, request, &keys);
    // A longer list means the key check added an identifier series of its own, which must also go
    // if a later step fails.
    if (list.members.size() > listed) made.push_back(list.names.back());
    if (!checked) return fail(dropped);

    BalanceRequest balance;
    balance.start = start;
    balance.end = end;
    balance.gaps = request.gaps;
    balance.starts = starts;
    balance.ends = ends;
    balance.notRegular = request.notRegular;
    BalanceCounts counts;
    {
        // A break pressed meanwhile counts once the new structure stands.
        HoldBreaks held;
        // On failure the clean-up runs inside this block too, so a break can't interrupt putting
        // the old structure back.
        if (!RebalancePage(page, list, hasDate, hasDate ? &calendar : nullptr, keys, balance, &counts))
            return fail(dropped || counts.dropped);
    }
    // Splits off the last member when there is a date: FIRM, YEAR gives cross FIRM and date YEAR.
    std::vector<series*> crossSeries(list.members.begin(), list.members.end() - (hasDate ? 1 : 0));
    series* dateSeries = hasDate ? list.members.back() : nullptr;
    WFStructure& s = *page->structure;
    if (!ErrorPending())
        s.SetIdentifiers(crossSeries, dateSeries, calendar,
                         hasDate ? DateUnitToFrequency(calendar.unit) : kFrequencyUndated);
    if (!ErrorPending() && s.IsRegularDateSeries() && DateUnitToFrequency(s.calendar.unit) != kFrequencyNone &&
        DateUnitToFrequency(s.calendar.unit) != kFrequencyUndated) {
        if (!IsProgramRunning() && QuestionsOn())
            ShowNotice("Date series has no duplicates or gaps.\n\nConverting to regular frequency.");
        const int frequency = DateUnitToFrequency(s.calendar.unit);
        // Both labels must be read before SetRegularFrequency, which clears the identifiers they
        // are formatted from.
        const std::string first = page->FormatObsLabel(0), last = page->FormatObsLabel(page->obsCount - 1);
        // Once the calendar is regular, a date series made for this request no longer serves as an
        // identifier and is removed. If the conversion fails, the clean-up below removes it
        // instead.
        if (SetRegularFrequency(page, frequency, first, last, true) && madeDate) {
            page->RemoveObject(madeDate->GetNameChars(), 0, false);
            ClearError();
        }
    }
    // SetIdentifiers or the conversion may already have replaced the structure, so this exit
    // always restores.
    if (ErrorPending()) return fail(true);
    page->RefreshLinks(-1);
    page->changed = 1;
    s.RenewStamp();
    RepaintStaleObjectWindows();
    return ErrorPending() ? 0 : 1;
}

int RunPageStruct(const PageStructRequest& request) {
    if (CheckWorkfileAvailable(1)) return 0;
    workfile* page = PageOrCurrent(nullptr);
    if (!page || !page->structure) return 0;
    WFStructure& s = *page->structure;
    if (request.remove && s.hasIds) {
        s.ClearIdentifiers(false);
        RepaintStaleObjectWindows();
        return ErrorPending() ? 0 : 1;
    }
    std::string crossText, dateText;
    const std::vector<std::string> words = SplitWords(request.arguments);
    // A leading "*" reuses the page's present identifiers, and any words after it are ignored.
    if (!words.empty() && words[0] == "*") {
        if (s.hasIds) s.GetIdentifierNames(&dateText, &crossText);
        crossText = UpperAscii(crossText);
        dateText = UpperAscii(dateText);
    } else {
        for (const std::string& word : words) {
            if (UpperAscii(word.substr(0, 5)) == "@DATE") dateText += DateArguments(word);
            else crossText += word + " ";
        }
    }
    crossText = TrimmedBlanks(crossText, kSpacesAndTabs);
    dateText = TrimmedBlanks(dateText, kSpacesAndTabs);
    if (request.none) return page->SetUndatedStructure();

    std::string start = request.start, end = request.end, frequencyText = request.frequencyText;
    const bool rangeGiven = !TrimmedBlanks(start, kSpacesAndTabs).empty() || !TrimmedBlanks(end, kSpacesAndTabs).empty();
    bool frequencySupplied = true;
    // With neither frequency nor identifiers given, the page's own frequency is assumed. The flag
    // records this so that the forced rebuild below isn't taken for a frequency nobody asked for.
    if (TrimmedBlanks(frequencyText, kSpacesAndTabs).empty() && crossText.empty() && dateText.empty()) {
        frequencyText = std::string(1, FrequencyLetter(page->GetFrequency()));
        frequencySupplied = false;
    }
    const int frequency = StructureFrequency(TrimmedBlanks(frequencyText, kSpacesAndTabs));
    if (TrimmedBlanks(end, kSpacesAndTabs).empty()) end = "@LAST";
    const bool identifiers = !crossText.empty() || !dateText.empty();
    // Needs an explicit start, and either a new frequency or identifiers to replace. Frequency "A"
    // with start 1990 on a quarterly page goes this way; on an annual page without identifiers it
    // is a range change below.
    if (!identifiers && frequencySupplied && frequency != kFrequencyNone && !TrimmedBlanks(start, kSpacesAndTabs).empty() &&
        (frequency != page->GetFrequency() || s.hasIds))
        return SetRegularFrequency(page, frequency, start, end, true);
    if (TrimmedBlanks(start, kSpacesAndTabs).empty()) start = "@FIRST";
    if (!identifiers && rangeGiven && !s.hasIds && frequency == page->GetFrequency()) {
        CurrentPageScope current(page);
        page->SetRange(start.c_str(), end.c_str(), true);
        return ErrorPending() ? 0 : 1;
    }
    if (identifiers) {
        IdentifierRequest spec;
        spec.crossText = crossText;
        spec.dateText = dateText;
        spec.frequency = frequency;
        spec.start = start;
        spec.end = end;
        const std::string letters = UpperAscii(request.balance);
        spec.starts = letters.find('S') != std::string::npos;
        spec.ends = letters.find('E') != std::string::npos;
        spec.gaps = letters.find('M') != std::string::npos;
        spec.notRegular = true;
        // A regular date structure needs its gaps filled, so this overrides the balance letters;
        // without a date the option has no effect.
        if (!dateText.empty() && request.regular) {
            spec.gaps = true;
            spec.notRegular = false;
        }
        spec.createId = request.createId;
        spec.dropNA = request.dropNA;
        spec.dropBad = request.dropBad;
        return SetIdentifierStructure(page, spec);
    }
    // A program can't answer a dialog, so an incomplete request is an error there, while an
    // interactive user gets the dialog.
    if (IsProgramRunning()) {
        SetError(kErrorIncompleteStructure);
        return 0;
    }
    return EditStructureDialog();
}
