// Observation balancing: bounds per cross-section on a time axis, the
// counts of observations kept, removed and inserted, and the new order.
#include "workfile/restructure/page_balance.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <vector>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "core/text/text_case.h"
#include "data/series/series.h"
#include "workfile/pages/page_creation.h"
#include "workfile/pages/wf_structure.h"
#include "workfile/pages/workfile.h"
#include "workfile/restructure/identifier_checks.h"
#include "workfile/restructure/identifier_keys.h"
#include "workfile/restructure/page_combination.h"
#include "workfile/restructure/structure_questions.h"

namespace {

// One cross-section: its positions first .. last in key order.
struct Section {
    size_t first = 0, last = 0;
    long long lower = 0, upper = 0;  // the bounds on the time axis
};

struct TimeAxis {
    std::vector<long long> t;  // by observation
    long long tmin = 0, tmax = 0;
    bool calendarAxis = false;
    // On the rank axis with a calendar: the period of each distinct value
    // (by rank), and an observation holding it.
    std::vector<long long> periodOfRank;
    std::vector<int> obsOfRank;
};

long long BoundForSection(const RangeBound& bound, const TimeAxis& axis, const std::vector<int>& order,
                          const Section& section, bool relative) {
    auto t = [&](long long position) { return axis.t[static_cast<size_t>(order[static_cast<size_t>(position)])]; };
    const long long f = static_cast<long long>(section.first), l = static_cast<long long>(section.last);
    const long long n = bound.value;
    switch (bound.kind) {
    case kBoundFirst:
        if (n <= 0 || relative) return t(f) + n;
        return f + n <= l ? t(f + n) : t(l) + (f + n - l);
    case kBoundLast:
        if (n >= 0 || relative) return t(l) + n;
        return l + n >= f ? t(l + n) : t(f) - (f - (l + n));
    case kBoundFirstAll: return axis.tmin + n;
    case kBoundLastAll: return axis.tmax + n;
    default: return n;
    }
}

// A date bound (a period index) on the rank axis: the rank of the first
// distinct date at or after it (a start) or the last at or before it (an
// end); outside the dates, the distance in periods from the nearest end.
long long DateBoundOnRanks(long long period, bool end, const TimeAxis& axis) {
    const std::vector<long long>& periods = axis.periodOfRank;
    if (periods.empty()) return period;
    if (period < periods.front()) return period - periods.front();
    if (period > periods.back())
        return static_cast<long long>(periods.size()) - 1 + (period - periods.back());
    if (end) return (std::upper_bound(periods.begin(), periods.end(), period) - periods.begin()) - 1;
    return std::lower_bound(periods.begin(), periods.end(), period) - periods.begin();
}

}  // namespace

bool ParseRangeBound(const std::string& text, const DateCalendar* calendar, bool end, RangeBound* bound) {
    std::string upper = TrimmedBlanks(text, kSpacesAndTabs);
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    auto bad = [&text]() {
        SetErrorWithChars(kErrorBadBound, "", text.c_str());
        return false;
    };
    struct Prefix {
        const char* word;
        int kind;
    };
    static const Prefix kPrefixes[] = {
        {"@FIRSTALL", kBoundFirstAll}, {"@LASTALL", kBoundLastAll}, {"@FIRST", kBoundFirst}, {"@LAST", kBoundLast}};
    for (const Prefix& prefix : kPrefixes) {
        const size_t length = std::char_traits<char>::length(prefix.word);
        if (upper.compare(0, length, prefix.word) != 0) continue;
        bound->kind = prefix.kind;
        const std::string rest = TrimmedBlanks(upper.substr(length), kSpacesAndTabs);
        bound->value = 0;
        if (rest.empty()) return true;
        if (rest.size() < 2 || (rest[0] != '+' && rest[0] != '-') || !std::isdigit(static_cast<unsigned char>(rest[1])))
            return bad();
        bound->value = std::strtoll(rest.c_str() + 1, nullptr, 10) * (rest[0] == '-' ? -1 : 1);
        return true;
    }
    bound->kind = kBoundDate;
    if (!calendar) return bad();
    DateValue date;
    if (!ParsePageDate(*calendar, upper, &date, end)) {
        ClearError();
        return bad();
    }
    bool moved = false;
    bound->value = calendar->DateToIndex(date, false, &moved);
    if (end && moved) --bound->value;
    return true;
}

bool RebalancePage(workfile* page, const IdentifierList& list, bool hasDate, const DateCalendar* calendar,
                   const IdentifierKeys& keys, const BalanceRequest& request, BalanceCounts* counts) {
    *counts = BalanceCounts();
    if (TrimmedBlanks(request.start, kSpacesAndTabs).empty() || TrimmedBlanks(request.end, kSpacesAndTabs).empty()) {
        SetError(kErrorStartEndMissing);
        return false;
    }
    const DateCalendar* dateCalendar = hasDate ? calendar : nullptr;
    RangeBound lowerBound, upperBound;
    if (!ParseRangeBound(request.start, dateCalendar, false, &lowerBound) ||
        !ParseRangeBound(request.end, dateCalendar, true, &upperBound))
        return false;

    const int n = page->obsCount;
    const std::vector<int>& order = keys.order;
    series& inner = *list.members.back();
    TimeAxis axis;
    axis.t.assign(static_cast<size_t>(n), 0);
    axis.calendarAxis = dateCalendar && (keys.sections.count <= 1 || !request.notRegular);
    const KeyCodes& innerCodes = keys.members.back();
    if (axis.calendarAxis) {
        for (int i = 0; i < n; ++i) {
            DateValue date;
            date.FromNumber(inner.Value(i));
            axis.t[static_cast<size_t>(i)] = date.IsMissing() ? 0 : dateCalendar->DateToIndex(date, false);
        }
    } else {
        axis.obsOfRank.assign(static_cast<size_t>(innerCodes.count), 0);
        for (int i = n - 1; i >= 0; --i) {
            axis.t[static_cast<size_t>(i)] = innerCodes.code[static_cast<size_t>(i)];
            axis.obsOfRank[static_cast<size_t>(innerCodes.code[static_cast<size_t>(i)])] = i;
        }
        if (dateCalendar) {
            axis.periodOfRank.resize(axis.obsOfRank.size());
            for (size_t r = 0; r < axis.obsOfRank.size(); ++r) {
                DateValue date;
                date.FromNumber(inner.Value(axis.obsOfRank[r]));
                axis.periodOfRank[r] = date.IsMissing() ? 0 : dateCalendar->DateToIndex(date, false);
            }
        }
        if (lowerBound.kind == kBoundDate) lowerBound.value = DateBoundOnRanks(lowerBound.value, false, axis);
        if (upperBound.kind == kBoundDate) upperBound.value = DateBoundOnRanks(upperBound.value, true, axis);
    }
    if (n > 0) {
        axis.tmin = *std::min_element(axis.t.begin(), axis.t.end());
        axis.tmax = *std::max_element(axis.t.begin(), axis.t.end());
    }
    auto tAt = [&](size_t position) { return axis.t[static_cast<size_t>(order[position])]; };

    // The cross-sections and their bounds.
    std::vector<Section> sections;
    for (size_t k = 0; k < order.size(); ++k) {
        const bool starts = k == 0 || keys.sections.code[static_cast<size_t>(order[k])] !=
                                          keys.sections.code[static_cast<size_t>(order[k - 1])];
        if (starts) sections.push_back(Section{k, k, 0, 0});
        sections.back().last = k;
    }
    for (Section& section : sections) {
        section.lower = BoundForSection(lowerBound, axis, order, section, request.gaps);
        section.upper = BoundForSection(upperBound, axis, order, section, request.gaps);
    }

    // What each cross-section keeps, loses and gains.
    long long lowestKept = axis.tmax, highestKept = axis.tmin;
    for (const Section& section : sections) {
        const long long w = static_cast<long long>(section.last - section.first + 1);
        const long long u = section.lower, v = section.upper, o = tAt(section.first), last = tAt(section.last);
        if (v < u) {
            counts->removed += w;
            ++counts->sectionsRemoved;
            continue;
        }
        if (last < u || v < o) {
            counts->removed += w;
            if (request.starts && request.ends) counts->inserted += v - u + 1;
            else ++counts->sectionsRemoved;
            lowestKept = std::min(lowestKept, u);
            highestKept = std::max(highestKept, v);
            continue;
        }
        // Kept: the observations within both the bounds and the
        // cross-section's own span (their t are distinct).
        const long long keptFirst = std::max(u, o), keptLast = std::min(v, last);
        long long kept = 0;
        for (size_t p = section.first; p <= section.last; ++p) {
            const long long t = tAt(p);
            if (t >= keptFirst && t <= keptLast) ++kept;
        }
        counts->removed += w - kept;
        long long pad = 0, spanStart = keptFirst, spanEnd = keptLast;
        if (request.starts && u < o) {
            pad += o - u;
            spanStart = u;
        }
        if (request.ends && last < v) {
            pad += v - last;
            spanEnd = v;
        }
        if (request.gaps) pad += (keptLast - keptFirst + 1) - kept;
        counts->inserted += pad;
        lowestKept = std::min(lowestKept, spanStart);
        highestKept = std::max(highestKept, spanEnd);
    }
    if (counts->inserted + n == counts->removed) {
        SetError(kErrorBoundsRemoveAll);
        return false;
    }
    if (!dateCalendar && (lowestKept < axis.tmin || highestKept > axis.tmax)) {
        SetError(kErrorBoundsBeyondIndex);
        return false;
    }
    if (n + counts->inserted > kMaxPageObservations) {
        SetError(kErrorWorkfileTooLarge);
        return false;
    }
    if (counts->inserted + counts->removed > 0 && QuestionsOn()) {
        std::string question = "Resize involves ";
        if (counts->inserted >= 1) question += "inserting " + std::to_string(counts->inserted);
        if (counts->inserted >= 1 && counts->removed >= 1) question += " and ";
        if (counts->removed >= 1) question += "removing " + std::to_string(counts->removed);
        question += " observations";
        if (counts->sectionsRemoved == 0) question += ".\n";
        else question += " (" + std::to_string(counts->sectionsRemoved) + " cross sections will be removed completely).";
        question += "\nContinue?";
        if (!AskYesNo(question)) return false;
    }

    page->structure->ClearIdentifiers(true);
    counts->dropped = true;
    if (ErrorPending()) return false;
    if (counts->inserted == 0 && counts->removed == 0) {
        bool inOrder = true;
        for (size_t k = 0; k < order.size() && inOrder; ++k) inOrder = order[k] == static_cast<int>(k);
        return inOrder || page->SortPage(order, false);
    }

    // The new order: kept and inserted observations by cross-section in
    // ascending t, removed ones after them; inserted observation j is
    // n + j, with its cross-section's first observation as its source.
    const long long total = n + counts->inserted;
    std::vector<int> newOrder;
    newOrder.reserve(static_cast<size_t>(total));
    std::vector<int> removedObs;
    std::vector<int> sources;
    std::vector<long long> insertedT;
    sources.reserve(static_cast<size_t>(counts->inserted));
    insertedT.reserve(static_cast<size_t>(counts->inserted));
    auto insert = [&](int source, long long t) {
        newOrder.push_back(static_cast<int>(n + static_cast<long long>(sources.size())));
        sources.push_back(source);
        insertedT.push_back(t);
    };
    for (const Section& section : sections) {
        const long long u = section.lower, v = section.upper, o = tAt(section.first), last = tAt(section.last);
        const int source = order[section.first];
        if (v < u || last < u || v < o) {
            for (size_t p = section.first; p <= section.last; ++p) removedObs.push_back(order[p]);
            if (v >= u && request.starts && request.ends)
                for (long long t = u; t <= v; ++t) insert(source, t);
            continue;
        }
        // Positions before the lower bound go; the padding before the
        // first observation, then the kept ones with the gaps between
        // them, then the padding after the last.
        size_t p = section.first;
        for (; p <= section.last && tAt(p) < u; ++p) removedObs.push_back(order[p]);
        if (request.starts)
            for (long long t = u; t < o; ++t) insert(source, t);
        long long previous = std::max(u, o) - 1;
        for (; p <= section.last && tAt(p) <= v; ++p) {
            const long long t = tAt(p);
            if (request.gaps)
                for (long long g = previous + 1; g < t; ++g) insert(source, g);
            newOrder.push_back(order[p]);
            previous = t;
        }
        const long long keptEnd = std::min(v, last);
        if (request.gaps)
            for (long long g = previous + 1; g <= keptEnd; ++g) insert(source, g);
        for (; p <= section.last; ++p) removedObs.push_back(order[p]);
        if (request.ends)
            for (long long t = last + 1; t <= v; ++t) insert(source, t);
    }
    newOrder.insert(newOrder.end(), removedObs.begin(), removedObs.end());
    if (static_cast<long long>(sources.size()) != counts->inserted ||
        static_cast<long long>(newOrder.size()) != total) {
        SetErrorWithChars(kErrorInternal, "", "balance counts");
        return false;
    }

    if (counts->inserted > 0) {
        const std::string first = page->FormatObsLabel(0);
        if (!page->ResizePage(first.c_str(), static_cast<int>(total)) || ErrorPending()) {
            // The page goes back to its own observations, which the caller
            // can structure again.
            SavedError failure;
            if (page->obsCount != n) page->ResizePage(first.c_str(), n);
            ClearError();
            return false;
        }
        const size_t members = list.members.size();
        for (size_t j = 0; j < sources.size(); ++j) {
            const int target = static_cast<int>(n + static_cast<long long>(j));
            for (size_t m = 0; m + 1 < members; ++m) {
                series& member = *list.members[m];
                if (member.IsTextValued()) member.SetText(target, member.GetText(sources[j]).c_str(), 1);
                else member.SetValue(target, member.Value(sources[j]));
            }
            const long long t = insertedT[j];
            double value = NA;
            if (axis.calendarAxis) {
                value = dateCalendar->IndexToDate(t, false).ToNumber();
            } else if (t >= axis.tmin && t <= axis.tmax) {
                const int holder = axis.obsOfRank[static_cast<size_t>(t)];
                if (inner.IsTextValued()) {
                    inner.SetText(target, inner.GetText(holder).c_str(), 1);
                    continue;
                }
                value = inner.Value(holder);
            } else if (dateCalendar && !axis.periodOfRank.empty()) {
                const long long period = t > axis.tmax ? axis.periodOfRank.back() + (t - axis.tmax)
                                                       : axis.periodOfRank.front() - (axis.tmin - t);
                value = dateCalendar->IndexToDate(period, false).ToNumber();
            }
            inner.SetValue(target, value);
        }
    }
    if (ErrorPending() || !page->SortPage(newOrder, false)) return false;
    if (counts->removed > 0 &&
        !page->ResizePage(page->FormatObsLabel(0).c_str(), static_cast<int>(total - counts->removed)))
        return false;
    return !ErrorPending();
}
