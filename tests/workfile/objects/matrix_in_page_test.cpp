// Matrix objects on a workfile page: new objects are named into it, and its
// protected objects keep their shape.
#include <gtest/gtest.h>

#include "core/text/current_error.h"
#include "matrix/objects/matrix_objects.h"
#include "object_fixtures.h"

namespace {

using fixtures::PageTest;

TEST_F(PageTest, AProtectedMatrixCannotBeResized) {
    // The page's C is protected.
    auto* c = static_cast<coefficient*>(store_->FindObject("C", kTypeCoef, false));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->Resize(1, 800, 0, false), 0);
    EXPECT_EQ(ErrorCode(), kErrorProtected);
    EXPECT_STREQ(CurrentError().subject.c_str(), "C");
    EXPECT_EQ(c->GetRowCount(), 751);
    ClearError();
    Matrix* m = Matrix::ConstructNamed("M", 2, 2, 1, 1, 0, 0);
    EXPECT_EQ(m->Resize(2, 2, 7, false), 1);  // the same shape is no resize
    EXPECT_EQ(m->Resize(3, 3, 0, false), 1);
    EXPECT_EQ(m->GetRowCount(), 3);
}

TEST_F(PageTest, NamedMatrixObjectsAreNamedIntoThePage) {
    Matrix* m = Matrix::ConstructNamed("M", 2, 3, 1, 1, 0, 0);
    Vector* v = Vector::ConstructNamed("V", 4, 1, 1, 0, 0);
    EXPECT_EQ(ErrorCode(), 0);
    EXPECT_EQ(Find("M"), m);
    EXPECT_EQ(Find("V"), v);
    EXPECT_FALSE(v->IsColumnVector());
    EXPECT_EQ(static_cast<coefficient*>(Find("C"))->GetRowCount(), 751);
    // An invalid name is refused by the rename: the object stays unnamed.
    Matrix* bad = Matrix::ConstructNamed("1X", 1, 1, 1, 1, 0, 0);
    EXPECT_EQ(ErrorCode(), kErrorIllegalName);
    EXPECT_FALSE(bad->HasName());
    delete bad;
}

}  // namespace
