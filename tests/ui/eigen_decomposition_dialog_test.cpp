// The eigen decomposition dialog: three output kinds, the control groups
// each kind shows, the scaling's weight edit, no label or loadings-axis
// controls, and the eigen view run through the scripted driver.
#include "ui/eigen_decomposition_dialog.h"

#include <memory>

#include "core/objects/option_list.h"
#include "core/text/current_error.h"
#include "matrix/objects/matrix_objects.h"
#include "stats/pca/principal_components_spec.h"
#include "stats/pca/principal_components_view.h"
#include "ui_fixture.h"

namespace uitest {
namespace {

class EigenDialogTest : public KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        RegisterEigenDecompositionDialogWithTheKit();
    }
};

TEST_F(EigenDialogTest, TheOutputKindChoosesTheControls) {
    PrCompTran record(3, kPrincipalComponentsEigenView, "", nullptr);
    record.output = kPcaOutputBiplot;  // not offered here: the table instead
    EigenDecompDlg dialog(&record);
    ASSERT_EQ(dialog.Initialise(), 1);
    EXPECT_EQ(dialog.Control(kPcaOutputList).items.size(), 3u);
    EXPECT_EQ(dialog.Control(kPcaOutputList).value, kPcaOutputTable);
    EXPECT_TRUE(dialog.Control(kPcaMaximumEdit).visible);
    EXPECT_FALSE(dialog.Control(kPcaScreeCheck).visible);

    ASSERT_TRUE(dialog.SelectValue(kPcaOutputList, kPcaOutputGraph));
    EXPECT_FALSE(dialog.Control(kPcaDescription).visible);
    EXPECT_TRUE(dialog.Control(kPcaScreeCheck).visible);
    EXPECT_TRUE(dialog.Control(kPcaDifferenceCheck).visible);
    EXPECT_TRUE(dialog.Control(kPcaCumulativeCheck).visible);

    ASSERT_TRUE(dialog.SelectValue(kPcaOutputList, kPcaOutputLoadings));
    EXPECT_FALSE(dialog.Control(kPcaMaximumEdit).visible);
    EXPECT_TRUE(dialog.Control(kPcaComponentsEdit).visible);
    EXPECT_FALSE(dialog.Control(kPcaWeightEdit).visible);
    ASSERT_TRUE(dialog.SelectValue(kPcaScalingCombo, 3));
    EXPECT_TRUE(dialog.Control(kPcaWeightEdit).visible) << "the user loading weight";
    // The template has no sample-size, label or loadings-axis controls.
    EXPECT_FALSE(dialog.HasControl(kPcaSampleSizeCheck));
    EXPECT_FALSE(dialog.HasControl(7066));
    EXPECT_FALSE(dialog.HasControl(7071));
}

// EIGEN with nothing typed opens the dialog: OK with N typed shows the
// table, Cancel shows nothing and sets no error.
TEST_F(EigenDialogTest, TheEigenViewRunsTheDialog) {
    TriangularMatrix sym(2);
    *sym.ElementAt(0, 0) = 2;
    *sym.ElementAt(0, 1) = 1;
    *sym.ElementAt(1, 1) = 3;
    driver.Answer("STAT_EIGDECOMP_MAIN", kIdOk, {ControlInput::Text(kPcaMaximumEdit, "1")});
    std::unique_ptr<viewObject> view(ShowEigenDecomposition(sym, "", OptionList()));
    EXPECT_TRUE(view) << ErrorCode();
    ASSERT_EQ(driver.Transcript().size(), 1u);
    driver.Answer("STAT_EIGDECOMP_MAIN", kIdCancel);
    std::unique_ptr<viewObject> none(ShowEigenDecomposition(sym, "", OptionList()));
    EXPECT_FALSE(none);
    EXPECT_FALSE(ErrorPending());
}

}  // namespace
}  // namespace uitest
