// The date-format guess over a column, the kinds it decides, composing dates
// from numeric parts, and the column conversions built on them.
#include "data/dates/date_format_guess.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/numbers/na.h"
#include "core/numbers/number_parse.h"
#include "data/dates/date_kinds.h"
#include "data/dates/date_settings.h"
#include "data/dates/date_text.h"

namespace {

constexpr int kInfiniteCost = INT_MAX / 4;

// Whole means within 0.00001 of the nearest integer, which absorbs binary rounding in values such
// as 0.29 * 100; NaN compares false and is never whole.
bool IsInteger(double x) { return std::fabs(x - std::floor(x + 0.5)) < 0.00001; }

int DigitCount(long long value) {
    int digits = 1;
    for (long long v = value < 0 ? -value : value; v >= 10; v /= 10) ++digits;
    return digits;
}

}  // namespace

void DateFormatGuess::Reset() {
    maxParts_ = 0;
    maxSingle_ = 0;
    minSingle_ = 0xFFFFFFFFu;
    for (int i = 0; i < 3; ++i) {
        notYear_[i] = notMonth_[i] = notDay_[i] = 0;
        last_[i] = 999999;
        max_[i] = min_[i] = 0;
        changes_[i] = 0;
        ascending_[i] = descending_[i] = true;
        order_[i] = -1;
    }
    scale_ = 1;
    splitNumbers_ = 0;
    validTimes_ = nonzeroSeconds_ = nonzeroMilliseconds_ = 0;
    count_ = failures_ = 0;
    letterSeparator_ = false;
    separatorSet_ = false;
    separator_ = 0;
    flags_ = kGuessNotADate;
    kind_ = kKindNone;
    partCount_ = 0;
}

// Records one row as counts against each reading: for every position, how many rows cannot have
// the year, month or day there. Decide then compares whole orders by adding up these counts,
// without going back to the rows.
void DateFormatGuess::AddParts(int partCount, const long long* inputParts, const int* inputDigits, char separator,
                               bool haveTime, const int* time) {
    long long parts[3] = {inputParts[0], partCount > 1 ? inputParts[1] : 0, partCount > 2 ? inputParts[2] : 0};
    int digits[3] = {inputDigits[0], partCount > 1 ? inputDigits[1] : 0, partCount > 2 ? inputDigits[2] : 0};
    // Taken before a joined number is split, so maxParts_ stays 1 for a column of single numbers
    // such as 19980531 and Decide can still take them as plain numbers.
    if (partCount > maxParts_) maxParts_ = partCount;
    if (partCount == 1) {
        uint32_t single = static_cast<uint32_t>(parts[0]);
        if (single > maxSingle_) maxSingle_ = single;
        if (single < minSingle_) minSingle_ = single;
    }
    if (!separatorSet_) {
        separator_ = separator;
        separatorSet_ = true;
    } else if (separator != separator_) {
        // Once two rows disagree the separator stays 0, so Decide's test for ':' holds only if all
        // rows share it.
        separator_ = 0;
    }
    if ((separator >= 'A' && separator <= 'Z') || (separator >= 'a' && separator <= 'z')) letterSeparator_ = true;
    if (partCount == 1 && digits[0] > 0) {
        long long v = parts[0];
        int n = digits[0];
        bool split = true;
        // Joined digits are cut by length: 981 gives 98 and 1, 19981 gives 1998 and 1, 199805
        // gives 19, 98 and 5. One, two, four or more than eight digits stay whole, as 1998 does.
        if (n == 3) {
            parts[0] = v / 10, parts[1] = v % 10, digits[0] = 2, digits[1] = 1, partCount = 2;
        } else if (n == 5) {
            parts[0] = v / 10, parts[1] = v % 10, digits[0] = 4, digits[1] = 1, partCount = 2;
        } else if (n == 6) {
            parts[0] = v / 10000, parts[1] = v / 100 % 100, parts[2] = v % 100;
            digits[0] = digits[1] = digits[2] = 2;
            partCount = 3;
        } else if (n == 7 || n == 8) {
            // The century decides which end holds the year. 19980531 has 05 in front of its last
            // two digits and begins with 19, so it splits into 1998, 5, 31; 5311998 has 19 there
            // and splits into 5, 31, 1998. When both ends show a century, the one at the back
            // wins.
            long long lastFour = v % 10000 / 100;
            long long firstTwo = n == 8 ? v / 1000000 : v / 100000;
            if (lastFour != 19 && lastFour != 20 && (firstTwo == 19 || firstTwo == 20)) {
                parts[0] = v / 10000, parts[1] = v / 100 % 100, parts[2] = v % 100;
                digits[0] = 4, digits[1] = digits[2] = 2;
            } else {
                parts[0] = v / 1000000, parts[1] = v / 10000 % 100, parts[2] = v % 10000;
                digits[0] = digits[1] = 2, digits[2] = 4;
            }
            partCount = 3;
        } else {
            split = false;
        }
        if (split) ++splitNumbers_;
    }
    for (int i = 0; i < 3; ++i) {
        // A position absent from a row counts against all three readings, so notYear_[2] equal to
        // count_ tells Decide that no row has a usable third part.
        if (i >= partCount) {
            ++notYear_[i], ++notMonth_[i], ++notDay_[i];
            continue;
        }
        long long v = parts[i];
        // A negative digit count leaves only the month possible, up to two digits leave what the
        // value allows, and three or more leave only the year.
        if (digits[i] < 0) {
            ++notYear_[i], ++notDay_[i];
        } else if (digits[i] <= 2) {
            if (v == 0 || v > 12) ++notMonth_[i];
            if (v == 0 || v >= 32) ++notDay_[i];
        } else {
            ++notMonth_[i], ++notDay_[i];
        }
        // changes_ counts runs of equal values: 1998, 1998, 1999 gives 2, and a constant part
        // gives 1. Decide uses it to tell slow parts from fast ones when the costs tie.
        if (changes_[i] == 0) {
            last_[i] = max_[i] = min_[i] = v;
            ++changes_[i];
        } else if (v != last_[i]) {
            ++changes_[i];
            if (v < last_[i]) ascending_[i] = false;
            if (v > last_[i]) descending_[i] = false;
            last_[i] = v;
            if (v > max_[i]) max_[i] = v;
            if (v < min_[i]) min_[i] = v;
        }
    }
    if (haveTime) {
        int ms;
        if (time[0] < 24 && time[1] < 60 && time[2] < 60 && TimeToMs(time[0], time[1], time[2], 0, &ms)) ++validTimes_;
        if (time[2] != 0) ++nonzeroSeconds_;
        if (time[3] != 0) ++nonzeroMilliseconds_;
    }
    ++count_;
}

bool DateFormatGuess::AddText(const char* text, int length) {
    if (!text) return true;
    if (length < 0) length = static_cast<int>(std::strlen(text));
    int start = 0;
    while (start < length && (text[start] == ' ' || text[start] == '\t')) ++start;
    // Blank text is neither counted nor failed, so gaps do not weigh on the threshold.
    if (start == length) return true;
    DateTokens tokens = TokenizeDateText(text + start, length - start, true);
    int rest = start + tokens.used;
    while (tokens.used > 0 && rest < length && text[rest] == ' ') ++rest;
    // Text left over after the tokens fails the whole row, so a date followed by words is not
    // taken for a date.
    if (tokens.used <= 0 || tokens.count == 0 || rest < length) {
        ++failures_;
        return false;
    }
    long long parts[3] = {tokens.parts[0], tokens.parts[1], tokens.parts[2]};
    int dateCount = tokens.count > 3 ? 3 : tokens.count;
    int time[4] = {tokens.parts[3], tokens.parts[4], tokens.parts[5], tokens.parts[6]};
    AddParts(dateCount, parts, tokens.digits, tokens.separator, tokens.count > 3, time);
    return true;
}

void DateFormatGuess::AddNumbers(const double* values, int count) {
    int first = 0;
    while (first < count && IsMissing(values[first])) ++first;
    if (first == count) return;
    if (first > 0 || count > 7) {
        ++failures_;
        return;
    }
    // A number beyond any date's parts (or a time's) is no date, and would
    // not fit the integers its parts are taken into.
    for (int i = 0; i < count; ++i) {
        if (!IsMissing(values[i]) && !(std::fabs(values[i]) < (i < 3 ? 1e15 : 1e9))) {
            ++failures_;
            return;
        }
    }
    long long parts[3] = {0, 0, 0};
    int digits[3] = {0, 0, 0};
    int time[4] = {0, 0, 0, 0};
    if (count == 1) {
        double x = values[0];
        // After one fraction has raised scale_, whole numbers take the path below too: 1998 then
        // gives parts 1998 and 0.
        if (IsInteger(x) && scale_ == 1) {
            parts[0] = static_cast<long long>(std::floor(x + 0.5));
            digits[0] = DigitCount(parts[0]) < 2 ? 2 : DigitCount(parts[0]);
            AddParts(1, parts, digits, 0, false, time);
            return;
        }
        double whole = std::floor(x);
        double fraction = x - whole;
        if (scale_ < 10) scale_ = 10;
        // The scale grows until the fraction is whole, to 1000 at most, and earlier second parts
        // grow with it to stay comparable. 9.3 first gives 9 and 3 at scale 10; 14.45 raises the
        // scale to 100, turns that 3 into 30 and gives 14 and 45, which Decide takes for hours and
        // minutes.
        while (scale_ < 1000 && !IsInteger(fraction * scale_)) {
            scale_ *= 10;
            last_[1] *= 10;
            max_[1] *= 10;
            min_[1] *= 10;
        }
        parts[0] = static_cast<long long>(whole);
        parts[1] = static_cast<long long>(std::floor(fraction * scale_ + 0.5));
        for (int i = 0; i < 2; ++i) digits[i] = DigitCount(parts[i]) < 2 ? 2 : DigitCount(parts[i]);
        AddParts(2, parts, digits, ':', false, time);
        return;
    }
    for (int i = 0; i < count; ++i) {
        if (IsMissing(values[i]) || !IsInteger(values[i])) {
            ++failures_;
            return;
        }
    }
    int dateCount = count > 3 ? 3 : count;
    for (int i = 0; i < dateCount; ++i) {
        parts[i] = static_cast<long long>(std::floor(values[i] + 0.5));
        digits[i] = DigitCount(parts[i]) < 2 ? 2 : DigitCount(parts[i]);
    }
    for (int i = 3; i < count; ++i) time[i - 3] = static_cast<int>(std::floor(values[i] + 0.5));
    AddParts(dateCount, parts, digits, dateCount == 2 ? ':' : ' ', count > 3, time);
}

// Picks the layout by the last position that can hold a year, takes the order with the fewest
// misses, breaks ties by how often each part changes, then adds time flags and derives the kind.
// The misses and the rejected rows together must stay within the threshold.
bool DateFormatGuess::Decide(bool preferNumbers, double threshold, int* failCountOut, unsigned* flagsOut,
                             int* kindOut) {
    if (count_ == 0) return false;
    unsigned defaultWord = DateFormatSetting() == 0 ? 0x4000012u : 0x4000024u;
    unsigned result = 0x4000000u;
    int failCount = 0;
    const unsigned kDMY = 0x4000004u, kMDY = 0x4000002u, kYMD = 0x4000008u;
    unsigned defaultOrder = (defaultWord & 0x2) ? kMDY : kDMY;
    int c0 = changes_[0], c1 = changes_[1], c2 = changes_[2];
    bool s0 = ascending_[0] || descending_[0], s2 = ascending_[2] || descending_[2];
    partCount_ = 0;
    if (notYear_[2] < count_) {
        partCount_ = 3;
        // 31/12/1998 costs 0 as day-month-year, 1 as month-day-year because 31 is no month, and 1
        // as year-month-day because 1998 is no day. A row that misfits at two places costs 2.
        int cDMY = notDay_[0] + notMonth_[1] + notYear_[2];
        int cMDY = notMonth_[0] + notDay_[1] + notYear_[2];
        int cYMD = notYear_[0] + notMonth_[1] + notDay_[2];
        // Six joined digits such as 199805 arrive as 19, 98, 5. They are read as a year and month
        // only when all first parts are 19 or 20; such a part is never a month, so cMDY needs no
        // comparison.
        int cCYM = min_[0] >= 19 && max_[0] <= 20 ? notMonth_[2] + notYear_[1] : kInfiniteCost;
        if (cCYM < cDMY && cCYM < cYMD) {
            result = 0x4000100u;
            failCount = cCYM;
        } else {
            unsigned chosen = 0;
            if (cDMY < cMDY && cDMY < cYMD) chosen = kDMY;
            else if (cMDY < cDMY && cMDY < cYMD) chosen = kMDY;
            else if (cYMD < cDMY && cYMD < cMDY) chosen = kYMD;
            else if (cDMY == cYMD && cDMY < cMDY) {
                // Year and day compete for the two outer parts. If both are constant, a 1 at the
                // end reads as the first of the month; otherwise the change counts decide, as days
                // move faster than years: 15/05/11, 15/05/12 has counts 1, 1 and 2 and is read
                // year first.
                if (c0 == 1 && c2 == 1) chosen = last_[0] != 1 && last_[2] == 1 ? kYMD : kDMY;
                else if (c0 == 1) chosen = c1 < c2 ? kYMD : kDMY;
                else if (c2 == 1) chosen = c0 < c1 ? kYMD : kDMY;
                else chosen = c0 < c2 ? kYMD : kDMY;
            } else if (cMDY == cYMD && cMDY < cDMY) {
                if (1 < c0 && c0 < c1 && c0 < c2 && s0) chosen = kYMD;
                else if (c2 >= 2 && c2 < c1 && c2 < c0 && s0) chosen = kMDY;
                else if (c1 == 1 && c0 > 1 && c2 < c0) chosen = kMDY;
                else if (c0 == 1 && c1 > 1 && c2 < c1) chosen = kDMY;
                else if (c0 < c1 && c2 < c0) chosen = kMDY;
                else if (c1 < c2 && c0 < c1) chosen = kYMD;
                else chosen = kMDY;
            } else if (cMDY == cDMY && cMDY < cYMD) {
                // The year is last and either of the other parts could be the day. A part that is
                // constant, or changes more often than the other, is taken for it: 03/01/2001,
                // 03/02/2001 becomes 3 January and 3 February. If both are constant a lone 1 marks
                // the day, and what is still even goes by the date-order option.
                if (c0 == 1 && c1 == 1) {
                    if (last_[0] == 1 && last_[1] == 1) chosen = kMDY;
                    else if (last_[0] == 1) chosen = kDMY;
                    else if (last_[1] == 1) chosen = kMDY;
                    else chosen = defaultOrder;
                } else if (c0 == 1) {
                    chosen = kDMY;
                } else if (c1 == 1) {
                    chosen = kMDY;
                } else if (c1 < c0) {
                    chosen = kDMY;
                } else if (c1 == c0) {
                    chosen = defaultOrder;
                } else {
                    chosen = kMDY;
                }
            } else {
                // Reached only when all three costs are equal. The year is then sought in a slowly
                // changing part that runs one way, and the date-order option settles the rest.
                if (c0 == 1 && c1 > 1 && c2 > 1 && c2 < c1 && s2) chosen = kDMY;
                else if (c1 == 1 && c0 > 1 && c2 > 1 && c2 < c0 && s2) chosen = kMDY;
                else if (c2 == 1 && 1 < c0 && c0 < c1 && s0) chosen = kYMD;
                else if (1 < c1 && c1 < c0 && c2 < c1 && s2) chosen = kDMY;
                else if (c0 >= 2 && c0 < c1 && c2 < c0 && s2) chosen = kMDY;
                else if (1 < c1 && c1 < c2 && c0 < c1 && s0) chosen = kYMD;
                else chosen = defaultOrder;
            }
            result = chosen;
            failCount = chosen == kDMY ? cDMY : (chosen == kMDY ? cMDY : cYMD);
        }
    } else if (notYear_[1] < count_) {
        partCount_ = 2;
        failCount = 0;
        if (letterSeparator_) {
            result = 0x4000000u;
        } else if (separator_ == ':' && (min_[1] == 0 || (11 < max_[1] && max_[1] < 60)) && max_[0] < 24) {
            // A second part between 1 and 11 throughout could be a month, so hours and minutes
            // need a 0 or a largest value from 12 to 59, with all first parts below 24.
            result = kGuessHoursMinutes;
        } else {
            bool yearFirst;
            // 367 is one more than the days of a leap year, so a part reaching it cannot be a
            // period and is taken for the year.
            if ((max_[0] >= 367 && max_[0] <= 9999 && min_[1] >= 1 && max_[1] <= 366) || notYear_[1] > notYear_[0])
                yearFirst = true;
            else if ((max_[1] >= 367 && max_[1] <= 9999 && min_[0] >= 1 && max_[0] <= 366) ||
                     notYear_[0] > notYear_[1])
                yearFirst = false;
            else if (max_[0] >= 13 && max_[0] <= 98 && min_[0] <= 12)
                yearFirst = true;
            else if ((max_[1] >= 13 && max_[1] <= 98 && min_[0] <= 12) || c1 < c0 || (min_[1] == 0 && min_[0] != 0))
                yearFirst = false;
            else
                yearFirst = true;
            if (!yearFirst) result |= 0x800u;
            int yearPosition = yearFirst ? 0 : 1, period = 1 - yearPosition;
            failCount = notYear_[yearPosition];
            // The largest period seen names the frequency: up to 2 half-years, 3 or 4 quarters, 10
            // to 12 months, 32 to 53 weeks, 54 to 366 days. A 0, or a maximum in the gaps 5 to 9
            // and 13 to 31, refuses the column, so months that stop at September do not pass.
            long long periodMax = max_[period];
            if (min_[period] == 0) {
                result = kGuessNotADate;
                failCount = count_;
            } else if (periodMax < 3) {
                result |= 0x40u;
            } else if (periodMax < 5) {
                result |= 0x80u;
            } else if (periodMax >= 10 && periodMax <= 12) {
                result |= 0x100u;
            } else if (periodMax >= 32 && periodMax <= 53) {
                result |= 0x200u;
            } else if (periodMax >= 54 && periodMax <= 366) {
                result |= 0x400u;
            } else {
                result = kGuessNotADate;
                failCount = count_;
            }
        }
    } else {
        // Single numbers are years only when the whole column lies in 1900 to 2100 or 47 to 99, or
        // a column of at most 99 values runs from 0 to 99.
        bool years = notYear_[0] < count_ &&
                     ((min_[0] >= 1900 && max_[0] <= 2100) || (min_[0] == 0 && max_[0] == 99 && count_ <= 99) ||
                      (min_[0] >= 47 && max_[0] <= 99));
        if (years) {
            partCount_ = 1;
            failCount = notYear_[0];
        } else {
            partCount_ = 0;
            result = kGuessNotADate;
            failCount = count_;
        }
    }
    if (preferNumbers && failures_ < count_ && maxParts_ == 1) {
        // read is above 0 because failures_ is below count_, so the division below is defined.
        int read = count_ - failures_;
        bool fewFit = static_cast<double>(read - failCount) / read < 0.5;
        bool notDayNumbers = minSingle_ < 693595u || maxSingle_ > 766644u;
        if (((result & kGuessNotADate) || fewFit) && notDayNumbers) {
            result = kGuessPositions;
            partCount_ = 1;
            failCount = 0;
        }
    }
    failCount += failures_;
    if (validTimes_ > 0 && !(result & kGuessNotADate)) {
        bool allOnes = true;
        // Date parts that are 1 in all rows carry no date, so the time replaces the date flags
        // instead of joining them.
        for (int i = 0; i < 3; ++i) allOnes = allOnes && min_[i] == 1 && max_[i] == 1;
        if (allOnes) result = kGuessTimeOnly;
        else result |= kGuessHasTime;
    }
    if (!(result & kGuessNotADate)) {
        if (nonzeroSeconds_ > 0) result |= kGuessSeconds;
        else if (nonzeroMilliseconds_ > 0) result |= kGuessMilliseconds;
    }
    flags_ = result;
    kind_ = kKindNone;
    if (!(result & kGuessNotADate)) kind_ = DateFormatFlagsToKind(result, partCount_, scale_, splitNumbers_, order_);
    if (failCountOut) *failCountOut = failCount;
    if (flagsOut) *flagsOut = result;
    if (kindOut) *kindOut = kind_;
    // Rejected rows are not in count_ but are in failCount: 10 accepted rows that fit and 1
    // rejected give (10 - 1) / 10 = 0.9, so a threshold of 1 allows no rejected row.
    return !(result & kGuessNotADate) && static_cast<double>(count_ - failCount) / count_ >= threshold;
}

void DateFormatGuess::GetResult(int* kind, int order[3]) const {
    if (kind) *kind = kind_;
    if (order)
        for (int i = 0; i < 3; ++i) order[i] = order_[i];
}

// order[i] is the input position of the part that the kind takes in place i; places it does not
// use stay -1. Month-day-year gives 2, 0, 1.
int DateFormatFlagsToKind(unsigned flags, int partCount, int scale, int splitNumbers, int order[3]) {
    order[0] = order[1] = order[2] = -1;
    if (partCount == 1) {
        order[0] = 0;
        if (flags & kGuessPositions) return kKindBareTime;
        if (flags & 0x40) return kKindFractionHalf;
        if (flags & 0x80) return kKindFractionQuarter;
        if (flags & 0x100) return kKindFractionMonth;
        if (flags & 0x400) return kKindFractionDayOfYear;
        return kKindYearMonthDay;
    }
    if (partCount == 2) {
        if ((flags & kGuessTimeOnly) == kGuessTimeOnly) {
            order[0] = 0, order[1] = 1;
            return kKindHourMinuteSecond;
        }
        if (flags & 0x800) order[0] = 1, order[1] = 0;
        else order[0] = 0, order[1] = 1;
        // Separate parts, a fraction and joined digits need different kinds: with the quarter
        // flag, 1998.3 is kKindFractionQuarter, 19983 is kKindYYYYQ, and 1998 beside 3 is
        // kKindYearQuarterDay.
        bool fractional = scale > 1;
        bool split = splitNumbers > 0;
        auto pick = [&](int whenFractional, int whenSplit, int whenParts) {
            return fractional ? whenFractional : (split ? whenSplit : whenParts);
        };
        if (flags & 0x40) return pick(kKindFractionHalf, kKindYYYYS, kKindYearHalfDay);
        if (flags & 0x80) return pick(kKindFractionQuarter, kKindYYYYQ, kKindYearQuarterDay);
        if (flags & 0x100) return pick(kKindFractionMonth, kKindYYYYMMAndDay, kKindYearMonthDay);
        if (flags & 0x200) return !fractional && !split ? kKindYearWeekWeekday : kKindNone;
        if (flags & 0x400) return pick(kKindFractionDayOfYear, kKindYYYYDDD, kKindYearDayOfYear);
        return kKindNone;
    }
    if (partCount == 3) {
        bool mdy = (flags & 0x2) != 0, dmy = (flags & 0x4) != 0, ymd = (flags & 0x8) != 0;
        // Joined digits are one number to convert whole, so the kind alone names the layout and
        // order stays -1.
        if (splitNumbers > 0) {
            if (mdy) return kKindMMDDYYYY;
            if (dmy) return kKindDDMMYYYY;
            if (ymd) return kKindYYYYMMDD;
            if (flags & 0x100) return kKindYYYYMMAndDay;
            return kKindNone;
        }
        if (mdy) order[0] = 2, order[1] = 0, order[2] = 1;
        else if (dmy) order[0] = 2, order[1] = 1, order[2] = 0;
        else if (ymd) order[0] = 0, order[1] = 1, order[2] = 2;
        return kKindYearMonthDay;
    }
    return kKindNone;
}

DateValue ComposeDateFromParts(int kind, int count, const int order[3], const double* values) {
    DateValue date;
    // A lone number may hold a fraction or joined digits, which the kind tells how to take apart,
    // so order is not used.
    if (count == 1) {
        NumberToDateByKind(&date, kind, values[0], 1, 1);
        return date;
    }
    int parts[7];
    for (int i = 0; i < count && i < 7; ++i) {
        double x = values[i];
        if (IsMissing(x) || !IsInteger(x) || x < 0 || x > 2147483647.0) return DateValue::Missing();
        parts[i] = static_cast<int>(std::floor(x + 0.5));
    }
    // An order of -1 would index before parts, so kinds without positions give the missing date
    // here.
    if (order[0] < 0 || order[1] < 0) return DateValue::Missing();
    if (count == 2) {
        // The part not given is 1 for dates, the first day of the period, and 0 for the seconds of
        // a time.
        date.SetFromParts(kind, parts[order[0]], parts[order[1]], kind == kKindHourMinuteSecond ? 0 : 1, true);
        return date;
    }
    if (order[2] < 0 || !date.SetFromParts(kind, parts[order[0]], parts[order[1]], parts[order[2]], true))
        return DateValue::Missing();
    // Values 3 to 6 are hours, minutes, seconds and milliseconds, set after the date; absent
    // minutes and seconds count as 0.
    if (count >= 4) {
        int minutes = count > 4 ? parts[4] : 0, seconds = count > 5 ? parts[5] : 0;
        if (!date.SetFromParts(kKindHourMinuteSecond, parts[3], minutes, seconds, false)) return DateValue::Missing();
    }
    if (count == 7 && !date.SetFromParts(kKindMsOfSecond, parts[6], 0, 0, false)) return DateValue::Missing();
    return date;
}

namespace {

// A column of more rows than this, asked to read whole (threshold 1), is
// guessed from a sample: its first kSampleHead rows and kSampleSpread rows
// spread evenly over the rest. A sample that does not decide on dates
// stands for the column; one that does is confirmed row by row.
constexpr int kSampleHead = 256, kSampleSpread = 256, kSampleMinimum = 4 * (kSampleHead + kSampleSpread);

template <typename Visit>
void ForEachSampleRow(int rowCount, Visit visit) {
    for (int r = 0; r < kSampleHead; ++r) visit(r);
    // Needs at least kSampleMinimum rows. With 2048 rows, 1792 remain after the head, so the
    // spread takes each seventh row from 256 to 2041 and no row twice. The 64-bit product keeps i
    // * rest from overflowing in long columns.
    const long long rest = rowCount - kSampleHead;
    for (int i = 0; i < kSampleSpread; ++i) visit(kSampleHead + static_cast<int>(i * rest / kSampleSpread));
}

// Matches the texts that AddText ignores, so a gap the guess passed over does not undo the
// confirmation.
bool Blank(const char* text) {
    if (!text) return true;
    for (; *text; ++text)
        if (*text != ' ' && *text != '\t') return false;
    return true;
}

DateValue TextToDate(const char* text, unsigned flags) {
    DateValue date;
    if (flags & kGuessPositions) {
        const double x = text ? ConvertDecimalText(text, nullptr) : NA;
        NumberToDateByKind(&date, kKindBareTime, x, 1, 1);
    } else {
        ParseDate(&date, text, -1, nullptr, true, false, nullptr, flags);
    }
    return date;
}

}  // namespace

bool ConvertTextColumnToDates(const char* const* texts, int rowCount, bool preferNumbers, double threshold,
                              double* out, unsigned* decidedFlags) {
    int failCount, kind;
    unsigned flags;
    // Only a threshold of 1 can be confirmed by stopping at the first bad row; a lower one needs
    // the share over all rows.
    if (threshold >= 1.0 && rowCount >= kSampleMinimum) {
        // The sample's decision, confirmed while every row is read: a row
        // that is not blank and does not read under it (a later value that
        // breaks the guess) sends the column to the guess over every row.
        DateFormatGuess sample;
        ForEachSampleRow(rowCount, [&](int r) { sample.AddText(texts[r], -1); });
        if (!sample.Decide(preferNumbers, threshold, &failCount, &flags, &kind)) return false;
        // Dates are gathered here first, so out is untouched if a row breaks the guess.
        std::vector<double> read(static_cast<size_t>(rowCount));
        bool confirmed = true;
        for (int row = 0; row < rowCount && confirmed; ++row) {
            read[static_cast<size_t>(row)] = TextToDate(texts[row], flags).ToNumber();
            if (IsNA(read[static_cast<size_t>(row)]) && !Blank(texts[row])) confirmed = false;
        }
        if (confirmed) {
            std::copy(read.begin(), read.end(), out);
            if (decidedFlags) *decidedFlags = flags;
            return true;
        }
    }
    DateFormatGuess guess;
    for (int row = 0; row < rowCount; ++row) guess.AddText(texts[row], -1);
    if (!guess.Decide(preferNumbers, threshold, &failCount, &flags, &kind)) return false;
    if (decidedFlags) *decidedFlags = flags;
    // Rows that do not read are written too, so a threshold below 1 can leave NA among the dates.
    for (int row = 0; row < rowCount; ++row) out[row] = TextToDate(texts[row], flags).ToNumber();
    return true;
}

bool ConvertNumberColumnsToDates(const double* const* columns, int columnCount, int rowCount, bool preferNumbers,
                                 double threshold, double* out, int* decidedKind) {
    if (columnCount < 1 || columnCount > 7) return false;
    double row[7];
    int failCount, kind, order[3];
    unsigned flags;
    // Fills the shared row, which each call overwrites, and tells whether all its cells are
    // missing.
    auto load = [&](int r) {
        bool missing = true;
        for (int c = 0; c < columnCount; ++c) {
            row[c] = columns[c][r];
            if (!IsMissing(row[c])) missing = false;
        }
        return missing;
    };
    if (threshold >= 1.0 && rowCount >= kSampleMinimum) {
        // As for text: the sample decides, every row confirms, and a row
        // with a value that does not read under the decision sends the
        // columns to the guess over every row.
        DateFormatGuess sample;
        ForEachSampleRow(rowCount, [&](int r) {
            load(r);
            sample.AddNumbers(row, columnCount);
        });
        if (!sample.Decide(preferNumbers, threshold, &failCount, &flags, &kind)) return false;
        sample.GetResult(&kind, order);
        std::vector<double> read(static_cast<size_t>(rowCount));
        bool confirmed = true;
        for (int r = 0; r < rowCount && confirmed; ++r) {
            const bool missing = load(r);
            read[static_cast<size_t>(r)] = ComposeDateFromParts(kind, columnCount, order, row).ToNumber();
            // Only a row missing in all its columns may fail to give a date; a partly missing one
            // ends the shortcut.
            if (IsNA(read[static_cast<size_t>(r)]) && !missing) confirmed = false;
        }
        if (confirmed) {
            std::copy(read.begin(), read.end(), out);
            if (decidedKind) *decidedKind = kind;
            return true;
        }
    }
    DateFormatGuess guess;
    for (int r = 0; r < rowCount; ++r) {
        load(r);
        guess.AddNumbers(row, columnCount);
    }
    if (!guess.Decide(preferNumbers, threshold, &failCount, &flags, &kind)) return false;
    guess.GetResult(&kind, order);
    if (decidedKind) *decidedKind = kind;
    // Row r is loaded before out[r] is written, so out may be one of the input columns.
    for (int r = 0; r < rowCount; ++r) {
        load(r);
        out[r] = ComposeDateFromParts(kind, columnCount, order, row).ToNumber();
    }
    return true;
}
