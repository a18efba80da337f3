// Label and tick choice of observation axes.
#include "graph/axes/date_labels.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/text/current_error.h"
#include "data/samples/vsample.h"

namespace {

// Periods per year P and observations per period Q of a frequency.
void PeriodsOf(const vsample& range, int* p, int* q) {
    // These are round figures for scaling distances, not calendar counts: frequency 5 gives 12 *
    // 30 = 360 observations a year. The floor of 1 in the default case keeps a product with p from
    // becoming zero.
    switch (range.frequency) {
    case 3: *p = 12, *q = 4; return;
    case 4: *p = 12, *q = 22; return;
    case 5: *p = 12, *q = 30; return;
    case 6: *p = 25, *q = 5; return;
    default: *p = std::max(1, range.GetPeriodsPerYear()), *q = 1; return;
    }
}

// Tells whether periods may be grouped by three or six and labelled in the month styles; the
// choice of label steps, short ticks and centring depends on it.
bool HasMonths(const vsample& range) {
    const int kind = range.GetDateKind();
    return kind >= 1 && range.frequency != 1 && range.frequency != 7;
}

// The widest label of a style over a few telling observations.
double WidestLabel(const ObservationAxisInput& input, int style) {
    // Measures five observations at most instead of the whole range, so the result is an estimate.
    // The picks are held to the last index and may repeat, which does not matter for a maximum: 20
    // observations give 0, 19, 11, 3 and 10.
    double widest = 0;
    const int n = input.observationCount;
    if (n <= 0) return 0;
    const int picks[] = {0, n - 1, std::min(n - 1, 11), std::min(n - 1, 3), n / 2};
    for (int index : picks) {
        if (index < 0) continue;
        widest = std::max(widest, input.textWidth(ObservationLabelText(*input.range, index, style, input.picture)));
    }
    return widest;
}

// The space a label of the style takes along the axis at angle 0.
double LabelExtent(const ObservationAxisInput& input, int style, bool withGap) {
    // With a widest text of 40 and a digit width of 8 this is round(43.2) = 43. The gap adds 4 + 8
    // to make 55, and an even style from 0 to 10 adds another 4 to make 59.
    double e = std::round(WidestLabel(input, style) + 0.4 * input.digitWidth);
    if (!withGap) return e;
    e += input.digitWidth / 2 + input.digitWidth;
    if (style >= 0 && style < 12 && style % 2 == 0) e += input.digitWidth / 2;
    return e;
}

// Labels stepped by observations, in `style` (-1: observation numbers).
void ChooseNumberLabels(const ObservationAxisInput& input, ObservationLabelPlan& plan, int style) {
    // Level 1 carries the ticks and level 2 the labels, both counted in observations; level 0
    // stays off. Both keep mode 3 as long as their steps are equal.
    plan.numbers = style < 0;
    plan.style = style;
    const double t = input.minimumTickDistance;
    plan.levels[0].mode = 0;
    plan.levels[1] = TickLevel{kTickDays, 1, 3};
    plan.levels[2] = TickLevel{kTickDays, 1, 3};
    if (input.intervalCode == 20) return;
    int tickStep = 1;
    int labelStep = 1;
    if (input.intervalCode == 0) {
        while (tickStep * input.spacing < t && tickStep < (1 << 28)) tickStep *= 2;
        // The label step starts at the tick step and is only ever multiplied, so each label falls
        // on a tick. With a spacing of 3 and a minimum of 10 the tick step doubles to 4, a
        // distance of 12.
        labelStep = tickStep;
        // The label step grows from the tick step until a label fits.
        const double need = LabelExtent(input, style, true) * 1.05;
        double d = tickStep * input.spacing;
        // Up to two steps of five come first, and only while they stay short of the need. From
        // step 4 at distance 12 with a need of 100, one such step gives 20 at distance 60. The
        // bound on the step keeps the multiplication from overflowing.
        for (int i = 0; i < 2 && 5 * d < need && labelStep < (1 << 28) / 5; ++i) {
            labelStep *= 5;
            d *= 5;
        }
        while (d < need && labelStep < (1 << 28)) {
            // Three is used only when it closes the gap in one go and two would not. A need of 100
            // takes 45 times three to 135, while 30 is doubled twice to 120.
            const int factor = (need <= 2 * d || 5 * d <= 2 * need) ? 2 : 3;
            labelStep *= factor;
            d *= factor;
        }
    } else if (input.intervalCode != 2) {
        labelStep = std::max(1, input.intervalCount);
        // With a set interval every observation gets a tick if there is room for it; otherwise
        // only the labelled ones do.
        tickStep = input.spacing > t ? 1 : labelStep;
    }
    plan.levels[1].step = tickStep;
    plan.levels[2].step = labelStep;
    // Once the steps differ, the ticks in between become short and the labelled ones long.
    if (labelStep != tickStep) {
        plan.levels[1].mode = 2;
        plan.levels[2].mode = 1;
    }
}

}  // namespace

// Years 0 to 99 are read as 19xx, so 85 becomes 1985; 100 and above, and negative years, stay as
// they are.
int AnchorYear(int year) { return year >= 0 && year < 100 ? year + 1900 : year; }

// Takes the first run of digits in the text: "85:1" gives 1985 and "1990:3" gives 1990. Text
// without a digit gives 1900.
int AnchorYearOfText(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && !std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
    if (i == text.size()) return 1900;
    return AnchorYear(std::atoi(text.c_str() + i));
}

// A picture overrides the style except for frequency 6, which is labelled with a plain number, as
// is a negative style. The index counts from 0, so the number is preset to index + 1 before the
// range fills in the parts.
std::string ObservationLabelText(const vsample& range, int index, int style, const std::string& picture) {
    if (range.frequency != 6 && !picture.empty()) return range.FormatObsDateWithPicture(index, picture.c_str()).c_str();
    if (style < 0 || range.frequency == 6) {
        int parts[3] = {index + 1, 0, 0};
        range.ObsToDateParts(index, parts);
        return std::to_string(parts[0]);
    }
    return std::string(range.FormatObsDateByStyle(index, style, 1, false).c_str());
}

// The number of periods is derived from kind in the initializer list, so kind must stay declared
// before periodsPerYear in the class.
TickCursor::TickCursor(const vsample& range, int anchorYear)
    : range(range), anchorYear(anchorYear), kind(range.GetDateKind()),
      periodsPerYear(kind == 2 ? 12 : std::max(1, range.GetPeriodsPerYear())) {}

TickCursor::Parts TickCursor::PartsOf(int at) const {
    int parts[3] = {0, 0, 0};
    range.ObsToDateParts(at, parts);
    return Parts{parts[0], parts[1], parts[2]};
}

// Keeps the date parts of the current observation and of the one before it, which HasTick compares
// to find where a period begins. A step forward by one reuses the parts at hand, so a walk along
// the axis converts each date once. At index 0 the earlier parts are left alone, and HasTick does
// not look at them there.
void TickCursor::MoveTo(int next) {
    if (range.frequency == 6) {
        index = next;
        return;
    }
    if (next == index + 1 && index >= 0) {
        before = here;
    } else if (next > 0) {
        before = PartsOf(next - 1);
    }
    here = PartsOf(next);
    index = next;
}

// Answers for the observation last given to MoveTo, which must be called first.
bool TickCursor::HasTick(const TickLevel& level) const {
    if (level.mode == 0) return false;
    const int step = std::max(1, level.step);
    if (level.unit == kTickDays || range.frequency == 6) return index % step == 0;
    const bool firstOfRange = index == 0;
    if (level.unit == kTickYears) {
        if (!firstOfRange && before.year == here.year) return false;
        // A range that starts in the middle of a year has no year beginning at its first
        // observation, so no tick goes there.
        if (firstOfRange && here.period > 1 && kind >= 1) return false;
        // The remainder is made non-negative because years may lie before the anchor. With anchor
        // 1990 and step 10, 1985 gives -5, then 5, and no tick; 1980 gives 0 and a tick.
        return ((here.year - anchorYear) % step + step) % step == 0;
    }
    // Periods or months: a new one begins here.
    if (!firstOfRange && before.year == here.year && before.period == here.period) return false;
    if (firstOfRange && kind == 2 && here.day > 1) return false;
    // Periods are numbered from the anchor year's first, so steps stay in phase across years: with
    // 12 periods and anchor 1990, the fourth period of 1991 is number 15 and gets a tick at step
    // 3.
    const int counted = (here.year - anchorYear) * periodsPerYear + (here.period - 1);
    return (counted % step + step) % step == 0;
}

// Meant for a single question, since each call converts the dates afresh. A walk over many
// observations is cheaper with one TickCursor.
bool ObservationHasTick(const vsample& range, int index, const TickLevel& level, int anchorYear) {
    TickCursor cursor(range, anchorYear);
    cursor.MoveTo(index);
    return cursor.HasTick(level);
}

// Settles the label level first (unit, step and style), then the angle, the ticks between labels
// and the centring. Throughout the first part d is the distance between neighbouring labels, so
// each change of the labelled unit or step must be matched by one of d.
ObservationLabelPlan ChooseObservationLabels(const ObservationAxisInput& input) {
    ObservationLabelPlan plan;
    if (!input.range || input.observationCount <= 0) return plan;
    const vsample& range = *input.range;
    const int kind = range.GetDateKind();
    int p = 1, q = 1;
    PeriodsOf(range, &p, &q);
    const bool months = HasMonths(range);
    if (range.frequency == 6 || (range.frequency >= 3 && range.frequency <= 6 &&
                                 (input.intervalCode == 2 || input.intervalCode == 3))) {
        ChooseNumberLabels(input, plan, -1);
        return plan;
    }
    const int natural = kind == 0 ? kTickYears : kind == 1 ? kTickPeriods : kTickDays;
    for (TickLevel& level : plan.levels) level = TickLevel{natural, 1, 0};
    // Interval code 20 returns with all levels still in mode 0, so no tick or label is drawn.
    if (input.intervalCode == 20) return plan;
    double d = input.spacing;
    TickLevel& labelled = plan.levels[2];
    int style = 0;
    if (input.intervalCode >= 2 && input.intervalCode <= 6) {
        if (input.intervalCode != 2) labelled.step = std::max(1, input.intervalCount);
        if (input.intervalCode == 4) labelled.unit = kTickYears;
        if (input.intervalCode == 6) labelled.unit = kTickPeriods;
        if (input.intervalCode == 5) {
            labelled.unit = kTickPeriods;
            // With months a step of one here means three periods, so an interval count of 2
            // becomes a step of 6.
            if (months) labelled.step *= 3;
        }
        // A yearly label with p = 12, q = 1 and a step of 5 stands 60 spacings from the next.
        if (labelled.unit == kTickYears) d *= p * q;
        else if (labelled.unit == kTickPeriods) d *= q;
        d *= labelled.step;
        if (labelled.unit == kTickYears) style = 2;
        else if (labelled.unit == kTickPeriods) style = months ? (labelled.step == 3 ? 4 : 6) : 0;
        // Styles come in pairs, and the odd one is the fallback when the even one does not fit.
        // The step stays as it was set.
        if (LabelExtent(input, style, true) > d) ++style;
    } else {
        style = LabelExtent(input, 0, true) > d ? 1 : 0;
        if (style == 1 && LabelExtent(input, 1, true) > d) {
            if (labelled.unit == kTickDays) {
                // With q = 22, 60 observations cover about 2.7 months and keep day labels, while
                // 90 cover about 4.1 and move on to periods.
                const double monthsCovered = input.observationCount / static_cast<double>(q);
                if (monthsCovered <= 3) {
                    // A short daily span keeps day labels without years,
                    // stepped by days as far as they need.
                    ChooseNumberLabels(input, plan, 10);
                    return plan;
                } else {
                    labelled.unit = kTickPeriods;
                    d *= q;
                    style = LabelExtent(input, 6, true) > d ? 7 : 6;
                }
            }
            if (labelled.unit == kTickPeriods && LabelExtent(input, style, true) > d) {
                // Coarser steps are tried in the order three, two and six periods, then whole
                // years. Each test multiplies the present distance before the step is committed:
                // with d = 10, a style 5 label of 28 fits the 30 of three periods.
                if (months && LabelExtent(input, 5, true) < 3 * d) {
                    labelled.step = 3;
                    d *= 3;
                    style = LabelExtent(input, 4, true) < d ? 4 : 5;
                } else if (LabelExtent(input, style, true) < 2 * d) {
                    labelled.step = 2;
                    d *= 2;
                } else if (months && LabelExtent(input, 7, true) < 6 * d) {
                    labelled.step = 6;
                    d *= 6;
                    style = LabelExtent(input, 6, true) < d ? 6 : 7;
                } else {
                    labelled.unit = kTickYears;
                    labelled.step = 1;
                    d *= p;
                    style = LabelExtent(input, 2, true) < d ? 2 : 3;
                }
            }
            if (labelled.unit == kTickYears) {
                int guard = 0;
                while (LabelExtent(input, style, true) > d && guard++ < 12) {
                    // The smallest factor that makes the label fit is taken: an extent of 50 at
                    // distance 12 fails at 24 and passes at 60, so five. If even 25 is too little,
                    // ten is applied and the loop goes round again. The style is chosen anew each
                    // time, because a longer distance may have room for style 2.
                    const double extent = LabelExtent(input, style, true);
                    int factor = 10;
                    if (d * 2 > extent) factor = 2;
                    else if (d * 5 > extent) factor = 5;
                    else if (d * 10 > extent) factor = 10;
                    else if (d * 25 > extent) factor = 25;
                    labelled.step *= factor;
                    d *= factor;
                    style = LabelExtent(input, 2, true) < d ? 2 : 3;
                }
            }
        }
        if (input.intervalCode == 1) style = 0;
    }
    plan.style = style;
    // Labels that still do not fit their distance level turn: slanted, or
    // upright when a slanted label's height across its slant is wider.
    if (input.automaticAngle && input.intervalCode != 1 && input.textWidth) {
        const std::string widest = ObservationLabelText(range, input.observationCount - 1, style, input.picture);
        // Turning is considered only when the text without its gap already fills the distance. At
        // a text height of 10 a slanted label needs about 14.1, so a distance of 15 gives 45
        // degrees and a distance of 12 gives 90.
        if (widest.size() >= 3 && LabelExtent(input, style, false) >= d)
            plan.angle = input.textHeight / std::sin(M_PI / 4) > d ? 90 : 45;
    }
    // Ticks: levels 2 and 1 long, level 0 short, each at least T apart.
    const double t = input.minimumTickDistance;
    labelled.mode = 1;
    TickLevel& middle = plan.levels[1];
    TickLevel& minor = plan.levels[0];
    middle.mode = 1;
    minor.mode = 2;
    double u = input.spacing;
    if (labelled.unit == kTickDays) {
        middle.mode = 0;
        // Short ticks thin out until they are far enough apart. If they reach the label step they
        // would only repeat the labelled ticks, so they are switched off.
        while (u < t && minor.step < labelled.step) {
            const int factor = labelled.step % 2 == 0 ? 2 : 5;
            minor.step *= factor;
            u *= factor;
        }
        if (minor.step >= labelled.step) minor.mode = 0;
    } else {
        if (u < t && minor.unit == kTickDays) {
            minor.unit = kTickPeriods;
            u *= q;
        }
        if (u < t && minor.unit == kTickPeriods) {
            // Without months there is no useful group between a period and a year, so the ticks go
            // straight to years. With months, groups of three are tried first.
            if (!months) {
                minor.unit = kTickYears;
                u *= p;
            } else if (3 * u > t) {
                minor.step = 3;
                u *= 3;
            } else {
                minor.unit = kTickYears;
                u *= p;
            }
        }
        int guard = 0;
        while (u < t && guard++ < 8) {
            // Fives are used only while they divide the label step and do not pass it, so that
            // one-year ticks under ten-year labels become five-year ticks; otherwise the step
            // doubles.
            int factor = labelled.unit == kTickYears && labelled.step % 5 == 0 && minor.step * 5 <= labelled.step ? 5 : 2;
            if (minor.unit == kTickYears && labelled.unit == kTickYears && minor.step * factor > labelled.step) {
                minor.mode = 0;
                break;
            }
            minor.step *= factor;
            u *= factor;
        }
        // The middle level marks the next larger unit above the short ticks. When the short ticks
        // are already years, they either stay alone between labels three or more years apart or
        // give way to a long tick each year.
        if (minor.unit == kTickDays) {
            middle.unit = kTickPeriods;
        } else if (minor.unit == kTickYears) {
            if (labelled.step >= 3) {
                middle.mode = 0;
            } else {
                middle.unit = kTickYears;
                minor.mode = 0;
            }
        } else {
            middle.unit = kTickYears;
        }
    }
    if (input.noMinorTicks || (middle.mode && middle.unit == minor.unit && middle.step == 1)) minor.mode = 0;
    // Short year ticks must also meet the labelled ones: a step of 2 under labels every 5 years
    // leaves a remainder of 1, so they are dropped.
    if (labelled.unit == kTickYears && minor.unit == kTickYears && minor.mode && labelled.step % minor.step != 0)
        minor.mode = 0;
    // Span centring: year labels over their periods, quarter labels over three months.
    if (!input.noSpanCentring) {
        // Dropping the odd bit treats both styles of a pair alike, so 2 and 3 both give 2. The
        // span is counted in observations: a year with p = 12 and q = 1 spans 12.
        const int form = 2 * (style / 2);
        if (form == 2 && labelled.unit == kTickYears && labelled.step < 3 && kind >= 1 && p * q >= 2) plan.span = p * q;
        else if (form == 4 && months && labelled.step == 3) plan.span = 3 * q;
        else if (form == 6 && labelled.step == 1 && kind == 2) plan.span = q;
    }
    return plan;
}

// Compares each label only with the one before it, so the centres must be in ascending order. Two
// blanks must stay free between labels: centres 50 and 100, widths 40 and 50 and a blank of 4 put
// the left limit at 67, below the previous right edge of 70, so they overlap.
bool GroupLabelsOverlap(const std::vector<double>& centres, const std::vector<double>& widths, double blankWidth) {
    double previousRight = -1e300;
    for (size_t i = 0; i < centres.size() && i < widths.size(); ++i) {
        const double left = centres[i] - widths[i] / 2 - 2 * blankWidth;
        if (left < previousRight) return true;
        previousRight = centres[i] + widths[i] / 2;
    }
    return false;
}

// On the bottom and top axes group labels stay level until they overlap, then take the labels'
// angle, or 45 if that is level. On the left and right they follow the labels' angle, except that
// overlapping labels at 90 or -90 are set level.
int GroupLabelAngle(int axis, int effectiveAngle, bool overlap) {
    if (axis >= 2) return overlap ? (effectiveAngle == 0 ? 45 : effectiveAngle) : 0;
    if (overlap && (effectiveAngle == 90 || effectiveAngle == -90)) return 0;
    return effectiveAngle;
}

std::vector<int> EndLabelObservations(int observationCount, double spacing, double labelExtent) {
    std::vector<int> chosen;
    if (observationCount <= 0) return chosen;
    // The reach is the number of observations one label may cover, plus one: an extent of 35 at
    // spacing 10 gives 5. Without a positive spacing all observations qualify, up to
    // kEndLabelLimit.
    int reach = spacing > 0 ? static_cast<int>(std::ceil(labelExtent / spacing)) + 1 : observationCount;
    reach = std::clamp(reach, 1, kEndLabelLimit);
    for (int i = 0; i < std::min(reach, observationCount); ++i) chosen.push_back(i);
    // Starting no lower than reach keeps an observation from being listed twice on a short axis:
    // with 7 observations and a reach of 5 the first loop gives 0 to 4 and this one 5 and 6.
    for (int i = std::max(reach, observationCount - reach); i < observationCount; ++i) chosen.push_back(i);
    return chosen;
}
