// Workfile and page creation: the creation words, the new page's range,
// structure and fixed objects, and its place in a workbook.
#include "workfile/pages/page_creation.h"

#include <cstring>
#include <string>
#include <vector>

#include "core/numbers/na.h"
#include "core/numbers/number_parse.h"
#include "core/objects/object_filter.h"
#include "core/objects/option_list.h"
#include "core/objects/program_objects_access.h"
#include "core/text/current_error.h"
#include "data/dates/date_settings.h"
#include "data/dates/date_text.h"
#include "data/samples/sample.h"
#include "matrix/objects/matrix_objects.h"
#include "data/series/series.h"
#include "workfile/pages/page_creation_dialog_records.h"
#include "workfile/pages/wf_structure.h"
#include "workfile/pages/workbook.h"
#include "workfile/pages/workfile.h"

namespace {

// The limit counts observations with the cross-sections multiplied in. A page of exactly this size
// is accepted, one observation more is refused.
constexpr int kLargestPage = 15000000;
constexpr int kLongestWorkfileName = 255;

}  // namespace

// Removes one enclosing pair of quotes only. A single quote character is kept because the size
// must be at least 2, two quotes alone give an empty text, and null reads as empty.
std::string Unquoted(const char* text) {
    std::string s = text ? text : "";
    if (s.size() >= 2 && s.front() == '"' && s.back() == '"') s = s.substr(1, s.size() - 2);
    return s;
}

// Text that parses to a missing date is refused like text that does not parse. The atEnd flag is
// passed as true for the last date of a range, so that start and end texts can be read
// differently.
bool ParsePageDate(const DateCalendar& calendar, const std::string& text, DateValue* date, bool atEnd) {
    if (!ParseDate(date, text.c_str(), -1, nullptr, false, atEnd, &calendar,
                   DateTextFlagsOfOrder(DateFormatSetting())) ||
        date->IsMissing()) {
        SetErrorWithChars(kErrorIllegalDate, "", text.c_str());
        return false;
    }
    return true;
}

namespace {

// Splits at blanks and tabs outside quotes and keeps the quotes in the word, so callers strip them
// with Unquoted. For example, "my file" Q 1990 2000 with the quotes typed gives four words. An
// unclosed quote takes the rest of the text into one word.
std::vector<std::string> Words(const char* text) {
    std::vector<std::string> words;
    std::string word;
    bool quoted = false;
    for (const char* p = text ? text : ""; *p; ++p) {
        if (*p == '"') quoted = !quoted;
        if (!quoted && (*p == ' ' || *p == '\t')) {
            if (!word.empty()) words.push_back(word);
            word.clear();
        } else {
            word.push_back(*p);
        }
    }
    if (!word.empty()) words.push_back(word);
    return words;
}

// Digits only: a sign, a decimal point or an empty word makes it false.
bool IsInteger(const std::string& word) {
    if (word.empty()) return false;
    for (char c : word)
        if (c < '0' || c > '9') return false;
    return true;
}

// A cross-section count of digits. A count past the largest page can only
// make a page too large, which InitPage reports: it reads as one more than
// that, however many digits it has.
int SectionCount(const std::string& digits) {
    long long count = 0;
    if (ReadIntegerText(digits.c_str(), 0, kLargestPage, &count) != kIntegerRead) return kLargestPage + 1;
    return static_cast<int>(count);
}

}  // namespace

// Only one-character words count, so 5 and 7 are daily frequencies while 1990 or Q1 is none. That
// lets CreateWorkfileCommand tell a frequency from a name or a date by the word alone.
int CreationFrequency(const char* word) {
    if (!word || !word[0] || word[1]) return kFrequencyNone;
    switch (word[0]) {
        case 'A': case 'a': return kFrequencyAnnual;
        case 'S': case 's': return kFrequencySemiannual;
        case 'Q': case 'q': return kFrequencyQuarterly;
        case 'M': case 'm': return kFrequencyMonthly;
        case 'W': case 'w': return kFrequencyWeekly;
        case 'D': case 'd': case '5': return kFrequencyDaily5;
        case '7': return kFrequencyDaily7;
        case 'U': case 'u': return kFrequencyUndated;
        default: return kFrequencyNone;
    }
}

// Returns 1 when the page is built, or 0 with an error pending. The range is fully checked before
// any member is set, so a refused range leaves the page without lists, structure or sample.
int workfile::InitPage(int frequencyCode, const char* startText, const char* endText, int crossSections,
                       int countFlag) {
    if (ErrorPending()) return 0;
    const int unit = FrequencyToDateUnit(frequencyCode);
    const std::string start = Unquoted(startText), end = Unquoted(endText);
    if (frequencyCode == kFrequencyNone || unit == kUnitNone) {
        SetError(kErrorIncompleteInBatch);
        return 0;
    }
    // An undated range of observation numbers too long for a page is that,
    // not an illegal date, however far past the date reader its end lies.
    if (frequencyCode == kFrequencyUndated) {
        // The bound lies far above the page limit yet keeps the subtraction below well within long
        // long.
        constexpr long long kFarthest = 1000000000000000LL;
        long long firstNumber = 0, lastNumber = 0;
        const int firstRead = ReadIntegerText(start.c_str(), -kFarthest, kFarthest, &firstNumber);
        const int lastRead = ReadIntegerText(end.c_str(), -kFarthest, kFarthest, &lastNumber);
        // With 1 to 20000000 the count is 20000000, above the limit, so the size error comes
        // before the date reader sees the text. Texts that are not whole numbers pass on to the
        // date reader.
        if ((firstRead == kIntegerRead && lastRead == kIntegerOutOfRange) ||
            (firstRead == kIntegerRead && lastRead == kIntegerRead && lastNumber - firstNumber + 1 > kLargestPage)) {
            SetError(kErrorWorkfileTooLarge);
            return 0;
        }
    }
    DateCalendar calendar;
    calendar.Init(unit, 1, 0);
    DateValue first, last;
    // The end is parsed only when the start was good, so the error names the first bad date.
    if (!ParsePageDate(calendar, start, &first) || !ParsePageDate(calendar, end, &last, true)) return 0;
    const long long s = calendar.DateToIndex(first, false);
    // An end between two periods (a weekend day of a five-day week) is moved
    // to the next period, which is not part of the range.
    bool moved = false;
    const long long e = calendar.DateToIndex(last, false, &moved);
    // In a five-day week, let Monday have index 0 and the end be that week's Saturday: e becomes
    // 5, the next Monday, with moved set, so lastObs is 4 and the count below is 5.
    const long long lastObs = moved ? e - 1 : e;
    // Comparing lastObs and not e also refuses a range that lies wholly between two periods, where
    // e equals s but no observation is inside.
    if (lastObs < s) {
        std::string detail = ": End date '" + end + "' is before start date '" + start + "'";
        SetErrorWithChars(kErrorRange, "", detail.c_str());
        return 0;
    }
    const long long sections = crossSections > 1 ? crossSections : 1;
    // Computed in long long and compared with the limit before obsCount narrows it to int. Ten
    // years with 3 cross-sections give 30.
    const long long count = (e - s + (moved ? 0 : 1)) * sections;
    if (count > kLargestPage) {
        SetError(kErrorWorkfileTooLarge);
        return 0;
    }

    // The page is current while its parts are made, because objects attach to the current page;
    // the scope gives the previous one back on return.
    CurrentPageScope current(this);
    objects = new objectList(300, true);
    autoSeries = new objectList(20);
    vsample range;
    range.SetFromUnitAndDate(unit, first);
    range.frequency = frequencyCode;
    // Set before the structure and the page sample, which both take the full count with
    // cross-sections included.
    obsCount = static_cast<int>(count);
    structure = new WFStructure(this, frequencyCode, range.calendar, obsCount);
    pageSample = new sample(this, frequencyCode, calendar.ConvertDate(first, false, false), obsCount);
    // Runs after the structure has the total count, which the sections then divide: 30
    // observations in 3 sections are 10 each.
    if (sections > 1) structure->MakeBalancedPanel(static_cast<int>(sections));
    structure->madeFromCount = countFlag;
    // An undated page numbered from 1 without cross-sections is of the
    // unstructured kind (sorting it needs no question).
    structure->unstructured =
        frequencyCode == kFrequencyUndated && sections == 1 && structure->GetObsLabel(0, false) == "1" ? 1 : 0;
    // Needs the object list and the structure in place and this page current, since the objects
    // made there are given no page.
    MakeFixedObjects();
    displayFilter = new ObjectFilter;
    changed = 1;
    // An error raised while the objects were made still gives 0, with the page partly built;
    // CreatePage then deletes it.
    return ErrorPending() ? 0 : 1;
}

void workfile::MakeFixedObjects() {
    C = new coefficient(kDefaultCoefficientCount);
    C->Rename("C", 0, 1);
    constant = new series(kConstantSeriesName, 0, 1, kSeriesStored);
    resid = new series("RESID", 0, 1, kSeriesStored);
}

// On failure this returns the workfile that was current before, not null, so callers must test
// ErrorPending to learn whether a page was made. On success it returns the workbook, which is then
// current.
workfile* CreatePage(workbook* book, int frequencyCode, const char* startText, const char* endText,
                     int crossSections, const char* pageName, const char* workfileName) {
    workfile* saved = GetCurrentWorkfile();
    if (!book && !CanOpenAnotherWorkbook()) return saved;
    if (workfileName && std::strlen(workfileName) > kLongestWorkfileName) {
        SetError(kErrorWorkfileNameTooLong);
        return saved;
    }
    auto* page = new workfile;
    SetCurrentWorkfile(page);
    if (!page->InitPage(frequencyCode, startText, endText, crossSections, 0)) {
        // The previous workfile is made current before the failed page is deleted, so the current
        // pointer does not refer to an object being destroyed, and is set again once the page is
        // gone.
        SetCurrentWorkfile(saved);
        {
            // Holds the error of InitPage across the deletion, so that the caller still finds it.
            SavedError keep;
            delete page;
        }
        SetCurrentWorkfile(saved);
        return saved;
    }
    std::string name = Unquoted(pageName);
    // An empty name is not set, which leaves the page with the name it has.
    if (!name.empty()) page->SetNameText(name.c_str());
    if (book) {
        book->AddPage(page);
        SetCurrentWorkfile(book);
        return book;
    }
    auto* made = new workbook(page);
    std::string fileName = Unquoted(workfileName);
    if (!fileName.empty()) {
        for (char& c : fileName)
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        // The workfile is named as its file will be, without the ".WF1"
        // that completes that file's path.
        const size_t dot = fileName.rfind('.');
        // sales.wf1 is upper-cased first and so becomes SALES, while SALES.OLD keeps its ending. A
        // name that is only .WF1 also stays, since the dot must not be the first character.
        if (dot != std::string::npos && dot > 0 && fileName.substr(dot) == ".WF1") fileName.resize(dot);
        made->SetWorkfileName(fileName.c_str());
    }
    RegisterWorkbook(made);
    SetCurrentWorkfile(made);
    return made;
}

// The range is passed as the texts 1 and n, so it goes through the same checks as a typed one.
// CreatePage always hands InitPage a count flag of 0, so madeFromCount is set afterwards, and only
// on success.
workfile* CreateUndatedPage(workbook* book, int n, const char* pageName, const char* workfileName) {
    std::string end = std::to_string(n);
    workfile* result = CreatePage(book, kFrequencyUndated, "1", end.c_str(), 1, pageName, workfileName);
    if (!ErrorPending()) {
        workfile* page = ActivePageOf(result);
        if (page && page->structure) page->structure->madeFromCount = 1;
    }
    return result;
}

// The position in the table is the frequencyIndex of the creation record, so reordering it changes
// what a stored index means. An index outside 0 to 7 gives no frequency.
int FrequencyOfCreationIndex(int index) {
    static const int kCodes[] = {kFrequencyAnnual,  kFrequencySemiannual, kFrequencyQuarterly, kFrequencyMonthly,
                                 kFrequencyWeekly,  kFrequencyDaily5,     kFrequencyDaily7,    kFrequencyUndated};
    return index >= 0 && index < 8 ? kCodes[index] : kFrequencyNone;
}

// A frequency outside the table answers 7, the undated entry.
int CreationIndexOfFrequency(int frequencyCode) {
    for (int index = 0; index < 8; ++index)
        if (FrequencyOfCreationIndex(index) == frequencyCode) return index;
    return 7;
}

namespace {

// An undated page of the record's count, or error 39 for a count that is
// no number.
int CreateUndatedFromCount(workbook* book, const PageCreationRecord& record) {
    if (!IsInteger(record.count)) {
        SetErrorWithChars(kErrorIllegalDate, "", record.count.c_str());
        return 0;
    }
    CreatePage(book, kFrequencyUndated, "1", record.count.c_str(), 1, record.pageName.c_str(),
               record.workfileName.c_str());
    // The result of CreatePage cannot tell failure, as it is then the earlier workfile; the
    // pending error does.
    if (ErrorPending()) return 0;
    workfile* page = ActivePageOf(GetCurrentWorkfile());
    if (page && page->structure) page->structure->madeFromCount = 1;
    return 1;
}

}  // namespace

// Takes the names out of the options and leaves the range words to CreateWorkfileCommand. The
// option ? asks for the dialog even when the words are complete.
int PageCreateCommand(workbook* book, const OptionList& options, const char* argumentText) {
    if (ErrorPending()) return 0;
    if (book)
        for (const char* byId : {"I", "ID", "BYID", "IDCROSS", "IDUNION", "IDINTERSECT"})
            if (options.Has(byId)) {
                SetErrorWithChars(kErrorNotAvailableYet, (std::string("PAGECREATE(") + byId + ")").c_str(), "");
                return 0;
            }
    std::string workfileName, pageName;
    for (int index = 0; index < options.count; ++index) {
        const vstring& option = options.items[index];
        // Options without an equals sign are passed over here. When a key is given twice, the
        // later one wins.
        if (!option.FindChar('=')) continue;
        vstring key(option.LeftOfEquals());
        key.MakeUpperAll();
        std::string value = option.RightOfEquals().c_str();
        if (key.Equals(vstring("WF"))) {
            if (value.size() > kLongestWorkfileName) {
                SetError(kErrorWorkfileNameTooLong);
                return 0;
            }
            workfileName = value;
        } else if (key.Equals(vstring("PAGE"))) {
            size_t from = value.find_first_not_of(' '), to = value.find_last_not_of(' ');
            // Outer blanks go first, then the name is cut to 31 characters. The npos test is
            // needed because substr throws for a value that is all blanks.
            pageName = from == std::string::npos ? std::string() : value.substr(from, to - from + 1).substr(0, 31);
        }
    }
    return CreateWorkfileCommand(book, argumentText, pageName.c_str(), workfileName.c_str(), options.Has("?"));
}

// Turns the words into a creation record, lets the dialog fill or change it where needed, and
// creates from the record alone. Returns 1 when made, otherwise 0.
int CreateWorkfileCommand(workbook* book, const char* argumentText, const char* pageName, const char* workfileName,
                          bool showDialog) {
    if (ErrorPending()) return 0;
    if (!book && !CanOpenAnotherWorkbook()) return 0;
    if (pageName && *pageName && CheckPageName(pageName, true) != 0) return 0;
    std::string fileName;
    if (book) {
        // A page added to an existing workbook keeps that workbook's name, whatever name was
        // passed.
        fileName = book->GetWorkfileName();
    } else if (workfileName && *workfileName) {
        fileName = workfileName;
    }
    if (fileName.size() > kLongestWorkfileName) {
        SetError(kErrorWorkfileNameTooLong);
        return 0;
    }
    std::vector<std::string> words = Words(argumentText);
    // A word past the end reads as empty, so the tests below need no bounds checks.
    auto word = [&](size_t i) { return i < words.size() ? words[i] : std::string(); };
    const int f0 = CreationFrequency(word(0).c_str()), f1 = CreationFrequency(word(1).c_str());
    int frequency = kFrequencyNone;
    size_t next = 0;
    bool dialogNeeded = false;
    if (f0 == kFrequencyNone && f1 == kFrequencyNone) {
        // Q 1990 2000 has its frequency first, so the dates start at word 1. U 5 looks like two
        // frequencies, but after U a 5, D or 7 does not make the U a workfile name; in U 5 the 5
        // is then the count.
        dialogNeeded = true;
    } else if ((f0 != kFrequencyNone && f1 == kFrequencyNone) ||
               (f0 == kFrequencyUndated && (word(1) == "5" || word(1) == "D" || word(1) == "d" || word(1) == "7"))) {
        frequency = f0;
        next = 1;
    } else {
        // In SALES Q 1990 2000 the first word is the name and the dates start at word 2. The word
        // is used only without a workbook and without a name from the options; otherwise it is
        // dropped.
        if (!book && fileName.empty()) {
            fileName = Unquoted(word(0).c_str());
            if (fileName.size() > kLongestWorkfileName) {
                SetError(kErrorWorkfileNameTooLong);
                return 0;
            }
        }
        frequency = f1;
        next = 2;
    }
    std::string start, end;
    int crossSections = 1;
    bool fromCount = false;
    if (!dialogNeeded) {
        start = word(next);
        end = word(next + 1);
        // U 100 has no second date, so 100 moves to the end, the start becomes 1 and the page is
        // marked as made from a count.
        if (end.empty() && frequency == kFrequencyUndated) {
            end = start;
            start = "1";
            fromCount = true;
        } else if (end.empty() || start.empty()) {
            dialogNeeded = true;
        }
        // A 1990 2000 5 asks for 5 cross-sections; a missing word or one that is not all digits
        // leaves 1.
        if (IsInteger(word(next + 2))) crossSections = SectionCount(word(next + 2));
    }
    if (showDialog) dialogNeeded = true;
    const bool canAsk = HasDialog("WF_STRUCT_CREATE");
    // A running program cannot be asked, so incomplete words are an error there, as they are when
    // no dialog is registered.
    if (dialogNeeded && (IsProgramRunning() || !canAsk)) {
        SetError(kErrorIncompleteInBatch);
        return 0;
    }
    // A new page of a workfile starts from the current page's frequency and
    // range.
    workfile* current = book ? book->ActivePage() : nullptr;
    // Only when neither date was typed, so that a typed date is not mixed with the current page's
    // range.
    if (dialogNeeded && current && start.empty() && end.empty()) {
        if (frequency == kFrequencyNone) frequency = current->GetFrequency();
        start = current->FormatObsLabel(0);
        end = current->FormatObsLabel(current->obsCount - 1);
    }
    PageCreationRecord record;
    // Kind 0 is an undated count, 1 a plain range and 2 a range with cross-sections; the loop
    // below chooses the way of creation by it.
    record.kind = fromCount ? 0 : (crossSections > 1 ? 2 : 1);
    record.frequencyIndex = CreationIndexOfFrequency(frequency == kFrequencyNone ? kFrequencyAnnual : frequency);
    record.start = start.substr(0, 15);
    record.end = end.substr(0, 15);
    record.count = fromCount ? end.substr(0, 15) : std::string();
    record.crossSections = crossSections > 1 ? std::to_string(crossSections) : std::string();
    record.workfileName = fileName;
    record.pageName = Unquoted(pageName).substr(0, 31);
    record.pageMode = book ? 1 : 0;
    for (;;) {
        // Without need of a dialog the first pass creates straight from the words. Leaving the
        // dialog other than by OK ends the command with the silent error.
        if (dialogNeeded && RunDialog("WF_STRUCT_CREATE", record) != kDialogOk) {
            SetError(kErrorSilent);
            return 0;
        }
        int made = 0;
        if (record.kind == 0) {
            made = CreateUndatedFromCount(book, record);
        } else {
            // Read again from the record, since the dialog may have changed it. Any kind but 2, an
            // empty text or 0 gives one section.
            const int typed = record.kind == 2 && IsInteger(record.crossSections) ? SectionCount(record.crossSections) : 1;
            const int sections = typed > 1 ? typed : 1;
            CreatePage(book, FrequencyOfCreationIndex(record.frequencyIndex), record.start.c_str(), record.end.c_str(),
                       sections, record.pageName.c_str(), record.workfileName.c_str());
            made = ErrorPending() ? 0 : 1;
        }
        if (made) return 1;
        // Interactively the error is shown and the dialog asks again.
        const int code = ErrorCode();
        if (IsProgramRunning() || !canAsk || code == kErrorUserBreak || code == kErrorSilent) return 0;
        ShowError();
        // The error must go before the next pass, because InitPage returns 0 at once while one is
        // pending. The record keeps its entries, so the dialog opens again with them.
        ClearError();
        dialogNeeded = true;
    }
}
