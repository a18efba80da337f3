// Label and tick choice of observation axes over dated and undated pages.
#include "graph/axes/date_labels.h"

#include <gtest/gtest.h>

#include <string>

#include "data/samples/vsample.h"

namespace {

// A font of 7 units per character, digits included.
ObservationAxisInput InputFor(const vsample& range, double axisLength) {
    ObservationAxisInput input;
    input.range = &range;
    input.observationCount = range.count;
    input.spacing = axisLength / range.count;
    input.minimumTickDistance = 5.67;  // 2 x (1 + one point at 96 dpi) + 1
    input.digitWidth = 7;
    input.textWidth = [](const std::string& text) { return 7.0 * static_cast<double>(text.size()); };
    return input;
}

vsample Range(int frequency, const char* start, int count) {
    vsample range;
    range.InitCalendar(frequency, start, 0);
    range.SetObsCount(count);
    return range;
}

TEST(DateLabels, FortyYearsOfQuartersLabelEveryFifthYear) {
    const vsample range = Range(1, "1960Q1", 160);
    const ObservationLabelPlan plan = ChooseObservationLabels(InputFor(range, 384));
    EXPECT_EQ(plan.levels[2].unit, kTickYears);
    EXPECT_EQ(plan.levels[2].step, 5);
    EXPECT_EQ(plan.style % 2, 0);  // four-digit years fit at five-year steps
    // Quarters are closer than a tick may be: the minor ticks mark years.
    EXPECT_EQ(plan.levels[0].unit, kTickYears);
    EXPECT_EQ(plan.levels[0].mode, 2);
    EXPECT_EQ(ObservationLabelText(range, 20, plan.style), "1965");
    EXPECT_TRUE(ObservationHasTick(range, 20, plan.levels[2], 1900));
    EXPECT_FALSE(ObservationHasTick(range, 4, plan.levels[2], 1900));
    EXPECT_TRUE(ObservationHasTick(range, 4, plan.levels[0], 1900));
    EXPECT_FALSE(ObservationHasTick(range, 5, plan.levels[0], 1900));
}

TEST(DateLabels, WiderAxisLabelsEverySecondYearWithQuarterTicks) {
    const vsample range = Range(1, "1960Q1", 40);
    const ObservationLabelPlan plan = ChooseObservationLabels(InputFor(range, 384));
    EXPECT_EQ(plan.levels[2].unit, kTickYears);
    EXPECT_EQ(plan.levels[2].step, 1);
    EXPECT_EQ(plan.levels[0].unit, kTickPeriods);
    EXPECT_EQ(plan.levels[0].mode, 2);
    // Year labels are centred over their four quarters.
    EXPECT_EQ(plan.span, 4);
}

TEST(DateLabels, MonthsEveryThirdMonth) {
    const vsample range = Range(2, "1990M01", 36);
    ObservationAxisInput input = InputFor(range, 384);
    input.intervalCode = 6;
    input.intervalCount = 3;
    const ObservationLabelPlan plan = ChooseObservationLabels(input);
    EXPECT_EQ(plan.levels[2].unit, kTickPeriods);
    EXPECT_EQ(plan.levels[2].step, 3);
    EXPECT_TRUE(plan.style == 4 || plan.style == 5) << plan.style;
    EXPECT_TRUE(ObservationHasTick(range, 3, plan.levels[2], 1900));
    EXPECT_FALSE(ObservationHasTick(range, 4, plan.levels[2], 1900));
}

// Three years of months on 384 units (10.67 apart), labels of 7 units a
// character and 12 high: month labels of a chosen interval that do not fit
// level turn, upright when even slanted (12 / sin 45 = 17) they are wider
// than their distance; automatic intervals choose labels that fit, and an
// angle the user chose stays.
TEST(DateLabels, LabelsThatDoNotFitTurnWhenTheAngleIsAutomatic) {
    const vsample range = Range(2, "1990M01", 36);
    const struct {
        int intervalCode, intervalCount;
        bool automaticAngle;
        int want;
    } cases[] = {
        {6, 1, true, 90},   // every month: 10.67 apart
        {6, 2, true, 45},   // every other month: 21.3 apart
        {6, 6, true, 0},    // twice a year: 64 apart, wide enough level
        {0, 1, true, 0},    // automatic: years fit level
        {6, 1, false, 0},   // the user's angle stays
    };
    for (const auto& c : cases) {
        ObservationAxisInput input = InputFor(range, 384);
        input.intervalCode = c.intervalCode;
        input.intervalCount = c.intervalCount;
        input.automaticAngle = c.automaticAngle;
        EXPECT_EQ(ChooseObservationLabels(input).angle, c.want) << c.intervalCode << " " << c.intervalCount;
    }
}

TEST(DateLabels, MonthlyYearLabelsSpanTheirMonths) {
    const vsample range = Range(2, "1990M01", 60);
    const ObservationLabelPlan plan = ChooseObservationLabels(InputFor(range, 384));
    EXPECT_EQ(plan.levels[2].unit, kTickYears);
    EXPECT_EQ(plan.levels[2].step, 1);
    EXPECT_EQ(plan.span, 12);
}

TEST(DateLabels, TwoMonthsOfDaysHaveDayLabelsWithoutYears) {
    const vsample range = Range(5, "1/1/2020", 60);
    const ObservationLabelPlan plan = ChooseObservationLabels(InputFor(range, 384));
    EXPECT_EQ(plan.style, 10);
    const std::string label = ObservationLabelText(range, 14, plan.style);
    EXPECT_EQ(label.find("2020"), std::string::npos) << label;
    EXPECT_NE(label.find("15"), std::string::npos) << label;
    // Labels step by days far enough apart to fit.
    EXPECT_GT(plan.levels[2].step * 384.0 / 60, 7.0 * static_cast<double>(label.size()));
}

TEST(DateLabels, UndatedTicksDoubleUntilFarEnoughApart) {
    vsample range(200);
    const ObservationLabelPlan plan = ChooseObservationLabels(InputFor(range, 400));
    EXPECT_TRUE(plan.numbers);
    // 2 units apart: 1, 2 and 4 are too close, 8 is not.
    EXPECT_EQ(plan.levels[1].step, 4);
    EXPECT_EQ(plan.levels[2].step % plan.levels[1].step, 0);
    EXPECT_GE(plan.levels[2].step * 2.0, 7.0 * 3 * 1.05);
}

// Only two-digit anchor years belong to the 1900s; three-digit years are
// taken as written, not moved past 2000.
TEST(DateLabels, AnchorYears) {
    const struct {
        const char* text;
        int year;
    } cases[] = {{"", 1900}, {"60", 1960}, {"99:1", 1999}, {"150", 150}, {"998", 998}, {"1985q3", 1985}, {"2001", 2001}};
    for (const auto& c : cases) EXPECT_EQ(AnchorYearOfText(c.text), c.year) << c.text;
}

TEST(DateLabels, EndLabelsMeasuredAreBounded) {
    const std::vector<int> ends = EndLabelObservations(1000000, 0.0004, 40);
    EXPECT_LE(ends.size(), static_cast<size_t>(2 * kEndLabelLimit));
    EXPECT_EQ(ends.front(), 0);
    EXPECT_EQ(ends.back(), 999999);
    EXPECT_EQ(EndLabelObservations(3, 100, 40), (std::vector<int>{0, 1, 2}));
}

TEST(DateLabels, CrowdedGroupLabelsSlant) {
    // Three labels 40 wide, 50 apart, need 40 + two blanks of 3: they crowd at 45 apart.
    EXPECT_FALSE(GroupLabelsOverlap({25, 75, 125}, {40, 40, 40}, 3));
    EXPECT_TRUE(GroupLabelsOverlap({25, 70, 115}, {40, 40, 40}, 3));
    const struct {
        int axis, angle;
        bool overlap;
        int want;
    } cases[] = {{2, 0, true, 45}, {2, 0, false, 0}, {2, 90, true, 90}, {0, 90, true, 0}, {0, 90, false, 90}, {1, 45, true, 45}};
    for (const auto& c : cases) EXPECT_EQ(GroupLabelAngle(c.axis, c.angle, c.overlap), c.want) << c.axis << " " << c.angle;
}

}  // namespace
