// The object filter: its dialog round trip, matching and its texts.
#include "core/objects/object_filter.h"

#include <gtest/gtest.h>

#include <cstring>

#include "core/objects/nobject.h"
#include "core/objects/type_codes.h"
#include "core/text/current_error.h"
#include "support/scoped_dialogs.h"

namespace {

// An object of a given type and name.
class Typed : public nobject {
public:
    // One class can stand for any kind of object, because the filter gets the type through the
    // virtual GetTypeCode and the name from the header.
    Typed(int type, const char* name) : type_(type) { SetNameText(name); }
    int GetTypeCode() const override { return type_; }

private:
    int type_;
};

// What the scripted dialog answers; the dialog order of the categories is
// Series, Alphas, Links, Groups, Graphs, Estimation, Matrix, Models.
ObFilterDialogData answer;
// The record as the filter filled it in, so that a test can check what the user would have seen.
ObFilterDialogData shown;
int dialogResult = 1;
// Takes its copy of the record before overwriting it with the answer. On Cancel the record goes
// back unchanged.
int RunScriptedDialog(ObjectFilterRecord& record) {
    shown = record.data;
    if (dialogResult) record.data = answer;
    return dialogResult ? kDialogOk : kDialogCancel;
}

class ObjectFilterTest : public ::testing::Test {
protected:
    void SetUp() override {
        ClearError();
        dialogs_.On<ObjectFilterRecord>("OBJ_FILTER", RunScriptedDialog);
        answer = ObFilterDialogData{};
        dialogResult = 1;
    }
    void TearDown() override { ClearError(); }
    ScopedDialogs dialogs_;
    // Taking the array by reference fixes its length at 8 and makes sizeof cover all the
    // categories, where a pointer would give only its own size.
    void Answer(const int (&categories)[8], const char* names) {
        std::memcpy(answer.categories, categories, sizeof categories);
        std::strcpy(answer.nameText, names);
        std::strcpy(answer.descriptionText, "");
    }
};

TEST_F(ObjectFilterTest, NewFilterPassesEverything) {
    ObjectFilter filter;
    Typed program(kTypeProgram, "P");
    EXPECT_TRUE(filter.PassesEverything());
    EXPECT_TRUE(filter.Matches(&program));
    EXPECT_STREQ(filter.Describe(true).c_str(), "");
    EXPECT_STREQ(filter.Caption().c_str(), "*");
    EXPECT_EQ(filter.FurtherOption(0), 1);
    EXPECT_EQ(filter.FurtherOption(4), 1);
}

TEST_F(ObjectFilterTest, SeriesAndModelsCheckedIncludeExactlyTheirTypes) {
    ObjectFilter filter;
    // Checks the first and last box, Series and Models. The name is trimmed and put in upper case,
    // so "  gdp* " becomes "GDP*", and the empty description becomes "*".
    Answer({1, 0, 0, 0, 0, 0, 0, 1}, "  gdp* ");
    // A null dialog name still reaches the handler registered as "OBJ_FILTER", so that is the
    // default.
    ASSERT_EQ(filter.Edit(nullptr, nullptr), 1);
    EXPECT_EQ(shown.categories[0], 1);  // the record showed the old state
    for (int code = 0; code < kFilterTypeCount; ++code)
        EXPECT_EQ(filter.IsTypeIncluded(code), code == kTypeSeries || code == kTypeModel) << code;
    EXPECT_STREQ(filter.NameFilter().c_str(), "GDP*");
    EXPECT_STREQ(filter.DescriptionFilter().c_str(), "*");
    Typed series(kTypeSeries, "GDP_US"), model(kTypeModel, "M1"), matrix(kTypeMatrix, "GDPM");
    EXPECT_TRUE(filter.Matches(&series));
    // Type and name must both fit: M1 is a model but fails GDP*, and GDPM fits the name but is a
    // matrix.
    EXPECT_FALSE(filter.Matches(&model));
    EXPECT_FALSE(filter.Matches(&matrix));
    EXPECT_STREQ(filter.Describe(true).c_str(), "name matches \"gdp*\" and (type=model or type=series)");
    EXPECT_STREQ(filter.Describe(false).c_str(), "name matches \"gdp*\"");
    EXPECT_STREQ(filter.Caption().c_str(), "- GDP*");
}

TEST_F(ObjectFilterTest, AllCategoriesCheckedIncludeEveryType) {
    ObjectFilter filter;
    // Starts from a filter that lets no type through, so the types found below can only come from
    // the dialog's answer.
    filter.ExcludeAll();
    Answer({1, 1, 1, 1, 1, 1, 1, 1}, "");
    ASSERT_EQ(filter.Edit("OBJ_FILTER", nullptr), 1);
    EXPECT_TRUE(filter.IsTypeIncluded(kTypeString));
    EXPECT_TRUE(filter.IsTypeIncluded(kTypeProgram));
    EXPECT_TRUE(filter.PassesEverything());
}

TEST_F(ObjectFilterTest, LaterPatternsOfTheNameFilterMatchToo) {
    ObjectFilter filter;
    // Blanks separate the patterns and one match is enough: XYZ fails a* and b* but fits x?z,
    // whatever the case of the letters.
    filter.SetNameFilter("a* b* x?z");
    EXPECT_FALSE(filter.PassesEverything());
    Typed third(kTypeSeries, "XYZ"), none(kTypeSeries, "CC");
    EXPECT_TRUE(filter.Matches(&third));
    EXPECT_FALSE(filter.Matches(&none));
}

TEST_F(ObjectFilterTest, CancelLeavesTheFilterAlone) {
    ObjectFilter filter;
    filter.SetNameFilter("Q*");
    dialogResult = 0;
    // Set although the dialog is cancelled, so that a filter which took over the answer anyway
    // would show it.
    Answer({0, 0, 0, 0, 0, 0, 0, 1}, "Z");
    EXPECT_EQ(filter.Edit(nullptr, nullptr), 0);
    EXPECT_STREQ(filter.NameFilter().c_str(), "Q*");
    EXPECT_TRUE(filter.IsTypeIncluded(kTypeSeries));
    ScopedDialogs noKit;
    EXPECT_EQ(filter.Edit(nullptr, nullptr), 0);  // no dialog kit: Cancel
}

TEST_F(ObjectFilterTest, UnterminatedDialogTextIsNotReadPastItsBuffer) {
    ObjectFilter filter;
    Answer({1, 1, 1, 1, 1, 1, 1, 1}, "");
    // Fills the buffer to its last byte and leaves no NUL. The filter has to stop at the buffer's
    // size less one, as strlen would run on into the memory behind it.
    std::memset(answer.nameText, 'A', sizeof answer.nameText);
    ASSERT_EQ(filter.Edit(nullptr, nullptr), 1);
    EXPECT_EQ(filter.NameFilter().Length(), kFilterDialogTextSize - 1);
}

}  // namespace
