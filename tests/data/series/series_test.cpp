// The series object: construction on a page, shifted copies, statistics
// over the current sample, re-alignment to a changed range, save precision.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "core/objects/option_list.h"
#include "core/text/current_error.h"
#include "data/samples/sample.h"
#include "data/series/series.h"
#include "data/series/series_matrix_services.h"
#include "matrix/objects/matrix_services.h"
#include "matrix/objects/scalar.h"
#include "support/scoped_hook.h"
#include "support/series_test_page.h"

namespace {

void Fill(series& s, const std::vector<double>& values) {
    for (size_t i = 0; i < values.size(); ++i) s.SetValue(static_cast<int>(i), values[i]);
}

TEST(SeriesObject, NamedSeriesHasPageLengthAndConstantIsOne) {
    SeriesTestPage page(6);
    // The page made its constant series with itself.
    series* constant = page.Store()->constant;
    auto* x = new series("X", 1, 1, kSeriesStored);
    ASSERT_EQ(ErrorCode(), 0);
    EXPECT_EQ(page.Store().Find("X"), x);
    ASSERT_EQ(x->Count(), 6);
    ASSERT_EQ(constant->Count(), 6);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(constant->Value(i), 1.0);
        EXPECT_TRUE(IsNA(x->Value(i)));
    }
    EXPECT_EQ(x->GetTypeCode(), 44);
    EXPECT_EQ(x->IsSeries(), 1);
    // Reads outside the page are NA and writes there change nothing.
    x->SetValue(6, 3.0);
    EXPECT_TRUE(IsNA(x->Value(6)));
    EXPECT_TRUE(IsNA(x->Value(-1)));
}

TEST(SeriesObject, KindsWithoutStorageReadMissing) {
    SeriesTestPage page(4);
    series proxy(kSeriesModelProxy);
    EXPECT_EQ(proxy.Count(), 1);
    series alphaPart(kSeriesAlphaPart);
    alphaPart.SetValue(0, 5.0);
    EXPECT_TRUE(IsNA(alphaPart.Value(0)));
    series stored(kSeriesStored);
    stored.SetValue(0, 5.0);
    EXPECT_EQ(stored.Value(0), 5.0);
    stored.SetKind(kSeriesFormula);
    EXPECT_TRUE(IsNA(stored.Value(0)));
}

TEST(SeriesObject, ShiftedCopyStaysInsidePageAndCrossSection) {
    struct Case {
        int sectionLength;
        int shift;
        std::vector<double> expected;  // NAN for NA
    } cases[] = {
        {0, 2, {2, 3, 4, 5, 6, 7, 8, 9, NAN, NAN}},
        {0, -1, {NAN, 0, 1, 2, 3, 4, 5, 6, 7, 8}},
        // Two cross-sections of five: nothing crosses from one to the next.
        {5, 2, {2, 3, 4, NAN, NAN, 7, 8, 9, NAN, NAN}},
        {5, -1, {NAN, 0, 1, 2, 3, NAN, 5, 6, 7, 8}},
        {0, 12, {NAN, NAN, NAN, NAN, NAN, NAN, NAN, NAN, NAN, NAN}},
    };
    for (const Case& c : cases) {
        SeriesTestPage page(10);
        page.SetSectionLength(c.sectionLength);
        series source(kSeriesStored);
        for (int i = 0; i < 10; ++i) source.SetValue(i, i);
        series copy(source, c.shift);
        for (int i = 0; i < 10; ++i) {
            SCOPED_TRACE(testing::Message() << "shift " << c.shift << " sections " << c.sectionLength << " obs " << i);
            if (std::isnan(c.expected[static_cast<size_t>(i)])) EXPECT_TRUE(IsNA(copy.Value(i)));
            else EXPECT_EQ(copy.Value(i), c.expected[static_cast<size_t>(i)]);
        }
    }
}

// Values of the statistics: the sample is observations 1 to 6, one of them
// NA, so five values 1.5, 4, 2.5, 8, 0.5 enter.
//   /usr/bin/python3 -c "import numpy as np, scipy.stats as st; v=np.array([1.5,4,2.5,8,0.5]);
//     print(v.mean(), v.var(ddof=1), v.var(), np.median(v), v.prod(), np.exp(np.log(v).mean()),
//     v.sum(), (v**2).sum(), v.std(ddof=1), st.skew(v), st.kurtosis(v, fisher=False))"
// and the skewness m3 / m2^1.5 in exact arithmetic (fractions.Fraction for
// the moments, 40-digit decimal for the power): 0.84452771444796493402...,
// which scipy's double arithmetic gives only to 5 units in the last place.
TEST(SeriesObject, StatisticsRunOverTheCurrentSample) {
    SeriesTestPage page(8);
    page.SetSample(1, 6);
    series x(kSeriesStored);
    Fill(x, {3.0, 1.5, NA, 4.0, 2.5, 8.0, 0.5, 6.0});
    EXPECT_DOUBLE_EQ(x.GetMean(), 3.3);
    EXPECT_DOUBLE_EQ(x.GetVariance(0), 8.575);
    EXPECT_DOUBLE_EQ(x.GetVariance(1), 6.859999999999999);
    EXPECT_DOUBLE_EQ(x.GetStdev(0), 2.9283100928692645);
    EXPECT_DOUBLE_EQ(x.GetMedian(), 2.5);
    EXPECT_DOUBLE_EQ(x.GetProduct(), 60.0);
    EXPECT_DOUBLE_EQ(x.GetGeometricMean(), 2.2679331552660544);
    EXPECT_DOUBLE_EQ(x.GetSum(), 16.5);
    EXPECT_DOUBLE_EQ(x.GetSumSq(), 88.75);
    EXPECT_DOUBLE_EQ(x.GetSkewness(), 0.84452771444796493);
    EXPECT_DOUBLE_EQ(x.GetKurtosis(), 2.3824299399059927);
    EXPECT_EQ(x.CountValid(), 5);
    EXPECT_EQ(x.GetMax(), 8.0);
    EXPECT_EQ(x.GetMin(), 0.5);
    // At lag -1 the values of observations 0 to 5 enter: 3, 1.5, 4, 2.5, 8.
    EXPECT_DOUBLE_EQ(x.MeanAtLag(-1), 19.0 / 5);
}

TEST(SeriesObject, StatisticsAtTheirEdges) {
    struct Case {
        std::vector<double> values;
        double geometricMean;  // NAN for NA
        double product;
    } cases[] = {
        {{4, 1, 0.25}, 1.0, 1.0},
        {{4, 0, 0.25}, 0.0, 0.0},
        {{4, 0, -1}, NAN, -0.0},
        {{NA, NA, NA}, NAN, NAN},
    };
    for (const Case& c : cases) {
        SeriesTestPage page(3);
        series x(kSeriesStored);
        Fill(x, c.values);
        double g = x.GetGeometricMean(), p = x.GetProduct();
        if (std::isnan(c.geometricMean)) EXPECT_TRUE(IsNA(g));
        else EXPECT_DOUBLE_EQ(g, c.geometricMean);
        if (std::isnan(c.product)) EXPECT_TRUE(IsNA(p));
        else EXPECT_DOUBLE_EQ(p, c.product);
    }
    SeriesTestPage page(3);
    series one(kSeriesStored);
    one.SetValue(1, 2.0);
    EXPECT_TRUE(IsNA(one.GetVariance(0)));
    EXPECT_EQ(one.GetVariance(1), 0.0);
}

// /usr/bin/python3 -c "import numpy as np; a=np.array([4,2.5,8,0.5]); b=np.array([3,5,4,7.]);
//   print(np.cov(a,b)[0,1], np.cov(a,b,ddof=0)[0,1], np.corrcoef(a,b)[0,1], (a*b).sum())"
TEST(SeriesObject, CovarianceAndDotProductPairPresentObservations) {
    SeriesTestPage page(8);
    page.SetSample(1, 6);
    series x(kSeriesStored), y(kSeriesStored);
    Fill(x, {3.0, 1.5, NA, 4.0, 2.5, 8.0, 0.5, 6.0});
    Fill(y, {2.0, NA, 1.0, 3.0, 5.0, 4.0, 7.0, 1.0});
    std::unique_ptr<Scalar> cov(x.CovarianceWith(y, 0, 0, nullptr, 0, 0));
    std::unique_ptr<Scalar> covN(x.CovarianceWith(y, 0, 0, nullptr, 0, 1));
    std::unique_ptr<Scalar> cor(x.CovarianceWith(y, 0, 0, nullptr, 1, 0));
    EXPECT_DOUBLE_EQ(cov->GetValue(), -3.75);
    EXPECT_DOUBLE_EQ(covN->GetValue(), -2.8125);
    EXPECT_DOUBLE_EQ(cor->GetValue(), -0.6914898447778773);
    EXPECT_DOUBLE_EQ(x.DotWith(y), 60.0);

    Vector notSeries(8, 0, 1);
    EXPECT_EQ(x.DotWith(notSeries), 0.0);
    EXPECT_EQ(ErrorCode(), kErrorSentToFunction);
    ClearError();
}

TEST(SeriesObject, MatricesAndSeriesAssignOverTheSample) {
    ScopedHook<RegisterMatrixObjectServices, GetMatrixObjectServices> services(MatrixObjectServices{});
    RegisterSeriesMatrixServices();
    SeriesTestPage page(5);
    page.SetSample(1, 3);
    auto* x = new series("X", 1, 1, kSeriesStored);
    Fill(*x, {1, 2, 3, 4, 5});
    Matrix m;
    m.AssignFrom(x, true, nullptr, 0, false, true);
    ASSERT_EQ(ErrorCode(), 0);
    ASSERT_EQ(m.GetRowCount(), 3);
    EXPECT_EQ(m.Data()[0], 2.0);
    EXPECT_EQ(m.Data()[2], 4.0);
    // A vector fills the included observations of a series in order.
    Vector v(3, 0, 1);
    v.Data()[0] = 10, v.Data()[1] = 20, v.Data()[2] = 30;
    series y(series::FromMatrix{}, v);
    EXPECT_TRUE(IsNA(y.Value(0)));
    EXPECT_EQ(y.Value(1), 10.0);
    EXPECT_EQ(y.Value(3), 30.0);
    EXPECT_TRUE(IsNA(y.Value(4)));
}

TEST(SeriesObject, ReAlignKeepsEveryValueOnItsDate) {
    SeriesTestPage page(kFrequencyAnnual, "1990", 5);
    auto* x = new series("X", 1, 1, kSeriesStored);
    Fill(*x, {1, 2, 3, 4, 5});
    // The range grows by two at the front and one at the end.
    page.SetRange(kFrequencyAnnual, "1988", 8);
    ASSERT_EQ(ErrorCode(), 0);
    ASSERT_EQ(x->Count(), 8);
    EXPECT_TRUE(IsNA(x->Value(0)));
    EXPECT_TRUE(IsNA(x->Value(1)));
    for (int i = 0; i < 5; ++i) EXPECT_EQ(x->Value(i + 2), i + 1.0);
    EXPECT_TRUE(IsNA(x->Value(7)));
    // Shrinking from the front drops the first values.
    page.SetRange(kFrequencyAnnual, "1991", 3);
    ASSERT_EQ(ErrorCode(), 0);
    ASSERT_EQ(x->Count(), 3);
    EXPECT_EQ(x->Value(0), 2.0);
    EXPECT_EQ(x->Value(2), 4.0);
}

TEST(SeriesObject, SavePrecisionFollowsOptions) {
    struct Case {
        std::vector<const char*> options;
        int recordType;
        int compression;
    } cases[] = {
        {{"2", "C"}, kRecordSeriesDouble, 1},
        {{"1", "C"}, kRecordSeriesSingle, 1},
        {{"1"}, kRecordSeriesSingle, 0},
        {{"2"}, kRecordSeriesDouble, 0},
    };
    for (const Case& c : cases) {
        OptionList options;
        for (const char* option : c.options) options.Add(option);
        EndSeriesSave();
        ASSERT_EQ(PrepareSeriesSaveFormat(&options), 1);
        EXPECT_EQ(SeriesSaveRecordType(), c.recordType);
        EXPECT_EQ(SeriesSaveCompression(), c.compression);
        // Decided once per save: later options change nothing.
        OptionList other;
        other.Add(c.recordType == kRecordSeriesSingle ? "2" : "1");
        PrepareSeriesSaveFormat(&other);
        EXPECT_EQ(SeriesSaveRecordType(), c.recordType);
    }
    EndSeriesSave();
    OptionList singleOption;
    singleOption.Add("1");
    PrepareSeriesSaveFormat(&singleOption);
    // Single precision keeps the nearest float:
    //   /usr/bin/python3 -c "import numpy as np; print(float(np.float32(0.1)), float(np.float32(1/3)))"
    EXPECT_EQ(SeriesValueAsSaved(0.1), 0.10000000149011612);
    EXPECT_EQ(SeriesValueAsSaved(1.0 / 3), 0.3333333432674408);
    EXPECT_TRUE(IsNA(SeriesValueAsSaved(NA)));
    EndSeriesSave();
    OptionList doubleOption;
    doubleOption.Add("2");
    PrepareSeriesSaveFormat(&doubleOption);
    EXPECT_EQ(SeriesValueAsSaved(0.1), 0.1);
    EndSeriesSave();
}

TEST(SeriesObject, RowsMoveWithPermutations) {
    SeriesTestPage page(4);
    series x(kSeriesStored);
    Fill(x, {10, 20, NA, 40});
    ASSERT_EQ(x.ApplyPermutation({3, 2, 1, 0}), 1);
    EXPECT_EQ(x.Value(0), 40.0);
    EXPECT_TRUE(IsNA(x.Value(1)));
    EXPECT_EQ(x.Value(3), 10.0);
    ASSERT_EQ(x.MoveElements({0, 3}, {3, 0}), 1);
    EXPECT_EQ(x.Value(0), 10.0);
    EXPECT_EQ(x.Value(3), 40.0);
    EXPECT_EQ(x.ApplyPermutation({0}), 0);
    EXPECT_EQ(ErrorCode(), kErrorSizeError);
    ClearError();
}

TEST(SeriesObject, TextsAssignedToNumbersStoreOnlyNumbers) {
    SeriesTestPage page(2);
    struct Case {
        const char* text;
        bool stored;
        double value;
    };
    const Case cases[] = {
        {"2.5", true, 2.5},       {"  -1e3 ", true, -1000.0}, {"\"7\"", true, 7.0},
        {"abc", false, 0},        {"", false, 0},             {"NA", false, 0},
        {"\"12", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        series x(kSeriesStored);
        Vector v(2, 0, 1);
        x.SetValue(1, 5.0);
        v.Data()[1] = 5.0;
        EXPECT_EQ(x.SetValueFromText(1, c.text), c.stored ? 1 : 0);
        EXPECT_EQ(v.SetValueFromText(1, c.text), c.stored ? 1 : 0);
        // A text that is no number leaves the element and no error.
        EXPECT_EQ(x.Value(1), c.stored ? c.value : 5.0);
        EXPECT_EQ(v.Data()[1], c.stored ? c.value : 5.0);
        EXPECT_EQ(ErrorCode(), 0);
    }
    series x(kSeriesStored);
    EXPECT_EQ(x.SetValueFromText(2, "1"), 0);
    EXPECT_EQ(x.SetValueFromText(-1, "1"), 0);
    // Kinds without storage take nothing.
    series derived(kSeriesDerived);
    EXPECT_EQ(derived.SetValueFromText(0, "1"), 0);
    // A missing value with a text and a number with digits stay numbers.
    x.SetValue(0, 1.0);
    x.SetNA(0, "text");
    EXPECT_TRUE(IsNA(x.Value(0)));
    x.SetNumber(0, 0.125, 12.2);
    EXPECT_EQ(x.Value(0), 0.125);
    x.SetValuePair(0, 2.0, "two");
    EXPECT_EQ(x.Value(0), 2.0);
}

TEST(SeriesObject, NoDisplayFlagsWhileThePageSorts) {
    SeriesTestPage page(2);
    series derived(kSeriesDerived);
    EXPECT_EQ(derived.GetDisplayFlags() & 4, 4);
    {
        SeriesPageSortScope sorting;
        EXPECT_EQ(derived.GetDisplayFlags(), 0);
    }
    EXPECT_EQ(derived.GetDisplayFlags() & 4, 4);
}

TEST(SeriesObject, NumericSeriesRequiredReportsTheObject) {
    SeriesTestPage page(3);
    series x(kSeriesStored);
    EXPECT_EQ(RequireNumericSeries(&x, 1, 0), 1);
    Vector v(3, 0, 1);
    EXPECT_EQ(RequireNumericSeries(&v, 0, 0), 0);
    EXPECT_EQ(ErrorCode(), 0);
    EXPECT_EQ(RequireNumericSeries(&v, 1, 0), 0);
    EXPECT_EQ(ErrorCode(), kErrorAlphaOrLinkInSpecification);
    ClearError();
}

}  // namespace
