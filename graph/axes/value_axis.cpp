// Range, tick and label-format selection of value axes, and the mapping of values to coordinates.
#include "graph/axes/value_axis.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "graph/pane/render_cancel.h"

namespace {

// Picks the number a value is divided by before it is printed, from the low four bits of the
// record. Code 1 divides by 0.01, so 0.25 is labelled 25; code 3 turns 2,500,000 into 2.5. Codes
// without a case leave the value as it is.
double UnitsDivisor(const GraphAxisAttributes& record) {
    switch (record.unitsAndDecimals & 0x0F) {
    case 1: return 0.01;
    case 2: return 1e3;
    case 3: return 1e6;
    case 4: return 1e9;
    case 5: return 1e12;
    default: return 1;
    }
}

// The high four bits hold the decimals plus one: 0 leaves the choice to SetLabelFormat, 1 asks for
// none, 3 for two.
int UserDecimals(const GraphAxisAttributes& record) { return (record.unitsAndDecimals >> 4) & 0x0F; }

// The integer-digit and decimal rule for one value: x >= 1 widens the
// integer part, x < 1 asks for decimals.
void CountDigits(double x, int* integerDigits, int* decimals, bool decimalsOnly) {
    // Zero, negative and NaN values have no usable logarithm and ask for no digits; a step without
    // a fraction arrives here as 0.
    if (!(x > 0) || !std::isfinite(x)) return;
    // The small nudge lifts powers of ten whose logarithm comes out a hair low. 0.1 then truncates
    // to 0 and asks for one decimal; without it, -1 would ask for two. 0.05 gives -1.3 and so two
    // decimals.
    const double g = std::log10(x) + 2.5e-8;
    if (g >= 0) {
        if (!decimalsOnly) *integerDigits = std::max(*integerDigits, static_cast<int>(std::trunc(g)) + 2);
    } else {
        *decimals = std::max(*decimals, std::abs(static_cast<int>(std::trunc(g)) - 1));
    }
}

// Takes bare digits, without sign or fraction. A separator follows a digit when a multiple of
// three digits is still to come: in 1234567 six are left after the 1, giving 1,234,567.
std::string InsertThousands(const std::string& digits, char separator) {
    std::string out;
    const size_t n = digits.size();
    for (size_t i = 0; i < n; ++i) {
        out.push_back(digits[i]);
        const size_t left = n - 1 - i;
        if (left > 0 && left % 3 == 0) out.push_back(separator);
    }
    return out;
}

}  // namespace

// On a log scale slope and offset apply to the natural logarithm of the value, so whoever sets
// them must work in the same terms. NA, values a log scale cannot show and results out of range
// all yield OffScaleCoord.
int32_t AxisScaleState::ValueToCoord(double value) const {
    if (IsNA(value)) return OffScaleCoord;
    double v = value;
    if (isLog) {
        if (!(value > 0)) return OffScaleCoord;
        v = std::log(value);
    }
    const double coord = slope * v + offset;
    // Written as a negated comparison so that NaN is rejected too; the bound keeps the cast below
    // within 32 bits.
    if (!(std::abs(coord) < 2e9)) return OffScaleCoord;
    return static_cast<int32_t>(std::trunc(coord));
}

// Tells whether the labels' width, rather than their height, takes up room along the axis. Both
// tick choosers then measure the labels and reckon with a shorter axis, which leads to fewer
// ticks.
bool LabelsRunAlongAxis(int axis, int angleCode) {
    if (axis >= 2) return angleCode == 0 || angleCode == 7;
    return angleCode == 1 || angleCode == 13;
}

// The length added to the range when both ends are moved out to multiples of the step. For 0 to
// 24, a step of 5 wastes 1 (up to 25) and a step of 4 wastes nothing.
double TickEndWaste(double high, double low, double step) {
    return (low - step * std::floor(low / step)) + (step * std::ceil(high / step) - high);
}

// Scales x to a magnitude from 1 to 10 and adds the powers of ten taken out to *exponent, which
// the caller must initialise: 250 becomes 2.5 with 2 added. Exactly 10 stays 10, so callers have
// to handle that case. Infinities return early, as the first loop would not end on them.
void NormalizeDecimal(double* x, int* exponent) {
    if (!std::isfinite(*x)) return;
    while (std::abs(*x) > 10) {
        *x *= 0.1;
        ++*exponent;
    }
    while (*x != 0 && std::abs(*x) < 1) {
        *x *= 10;
        --*exponent;
    }
}

// Derives decimals, digit counts and label width from the two end values and the step. Very large
// or small values are first divided by a power of ten p, which switches the labels to exponent
// form. `hint` is the number of decimals the step is expected to need and sets where the search
// for them starts.
void SetLabelFormat(const GraphAxisAttributes& record, AxisScaleState& state, double a, double b, double step,
                    int hint) {
    const double u = UnitsDivisor(record);
    double v = std::max(std::abs(a), std::abs(b)) / u;
    double p = 1;
    const bool automaticDecimals = UserDecimals(record) == 0;
    // Infinite ends (a damaged record's) are not scaled: no power of ten
    // brings them down.
    if ((v > 1e15 || (v > 1e10 && automaticDecimals)) && v > 10 && std::isfinite(v)) {
        while (v > 10) {
            v /= 10;
            p *= 10;
        }
        // The hint was made for the unscaled step and means nothing once p has been divided out.
        hint = 0;
    }
    if ((v < 1e-6 || (step > 0 && step < 1e-7)) && v < 1 && v > 0) {
        while (v < 1) {
            v *= 10;
            p /= 10;
        }
        hint = 0;
    }
    int integerDigits = 2, decimals = 0;
    for (double value : {a, b}) CountDigits(std::round(std::abs(value / u / p)), &integerDigits, &decimals, false);
    const double s = step / u;
    double l = hint >= 1 ? std::pow(10.0, hint + 1) : 10;
    double f = 0;
    // A hint past the doubles (10^308) tries no power of ten.
    while (l >= 1 && std::isfinite(l)) {
        // f is what remains of the step beyond the decimals that l stands for; the first l that
        // leaves a remainder shows the last decimal needed. Step 0.25 with hint 1: l = 100 gives
        // 25 and no remainder, l = 10 gives 2.5, so f = 0.05 and CountDigits answers two decimals.
        const double scaled = l / p * s;
        f = (scaled - std::floor(scaled)) / l;
        l *= 0.1;
        if (f >= 1e-12) break;
    }
    CountDigits(f, &integerDigits, &decimals, true);
    if (UserDecimals(record) != 0) decimals = UserDecimals(record) - 1;
    // These fields have to be set before the two FormatAxisNumber calls below, which read them.
    state.labelDecimals = decimals;
    state.labelIntegerDigits = integerDigits;
    state.labelExponent = p != 1 ? 1 : 0;
    // Total width before the point and decimals in tenths: four integer digits and two decimals
    // give 7.2, the decimal mark counting as one place.
    state.labelFormat = decimals / 10.0 + (decimals > 0 ? integerDigits + decimals + 1 : integerDigits + decimals);
    if (p != 1) state.labelFormat = decimals * 0.01 + 1e-30;
    const std::string first = FormatAxisNumber(record, state, a / (p == 1 ? 1 : 1));
    const std::string second = FormatAxisNumber(record, state, b);
    const std::string& longer = first.size() >= second.size() ? first : second;
    double width = static_cast<double>(longer.size());
    // A decimal mark is narrow and counts as half a character.
    if (longer.find(record.flags & 0x10 ? ',' : '.') != std::string::npos) width -= 0.5;
    if (a / p > 0 && state.firstTick < 0) width += 1;
    state.labelWidth = width;
}

void SetLabelFormatForLog(const GraphAxisAttributes& record, AxisScaleState& state, double top, double first,
                          int exponent) {
    // In this range plain numbers will do. With a positive exponent the step is passed as 0 and
    // asks for no decimals; otherwise the first tick serves as the step, so 0.02 leads to two
    // decimals.
    if (top < 1e7 && first > 1e-7) {
        SetLabelFormat(record, state, top, first, exponent > 0 ? 0 : first, exponent);
        return;
    }
    int most = 0;
    for (double value : {top, first}) {
        double x = value;
        int e = 0;
        NormalizeDecimal(&x, &e);
        // Keeps a mantissa that came out just under its true value, such as 2.4999999999, from
        // being cut to the wrong digits.
        x += 1e-7;
        int d = 4;
        for (int k = 0; k <= 4; ++k) {
            // Finds the fewest decimals, up to four, that reproduce the mantissa: 2.5 fails with
            // none (20000 against 25000) and fits with one.
            if (std::floor(x * 1e4) == std::floor(x * std::pow(10.0, k)) * std::pow(10.0, 4 - k)) {
                d = k;
                break;
            }
        }
        most = std::max(most, d);
    }
    SetLabelFormat(record, state, 1e10, 1e10, std::pow(10.0, 9 - most), exponent);
}

std::string FormatAxisNumber(const GraphAxisAttributes& record, const AxisScaleState& state, double value) {
    const double u = UnitsDivisor(record);
    double v = value / u;
    // Ticks are sums of steps, so the one at zero may carry a rounding residue; anything this
    // small beside the step is printed as zero.
    if (std::abs(v) <= 5e-6 * std::abs(state.step) / u) v = 0;
    const int decimals = std::clamp(state.labelDecimals, 0, 30);
    const char decimalMark = (record.flags & 0x10) ? ',' : '.';
    std::string text;
    char buffer[128];
    if (state.labelExponent) {
        std::snprintf(buffer, sizeof buffer, "%.*E", decimals, v);
        text = buffer;
        if (decimalMark == ',') std::replace(text.begin(), text.end(), '.', ',');
    } else {
        std::snprintf(buffer, sizeof buffer, "%.*f", decimals, v);
        std::string plain = buffer;
        // A small negative value that rounds to zero prints as -0.00; the sign is dropped.
        if (plain == "-0" || (plain.rfind("-0.", 0) == 0 && plain.find_first_not_of("-0.") == std::string::npos))
            plain.erase(0, 1);
        const bool negative = !plain.empty() && plain[0] == '-';
        if (negative) plain.erase(0, 1);
        const size_t point = plain.find('.');
        std::string whole = plain.substr(0, point);
        const std::string fraction = point == std::string::npos ? "" : plain.substr(point + 1);
        // With a decimal comma the thousands are parted by points, so the two marks stay distinct.
        // Flag 0x20 turns the grouping off.
        if (!(record.flags & 0x20)) whole = InsertThousands(whole, decimalMark == ',' ? '.' : ',');
        text = (negative ? "-" : "") + whole + (fraction.empty() ? "" : std::string(1, decimalMark) + fraction);
    }
    // When the first tick and the top both lie within 0.99 of zero, the leading zero goes: 0.25
    // becomes .25 and -0.25 becomes -.25. Flag 0x40 keeps it. This must come before the prefix is
    // added, because it looks at the first characters. A plain 0 is too short to match.
    if (!(record.flags & 0x40) && std::abs(state.firstTick / u) < 0.99 && std::abs(state.high / u) < 0.99 &&
        text.find('E') == std::string::npos) {
        if (text.size() > 2 && text[0] == '0' && text[1] == decimalMark && std::isdigit(static_cast<unsigned char>(text[2])))
            text.erase(0, 1);
        else if (text.size() > 3 && text[0] == '-' && text[1] == '0' && text[2] == decimalMark &&
                 std::isdigit(static_cast<unsigned char>(text[3])))
            text.erase(1, 1);
    }
    if (record.prefix) text.insert(text.begin(), record.prefix);
    if (record.suffix) text.push_back(record.suffix);
    return text;
}

// Picks a step of 1, 2, 2.5, 4 or 5 times a power of ten from the range per inch, and returns it.
// With extendToTicks the ends move out to ticks; without it the first tick is moved inside the
// range. Data from 0 to 24 on 4 inches, labels not running along the axis: c = 6, a step of 4
// wastes nothing against 1 for 5, so ticks run 0, 4, ... 24.
double ChooseLinearTicks(double* low, double* high, double* firstTick, const GraphAxisAttributes& record,
                         AxisScaleState& state, const ValueAxisContext& context, int extendToTicks) {
    if (ErrorPending()) return 1;
    // Log ticks need a high of more than 5.5 times the low. Narrower log scales get evenly spaced
    // values, marked by logBase 0, while isLog still maps them logarithmically.
    if (state.isLog && *low > 0 && (*high - *low) / *low > 4.5)
        return ChooseLogTicks(low, high, firstTick, record, state, context, extendToTicks);
    state.logBase = 0;
    double length = std::max(context.lengthInches, 0.1);
    *firstTick = *low;
    double range = *high - *low;
    if (!extendToTicks) range *= 0.95;
    int k = 0;
    // From here the range is counted in units of 10^-k, with k raised until there are at least
    // four units per inch. The cap on k ends the loop for a range of zero.
    while (range < 4 * length && k < 400) {
        range *= 10;
        ++k;
    }
    const auto tickRange = [&]() {
        return std::ceil(std::pow(10.0, k) * *high) - std::floor(std::pow(10.0, k) * *firstTick);
    };
    if (extendToTicks) range = tickRange();
    const double t = (state.isLog && *low > 0 && (*high - *low) / *low > 1) ? 1.25 : 1;
    // Units of 10^-k per inch; the choice of step below rests on this density.
    double c = t / length * range;
    if (LabelsRunAlongAxis(context.axis, record.effectiveAngle)) {
        const int d = c > 10 ? k - 1 : k;
        SetLabelFormat(record, state, *high, *firstTick, std::pow(10.0, -d), d);
        const double w = state.labelWidth;
        // Wide labels use up length, which raises c and with it the step.
        if (w > 7) length *= 0.625;
        else if (w > 2) length /= (w - 1) * 0.1 + 1;
        c = t / length * range;
    }
    while (c > 13 && k > -400) {
        --k;
        range = extendToTicks ? tickRange() : range * 0.1;
        c = t / length * range;
    }
    double m;
    if (c > 5.5) {
        const double w5 = TickEndWaste(*high, *low, 5 * std::pow(10.0, -k));
        const double w4 = TickEndWaste(*high, *low, 4 * std::pow(10.0, -k));
        if (w4 > 2 * w5) m = 5;
        else if (2 * w4 < w5) m = 4;
        else m = c > 8 ? 5 : 4;
    } else {
        m = c > 3 ? 2 : 1;
    }
    // Of the multiples chosen above, this can only catch 5, when c is below 6.75, and makes it
    // 2.5: 4 needs c above 5.5 and 2 needs c above 3, which keeps both over 1.35.
    if (c / m < 1.35 && m > 1) m /= 2;
    double step = m * std::pow(10.0, -k);
    // Whole-number data get a whole step, rounded up: 2.5 becomes 3 and 0.5 becomes 1.
    if (state.integerData && step != std::floor(step)) step = std::floor(step + 1);
    double first = step * std::floor(*low / step);
    const double last = step * std::ceil(*high / step);
    SetLabelFormat(record, state, last, first, step, k);
    if (extendToTicks) {
        *high = last;
        if (!state.isLog) {
            *low = first;
        } else {
            // On a log scale a tick far below the data would take up much of the axis. The low
            // goes down to the first tick only when that adds less than 30% of the logarithmic
            // range (42.5% for bars); otherwise it is lowered by 4% (9% for bars). A first tick of
            // zero or less has no logarithm and is refused.
            const double bar = context.barGraph ? 1 : 0;
            const double q = 0.3 + 0.125 * bar;
            if (std::exp((1 + q) * std::log(*low) - q * std::log(*high)) < first && first > 0) {
                *low = first;
            } else {
                const double q2 = 0.04 + 0.05 * bar;
                *low = std::exp((1 + q2) * std::log(*low) - q2 * std::log(*high));
            }
        }
    } else if (first < *low - step * 1e-7) {
        // The range is fixed here, so a first tick below it moves up: low 3 with step 5 starts at
        // 5, not 0.
        first += step;
    }
    *firstTick = first;
    return step;
}

// Chooses ticks that multiply by 10 or 100. Requires *low above zero, which ChooseLinearTicks
// checks before calling. The returned first tick doubles as the step: AxisTickValues uses it as
// the spacing of the first decade.
double ChooseLogTicks(double* low, double* high, double* firstTick, const GraphAxisAttributes& record,
                      AxisScaleState& state, const ValueAxisContext& context, int extendToTicks) {
    if (ErrorPending()) return 0;
    state.logDecadeStart = 0;
    state.logFirstMinor = 0;
    state.logHalfSteps = 0;
    double length = std::max(context.lengthInches, 0.1);
    *firstTick = *low;
    if (LabelsRunAlongAxis(context.axis, record.effectiveAngle)) {
        double range = *high - *low;
        int k = 0;
        while (range < 4 * length && k < 400) {
            range *= 10;
            ++k;
        }
        if (extendToTicks) range = std::ceil(std::pow(10.0, k) * *high) - std::floor(std::pow(10.0, k) * *firstTick);
        const int d = range / length > 10 ? k - 1 : k;
        SetLabelFormat(record, state, *high, *firstTick, std::pow(10.0, -d), d);
        if (state.labelWidth > 7) length *= 0.625;
        else if (state.labelWidth > 4) length *= 5.0 / 6.0;
    }
    const double ratio = (*high - *low) / *low;
    state.step = 0.1 * ratio;
    // Allows about 0.45 inch per decade: on 1.8 inches, a ratio beyond about 10^5 goes up by 100
    // per tick instead of 10.
    const double base = ratio > std::pow(10.0, std::min(length / 0.45, 20.0) + 1) ? 100 : 10;
    double x = *low;
    int e = 0;
    NormalizeDecimal(&x, &e);
    // NormalizeDecimal leaves 10 as it is; rewriting it as 1 with the next exponent lets the
    // rounding below see mantissas under 10.
    if (x == 10) {
        x = 1;
        ++e;
    } else {
        // Rounds the mantissa down, so the first tick does not start above the data: a low of 35
        // gives 20.
        x = x >= 5 ? 5 : x >= 4 ? 4 : x >= 2 ? 2 : 1;
    }
    double first = x * std::pow(10.0, e);
    double top = first;
    int c = 0;
    while (top < *high && c < 400) {
        top *= base;
        ++c;
    }
    int h = 0;
    for (double reach = first; reach < *high && h < 800; reach *= std::sqrt(base)) ++h;
    state.logBase = base;
    // Short spans, up to two and a half powers of the base, also get ticks between the decades.
    state.logHalfSteps = h < 6 ? 1 : 0;
    // Kept as the reference from which AxisTickValues recognises decade ticks.
    state.logDecadeStart = first;
    state.logFirstMinor = 0;
    for (int j = 5; j >= 3; --j) {
        if (j * base * first / 10 < *low) {
            first = j * base * first / 10;
            state.logFirstMinor = j - 1;
            break;
        }
    }
    // Pulls the top down when a full power overshoots. From 1 to 250 the top is 1000; 100 and 200
    // are too low, so 300 is taken. A span of a single power may also stop at 0.5, 0.6 or 0.7 of
    // it.
    for (int j = 9; j >= (c == 1 ? 3 : 6); --j) {
        if (top * (1 - j / 10.0) > *high) {
            top *= 1 - j / 10.0;
            break;
        }
    }
    SetLabelFormatForLog(record, state, top, first, e);
    if (extendToTicks) {
        *high = top;
        *low = first;
    }
    *firstTick = first;
    return first;
}

// Merges data, included values and object positions into one range, pads it, applies user limits
// and has the ticks chosen. The caller must preset state.includeLow and includeHigh; a low above
// the high means nothing to include. *clipped is set when user limits cut off data and is not
// cleared here.
void ComputeAxisRange(GraphAxisAttributes& record, AxisScaleState& state, const ValueAxisContext& context,
                      int* clipped) {
    record.effectiveAngle = record.labelAngle;
    int isLog = record.scale == 2 && context.canUseLog ? 1 : 0;
    double userLow = 0, userHigh = 0;
    // Equal limits pass this test but set no range: the later checks ask for userHigh above
    // userLow, so the axis stays automatic.
    if (record.rangeMode == 2 && !IsNA(record.lowerLimit) && !IsNA(record.upperLimit) &&
        record.upperLimit >= record.lowerLimit) {
        userLow = record.lowerLimit;
        userHigh = record.upperLimit;
        if (userLow <= 0) isLog = 0;
    }
    const bool xyMargin = context.xyMargin && userLow == userHigh;
    const int extendToTicks = !((record.rangeMode == 2 && userHigh > userLow) || record.rangeMode == 1 || xyMargin);
    double low = state.includeLow, high = state.includeHigh;
    state.integerData = isLog ? 0 : 1;
    if (record.scale == 1) {
        low = std::min(low, 0.0);
        high = std::max(high, 0.0);
    }
    if (context.dataLow <= context.dataHigh) {
        low = std::min(low, context.dataLow);
        high = std::max(high, context.dataHigh);
        if (!context.dataInteger) state.integerData = 0;
    }
    if (low > high) {
        low = 0.9;
        high = 1.1;
        state.integerData = 0;
    }
    for (size_t i = 0; i < context.objectPositions.size(); ++i) {
        const double p = context.objectPositions[i];
        if (IsNA(p)) continue;
        // Entries at even indexes can widen both ends, those at odd indexes only the top.
        if (i % 2 == 0) low = std::min(low, p);
        high = std::max(high, p);
    }
    // Mode 1 keeps the bare range, taken before any padding, as its limits.
    if (record.rangeMode == 1) {
        userLow = low;
        userHigh = high;
    }
    const double m = context.insetSet ? 0 : 1;
    double p;
    if (extendToTicks) {
        p = 0.008 * m;
        if (context.barGraph && context.axis < 2) p = context.barWiden ? 0.1 : 0.01 * m;
    } else {
        p = record.rangeMode == 1 ? 0 : 0.00001 * m;
    }
    double pad = p * (high - low);
    // Whole-number data are padded by whole numbers, so the ends stay whole.
    if (state.integerData && pad != std::floor(pad)) pad = std::floor(pad + 1);
    const double raisedHigh = high + pad;
    if (state.integerData) {
        high = raisedHigh;
    } else if (high * raisedHigh > 0) {
        // Padding must not carry a non-negative range past 1 or 100. With data from 0 to 0.995 the
        // padded top would be about 1.003, and the ticks would run on beyond 1.
        const bool crossesOne = high <= 1 && raisedHigh >= 1;
        const bool crossesHundred = high <= 100 && raisedHigh >= 100;
        if (!((crossesOne || crossesHundred) && low >= 0)) high = raisedHigh;
    }
    // Limits the pad by the size of the low itself on log scales: for 10 to 10,000 it drops from
    // about 80 to 0.19, so the low stays positive.
    if (isLog && low > 0) pad = std::min(pad, low * (std::exp(std::abs(0.008 * std::log(low))) - 1));
    const double loweredLow = low - pad;
    // Padding does not take the low across zero; a linear axis then starts at zero itself.
    if (low * loweredLow > 0) low = loweredLow;
    else if (!isLog) low = 0;
    if (!extendToTicks && userHigh > userLow) {
        if (high > userHigh || low < userLow) *clipped = 1;
        low = userLow;
        high = userHigh;
    }
    // Ends that are equal but for rounding would give no step, so they are spread by 5% each way:
    // 5 becomes 4.75 to 5.25, and 0 becomes -1 to 1.
    const double e = (std::abs(high) + std::abs(low)) * 1e-15;
    if (low + e >= high && low - e <= high) {
        if (high == 0) low = -1;
        else low = high > 0 ? 0.95 * high : 1.05 * high;
        high = 2 * high - low;
    }
    if (isLog && low <= 0) isLog = 0;
    state.isLog = isLog;
    double first = low;
    double step = ChooseLinearTicks(&low, &high, &first, record, state, context, extendToTicks);
    // Two intervals or fewer suggest that level labels crowd the axis, so the range is worked out
    // again at angle code 4, and at 7 if that brings no more intervals. The nested calls see a
    // nonzero labelAngle and so do not retry again. Afterwards labelAngle returns to automatic and
    // effectiveAngle keeps the angle chosen.
    if (context.axis >= 2 && record.labelAngle == 0 && !xyMargin && step > 0) {
        const double intervals = std::trunc((high - low) / step);
        if (intervals <= 2) {
            GraphAxisAttributes& retry = record;
            retry.labelAngle = 4;
            AxisScaleState attempt = state;
            ComputeAxisRange(retry, attempt, context, clipped);
            if (attempt.step > 0 && std::trunc((attempt.high - attempt.low) / attempt.step) <= intervals) {
                retry.labelAngle = 7;
                ComputeAxisRange(retry, attempt, context, clipped);
            }
            const uint8_t effective = record.effectiveAngle;
            record.labelAngle = 0;
            record.effectiveAngle = effective;
            state = attempt;
            return;
        }
    }
    // On this exit low, high and firstTick in state keep the values they had before.
    if (RenderCancelled() || ErrorPending()) return;
    if (xyMargin) {
        // Room for 0.05 inch at each end: 1% of the range on a 5-inch axis. Log scales are widened
        // by the same share of their logarithmic range.
        const double f = 0.05 / std::max(context.lengthInches, 0.1);
        if (state.isLog) {
            const double d = (std::log(high) - std::log(low)) * f;
            high *= std::exp(d);
            low *= std::exp(-d);
        } else {
            const double extra = record.rangeMode == 1 ? 0.08 * (high - low) : (high - low) * f;
            high += extra;
            low -= extra;
            // The wider range may have room for one more tick below.
            if (first - step > low) first -= step;
        }
        if (state.logBase == 0 && first < low - step * 0.00001) first += step;
    }
    state.high = high;
    state.firstTick = first;
    state.low = low;
    state.step = step;
    // Mode 3 freezes the computed range: it turns into user limits of mode 2, with the first tick
    // as lower limit, and the include range is emptied so that it no longer widens the axis.
    if (record.rangeMode == 3) {
        record.rangeMode = 2;
        record.upperLimit = high;
        record.lowerLimit = first;
        state.includeLow = 1e200;
        state.includeHigh = -1e200;
    }
}

namespace {
// Also bounds the gap before AlignDualScales casts it to int.
constexpr double kMaxAlignedTicks = 1000;
}  // namespace

// Gives both scales the same number of intervals by adding whole steps to the one with fewer, by
// turns at the top and the bottom. With 0 to 10 by 2 beside 0 to 30 by 10, two steps are missing:
// the top goes to 40, and as a step down would cross zero, on to 50. Slope and offset are not
// updated, so the mapping has to follow.
void AlignDualScales(AxisScaleState& first, AxisScaleState& second) {
    if (ErrorPending() || !(first.step > 0) || !(second.step > 0)) return;
    // The slight stretch keeps a count such as 4.99999 from truncating to 4.
    const auto intervals = [](const AxisScaleState& s) { return (s.high - s.firstTick) * 1.00005 / s.step; };
    const double n1 = intervals(first), n2 = intervals(second);
    if (std::trunc(n1) == std::trunc(n2)) return;
    // Scales whose tick counts are not numbers, or differ by more ticks
    // than an axis can show (a damaged record's), stay as they are.
    const double gap = std::trunc(std::max(n1, n2) - std::min(n1, n2));
    if (!(gap <= kMaxAlignedTicks)) return;
    AxisScaleState& fewer = n1 < n2 ? first : second;
    const int d = static_cast<int>(gap);
    // Lets an end within a thousandth of a step of zero count as lying on it.
    const double t = 0.001 * fewer.step;
    double high = fewer.high, low = fewer.firstTick;
    bool top = true;
    for (int i = 0; i < d; ++i) {
        if (top) {
            // A step up that would carry the top from below zero past it goes down instead.
            if (high - t <= 0 && high + fewer.step - t > 0) {
                low -= fewer.step;
                top = true;
            } else {
                high += fewer.step;
                top = false;
            }
        } else {
            if (low + t >= 0 && low - fewer.step + t < 0) {
                high += fewer.step;
                top = false;
            } else {
                low -= fewer.step;
                top = true;
            }
        }
    }
    fewer.high = high;
    fewer.firstTick = low;
    fewer.low = low;
}

// Lists the tick values from firstTick up to the high, at most kMaxAxisTicks of them; a state
// without a positive step or a first tick gives an empty list. `decade` is true for ticks on
// evenly spaced scales and for those at whole powers of the base.
std::vector<AxisTick> AxisTickValues(const AxisScaleState& state) {
    std::vector<AxisTick> ticks;
    if (!(state.step > 0) || IsNA(state.firstTick)) return ticks;
    const double limit = state.high + 5e-6 * state.step;
    double v = state.firstTick, s = state.step;
    if (state.logBase == 0) {
        // Each value is computed from the first tick, so rounding errors do not build up along the
        // axis.
        for (int i = 0; i < kMaxAxisTicks && v <= limit; ++i, v = state.firstTick + (i)*s) ticks.push_back({v, true});
        return ticks;
    }
    const double base = state.logBase;
    if (!state.logHalfSteps) {
        for (int i = 0; i < kMaxAxisTicks && v <= state.high * (1 + 1e-9); ++i) {
            ticks.push_back({v, true});
            // The step starts out equal to the first tick, so v - s is zero and each tick is the
            // last one times the base: 1, 10, 100.
            v = v - s + s * base;
            s *= base;
        }
        return ticks;
    }
    int counter = state.logFirstMinor;
    const double highLimit = state.high * (1 + 1e-9);
    for (int i = 0; i < kMaxAxisTicks && v <= highLimit; ++i) {
        ticks.push_back({v, false});
        ++counter;
        if (counter < 10) {
            v += s;
        } else {
            // The tenth tick of a decade is also the first of the next, so counting resumes at 1
            // with a wider spacing: 1, 2, ... 10, 20, 30 for base 10.
            counter = 1;
            s *= base;
            v += s;
        }
    }
    // Decades: the first tick and each value at a power of the base from it.
    for (AxisTick& tick : ticks) {
        // The distance from the decade start in powers of the base; the tolerance absorbs the
        // rounding of the logarithms. With a start of 2 and base 10, the ticks 2, 20 and 200
        // qualify.
        const double r = std::log(tick.value / state.logDecadeStart) / std::log(base);
        tick.decade = std::abs(r - std::round(r)) < 1e-9;
    }
    return ticks;
}
