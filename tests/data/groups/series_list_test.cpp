// Groups: covariances and correlations over data with missing values, the
// member text a saved group keeps, member checks, adding, stacking and
// sorting members.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "core/objects/option_list.h"
#include "core/text/vstring.h"
#include "data/groups/series_list.h"
#include "data/lists/list_series_access.h"
#include "data/samples/sample.h"
#include "data/series/alpha_series.h"
#include "../lists/list_test_page.h"
#include "support/memory_record.h"

namespace {

// Exercises groups of series on a small page of eight observations whose series X, Y and Z have
// gaps in different places. A test usually fills a group from a text of names and lags, then
// checks what the group computes, writes, selects or formats against values worked out from those
// same numbers. Failures are reported through an error state that lives outside the group and
// stays set until cleared, so tests that provoke several errors clear it between steps and the
// fixture clears it at the end. The cointegration tests at the bottom need no page and manage
// without the fixture.
class Groups : public ::testing::Test {
protected:
    Groups() : page_(8) {
        // X lacks observation 2, Y lacks 1, and Z lacks 3 and 7. Four rows (0, 4, 5, 6) are
        // complete, while the pair X and Y shares six, so the complete and pairwise results must
        // differ.
        page_.Series("X", {1.5, 2.25, NA, 4.0, 3.5, 6.0, 5.25, 8.0});
        page_.Series("Y", {2.0, NA, 3.5, 3.0, 5.5, 7.25, 6.0, 9.5});
        page_.Series("Z", {0.5, 1.0, 1.5, NA, 2.5, 2.0, 3.5, NA});
    }
    ~Groups() override { ClearError(); }

    ListTestPage page_;
};

// Rscript -e 'x <- c(1.5,2.25,NA,4,3.5,6,5.25,8); y <- c(2,NA,3.5,3,5.5,7.25,6,9.5);
//   z <- c(.5,1,1.5,NA,2.5,2,3.5,NA); m <- cbind(x,y,z); options(digits=17)
//   cov(m, use="complete.obs"); cor(m, use="complete.obs")
//   cov(m, use="pairwise.complete.obs"); cor(m, use="pairwise.complete.obs")'
const double kCompleteCov[3][3] = {{4.015625, 4.3177083333333330, 1.78125},
                                   {4.3177083333333330, 5.0572916666666670, 2.0520833333333335},
                                   {1.78125, 2.0520833333333335, 1.5625}};
const double kCompleteCor[3][3] = {{1.0, 0.95811519226498065, 0.71111246216905799},
                                   {0.95811519226498065, 1.0, 0.73000524336345651},
                                   {0.71111246216905799, 0.73000524336345651, 1.0}};
// Each diagonal cell uses all the values its own series has: the variance of Z,
// 1.1666666666666667, comes from six observations, not from the four complete rows.
const double kPairwiseCov[3][3] = {{5.0386904761904763, 5.739583333333333, 1.7437499999999999},
                                   {5.739583333333333, 6.895833333333333, 1.75},
                                   {1.7437499999999999, 1.75, 1.1666666666666667}};
// This is not the matrix above scaled by its diagonal. That would give about 0.974 for X and Y,
// whereas 0.9325 uses variances taken over the six rows the two share.
const double kPairwiseCor[3][3] = {{1.0, 0.93254667668609381, 0.76263674980829743},
                                   {0.93254667668609381, 1.0, 0.74940281860106495},
                                   {0.76263674980829743, 0.74940281860106495, 1.0}};

void ExpectMatrix(TriangularMatrix* actual, const double (&expected)[3][3], const char* what) {
    ASSERT_NE(actual, nullptr) << what;
    // All nine cells are read, so ElementAt has to answer for (1, 0) as well as (0, 1).
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) EXPECT_NEAR(*actual->ElementAt(i, j), expected[i][j], 1e-14) << what << i << j;
    // The helper takes ownership of the matrix, which lets callers pass a freshly computed one
    // straight in. A null result has already left the function at the ASSERT.
    delete actual;
}

TEST_F(Groups, CovariancesAndCorrelationsAgreeWithR) {
    series_list group;
    group.AddItems("X Y Z", false, false, kItemExpressions, false, nullptr);
    ExpectMatrix(group.GetCovarianceMatrix(nullptr, false), kCompleteCov, "complete cov");
    // Kept in a unique_ptr instead of being passed to ExpectMatrix, because it must outlive the
    // call that derives the correlations from it.
    std::unique_ptr<TriangularMatrix> covariance(group.GetCovarianceMatrix(nullptr, false));
    ExpectMatrix(series_list::CorrelationFromCovariance(*covariance), kCompleteCor, "complete cor");
    ExpectMatrix(group.GetPairwiseCovariance(nullptr, false), kPairwiseCov, "pairwise cov");
    ExpectMatrix(group.GetPairwiseCorrelation(nullptr), kPairwiseCor, "pairwise cor");
}

TEST_F(Groups, TooFewObservationsGiveMissingCovariances) {
    series_list group;
    group.AddItems("X Y", false, false, kItemExpressions, false, nullptr);
    sample one(page_.Page(), -1, nullptr);
    // Leaves observation 0 alone, where X and Y both have values, so the result depends on the
    // divisor and not on a gap.
    one.SetRange(0, 0);
    // With false the divisor is n - 1, here 0, which gives NA. With true it is n, here 1, and the
    // covariance of a single point is 0.
    std::unique_ptr<TriangularMatrix> divisorN1(group.GetCovarianceMatrix(&one, false));
    EXPECT_TRUE(IsNA(*divisorN1->ElementAt(0, 1)));
    std::unique_ptr<TriangularMatrix> divisorN(group.GetCovarianceMatrix(&one, true));
    EXPECT_EQ(*divisorN->ElementAt(0, 1), 0.0);
}

TEST_F(Groups, MemberTextKeepsEveryMemberWithParenthesesAroundBlanks) {
    series_list group;
    group.AddItems("X Y(-1) X X(-1)", false, true, kItemExpressions, false, nullptr);
    // This member's text contains blanks, which also separate members in the list. The parentheses
    // in the output keep it together as one item.
    group.AddMember(page_.Store().Find("Z"), 0, false, -1, true, "Z + 1");
    EXPECT_EQ(group.GetMemberListText(true, false), "X Y(-1) X X(-1) (Z + 1) ");
    // The second flag drops the repeated X but keeps X(-1), since a different lag makes a
    // different member.
    EXPECT_EQ(group.GetMemberListText(true, true), "X Y(-1) X(-1) (Z + 1) ");
}

// What the expansion of group names in specification text puts in a
// group's place: every member, no trailing blank; nothing for a series.
TEST_F(Groups, MemberListTextForSpecifications) {
    series_list group;
    group.AddItems("X Y(-1) X", false, true, kItemExpressions, false, nullptr);
    group.AddMember(page_.Store().Find("Z"), 0, false, -1, true, "Z + 1");
    EXPECT_STREQ(GroupMemberListText(&group), "X Y(-1) X (Z + 1)");
    series_list empty;
    EXPECT_STREQ(GroupMemberListText(&empty), "");
    // A null pointer tells an object that is not a group apart from an empty group, which yields
    // an empty text.
    EXPECT_EQ(GroupMemberListText(page_.Store().Find("Z")), nullptr);
}

TEST_F(Groups, TheRecordKeepsEveryMember) {
    MemoryRecord record;
    // A member text far beyond the largest scratch buffer (786432 bytes);
    // members past the 32000th still append in order.
    series* wide = page_.Series("ABCDEFGHIJKLMNOPQRSTUVWX");
    // The name has 24 letters, so with its separating blank a member takes at least 25 characters,
    // and 33000 * 25 = 825000 already exceeds the buffer size before lags are counted.
    const int members = 33000;
    series_list group(30);
    // The lag repeats the index with its sign turned, so a member read back out of place would
    // show a wrong lag.
    for (int i = 0; i < members; ++i) group.AddMember(wide, -i, false, -1, true, nullptr);
    group.AddItems("Y Z(2)", false, true, kItemExpressions, false, nullptr);
    EXPECT_GT(group.GetMemberListText(true, false).size(), 786432u);
    const int written = group.Write(record.Sink(), nullptr);
    EXPECT_EQ(record.Type(), kRecordGroup);
    EXPECT_EQ(written, static_cast<int>(record.Bytes().size()));
    // ReadRecord hands back a new group that the caller owns, or null on failure.
    std::unique_ptr<series_list> back(series_list::ReadRecord(record.Cursor()));
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->Count(), members + 2);
    // The last wide member has index 32999 and lag -32999. Y and Z(2) follow at 33000 and 33001.
    EXPECT_EQ(back->GetMemberLag(members - 1), -(members - 1));
    EXPECT_EQ(back->Entry(members + 1).writtenText, "Z(2)");
    // The group read back refers to the series on the page itself, not to a copy of it.
    EXPECT_EQ(back->GetMember(members), page_.Store().Find("Y"));
    // A record cut short is an error, not a smaller group.
    record.Bytes().resize(record.Bytes().size() / 2);
    EXPECT_EQ(series_list::ReadRecord(record.Cursor()), nullptr);
    EXPECT_EQ(ErrorCode(), kErrorUnexpectedEnd);
}

TEST_F(Groups, IndexChecksAndNumericMembers) {
    series_list group;
    group.AddItems("X Y", false, false, kItemExpressions, false, nullptr);
    // The group gets a name so that the error text below can call it "group G".
    group.StoreUnderName("G", false, false, nullptr);
    EXPECT_TRUE(group.CheckIndex(1, 7, true));
    EXPECT_FALSE(group.CheckIndex(2, 5, true));
    EXPECT_EQ(ErrorCode(), kErrorNotValidIndex);
    // Indices are checked from zero, member first, but reported from one, observation first:
    // member 2 at observation 5 becomes (6,3).
    EXPECT_STREQ(CurrentError().subject.c_str(), "(6,3)");
    EXPECT_STREQ(CurrentError().detail.c_str(), "group G");
    ClearError();
    EXPECT_EQ(group.RequireNumericSeries(true, true), 1);
    auto* text = new seriesAlpha(seriesAlpha::OfKind{}, kSeriesStored);
    text->StoreUnderName("NAMES", false, false, nullptr);
    group.AddMember(text, 0, false, -1, false, nullptr);
    // The text series added as the third member turns the answer to 0, and the error detail names
    // it.
    EXPECT_EQ(group.RequireNumericSeries(true, true), 0);
    EXPECT_EQ(ErrorCode(), kErrorAlphaInSpecification);
    EXPECT_STREQ(CurrentError().detail.c_str(), "- NAMES\r\n\r\n@EXPAND can convert to catagorical dummies");
    ClearError();
    group.RemoveMember(2);
    // The group is a local variable, so it has to leave the workfile before it goes out of scope.
    group.RemoveFromWorkfile();
}

TEST_F(Groups, AddSeriesNameRefusesOtherTypesAndMembersAlreadyThere) {
    series_list group;
    group.AddSeriesName("X", true);
    EXPECT_EQ(group.Count(), 1);
    group.AddSeriesName("X", true);
    EXPECT_EQ(ErrorCode(), kErrorSameDestination);
    ClearError();
    // The page already holds C as an object of another type, so the name cannot be used for a
    // series.
    group.AddSeriesName("C", false);
    EXPECT_EQ(ErrorCode(), kErrorWrongTypeExists);
    ClearError();
    group.AddSeriesName("FRESH", false);
    // The count is 2, X and FRESH, which also shows that neither the repeated X nor C was added.
    // An unknown name creates the series on the page.
    EXPECT_EQ(group.Count(), 2);
    EXPECT_NE(page_.Store().Find("FRESH"), nullptr);
}

TEST_F(Groups, StackValuesAndRedefine) {
    series_list group;
    group.AddItems("X Z", false, false, kItemExpressions, false, nullptr);
    sample first(page_.Page(), -1, nullptr);
    // Observations 1 to 3 give 2.25, NA, 4 for X and 1, 1.5, NA for Z. Missing values are left
    // out, so the stack is 2.25, 4, 1, 1.5 with two values from each member.
    first.SetRange(1, 3);
    std::vector<int> counts;
    std::vector<std::string> names;
    std::unique_ptr<Vector> stacked(group.StackValues(first, false, &counts, &names));
    ASSERT_NE(stacked, nullptr);
    EXPECT_EQ(counts, (std::vector<int>{2, 2}));
    EXPECT_EQ(names, (std::vector<std::string>{"X", "Z"}));
    EXPECT_EQ(*stacked->ElementAt(0, 1), 4.0);
    EXPECT_EQ(*stacked->ElementAt(0, 3), 1.5);
    group.Redefine("Y X(-1)");
    EXPECT_EQ(group.GetMemberListText(true, false), "Y X(-1) ");
    // The counts and names are optional outputs; null skips them.
    std::unique_ptr<Vector> none(group.StackValues(sample(page_.Page(), -1, nullptr), false, nullptr, nullptr));
    EXPECT_NE(none, nullptr);
    sample empty(page_.Page(), -1, nullptr);
    empty.SetNone(0);
    empty.UpdateBounds();
    // A sample without observations gives null and an error, not an empty vector.
    EXPECT_EQ(group.StackValues(empty, false, nullptr, nullptr), nullptr);
    EXPECT_EQ(ErrorCode(), kErrorInsufficientObservations);
}

TEST_F(Groups, LaggedMembersBecomeShiftedCopies) {
    series_list group;
    group.AddItems("X(-1) Y", false, false, kItemExpressions, false, nullptr);
    // With true, the copying constructor replaces a lagged member by a new series whose values are
    // already shifted, so its lag becomes 0 while its written text still says X(-1).
    series_list converted(group, true);
    ASSERT_EQ(converted.Count(), 2);
    EXPECT_EQ(converted.GetMemberLag(0), 0);
    EXPECT_EQ(converted.Entry(0).writtenText, "X(-1)");
    auto* copy = static_cast<series*>(converted.GetMember(0));
    EXPECT_NE(copy, page_.Store().Find("X"));
    // Observation 2 of the copy is observation 1 of X, 2.25. Observation 0 has no predecessor and
    // is missing.
    EXPECT_EQ(copy->Value(2), 2.25);
    EXPECT_TRUE(IsNA(copy->Value(0)));
}

TEST_F(Groups, SelectMembersByPatterns) {
    new seriesAlpha(4, "XNAME", 1, 1);  // the page owns it
    series_list group;
    group.AddItems("X Y Z XNAME", false, false, kItemExpressions, false, nullptr);
    struct Case {
        // One byte per member, in the order X, Y, Z, XNAME. Exclude patterns are taken off what
        // the include patterns match, so "*" without "Y Z" leaves X and XNAME. Mode 1 adds to the
        // bytes already set, which is why Y survives in that row. Mode 2 clears matching members
        // from the selection.
        std::vector<unsigned char> before;
        const char* include;
        const char* exclude;
        bool textOption;
        int mode;
        std::vector<unsigned char> after;
    };
    const Case cases[] = {
        {{0, 0, 0, 0}, "X*", "", true, 0, {1, 0, 0, 1}},
        {{0, 0, 0, 0}, "X*", "", false, 0, {1, 0, 0, 0}},  // the text member keeps its byte
        {{0, 0, 0, 0}, "*", "Y Z", true, 0, {1, 0, 0, 1}},
        {{0, 1, 0, 0}, "Z", "", true, 1, {0, 1, 1, 0}},
        {{1, 1, 1, 1}, "", "X*", true, 2, {0, 1, 1, 0}},
    };
    for (const Case& row : cases) {
        // SelectMembers changes the selection in place, so each row works on a copy.
        std::vector<unsigned char> selection = row.before;
        group.SelectMembers(&selection, row.include, row.exclude, true, row.textOption, false, 0, 0, row.mode);
        EXPECT_EQ(selection, row.after) << row.include << " / " << row.exclude;
    }
}

TEST_F(Groups, MemberFormatsStartFromTheSeriesOwn) {
    auto* x = static_cast<series*>(page_.Store().Find("X"));
    x->cellFormat.width = 77;
    x->cellFormat.viewField = 5;
    series_list group;
    group.AddItems("X Y", false, false, kItemExpressions, false, nullptr);
    CellFormat& format = group.GetElementFormat(0);
    EXPECT_EQ(format.width, 77);
    // The width comes from the series, but the view settings do not: the 5 set on X is not carried
    // into the group's copy.
    EXPECT_EQ(format.viewField, -1);
    EXPECT_EQ(format.viewByte, 2);
    // The reference leads into the format stored by the group, so writing through it lasts for the
    // next call and leaves X alone.
    format.width = 50;  // the group's own copy
    EXPECT_EQ(x->cellFormat.width, 77);
    EXPECT_EQ(group.GetElementFormat(0).width, 50);
    // Index 2 lies past the two members and yields the format of the group as a whole.
    EXPECT_EQ(&group.GetElementFormat(2), &group.cellFormat);
}

// A column follows its series' format words until the group sets its own:
// a series reformatted after the group first showed it shows the new
// format, a column the group formatted keeps the group's word.
TEST_F(Groups, MemberFormatWordsFollowTheSeriesUntilTheGroupSetsThem) {
    auto* x = static_cast<series*>(page_.Store().Find("X"));
    auto* y = static_cast<series*>(page_.Store().Find("Y"));
    series_list group;
    group.AddItems("X Y", false, false, kItemExpressions, false, nullptr);
    // This first call sets up the column while series and group still agree. The later checks
    // depend on X changing after this point.
    const uint16_t before = group.GetElementFormat(0).part0.word;
    EXPECT_EQ(before, x->cellFormat.part0.word);
    group.GetElementFormat(1).part0.word = DisplayFormat::kModeFixed | 3;  // the group's own
    group.GetElementFormat(0).width = 150;  // a width of the group's leaves the words following
    x->cellFormat.part0.word = DisplayFormat::kDefaultDate;
    // Y changes too, so the unchanged word of column 1 below shows that the group's own setting
    // wins over a newer one in the series.
    y->cellFormat.part0.word = DisplayFormat::kModeFixed | 1;
    EXPECT_EQ(group.GetElementFormat(0).part0.word, DisplayFormat::kDefaultDate);
    EXPECT_EQ(group.GetElementFormat(0).width, 150);
    EXPECT_EQ(group.GetElementFormat(1).part0.word, DisplayFormat::kModeFixed | 3);
    // Following goes on after a second change of the series, and a copy of
    // the group keeps the same state.
    x->cellFormat.part0.word = DisplayFormat::kModeFixed | 2;
    series_list copy;
    copy.CopyMembers(group);
    EXPECT_EQ(group.GetElementFormat(0).part0.word, DisplayFormat::kModeFixed | 2);
    // The copy has to show the current word of X for column 0 and the group's own word for column
    // 1.
    EXPECT_EQ(copy.GetElementFormat(0).part0.word, DisplayFormat::kModeFixed | 2);
    EXPECT_EQ(copy.GetElementFormat(1).part0.word, DisplayFormat::kModeFixed | 3);
}

TEST_F(Groups, SortMembersByName) {
    series_list group;
    group.AddItems("Z X Y", false, false, kItemExpressions, false, nullptr);
    std::vector<int> order;
    EXPECT_TRUE(group.SortMembers(&order, -1));
    // Entry k holds the old index of the member that sorts to place k: X was at 1, Y at 2 and Z at
    // 0.
    EXPECT_EQ(order, (std::vector<int>{1, 2, 0}));
}

}  // namespace

namespace {

TEST_F(Groups, ANamedGroupFollowsItsMembersThroughDeletionAndRecreation) {
    auto* group = new series_list;
    group->AddItems("X Y(-1)", false, false, kItemExpressions, false, nullptr);
    ASSERT_EQ(group->Rename("G", 1, 1), 1);
    // A named group tracks the series it is built from. X and Y(-1) make two sources, and the lag
    // does not add another.
    ASSERT_NE(group->GetDependency(), nullptr);
    EXPECT_EQ(group->SourceCount(), 2);

    // The deleted series leaves no member pointing at it.
    delete page_.Store().Find("Y");
    ASSERT_FALSE(ErrorPending());
    // A placeholder fills the slot so that the index of the member stays valid. The written text
    // is kept, so the slot still says which series and lag belong there.
    EXPECT_EQ(group->Entry(1).object, ListPlaceholderSeries());
    EXPECT_EQ(group->Entry(1).writtenText, "Y(-1)");

    // A new Y takes its place in the group, lag and all.
    series* again = page_.Series("Y", {10, 20, 30});
    ASSERT_FALSE(ErrorPending());
    EXPECT_EQ(group->Entry(1).object, again);
    EXPECT_EQ(group->Entry(1).shift, -1);
    ASSERT_NE(group->ElementAt(1, 2), nullptr);
    // The lag of -1 applies to the new values: observation 2 of the member is observation 1 of the
    // new Y, 20.
    EXPECT_EQ(*group->ElementAt(1, 2), 20.0);
    // Still two sources, so the link to the new Y replaced the old one and did not pile up beside
    // it.
    EXPECT_EQ(group->SourceCount(), 2);
}

TEST_F(Groups, RedefinitionKeepsTheTableViewRowsOfMembersThatStay) {
    series_list group;
    group.AddItems("X Z", false, false, kItemExpressions, false, nullptr);
    group.GetReportSpecOrDefault().yearsPerRow = 3;
    group.SetMemberRowLabel("Level of X", 0, 0);
    group.GetMemberRowSpec(0)->firstRowFormat = 4;
    group.SetMemberHeading("", 1);
    // X moves from index 0 to index 1 and Z leaves, so the row settings have to be matched by
    // member. Matched by position, Y would inherit the label of X.
    group.Redefine("Y X");
    ASSERT_EQ(group.Count(), 2);
    ASSERT_NE(group.GetReportSpec(), nullptr);
    EXPECT_EQ(group.GetReportSpec()->yearsPerRow, 3);
    const GroupMemberRowSpec* kept = group.Entry(1).rowSpec.get();
    ASSERT_NE(kept, nullptr);
    ASSERT_TRUE(kept->firstRowLabel.has_value());
    EXPECT_EQ(*kept->firstRowLabel, "Level of X");
    EXPECT_EQ(kept->firstRowFormat, 4);
    // Y is new: default rows, no heading (Z's heading went with Z).
    const GroupMemberRowSpec* fresh = group.Entry(0).rowSpec.get();
    ASSERT_NE(fresh, nullptr);
    EXPECT_FALSE(fresh->heading.has_value());
    EXPECT_EQ(fresh->firstRowFlags, kReportRowTableDefault);

    // An index past the last member gives null and sets an error, which the fixture clears
    // afterwards.
    EXPECT_EQ(group.GetMemberRowSpec(2), nullptr);
    EXPECT_EQ(ErrorCode(), kErrorNotValidIndex);
}

TEST_F(Groups, KeptMembersOutliveTheGroupAndTakeFileTimes) {
    series_list group;
    group.AddNewSeries(2);
    ASSERT_EQ(group.Count(), 2);
    nobject* kept = group.GetMember(0);
    // Series made by AddNewSeries start out marked for automatic deletion. KeepMember lifts the
    // mark from one of them and leaves the other as it was.
    EXPECT_TRUE(kept->IsAutoDelete());
    group.KeepMember(0);
    EXPECT_FALSE(kept->IsAutoDelete());
    EXPECT_TRUE(group.GetMember(1)->IsAutoDelete());

    const uint32_t saved = 1700000000;  // 14 November 2023
    group.SetMembersModificationTime(saved);
    EXPECT_EQ(group.GetMember(1)->GetModificationStamp().time, saved);
    // The test takes a reference of its own so that the object can still be used after the group
    // lets go of its members.
    kept->TakeReference();
    group.ReleaseMembers();
    // A count of 0 shows that the group gave up its reference. The test is then the last holder
    // and has to delete the object.
    EXPECT_EQ(kept->DropReference(), 0);
    delete kept;
}

}  // namespace

// The cointegration view's settings in the group's flag bytes: the lag end
// of a test that names none follows the kept byte, or the sample's size.
TEST(GroupCointegrationSettings, DefaultLagsAndKeptOptions) {
    series_list group;
    // The pairs 60 and 61, and 100 and 101, sit on either side of the sizes where the default lag
    // end rises from 1 to 2 and then to 4.
    const struct {
        int observations;
        const char* lags;
    } bySample[] = {{53, "1 1"}, {60, "1 1"}, {61, "1 2"}, {100, "1 2"}, {101, "1 4"}};
    for (const auto& row : bySample) EXPECT_EQ(group.GetDefaultCointLags(row.observations), row.lags) << row.observations;

    // Byte 3 holds the lag end plus one, so 0 can mean that none is kept: "0 0" stores 1 and "1
    // 24" stores 25. An end of 25 or an unreadable one stores 0, and the default for the sample
    // size applies again. The 0 expected after the row with 25 also shows that an old value is
    // cleared.
    const struct {
        const char* command;
        int byte3;
        const char* lags;
    } kept[] = {{"1 3", 4, "1 3"}, {"0 0", 1, "0 0"}, {"1 24", 25, "1 24"}, {"1 25", 0, "1 1"}, {"1 x", 0, "1 1"}};
    for (const auto& row : kept) {
        SCOPED_TRACE(row.command);
        // Set again for each row, or the 18 left by the previous row would hide a call that stored
        // nothing. The byte holds the case as its remainder by 7: 17 is 2 * 7 + 3, and storing
        // case 4 makes it 18.
        group.SetFlagByte(2, 14 + 3);
        group.StoreCointOptions(4, row.command);
        EXPECT_EQ(group.GetFlagByte(2), 14 + 4);  // the multiple of 7 above the case stays
        EXPECT_EQ(group.GetDefaultCointTrend(), 4);
        EXPECT_EQ(group.GetFlagByte(3), row.byte3);
        // With 53 observations the default would be "1 1", so the first three rows show that a
        // kept lag end takes precedence over the sample size.
        EXPECT_EQ(group.GetDefaultCointLags(53), row.lags);
    }
}

TEST(GroupCointegrationSettings, AGroupWithoutMembersHasTooFewObservations) {
    // No fixture clears the error state here, so the test does it both before and after itself.
    ClearError();
    series_list group;
    EXPECT_EQ(group.ShowCointegration(OptionList(), vstring()), nullptr);
    EXPECT_EQ(ErrorCode(), kErrorInsufficientObservations);
    ClearError();
}
