// Button bars: the controls a list of ids and its captions make, the
// descriptors' bars against their caption entries, and the two combos.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/objects/class_info.h"
#include "core/objects/text_object.h"
#include "core/text/current_error.h"
#include "data/series/series.h"
#include "output/table/dense_table.h"
#include "ui/kit/button_bar.h"
#include "ui/kit/shell_strings.h"
#include "ui/kit/shell_utilities.h"
#include "ui/kit/sub_window.h"
#include "ui/kit/class_descriptors.h"
#include "../ui_fixture.h"

namespace {

using uitest::KitTest;

class ButtonBarTest : public KitTest {};

std::vector<std::string> CaptionWordsOf(int entry) { return SplitCaptionWords(ShellStringEntry(entry)); }

BarMetrics Metrics() {
    BarMetrics metrics;
    metrics.lineHeight = 19;
    metrics.digitWidth = 6;
    metrics.buttonMargin = 6;
    metrics.styleFlag = 0;
    return metrics;
}

int TextWidth(const std::string& text) {
    return ScreenMetrics().TextWidth(GetObjectListFont(), text.c_str(), static_cast<int>(text.size()));
}

TEST_F(ButtonBarTest, AGapMarkMakesNoControlAndLeavesFivePixels) {
    const int items[] = {100, 3999, 101, 0};
    ButtonBar bar(items, std::string("Alphabetical Betamax Gamma"));
    const auto controls = bar.Build(nullptr, Metrics());
    ASSERT_EQ(controls.size(), 2u);
    EXPECT_EQ(controls[0]->id, 100);
    EXPECT_EQ(controls[0]->caption, "Alphabetical");
    EXPECT_EQ(controls[1]->id, 101);
    EXPECT_EQ(controls[1]->caption, "Betamax");
    EXPECT_EQ(controls[0]->rect.left, 1);
    EXPECT_EQ(controls[0]->rect.Width(), 6 + TextWidth("Alphabetical"));
    EXPECT_EQ(controls[1]->rect.left, controls[0]->rect.right + 5);
    EXPECT_EQ(controls[0]->rect.top, 3);
    EXPECT_EQ(controls[0]->rect.bottom, 20);
}

TEST_F(ButtonBarTest, AShortCaptionIsStillFourDigitWidthsWide) {
    const int items[] = {229, 472, 0};
    ButtonBar bar(items, std::string("A BB"));
    const auto controls = bar.Build(nullptr, Metrics());
    ASSERT_EQ(controls.size(), 2u);
    EXPECT_EQ(controls[0]->rect.Width(), 24);
    EXPECT_EQ(controls[1]->rect.left, controls[0]->rect.right);
}

TEST_F(ButtonBarTest, CaptionWordsSplitOnRunsOfBlanksAndKeepQuotedWordsWhole) {
    struct Case {
        const char* text;
        std::vector<std::string> words;
    } cases[] = {
        {"View  Proc", {"View", "Proc"}},
        {"  Run Print Save  SaveAs ", {"Run", "Print", "Save", "SaveAs"}},
        {"\"Two words\" Next", {"\"Two words\"", "Next"}},
        {"", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(SplitCaptionWords(c.text), c.words) << c.text;
}

TEST_F(ButtonBarTest, EveryDescriptorBarHasOneCaptionWordPerControl) {
    MakeClassDescriptors();
    for (int kind = 0; kind < kClassDescriptorCount; ++kind) {
        const ObjectClassInfo* info = ClassDescriptor(static_cast<ClassDescriptorKind>(kind));
        ASSERT_NE(info, nullptr);
        ASSERT_NE(info->buttonBar, nullptr);
        int controls = 0;
        for (int item : info->buttonBar->Items()) controls += item != kBarGap;
        const auto words = CaptionWordsOf(info->buttonBar->CaptionStringId());
        EXPECT_EQ(static_cast<int>(words.size()), controls) << "descriptor " << kind;
    }
    for (int entry : {863, 862, 857, 870, 869, 867, 864, 852, 877}) {
        ButtonBar* bar = StandardButtonBar(entry);
        ASSERT_NE(bar, nullptr) << entry;
        int controls = 0;
        for (int item : bar->Items()) controls += item != kBarGap;
        EXPECT_EQ(static_cast<int>(CaptionWordsOf(entry).size()), controls) << "standard bar " << entry;
    }
    ReleaseClassDescriptors();
    EXPECT_EQ(ClassDescriptor(kClassSeries), nullptr);
}

// Objects return their kind's descriptor: the shell's bar, filter and
// extension beside the object's own words, and their views borrow the bar.
TEST_F(ButtonBarTest, ObjectsReturnTheirKindsDescriptor) {
    MakeClassDescriptors();
    series x("X", 1, 1, kSeriesStored);
    TextObject text(200);
    DenseTable table(2, 2, 10, 0);
    struct Case {
        const nobject* object;
        ClassDescriptorKind kind;
        int filter;
        const char* extension;
        int captions;
        bool words;
    } cases[] = {
        {&x, kClassSeries, 802, ".db", 851, true},
        {&text, kClassText, 809, ".txt", 865, true},
        {&table, kClassTable, 811, ".dbt", 856, false},
    };
    for (const Case& c : cases) {
        const ObjectClassInfo* info = c.object->GetClassInfo();
        ASSERT_EQ(info, ClassDescriptor(c.kind)) << c.kind;
        ASSERT_NE(info->buttonBar, nullptr) << c.kind;
        EXPECT_EQ(info->buttonBar->CaptionStringId(), c.captions);
        EXPECT_EQ(info->resourceNumber, c.filter);
        EXPECT_STREQ(info->fileExtension, c.extension);
        EXPECT_EQ(info->keywords != nullptr, c.words) << c.kind;
    }
    // At exit the bars go; the objects keep their words and extension.
    ReleaseClassDescriptors();
    EXPECT_EQ(x.GetClassInfo()->buttonBar, nullptr);
    EXPECT_NE(x.GetClassInfo()->keywords, nullptr);
    EXPECT_STREQ(text.GetClassInfo()->fileExtension, ".txt");
}

TEST_F(ButtonBarTest, TheGraphBarsDoubleBlankStillGivesTwoButtons) {
    MakeClassDescriptors();
    const auto controls = ClassDescriptor(kClassGraph)->buttonBar->Build(nullptr, Metrics());
    ASSERT_GE(controls.size(), 2u);
    EXPECT_EQ(controls[0]->caption, "View");
    EXPECT_EQ(controls[1]->caption, "Proc");
    EXPECT_EQ(controls[1]->id, 1236);
    ReleaseClassDescriptors();
}

TEST_F(ButtonBarTest, AComboBetweenTwoGapsStandsAlone) {
    const int items[] = {3999, 9001, 3999, 0};
    ButtonBar bar(items, std::string("TransformXXXx"));
    const auto controls = bar.Build(nullptr, Metrics());
    ASSERT_EQ(controls.size(), 1u);
    EXPECT_EQ(controls[0]->kind, BarControl::kZoomCombo);
    EXPECT_EQ(controls[0]->id, 9001);
    EXPECT_EQ(controls[0]->rect.Height(), BarCombo::kDropDepth);
}

// A view whose transformation can be set, refusing the codes it is told to.
class FakeTransformView : public BarTransformTarget {
public:
    bool ShowsSpecification() override { return specification; }
    bool OffersTransformations() override { return transformations; }
    int TransformationCode() override { return code; }
    void SetTransformationCode(int newCode) override {
        codesSet.push_back(newCode);
        if (newCode == refused) {
            SetError(kErrorNotAvailableYet);
            return;
        }
        code = newCode;
    }
    bool specification = false;
    bool transformations = true;
    int code = 8;
    int refused = -1;
    std::vector<int> codesSet;
};

int IndexOf(const BarCombo& combo, const char* text) {
    for (size_t index = 0; index < combo.Entries().size(); ++index)
        if (combo.Entries()[index] == text) return static_cast<int>(index);
    return -1;
}

TEST_F(ButtonBarTest, PercentChangeSetsCodeThreeAndAnErrorPutsDefaultBack) {
    FakeTransformView view;
    BarTransformCombo combo(nullptr, &view);
    combo.Fill();
    EXPECT_EQ(combo.Entries().front(), "Default");
    EXPECT_EQ(combo.Selection(), 0);
    combo.OnSelectionChange(IndexOf(combo, "% Change"));
    EXPECT_EQ(view.code, 3);

    view.refused = 7;
    combo.OnSelectionChange(IndexOf(combo, "Log Dif"));
    EXPECT_EQ(combo.Selection(), IndexOf(combo, "Default"));
    EXPECT_EQ(view.codesSet.back(), 8);
    EXPECT_EQ(view.code, 8);
    EXPECT_EQ(ErrorCode(), 0) << "the error is shown";
}

TEST_F(ButtonBarTest, TheTransformListFollowsWhatTheViewOffers) {
    struct Case {
        bool specification;
        bool transformations;
        int code;
        std::vector<std::string> entries;
        int selection;
    } cases[] = {
        {false, false, 0, {"Default", "Raw Data"}, 1},
        {true, false, 127, {"Series Spec", "Default", "Raw Data"}, 0},
        {true, true, 8, {"Series Spec", "Default", "Raw Data", "Differenced", "Year Dif", "% Change", "% Chg A.R.",
                         "Year % Chg", "Log", "Log Dif"}, 1},
        {false, true, 5, {"Default", "Raw Data", "Differenced", "Year Dif", "% Change", "% Chg A.R.", "Year % Chg",
                          "Log", "Log Dif"}, 6},
    };
    for (const Case& c : cases) {
        FakeTransformView view;
        view.specification = c.specification;
        view.transformations = c.transformations;
        view.code = c.code;
        BarTransformCombo combo(nullptr, &view);
        combo.Fill();
        EXPECT_EQ(combo.Entries(), c.entries) << c.code;
        EXPECT_EQ(combo.Selection(), c.selection) << c.code;
    }
}

TEST_F(ButtonBarTest, AZoomOffTheListIsAddedAndChosen) {
    TSubWindow pane(nullptr, nullptr);
    pane.SetZoom(0.9);
    ZoomBarCombo combo(nullptr, &pane);
    combo.Fill();
    ASSERT_EQ(combo.Entries().size(), 8u);
    EXPECT_EQ(combo.Entries().back(), "90%");
    EXPECT_EQ(combo.Selection(), 7);

    pane.SetZoom(0.5);
    combo.Fill();
    EXPECT_EQ(combo.Entries().size(), 7u);
    EXPECT_EQ(combo.Entries()[combo.Selection()], "50%");
    combo.OnSelectionChange(0);
    EXPECT_DOUBLE_EQ(pane.GetZoom(), 2.0);
}

}  // namespace
