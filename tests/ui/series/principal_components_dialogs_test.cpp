// The principal-components dialogs: the eigen dialog's three output kinds,
// the control groups each kind shows, the scaling's weight edit, no label
// or loadings-axis controls; the sheet's output list under Kendall's tau,
// its save pages for groups and matrices, and the views run through the
// scripted driver.
#include "ui/series/principal_components_dialogs.h"

#include <memory>

#include "core/objects/option_list.h"
#include "core/text/current_error.h"
#include "matrix/objects/matrix_objects.h"
#include "stats/pca/principal_components_spec.h"
#include "stats/pca/principal_components_view.h"
#include "../ui_fixture.h"

namespace uitest {
namespace {

class PrincipalComponentsDialogsTest : public KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        RegisterPrincipalComponentsDialogsWithTheKit();
    }
};

TEST_F(PrincipalComponentsDialogsTest, TheOutputKindChoosesTheControls) {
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
TEST_F(PrincipalComponentsDialogsTest, TheEigenViewRunsTheDialog) {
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

const DialogControl* Find(const ShownDialog& shown, int page, int id) {
    for (const ShownDialog::Page& p : shown.pages)
        if (p.index == page)
            for (const DialogControl& control : p.controls)
                if (control.id == id) return &control;
    return nullptr;
}

bool HasText(const ShownDialog& shown, int page, const std::string& text) {
    for (const ShownDialog::Page& p : shown.pages)
        if (p.index == page)
            for (const DialogControl& control : p.controls)
                if (control.text == text) return true;
    return false;
}

TEST_F(PrincipalComponentsDialogsTest, KendallOffersThreeOutputsAndABiplotFallsBackToTheTable) {
    OptionList options;
    options.Add("cov=taub");
    PrCompTran record(3, kPrincipalComponentsGroupView, "", &options);
    record.output = kPcaOutputBiplot;
    driver.Answer("Principal Components", kIdOk);
    ASSERT_EQ(RunPrincipalComponentsSheet(record), kIdOk);
    ASSERT_FALSE(driver.Transcript().empty());
    const DialogControl* list = Find(driver.Transcript().back(), 0, kPcaOutputList);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->items.size(), 3u);
    EXPECT_EQ(record.output, kPcaOutputTable);
}

TEST_F(PrincipalComponentsDialogsTest, TheSavePagesOfGroupsAndMatrices) {
    PrCompTran matrix(3, kPrincipalComponentsMatrixProc, "", nullptr);
    driver.Answer("Principal Components", kIdOk, {ControlInput::Text(kPcaSaveEdit, "2", 0)});
    ASSERT_EQ(RunPrincipalComponentsSheet(matrix), kIdOk);
    EXPECT_EQ(matrix.saveText, "2");
    EXPECT_TRUE(HasText(driver.Transcript().back(), 0, "&Scores matrix:"));
    EXPECT_TRUE(HasText(driver.Transcript().back(), 0, "&Number to save:"));
    // "Normalize loadings" (the default scaling) hides the sample-size box.
    const DialogControl* sampleSize = Find(driver.Transcript().back(), 0, kPcaSampleSizeCheck);
    ASSERT_NE(sampleSize, nullptr);
    EXPECT_FALSE(sampleSize->visible);

    PrCompTran group(3, kPrincipalComponentsGroupProc, "", nullptr);
    driver.Answer("Principal Components", kIdOk);
    ASSERT_EQ(RunPrincipalComponentsSheet(group), kIdOk);
    EXPECT_TRUE(HasText(driver.Transcript().back(), 0, "Scores series &names:"));
    EXPECT_EQ(Find(driver.Transcript().back(), 0, kPcaScoresMatrixEdit), nullptr);
}

// PCOMP of a matrix with nothing typed opens the sheet; the eigenvalue
// graphs chosen there come back as a graph.
TEST_F(PrincipalComponentsDialogsTest, ThePrincipalComponentsViewRunsTheSheet) {
    MakeBook("components");
    Matrix data(2, 4);
    const double values[2][4] = {{1, 2, 4, 3}, {2, 1, 5, 5}};
    for (int c = 0; c < 2; ++c)
        for (int r = 0; r < 4; ++r) *data.ElementAt(c, r) = values[c][r];
    driver.Answer("Principal Components", kIdOk, {ControlInput::Value(kPcaOutputList, kPcaOutputGraph, 0)});
    std::unique_ptr<viewObject> view(ShowPrincipalComponents(data, kPrincipalComponentsMatrixView, "", OptionList()));
    EXPECT_TRUE(view) << ErrorCode();
    driver.Answer("Principal Components", kIdCancel);
    std::unique_ptr<viewObject> none(ShowPrincipalComponents(data, kPrincipalComponentsMatrixView, "", OptionList()));
    EXPECT_FALSE(none);
    EXPECT_FALSE(ErrorPending());
}

}  // namespace
}  // namespace uitest
