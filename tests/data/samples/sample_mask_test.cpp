// Sample objects: the mask setters, the bounds they end with, unions and
// intersections, random subsamples, and span and section samples on a
// regular and on a panel page.
#include <gtest/gtest.h>

#include <vector>

#include "core/text/current_error.h"
#include "data/samples/sample.h"
#include "fake_page.h"
#include "numerics/random/rnd_gen.h"

namespace {

// An undated sample without a page whose mask is the given bytes.
std::unique_ptr<sample> MaskOf(const std::vector<int>& bytes) {
    auto s = std::make_unique<sample>(nullptr, static_cast<int>(bytes.size()), nullptr);
    for (size_t i = 0; i < bytes.size(); ++i) s->Mask()[i] = static_cast<unsigned char>(bytes[i]);
    // Writing through Mask() changes bytes alone, so first, last, included and gaps have to be
    // recounted before a test reads them.
    s->UpdateBounds();
    return s;
}

struct BoundsRow {
    std::vector<int> mask;
    int first, last, included, gaps;
};

TEST(SampleBounds, UpdateBoundsFollowsTheMask) {
    // In both empty rows last is one below first, so a loop from first to last runs zero times.
    // Ten zeros give 9 and 8, but a single zero gives 1 and 0, not 0 and -1.
    const BoundsRow rows[] = {
        {{0, 1, 1, 0, 1, 0}, 1, 4, 3, 1},
        {{1, 1, 1}, 0, 2, 3, 0},
        {{0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 9, 8, 0, 0},
        {{0}, 1, 0, 0, 0},
        {{1, 0, 1, 0, 1}, 0, 4, 3, 2},
    };
    for (const BoundsRow& row : rows) {
        auto s = MaskOf(row.mask);
        EXPECT_EQ(s->first, row.first);
        EXPECT_EQ(s->last, row.last);
        EXPECT_EQ(s->included, row.included);
        EXPECT_EQ(s->gaps, row.gaps);
    }
}

// Until UpdateBounds runs, first and last are both 0, which looks like a sample of one
// observation; included is what shows that it is empty.
TEST(SampleBounds, SetAllToFalseLeavesZeroBoundsUntilUpdated) {
    sample s(nullptr, 10, nullptr);
    s.SetAllTo(false);
    EXPECT_EQ(s.first, 0);
    EXPECT_EQ(s.last, 0);
    EXPECT_EQ(s.included, 0);
    s.UpdateBounds();
    EXPECT_EQ(s.first, 9);
    EXPECT_EQ(s.last, 8);
}

TEST(SampleBounds, ExtendBoundsCountsExcludedEndsAsGapsAndClampsToThePage) {
    auto s = MaskOf({0, 1, 1, 0, 1, 0});
    // Between 0 and 5 the excluded observations are 0, 3 and 5, hence three gaps. The bounds move
    // while the mask bytes stay as they were.
    s->ExtendBounds(0, 5);
    EXPECT_EQ(s->first, 0);
    EXPECT_EQ(s->last, 5);
    EXPECT_EQ(s->gaps, 3);
    EXPECT_EQ(s->Mask()[0], 0);
    auto t = MaskOf({0, 1, 1, 0});
    // The two ends are treated differently: -3 leaves first at 1, while 50 is cut to the last
    // observation, 3.
    t->ExtendBounds(-3, 50);
    EXPECT_EQ(t->first, 1);
    EXPECT_EQ(t->last, 3);
}

// The byte after the last observation is not part of the sample: filling
// from bounds that reach past the page must leave it alone.
TEST(SampleBounds, FillFromBoundsNeverWritesPastTheLastObservation) {
    sample s(nullptr, 6, nullptr);
    // The marker is neither 0 nor 1, so a stray write of either mask value would show.
    s.Mask()[6] = 0x5A;
    s.SetRange(2, 3);
    // Set by hand to one past the last observation, 5. FillFromBounds cuts it back and includes
    // all of 2 to 5, hence four observations.
    s.last = 6;
    s.FillFromBounds();
    EXPECT_EQ(s.Mask()[6], 0x5A);
    EXPECT_EQ(s.first, 2);
    EXPECT_EQ(s.last, 5);
    EXPECT_EQ(s.included, 4);
}

// A reversed range collapses onto its end: 5 to 2 gives first 2 and last 1, as SetNone(2) does. A
// negative start is cut to 0, so -4 to 3 includes four observations.
TEST(SampleMask, SetRangeWithEndBeforeStartIsSetNone) {
    sample a(nullptr, 10, nullptr), b(nullptr, 10, nullptr);
    a.SetRange(5, 2);
    b.SetNone(2);
    EXPECT_EQ(a.first, 2);
    EXPECT_EQ(a.last, 1);
    EXPECT_EQ(a.included, 0);
    EXPECT_TRUE(a.Equals(b));
    a.SetRange(-4, 3);
    EXPECT_EQ(a.first, 0);
    EXPECT_EQ(a.last, 3);
    EXPECT_EQ(a.included, 4);
}

TEST(SampleMask, UnionAndIntersectionOfMasks) {
    auto a = MaskOf({1, 1, 0, 0, 0, 0});
    auto b = MaskOf({0, 0, 0, 1, 1, 0});
    sample both(nullptr, 6, nullptr);
    // The null entry is skipped. The union includes 0, 1, 3 and 4, which leaves observation 2 as
    // the gap.
    both.UnionOfMasks({a.get(), nullptr, b.get()});
    EXPECT_EQ(both.first, 0);
    EXPECT_EQ(both.last, 4);
    EXPECT_EQ(both.included, 4);
    EXPECT_EQ(both.gaps, 1);
    auto c = MaskOf({0, 1, 1, 1, 1, 1});
    // The target is also one of the inputs, so its mask must not be cleared before it has been
    // read. Observations 1, 3 and 4 are in both masks.
    both.IntersectionOfMasks({&both, c.get()});
    EXPECT_EQ(both.first, 1);
    EXPECT_EQ(both.last, 4);
    EXPECT_EQ(both.included, 3);
}

TEST(SampleMask, ObservationIndicesOutsideTheSampleAreARangeError) {
    sample s(nullptr, 10, nullptr);
    s.SetFromObsIndices({1, 4, 5});
    EXPECT_EQ(ErrorCode(), 0);
    EXPECT_EQ(s.first, 1);
    EXPECT_EQ(s.last, 5);
    EXPECT_EQ(s.included, 3);
    EXPECT_EQ(s.LongestRun(), 2);
    // Index 10 is one past the end of a sample of ten, so the whole call ends in error 7.
    s.SetFromObsIndices({2, 10});
    EXPECT_EQ(ErrorCode(), 7);
    ClearError();
}

TEST(SampleMask, RandomSubsampleByCountKeepsExactlyThatMany) {
    StartRandomGenerators();
    const struct {
        double x;
        int kept;
    } rows[] = {{3, 3}, {10, 10}, {12, 10}, {7, 7}};
    // With true as the first argument, x is a number of observations, and 12 is capped at the ten
    // there are. The test compares counts alone, because which observations stay depends on the
    // generator.
    for (const auto& row : rows) {
        sample s(nullptr, 10, nullptr);
        s.RandomSubsample(true, row.x);
        EXPECT_EQ(s.included, row.kept) << row.x;
    }
    sample s(nullptr, 10, nullptr);
    // A count of 0 is an error, not a request for an empty sample, though nothing is left
    // included.
    s.RandomSubsample(true, 0);
    EXPECT_EQ(ErrorCode(), 1096);
    EXPECT_EQ(s.included, 0);
    ClearError();
}

TEST(SampleMask, EqualsNeedsTheSameFrequency) {
    vsample annual;
    annual.InitCalendar(kFrequencyAnnual, "1990", 0);
    // Both samples have five observations and untouched masks; a has the annual calendar and b has
    // none, so the frequency is what sets them apart.
    sample a(nullptr, 5, &annual);
    sample b(nullptr, 5, nullptr);
    EXPECT_FALSE(a.Equals(b));
    sample c(a);
    EXPECT_TRUE(a.Equals(c));
    EXPECT_STREQ(a.EvaluateMember("@OBS").c_str(), "5");
    a.EvaluateMember("@FIRST");
    EXPECT_EQ(ErrorCode(), 105);
    ClearError();
}

TEST(SpanSample, RegularSpanCoversTheIncludedPeriods) {
    FakeSamplePage page(FakeSamplePage::Regular(kFrequencyAnnual, "1980", 21));
    sample s(page.Page(), -1, nullptr);
    s.SetRange(10, 15);
    s.Mask()[12] = 0;
    s.UpdateBounds();
    // The caller owns the returned sample. It covers 10 to 15, so its count is 6 with one
    // excluded, and its observation 0 is labelled 1980 + 10 = 1990 although it has no page.
    std::unique_ptr<sample> span(s.MakeSpanSample(-1, false));
    EXPECT_EQ(span->count, 6);
    EXPECT_EQ(span->included, 5);
    EXPECT_EQ(span->Page(), nullptr);
    EXPECT_STREQ(span->FormatObsLabel(0).c_str(), "1990");
    std::unique_ptr<vsample> plain(s.CopySpan(-1, false));
    EXPECT_TRUE(plain->HasMask());  // an excluded observation keeps the mask
    // SetRange rewrites the mask, so the exclusion of observation 12 is gone. With no gap between
    // 3 and 4, the copy needs no mask.
    s.SetRange(3, 4);
    std::unique_ptr<vsample> regular(s.CopySpan(-1, false));
    EXPECT_FALSE(regular->HasMask());
    EXPECT_EQ(regular->count, 2);
}

}  // namespace
