// Object lists: the name collation, sorted insertion and search, type rules
// of lookups, removal and deletion, name texts and free names.
#include "core/lists/object_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/text/command.h"
#include "object_fixtures.h"

namespace {

using fixtures::PageTest;
using fixtures::Valued;

// These tests fill object lists and check what lookup, removal and listing return.
// CompareObjectNames sets the order that sorted lists keep, so it is tested first and later
// supplies the expected order for the large list. An objectList built with true as its second
// argument is sorted by name, while one built with false keeps the order of insertion. Lists hold
// pointers, so most objects here are locals that the test itself keeps alive. Lookups such as
// FindByName return the address of a slot, which must be dereferenced to reach the object.
TEST(ObjectNameCollationTest, UnderscoreSortsAfterDigitsAndDollarAndBeforeLetters) {
    struct Case {
        const char* smaller;
        const char* larger;
    };
    // A plain byte comparison would put the underscore after the capital letters, so "A_1" before
    // "AB" is the pair that needs the special rule. "A" before "AB" shows that a prefix sorts
    // first.
    const Case cases[] = {{"A$", "A_"}, {"A1", "A_1"}, {"A_1", "AB"}, {"AB", "AC"}, {"A", "AB"}, {"A9", "A_"}};
    for (const Case& c : cases) {
        EXPECT_LT(CompareObjectNames(c.smaller, c.larger), 0) << c.smaller << " < " << c.larger;
        // Checked in both directions, because sorting and searching need a comparison that changes
        // sign when its arguments are swapped.
        EXPECT_GT(CompareObjectNames(c.larger, c.smaller), 0) << c.larger << " > " << c.smaller;
    }
    EXPECT_EQ(CompareObjectNames("GDP", "GDP"), 0);
}

class ObjectListTest : public PageTest {};

TEST_F(ObjectListTest, SortedListKeepsNameOrderAndRefusesEqualNames) {
    Valued ab(kTypeSeries, "AB"), a1(kTypeSeries, "A1"), aUnder(kTypeSeries, "A_1"), aDollar(kTypeSeries, "A$");
    objectList list(2, true);
    // The names arrive out of order on purpose, with AB, the last in the collation, added first.
    for (Valued* element : {&ab, &a1, &aUnder, &aDollar}) EXPECT_EQ(list.AddObject(element), 1);
    std::string order;
    for (int index = 0; index < list.Count(); ++index) order += std::string(list.At(index)->GetNameChars()) + " ";
    EXPECT_EQ(order, "A$ A1 A_1 AB ");
    // The order is A$, A1, A_1, AB, so A_1 is in slot 2. The test compares slot addresses, not
    // just the objects found.
    EXPECT_EQ(list.FindSorted("A_1"), reinterpret_cast<object**>(list.Slots()) + 2);
    EXPECT_EQ(list.FindSorted("A_2"), nullptr);

    EXPECT_EQ(list.AddObject(&ab), 1);  // the same object again: nothing added
    EXPECT_EQ(list.Count(), 4);
    // The twin is a matrix and still clashes with the series AB: in a sorted list the name
    // decides, not the type. The refusal returns 0, whereas adding the same object again returns 1
    // without a change.
    Valued twin(kTypeMatrix, "AB");
    EXPECT_EQ(list.AddObject(&twin), 0);
    EXPECT_EQ(ErrorCode(), kErrorExists);
    EXPECT_STREQ(CurrentError().subject.c_str(), "AB");
    EXPECT_EQ(list.Count(), 4);
    ClearError();
    EXPECT_EQ(list.InsertAt(&twin, 0), 0);  // no positions in a sorted list
    EXPECT_EQ(list.Count(), 4);
}

// Names made in numbers' order (S1 ... S3000) mostly land well inside a
// sorted list, the case a large list takes aside instead of moving its
// slots: lookups, refusals and removals must see those names at once, and
// the list read by position must be in name order with every name once.
TEST_F(ObjectListTest, LargeSortedListFindsRefusesAndOrdersNamesInsertedInside) {
    constexpr int kCount = 3000;
    // Declared before the list, so the objects are destroyed after it and the list does not
    // outlive what it points to.
    std::vector<std::unique_ptr<Valued>> made;
    objectList list(10, true);
    for (int k = 1; k <= kCount; ++k) {
        made.push_back(std::make_unique<Valued>(kTypeSeries, ("S" + std::to_string(k)).c_str()));
        ASSERT_EQ(list.AddObject(made.back().get()), 1) << k;
    }
    EXPECT_EQ(list.Count(), kCount);
    // The samples cover both ends and the step from three to four digits, where numeric order and
    // name order part: S1000 sorts before S999.
    for (int k : {1, 2, 999, 1000, 1001, 2999, kCount}) {
        Valued* element = made[k - 1].get();
        object** byName = list.FindByName(element->GetNameChars());
        ASSERT_NE(byName, nullptr) << k;
        EXPECT_EQ(*byName, element);
        ASSERT_NE(list.FindObject(element), nullptr) << k;
        EXPECT_EQ(*list.FindObject(element), element);
        EXPECT_EQ(list.AddObject(element), 1);  // the same object: nothing added
    }
    EXPECT_EQ(list.Count(), kCount);
    Valued twin(kTypeMatrix, "S1500");
    EXPECT_EQ(list.AddObject(&twin), 0);
    EXPECT_EQ(ErrorCode(), kErrorExists);
    ClearError();
    EXPECT_EQ(list.Count(), kCount);

    // Removed by object and by name, from the middle, before any read by
    // position.
    EXPECT_EQ(list.RemoveObject(made[1500 - 1].get()), 1);
    // Sk is held in made[k - 1]. The checks below cross over: S1500, removed as an object, is
    // looked up by name, and S2, removed by name, is looked up as an object.
    EXPECT_EQ(list.RemoveByName("S2"), 1);
    EXPECT_EQ(list.FindByName("S1500"), nullptr);
    EXPECT_EQ(list.FindObject(made[2 - 1].get()), nullptr);
    EXPECT_EQ(list.Count(), kCount - 2);

    std::vector<std::string> expected;
    for (int k = 1; k <= kCount; ++k)
        if (k != 1500 && k != 2) expected.push_back("S" + std::to_string(k));
    // The names were pushed in numeric order, where S2999 follows S300 by far. Sorting with the
    // list's own comparison gives the 2998 names in the order the list must show.
    std::sort(expected.begin(), expected.end(),
              [](const std::string& a, const std::string& b) { return CompareObjectNames(a.c_str(), b.c_str()) < 0; });
    std::vector<std::string> listed;
    for (int index = 0; index < list.Count(); ++index) listed.push_back(list.At(index)->GetNameChars());
    EXPECT_EQ(listed, expected);
    // Positions count every name, and a name added now goes to its place.
    EXPECT_EQ(list.IndexOf(made[kCount - 1].get()), static_cast<int>(std::find(expected.begin(), expected.end(),
                                                                               "S3000") - expected.begin()));
    // The name S1500 became free with the removal above, so a new object may take it.
    Valued between(kTypeSeries, "S1500");
    EXPECT_EQ(list.AddObject(&between), 1);
    object** slot = list.FindSorted("S1500");
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(*slot, &between);
    // S150 is a prefix of S1500 and no other name fits between them, so it must be the direct
    // neighbour below, with S1501 directly above.
    const int at = list.IndexOf(&between);
    EXPECT_STREQ(list.At(at - 1)->GetNameChars(), "S150");
    EXPECT_STREQ(list.At(at + 1)->GetNameChars(), "S1501");
    // The loop also passes the two objects removed earlier, so asking to remove an absent object
    // must do no harm.
    for (int k = 1; k <= kCount; ++k) list.RemoveObject(made[k - 1].get());
    // This object is declared after the list and is destroyed before it, so it has to leave the
    // list first.
    list.RemoveObject(&between);
    EXPECT_EQ(list.Count(), 0);
}

TEST_F(ObjectListTest, FindByNameFollowsTheTypeRules) {
    Valued group(kTypeGroup, "G"), vector(kTypeVector, "V"), series(kTypeSeries, "S"), scalar(kTypeScalar, "K");
    objectList list(4, true);
    for (Valued* element : {&group, &vector, &series, &scalar}) list.AddObject(element);
    struct Case {
        const char* name;
        int typeCode;
        bool found;
    };
    // Some codes stand for a family of types: kTypeAnyMatrix accepts a group and a vector but not
    // a scalar, and kTypePool accepts a series and a group but not a vector. Code 0 accepts the
    // vector without a type check, while kTypeSeries and kTypeMatrix ask for that type. A name
    // present with the wrong type counts as not found.
    const Case cases[] = {
        {"G", kTypeAnyMatrix, true}, {"V", kTypeAnyMatrix, true}, {"K", kTypeAnyMatrix, false},
        {"S", kTypePool, true},      {"G", kTypePool, true},      {"V", kTypePool, false},
        {"V", 0, true},              {"S", kTypeSeries, true},    {"S", kTypeMatrix, false},
    };
    for (const Case& c : cases) {
        ClearError();
        EXPECT_EQ(list.FindByName(c.name, c.typeCode, true) != nullptr, c.found) << c.name << " as " << c.typeCode;
        EXPECT_EQ(ErrorCode(), c.found ? 0 : 6) << c.name;
    }
    ClearError();
    // Count() is one past the last valid index. There is no name to report at that place, so the
    // error subject is the word "Object".
    EXPECT_EQ(list.ObjectAt(list.Count(), false, true), nullptr);
    EXPECT_EQ(ErrorCode(), kErrorNotDefined);
    EXPECT_STREQ(CurrentError().subject.c_str(), "Object");
}

TEST_F(ObjectListTest, FreeNamesFillTheFirstGap) {
    Valued eq1(kTypeEquation, "EQ01"), eq3(kTypeEquation, "EQ03");
    objectList list(4, true);
    list.AddObject(&eq1);
    list.AddObject(&eq3);
    vstring base("eq");
    int counter = 0;
    // EQ01 is taken and EQ02 is the first gap, so the result is EQ02 and the counter becomes 2,
    // even though EQ03 exists. The base is also changed in place, from "eq" to "EQ".
    EXPECT_STREQ(list.MakeUniqueName(base, &counter).c_str(), "EQ02");
    EXPECT_EQ(counter, 2);
    EXPECT_STREQ(base.c_str(), "EQ");
    vstring empty;
    // An empty base falls back to VAR as the stem.
    EXPECT_STREQ(list.MakeUniqueName(empty).c_str(), "VAR01");
    vstring spool("eq");
    // Unlike the call above, this returns a name already in use, the one with the highest number,
    // not a free one.
    EXPECT_STREQ(list.HighestNumberedName(spool, nullptr, false).c_str(), "EQ03");
}

TEST_F(ObjectListTest, NameTextsLeaveOutCAndResidUnlessAsked) {
    Valued c(kTypeCoef, "C"), resid(kTypeSeries, "RESID"), x(kTypeSeries, "X"), m(kTypeMatrix, "M"),
        y(kTypeSeries, "Y");
    objectList list(8, true);
    for (Valued* element : {&c, &resid, &x, &m, &y}) list.AddObject(element);
    // A space follows each name, the last one included. The matrix M appears here but drops out of
    // the next text, which lists series alone and lets RESID in.
    EXPECT_STREQ(list.ListNames(false, false).c_str(), "M X Y ");
    EXPECT_STREQ(list.ListNames(true, true).c_str(), "RESID X Y ");
    // The 1 limits the number of names, so Y is left out. RESID sorts before X but is skipped
    // without using up that limit.
    EXPECT_STREQ(list.ListNamesOfType(kTypeSeries, 1, false).c_str(), "X ");
    EXPECT_STREQ(list.ListSeriesNames(10, true, false).c_str(), "RESID X Y ");
}

TEST_F(ObjectListTest, OwningListDeletesRemovedObjectsAndPlainListsDoNot) {
    auto* owned = new Valued(kTypeSeries, "A");
    {
        PtrList<object> owning(2, true);
        owning.AddObject(owned);
        owning.AddObject(new Valued(kTypeSeries, "B"));
        // From here the pointer owned refers to a deleted object and must not be used.
        EXPECT_EQ(owning.RemoveByName("A"), 1);  // deleted with its removal
        EXPECT_EQ(owning.Count(), 1);
    }
    Valued kept(kTypeSeries, "K");
    {
        objectList plain(2, false);
        plain.AddObject(&kept);
        plain.RemoveObject(&kept);
    }
    // Reading the name after the list is gone shows that neither the removal nor the end of the
    // list touched the object.
    EXPECT_STREQ(kept.GetNameChars(), "K");
}

TEST_F(ObjectListTest, DeleteByNameRefusesProtectedObjects) {
    // The page's RESID is one of its protected objects.
    Valued* x = Named(kTypeSeries, "X");
    // This is the page's own list, where deletion also destroys the object, unlike removal from a
    // plain list.
    objectList& objects = *store_->objects;
    EXPECT_EQ(objects.DeleteByName("RESID", 0, true), 0);
    EXPECT_EQ(ErrorCode(), kErrorProtected);
    ClearError();
    // After this call x points to a deleted object. The repeated deletion below therefore goes by
    // name and fails with "not defined", an error distinct from the refusal for RESID.
    EXPECT_EQ(objects.DeleteByName("X", 0, true), 1);
    EXPECT_EQ(Find("X"), nullptr);
    (void)x;
    EXPECT_EQ(objects.DeleteByName("X", 0, true), 0);
    EXPECT_EQ(ErrorCode(), kErrorNotDefined);
}

TEST_F(ObjectListTest, AddingToThePageListMarksThePageModified) {
    store_->changed = 0;
    Named(kTypeSeries, "Z");
    EXPECT_EQ(store_->changed, 1);
    objectList other(2, false);
    Valued loose(kTypeSeries, "L");
    // The page was marked by adding Z, so the mark is cleared again before the list outside the
    // page is tried.
    store_->changed = 0;
    other.AddObject(&loose);
    EXPECT_EQ(store_->changed, 0);
}

TEST_F(ObjectListTest, SelectFromCommandMatchesEachWord) {
    Named(kTypeSeries, "GDP");
    Named(kTypeSeries, "GNP");
    Named(kTypeMatrix, "GM");
    objectList selected(4, false);
    // The question mark stands for one character, so "g?p" picks GDP and GNP, and "gm" picks GM:
    // three objects. The lower-case words match the upper-case names.
    command words("g?p gm");
    EXPECT_EQ(selected.SelectFromCommand(words, 0, false, true), 1);
    EXPECT_EQ(selected.Count(), 3);
    objectList onlySeries(4, false);
    command more("g* nothing*");
    // A word without a match makes the call return 0, but the matches of earlier words stay. "g*"
    // adds GDP and GNP, while GM fails the series type. The error quotes the word as typed.
    EXPECT_EQ(onlySeries.SelectFromCommand(more, kTypeSeries, false, true), 0);
    EXPECT_EQ(onlySeries.Count(), 2);
    EXPECT_EQ(ErrorCode(), kErrorNotDefined);
    EXPECT_STREQ(CurrentError().subject.c_str(), "nothing*");
}

TEST_F(ObjectListTest, SortByInfoOrdersByTheAttributeText) {
    Valued b(kTypeSeries, "B"), a(kTypeSeries, "A"), c(kTypeSeries, "C");
    b.SetDescription("zeta");
    a.SetDescription("Alpha");
    c.SetDescription("mu");
    objectList list(3, false);
    for (Valued* element : {&b, &a, &c}) list.AddObject(element);
    int order[3];
    // The result is a list of positions. The descriptions sort as Alpha, mu, zeta, held at
    // positions 1, 2 and 0. Sorting by object name would give 1, 0, 2, so the test tells the two
    // apart.
    ASSERT_EQ(list.SortByInfo(order, 2, 0, 0, -1), 1);
    EXPECT_EQ(order[0], 1);
    EXPECT_EQ(order[1], 2);
    EXPECT_EQ(order[2], 0);
}

// An alias: its class data's first word is the object it stands for.
class Alias : public nobject {
public:
    // The class data is sized for one pointer, which holds the target. A null target makes a
    // dangling alias.
    Alias(const char* name, object* target) : nobject(sizeof(object*)) {
        SetNameText(name);
        *static_cast<object**>(ClassData()) = target;
    }
    int GetTypeCode() const override { return kTypeAlias; }
};

TEST_F(ObjectListTest, AliasesStandForTheirTargets) {
    Valued series(kTypeSeries, "REAL");
    Alias alias("NICK", &series), orphan("VAR01", nullptr);
    objectList list(4, true);
    list.AddObject(&alias);
    list.AddObject(&orphan);
    // Lookup passes through the alias to its target, and the type rules below judge the target's
    // type: NICK is found as a series but not as a matrix.
    EXPECT_EQ(list.Lookup("NICK"), &series);
    EXPECT_NE(list.FindByName("NICK", kTypeSeries), nullptr);
    EXPECT_EQ(list.FindByName("NICK", kTypeMatrix), nullptr);
    EXPECT_EQ(list.FindByName("VAR01", kTypeSeries), nullptr);  // no target: not found
    vstring base;
    EXPECT_STREQ(list.MakeUniqueName(base).c_str(), "VAR01");  // a dangling alias's name is free
    objectList picked(2, false);
    // The matching object is added as the target, not as the alias, so the picked list holds REAL
    // itself.
    picked.AddMatching(list, "NICK");
    ASSERT_EQ(picked.Count(), 1);
    EXPECT_EQ(picked.At(0), &series);
}

TEST_F(ObjectListTest, DuplicatesAndCommonElements) {
    Valued a(kTypeSeries, "A"), b(kTypeSeries, "B"), c(kTypeSeries, "C");
    objectList list(6, false), other(2, false);
    // The second argument admits repeats, giving A, B, A, C, B. Removing duplicates keeps the
    // first of each, which leaves A, B, C with C at position 2.
    for (Valued* element : {&a, &b, &a, &c, &b}) list.AddObject(element, true);
    list.RemoveDuplicates();
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(list.At(2), &c);
    other.AddObject(&c);
    other.AddObject(&a);
    // The other list holds C, A, yet the result is A, C: the common elements keep the order of the
    // list being reduced.
    list.KeepCommon(other);
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.At(0), &a);
    EXPECT_EQ(list.At(1), &c);
}

}  // namespace
