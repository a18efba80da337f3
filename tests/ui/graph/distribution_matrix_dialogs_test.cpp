// The "Distribution Plot Data" dialogs through the scripted driver: the
// type shown, the groups each type shows, and the specification given
// back.
#include <string>
#include <vector>

#include "statlayers/distribution_matrices.h"
#include "ui/graph/distribution_matrix_dialogs.h"
#include "../ui_fixture.h"

namespace {

class DistMatrixDialogsTest : public uitest::KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        RegisterDistMatrixDialogsWithTheKit();
    }
    static const DialogControl& Shown(const ShownDialog& shown, int id) {
        for (const DialogControl& control : shown.pages.at(0).controls)
            if (control.id == id) return control;
        static const DialogControl none;
        return none;
    }
};

TEST_F(DistMatrixDialogsTest, TheTypeShowsItsGroupsAndTheAnswersComeBack) {
    DistMatrixSpec spec;
    DistMatrixDialogRecord record(spec);
    spec.matrixType = 11;
    driver.Answer("STAT_DISTMATRIX", kIdOk,
                  {ControlInput::Value(kMatrixTypeList, 4), ControlInput::Value(kKernelUserRadio, 1),
                   ControlInput::Text(kKernelBandwidthEdit, "0.5"), ControlInput::Text(kMatrixNameEdit, "kd")});
    ASSERT_EQ(RunDialog("STAT_DISTMATRIX", record), 1);
    const ShownDialog& shown = driver.Transcript().at(0);
    EXPECT_EQ(shown.caption, "Distribution Plot Data");
    // A theoretical quantile-quantile matrix opens on its own item, with
    // the distribution and its quantile method and no histogram controls.
    EXPECT_EQ(Shown(shown, kMatrixTypeList).value, 10);
    EXPECT_TRUE(Shown(shown, kTheoryList).visible);
    EXPECT_TRUE(Shown(shown, kQuantileQQList).visible);
    EXPECT_FALSE(Shown(shown, kHistogramWidthList).visible);
    EXPECT_FALSE(Shown(shown, kTheoryAlgorithmList).enabled);
    EXPECT_EQ(shown.TextOf(kMatrixNameEdit), "matrix01");
    EXPECT_EQ(spec.matrixType, 4);
    EXPECT_EQ(spec.kernel.kernel.userBandwidth, 1);
    EXPECT_EQ(spec.kernel.kernel.bandwidth, "0.5");
    EXPECT_EQ(spec.matrixName, "kd");

    // Cancel leaves the specification alone.
    driver.Answer("STAT_DISTMATRIX", kIdCancel, {ControlInput::Value(kMatrixTypeList, 0)});
    EXPECT_EQ(RunDialog("STAT_DISTMATRIX", record), 0);
    EXPECT_EQ(spec.matrixType, 4);
}

TEST_F(DistMatrixDialogsTest, FitDialogHandlingFollowsTheSeriesCount) {
    struct Case {
        int seriesCount;
        bool handlingEnabled;
        int handlingAfter;
    } cases[] = {{2, false, 1}, {3, true, 2}};
    for (const Case& c : cases) {
        FitMatrixSpec spec;
        spec.fitType = 1;
        spec.seriesCount = c.seriesCount;
        spec.seriesHandling = 1;
        FitMatrixDialogRecord record(spec);
        std::vector<ControlInput> inputs = {ControlInput::Text(kNeighbourSpanEdit, "0.4")};
        // A disabled list takes no choice.
        if (c.handlingEnabled) inputs.push_back(ControlInput::Value(kFitHandlingList, 2));
        driver.Answer("STAT_FITMATRIX", kIdOk, inputs);
        ASSERT_EQ(RunDialog("STAT_FITMATRIX", record), 1) << c.seriesCount;
        const ShownDialog& shown = driver.Transcript().back();
        EXPECT_EQ(Shown(shown, kFitHandlingList).enabled, c.handlingEnabled) << c.seriesCount;
        // The list shows the handling and gives the dialog's choice back.
        EXPECT_EQ(Shown(shown, kFitHandlingList).value, 1);
        EXPECT_EQ(spec.seriesHandling, c.handlingAfter);
        EXPECT_EQ(spec.neighbour.bandwidth, "0.4");
        EXPECT_TRUE(Shown(shown, kNeighbourSpanEdit).visible);
        EXPECT_FALSE(Shown(shown, kKernelList).visible);
    }
}

}  // namespace
