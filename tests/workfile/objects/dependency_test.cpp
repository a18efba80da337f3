// Dependencies: recomputation when a source is newer, placeholders for
// deleted sources and their rebinding, and the checks of renaming.
#include "core/objects/dependency_spec.h"

#include <gtest/gtest.h>

#include "object_fixtures.h"

namespace {

using fixtures::PageTest;
using fixtures::SumSpec;
using fixtures::Valued;

class DependencyTest : public PageTest {
protected:
    // The cast is unchecked, so this is only for objects whose dependency is a SumSpec, as those
    // made by Formula are here.
    SumSpec* SpecOf(Valued* object) { return static_cast<SumSpec*>(object->GetDependency()); }
    // The page may have no placeholder list at all, which counts as having no placeholder of that
    // name.
    phantomDep* Placeholder(const char* name) {
        objectList* list = store_->placeholders;
        return list ? static_cast<phantomDep*>(list->Lookup(name)) : nullptr;
    }
};

TEST_F(DependencyTest, FormulaIsRecomputedWhenASourceChanges) {
    Valued* x = Named(kTypeSeries, "X", 1);
    Valued* z = Named(kTypeSeries, "Z", 2);
    Valued* y = Formula("Y", "X+Z");
    ASSERT_FALSE(ErrorPending());
    EXPECT_EQ(y->value(), 3);
    EXPECT_EQ(y->SourceCount(), 2);
    EXPECT_EQ(x->DependentCount(), 1);
    EXPECT_TRUE(y->DependsOn(x));
    EXPECT_FALSE(x->DependsOn(y));

    // Assign passes the change on to the dependents at once: 10 + 2 = 12 without any further call
    // on Y.
    x->Assign(10);
    EXPECT_EQ(y->value(), 12);
    // Later checks compare with this count, because an unneeded recomputation would give the same
    // value and could not be seen from the value alone.
    int evaluations = SpecOf(y)->evaluations;
    // Only its own stamp newer than the source's: nothing to do.
    y->MarkModified();
    SpecOf(y)->Recompute(x->GetModificationStamp(), 0);
    EXPECT_EQ(SpecOf(y)->evaluations, evaluations);
    // A source changed behind the dependents' back is caught when the
    // object is brought up to date.
    z->value() = 5;
    z->MarkModified();
    EXPECT_EQ(y->AddRef(), 1);
    y->DropReference();
    EXPECT_EQ(y->value(), 15);
    EXPECT_EQ(SpecOf(y)->evaluations, evaluations + 1);
}

// Order matters here: with X = 2, Y becomes 4 and W = 4 + 2 = 6. If W were computed before Y, it
// would use the old Y of 2 and end at 4.
TEST_F(DependencyTest, DependentsOfDependentsFollow) {
    Valued* x = Named(kTypeSeries, "X", 1);
    Valued* y = Formula("Y", "X+X");
    Valued* w = Formula("W", "Y+X");
    EXPECT_EQ(w->value(), 3);
    x->Assign(2);
    EXPECT_EQ(y->value(), 4);
    EXPECT_EQ(w->value(), 6);
}

TEST_F(DependencyTest, DeletedSourceLeavesAPlaceholderThatANewObjectReplaces) {
    Valued* x = Named(kTypeSeries, "X", 1);
    Named(kTypeSeries, "Z", 2);
    Valued* y = Formula("Y", "X+Z");
    ASSERT_EQ(y->value(), 3);

    // Deleting a source does not delete its dependents. Y turns to NA and is moved to a
    // placeholder that remembers the name and type of X, while an ordinary search of the page no
    // longer finds X.
    delete x;
    EXPECT_TRUE(IsNA(y->value()));
    phantomDep* placeholder = Placeholder("X");
    ASSERT_NE(placeholder, nullptr);
    EXPECT_EQ(placeholder->expectedType, kTypeSeries);
    EXPECT_EQ(placeholder->Dependents().Count(), 1);
    EXPECT_EQ(Find("X"), nullptr);

    // Naming a series X is enough to rebind: the placeholder goes, Y is recomputed as 7 + 2 = 9,
    // and the new X records Y as its dependent, so the later Assign(8) gives 10.
    Valued* again = Named(kTypeSeries, "X", 7);
    EXPECT_EQ(Placeholder("X"), nullptr);
    EXPECT_EQ(y->value(), 9);
    EXPECT_EQ(again->DependentCount(), 1);
    again->Assign(8);
    EXPECT_EQ(y->value(), 10);
}

// A formula may be written before its source exists. The unknown name gets a placeholder without
// an error, and Y stays NA until a series of that name arrives.
TEST_F(DependencyTest, FormulaOverAMissingNameWaitsForIt) {
    Valued* y = Formula("Y", "LATER");
    EXPECT_TRUE(IsNA(y->value()));
    ASSERT_NE(Placeholder("LATER"), nullptr);
    Named(kTypeSeries, "LATER", 4);
    EXPECT_EQ(y->value(), 4);
}

// Objects that come into the page without being named through it (as a
// page reader adds them) take over the placeholders of their names that
// wait for their type; a placeholder of another type stays.
TEST_F(DependencyTest, ResolvingPlaceholdersHandsTheirDependentsToObjectsThatCame) {
    Valued* y = Formula("Y", "LATER");
    Valued* w = Formula("W", "OTHER");
    ASSERT_NE(Placeholder("LATER"), nullptr);
    ASSERT_NE(Placeholder("OTHER"), nullptr);
    auto* later = new Valued(kTypeSeries);
    later->value() = 4;
    later->SetNameText("LATER");
    // AddObject puts the object in the page without the rebinding that naming through Rename does,
    // so both formulas keep waiting until ResolvePlaceholders runs.
    store_->AddObject(later);
    auto* other = new Valued(kTypeMatrix);
    other->SetNameText("OTHER");
    store_->AddObject(other);
    EXPECT_TRUE(IsNA(y->value())) << "nothing is handed over until the page resolves";
    store_->ResolvePlaceholders();
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    EXPECT_EQ(Placeholder("LATER"), nullptr);
    EXPECT_EQ(y->value(), 4);
    EXPECT_EQ(later->DependentCount(), 1);
    EXPECT_EQ(later->ReferenceCount(), 0) << "the hold of the step is given back";
    ASSERT_NE(Placeholder("OTHER"), nullptr);
    EXPECT_EQ(Placeholder("OTHER")->Dependents().Count(), 1);
    EXPECT_TRUE(IsNA(w->value()));
}

// Y waits for a series X, so a matrix may not take the name. The refused rename also leaves the
// placeholder in place, and a series X could still satisfy Y.
TEST_F(DependencyTest, NamingAnotherTypeWhileDependentsWaitIsRefused) {
    Valued* x = Named(kTypeSeries, "X", 1);
    Formula("Y", "X");
    delete x;
    Valued matrix(kTypeMatrix);
    EXPECT_EQ(matrix.Rename("X", 1, 1), 0);
    EXPECT_EQ(ErrorCode(), kErrorMessageInSubject);
    EXPECT_STREQ(CurrentError().subject.c_str(),
                 "You may not name a matrix X while other objects depend on a series named X");
    EXPECT_NE(Placeholder("X"), nullptr);
}

// The circle is reported as the specification is made, and the error's detail names the object.
TEST_F(DependencyTest, SelfReferenceIsCircular) {
    Valued* y = Named(kTypeSeries, "Y");
    y->MakeDependencySpec("Y+Y", kDependencyFormula, store_);
    EXPECT_EQ(ErrorCode(), kErrorCircular);
    EXPECT_STREQ(CurrentError().detail.c_str(), "for Y");
}

// Y waits for MISSING, so taking that name would make Y its own source. The rename is refused and
// Y keeps its old name.
TEST_F(DependencyTest, RenamingOntoANameItWaitsForIsACycle) {
    Valued* y = Formula("Y", "MISSING");
    ASSERT_FALSE(ErrorPending());
    EXPECT_EQ(y->Rename("MISSING", 1, 1), 0);
    EXPECT_EQ(ErrorCode(), kErrorRenameCycle);
    EXPECT_STREQ(CurrentError().detail.c_str(), "for MISSING");
    EXPECT_STREQ(y->GetNameChars(), "Y");
}

// Formulas hold on to the name they were written with and do not follow the object. After the
// rename Y still asks for X, finds only a placeholder and turns to NA, and X2 is left without
// dependents.
TEST_F(DependencyTest, RenamingASourceHandsItsDependentsAPlaceholder) {
    Valued* x = Named(kTypeSeries, "X", 1);
    Valued* y = Formula("Y", "X");
    EXPECT_EQ(x->Rename("X2", 1, 1), 1);
    EXPECT_TRUE(IsNA(y->value()));
    EXPECT_NE(Placeholder("X"), nullptr);
    EXPECT_EQ(x->DependentCount(), 0);
}

TEST_F(DependencyTest, DisposingDetachesAndIdleSourceSpecificationsGo) {
    Valued* x = Named(kTypeSeries, "X", 1);
    Valued* y = Formula("Y", "X");
    ASSERT_NE(x->GetDependency(), nullptr);  // made to record its dependent
    // X has no formula; its specification exists only to record Y as a dependent. When that last
    // dependent detaches, the specification has no further use and is removed as well.
    y->ResetDependency();
    EXPECT_EQ(y->GetDependency(), nullptr);
    EXPECT_EQ(x->GetDependency(), nullptr);
}

}  // namespace
