// Dense category numbers of identifier series and their combinations, by
// radix sorts of 64-bit keys.
#include "workfile/restructure/identifier_keys.h"

#include <algorithm>
#include <cstdint>
#include <numeric>

#include "core/numbers/na.h"
#include "core/numbers/radix_sort.h"
#include "data/series/series.h"
#include "platform/collation.h"

namespace {

// Numbers the observations by their keys, equal keys one category.
KeyCodes CodeKeys(const std::vector<uint64_t>& keys) {
    // Sorts observation numbers rather than the keys themselves, then walks them in key order and
    // raises the category at each change of key. Keys 7, 3, 7 sort as observations 1, 0, 2 and
    // give the codes 1, 0, 1 with count 2.
    const int n = static_cast<int>(keys.size());
    std::vector<int> order(static_cast<size_t>(n));
    std::iota(order.begin(), order.end(), 0);
    // Short inputs, and a radix sort that returns false, take the comparison sort. The order among
    // equal keys does not affect the result, since they share one number.
    if (n < kRadixSortFrom || !RadixSortIndexByKey(n, order.data(), keys.data()))
        std::stable_sort(order.begin(), order.end(), [&keys](int a, int b) {
            return keys[static_cast<size_t>(a)] < keys[static_cast<size_t>(b)];
        });
    KeyCodes out;
    out.code.assign(static_cast<size_t>(n), 0);
    int category = -1;
    for (int k = 0; k < n; ++k) {
        const size_t obs = static_cast<size_t>(order[static_cast<size_t>(k)]);
        if (k == 0 || keys[obs] != keys[static_cast<size_t>(order[static_cast<size_t>(k) - 1])]) ++category;
        out.code[obs] = category;
    }
    // With no observations the category is still -1, so the count comes out 0.
    out.count = category + 1;
    return out;
}

}  // namespace

KeyCodes CodeSeries(series& values, int n) {
    if (values.IsTextValued()) {
        std::vector<std::string> texts(static_cast<size_t>(n));
        // The texts are copied out once, so that the many comparisons of the sort do not go back
        // to the series.
        for (int i = 0; i < n; ++i) texts[static_cast<size_t>(i)] = values.GetText(i).c_str();
        std::vector<int> order(static_cast<size_t>(n));
        std::iota(order.begin(), order.end(), 0);
        auto compare = [&texts](int a, int b) {
            return platform::CompareStringLocale(texts[static_cast<size_t>(a)].c_str(), -1,
                                                 texts[static_cast<size_t>(b)].c_str(), -1);
        };
        std::stable_sort(order.begin(), order.end(), [&compare](int a, int b) { return compare(a, b) < 0; });
        KeyCodes out;
        out.code.assign(static_cast<size_t>(n), 0);
        int category = -1;
        for (int k = 0; k < n; ++k) {
            // The same collation decides order and equality, so texts it treats as equal share a
            // category even if their characters differ.
            if (k == 0 || compare(order[static_cast<size_t>(k) - 1], order[static_cast<size_t>(k)]) != 0) ++category;
            out.code[static_cast<size_t>(order[static_cast<size_t>(k)])] = category;
        }
        out.count = category + 1;
        return out;
    }
    std::vector<uint64_t> keys(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const double x = values.Value(i);
        // NA takes 0, the lowest unsigned key, which puts it ahead of the numbers.
        keys[static_cast<size_t>(i)] = IsNA(x) ? 0 : KeyOfDoubleForTies(x);
    }
    return CodeKeys(keys);
}

KeyCodes CombineCodes(const KeyCodes& outer, const KeyCodes& inner) {
    const size_t n = outer.code.size();
    std::vector<uint64_t> keys(n);
    // The radix exceeds every inner code, so different pairs get different keys and the outer code
    // decides first: with an inner count of 3, (1, 2) gives 5 and (2, 0) gives 6. Both codes are
    // non-negative ints, so the product fits in 64 bits. Both arguments must cover the same
    // observations.
    const uint64_t radix = static_cast<uint64_t>(std::max(inner.count, 1));
    for (size_t i = 0; i < n; ++i)
        keys[i] = static_cast<uint64_t>(outer.code[i]) * radix + static_cast<uint64_t>(inner.code[i]);
    return CodeKeys(keys);
}

std::vector<int> OrderByCodes(const KeyCodes& codes) {
    // A counting sort: stable, linear in the observations and categories.
    std::vector<int> start(static_cast<size_t>(codes.count) + 1, 0);
    // Counting one place up makes start[c], after the running sum, the number of observations in
    // lower categories. Codes 1, 0, 1 give start 0, 1, 3 and the order 1, 0, 2.
    for (int c : codes.code) ++start[static_cast<size_t>(c) + 1];
    for (size_t c = 1; c < start.size(); ++c) start[c] += start[c - 1];
    std::vector<int> order(codes.code.size());
    // Going up through the observations and advancing the slot after each keeps ties in page
    // order.
    for (size_t obs = 0; obs < codes.code.size(); ++obs)
        order[static_cast<size_t>(start[static_cast<size_t>(codes.code[obs])]++)] = static_cast<int>(obs);
    return order;
}

void IdentifierKeys::Combine(int observationCount) {
    sections = KeyCodes();
    // Everything begins in a single group, so a lone identifier leaves sections at one group, and
    // without members the order is plain page order.
    sections.code.assign(static_cast<size_t>(observationCount), 0);
    sections.count = observationCount > 0 ? 1 : 0;
    // Each step renumbers the groups densely, so the keys do not grow with the number of
    // identifiers.
    for (size_t m = 0; m + 1 < members.size(); ++m) sections = CombineCodes(sections, members[m]);
    all = members.empty() ? sections : CombineCodes(sections, members.back());
    order = OrderByCodes(all);
}
