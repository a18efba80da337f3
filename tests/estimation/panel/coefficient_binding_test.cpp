// Binding a specification's coefficients to the vector the options name:
// the default C, a new vector, a short one enlarged and a name in use.
#include <gtest/gtest.h>

#include "data/lists/var_list.h"
#include "estimation/panel/panel_options.h"
#include "matrix/objects/matrix_objects.h"
#include "workfile/page_fixture.h"

namespace {

// Each test opens an undated page of 10 observations and hands BindCoefficientVector an empty
// list, a vector name and a count. It then checks the list's length, the vector on the page and
// the pending error.
class CoefficientBindingTest : public WorkfileTest {};

TEST_F(CoefficientBindingTest, NamedVectorsAreMadeOrEnlarged) {
    NewWorkfile(kFrequencyUndated, "1", "10");
    var_list list(kTypeCoef, 4);
    BindCoefficientVector(list, "C", 2);
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    EXPECT_EQ(list.Count(), 2);

    var_list named(kTypeCoef, 4);
    BindCoefficientVector(named, "BETA", 3);
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    EXPECT_EQ(named.Count(), 3);
    auto* beta = static_cast<coefficient*>(FindPageObject("BETA", 0));
    ASSERT_NE(beta, nullptr);
    EXPECT_EQ(beta->GetTypeCode(), kTypeCoef);
    EXPECT_EQ(beta->GetLength(), 3);
    // The larger request goes through a fresh list, while beta still points at the object found
    // above. Reading length 5 through that pointer shows the vector growing in place from 3.
    var_list longer(kTypeCoef, 4);
    BindCoefficientVector(longer, "BETA", 5);
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    EXPECT_EQ(beta->GetLength(), 5);
    EXPECT_EQ(longer.Count(), 5);

    // A series already holds the name X, so the bind is refused and the list stays empty.
    auto* x = new series(kSeriesStored);
    x->Rename("X", 1, 1);
    var_list wrong(kTypeCoef, 4);
    BindCoefficientVector(wrong, "X", 2);
    EXPECT_EQ(ErrorCode(), kErrorWrongTypeExists);
    EXPECT_STREQ(CurrentError().subject.c_str(), "'X'");
    EXPECT_STREQ(CurrentError().detail.c_str(), "for use as a coefficient vector");
    EXPECT_EQ(wrong.Count(), 0);
}

TEST_F(CoefficientBindingTest, TheDefaultVectorHasItsLength) {
    NewWorkfile(kFrequencyUndated, "1", "10");
    auto* c = static_cast<coefficient*>(FindPageObject("C", 0));
    ASSERT_NE(c, nullptr);
    var_list list(kTypeCoef, 4);
    // Asking for one more than C's own length fails whatever that length is. BETA grows on
    // request, but C ends in a size error.
    BindCoefficientVector(list, "C", c->GetLength() + 1);
    EXPECT_EQ(ErrorCode(), kErrorSizeError);
    EXPECT_STREQ(CurrentError().detail.c_str(), ": too many parameters for default coefficient vector");
}

}  // namespace
