// The page as a named-object container: its fixed objects, lookup through
// the argument, scope and object lists, free and default names, and the one
// current page.
#include <string>

#include "core/numbers/na.h"
#include "core/objects/type_codes.h"
#include "matrix/objects/matrix_objects.h"
#include "page_fixture.h"

namespace {

// An object of a chosen type without data of its own.
class Typed : public nobject {
public:
    // The code alone decides how lookups and default names treat the object. A Typed made with
    // kTypeSeries is still no series, so it must not be cast to one and read.
    explicit Typed(int type) : type_(type) {}
    int GetTypeCode() const override { return type_; }

private:
    int type_;
};

// An alias: the first word of its class data is its target.
class Alias : public nobject {
public:
    // The base is asked for class data the size of one pointer, and the target is stored there.
    // SetNameText gives the name without entering the alias in any page list, so it is found only
    // through a list it is added to.
    Alias(const char* name, object* target) : nobject(sizeof(object*)) {
        SetNameText(name);
        *static_cast<object**>(ClassData()) = target;
    }
    int GetTypeCode() const override { return kTypeAlias; }
};

// The rename is what enters the object in a list: that of the current page, or the scope list
// while one is set. The check is an EXPECT because ASSERT cannot be used in a function that
// returns a value.
Typed* NamedIn(int type, const char* name) {
    auto* made = new Typed(type);
    EXPECT_EQ(made->Rename(name, 1, 1), 1) << name;
    return made;
}

TEST_F(WorkfileTest, EveryPageHasItsFixedObjects) {
    NewWorkfile(kFrequencyQuarterly, "1990Q1", "1994Q4");
    workfile* page = Active();
    nobject* c = page->FindObject("C", kTypeCoef, false);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(static_cast<coefficient*>(c)->GetRowCount(), kDefaultCoefficientCount);
    // Pins the number itself; the line above would still pass if the constant and the object
    // changed together.
    EXPECT_EQ(kDefaultCoefficientCount, 751);
    auto* resid = static_cast<series*>(page->FindObject("RESID", kTypeSeries, false));
    auto* constant = static_cast<series*>(page->FindObject("&&Const", kTypeSeries, false));
    ASSERT_NE(resid, nullptr);
    ASSERT_NE(constant, nullptr);
    // Five years of four quarters make 20. The ASSERT stops the test before the loop reads past a
    // shorter series.
    ASSERT_EQ(constant->Count(), 20);
    for (int obs = 0; obs < 20; ++obs) {
        EXPECT_EQ(constant->Value(obs), 1.0);
        EXPECT_TRUE(IsNA(resid->Value(obs)));
    }
    // C and RESID are protected and hidden from name lists, the constant
    // series hidden from lists altogether.
    EXPECT_EQ(c->GetDisplayFlags(), 131);
    EXPECT_EQ(resid->GetDisplayFlags(), 131);
    EXPECT_EQ(constant->GetDisplayFlags(), 135);
    EXPECT_TRUE(c->IsProtected());
    NamedIn(kTypeSeries, "X");
    std::string names = page->objects->ListNames(false, false).c_str();
    EXPECT_NE(names.find("X "), std::string::npos);
    EXPECT_EQ(names.find("RESID"), std::string::npos);
    // The leading space lets the first name of the list match as a whole word too: in "C X " a
    // search for " C " would otherwise miss the C.
    EXPECT_EQ((" " + names).find(" C "), std::string::npos);
}

TEST_F(WorkfileTest, ArgumentsShadowAndAScopeHidesThePage) {
    NewWorkfile(kFrequencyAnnual, "1990", "2000");
    workfile* page = Active();
    Typed* pageX = NamedIn(kTypeSeries, "X");
    Typed argumentX(kTypeSeries);
    argumentX.SetNameText("X");
    objectList arguments(4, true);
    arguments.AddObject(&argumentX);
    page->SetArgumentList(&arguments);
    // The argument is found before the page's own X, and the lower-case x shows that case does not
    // matter.
    EXPECT_EQ(FindPageObject("x", 0), &argumentX);
    page->SetArgumentList(nullptr);
    EXPECT_EQ(FindPageObject("x", 0), pageX);

    objectList scope(4, true);
    // An empty scope is enough to hide X: the lookup does not fall back to the page.
    page->SetScopeList(&scope);
    EXPECT_EQ(FindPageObject("X", 0), nullptr);
    Typed* local = NamedIn(kTypeScalar, "LOCAL");
    EXPECT_EQ(scope.Count(), 1);
    EXPECT_EQ(page->objects->FindObject(local), nullptr);
    // Free names are free in the scope.
    EXPECT_STREQ(page->GetFreeName("X", true).c_str(), "X");
    // The object is in the scope list and not on the page, so the test deletes it itself while
    // that list still exists.
    delete local;
    page->SetScopeList(nullptr);
    EXPECT_EQ(FindPageObject("X", 0), pageX);
}

TEST_F(WorkfileTest, AliasesFollowTheirTargetsByType) {
    NewWorkfile(kFrequencyAnnual, "1990", "2000");
    workfile* page = Active();
    Typed* vector = NamedIn(kTypeVector, "V");
    Alias alias("NICK", vector);
    objectList arguments(4, true);
    arguments.AddObject(&alias);
    page->SetArgumentList(&arguments);
    // The type asked for is compared with the target, not with the alias: a vector passes as any
    // matrix, fails as a series, and passes for 0, which accepts any type. What comes back is the
    // target.
    EXPECT_EQ(page->FindObject("NICK", kTypeAnyMatrix, false), vector);
    EXPECT_EQ(page->FindObject("NICK", kTypeSeries, false), nullptr);
    EXPECT_EQ(page->FindObject("NICK", 0, false), vector);
    page->SetArgumentList(nullptr);
    // With true as the last argument a failed lookup also sets an error, whose subject is the name
    // sought.
    EXPECT_EQ(page->FindObject("NICK", 0, true), nullptr);
    EXPECT_EQ(ErrorCode(), kErrorNotDefined);
    EXPECT_STREQ(CurrentError().subject.c_str(), "NICK");
}

TEST_F(WorkfileTest, FreeNamesContinueTheCounter) {
    NewWorkfile(kFrequencyAnnual, "1990", "2000");
    workfile* page = Active();
    NamedIn(kTypeEquation, "EQ01");
    NamedIn(kTypeEquation, "EQ02");
    int counter = 1;
    // EQ01 and EQ02 are taken, so the search ends at EQ03. The counter is left at 3, the number
    // used and not the next one.
    EXPECT_STREQ(page->MakeFreeName("eq", &counter).c_str(), "EQ03");
    EXPECT_EQ(counter, 3);
    EXPECT_STREQ(page->MakeFreeName("", nullptr).c_str(), "VAR01");
    // A taken name is extended rather than counted on: EQ01 plus 01 gives EQ0101. A free name
    // comes back unchanged.
    EXPECT_STREQ(page->GetFreeName("EQ01", true).c_str(), "EQ0101");
    EXPECT_STREQ(page->GetFreeName("NEW", true).c_str(), "NEW");
}

TEST_F(WorkfileTest, DefaultNamesFollowTheType) {
    NewWorkfile(kFrequencyAnnual, "1990", "2000");
    struct DefaultCase {
        int type;
        const char* name;
    };
    const DefaultCase kDefaults[] = {{kTypeEquation, "EQ01"}, {kTypeSystem, "SYS01"}, {kTypeSspace, "SS01"},
                                     {kTypeSeries, "SER01"},  {kTypeGroup, "GROUP01"}, {kTypeMatrix, "MATRIX01"}};
    for (const DefaultCase& c : kDefaults) {
        // The object is never named, so no pass takes a name from the page and each type starts at
        // 01.
        Typed object(c.type);
        EXPECT_STREQ(MakeDefaultObjectName(object).c_str(), c.name);
    }
}

TEST_F(WorkfileTest, RenamingKeepsThePageListInOrder) {
    NewWorkfile(kFrequencyAnnual, "1990", "2000");
    workfile* page = Active();
    Typed* x = NamedIn(kTypeSeries, "X");
    // Renaming to the same name must neither lose the object nor leave it out of the list.
    page->RenameObject("X", "X", false);
    EXPECT_EQ(page->FindObject("X", 0, false), x);
    page->RenameObject("X", "Z", false);
    EXPECT_EQ(page->FindObject("X", 0, false), nullptr);
    EXPECT_EQ(page->FindObject("Z", 0, false), x);
    // A deleted object leaves the page.
    delete x;
    EXPECT_EQ(page->FindObject("Z", 0, false), nullptr);
}

TEST_F(WorkfileTest, OneCurrentPageAndItsAvailability) {
    // Here 1 means that nothing is available and 0 that all is well, the reverse of DeletePage.
    // This must run before the first workfile is made.
    EXPECT_EQ(CheckWorkfileAvailable(0), 1);
    EXPECT_EQ(ErrorCode(), kErrorNoWorkfile);
    ClearError();
    workbook* first = NewWorkfile(kFrequencyAnnual, "1990", "2000", 1, "FIRST");
    workbook* second = NewWorkfile(kFrequencyMonthly, "1990M01", "1990M12", 1, "SECOND");
    EXPECT_EQ(GetCurrentWorkfile(), second);
    // The two workfiles differ in length, 12 months against 11 years, so the count tells which one
    // is current.
    EXPECT_EQ(CurrentPageObservationCount(), 12);
    EXPECT_EQ(CurrentPageFrequency(), kFrequencyMonthly);
    SetCurrentPage(first);
    EXPECT_EQ(CurrentPageObservationCount(), 11);
    EXPECT_EQ(CheckWorkfileAvailable(1), 0);
    EXPECT_EQ(CheckRegularPage(true), 0);
    // A workbook whose pages are all gone has no data pages.
    EXPECT_EQ(first->DeletePage(first->PageAt(0)->GetNameChars()), 1);
    EXPECT_EQ(CheckWorkfileAvailable(1), 1);
    // The workbook is still current but has no page left, hence a different error from the one
    // with no workfile at all.
    EXPECT_EQ(ErrorCode(), kErrorNoDataPages);
}

TEST_F(WorkfileTest, ThePageSampleIsTheCurrentSample) {
    NewWorkfile(kFrequencyAnnual, "1990", "2000");
    workfile* page = Active();
    EXPECT_EQ(PageCurrentSample(GetCurrentWorkfile()), page->pageSample);
    EXPECT_EQ(PageStructureOf(GetCurrentWorkfile()), page->structure);
    page->pageSample->SetFromText("1995 1998", 0, true);
    ASSERT_FALSE(ErrorPending());
    const ObservationSample* current = CurrentPageSample();
    ASSERT_NE(current, nullptr);
    // Indexes count from 0 at 1990: 1995 is 5 and 1998 is 8, and with both ends included that
    // makes 4 observations.
    EXPECT_EQ(current->FirstIncluded(), 5);
    EXPECT_EQ(current->LastIncluded(), 8);
    EXPECT_EQ(current->IncludedCount(), 4);
    // A sample object of the page is found by name and reads the page's
    // structure.
    auto* named = new sample(GetCurrentWorkfile(), "1991 1992");
    // The constructor is given no name, so the sample can be found as S1 only after this rename.
    named->Rename("S1", 1, 1);
    EXPECT_EQ(FindPageSample(GetCurrentWorkfile(), "S1"), named);
    EXPECT_EQ(named->included, 2);
}

}  // namespace
