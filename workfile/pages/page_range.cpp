// Changes of a page's range: the observations inserted and removed, the
// confirmation, the resize of every object and the refresh afterwards.
#include <string>

#include "core/objects/current_page.h"
#include "core/objects/program_objects_access.h"
#include "core/objects/type_codes.h"
#include "core/text/current_error.h"
#include "data/dates/date_settings.h"
#include "data/dates/date_text.h"
#include "data/samples/sample.h"
#include "workfile/pages/page_creation.h"
#include "workfile/pages/page_range.h"
#include "data/series/series.h"
#include "workfile/pages/wf_structure.h"
#include "workfile/pages/workbook.h"
#include "workfile/pages/workfile.h"

namespace {

int resizeCounter = 0;
int refreshCounter = 0;
constexpr int kAnswerYes = 6;

// The first error of a run of steps that each clear theirs: kept aside and
// raised again when the run ends.
class FirstError {
public:
    void TakePending() {
        if (!ErrorPending()) return;
        if (!saved_) {
            saved_ = new SavedError;  // saves and clears
        } else {
            ClearError();
        }
    }
    bool Any() const { return saved_ != nullptr; }
    // Raises the kept error again (after clearing anything pending).
    void Raise() {
        if (!saved_) return;
        ClearError();
        delete saved_;
        saved_ = nullptr;
    }
    ~FirstError() { Raise(); }

private:
    SavedError* saved_ = nullptr;
};

}  // namespace

std::string ResizeQuestionText(long long inserted, long long removed) {
    std::string text = "Resize involves ";
    if (inserted > 0) text += "inserting " + std::to_string(inserted);
    if (inserted > 0 && removed > 0) text += " and ";
    if (removed > 0) text += "removing " + std::to_string(removed);
    return text + " observations.\n\nContinue ?";
}

bool IsResizingPage() { return resizeCounter > 0; }
bool IsRefreshingLinks() { return refreshCounter > 0; }

int workfile::SetRange(const char* startText, const char* endText, bool ask) {
    workfile* page = ActivePage();
    if (ErrorPending() || !page || !page->pageSample || !page->structure) return 0;
    std::string start = page->pageSample->ResolveDateExpression(Unquoted(startText).c_str(), true).c_str();
    std::string end = page->pageSample->ResolveDateExpression(Unquoted(endText).c_str(), false).c_str();
    if (ErrorPending()) return 0;
    const DateCalendar& calendar = page->structure->calendar;
    DateValue first, last;
    if (!ParsePageDate(calendar, start, &first) || !ParsePageDate(calendar, end, &last, true)) return 0;
    const long long a = calendar.DateToIndex(first, false);
    // A date between two periods (a weekend day of a five-day week) is
    // moved to the next period, which then ends the range: c is one past
    // the last period.
    bool moved = false;
    const long long b = calendar.DateToIndex(last, false, &moved);
    const long long c = moved ? b : b + 1;
    const long long n = page->obsCount;
    const long long inserted = (c > n ? c - n : 0) + (a < 0 ? -a : 0);
    const long long removed = (n - c >= 1 ? n - c : 0) + (a >= 1 ? a : 0);
    if (inserted == 0 && removed == 0) return 0;
    if (ask && !IsProgramRunning()) {
        if (AskWindowQuestion("MSG_QUESTION_YN", ResizeQuestionText(inserted, removed).c_str(), kAnswerYes) !=
            kAnswerYes)
            return 0;
    }
    if (c - a > kMaxPageObservations) {
        SetError(kErrorTooManyObservations);
        return 0;
    }
    return ResizePage(start.c_str(), static_cast<int>(c - a));
}

int workfile::ExtendRange(const char* startText, const char* endText) {
    workfile* page = ActivePage();
    if (ErrorPending() || !page || !page->pageSample || !page->structure) return 0;
    std::string start = page->pageSample->ResolveDateExpression(Unquoted(startText).c_str(), true).c_str();
    std::string end = page->pageSample->ResolveDateExpression(Unquoted(endText).c_str(), false).c_str();
    const DateCalendar& calendar = page->structure->calendar;
    DateValue first, last;
    if (!ParsePageDate(calendar, start, &first) || !ParsePageDate(calendar, end, &last, true)) return 0;
    long long r = calendar.DateToIndex(first, false);
    if (r >= 0) {
        // The front never shrinks.
        r = 0;
        start = page->FormatObsLabel(0);
    }
    const long long n = page->obsCount;
    bool moved = false;
    long long lastIndex = calendar.DateToIndex(last, false, &moved);
    if (moved) --lastIndex;
    if (lastIndex < n - 1) lastIndex = n - 1;
    const long long newCount = lastIndex - r + 1;
    if (ErrorPending() || newCount <= n) return 0;
    if (newCount > kMaxPageObservations) {
        SetError(kErrorTooManyObservations);
        return 0;
    }
    return ResizePage(start.c_str(), static_cast<int>(newCount));
}

int workfile::ResizePage(const char* startText, int newCount) {
    workfile* page = ActivePage();
    if (ErrorPending() || !page || !page->pageSample || !page->structure) return 0;
    if (newCount < 0 || newCount > kMaxPageObservations) {
        SetError(kErrorTooManyObservations);
        return 0;
    }
    if (page->structure->hasIds) {
        SetError(kErrorIrregularPage);
        return 0;
    }
    if (workbook* book = GetWorkbook()) book->ResetLinkIndices(page);
    CurrentPageScope current(this);
    sample* oldRange = new sample(*page->pageSample);
    auto* newRange = new sample(page, page->structure->frequency, startText, newCount);
    if (ErrorPending()) {
        delete newRange;
        delete oldRange;
        return 0;
    }
    newRange->text = page->pageSample->text;
    delete page->pageSample;
    page->pageSample = newRange;
    page->obsCount = newCount;
    // Objects map their observations by the dates of the new range.
    page->structure->RefreshRange();

    ++resizeCounter;
    page->DropZeroSeries();
    FirstError failures;
    if (page->placeholderSeries) {
        page->placeholderSeries->ResizeToRange(nullptr, *oldRange);
        failures.TakePending();
    }
    for (int index = 0; page->objects && index < page->objects->Count(); ++index) {
        object* member = page->objects->At(index);
        // A sample takes a mask of the new length here and evaluates its
        // text again below, once the series it may name have followed.
        if (!member->IsNamedObject()) continue;
        if (!static_cast<nobject*>(member)->ResizeToRange(nullptr, *oldRange) && !ErrorPending())
            SetError(kErrorInternal);
        failures.TakePending();
    }
    if (page->constant) page->constant->Fill(1.0);
    for (int index = 0; page->autoSeries && index < page->autoSeries->Count(); ++index) {
        object* member = page->autoSeries->At(index);
        if (member->IsNamedObject()) static_cast<nobject*>(member)->ResizeToRange(nullptr, *oldRange);
        failures.TakePending();
    }
    page->structure->RefreshRange();
    page->pageSample->Reapply();
    failures.TakePending();
    page->RefreshSampleObjects();
    failures.TakePending();
    const ObjectWindowAccess& windows = GetObjectWindowAccess();
    if (windows.PageRangeChanged) windows.PageRangeChanged(this, *oldRange);
    page->changed = 1;
    if (!page->RefreshLinks(-1)) failures.TakePending();
    delete oldRange;
    --resizeCounter;
    RepaintStaleObjectWindows();
    const bool failed = failures.Any();
    failures.Raise();
    return failed ? 0 : 1;
}

int workfile::RefreshLinks(int) {
    workfile* page = ActivePage();
    if (!page || !page->objects) return 1;
    FirstError failures;
    // While links are brought up to date no automatic series of a name is
    // made: the name may be a link whose source is being read.
    struct Raised {
        Raised() { ++refreshCounter; }
        ~Raised() { --refreshCounter; }
    } raised;
    auto refresh = [&](object* member) {
        if (!member->IsNamedObject()) return;
        static_cast<nobject*>(member)->BringUpToDate();
        // A link whose source has gone is no failure.
        if (ErrorCode() == kErrorNotDefined) ClearError();
        failures.TakePending();
    };
    for (int index = 0; index < page->objects->Count(); ++index) refresh(page->objects->At(index));
    if (page->autoSeries) {
        objectList cached(page->autoSeries->Count() + 1);
        for (int index = 0; index < page->autoSeries->Count(); ++index) cached.AddObject(page->autoSeries->At(index));
        for (int index = 0; index < cached.Count(); ++index) refresh(cached.At(index));
    }
    const bool failed = failures.Any();
    failures.Raise();
    return failed ? 0 : 1;
}
