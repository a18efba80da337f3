// The calls through the page hook: their answers without a page, through a
// workfile page, and the defaults a page gets for what it does not say.
#include "core/objects/current_page.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/objects/object_filter.h"
#include "core/objects/observation_sample.h"
#include "core/objects/view_object.h"
#include "core/text/vstring.h"
#include "object_fixtures.h"
#include "support/scoped_hook.h"

namespace {

using fixtures::PageTest;
using fixtures::Valued;

// Clearing the error after the first check matters: the final expectation of 0 then covers the
// calls that follow, which must give their answers without raising anything. Only
// CheckWorkfileAvailable reports the missing page as an error.
TEST(CurrentPageWithoutAPage, EveryCallGivesTheAnswerOfNoPage) {
    ScopedHook<RegisterCurrentPageAccess, GetCurrentPageAccess> noPage(CurrentPageAccess{});
    ClearError();
    EXPECT_EQ(CheckWorkfileAvailable(0), 1);
    EXPECT_EQ(ErrorCode(), kErrorNoWorkfile);
    ClearError();
    EXPECT_EQ(FindPageObject("X", 0), nullptr);
    vstring name("X");
    MakeFreePageName(name);
    // With no page there are no taken names, so the proposed name comes back without a number.
    EXPECT_STREQ(name.c_str(), "X");
    EXPECT_EQ(CurrentPageObservationCount(), 0);
    EXPECT_EQ(CurrentPageFrequency(), 6);
    // Both values are set beforehand to show that the call leaves its outputs alone when no page
    // answers. A caller must therefore initialise them itself.
    int day = 700000, milliseconds = 5;
    CurrentPagePeriodStart(&day, &milliseconds);
    EXPECT_EQ(day, 700000);
    EXPECT_EQ(milliseconds, 5);
    char buffer[8] = "unset";
    EXPECT_FALSE(FormatCurrentPageDate(day, milliseconds, 0, buffer, 7));
    EXPECT_EQ(CurrentPageSample(), nullptr);
    EXPECT_EQ(ErrorCode(), 0);
}

// Type code 0 matches an object of any type. With another code both name and type must agree, so X
// asked for as a scalar gives null although a series X exists.
TEST_F(PageTest, TheStoreFindsItsObjectsByNameAndType) {
    Named(kTypeSeries, "X");
    Named(kTypeScalar, "S");
    EXPECT_EQ(CheckWorkfileAvailable(1), 0);
    const struct {
        const char* name;
        int typeCode;
        bool found;
    } cases[] = {{"X", 0, true}, {"X", kTypeSeries, true}, {"X", kTypeScalar, false},
                 {"S", kTypeScalar, true}, {"Y", 0, false}};
    for (const auto& c : cases) {
        nobject* found = FindPageObject(c.name, c.typeCode);
        EXPECT_EQ(found != nullptr, c.found) << c.name << " " << c.typeCode;
        // Some cases expect null, so the name is read only when something was found.
        if (found) {
            EXPECT_STREQ(found->GetNameChars(), c.name);
        }
    }
}

// While a scope list is set, a name found there hides the page's object of the same name, even
// when the requested type fits only the page's one.
TEST_F(PageTest, TheProgramLocalObjectsComeFirst) {
    Valued* paged = Named(kTypeSeries, "X");
    objectList local(10, true);
    store_->SetScopeList(&local);
    Valued localX(kTypeScalar, "X");
    local.AddObject(&localX);
    EXPECT_EQ(FindPageObject("X", 0), &localX);
    // The local X is a scalar, so asking for a series X gives null; the search does not go on to
    // the page's series X.
    EXPECT_EQ(FindPageObject("X", kTypeSeries), nullptr);
    // The local object leaves the list before the test ends. Locals are destroyed in reverse
    // order, so localX goes before the list, which would otherwise still hold its pointer.
    local.RemoveObject(&localX);
    localX.ClearName();
    store_->SetScopeList(nullptr);
    EXPECT_EQ(FindPageObject("X", 0), paged);
}

// Names are compared without regard to case: the proposal x collides with X, then X01 is taken
// too, and the result X02 is in upper case with a two-digit number.
TEST_F(PageTest, AFreeNameIsNumberedPastTheTakenOnes) {
    Named(kTypeSeries, "X");
    Named(kTypeSeries, "X01");
    vstring name("x");
    MakeFreePageName(name);
    EXPECT_STREQ(name.c_str(), "X02");
}

// On a page without cross-sections, an offset stays in the same one as long as it lands on an
// existing observation. The indexes run from 0 to 10: 0 + 10 is the last one, 0 + 11 is past the
// end, and 2 - 3 = -1 lies before the start.
TEST_F(PageTest, ARegularPageIsNoPanel) {
    EXPECT_EQ(CurrentPageObservationCount(), 11);
    EXPECT_EQ(CurrentPageFrequency(), kFrequencyAnnual);
    const struct {
        int obs, offset;
        bool same;
    } cases[] = {{0, 10, true}, {0, 11, false}, {2, -2, true}, {2, -3, false}, {10, 0, true}};
    for (const auto& c : cases)
        EXPECT_EQ(IsSameCrossSectionOf(book_, c.obs, c.offset), c.same) << c.obs << " " << c.offset;
    ASSERT_NE(CurrentPageSample(), nullptr);
    EXPECT_EQ(CurrentPageSample()->IncludedCount(), 11);
}

// A page with no object list: a workfile without data pages.
viewObject* gEmptyBook = nullptr;

// Argument 0 asks only for a current page, while argument 1 also asks for data pages, so the same
// empty workbook passes the first check and fails the second with an error of its own.
TEST(CurrentPageWithoutDataPages, TheCheckAsksForDataPagesOnlyWhenTold) {
    viewObject book;
    gEmptyBook = &book;
    CurrentPageAccess access;
    // The lambda captures nothing, so the local book reaches it through a variable at namespace
    // scope. That variable is set back to null before book goes out of scope.
    access.GetCurrentPage = [] { return gEmptyBook; };
    ScopedHook<RegisterCurrentPageAccess, GetCurrentPageAccess> scopedPage(access);
    ClearError();
    EXPECT_EQ(CheckWorkfileAvailable(0), 0);
    EXPECT_EQ(CheckWorkfileAvailable(1), 1);
    EXPECT_EQ(ErrorCode(), kErrorNoDataPages);
    EXPECT_STREQ(ErrorEntryText(kErrorNoDataPages), "Workfile has no valid data pages");
    ClearError();
    gEmptyBook = nullptr;
}

}  // namespace

namespace {

using fixtures::PageTest;

TEST_F(PageTest, TheDefaultEquationIsAnEquationOfThePage) {
    EXPECT_EQ(store_->SetDefaultEquation(nullptr), nullptr) << "a page without equations has none";
    Named(kTypeMatrix, "M");
    nobject* first = Named(kTypeEquation, "EQ01");
    nobject* second = Named(kTypeEquation, "EQ02");
    // Zeroed here so that the 1 expected below comes from the choice of the equation and not from
    // naming the objects above.
    store_->changed = 0;
    EXPECT_EQ(store_->SetDefaultEquation(nullptr), first) << "null picks the first equation";
    EXPECT_EQ(store_->changed, 1);
    EXPECT_EQ(book_->defaultEquation, first) << "the workbook takes the same one";
    EXPECT_EQ(store_->SetDefaultEquation(Find("M")), first) << "a matrix keeps the present one";
    store_->changed = 0;
    EXPECT_EQ(store_->SetDefaultEquation(first), first);
    EXPECT_EQ(store_->changed, 0) << "no change, no mark";
    EXPECT_EQ(store_->SetDefaultEquation(second), second);
    EXPECT_EQ(store_->defaultEquation, second);
}

// Page and workbook each keep a pointer to the default equation. Both must be cleared when it is
// taken out, because the object then belongs to the caller, who deletes it here, and a remaining
// pointer would dangle.
TEST_F(PageTest, AnEquationTakenOutOfThePageIsNoLongerCurrentAnywhere) {
    nobject* equation = Named(kTypeEquation, "EQ01");
    ASSERT_EQ(store_->SetDefaultEquation(equation), equation);
    ASSERT_EQ(book_->defaultEquation, equation);
    EXPECT_EQ(store_->TakeOut(equation), 1);
    EXPECT_EQ(store_->defaultEquation, nullptr);
    EXPECT_EQ(book_->defaultEquation, nullptr) << "the workbook's copy goes with the page's";
    delete equation;
}

TEST_F(PageTest, TheListingWalksTheObjectsThatPassTheFilter) {
    Named(kTypeSeries, "X");
    Named(kTypeMatrix, "M");
    Named(kTypeSeries, "Y");
    // The page's own C, RESID and constant series are listed too; the
    // filter passes everything until it is edited.
    std::vector<std::string> names;
    // The walk keeps its position in the page, so each new pass has to start with a seek.
    store_->SeekListed(0);
    while (object* next = store_->NextListed()) names.push_back(next->GetNameChars());
    EXPECT_EQ(static_cast<int>(names.size()), store_->CountListed());
    store_->displayFilter->SetTypeIncluded(kTypeMatrix, false);
    store_->SeekListed(0);
    int counted = 0;
    for (object* next = store_->NextListed(); next; next = store_->NextListed()) {
        EXPECT_NE(next->GetTypeCode(), kTypeMatrix) << next->GetNameChars();
        ++counted;
    }
    // The count below means something only if the edited filter really excludes a type. M is the
    // single matrix here, so exactly one object fewer is listed than before.
    ASSERT_FALSE(store_->displayFilter->PassesEverything());
    EXPECT_EQ(counted, static_cast<int>(names.size()) - 1);
    EXPECT_EQ(store_->CountListed(), counted);
    // Seeking past n passing objects starts the walk after them.
    store_->SeekListed(counted - 1);
    // One passing object is left after the seek: the first call returns it and the next gives
    // null.
    ASSERT_NE(store_->NextListed(), nullptr);
    EXPECT_EQ(store_->NextListed(), nullptr);
}

}  // namespace
