// The classifier's construction, dimensions, counting and the large-table
// question.
#include "stats/classifier.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>
#include <string>

#include "core/files/file_prompt_access.h"
#include "core/numbers/na.h"
#include "core/objects/program_objects_access.h"
#include "core/text/current_error.h"
#include "data/keys/key_index.h"
#include "data/samples/sample.h"
#include "data/series/alpha_series.h"
#include "data/series/series.h"

Classifier::Classifier(int observationCount) : cells_(static_cast<size_t>(std::max(observationCount, 0)), 0) {}

// Every observation starts at -1, so those outside the range or not included stay unclassified.
// The range is cut to the page so that cells_ is not indexed outside it.
Classifier::Classifier(const sample& range) : cells_(static_cast<size_t>(std::max(range.count, 0)), -1) {
    const unsigned char* include = range.Mask();
    const int first = std::max(0, static_cast<int>(range.first));
    const int last = std::min(ObservationCount() - 1, static_cast<int>(range.last));
    for (int i = first; i <= last; ++i)
        if (include[i] == 1) cells_[i] = 0;
}

int Classifier::Stride(int d) const {
    int p = 1;
    for (int e = 0; e < d; ++e) p *= counts_[e];
    return p;
}

// The product fits an int because AddDimension bounds the product of all the (count + 1) factors,
// and a partial product is no larger.
int Classifier::MarginStride(int d) const {
    int q = 1;
    for (int e = 0; e < d; ++e) q *= counts_[e] + 1;
    return q;
}

bool Classifier::AddDimension(int count) {
    if (count < 0) return false;
    const int64_t cells = static_cast<int64_t>(cellCount_) * count;
    // The margin limit can refuse a table whose cells would fit: two dimensions of 46340 give
    // 2147395600 cells, but 46341 x 46341 = 2147488281 positions.
    const int64_t margins = static_cast<int64_t>(marginCellCount_) * (static_cast<int64_t>(count) + 1);
    if (cells > kLargestCellCount || margins > kLargestCellCount) return false;
    counts_.push_back(count);
    cellCount_ = static_cast<int>(cells);
    marginCellCount_ = static_cast<int>(margins);
    return true;
}

void Classifier::RecomputeCellCounts() {
    int64_t cells = 1, margins = 1;
    for (int count : counts_) {
        cells *= count;
        margins *= count + 1;
    }
    cellCount_ = static_cast<int>(cells);
    marginCellCount_ = static_cast<int>(margins);
}

void Classifier::ApplyCodes(const std::vector<int>& codes, int previousCellCount) {
    const int n = ObservationCount();
    // The newest dimension's stride is the cell count before it was added, and codes must lie in 0
    // to count - 1. Cell 3 of 6 with code 2 becomes 3 + 2 x 6 = 15; 15 % 6 and 15 / 6 give both
    // parts back.
    for (int i = 0; i < n; ++i)
        if (cells_[i] >= 0) cells_[i] += codes[i] * previousCellCount;
}

bool Classifier::AddDimensionCodes(const std::vector<int>& codes, int count) {
    if (ErrorPending()) return false;
    // Read before AddDimension, which overwrites cellCount_.
    const int previous = cellCount_;
    if (!AddDimension(count)) {
        SetError(kErrorTooManyCategories);
        return false;
    }
    ApplyCodes(codes, previous);
    return true;
}

bool Classifier::AddGroupSizeDimension(const std::vector<int>& sizes, bool zeroBased) {
    if (ErrorPending()) return false;
    const int count = static_cast<int>(sizes.size()) + (zeroBased ? 0 : 1);
    const int previous = cellCount_;
    if (!AddDimension(count)) {
        SetError(kErrorTooManyCategories);
        return false;
    }
    const int n = ObservationCount();
    int observation = 0;
    // With sizes 2 and 3, one-based, observations 0 and 1 get code 1, 2 to 4 get code 2, and later
    // ones keep code 0. Sizes that add up to more than the page are cut off at its end.
    for (size_t g = 0; g < sizes.size() && observation < n; ++g) {
        const int code = static_cast<int>(g) + (zeroBased ? 0 : 1);
        for (int k = 0; k < sizes[g] && observation < n; ++k, ++observation)
            if (cells_[observation] >= 0) cells_[observation] += code * previous;
    }
    return true;
}

bool Classifier::AddBinDimension(const double* values, const std::vector<double>& edges) {
    if (ErrorPending()) return false;
    const int edgeCount = static_cast<int>(edges.size());
    const int previous = cellCount_;
    if (!AddDimension(edgeCount + 2)) {
        SetError(kErrorTooManyCategories);
        return false;
    }
    const int n = ObservationCount();
    for (int i = 0; i < n; ++i) {
        if (cells_[i] < 0) continue;
        const double x = values[i];
        int code = 0;
        // NaN has to be caught first: no comparison with it is true, so upper_bound would return
        // the end and put it in the last bin.
        if (!IsNA(x)) {
            // The number of edges at or below x, plus 1.
            const auto above = std::upper_bound(edges.begin(), edges.end(), x);
            // With edges 10, 20 and 30, the value 5 gets code 1, 20 gets code 3 and 30 gets code
            // 4.
            code = static_cast<int>(above - edges.begin()) + 1;
        }
        cells_[i] += code * previous;
    }
    return true;
}

void Classifier::ChooseBins(const double* values, double* start, double* factor, int* exponent, int* edgeCount,
                            int maxBins) const {
    double low = 0, high = 0;
    bool any = false;
    const int n = ObservationCount();
    for (int i = 0; i < n; ++i) {
        if (cells_[i] < 0 || IsNA(values[i])) continue;
        if (!any || values[i] < low) low = values[i];
        if (!any || values[i] > high) high = values[i];
        any = true;
    }
    *factor = 1;
    *exponent = 0;
    *edgeCount = 1;
    // Without any spread the defaults above stand, giving one edge at start + 1, and the logarithm
    // of 0 below is avoided.
    if (!any || low == high) {
        *start = any ? low : 0;
        return;
    }
    const double range = high - low;
    // The product is log10(range), so w, the number of steps of 10^power in the range, lies
    // between 1 and 10 apart from rounding.
    int power = static_cast<int>(std::floor(std::log2(range) * std::log10(2.0)));
    double w = range / std::pow(10.0, power);
    const double m = maxBins;
    double chosen = 1;
    // Too many steps of 10^power: multiples of 2, 5 and 10 leave w / 2, w / 5 and w / 10 steps,
    // and the smallest multiple that brings the number down to maxBins is taken.
    if (0.2 * w > m) {
        ++power;
        chosen = 1;
    } else if (0.5 * w > m) {
        chosen = 5;
    } else if (w > m) {
        chosen = 2;
    } else {
        // Here the step is refined while the next finer one still fits. For values from 3 to 40
        // and maxBins 10, w = 3.7 at power 1; step 5 gives 7.4 and fits, step 2 gives 18.5 and
        // does not, so factor 5 and exponent 0 result, with edges 5 to 40.
        while (w < m) {
            if (2 * w > m) {
                chosen = 1;
                break;
            }
            --power;
            if (5 * w > m) {
                chosen = 5;
                break;
            }
            w *= 10;
            if (w > m) {
                chosen = 2;
                break;
            }
        }
    }
    *factor = chosen;
    *exponent = power;
    // For a negative power the division is more accurate, since 10 is exact in a double and 0.1 is
    // not.
    const double step = power >= 0 ? chosen * std::pow(10.0, power) : chosen / std::pow(10.0, -power);
    *start = std::floor(low / step);
    *edgeCount = static_cast<int>(std::ceil(high / step) - *start);
}

bool Classifier::IndexClassified(KeyIndex& index) const {
    return index.InitFromCellCodes(cells_.data(), ObservationCount(), cellCount_, false);
}

bool Classifier::IndexByCell(KeyIndex& index) const {
    return index.InitFromCellCodes(cells_.data(), ObservationCount(), cellCount_, true);
}

bool Classifier::IndexBySubTableCell(KeyIndex& index, const DimensionMask& mask) const {
    std::vector<int> projection, subCells(cells_.size(), -1);
    ProjectCells(projection, mask);
    for (size_t i = 0; i < cells_.size(); ++i)
        if (cells_[i] >= 0) subCells[i] = projection[static_cast<size_t>(cells_[i])];
    return index.InitFromCellCodes(subCells.data(), ObservationCount(), static_cast<int>(SubTableCellCount(mask)),
                                   true);
}

void Classifier::CodesFromIndex(const KeyIndex& index, int first, std::vector<int>& codes) const {
    codes.assign(cells_.size(), 0);
    int code = first;
    for (int p = 0; p < index.Count(); ++p) {
        codes[index.Observation(p)] = code;
        // A break of 1 or more closes a group at p, so the code moves on only after this
        // observation has its own. Groups of 2 and 3 positions with first = 1 get codes 1, 1, 2,
        // 2, 2.
        if (index.Break(p) >= 1) ++code;
    }
}

bool Classifier::AddIndexDimension(const KeyIndex& index, bool zeroBased) {
    if (ErrorPending()) return false;
    const int groups = index.Count() > 0 ? index.GroupCount(0) : 0;
    std::vector<int> codes;
    CodesFromIndex(index, zeroBased ? 0 : 1, codes);
    return AddDimensionCodes(codes, groups + (zeroBased ? 0 : 1));
}

bool Classifier::AddSmallIntegerDimension(const double* values, bool* done) {
    *done = false;
    const int n = ObservationCount();
    double low = 0, high = 0;
    bool any = false;
    int classified = 0;
    for (int i = 0; i < n; ++i) {
        if (cells_[i] < 0) continue;
        ++classified;
        const double x = values[i];
        if (IsNA(x)) continue;
        // Returning true with done still false sends AddValueDimension to the sorting route. The
        // magnitude test also turns away infinities, which equal their own floor.
        if (x != std::floor(x) || std::fabs(x) > 1e9) return true;
        if (!any || x < low) low = x;
        if (!any || x > high) high = x;
        any = true;
    }
    // Codes by a table over the range, when the range is small beside the
    // data: the same ascending codes a sort gives, in two passes.
    if (!any || high - low > 4.0 * classified + 1024 || high - low >= 16777216) return true;
    const int span = static_cast<int>(high - low) + 1;
    std::vector<int> codeOfValue(static_cast<size_t>(span), 0);
    for (int i = 0; i < n; ++i)
        if (cells_[i] >= 0 && !IsNA(values[i])) codeOfValue[static_cast<int>(values[i] - low)] = 1;
    // Marked entries are numbered upwards from 1, leaving 0 for NA. The values 7, 3, 7, 10 mark
    // offsets 4, 0 and 7, so 3, 7 and 10 get codes 1, 2 and 3.
    int distinct = 0;
    for (int& code : codeOfValue)
        if (code) code = ++distinct;
    *done = true;
    const int previous = cellCount_;
    if (!AddDimension(distinct + 1)) {
        SetError(kErrorTooManyCategories);
        return false;
    }
    for (int i = 0; i < n; ++i)
        if (cells_[i] >= 0 && !IsNA(values[i])) cells_[i] += codeOfValue[static_cast<int>(values[i] - low)] * previous;
    return true;
}

bool Classifier::AddValueDimension(const double* values) {
    if (ErrorPending()) return false;
    bool done = false;
    const bool result = AddSmallIntegerDimension(values, &done);
    if (done || !result) return result;
    KeyIndex index;
    if (!IndexClassified(index)) return false;
    if (index.Count() > 0 && !index.AddNumericKey(values, false, kTieOrderObservation)) return false;
    if (ErrorPending()) return false;
    // This relies on NA coming first in the index order. If it is present its group is numbered 0;
    // otherwise numbering starts at 1 and code 0 stays an empty category, so the values start at
    // code 1 either way.
    const bool naPresent = index.Count() > 0 && IsNA(values[index.Observation(0)]);
    return AddIndexDimension(index, naPresent);
}

bool Classifier::AddValueDimensionListingValues(std::vector<double>& categoryValues, const double* values) {
    if (!AddValueDimension(values)) return false;
    const int d = DimensionCount() - 1;
    // The NA fill covers code 0 when no observation falls into it. Observations of one category
    // share their value, so it does not matter which of them writes last.
    categoryValues.assign(static_cast<size_t>(counts_[d]), NA);
    for (size_t i = 0; i < cells_.size(); ++i)
        if (cells_[i] >= 0) categoryValues[static_cast<size_t>(CodeOfCell(cells_[i], d))] = values[i];
    return true;
}

bool Classifier::AddTextDimension(const char* texts, int width) {
    if (ErrorPending()) return false;
    KeyIndex index;
    if (!IndexClassified(index)) return false;
    const int n = index.Count();
    if (n > 0) {
        if (!index.AddTextKey(texts, width, false, kTieOrderObservation)) return false;
        // The collation may call texts equal whose bytes differ (ligatures
        // against their letters, for one); a second key by the bytes keeps
        // them apart, so that a category never stands for two texts.
        auto bytesOf = [&](int obs) {
            const char* t = texts + static_cast<ptrdiff_t>(obs) * width;
            // A text that fills the whole width has no closing NUL, so the length is bounded by
            // the width.
            return std::string(t, strnlen(t, static_cast<size_t>(width)));
        };
        std::vector<int> order(static_cast<size_t>(n));
        for (int p = 0; p < n; ++p) order[p] = index.Observation(p);
        std::sort(order.begin(), order.end(), [&](int a, int b) { return bytesOf(a) < bytesOf(b); });
        std::vector<int> byteRank(cells_.size(), 0);
        int rank = 0;
        for (int p = 0; p < n; ++p) {
            // The rank steps only where the bytes differ, so equal texts share a rank and the
            // second key does not split them.
            if (p > 0 && bytesOf(order[p]) != bytesOf(order[p - 1])) ++rank;
            byteRank[order[p]] = rank;
        }
        if (!index.AddIntegerKey(byteRank.data(), false, kTieOrderObservation)) return false;
    }
    if (ErrorPending()) return false;
    const bool emptyPresent = n > 0 && texts[static_cast<ptrdiff_t>(index.Observation(0)) * width] == '\0';
    // The index holds two keys now; the finest groups are the categories.
    return AddIndexDimension(index, emptyPresent);
}

// Each call drops whatever category is numbered 0 at that moment, so a second call would lose a
// real category.
void Classifier::DropCategoryZero() {
    finalized_ = true;
    const int k = DimensionCount();
    // Both sets of strides are built before counts_ changes, because decoding a cell needs the old
    // counts.
    std::vector<int> strides(static_cast<size_t>(k)), newStrides(static_cast<size_t>(k));
    int p = 1, q = 1;
    for (int d = 0; d < k; ++d) {
        strides[d] = p;
        newStrides[d] = q;
        p *= counts_[d];
        q *= counts_[d] - 1;
    }
    for (int& cell : cells_) {
        if (cell < 0) continue;
        int result = 0;
        for (int d = 0; d < k; ++d) {
            const int code = (cell / strides[d]) % counts_[d];
            if (code == 0) {
                result = -1;
                break;
            }
            // With counts 3 and 4, cell 11 has codes 2 and 3 and becomes 1 + 2 x 2 = 5, the last
            // of the 2 x 3 cells that remain.
            result += (code - 1) * newStrides[d];
        }
        cell = result;
    }
    for (int& count : counts_) --count;
    RecomputeCellCounts();
}

void Classifier::RemoveDimension(int d) {
    const int p = Stride(d);
    const int s = counts_[d];
    // The part below the dimension is kept and the part above closes up, so cells that differed
    // only in d merge. With counts 2, 3 and 4, removing dimension 1 turns cell 23 into 2 x (23 /
    // 6) + 23 % 2 = 7.
    for (int& cell : cells_)
        if (cell >= 0) cell = p * (cell / (p * s)) + cell % p;
    counts_.erase(counts_.begin() + d);
    RecomputeCellCounts();
}

void Classifier::RemoveCategory(int d, int k) {
    const int p = Stride(d);
    const int s = counts_[d];
    for (int& cell : cells_) {
        if (cell < 0) continue;
        const int f = (cell / p) % s;
        if (f == k) {
            cell = -1;
            continue;
        }
        const int code = f > k ? f - 1 : f;
        // The cell is rebuilt with radix s - 1 for d. With counts 2, 3 and 2, removing category 0
        // of dimension 1 lowers code 2 of cell 11 to 1, and the cell becomes 1 + 2 x (1 + 1 x 2) =
        // 7.
        cell = cell % p + p * (code + (cell / (p * s)) * (s - 1));
    }
    --counts_[d];
    RecomputeCellCounts();
}

int Classifier::CountMatched() const {
    return static_cast<int>(std::count_if(cells_.begin(), cells_.end(), [](int c) { return c >= 0; }));
}

void Classifier::CountByCell(std::vector<int>& out) const {
    out.assign(static_cast<size_t>(cellCount_), 0);
    for (int cell : cells_)
        if (cell >= 0) ++out[cell];
}

void Classifier::CountByDimension(std::vector<int>& out, int d) const {
    out.assign(static_cast<size_t>(counts_[d]), 0);
    const int p = Stride(d);
    for (int cell : cells_)
        if (cell >= 0) ++out[(cell / p) % counts_[d]];
}

bool Classifier::ConfirmCellCount(int first, int second, const char* subject) const {
    if (ErrorPending()) return false;
    if (cellCount_ <= first) return true;
    if (IsProgramRunning()) {
        SetError(kErrorPossiblyContinuous);
        return false;
    }
    std::string question = std::string(subject ? subject : "") + " contains " + std::to_string(cellCount_) +
                           " unique observations. Do you wish to continue?";
    // Any answer but 6 stops the work with kErrorSilent pending; the second question is reached
    // only after the first was accepted.
    if (ShowPromptDialog("MSG_QUESTION_YN", question.c_str(), 0, 6) != 6) {
        SetError(kErrorSilent);
        return false;
    }
    if (cellCount_ > second &&
        ShowPromptDialog("MSG_QUESTION_YN",
                         "This procedure may take considerable time. Are your REALLY sure you wish to continue?", 0,
                         6) != 6) {
        SetError(kErrorSilent);
        return false;
    }
    return true;
}

bool CollectDistinctKeyObservations(std::vector<int>& out, const std::vector<series*>& keys, const sample* range) {
    if (ErrorPending()) return false;
    if (keys.empty() || !keys[0]) {
        SetError(kErrorInternal);
        return false;
    }
    const int n = keys[0]->Count();
    KeyIndex index;
    bool made = false;
    if (range) {
        const int first = std::max(0, static_cast<int>(range->first));
        const int last = std::min(n - 1, static_cast<int>(range->last));
        made = index.InitFromMask(range->Mask(), first, last);
    } else {
        made = index.Init(n, 0);
    }
    if (!made) return false;
    for (series* key : keys) {
        if (!key || key->Count() != n) {
            SetErrorWithChars(kErrorTypeMismatch, "", " (a key series that does not fit its page)");
            return false;
        }
        // An empty index takes no key; its result is empty.
        if (index.Count() == 0) continue;
        auto* alpha = dynamic_cast<seriesAlpha*>(key);
        if (alpha)
            made = index.AddTextKey(alpha->ElementBytes(0), alpha->Width(), false, kTieOrderObservation);
        else
            made = index.AddNumericKey(key->Data(), false, kTieOrderObservation);
        if (!made || ErrorPending()) return false;
    }
    // out is first touched here, so a failure above leaves the caller's list as it was.
    out.clear();
    // Ties keep observation order, so the position that closes a group holds the last observation
    // with that combination of values.
    for (int p = 0; p < index.Count(); ++p)
        if (index.Break(p) >= 1) out.push_back(index.Observation(p));
    return true;
}
