// Changes of a page's range: what is inserted and removed, the question,
// the resize of every object by the dates of its observations, the errors
// that leave the page as it was, and failures that are not success.
#include <string>
#include <vector>

#include "core/numbers/na.h"
#include "core/objects/program_objects_access.h"
#include "page_fixture.h"
#include "data/series/series_realign.h"
#include "workfile/pages/page_range.h"
#include "support/scoped_hook.h"

namespace {

// An object that follows range changes: one number per observation, and a
// resize that fails with error 4 when told to.
class Followed : public nobject {
public:
    explicit Followed(int count) : values(static_cast<size_t>(count)) {
        for (int obs = 0; obs < count; ++obs) values[static_cast<size_t>(obs)] = obs;
    }
    int GetTypeCode() const override { return kTypeVector; }
    int ResizeToRange(series*, const sample& oldRange) override {
        ++resizes;
        if (fail) {
            SetError(kErrorOutOfMemory);
            return 0;
        }
        const sample* now = PageCurrentSample(oldRange.Page());
        std::vector<double> mapped(static_cast<size_t>(now->count));
        const int shift = NewIndexOfOldFirst(oldRange);
        for (int obs = 0; obs < now->count; ++obs) {
            long long from = obs - shift;
            mapped[static_cast<size_t>(obs)] = from >= 0 && from < static_cast<long long>(values.size())
                                                   ? values[static_cast<size_t>(from)]
                                                   : NA;
        }
        values = mapped;
        return 1;
    }
    std::vector<double> values;
    int resizes = 0;
    bool fail = false;
};

class RangeTest : public QuestionedWorkfileTest {
protected:
    Followed* Follower(const char* name, int count) {
        auto* made = new Followed(count);
        EXPECT_EQ(made->Rename(name, 1, 1), 1);
        return made;
    }
};

TEST_F(RangeTest, TheQuestionNamesWhatIsInsertedAndRemoved) {
    EXPECT_EQ(ResizeQuestionText(1, 0), "Resize involves inserting 1 observations.\n\nContinue ?");
    EXPECT_EQ(ResizeQuestionText(0, 2), "Resize involves removing 2 observations.\n\nContinue ?");
    EXPECT_EQ(ResizeQuestionText(3, 2), "Resize involves inserting 3 and removing 2 observations.\n\nContinue ?");
}

TEST_F(RangeTest, ObjectsFollowTheirDates) {
    NewWorkfile(kFrequencyAnnual, "1990", "2000");
    workfile* page = Active();
    Followed* x = Follower("X", 11);
    auto* y = new series("Y", 1, 1, kSeriesStored);
    for (int obs = 0; obs < 11; ++obs) y->SetValue(obs, 1990 + obs);
    // Its own dates change nothing and ask nothing.
    EXPECT_EQ(page->SetRange("1990", "2000", true), 0);
    EXPECT_TRUE(questions.empty());
    // One year earlier and two fewer at the end.
    EXPECT_EQ(page->SetRange("1989", "1998", true), 1);
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0], "Resize involves inserting 1 and removing 2 observations.\n\nContinue ?");
    EXPECT_EQ(page->ObservationCount(), 10);
    EXPECT_EQ(page->FormatObsLabel(0), "1989");
    EXPECT_EQ(page->FormatObsLabel(9), "1998");
    EXPECT_EQ(page->structure->GetRangeText(), "1989 1998");
    EXPECT_EQ(page->pageSample->count, 10);
    EXPECT_EQ(page->pageSample->included, 10);
    EXPECT_EQ(x->resizes, 1);
    ASSERT_EQ(x->values.size(), 10u);
    EXPECT_TRUE(IsNA(x->values[0]));
    EXPECT_EQ(x->values[1], 0);  // 1990
    EXPECT_EQ(x->values[9], 8);  // 1998
    // A series of the page keeps each value at its year.
    ASSERT_EQ(y->Count(), 10);
    EXPECT_TRUE(IsNA(y->Value(0)));
    EXPECT_EQ(y->Value(1), 1990);
    EXPECT_EQ(y->Value(9), 1998);
    // The constant series is 1 everywhere, RESID keeps its NA.
    ASSERT_EQ(page->constant->Count(), 10);
    for (int obs = 0; obs < 10; ++obs) EXPECT_EQ(page->constant->Value(obs), 1.0) << obs;
    EXPECT_EQ(page->resid->Count(), 10);
}

// Sample objects and the page sample keep their texts and are evaluated
// again over the new range, with masks of its length.
TEST_F(RangeTest, SamplesKeepTheirTextOverTheNewRange) {
    NewWorkfile(kFrequencyAnnual, "1990", "2000");
    workfile* page = Active();
    auto* late = new sample(page, -1, nullptr);
    ASSERT_EQ(late->Rename("LATE", 1, 1), 1);
    late->SetFromText("1995 2000", 0, true);
    auto* all = new sample(page, -1, nullptr);
    ASSERT_EQ(all->Rename("EVERY", 1, 1), 1);
    all->SetFromText("@ALL", 0, true);
    page->pageSample->SetFromText("1992 @LAST", 0, true);
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    struct Step {
        const char *start, *end;
        int count;
        int lateFirst, lateLast, pageFirst;
    };
    const Step steps[] = {
        {"1985", "2005", 21, 10, 15, 7},  // grows at both ends
        {"1997", "2003", 7, 0, 3, 0},     // starts after 1992 and 1995
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.start);
        ASSERT_EQ(page->SetRange(step.start, step.end, false), 1);
        ASSERT_FALSE(ErrorPending()) << ErrorCode();
        for (sample* s : {late, all, page->pageSample}) {
            EXPECT_EQ(s->count, step.count);
            EXPECT_EQ(s->FormatObsLabel(0).c_str(), std::string(step.start));
        }
        EXPECT_STREQ(late->text.c_str(), "1995 2000");
        EXPECT_EQ(late->first, step.lateFirst);
        EXPECT_EQ(late->last, step.lateLast);
        EXPECT_EQ(late->included, step.lateLast - step.lateFirst + 1);
        EXPECT_EQ(all->included, step.count);
        EXPECT_EQ(page->pageSample->first, step.pageFirst);
        EXPECT_EQ(page->pageSample->last, step.count - 1);
        for (int obs = 0; obs < step.count; ++obs)
            EXPECT_EQ(late->Mask()[obs], obs >= step.lateFirst && obs <= step.lateLast ? 1 : 0) << obs;
    }
}

TEST_F(RangeTest, NoAnswerAndDatesInsideChangeNothing) {
    NewWorkfile(kFrequencyAnnual, "1990", "2000");
    workfile* page = Active();
    answer = 7;
    EXPECT_EQ(page->SetRange("1989", "2000", true), 0);
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0], "Resize involves inserting 1 observations.\n\nContinue ?");
    EXPECT_EQ(page->ObservationCount(), 11);
    EXPECT_EQ(page->ExtendRange("1992", "1995"), 0);
    EXPECT_EQ(page->ObservationCount(), 11);
    EXPECT_EQ(page->ExtendRange("1992", "2003"), 1);
    EXPECT_EQ(page->ObservationCount(), 14);
    EXPECT_EQ(page->FormatObsLabel(0), "1990");
    EXPECT_EQ(page->FormatObsLabel(13), "2003");
}

TEST_F(RangeTest, BadRangesLeaveThePageAsItWas) {
    NewWorkfile(kFrequencyQuarterly, "1990Q1", "1994Q4");
    workfile* page = Active();
    page->pageSample->SetFromText("1991Q1 1992Q4", 0, true);
    sample* before = page->pageSample;
    EXPECT_EQ(page->SetRange("1990Q1", "1990Q7", false), 0);
    EXPECT_EQ(ErrorCode(), kErrorIllegalDate);
    EXPECT_STREQ(CurrentError().detail.c_str(), "1990Q7");
    ClearError();
    EXPECT_EQ(page->ResizePage("1990Q1", -1), 0);
    EXPECT_EQ(ErrorCode(), kErrorTooManyObservations);
    ClearError();
    EXPECT_EQ(page->pageSample, before);
    EXPECT_EQ(page->ObservationCount(), 20);
    EXPECT_EQ(before->included, 8);
    // A panel has no regular range to move.
    NewWorkfile(kFrequencyAnnual, "1990", "2000", 2);
    EXPECT_EQ(Active()->SetRange("1990", "2005", false), 0);
    EXPECT_EQ(ErrorCode(), kErrorIrregularPage);
    EXPECT_EQ(Active()->ObservationCount(), 22);
}

TEST_F(RangeTest, AFailedObjectResizeIsNoSuccess) {
    NewWorkfile(kFrequencyAnnual, "1990", "2000");
    workfile* page = Active();
    Followed* broken = Follower("BROKEN", 11);
    Followed* fine = Follower("FINE", 11);
    broken->fail = true;
    EXPECT_EQ(page->SetRange("1990", "2002", false), 0);
    // The error of the object is the one reported, and the others still
    // followed the new range.
    EXPECT_EQ(ErrorCode(), kErrorOutOfMemory);
    ClearError();
    EXPECT_EQ(page->ObservationCount(), 13);
    EXPECT_EQ(fine->resizes, 1);
    EXPECT_EQ(fine->values.size(), 13u);
    for (int obs = 0; obs < 13; ++obs) EXPECT_EQ(page->constant->Value(obs), 1.0);
}

// An object whose refresh ends with a chosen error.
class Refreshed : public nobject {
public:
    int GetTypeCode() const override { return kTypeSeries; }
    int BringUpToDate() override {
        ++refreshes;
        if (code) SetError(code);
        return 0;
    }
    int code = 0;
    int refreshes = 0;
};

TEST_F(RangeTest, LinkRefreshReportsFailuresButNotMissingSources) {
    NewWorkfile(kFrequencyAnnual, "1990", "2000");
    workfile* page = Active();
    auto* gone = new Refreshed;
    gone->Rename("GONE", 1, 1);
    gone->code = kErrorNotDefined;
    auto* later = new Refreshed;
    later->Rename("LATER", 1, 1);
    EXPECT_EQ(page->RefreshLinks(-1), 1);
    EXPECT_FALSE(ErrorPending());
    auto* broken = new Refreshed;
    broken->Rename("BROKEN", 1, 1);
    broken->code = kErrorOutOfMemory;
    EXPECT_EQ(page->RefreshLinks(-1), 0);
    EXPECT_EQ(ErrorCode(), kErrorOutOfMemory);
    // Every object was refreshed, the failing one included.
    EXPECT_EQ(later->refreshes, 2);
    EXPECT_EQ(broken->refreshes, 1);
}

}  // namespace

namespace {

// The windows of the workfile hear of the new range once, with the range
// before it, and the stale ones are repainted after the resize.
struct RangeWindows {
    static inline std::vector<int> oldCounts;
    static inline int repaints = 0;
    static void Changed(viewObject*, const nobject& oldRange) {
        oldCounts.push_back(static_cast<const sample&>(oldRange).count);
    }
    static void Repaint() { ++repaints; }
};

TEST_F(RangeTest, WindowsFollowTheNewRangeAndAreRepainted) {
    NewWorkfile(kFrequencyAnnual, "1990", "2000");
    RangeWindows::oldCounts.clear();
    RangeWindows::repaints = 0;
    ObjectWindowAccess windows = GetObjectWindowAccess();
    windows.PageRangeChanged = RangeWindows::Changed;
    windows.RepaintStaleWindows = RangeWindows::Repaint;
    ScopedHook<RegisterObjectWindowAccess, GetObjectWindowAccess> scopedWindows(windows);
    EXPECT_EQ(Active()->SetRange("1985", "2000", true), 1);
    EXPECT_EQ(RangeWindows::oldCounts, std::vector<int>{11});
    EXPECT_EQ(RangeWindows::repaints, 1);
    // Nothing changes, nothing is told.
    EXPECT_EQ(Active()->SetRange("1985", "2000", true), 0);
    EXPECT_EQ(RangeWindows::oldCounts.size(), 1u);
}

}  // namespace
