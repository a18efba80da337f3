// The Axis/Scale page: the custom date specification check, the question about custom labels, the label intervals a frequency offers, the overlap buttons and the axis that follows a series.
#include <gtest/gtest.h>

#include "data/samples/vsample.h"
#include "graph_sheet_fixture.h"
#include "graph/axes/scale_objects.h"
#include "ui/graph/axis_label_dialogs.h"
#include "ui/graph/scale_page.h"

namespace {

using namespace sheettest;

// A line graph of two series over a dated range of five observations.
std::unique_ptr<Graph> MakeDated(int frequency, const char* start) {
    // The graph comes with its two series already in place; the rest of this helper only adds the
    // calendar, so each test gets a new graph and can change it freely.
    std::unique_ptr<Graph> graph = MakeGraph(0x10, 2);
    GraphLayer* layer = graph->GetLayer(0);
    auto range = std::make_shared<vsample>();
    range->InitCalendar(frequency, start, 0);
    // Five observations from "1990Q1" at frequency 1 run through to 1991Q1. The label lists of
    // five texts in the tests below rely on this count, one text for each observation.
    range->SetObsCount(5);
    layer->dateRange = range;
    // The layer keeps a frequency of its own beside the calendar of the range. Both are set from
    // the same argument so that they agree.
    layer->frequency = frequency;
    return graph;
}

class ScalePageTest : public SheetTest {};

// Runs the page's exchange once with a usable specification and once with an empty one. The first
// must reach the graph's attributes, the second must be refused with a single message box.
TEST_F(ScalePageTest, ACustomDateSpecificationMustFormatTheFirstObservation) {
    struct Case {
        const char* spec;
        bool accepted;
    } cases[] = {{"YYYY", true}, {"", false}};
    for (const Case& c : cases) {
        std::unique_ptr<Graph> graph = MakeDated(1, "1990Q1");
        // The page works on a bare pointer to the graph. The graph is declared first and therefore
        // destroyed last, an order to keep in all these tests.
        auto opened = OpenPage(graph.get(), "GR_OptionScale", 0x8, 2);
        auto* page = opened->As<GrOptScalePage>();
        ASSERT_TRUE(page->dateMode);
        // Choosing entry 9 swaps the controls: the free text edit appears in place of the combo of
        // ready-made formats. The text is typed only after that.
        ASSERT_TRUE(page->SelectValue(kScaleMethodCombo, 9)) << c.spec;  // "Custom"
        EXPECT_TRUE(page->Control(kScaleCustomSpecEdit).visible);
        EXPECT_FALSE(page->Control(kScaleSubFormatCombo).visible);
        page->TypeText(kScaleCustomSpecEdit, c.spec);
        // The message box opens inside DoDataExchange, so its answer must be queued beforehand.
        // The accepted case queues none, because no box is expected there.
        if (!c.accepted) driver.Answer("MSG_ERROR", kIdOk);
        // Drops whatever opening the page has recorded, so that the size of 1 checked below counts
        // only what the exchange itself shows.
        driver.ClearTranscript();
        EXPECT_EQ(page->DoDataExchange(true), c.accepted) << c.spec;
        // Holds for the refused text too: the refusal is reported by the message box and leaves no
        // error pending for later code to trip over.
        EXPECT_FALSE(ErrorPending()) << c.spec;
        if (!c.accepted) {
            ASSERT_EQ(driver.Transcript().size(), 1u);
            EXPECT_EQ(driver.Transcript()[0].templateName, "MSG_ERROR");
        } else {
            EXPECT_STREQ(graph->GetAttributes()->dateFormat, "YYYY");
        }
    }
}

// Goes through both answers to the question. No keeps the caller's texts, so the first label is
// still "a"; Yes replaces them with labels made from the dates, so the first becomes "1990Q1".
TEST_F(ScalePageTest, ChangingTheDateFormatAsksAboutCustomLabels) {
    for (int answer : {kIdNo, kIdYes}) {
        std::unique_ptr<Graph> graph = MakeDated(1, "1990Q1");
        // The question depends on labels being there, so they are handed over before the page
        // opens; the button caption checked below already reflects them.
        graph->TakeObsLabels({"a", "b", "c", "d", "e"});
        auto opened = OpenPage(graph.get(), "GR_OptionScale", 0x8, 2);
        auto* page = opened->As<GrOptScalePage>();
        EXPECT_EQ(page->ControlText(kScaleAxisLabelsButton), "Edit custom obs labels");
        ASSERT_TRUE(page->SelectValue(kScaleMethodCombo, 1));  // "Year"
        EXPECT_EQ(ItemsOf(*page, kScaleSubFormatCombo), "YYYY|YY");
        // One answer is queued for the two exchanges that follow, since the second must succeed
        // without asking again.
        driver.Answer("MSG_QUESTION_YN", answer);
        ASSERT_TRUE(page->DoDataExchange(true));
        // Both answers leave a label list in place; Yes changes its texts and does not delete it.
        // The assertion also guards the dereference in the next check.
        ASSERT_NE(graph->GetObsLabels(), nullptr);
        EXPECT_EQ(graph->GetObsLabels()->front(), answer == kIdNo ? "a" : "1990Q1");
        // Asked once: the mark is cleared by the answer.
        EXPECT_TRUE(page->DoDataExchange(true));
    }
}

// A stored interval code has a meaning only together with the frequency: 4 shows as "Automatic
// selection" at frequency 0 but as "Custom (Step = Year)" at frequency 1. The number of entries
// offered differs as well, with 4, 5 and 6 for the three frequencies.
TEST_F(ScalePageTest, TheLabelIntervalsFollowTheFrequency) {
    struct Case {
        int frequency;
        const char* start;
        int stored;
        size_t offered;
        std::string shown;
        int storedAfter;
    } cases[] = {
        {0, "1990", 6, 4, "Automatic selection", 4},
        {0, "1990", 2, 4, "Every observation", 2},
        {1, "1990Q1", 4, 5, "Custom (Step = Year)", 4},
        {2, "1990M01", 6, 6, "Automatic selection", 6},
    };
    for (const Case& c : cases) {
        std::unique_ptr<Graph> graph = MakeDated(c.frequency, c.start);
        // Set before the page opens, because filling the combo is the step that reads the stored
        // code.
        graph->GetAttributes()->labelInterval = static_cast<uint8_t>(c.stored);
        auto opened = OpenPage(graph.get(), "GR_OptionScale", 0x8, 2);
        const TDialog& page = *opened->page;
        EXPECT_EQ(page.Control(kScaleEndpointsCombo).items.size(), c.offered) << c.start << " " << c.stored;
        EXPECT_EQ(ChosenText(page, kScaleEndpointsCombo), c.shown) << c.start << " " << c.stored;
        // No exchange is run here, so a changed value comes from opening the page alone. In the
        // first row the stored 6 does not fit frequency 0 and is rewritten to 4, the automatic
        // choice there; the other rows keep their codes.
        EXPECT_EQ(graph->GetAttributes()->labelInterval, c.storedAfter) << c.start << " " << c.stored;
    }
}

TEST_F(ScalePageTest, DualScalesShowTheOverlapButtons) {
    for (bool dual : {false, true}) {
        std::unique_ptr<Graph> graph = MakeGraph(0x10, 2);
        // Sending the second series to axis 1 while the first stays on axis 0 is what makes the
        // scales dual. With 0 both series share the left axis.
        graph->GetAttributes()->GetElement(1, 1)->requestedAxis = dual ? 1 : 0;
        auto opened = OpenPage(graph.get(), "GR_OptionScale", 0x8, 0);
        const TDialog& page = *opened->page;
        EXPECT_EQ(page.Control(kScaleOverlapRadio).visible, dual);
        EXPECT_EQ(page.Control(kScaleNoOverlapRadio).visible, dual);
        // The check box is the opposite case: it shows for a single scale and gives way to the two
        // overlap buttons once the scales are dual.
        EXPECT_EQ(page.Control(kScaleBothAxesCheck).visible, !dual);
    }
}

// Follows one choice through the page: the radio writes the axis of the series picked in the list,
// then the page turns to that axis and renames its controls to match.
TEST_F(ScalePageTest, ASeriesMovedToTheRightAxisSwitchesThePageToIt) {
    std::unique_ptr<Graph> graph = MakeGraph(0x10, 2);
    auto opened = OpenPage(graph.get(), "GR_OptionScale", 0x8, 0);
    auto* page = opened->As<GrOptScalePage>();
    ASSERT_TRUE(page->SelectValue(kScaleSeriesList, 1));
    // The bit 0x8 marks an edit made on this page; the label format test below sees it set after a
    // real change. Moving through the list must leave it clear.
    EXPECT_EQ(GraphOptionsEditState().editedGroups & 0x8, 0) << "picking a series is no edit";
    ASSERT_TRUE(page->SelectValue(kScaleRightRadio, 1));
    EXPECT_EQ(graph->GetAttributes()->GetElement(1, 0)->requestedAxis, 1);
    // Only the picked series moves. The first one keeps axis 0, which is why the graph ends up
    // with two scales.
    EXPECT_EQ(graph->GetAttributes()->GetElement(0, 0)->requestedAxis, 0);
    EXPECT_EQ(page->axis, 1);
    EXPECT_EQ(ChosenText(*page, kScaleEditAxisCombo), "Right Axis and Scale");
    // ControlText gives the raw caption, in which the ampersand is doubled, the usual way to have
    // it drawn as a character and not taken as the mark of a shortcut key.
    EXPECT_EQ(page->ControlText(kScaleTicksCaption), "Right ticks && lines");
    EXPECT_EQ(page->ControlText(kFontButton), "Right Axis Font");
    EXPECT_TRUE(page->Control(kScaleOverlapRadio).visible) << "the series now make dual scales";
}

// While the page is open the graph's scales follow the series: moving one
// to the right axis gives that axis its use and a scale of its own before
// the graph is laid out again, and the left axis keeps only the other.
TEST_F(ScalePageTest, TheScalesAreRecomputedWhileThePageIsOpen) {
    std::unique_ptr<Graph> graph = MakeGraph(0x10, 2);
    auto opened = OpenPage(graph.get(), "GR_OptionScale", 0x8, 0);
    auto* page = opened->As<GrOptScalePage>();
    // Taken by reference, so the checks after the two selections see the current counts and not
    // those from the time the page opened.
    const auto& axes = graph->GetAttributes()->axes;
    EXPECT_EQ(axes[0].useCount, 2);
    EXPECT_EQ(axes[1].useCount, 0);
    // An axis that no series uses has no scale at all, so code asking for one must be ready for
    // null.
    EXPECT_EQ(GetAxisScale(graph.get(), 1), nullptr);
    ASSERT_TRUE(page->SelectValue(kScaleSeriesList, 1));
    ASSERT_TRUE(page->SelectValue(kScaleRightRadio, 1));
    EXPECT_EQ(axes[0].useCount, 1);
    EXPECT_EQ(axes[1].useCount, 1);
    // The radio sets the requested axis; the effective one is worked out from it when the scales
    // are recomputed. Checking it here shows that the recomputation has run.
    EXPECT_EQ(graph->GetAttributes()->GetElement(1, 0)->effectiveAxis, 1);
    EXPECT_NE(GetAxisScale(graph.get(), 1), nullptr);
}

TEST_F(ScalePageTest, ValueAxisLimitsWithoutADigitAreNA) {
    std::unique_ptr<Graph> graph = MakeGraph(0x10, 2);
    auto opened = OpenPage(graph.get(), "GR_OptionScale", 0x8, 0);
    TDialog& page = *opened->page;
    // The limit edits stay disabled until the endpoints are user specified, so the selection has
    // to come before the typing.
    EXPECT_FALSE(page.Control(kScaleMaxEdit).enabled);
    ASSERT_TRUE(page.SelectValue(kScaleEndpointsCombo, 2));  // "User specified"
    ASSERT_TRUE(page.Control(kScaleMaxEdit).enabled);
    page.TypeText(kScaleMaxEdit, "12.5");
    // A text without a digit is not an error, unlike the empty date specification: the exchange
    // succeeds and the limit becomes NA, while "12.5" beside it is stored as a number.
    page.TypeText(kScaleMinEdit, "none");
    ASSERT_TRUE(page.DoDataExchange(true));
    EXPECT_EQ(graph->GetAttributes()->axes[0].upperLimit, 12.5);
    EXPECT_TRUE(IsNA(graph->GetAttributes()->axes[0].lowerLimit));
}

TEST_F(ScalePageTest, TheLabelFormatDialogWritesTheAxisFormat) {
    std::unique_ptr<Graph> graph = MakeGraph(0x10, 2);
    GraphAxisAttributes& left = graph->GetAttributes()->axes[0];
    // Starts with the separator off and the decimal comma not set, so that the dialog has to
    // change both bits, one in each direction.
    left.flags = 0x20;  // no thousands separator
    auto opened = OpenPage(graph.get(), "GR_OptionScale", 0x8, 0);
    driver.Answer("GR_LABELFORMAT", kIdOk,
                  {ControlInput::Value(kFormatUnitsCombo, 2), ControlInput::Value(kFormatDecimalsCombo, 3),
                   ControlInput::Value(kFormatThousandsCheck, 1), ControlInput::Value(kFormatCommaCheck, 1),
                   ControlInput::Text(kFormatPrefixEdit, "$")});
    ASSERT_TRUE(opened->page->Click(kScaleFormatButton));
    // The two combos share one byte: the decimals entry 3 goes into the upper four bits and the
    // units entry 2 into the lower four, which makes 50.
    EXPECT_EQ(left.unitsAndDecimals, 3 * 16 + 2) << "thousands, two places";
    // The two bits work in opposite senses: ticking the thousands box clears 0x20, ticking the
    // comma box sets 0x10. The mask leaves the other flags out of the check.
    EXPECT_EQ(left.flags & 0x70, 0x10) << "separator on, comma decimal";
    EXPECT_EQ(left.prefix, '$');
    // The format dialog marks the edit itself on OK; no exchange of the page has run at this
    // point.
    EXPECT_TRUE(GraphOptionsEditState().editedGroups & 0x8);
}

TEST_F(ScalePageTest, TheCustomLabelDialogEditsTheObservationGroupLabelsToo) {
    // Five custom labels and two observation groups (observations 1-2 and
    // 3-5): the list shows the labels, a separator and the groups with their
    // ranges; an edited group text is kept on OK with its range, and
    // "Remove Labels" takes the groups with the labels.
    std::unique_ptr<Graph> graph = MakeDated(1, "1990Q1");
    graph->TakeObsLabels({"a", "b", "c", "d", "e"});
    ObsGrpLabel groups;
    groups.labels = {"First", "Second"};
    // The ends are counted from zero and each group begins after the one before, so 1 and 4 give
    // observations 0-1 and 2-4, which the list shows as 1-2 and 3-5.
    groups.lastObservation = {1, 4};
    graph->SetObsGroupLabels(groups);
    auto opened = OpenPage(graph.get(), "GR_OptionScale", 0x8, 2);
    TDialog& page = *opened->page;
    driver.ClearTranscript();
    // Entry 7 is the second group: the five labels take entries 0 to 4, the separator 5 and the
    // groups 6 and 7.
    driver.Answer("GR_OptionScaleLabels", kIdOk,
                  {ControlInput::Value(kLabelsList, 7), ControlInput::Text(kLabelsEdit, "Later")});
    ASSERT_TRUE(page.Click(kScaleAxisLabelsButton));
    // This pointer and the one to the list refer into the driver's record, so they are used up
    // before the next click adds another dialog to it.
    const ShownDialog* shown = nullptr;
    for (const ShownDialog& dialog : driver.Transcript())
        if (dialog.templateName == "GR_OptionScaleLabels") shown = &dialog;
    ASSERT_NE(shown, nullptr);
    const DialogControl* list = nullptr;
    for (const DialogControl& control : shown->pages.at(0).controls)
        if (control.id == kLabelsList) list = &control;
    ASSERT_NE(list, nullptr);
    // Each row is the number or range, a tab and the text. The separator is a lone tab, and it
    // takes up an entry like the others.
    const std::vector<std::string> rows = {"1\ta", "2\tb", "3\tc", "4\td", "5\te", "\t", "1-2\tFirst", "3-5\tSecond"};
    EXPECT_EQ(list->items, rows);
    EXPECT_EQ(graph->GetObsGroupLabels().labels, (std::vector<std::string>{"First", "Later"}));
    EXPECT_EQ(graph->GetObsGroupLabels().lastObservation, (std::vector<int>{1, 4}));
    EXPECT_EQ((*graph->GetObsLabels())[0], "a");
    // Removal asks for confirmation, so two answers are queued: the button that ends the label
    // dialog and the Yes to the question that follows.
    driver.Answer("GR_OptionScaleLabels", kLabelsRemoveButton);
    driver.Answer("MSG_QUESTION_YN", kIdYes);
    ASSERT_TRUE(page.Click(kScaleAxisLabelsButton));
    EXPECT_EQ(graph->GetObsLabels(), nullptr);
    EXPECT_TRUE(graph->GetObsGroupLabels().empty());
}

TEST_F(ScalePageTest, CustomLabelsStartEditAndGo) {
    std::unique_ptr<Graph> graph = MakeDated(1, "1990Q1");
    auto opened = OpenPage(graph.get(), "GR_OptionScale", 0x8, 2);
    TDialog& page = *opened->page;
    EXPECT_EQ(page.ControlText(kScaleAxisLabelsButton), "Add custom obs labels");
    // A graph without labels gets this extra dialog first. Its OK creates the labels and leads on
    // to the label dialog, hence the two answers for one click.
    driver.Answer("GR_OptionScaleInit", kIdOk);
    driver.Answer("GR_OptionScaleLabels", kIdOk,
                  {ControlInput::Value(kLabelsList, 1), ControlInput::Text(kLabelsEdit, "second")});
    ASSERT_TRUE(page.Click(kScaleAxisLabelsButton));
    ASSERT_NE(graph->GetObsLabels(), nullptr);
    // The first label was not touched in the dialog, so it shows what the new labels start from:
    // the dates of the observations.
    EXPECT_EQ((*graph->GetObsLabels())[0], "1990Q1");
    EXPECT_EQ((*graph->GetObsLabels())[1], "second");
    EXPECT_EQ(page.ControlText(kScaleAxisLabelsButton), "Edit custom obs labels");
    // Cancel after an edit asks to save; "Remove Labels" deletes them.
    driver.Answer("GR_OptionScaleLabels", kIdCancel,
                  {ControlInput::Value(kLabelsList, 0), ControlInput::Text(kLabelsEdit, "first")});
    // No throws the edit away: "first" was typed for entry 0, yet the label read back is still
    // "1990Q1".
    driver.Answer("MSG_QUESTION_YN", kIdNo);
    ASSERT_TRUE(page.Click(kScaleAxisLabelsButton));
    EXPECT_EQ((*graph->GetObsLabels())[0], "1990Q1");
    driver.Answer("GR_OptionScaleLabels", kLabelsRemoveButton);
    driver.Answer("MSG_QUESTION_YN", kIdYes);
    ASSERT_TRUE(page.Click(kScaleAxisLabelsButton));
    EXPECT_EQ(graph->GetObsLabels(), nullptr);
    // A view of an object cannot take custom labels.
    ViewGraph view;
    auto onView = OpenPage(&view, "GR_OptionScale", 0x8, 2);
    driver.Answer("MSG_EXCLAMATION", kIdOk);
    driver.ClearTranscript();
    // The click still counts as handled although the request is refused. The one recorded box
    // shows that the label dialogs never open for a view.
    ASSERT_TRUE(onView->page->Click(kScaleAxisLabelsButton));
    ASSERT_EQ(driver.Transcript().size(), 1u);
    EXPECT_EQ(driver.Transcript()[0].templateName, "MSG_EXCLAMATION");
}

}  // namespace
