// Specification texts: assignment signs, compound expressions, words, legal
// names, the coefficient C, brace lists, chained equalities, classification,
// PARAM statements and fills of double blocks.
#include "core/text/specification_text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <optional>
#include <string>

#include "core/memory/allocators.h"
#include "core/numbers/data_text_access.h"
#include "core/numbers/na.h"
#include "core/objects/current_page.h"
#include "core/objects/nobject.h"
#include "core/objects/view_object.h"
#include "core/objects/vmatrix.h"
#include "core/text/command.h"
#include "core/text/current_error.h"
#include "core/text/specification_services.h"
#include "core/text/temp_strings.h"
#include "support/scoped_hook.h"

namespace {

// Checks how specification texts are parsed, rewritten and turned into values. Functions that work
// on text alone are called directly; those that look up names run in the SpecificationPage
// fixture, whose hooks answer from the gPage map. A test fills that map with new objects and
// TearDown deletes them. Failures arrive through the current error, so tables that check it clear
// it before a row.
TEST(FindAssignmentSign, Cases) {
    const struct {
        const char* text;
        // Counted from 1, which leaves 0 to mean that the text is no assignment. The blanks count
        // too: in LOG(Y) = C(1) the sign is at 8.
        int position;
    } cases[] = {
        {"Y=X+1", 2},       {"Y(1)=2", 5},     {"Y>=X", 0},        {"=X", 0},
        {"X Y = 1", 0},     {"Y = A B", 0},    {"Y = A OR B", 3},  {"Y = NOT X", 3},
        {"", 0},            {"Y = A AND B", 3}, {"Y = A ORB", 0},   {"Y = A OR NOT B", 3},
        {"\"A B\" = 1", 7}, {"Y=X=1", 2},      {"Y<=X", 0},        {"Y[2] = 3", 6},
        {"LOG(Y) = C(1)", 8},
        // The logical words in any letter case.
        {"z = t>5 and t<10", 3}, {"z = not t", 3}, {"z = a Or b", 3}, {"z = a or not b", 3}, {"z = a orb", 0},
    };
    // Blanks on the right side make the text a list unless a logical word explains them: Y = A B
    // gives 0 and Y = A OR B gives 3, but ORB is just another word. The signs in >= and <= do not
    // count, and of several signs the first is reported.
    for (const auto& c : cases) EXPECT_EQ(FindAssignmentSign(vstring(c.text)), c.position) << c.text;
}

// A sum or a logical word outside parentheses makes a text compound; products, powers and a
// leading minus do not. (A)+(B) begins and ends with parentheses that do not belong together, so
// it is wrapped again.
TEST(ParenthesiseIfCompound, Cases) {
    const struct {
        const char* text;
        const char* result;
    } cases[] = {{"A+B", "(A+B)"},       {"(A+B)", "(A+B)"},         {"A*B", "A*B"},
                 {"(A)+(B)", "((A)+(B))"}, {"A AND B", "(A AND B)"}, {"-X", "-X"},
                 {"A^B/C", "A^B/C"},     {"F(A+B)", "F(A+B)"},       {"A OR B", "(A OR B)"},
                 {"a and b", "(a and b)"}, {"a Or b", "(a Or b)"}};
    for (const auto& c : cases) {
        vstring text(c.text);
        ParenthesiseIfCompound(text);
        EXPECT_STREQ(text.c_str(), c.result) << c.text;
    }
}

TEST(ReplaceWord, WholeWordsOnly) {
    vstring text("X+XX+X1");
    EXPECT_TRUE(ReplaceWord(text, "X", "Z"));
    EXPECT_STREQ(text.c_str(), "Z+XX+X1");
    vstring inner("AX+BX");
    EXPECT_FALSE(ReplaceWord(inner, "X", "Z"));
    EXPECT_STREQ(inner.c_str(), "AX+BX");
    // The dollar sign is part of a name, so X$ is not the word X and the search has to go on to
    // the third term.
    vstring later("XX+X$+X*2");
    EXPECT_TRUE(ReplaceWord(later, "X", "(Q)"));
    EXPECT_STREQ(later.c_str(), "XX+X$+(Q)*2");
}

// An in-memory page: named objects by upper-case name; it is current while
// gHaveWorkfile is set.
std::map<std::string, nobject*> gPage;
// ParamErrors switches this off to make CurrentPage return null; SetUp switches it on again.
bool gHaveWorkfile = true;
viewObject* gPageObject = nullptr;

viewObject* CurrentPage() { return gHaveWorkfile ? gPageObject : nullptr; }
// Type code 0 accepts an object of any type. An object of another type is reported like a missing
// one. The lookup is exact, so a name in lower case is not found.
nobject* FindInPage(viewObject*, const char* name, int typeCode) {
    auto found = gPage.find(name);
    if (found == gPage.end()) return nullptr;
    if (typeCode != 0 && found->second->GetTypeCode() != typeCode) return nullptr;
    return found->second;
}
// Adds a fixed suffix, so a 01 in an expected name shows that MakeLegalName asked for a free one.
void FreeName(viewObject*, vstring& name) { name.AppendChars("01"); }

// A coefficient vector as the core sees one: a named object whose header
// holds the element count, with element access.
class TestCoefficients : public nobject, public vmatrix {
public:
    // The base class takes a size in bytes, the header a count of elements. The values start at 0
    // so that a test can tell which ones a statement has set.
    explicit TestCoefficients(int n) : nobject(n * sizeof(double)) {
        Header()->elementCount = n;
        Header()->rowCount = n;
        Header()->columnCount = 1;
        for (int k = 0; k < n; ++k) Values()[k] = 0;
    }
    int GetTypeCode() const override { return kTypeCoef; }
    double* Values() const { return static_cast<double*>(ClassData()); }
    // A vector needs one index, so a column above 0 is used and otherwise the row: (0,2) and (2,0)
    // both reach the third element. Nothing is checked against the length; the caller has to keep
    // the index below it.
    double* ElementAt(int column, int row) override { return Values() + (column > 0 ? column : row); }
};

class TestGroup : public nobject {
public:
    int GetTypeCode() const override { return kTypeGroup; }
};
// The same two members for whatever group is asked, so expansions can be compared with a fixed
// text.
const char* MemberText(nobject*) { return "X1 X2(-1)"; }

// The services the page tests register whole.
DataTextAccess PageTestServices() {
    DataTextAccess services;
    services.GroupMemberListText = MemberText;
    return services;
}

class SpecificationPage : public ::testing::Test {
protected:
    void SetUp() override {
        ClearError();
        services_.emplace(PageTestServices());
        gPageObject = new viewObject;
        CurrentPageAccess page;
        page.GetCurrentPage = CurrentPage;
        page.FindObject = FindInPage;
        page.MakeFreeName = FreeName;
        page_.emplace(page);
        gHaveWorkfile = true;
    }
    // The objects are deleted while the hooks are still registered, and the page object after
    // page_ has stopped handing it out.
    void TearDown() override {
        for (auto& entry : gPage) delete entry.second;
        gPage.clear();
        page_.reset();
        services_.reset();
        delete gPageObject;
        gPageObject = nullptr;
        ClearError();
    }
    std::optional<ScopedHook<RegisterDataTextAccess, GetDataTextAccess>> services_;
    std::optional<ScopedHook<RegisterCurrentPageAccess, GetCurrentPageAccess>> page_;
};

// Names are cut to 24 characters, and a leading digit gets NUM if the text is a number, an
// underscore otherwise. The flag keeps a name that is taken on the page, but log is changed in
// spite of it.
TEST_F(SpecificationPage, MakeLegalName) {
    gPage["TAKEN"] = new TestGroup;
    const struct {
        const char* text;
        bool noUniqueness;
        const char* name;
    } cases[] = {
        {"123", false, "NUM123"},
        {"1ABC", false, "_1ABC"},
        {"abcdefghijklmnopqrstuvwxyzabcd", false, "ABCDEFGHIJKLMNOPQRSTUVWX"},
        {"caf\xE9", false, "CAFE"},
        {"  gdp growth  ", false, "GDP_GROWTH"},
        {"%x", false, "_X"},
        {"\xC9t\xE9", false, "ETE"},
        {"log", true, "LOG01"},
        {"taken", false, "TAKEN01"},
        {"taken", true, "TAKEN"},
        {"a$b", false, "A$B"},
    };
    for (const auto& c : cases) {
        vstring text(c.text);
        MakeLegalName(text, c.noUniqueness);
        EXPECT_STREQ(text.c_str(), c.name) << c.text;
    }
}

// One byte in and one byte out, in a single-byte code page: 0xDF becomes a single s. Bytes that
// are no accented letter come back unchanged.
TEST(RemoveAccent, Table) {
    EXPECT_EQ(RemoveAccent(0x8A), 'S');
    EXPECT_EQ(RemoveAccent(0xC5), 'A');
    EXPECT_EQ(RemoveAccent(0xD8), 'O');
    EXPECT_EQ(RemoveAccent(0xDF), 's');
    EXPECT_EQ(RemoveAccent(0xFF), 'y');
    EXPECT_EQ(RemoveAccent(0xD7), 0xD7);  // the multiplication sign is no letter
    EXPECT_EQ(RemoveAccent('q'), 'q');
}

// An old C is removed before the new one goes in as the n-th word: C Y C X becomes Y X, and
// position 3 then gives Y X C. A position past the end appends. The result carries a blank after
// the last word.
TEST(CoefficientC, InsertAndRemove) {
    const struct {
        const char* text;
        int n;
        const char* result;
    } cases[] = {{"Y C X", 2, "Y C X "}, {"Y X", 5, "Y X C "}, {"Y X Z", 1, "C Y X Z "},
                 {"C Y C X", 3, "Y X C "}, {"", 1, "C "}, {"Y AR(1) X", 2, "Y C AR(1) X "}};
    for (const auto& c : cases) {
        vstring text(c.text);
        InsertCoefficientC(text, c.n);
        EXPECT_STREQ(text.c_str(), c.result) << c.text << " " << c.n;
    }
    vstring list("C Y  C X CC");
    RemoveCoefficientC(list);
    EXPECT_STREQ(list.c_str(), "Y X CC ");
    vstring empty;
    RemoveCoefficientC(empty);
    EXPECT_TRUE(empty.IsEmpty());
}

TEST(BraceLists, BothWays) {
    command list;
    // Moved off the start so that the check for 0 below proves that AssignBraceList rewinds the
    // list.
    list.SetCursor(3);
    AssignBraceList(list, vstring("{a, b, c}"));
    EXPECT_STREQ(list.c_str(), "a b c");
    EXPECT_EQ(list.Cursor(), 0);
    AssignBraceList(list, vstring("x,y"));
    EXPECT_STREQ(list.c_str(), "x y");

    // Blanks and commas inside parentheses or quotes do not split a word, so b(1, 2) stays one
    // item.
    command words("a  b(1, 2) \"q r\"");
    ToBraceList(words);
    EXPECT_STREQ(words.c_str(), "{a, b(1, 2), \"q r\"}");
    command none;
    ToBraceList(none);
    EXPECT_STREQ(none.c_str(), "{}");
}

// The last value of a chain goes to all its names, and a comma outside parentheses ends the chain.
// In x,y=1 the x has no sign of its own and stays as it is.
TEST(ExpandChainedAssignments, Cases) {
    EXPECT_STREQ(ExpandChainedAssignments(vstring("c(1)=c(2)=0,c(3)=1")).c_str(), "c(1)=0,c(2)=0,c(3)=1");
    EXPECT_STREQ(ExpandChainedAssignments(vstring("a = b = c = 2")).c_str(), "a = 2, b = 2, c = 2");
    EXPECT_STREQ(ExpandChainedAssignments(vstring("x,y=1")).c_str(), "x,y=1");
    EXPECT_STREQ(ExpandChainedAssignments(vstring("")).c_str(), "");
}

TEST_F(SpecificationPage, ExpandGroupNames) {
    gPage["G"] = new TestGroup;
    EXPECT_STREQ(ExpandGroupNames(vstring("Y C G")).c_str(), "Y C X1 X2(-1) ");
    // The page really holds an object called G?, yet the word stays, since a word with a wildcard
    // is not expanded.
    gPage["G?"] = new TestGroup;
    EXPECT_STREQ(ExpandGroupNames(vstring("G? Z")).c_str(), "G? Z ");
}

// A list is classified by its ARMA words; an assigned formula needs the
// formula compiler, which does not exist, and fails with nothing set.
TEST_F(SpecificationPage, ClassifySpecification) {
    const struct {
        const char* text;
        bool ok;
        int linear;
        int arma;
    } cases[] = {{"Y C AR(1) SMA(4)", true, 1, 3}, {"y c x ma(2)", true, 1, 2}, {"Y C X", true, 1, 0},
                 {"y = c(1) + x^c(2)", false, -1, -1}, {"Y = C(1) + [AR(1)=C(2)]", false, -1, -1},
                 {"Y = ((X", false, -1, -1}};
    for (const auto& c : cases) {
        ClearError();
        // Neither result can be -1 on success, so finding it afterwards proves that a failed call
        // left both untouched.
        int linear = -1;
        int arma = -1;
        EXPECT_EQ(ClassifySpecification(c.text, &linear, &arma), c.ok) << c.text;
        EXPECT_EQ(linear, c.linear) << c.text;
        EXPECT_EQ(arma, c.arma) << c.text;
        EXPECT_EQ(ErrorCode(), c.ok ? 0 : kErrorInternal) << c.text;
    }
    ClearError();
}

TEST_F(SpecificationPage, ParamSetsCoefficients) {
    auto* c = new TestCoefficients(3);
    auto* beta = new TestCoefficients(2);
    gPage["C"] = c;
    gPage["BETA"] = beta;
    // A plain number after a value is the index of another element of the same vector: 3 -2 sets
    // C(3) to -2. C(2) is not named and keeps its 0. The indices count from 1, Values() from 0.
    command statement("param c(1) .5 3 -2 beta(2) 1e2");
    ParseParamStatement(statement);
    EXPECT_EQ(ErrorCode(), 0);
    EXPECT_EQ(c->Values()[0], 0.5);
    EXPECT_EQ(c->Values()[1], 0);
    EXPECT_EQ(c->Values()[2], -2);
    EXPECT_EQ(beta->Values()[1], 100);
}

// With two elements, both 0 and 3 are out of range and name the statement in the detail. An index
// or value that is no number, or a missing value, gives the general Param error instead.
TEST_F(SpecificationPage, ParamErrors) {
    gPage["C"] = new TestCoefficients(2);
    const struct {
        const char* text;
        int error;
        const char* detail;
    } cases[] = {{"PARAM C(3) 1", kErrorIndexOutOfRange, "in Param statement"},
                 {"PARAM C(0) 1", kErrorIndexOutOfRange, "in Param statement"},
                 {"PARAM C(X) 1", kErrorParam, ""},
                 {"PARAM C(1) abc", kErrorParam, ""},
                 {"PARAM C(1)", kErrorParam, ""},
                 {"PARAM D(1) 2", kErrorNotDefined, ""}};
    for (const auto& c : cases) {
        ClearError();
        command statement(c.text);
        ParseParamStatement(statement);
        EXPECT_EQ(ErrorCode(), c.error) << c.text;
        EXPECT_STREQ(CurrentError().detail.c_str(), c.detail) << c.text;
    }
    ClearError();
    // Set after the table, whose rows need a page. C is still in the map, so the error comes from
    // the missing page and not from the name.
    gHaveWorkfile = false;
    command statement("PARAM C(1) 2");
    ParseParamStatement(statement);
    EXPECT_EQ(ErrorCode(), kErrorNoWorkfile);
}

// A double block of n doubles from the object allocator.
struct DoubleBlock {
    // Filled with -1, which is neither NA nor 0, so an untouched element can be told from one that
    // was written.
    explicit DoubleBlock(int n) : values(static_cast<double*>(ObjectMemoryAllocate(n * sizeof(double)))) {
        for (int k = 0; k < n; ++k) values[k] = -1;
    }
    ~DoubleBlock() { ObjectMemoryFree(values); }
    double* values;
};

TEST(FillDoublesFromText, Lists) {
    ClearError();
    DoubleBlock block(3);
    // The length is read back from the allocated block itself. FillDoublesFromText is given no
    // count, so its target has to come from ObjectMemoryAllocate.
    EXPECT_EQ(DoubleBlockLength(block.values), 3);
    command list("1 2 NA");
    FillDoublesFromText(list, block.values, 0);
    // An NA in the list raises an error but does not undo the fill: the values before it stay.
    EXPECT_EQ(ErrorCode(), kErrorMissingValue);
    EXPECT_EQ(block.values[0], 1);
    EXPECT_EQ(block.values[1], 2);
    EXPECT_TRUE(IsNA(block.values[2]));

    // One value fills the whole block unless exact is set, so 5 gives three fives or a request for
    // more arguments. Any other count than three leaves NA at both ends, not the values of the row
    // before, which matters because the rows share one block.
    const struct {
        const char* text;
        int exact;
        int error;
        double first, last;
    } cases[] = {{"1 2", 0, kErrorMoreArguments, NA, NA},   {"5", 0, 0, 5, 5},        {"5", 1, kErrorMoreArguments, NA, NA},
                 {"1 2 3 4", 0, kErrorTooManyArguments, NA, NA}, {"", 0, kErrorMoreArguments, NA, NA},   {"-1 .5 2e1", 1, 0, -1, 20},
                 {"NA", 0, kErrorMissingValue, NA, NA}};
    for (const auto& c : cases) {
        ClearError();
        command text(c.text);
        FillDoublesFromText(text, block.values, c.exact);
        EXPECT_EQ(ErrorCode(), c.error) << c.text;
        // NA can carry an error code in its bits, so it is recognised with IsNA instead of by
        // equality.
        if (IsNA(c.first)) EXPECT_TRUE(IsNA(block.values[0])) << c.text;
        else EXPECT_EQ(block.values[0], c.first) << c.text;
        if (IsNA(c.last)) EXPECT_TRUE(IsNA(block.values[2])) << c.text;
        else EXPECT_EQ(block.values[2], c.last) << c.text;
    }
    ClearError();
}

// A name that exists but has the wrong type is a different error from one that does not exist. For
// G H the count of names is judged first: H is undefined, yet the error is about the number of
// arguments.
TEST_F(SpecificationPage, FillFromNamedObjects) {
    gPage["G"] = new TestGroup;
    gPage["C"] = new TestCoefficients(3);
    DoubleBlock block(3);
    const struct {
        const char* text;
        int error;
    } cases[] = {{"G", kErrorTypeMismatch}, {"C", kErrorTypeMismatch}, {"G H", kErrorOneArgument}, {"nothere", kErrorNotDefined}};
    for (const auto& c : cases) {
        ClearError();
        command text(c.text);
        FillDoublesFromText(text, block.values, 0);
        EXPECT_EQ(ErrorCode(), c.error) << c.text;
    }
    ClearError();
    // An empty name is treated as a missing argument, not as an undefined object.
    FillDoublesFromNamedObject(vstring(""), block.values, 0);
    EXPECT_EQ(ErrorCode(), kErrorMoreArguments);
    ClearError();
}

TEST(MathExprText, SymbolicExpressionsAreNotAvailableYet) {
    ClearError();
    EXPECT_STREQ(MathExprText(nullptr, 0).c_str(), "");
    EXPECT_EQ(ErrorCode(), kErrorNotAvailableYet);
    ClearError();
}

// The text is a fresh temporary: what an earlier call left in the
// temporaries does not show through.
TEST(MathExprText, GivesNoTextOfAnEarlierTemporary) {
    ClearError();
    vstring& earlier = NextTempString();
    // Puts nine characters into a temporary first, so a result that reused old text would show up
    // in the length.
    earlier = "left over";
    vstring& text = MathExprText(nullptr, 0);
    EXPECT_EQ(text.Length(), 0);
    EXPECT_EQ(ErrorCode(), kErrorNotAvailableYet);
    ClearError();
}

}  // namespace
