// Assignment between numeric objects, conversions to and from series and
// groups (through an in-memory page), the transpose, FILL, and the moments
// of groups.
#include "matrix/objects/matrix_objects.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/objects/current_page.h"
#include "core/objects/observation_sample.h"
#include "core/objects/type_codes.h"
#include "core/objects/view_object.h"
#include "core/text/command.h"
#include "core/text/current_error.h"
#include "core/text/specification_services.h"
#include "core/text/specification_text.h"
#include "core/memory/allocators.h"
#include "matrix/objects/matrix_import_export.h"
#include "matrix/objects/matrix_services.h"
#include "tests/matrix/dense/view_test_sources.h"
#include "tests/matrix/objects/matrix_test_support.h"
#include "support/scoped_hook.h"

namespace {

// An in-memory page of 20 observations: series are Vectors of type 44, and
// a group is a list of them.
constexpr int kObservations = 20;

// Every observation starts as NA, so a test can tell those that an assignment left alone from
// those it wrote. The type code and IsSeries make the object pass for a series, while its values
// stay in ordinary Vector storage.
class TestSeries : public Vector {
public:
    TestSeries() : Vector(kObservations, 0, 1) { FillNA(); }
    int GetTypeCode() const override { return kTypeSeries; }
    int IsSeries() const override { return 1; }
};

// The header only announces 3 columns of 20 rows; the values live in the members. These are not
// owned: the tests point them at series on their own stack, which must outlive the group's use.
// MemberCount reads the size of the list and not the header, so a test has to add three members
// for the two to agree.
class TestGroup : public nvMatrix {
public:
    TestGroup() : nvMatrix(sizeof(double)) {
        Header()->columnCount = 3;
        Header()->rowCount = kObservations;
    }
    int GetTypeCode() const override { return kTypeGroup; }
    std::vector<TestSeries*> members;
};

// The registered functions are plain function pointers with no argument for test state, so what
// they read and record lives at file scope. SetUp resets it before each test.
SampleSelection gSample;
std::vector<std::string> gHistory;

// The page's current sample: gSample read through the sample interface.
class PageSample final : public ObservationSample {
public:
    int FirstIncluded() const override { return gSample.first; }
    int LastIncluded() const override { return gSample.last; }
    // The result is 1 for any mask, however many gaps the mask holds, so it tells only whether
    // there is one.
    int GapCount() const override { return gSample.mask.empty() ? 0 : 1; }
    int IncludedCount() const override { return gSample.included; }
    // An absent mask is reported as null, so callers can tell it from a mask that excludes
    // everything.
    const unsigned char* Mask() const override { return gSample.mask.empty() ? nullptr : gSample.mask.data(); }
    bool IsIncluded(int obs) const override { return gSample.IsIncluded(obs); }
    void GetBounds(int, int* first, int* last) const override {
        *first = gSample.first;
        *last = gSample.last;
    }
};
PageSample gPageSample;
viewObject* gPage = nullptr;
viewObject* CurrentPage() { return gPage; }
const ObservationSample* CurrentSample(viewObject*) { return &gPageSample; }
Vector* NewSeries() { return new TestSeries; }
// A series counts as a group of one, which lets the same loops serve both kinds. Anything that is
// not a series is cast to TestGroup without a check, so no other type may be passed.
int MemberCount(nobject* object) {
    if (object->GetTypeCode() == kTypeSeries) return 1;
    return static_cast<int>(static_cast<TestGroup*>(object)->members.size());
}
// Observations outside the page give NA, where reading Data() would run past the 20 values. For a
// series the member number is ignored.
double MemberValue(nobject* object, int member, int observation) {
    if (observation < 0 || observation >= kObservations) return NA;
    if (object->GetTypeCode() == kTypeSeries) return static_cast<TestSeries*>(object)->Data()[observation];
    return static_cast<TestGroup*>(object)->members[static_cast<size_t>(member)]->Data()[observation];
}
// An observation stays only if no member is missing there. The mask is indexed by page observation
// and not by distance from first, so it covers all 20 entries and those outside first to last stay
// 0. With one NA at observation 5 and the full range, mask[5] is 0 and included becomes 19.
void ExcludeMissing(nobject* object, SampleSelection* sample) {
    sample->mask.assign(kObservations, 0);
    sample->included = 0;
    for (int t = sample->first; t <= sample->last; ++t) {
        bool keep = true;
        for (int m = 0; m < MemberCount(object); ++m) keep = keep && !IsMissing(MemberValue(object, m, t));
        sample->mask[static_cast<size_t>(t)] = keep;
        sample->included += keep;
    }
}
// The values are gathered first because the length of the result is known only after filtering.
// Observations outside the sample are skipped in any case, missing ones only when dropMissing is
// set. The caller owns the new vector.
Vector* SeriesToVector(nobject* series, const SampleSelection& sample, bool dropMissing, int) {
    std::vector<double> values;
    for (int t = sample.first; t <= sample.last; ++t) {
        double x = static_cast<TestSeries*>(series)->Data()[t];
        if (sample.IsIncluded(t) && !(dropMissing && IsMissing(x))) values.push_back(x);
    }
    auto* vector = new Vector(static_cast<int>(values.size()), 0, 1);
    for (size_t k = 0; k < values.size(); ++k) vector->Data()[k] = values[k];
    return vector;
}
// The line is copied into a string, so it stays readable after the caller's buffer is gone.
void RecordHistory(nobject*, const char* line, const SampleSelection&) { gHistory.emplace_back(line); }

class MatrixAssignment : public ::testing::Test {
protected:
    void SetUp() override {
        ClearError();
        // Tests start from the whole page, observations 0 to 19 without a mask, and narrow the
        // sample themselves where they need to.
        gSample = SampleSelection();
        gSample.first = 0;
        gSample.last = kObservations - 1;
        gSample.included = kObservations;
        gHistory.clear();
        gPage = new viewObject;
        CurrentPageAccess page;
        page.GetCurrentPage = CurrentPage;
        page.CurrentSample = CurrentSample;
        page_.emplace(page);
        MatrixObjectServices services;
        services.NewSeries = NewSeries;
        services.MemberCount = MemberCount;
        services.MemberValue = MemberValue;
        services.ExcludeMissing = ExcludeMissing;
        services.SeriesToVector = SeriesToVector;
        services.RecordHistory = RecordHistory;
        services_.emplace(services);
    }
    void TearDown() override {
        // The hooks end before the page is deleted, in the reverse order of their installation, so
        // that no registered function can still hand out the deleted page.
        services_.reset();
        page_.reset();
        delete gPage;
        gPage = nullptr;
        ClearError();
    }
    std::optional<ScopedHook<RegisterCurrentPageAccess, GetCurrentPageAccess>> page_;
    std::optional<ScopedHook<RegisterMatrixObjectServices, GetMatrixObjectServices>> services_;
};

TEST_F(MatrixAssignment, ResizingRules) {
    // MakeMatrix takes its values row by row, while ExpectElements compares them in storage order,
    // column by column. That is why 1, 2, 3 in the first row is later expected as 1, 4, 7.
    std::unique_ptr<Matrix> three(MakeMatrix(3, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9}));
    Matrix two(2, 2);
    // The second argument allows resizing. With false, a 3 x 3 source is refused by a 2 x 2
    // target, which keeps its size; with true, the target takes the source's shape.
    two.AssignFrom(three.get(), false, nullptr, 0, false, true);
    EXPECT_EQ(ErrorCode(), kErrorResizeNotAllowed);
    EXPECT_EQ(two.GetRowCount(), 2);
    ClearError();
    two.AssignFrom(three.get(), true, nullptr, 0, false, true);
    ExpectElements(two, {1, 4, 7, 2, 5, 8, 3, 6, 9});

    // The last constructor argument is 0 for a row vector and 1 for a column. The target takes
    // over the orientation of its source along with its length.
    Vector row(5, 0, 0);
    for (int k = 0; k < 5; ++k) row.Data()[k] = k;
    Vector column(2, 0, 1);
    column.AssignFrom(&row, true, nullptr, 0, false, true);
    EXPECT_FALSE(column.IsColumnVector());
    ExpectElements(column, {0, 1, 2, 3, 4});

    std::unique_ptr<Matrix> wide(MakeMatrix(2, 3, {1, 2, 3, 4, 5, 6}));
    Vector v(1, 0, 1);
    // Permission to resize does not help when the source's shape cannot be held at all: a 2 x 3
    // matrix is neither a vector nor square, and each target reports this with its own error.
    v.AssignFrom(wide.get(), true, nullptr, 0, false, true);
    EXPECT_EQ(ErrorCode(), kErrorTwoDimensional);
    ClearError();
    TriangularMatrix s(2);
    s.AssignFrom(wide.get(), true, nullptr, 0, false, true);
    EXPECT_EQ(ErrorCode(), kErrorTriangular);
    ClearError();
    s.AssignFrom(nullptr, true, nullptr, 0, false, true);
    EXPECT_EQ(ErrorCode(), kErrorNoSource);
}

TEST_F(MatrixAssignment, SymmetricAndFull) {
    std::unique_ptr<TriangularMatrix> s(MakeSymmetric(3, {1, 2, 3, 2, 4, 5, 3, 5, 6}));
    Matrix full;
    full.AssignFrom(s.get(), true, nullptr, 0, false, true);
    EXPECT_EQ(full.GetRowCount(), 3);
    ExpectElements(full, {1, 2, 3, 2, 4, 5, 3, 5, 6});

    // Read by rows, 99 is the element above the diagonal and 2 the one below, so the lower
    // triangle is 1, 2, 3.
    std::unique_ptr<Matrix> asymmetric(MakeMatrix(2, 2, {1, 99, 2, 3}));
    TriangularMatrix lower(2);
    lower.Assign(asymmetric.get());
    ExpectElements(lower, {1, 2, 3});  // the upper triangle is ignored
    // Here the difference between 99 and 2 is reported as an error, yet the target is still
    // returned, so a caller must look at the error code and not at the pointer.
    EXPECT_EQ(asymmetric->CopyToSymmetric(&lower, true), &lower);
    EXPECT_EQ(ErrorCode(), kErrorTriangular);
}

TEST_F(MatrixAssignment, TypeErrors) {
    // A coefficient vector goes into a symmetric matrix by no road: the type
    // error, once the shapes agree.
    coefficient c(1);
    TriangularMatrix s(1);
    s.AssignFrom(&c, true, nullptr, 0, false, true);
    EXPECT_EQ(ErrorCode(), kErrorTypeMismatch);
    ClearError();
    // Three coefficients do not have the shape of an order 3 matrix, and the shape is judged
    // before the type, so the error differs from the one above.
    coefficient c3(3);
    TriangularMatrix s3(3);
    s3.AssignFrom(&c3, true, nullptr, 0, false, true);
    EXPECT_EQ(ErrorCode(), kErrorTriangular);
}

TEST_F(MatrixAssignment, CopiesAndVectors) {
    std::unique_ptr<Matrix> m(MakeMatrix(1, 3, {4, 5, 6}));
    std::unique_ptr<nvMatrix> copy(m->Copy(nullptr));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetTypeCode(), 41);
    ExpectElements(*copy, {4, 5, 6});
    // A matrix with one row becomes a row vector. The result is a new object that the caller has
    // to delete; for a matrix with several rows and columns it is null.
    std::unique_ptr<Vector> v(m->ToVector());
    ASSERT_NE(v, nullptr);
    EXPECT_FALSE(v->IsColumnVector());
    std::unique_ptr<Matrix> square(MakeMatrix(2, 2, {1, 2, 3, 4}));
    EXPECT_EQ(square->ToVector(), nullptr);
    EXPECT_EQ(ErrorCode(), kErrorTwoDimensional);
}

TEST_F(MatrixAssignment, TransposeInPlace) {
    std::unique_ptr<Matrix> m(MakeMatrix(2, 3, {1, 2, 3, 4, 5, 6}));
    m->TransposeInPlace();
    EXPECT_EQ(m->GetRowCount(), 3);
    EXPECT_EQ(m->GetColumnCount(), 2);
    // The 2 x 3 matrix was stored by column as 1, 4, 2, 5, 3, 6. After the transpose the first
    // column is 1, 2, 3 and the second 4, 5, 6, so the storage now reads in counting order.
    ExpectElements(*m, {1, 2, 3, 4, 5, 6});
    // ElementAt takes the column first and then the row, both from 0.
    EXPECT_EQ(*m->ElementAt(1, 2), 6);
    // The column pointers must follow the new row count: the second column now starts after 3
    // elements, where it started after 2 before.
    EXPECT_EQ(m->GetDataPointers(0)[1], m->Data() + 3);
}

TEST_F(MatrixAssignment, VectorToSeries) {
    Vector ten(10, 0, 1);
    for (int k = 0; k < 10; ++k) ten.Data()[k] = k + 1;
    ten.SetNameText("V10");
    TestSeries series;
    // The sample runs over 12 observations, 2 to 13, but the vector has only 10 values. They go to
    // observations 2 to 11; observation 1 lies before the sample and 12 beyond the last value, so
    // both stay NA.
    gSample.first = 2;
    gSample.last = 13;
    gSample.included = 12;
    series.AssignFrom(&ten, true, nullptr, 0, false, true);
    EXPECT_EQ(ErrorCode(), 0);
    EXPECT_TRUE(IsNA(series.Data()[1]));
    EXPECT_EQ(series.Data()[2], 1);
    EXPECT_EQ(series.Data()[11], 10);
    EXPECT_TRUE(IsNA(series.Data()[12]));
    ASSERT_EQ(gHistory.size(), 1u);
    EXPECT_EQ(gHistory[0], "Converted from the matrix/vector V10");

    // Observations 2 to 9 give 8 places for 10 values. Too many values are an error, unlike too
    // few, and the error names the vector.
    gSample.last = 9;
    gSample.included = 8;
    series.AssignFrom(&ten, true, nullptr, 0, false, true);
    EXPECT_EQ(ErrorCode(), kErrorSampleLength);
    EXPECT_STREQ(CurrentError().subject.c_str(), "V10");
}

// The page's sample as a value: the mask is copied from the sample's mask or,
// for a sample without one, from its inclusion test.
const ObservationSample* gOtherSample = nullptr;

TEST_F(MatrixAssignment, ThePagesSampleBecomesASelection) {
    // Observations 1, 2 and 4 are included, so the bounds are 1 and 4 and the count 3, with a gap
    // at 3. The selection must come out the same whether the sample offers a mask or only its
    // inclusion test.
    const std::vector<unsigned char> mask = {0, 1, 1, 0, 1, 0};
    for (bool useMask : {true, false}) {
        view_test::Sample sample(mask, 0, useMask);
        gOtherSample = &sample;
        CurrentPageAccess page;
        page.GetCurrentPage = CurrentPage;
        // A lambda that becomes a function pointer cannot capture, so the local sample reaches it
        // through gOtherSample.
        page.CurrentSample = [](viewObject*) { return gOtherSample; };
        RegisterCurrentPageAccess(page);
        SampleSelection selection = CurrentSampleSelection();
        EXPECT_EQ(selection.first, 1);
        EXPECT_EQ(selection.last, 4);
        EXPECT_EQ(selection.included, 3);
        for (int t = 0; t < 6; ++t) EXPECT_EQ(selection.IsIncluded(t), mask[t] != 0) << t << " " << useMask;
    }
    // The samples of the loop are gone by now, so the pointer to the last one is dropped. With no
    // page functions registered, the selection is empty.
    gOtherSample = nullptr;
    RegisterCurrentPageAccess(CurrentPageAccess());
    SampleSelection none = CurrentSampleSelection();
    EXPECT_EQ(none.included, 0);
    EXPECT_FALSE(none.IsIncluded(0));
}

TEST_F(MatrixAssignment, GroupToMatrixDropsOrKeepsMissing) {
    TestSeries a, b, c;
    for (int t = 0; t < kObservations; ++t) {
        a.Data()[t] = t;
        b.Data()[t] = 2 * t;
        c.Data()[t] = -t;
    }
    b.Data()[5] = NA;
    TestGroup group;
    group.members = {&a, &b, &c};
    Matrix dropped;
    // The last argument decides about missing values: true drops observation 5 for all three
    // members because b has none there, which leaves 19 rows, while false keeps 20 rows with the
    // NA in place.
    dropped.AssignFrom(&group, true, nullptr, 0, false, true);
    EXPECT_EQ(ErrorCode(), 0);
    EXPECT_EQ(dropped.GetRowCount(), 19);
    EXPECT_EQ(dropped.GetColumnCount(), 3);
    EXPECT_EQ(*dropped.ElementAt(1, 5), 12);  // observation 6 follows the dropped 5
    Matrix kept;
    kept.AssignFrom(&group, true, nullptr, 0, false, false);
    EXPECT_EQ(kept.GetRowCount(), 20);
    EXPECT_TRUE(IsNA(*kept.ElementAt(1, 5)));
    EXPECT_EQ(*kept.ElementAt(2, 19), -19);

    // A sample passed explicitly takes the place of the page's sample. One without included
    // observations is an error even when missing values are kept.
    SampleSelection empty = gSample;
    empty.included = 0;
    Matrix none;
    none.AssignFrom(&group, true, &empty, 0, false, false);
    EXPECT_EQ(ErrorCode(), kErrorInsufficientObservations);
}

TEST_F(MatrixAssignment, SeriesToMatrix) {
    TestSeries series;
    for (int t = 0; t < kObservations; ++t) series.Data()[t] = t;
    series.Data()[3] = NA;
    Matrix m;
    m.AssignFrom(&series, true, nullptr, 0, false, true);
    EXPECT_EQ(ErrorCode(), 0);
    EXPECT_EQ(m.GetRowCount(), 19);
    // Observation 3 is dropped, so the later values move up by one and row 3 holds the value of
    // observation 4.
    EXPECT_EQ(m.Data()[3], 4);
    Matrix kept;
    kept.AssignFrom(&series, true, nullptr, 0, false, false);
    EXPECT_EQ(kept.GetRowCount(), 20);
    EXPECT_TRUE(IsNA(kept.Data()[3]));
}

// ---- FILL ---------------------------------------------------------------------------

struct FillCase {
    // Values are stored up to the point where the list fails and stay there: "1,,2" leaves the 1
    // in place, and a seventh value is reported after six were stored. Bad options leave the
    // matrix untouched. The start given by o= counts from 1, so o=5 writes the fifth and sixth
    // elements, and 0 and 7 are out of range for six.
    const char* values;
    const char* options;
    int error;
    std::vector<double> expected;  // column order
};

TEST_F(MatrixAssignment, FillMatrix) {
    const FillCase cases[] = {
        {"1, 2, 3, 4, 5, 6", "", 0, {1, 2, 3, 4, 5, 6}},
        {"1, 2, 3, 4, 5, 6", "b=r", 0, {1, 4, 2, 5, 3, 6}},
        {"1, 2, 3, 4, 5, 6, 7", "", kErrorFillCount, {1, 2, 3, 4, 5, 6}},
        {"1, 2", "l", 0, {1, 2, 1, 2, 1, 2}},
        {"1, 2", "", 0, {1, 2, 0, 0, 0, 0}},
        {"1,,2", "", kErrorFillCount, {1, 0, 0, 0, 0, 0}},
        {"", "", kErrorFillCount, {0, 0, 0, 0, 0, 0}},
        {"1", "b=x", kErrorFillOption, {0, 0, 0, 0, 0, 0}},
        {"1", "s", kErrorFillOption, {0, 0, 0, 0, 0, 0}},
        {"7, 8", "o=5", 0, {0, 0, 0, 0, 7, 8}},
        {"7", "o=7", kErrorBadIndex, {0, 0, 0, 0, 0, 0}},
        {"7", "o=0", kErrorBadIndex, {0, 0, 0, 0, 0, 0}},
        {"7", "o=2.5", kErrorBadStart, {0, 0, 0, 0, 0, 0}},
        {"@f(1, 2)", "", kErrorSyntax, {0, 0, 0, 0, 0, 0}},
        // NA in any letter case is stored as NA, not as 0.
        {"1, na, NA, nA ", "", 0, {1, NA, NA, NA, 0, 0}},
    };
    for (const FillCase& c : cases) {
        // Each case must start without an error, since the one before it may have left its
        // expected code behind.
        ClearError();
        // The constructor takes the columns first, so this has 3 columns and 2 rows. With b=r the
        // rows become 1, 2, 3 and 4, 5, 6, which is 1, 4, 2, 5, 3, 6 in column order.
        Matrix m(3, 2);
        m.FillFromList(c.values, c.options);
        EXPECT_EQ(ErrorCode(), c.error) << c.values << " / " << c.options;
        ExpectElements(m, c.expected);
    }
}

TEST_F(MatrixAssignment, FillSymmetricChecksTheElementCountNotTheBlock) {
    TriangularMatrix s(4);
    // Order 2 uses 3 packed elements, while order 4 needed 10.
    ASSERT_EQ(s.ResizeSymmetric(2, 0, false), 1);  // the block still holds order 4
    s.FillFromList("1, 2, 3", "");
    ExpectElements(s, {1, 2, 3});
    // Element 4 would still lie inside the old block, but it is past the 3 elements in use, so the
    // start is refused.
    s.FillFromList("9", "o=4");
    EXPECT_EQ(ErrorCode(), kErrorBadIndex);
    ClearError();
    s.FillFromList("9", "b=c");
    EXPECT_EQ(ErrorCode(), kErrorFillOption);
}

TEST_F(MatrixAssignment, FillFromMatrixObjectsThroughSpecificationText) {
    // Static storage lets the captureless lambda below read the pointer; a plain local would have
    // to be captured.
    static Vector* named = nullptr;
    named = new Vector(3, 0, 1);
    for (int k = 0; k < 3; ++k) named->Data()[k] = k + 0.5;
    CurrentPageAccess page;
    page.GetCurrentPage = CurrentPage;
    // The name is ignored, so any name in the text finds this vector.
    page.FindObject = [](viewObject*, const char*, int) -> nobject* { return named; };
    RegisterCurrentPageAccess(page);
    // InstallMatrixObjectServices is global and outlasts the test, so the present copy access is
    // handed to the hook first, to be put back at the end of the scope.
    ScopedHook<RegisterNumericObjectCopyAccess, GetNumericObjectCopyAccess> restoreCopy(GetNumericObjectCopyAccess());
    InstallMatrixObjectServices();
    // No length is passed to FillDoublesFromText, so the size of the target can come only from the
    // allocation itself. Three doubles take the vector of three; the block of two below must give
    // a size mismatch and not be overrun.
    auto* block = static_cast<double*>(ObjectMemoryAllocate(3 * sizeof(double)));
    command text("v");
    FillDoublesFromText(text, block, 1);
    EXPECT_EQ(ErrorCode(), 0);
    EXPECT_EQ(block[2], 2.5);
    ObjectMemoryFree(block);
    auto* shortBlock = static_cast<double*>(ObjectMemoryAllocate(2 * sizeof(double)));
    FillDoublesFromText(text, shortBlock, 1);
    EXPECT_EQ(ErrorCode(), kErrorSizeMismatch);
    ObjectMemoryFree(shortBlock);
    delete named;
}

// ---- moments of groups ---------------------------------------------------------------------

TEST_F(MatrixAssignment, MomentsOfGroupMatchTheCrossProduct) {
    TestSeries a, b, c;
    for (int t = 0; t < kObservations; ++t) {
        a.Data()[t] = 1 + t % 3;
        b.Data()[t] = 0.5 * t;
        c.Data()[t] = (t % 2 ? -1 : 1) * 0.25 * t;
    }
    TestGroup group;
    group.members = {&a, &b, &c};
    TriangularMatrix moments(3);
    moments.MomentsOfGroup(&group, gSample);
    ASSERT_EQ(ErrorCode(), 0);
    // Three columns of 20 rows: the members lie one after another in storage, at offsets 0, 20 and
    // 40.
    Matrix x(3, kObservations);
    for (int t = 0; t < kObservations; ++t) {
        x.Data()[t] = a.Data()[t];
        x.Data()[kObservations + t] = b.Data()[t];
        x.Data()[2 * kObservations + t] = c.Data()[t];
    }
    std::unique_ptr<TriangularMatrix> reference(x.CrossProduct(nullptr));
    // A symmetric matrix of order 3 has 6 packed elements, stored by column of the lower triangle:
    // (0,0), (1,0), (2,0), (1,1), (2,1), (2,2).
    std::vector<double> expected(reference->Data(), reference->Data() + 6);
    ExpectElements(moments, expected, 1e-10);

    // The target is not resized to the group: order 2 for three members is an error, and the order
    // stays.
    TriangularMatrix small(2);
    small.MomentsOfGroup(&group, gSample);
    EXPECT_EQ(ErrorCode(), kErrorSizeMismatch);
    EXPECT_EQ(small.Order(), 2);
    ClearError();

    TestSeries weights;
    for (int t = 0; t < kObservations; ++t) weights.Data()[t] = 2;
    TriangularMatrix weighted(3);
    // Starting from member 1 leaves out a, so the result has order 2 and its first element belongs
    // to b. The sum of b squared is 0.25 * 2470 = 617.5, and the weight 2 enters squared, which
    // gives 2470.
    weighted.WeightedMomentsOfGroup(&group, gSample, &weights, 1);
    EXPECT_EQ(weighted.Order(), 2);
    EXPECT_NEAR(weighted.Data()[0], 4 * reference->Data()[3], 1e-9);  // sum of (2 b)^2
}

}  // namespace
