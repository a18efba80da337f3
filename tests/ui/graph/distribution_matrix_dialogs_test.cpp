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

TEST_F(DistMatrixDialogsTest, TheDistributionPanelLabelsTheChosenDistributionsParameters) {
    // A theoretical density matrix shows the chosen distribution's formula
    // and a symbol beside each of its parameters; the edits it has no
    // parameter for are hidden, Weibull fixes its first parameter at 0,
    // and only distributions that are estimated iteratively show the
    // estimation options.
    struct Case {
        int distribution;
        const char* formula;
        std::vector<std::string> symbols;
        bool firstFixed, estimation;
    } cases[] = {
        {0, "EDF_DNORM", {"EDF_MU", "EDF_SIGMA"}, false, false},
        {6, "EDF_DCHISQ", {"EDF_ETA"}, false, true},
        {8, "EDF_DWEIBULL", {"EDF_M", "EDF_S", "EDF_A"}, true, true},
    };
    for (const Case& c : cases) {
        DistMatrixSpec spec;
        spec.matrixType = 5;
        spec.theory.distribution = c.distribution;
        DistMatrixDialogRecord record(spec);
        driver.ClearTranscript();
        driver.Answer("STAT_DISTMATRIX", kIdCancel);
        RunDialog("STAT_DISTMATRIX", record);
        const ShownDialog& shown = driver.Transcript().at(0);
        EXPECT_EQ(shown.TextOf(kTheoryFormulaPicture), c.formula) << c.distribution;
        for (int k = 0; k < 3; ++k) {
            const bool used = k < static_cast<int>(c.symbols.size());
            EXPECT_EQ(shown.TextOf(kTheoryParameterPicture1 + k), used ? c.symbols[static_cast<size_t>(k)] : "")
                << c.distribution << " " << k;
            EXPECT_EQ(Shown(shown, kTheoryParameterEdit1 + k).visible, used) << c.distribution << " " << k;
        }
        EXPECT_EQ(Shown(shown, kTheoryParameterEdit1).enabled, !c.firstFixed) << c.distribution;
        if (c.firstFixed) {
            EXPECT_EQ(shown.TextOf(kTheoryParameterEdit1), "0");
        }
        EXPECT_EQ(Shown(shown, kTheoryIterationsEdit).visible, c.estimation) << c.distribution;
        EXPECT_TRUE(Shown(shown, kTheoryParameterNote).visible);
    }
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
