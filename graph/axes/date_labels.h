// The choice of labels and ticks of an observation axis: by date on dated pages, by number otherwise.
#pragma once

#include <functional>
#include <string>
#include <vector>

class vsample;

// Units of a tick level.
enum TickUnitCode { kTickYears = 0, kTickPeriods = 1, kTickDays = 2 };

// One of the three levels of ticks (0 minor, 1 middle, 2 labelled): what it
// counts, how many units per tick, and whether it is drawn (mode 0 off, 1
// long, 2 short, 3 value-axis style).
struct TickLevel {
    int unit = kTickPeriods;
    int step = 1;
    int mode = 0;
};

// What ChooseObservationLabels decided.
struct ObservationLabelPlan {
    TickLevel levels[3];
    // Label style of vsample::FormatObsDateByStyle (even: four-digit years);
    // -1 for observation numbers.
    int style = 0;
    // Observations that one label covers and is centred over (0: none).
    int span = 0;
    // Degrees the date labels turn to when their angle is automatic: 45
    // when level ones would take their whole distance, 90 when even
    // slanted ones take more; else 0.
    int angle = 0;
    bool numbers = false;
};

// The inputs: the page's observation range, the observation spacing in
// device units, the minimum tick distance and a measure of text widths in
// device units, and the user's choices of interval and anchor.
struct ObservationAxisInput {
    const vsample* range = nullptr;
    int observationCount = 0;
    double spacing = 1;
    double minimumTickDistance = 5;
    double digitWidth = 7;
    double textHeight = 12;
    std::function<double(const std::string&)> textWidth;
    int intervalCode = 0;   // 0 automatic, 1 ends, 2 all, 3 obs, 4 years, 5 quarters, 6 months, 20 none
    int intervalCount = 1;
    std::string anchor;     // date text the steps count from ("" for 1 January 1900)
    std::string picture;    // a date picture that replaces the label styles ("" none)
    bool noMinorTicks = false;
    bool noSpanCentring = false;
    // Labels under a level axis whose angle is automatic: date labels that
    // do not fit their distance turn (ObservationLabelPlan::angle).
    bool automaticAngle = false;
};

ObservationLabelPlan ChooseObservationLabels(const ObservationAxisInput& input);

// The label of observation `index` in `style` (numbers: index + the page's
// start); on a dated range a date picture, when given, replaces the style.
std::string ObservationLabelText(const vsample& range, int index, int style, const std::string& picture = {});

// Whether observation `index` carries a tick of `level` (the first
// observation of a counted period whose number from the anchor is a
// multiple of the step).
bool ObservationHasTick(const vsample& range, int index, const TickLevel& level, int anchorYear);

// Steps through the observations of a range, keeping the date parts of the
// current and the previous observation, so that a pass over all of them
// converts each date once.
class TickCursor {
public:
    TickCursor(const vsample& range, int anchorYear);
    // Observation `index` becomes current; in order, each step costs one date.
    void MoveTo(int index);
    bool HasTick(const TickLevel& level) const;

private:
    struct Parts {
        int year = 0, period = 0, day = 0;
    };
    Parts PartsOf(int index) const;
    const vsample& range;
    int anchorYear;
    int kind;
    int periodsPerYear;
    int index = -1;
    Parts here, before;
};

// Group labels (the row under the observation labels of categorical
// graphs): whether labels centred at `centres` with `widths` overlap, each
// keeping two blanks clear before it, and the angle they are drawn at: on
// the bottom and top axes the axis's angle (45 degrees when automatic)
// when they overlap, else level; on the left and right axes the axis's
// angle, unless they overlap standing at +-90 degrees.
bool GroupLabelsOverlap(const std::vector<double>& centres, const std::vector<double>& widths, double blankWidth);
int GroupLabelAngle(int axis, int effectiveAngle, bool overlap);

// The year an anchor text names: two-digit years are years of the 1900s,
// every other year is taken as written.
int AnchorYear(int year);
// The year of the anchor text (its first number), or 1900 without one.
int AnchorYearOfText(const std::string& text);

// The observations whose labels may reach past the ends of the axis, for
// measuring the axis's label box: the labelled observations within one
// label extent of either end, at most kEndLabelLimit at each end.
inline constexpr int kEndLabelLimit = 8;
std::vector<int> EndLabelObservations(int observationCount, double spacing, double labelExtent);
