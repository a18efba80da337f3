// The spool's geometry at the fixed 96-dpi measure (9.6 pixels to a tenth
// of an inch): scales under the three width modes and their limits, WIDTH,
// layout heights with labels off and hidden members, the width clamp, zoom
// and the member limit.
#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "core/objects/option_list.h"
#include "core/text/current_error.h"
#include "output/output_front_end_access.h"
#include "output/spool/spool_object.h"

namespace {

// A member of a type with a fixed native size in pixels; counts the
// members alive so that refused insertions can be seen to delete.
class FakeView : public viewObject {
public:
    FakeView(int type, int width, int height) : type_(type), width_(width), height_(height) { ++alive; }
    ~FakeView() override { --alive; }
    int GetTypeCode() const override { return type_; }
    int GetPrintWidth() const override { return width_; }
    int GetPrintHeight() const override { return height_; }
    viewObject* MakeFrozenCopy() override { return new FakeView(type_, width_, height_); }
    static int alive;

private:
    int type_, width_, height_;
};
int FakeView::alive = 0;

OptionList Options(std::initializer_list<const char*> items) {
    OptionList options;
    for (const char* item : items) options.Add(item);
    return options;
}

class SpoolLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        ClearError();
        RegisterOutputFrontEndAccess(OutputFrontEndAccess{});
    }
    void TearDown() override { ClearError(); }
    static int Proc(SpoolViewObject& spool, const char* word, const OptionList& options, const char* arguments) {
        ClearError();
        delete spool.RunCommand(word, options, vstring(arguments));
        const int code = CurrentError().code;
        ClearError();
        return code;
    }
};

TEST_F(SpoolLayoutTest, GraphsFollowTheGraphModeAndTablesTheirLimit) {
    SpoolViewObject spool;
    ASSERT_EQ(spool.GetGraphMode(), kWidthFixed);
    // 61 average characters of 7 pixels: 427 pixels, 44.48 tenths.
    EXPECT_NEAR(spool.GetFixedGraphWidth(), 427 / 9.6, 1e-9);
    ASSERT_EQ(spool.InsertMember(new FakeView(4, 600, 300), -1, -1, false, true, nullptr), 1);
    EXPECT_NEAR(spool.GetMemberWidth(0, -1), 427, 1);
    EXPECT_EQ(Proc(spool, "GRAPHMODE", Options({"TYPE=VARIABLE"}), ""), 0);
    EXPECT_DOUBLE_EQ(spool.GetMemberScale(0, 0), 1);
    EXPECT_EQ(spool.GetMemberWidth(0, -1), 600);

    // A table 10 inches wide under the default 8-inch limit shows at 0.8;
    // its own variable scale stays 1.
    ASSERT_EQ(spool.InsertMember(new FakeView(5, 960, 100), -1, -1, false, true, nullptr), 1);
    EXPECT_EQ(Proc(spool, "TABLEMODE", Options({"TYPE=VARIABLELIMIT"}), ""), 0);
    EXPECT_EQ(spool.GetTableWidthLimit(), 80);
    EXPECT_DOUBLE_EQ(spool.GetMemberScale(1, 0), 0.8);
    EXPECT_DOUBLE_EQ(spool.GetRecord(1)->variableScale, 1);
    EXPECT_EQ(spool.GetMemberWidth(1, -1), 768);
    // A limit between the ends of its range is taken; one outside is not.
    for (double tenths : {4.9, 200.1}) {
        spool.SetWidthLimit(5, tenths, true);
        EXPECT_EQ(spool.GetTableWidthLimit(), 80) << tenths;
    }
    spool.SetWidthLimit(5, 200, true);
    EXPECT_EQ(spool.GetTableWidthLimit(), 200);
    EXPECT_DOUBLE_EQ(spool.GetMemberScale(1, 0), 1);
}

TEST_F(SpoolLayoutTest, WidthChecksTheModeAndTheLimit) {
    SpoolViewObject spool;
    ASSERT_EQ(spool.InsertMember(new FakeView(4, 480, 300), -1, -1, false, true, nullptr), 1);
    const double fixedScale = spool.GetRecord(0)->fixedScale;
    // In the fixed mode no graph width can be set, and nothing changes.
    EXPECT_EQ(Proc(spool, "WIDTH", OptionList{}, "2"), kErrorSpoolFixedWidthMode);
    EXPECT_EQ(spool.GetRecord(0)->fixedScale, fixedScale);
    EXPECT_EQ(spool.GetRecord(0)->variableScale, 1);
    EXPECT_EQ(Proc(spool, "WIDTH", OptionList{}, "0.5"), kErrorSpoolInvalidWidth);

    EXPECT_EQ(Proc(spool, "GRAPHMODE", Options({"TYPE=VARIABLELIMIT"}), ""), 0);
    EXPECT_EQ(Proc(spool, "WIDTH", Options({"OBJ=1"}), "12"), kErrorSpoolWidthAboveLimit);
    EXPECT_EQ(Proc(spool, "WIDTH", Options({"OBJ=1", "TYPE=GRAPH"}), "4"), 0);
    // (4 + 0.01) inches over the native 5 inches.
    EXPECT_DOUBLE_EQ(spool.GetRecord(0)->variableScale, 4.01 / 5);
    EXPECT_EQ(Proc(spool, "WIDTH", OptionList{}, ""), 0);
    EXPECT_DOUBLE_EQ(spool.GetRecord(0)->variableScale, 1);
}

TEST_F(SpoolLayoutTest, HiddenMembersTakeNoHeightWithLabelsOff) {
    SpoolViewObject spool;
    for (int i = 0; i < 3; ++i) ASSERT_EQ(spool.InsertMember(new FakeView(5, 100, 100), -1, -1, false, true, nullptr), 1);
    // Margins 2 tenths (19 pixels) above and below; spacing 19 pixels, half
    // of it after one member and half before the next; one pixel of border
    // room above every member but the first: 19 + 100 + 9 + 9 + 1 + 100 + 9
    // + 9 + 1 + 100 + 19.
    EXPECT_EQ(spool.LayOut(), 376);
    EXPECT_EQ(spool.GetRecord(1)->y, 128);
    spool.ShowMembers(false, 0);
    EXPECT_EQ(spool.LayOut(), 38);
    EXPECT_EQ(Proc(spool, "OPTIONS", OptionList{}, "-margins"), 0);
    EXPECT_EQ(spool.LayOut(), 0);

    // A nested spool whose members are all hidden is hidden itself.
    SpoolViewObject outer;
    ASSERT_EQ(outer.InsertMember(new FakeView(5, 100, 100), -1, -1, false, true, nullptr), 1);
    const int alone = outer.LayOut();
    auto* nested = new SpoolViewObject();
    ASSERT_EQ(nested->InsertMember(new FakeView(5, 100, 50), -1, -1, false, true, nullptr), 1);
    nested->ShowMember(0, false);
    ASSERT_EQ(outer.InsertMember(nested, -1, -1, false, true, nullptr), 1);
    EXPECT_FALSE(outer.IsMemberShown(outer.GetRecord(1), 1));
    EXPECT_EQ(outer.LayOut(), alone);
}

TEST_F(SpoolLayoutTest, WidthIsClampedAndZoomScalesLabelsAndMembers) {
    SpoolViewObject spool;
    ASSERT_EQ(Proc(spool, "TABLEMODE", Options({"TYPE=VARIABLE"}), ""), 0);
    ASSERT_EQ(spool.InsertMember(new FakeView(5, 2000000000, 100), -1, -1, false, true, nullptr), 1);
    ASSERT_EQ(spool.InsertMember(new FakeView(5, 200, 100), -1, -1, false, true, nullptr), 1);
    EXPECT_EQ(spool.MeasureWidth(0, 1), 32767);
    // Heights beyond the pixel range stay at its end instead of wrapping.
    SpoolViewObject tall;
    for (int i = 0; i < 2; ++i)
        ASSERT_EQ(tall.InsertMember(new FakeView(5, 10, 2000000000), -1, -1, false, true, nullptr), 1);
    EXPECT_EQ(tall.LayOut(), std::numeric_limits<int>::max());
    EXPECT_EQ(tall.MeasureHeight(0, 1), std::numeric_limits<int>::max());

    const int line = spool.GetLineHeight();
    const double height = spool.GetMemberHeight(1, -1);
    spool.SetZoom(2);
    // Twice the points give twice the line, to the pixel the font rounds to.
    EXPECT_NEAR(spool.GetLineHeight(), 2 * line, 1);
    EXPECT_EQ(spool.GetMemberHeight(1, -1), 2 * height);
}

TEST_F(SpoolLayoutTest, OneSpoolHoldsAtMostTheMemberLimit) {
    SpoolViewObject spool;
    const int before = FakeView::alive;
    for (int i = 0; i < kSpoolMemberLimit; ++i)
        ASSERT_EQ(spool.InsertMember(new FakeView(5, 10, 10), -1, -1, false, true, nullptr), 1) << i;
    EXPECT_STREQ(spool.GetMember(kSpoolMemberLimit - 1)->GetNameChars(), "UNTITLED65000");
    EXPECT_EQ(spool.InsertMember(new FakeView(5, 10, 10), -1, -1, false, true, nullptr), 0);
    EXPECT_EQ(CurrentError().code, kErrorSpoolFull);
    ClearError();
    // A refused or misplaced member is deleted.
    EXPECT_EQ(FakeView::alive, before + kSpoolMemberLimit);
    SpoolViewObject small;
    EXPECT_EQ(small.InsertMember(new FakeView(5, 10, 10), 2, -1, false, true, nullptr), 0);
    EXPECT_EQ(FakeView::alive, before + kSpoolMemberLimit);
}

}  // namespace
