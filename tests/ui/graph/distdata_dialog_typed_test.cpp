// DISTDATA typed in the command window: an invalid specification shows
// its error and opens the "Distribution Plot Data" dialog again until it
// validates or is cancelled; the matrices are made from what the dialog
// gave back.
#include <string>

#include "core/objects/current_page.h"
#include "core/objects/type_codes.h"
#include "../typed_session.h"
#include "ui/graph/distribution_matrix_dialogs.h"

namespace {

TEST_F(TypedSessionTest, AnInvalidDistributionMatrixReopensTheDialog) {
    Type("wfcreate u 12");
    Type("series x");
    Type("x.fill 1.23,2.71,0.58,3.96,2.05,1.67,4.42,2.98,3.31,0.97,2.44,1.89");
    Type("group g x x");
    frontend.ClearTranscript();
    // The series' own name is refused (1914, shown); the dialog then gives
    // a name.
    frontend.Answer("STAT_DISTMATRIX", 1, {ControlInput::Text(kMatrixNameEdit, "kd")});
    EXPECT_EQ(Type("x.distdata(dtype=kernel) x"), "Matrix name cannot be the same as the original object name");
    ASSERT_EQ(frontend.Transcript().size(), 1u);
    EXPECT_EQ(frontend.Transcript()[0].TextOf(kMatrixNameEdit), "x");
    EXPECT_NE(FindPageObject("KD", kTypeMatrix), nullptr);
    // Cancel makes nothing.
    frontend.Answer("STAT_DISTMATRIX", 2);
    EXPECT_EQ(Type("x.distdata(dtype=cdf) \"\""), "Please provide a matrix name");
    EXPECT_EQ(frontend.Transcript().size(), 2u);
    EXPECT_EQ(FindPageObject("MATRIX01", kTypeMatrix), nullptr);
    // The group's dialog opens for an empty name and makes MATRIX01.
    frontend.Answer("STAT_FITMATRIX", 1, {ControlInput::Text(kMatrixNameEdit, "matrix")});
    EXPECT_EQ(Type("g.distdata(dtype=empqq) \"\""), "Please provide a matrix name");
    EXPECT_EQ(frontend.Transcript().size(), 3u);
    EXPECT_NE(FindPageObject("MATRIX01", kTypeMatrix), nullptr);
}

TEST_F(TypedSessionTest, AFailedDistributionMatrixShowsItsErrorAndAnEmptyTable) {
    Type("wfcreate u 12");
    Type("series k5 = 5");
    Type("show k5");
    frontend.ClearWindowsAndStatus();
    EXPECT_EQ(Type("k5.distdata(dtype=kernel) m2"), "Data have zero variance or automatic bandwidth cannot be computed");
    // The series' window shows the table of the failed matrix.
    ASSERT_FALSE(frontend.Windows().empty());
    const std::string shown = frontend.Windows().back().text;
    EXPECT_NE(shown.find("** Error in distribution calculation**"), std::string::npos) << shown;
    EXPECT_EQ(FindPageObject("M2", kTypeMatrix), nullptr);
}

}  // namespace
