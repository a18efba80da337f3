// List items: names, lags, TO ranges, the constant, groups, wildcards and
// expressions become members with the texts they are written as; bad items
// give their errors and leave the members added before them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/text/command.h"
#include "core/text/current_error.h"
#include "data/groups/series_list.h"
#include "data/lists/var_list.h"
#include "data/samples/sample_page_access.h"
#include "data/series/alpha_series.h"
#include "list_test_page.h"
#include "support/scoped_hook.h"
#include "../series/fake_formulas.h"

namespace {

std::vector<std::string> Texts(const var_list& list) {
    std::vector<std::string> texts;
    for (int i = 0; i < list.Count(); ++i) texts.push_back(list.Entry(i).writtenText);
    return texts;
}

class ListItems : public ::testing::Test {
protected:
    ListItems() : page_(10) {
        // X, X2 and XB share a first letter, which the wildcard test uses, and M is an object on
        // the page that is not a series. Q is not created, and the error tests rely on that.
        x_ = page_.Counting("X");
        y_ = page_.Counting("Y", 10);
        page_.Counting("X2");
        page_.Counting("XB");
        page_.Counting("Z");
        matrix_ = Matrix::ConstructNamed("M", 2, 2, 1, 0, 0, 0);
    }
    ~ListItems() override { ClearError(); }

    ListTestPage page_;
    series* x_ = nullptr;
    series* y_ = nullptr;
    Matrix* matrix_ = nullptr;
};

TEST_F(ListItems, ItemsBecomeMembersWithTheirWrittenTexts) {
    struct Case {
        const char* text;
        std::vector<std::string> members;
        std::vector<int> shifts;
    };
    // A range runs in the direction it is written and starts at 0 when its start is left out; lag
    // 0 is written as the bare name. A second Y adds nothing, but Y(-1) is a member of its own. In
    // X(-1,5,6) only the first argument counts.
    const Case cases[] = {
        {"Y C X", {"Y", "C", "X"}, {0, 0, 0}},
        {"X(-1 TO -3)", {"X(-1)", "X(-2)", "X(-3)"}, {-1, -2, -3}},
        {"X(-3 TO -1)", {"X(-3)", "X(-2)", "X(-1)"}, {-3, -2, -1}},
        {"X(0 TO 2)", {"X", "X(1)", "X(2)"}, {0, 1, 2}},
        {"X(TO 2)", {"X", "X(1)", "X(2)"}, {0, 1, 2}},
        {"(X)", {"X"}, {0}},
        {"Y Y", {"Y"}, {0}},
        {"Y Y(-1)", {"Y", "Y(-1)"}, {0, -1}},
        {"X(-1,5,6)", {"X(-1)"}, {-1}},
        {"x(-2) y", {"X(-2)", "Y"}, {-2, 0}},
    };
    for (const Case& row : cases) {
        var_list list(kListKindSeries, 30);
        list.AddItems(row.text, false, false, kItemExpressions, false, nullptr);
        ASSERT_EQ(ErrorCode(), 0) << row.text;
        EXPECT_EQ(Texts(list), row.members) << row.text;
        // The texts above are checked with EXPECT, which does not stop the test, so the loop is
        // bounded by both lengths.
        for (int i = 0; i < list.Count() && i < static_cast<int>(row.shifts.size()); ++i)
            EXPECT_EQ(list.GetMemberLag(i), row.shifts[static_cast<size_t>(i)]) << row.text;
    }
}

TEST_F(ListItems, ConstantIsThePageCoefficientVectorOrSkipped) {
    var_list list(kListKindSeries, 30);
    list.AddItems("Y C X", false, false, kItemExpressions, false, nullptr);
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(list.GetMember(1), page_.C);
    EXPECT_EQ(list.GetMember(0), y_);
    EXPECT_EQ(list.GetMember(2), x_);

    var_list without(kListKindSeries, 30);
    ListItemSettings settings;
    // With constant off, C is skipped without an error, and the return value is still the index of
    // the last member, here Y at 0.
    settings.constant = false;
    without.AddItem("Y", settings);
    EXPECT_EQ(without.AddItem("C", settings), 0);  // count - 1
    without.AddItem("X", settings);
    EXPECT_EQ(Texts(without), (std::vector<std::string>{"Y", "X"}));
}

TEST_F(ListItems, FindConstantTellsNoConstantFromAConstantFirst) {
    struct Case {
        const char* text;
        int index;
    };
    // -1 means no constant and 0 a constant in first place, so the result must be compared with -1
    // and not tested for zero. In "C Y C(-1)" the leading C is the one found.
    const Case cases[] = {{"Y C X", 1}, {"C Y X", 0}, {"Y X", -1}, {"C Y C(-1)", 0}};
    for (const Case& row : cases) {
        var_list list(kListKindSeries, 30);
        list.AddItems(row.text, false, false, kItemExpressions, false, nullptr);
        ASSERT_EQ(ErrorCode(), 0) << row.text;
        EXPECT_EQ(list.FindConstant(), row.index) << row.text;
    }
}

TEST_F(ListItems, BadItemsGiveTheirErrors) {
    struct Case {
        const char* text;
        int code;
        const char* subject;
        std::vector<std::string> kept;  // members added before the bad item
    };
    // Adding stops at the first bad item: "Y Q X" keeps Y and does not add X. For "X(Y)" the
    // subject is the argument Y, which is a series but not a lag, and for "Q(-1)" it is the name
    // without its lag. X with 21 arguments fails although a few extra arguments are accepted.
    const Case cases[] = {
        {"Y Q X", kErrorNotDefined, "Q", {"Y"}},
        {"Q(-1)", kErrorNotDefined, "Q", {}},
        {"Y X(-1", kErrorUnmatchedParenthesis, "", {"Y"}},
        {"X(Y)", kErrorNotValidIndex, "Y", {}},
        {"M", kErrorNotASeries, "M", {}},
        {"X(1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21)", kErrorTooManyArguments, "", {}},
    };
    for (const Case& row : cases) {
        var_list list(kListKindSeries, 30);
        list.AddItems(row.text, false, false, kItemExpressions, false, nullptr);
        EXPECT_EQ(ErrorCode(), row.code) << row.text;
        if (row.subject[0]) {
            EXPECT_STREQ(CurrentError().subject.c_str(), row.subject) << row.text;
        }
        EXPECT_EQ(Texts(list), row.kept) << row.text;
        ClearError();
    }
}

// An item splits into the name and the arguments of a group that closes
// at its end; anything else is all name.
TEST(SplitListItemTest, NameAndArgumentsOfAClosingGroup) {
    struct Case {
        const char* text;
        const char* item;
        const char* name;
        std::vector<std::string> arguments;
        bool hasArgument;
    };
    // Only a parenthesis group that closes at the very end holds arguments: LOG(X)*2 goes on after
    // it and X(-1 never closes it, so both stay whole. Commas inside quotes or inner parentheses
    // do not separate arguments, and a parenthesis inside quotes opens no group. Spaces around the
    // item and the arguments are trimmed.
    const Case cases[] = {
        {" X(-1) ", "X(-1)", "X", {"-1"}, true},
        {"M(1, 2)", "M(1, 2)", "M", {"1", "2"}, true},
        {"(X)", "(X)", "", {"X"}, true},
        {"F(\"a,b\", G(1,2))", "F(\"a,b\", G(1,2))", "F", {"\"a,b\"", "G(1,2)"}, true},
        {"X", "X", "X", {}, false},
        {"LOG(X)*2", "LOG(X)*2", "LOG(X)*2", {}, false},
        {"X(-1", "X(-1", "X(-1", {}, false},
        {"\"A(B\"", "\"A(B\"", "\"A(B\"", {}, false},
    };
    for (const Case& row : cases) {
        const ListItemParts parts = SplitListItem(row.text);
        EXPECT_EQ(parts.item, row.item) << row.text;
        EXPECT_EQ(parts.name, row.name) << row.text;
        EXPECT_EQ(parts.arguments, row.arguments) << row.text;
        EXPECT_EQ(parts.hasArgument, row.hasArgument) << row.text;
    }
}

TEST_F(ListItems, NamesOnlyModeReportsTheWholeItemWithoutAnIntegerLag) {
    var_list list(kListKindSeries, 30);
    ListItemSettings settings;
    settings.expressionMode = kItemNamesOnly;
    // A TO B gives no integer lag, so the subject is the full text; compare Q(-1) in
    // BadItemsGiveTheirErrors, where it is Q.
    list.AddItem("Q(A TO B)", settings);
    EXPECT_EQ(ErrorCode(), kErrorNotDefined);
    EXPECT_STREQ(CurrentError().subject.c_str(), "Q(A TO B)");
}

TEST_F(ListItems, CreationMakesANewSeriesForAValidName) {
    var_list list(kListKindSeries, 30);
    ListItemSettings settings;
    // NEWS is not on the page: create makes it there under the name alone, and the -1 becomes the
    // lag of the member.
    settings.create = true;
    list.AddItem("NEWS(-1)", settings);
    ASSERT_EQ(ErrorCode(), 0);
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.GetMember(0), page_.Store().Find("NEWS"));
    EXPECT_EQ(list.GetMemberLag(0), -1);
    // In names-only mode an invalid name cannot go to the series resolver.
    settings.expressionMode = kItemNamesOnly;
    list.AddItem("1BAD", settings);
    EXPECT_EQ(ErrorCode(), kErrorIllegalName);
}

TEST_F(ListItems, WildcardsAddEveryMatchingSeriesEvenWhenPresent) {
    var_list list(kListKindSeries, 30);
    list.AddItems("X X*", false, false, kItemExpressions, true, nullptr);
    ASSERT_EQ(ErrorCode(), 0);
    // X* matches X as well, so X appears twice, where "Y Y" in the first test makes one member.
    EXPECT_EQ(Texts(list), (std::vector<std::string>{"X", "X", "X2", "XB"}));
}

TEST_F(ListItems, GroupsExpandIntoTheirMembersAndGroupElementsKeepTheirLag) {
    auto* g = new series_list(30);
    g->AddItems("X(-1) Y", false, false, kItemExpressions, false, nullptr);
    g->StoreUnderName("G", false, false, nullptr);
    ASSERT_EQ(ErrorCode(), 0);

    var_list list(kListKindSeries, 30);
    list.AddItems("Z G", false, false, kItemExpressions, false, nullptr);
    EXPECT_EQ(Texts(list), (std::vector<std::string>{"Z", "X(-1)", "Y"}));
    var_list element(kListKindSeries, 30);
    // Elements count from one: G(1) is X(-1) and brings its lag -1 along. With two members, 0 and
    // 3 are the nearest indexes outside.
    element.AddItems("G(1)", false, false, kItemExpressions, false, nullptr);
    ASSERT_EQ(ErrorCode(), 0);
    ASSERT_EQ(element.Count(), 1);
    EXPECT_EQ(element.GetMemberLag(0), -1);
    for (const char* bad : {"G(0)", "G(3)"}) {
        var_list rejected(kListKindSeries, 30);
        rejected.AddItems(bad, false, false, kItemExpressions, false, nullptr);
        EXPECT_EQ(ErrorCode(), kErrorNotValidIndex) << bad;
        EXPECT_STREQ(CurrentError().detail.c_str(), "G") << bad;
        ClearError();
    }
    // The group goes before the series it refers to.
    delete g;
}

TEST_F(ListItems, ExpressionsBecomeAutomaticSeriesThatDieWithTheList) {
    FakeFormulas formulas({{"LOG(X)", {{"X"}, [](int obs) { return obs * 0.5; }}},
                           {"X+Y", {{"X", "Y"}, [](int obs) { return obs + 100.0; }}}});
    {
        var_list list(kListKindSeries, 30);
        list.AddItems("Y C LOG(X) X+Y", false, false, kItemExpressions, false, nullptr);
        ASSERT_EQ(ErrorCode(), 0);
        ASSERT_EQ(list.Count(), 4);
        EXPECT_EQ(Texts(list), (std::vector<std::string>{"Y", "C", "LOG(X)", "X+Y"}));
        auto* automatic = static_cast<series*>(list.GetMember(2));
        EXPECT_EQ(automatic->IsUnnamedDerivedSeries(), 1);
        // Observation 4 of LOG(X) is 4 * 0.5 = 2; member 3, X+Y, gives 2 + 100 = 102 at
        // observation 2. The values come from the table above, not from X and Y.
        EXPECT_EQ(automatic->Value(4), 2.0);
        EXPECT_EQ(*list.ElementAt(3, 2), 102.0);
    }
    // An expression the compiler refuses reports its error.
    var_list list(kListKindSeries, 30);
    list.AddItems("EXP(X)", false, false, kItemExpressions, false, nullptr);
    EXPECT_EQ(ErrorCode(), kErrorSyntax);
}

TEST_F(ListItems, CoefficientAndMatrixElementItemsUseTheElementIndex) {
    // Elements of C and M are not series, and a series list refuses M with kErrorNotASeries, so
    // this list takes any kind.
    var_list list(kListKindAny, 30);
    list.AddNamedItem("C(3)", true, false, kAppendPosition);
    list.AddNamedItem("M(2,1)", true, false, kAppendPosition);
    list.AddNamedItem("X(-1)", true, false, kAppendPosition);
    ASSERT_EQ(ErrorCode(), 0);
    EXPECT_EQ(Texts(list), (std::vector<std::string>{"C(3)", "M(2,1)", "X(-1)"}));
    EXPECT_EQ(list.GetMemberLag(0), 2);
    // LinearIndex takes the column first and both indexes from zero, so M(2,1), row 2 of column 1,
    // is (0, 1).
    EXPECT_EQ(list.GetMemberLag(1), static_cast<int>(matrix_->LinearIndex(0, 1)));
    // AddNamedItem takes a single lag for a series; AddItems let the extra arguments of X(-1,5,6)
    // pass.
    list.AddNamedItem("X(1,2)", true, false, kAppendPosition);
    EXPECT_EQ(ErrorCode(), kErrorIllegalLag);
}

TEST_F(ListItems, ObjectsByNameAndType) {
    var_list list(kListKindSeries, 30);
    EXPECT_EQ(list.AddObjectByName("X", 44, false, 1), 0);
    // The third argument allows creation and the fourth is the text length. The later call with 20
    // creates nothing: it finds NEWTEXT and raises its limit from 12 to 20.
    list.AddObjectByName("NEWTEXT", 15, true, 12);
    ASSERT_EQ(ErrorCode(), 0);
    auto* text = static_cast<seriesAlpha*>(page_.Store().Find("NEWTEXT"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->MaxLength(), 12);
    list.AddObjectByName("NEWTEXT", 15, false, 20);
    EXPECT_EQ(text->MaxLength(), 20);
    struct Case {
        const char* name;
        int type;
        int code;
    };
    // Creation is off, so a missing name is an error. An object that exists under another type is
    // refused too, with one code for X and another for M.
    const Case cases[] = {{"MISSING", 44, kErrorNotDefined}, {"X", 15, kErrorDifferentType}, {"M", 41, kErrorWrongTypeExists}};
    for (const Case& row : cases) {
        list.AddObjectByName(row.name, row.type, false, 1);
        EXPECT_EQ(ErrorCode(), row.code) << row.name;
        ClearError();
    }
}

TEST_F(ListItems, ContextListsHoldPlaceholdersToldApartByText) {
    // Static so that the hook's lambda can read it without a capture; only a lambda without
    // captures converts to a plain function pointer.
    static series* placeholder = nullptr;
    series stand(kSeriesStored);
    placeholder = &stand;
    // The lists' part of the page hook: no resolver, only the placeholder.
    DataPageAccess access = GetDataPageAccess();
    access.ResolveSeries = nullptr;
    access.PlaceholderSeries = []() { return placeholder; };
    access.PlaceholderGroup = nullptr;
    ScopedHook<RegisterDataPageAccess, GetDataPageAccess> hook(access);
    var_list context(kListKindSeries, 4);
    {
        // The list ends inside this block, before the hook, the context and the placeholder series
        // that its members point to.
        var_list list(kListKindSeries, 30);
        // With a context list, unknown names raise no error. LATER and SOON have the same member
        // pointer, so the written text decides: the second LATER is a duplicate, SOON is not.
        list.AddItems("X LATER SOON LATER", false, false, kItemExpressions, false, &context);
        EXPECT_EQ(ErrorCode(), 0);
        EXPECT_EQ(Texts(list), (std::vector<std::string>{"X", "LATER", "SOON"}));
        EXPECT_EQ(list.GetMember(1), placeholder);
        EXPECT_EQ(list.GetMember(2), placeholder);
    }
}

TEST_F(ListItems, DropItemsRemovesTheFirstMemberWrittenSo) {
    var_list list(kListKindSeries, 30);
    list.AddItems("Y X X(-1) Y(-1)", false, true, kItemExpressions, false, nullptr);
    command words("X(-1) Y");
    // The match is on the written text with its lag: X(-1) removes the third member and leaves X,
    // and Y leaves Y(-1).
    list.DropItems(words);
    EXPECT_EQ(Texts(list), (std::vector<std::string>{"X", "Y(-1)"}));
}

}  // namespace
