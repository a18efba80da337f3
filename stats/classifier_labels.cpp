// Category labels and the labelled classifier's dimensions: distinct values
// of series (numbers, texts, value-mapped labels), automatic range bins and
// runs of observations, with the removal of categories and dimensions.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "core/numbers/na.h"
#include "core/numbers/number_text.h"
#include "core/numbers/number_values.h"
#include "core/text/current_error.h"
#include "core/text/temp_strings.h"
#include "core/text/vstring.h"
#include "data/keys/key_index.h"
#include "data/series/alpha_series.h"
#include "data/series/series.h"
#include "stats/classifier.h"

CategoryLabel::CategoryLabel() { format.SetDigitsAndMode(-9); }

// Each branch fills a string taken from NextTempString and returns a reference to it, so the label
// itself stays unchanged.
vstring& CategoryLabel::GetText() const {
    switch (kind) {
        case kPlainNumber: {
            vstring& out = NextTempString();
            // NA and values outside the 32-bit range are handled before the cast to an integer.
            // What remains is cut toward zero, so 2.7 would read "2"; AddSeriesDimension therefore
            // picks this kind only when no category value has a fraction.
            if (IsNA(value)) out = "NA";
            else if (value < -2147483648.0 || value > 2147483647.0) out = FormatNumberText(value, -9, 0);
            else out = IntToString(static_cast<long long>(std::trunc(value)));
            return out;
        }
        case kFormattedNumber: {
            vstring& out = NextTempString();
            out = IsNA(value) ? "NA" : FormatByDisplayFormat(value, format, false);
            out.Trim();
            return out;
        }
        // The brackets show a half-open range: value 10 and upper 20 read "[10, 20)", and 20
        // itself belongs to the next range.
        case kInterval: {
            vstring& out = NextTempString();
            out = "[";
            out.Append(FormatValue(value, "g.12"));
            out.Append(", ");
            out.Append(FormatValue(upper, "g.12"));
            out.Append(")");
            return out;
        }
        default: {
            vstring& out = NextTempString();
            out = text.c_str();
            return out;
        }
    }
}

// Labels of the dimensions lie end to end in labels_, so the start of d is the sum of the earlier
// counts. With counts 3, 4, 2, dimension 2 starts at 7. The result holds only while labels_ and
// counts_ describe the same categories.
int LabelledClassifier::LabelOffset(int d) const {
    int offset = 0;
    for (int e = 0; e < d; ++e) offset += counts_[e];
    return offset;
}

// Callers run this after the base class has added the dimension, and pass one label per category
// in counts_.back(); otherwise LabelOffset would point into the wrong dimension. A null name is
// stored as an empty one. missingFirst records that category 0 stands for missing values.
void LabelledClassifier::AppendDimensionLabels(const char* name, std::vector<CategoryLabel>& labels,
                                               bool missingFirst) {
    names_.emplace_back(name ? name : "");
    labels_.insert(labels_.end(), labels.begin(), labels.end());
    missing_.push_back(missingFirst ? 1 : 0);
}

// Groups are numbered from 0 or from 1. With sizes {4, 6} and zeroBased false, labels 1 and 2 get
// values 1 and 2, and label 0 becomes a text label flagged as the missing category.
bool LabelledClassifier::AddGroupSizeDimension(const std::vector<int>& sizes, bool zeroBased, const char* name) {
    if (!Classifier::AddGroupSizeDimension(sizes, zeroBased)) return false;
    std::vector<CategoryLabel> labels(static_cast<size_t>(counts_.back()));
    for (size_t g = 0; g < sizes.size(); ++g) {
        CategoryLabel& label = labels[g + (zeroBased ? 0 : 1)];
        label.value = static_cast<double>(g) + (zeroBased ? 0 : 1);
        label.upper = NA;
    }
    if (!zeroBased) labels[0].kind = CategoryLabel::kText;
    AppendDimensionLabels(name, labels, !zeroBased);
    return true;
}

namespace {

// The next wider tidy step: 1, 2, 5 times a power of ten.
void WidenStep(double* factor, int* exponent) {
    // Limits between the tidy factors replace tests for equality, so a slightly inexact factor
    // still advances. After 5 the factor returns to 1 and the exponent rises: 5 times 10^0 is
    // followed by 1 times 10^1.
    if (*factor < 1.5) *factor = 2;
    else if (*factor < 3) *factor = 5;
    else {
        *factor = 1;
        ++*exponent;
    }
}

// For negative exponents it divides by a whole power of ten, because 0.1 has no exact binary form:
// 3 / 10 gives the double nearest 0.3, while 3 * 0.1 lands just beside it. This keeps edges and
// their labels tidy.
double ScaledStep(double factor, int exponent, double multiple) {
    return exponent >= 0 ? std::pow(10.0, exponent) * (multiple * factor)
                         : (multiple * factor) / std::pow(10.0, -exponent);
}

}  // namespace

bool LabelledClassifier::AddAutoBinDimension(const double* values, int maxBins, const char* name) {
    if (ErrorPending()) return false;
    if (maxBins < 1) maxBins = 1;
    double start = 0, factor = 1;
    int exponent = 0, edgeCount = 1;
    // Only factor and exponent survive from this call; start and edgeCount are set again in both
    // branches below.
    ChooseBins(values, &start, &factor, &exponent, &edgeCount, maxBins);
    double low = NA, high = NA;
    for (int i = 0; i < ObservationCount(); ++i) {
        // Observations with a negative cell are outside the table, so they must not stretch the
        // range.
        if (cells_[i] < 0 || IsNA(values[i])) continue;
        if (IsNA(low) || values[i] < low) low = values[i];
        if (IsNA(high) || values[i] > high) high = values[i];
    }
    std::vector<double> edges;
    if (!IsNA(low) && low != high) {
        // The step of the simple rule can leave one range more than asked
        // for (an unaligned minimum, or a maximum on an edge); the next
        // tidy steps bring the ranges holding data within the limit.
        for (;;) {
            // Here start counts steps, not data units. For low 3, high 27 and step 10 there are 2
            // - 0 + 1 = 3 ranges; with maxBins 2 the step widens to 20, which leaves 1 - 0 + 1 = 2
            // ranges and one edge.
            const double step = ScaledStep(factor, exponent, 1);
            start = std::floor(low / step);
            const double ranges = std::floor(high / step) - start + 1;
            // The comparison is made in double, before the cast, so a huge number of ranges cannot
            // overflow the int.
            if (ranges <= maxBins) {
                edgeCount = static_cast<int>(ranges) - 1;
                break;
            }
            WidenStep(&factor, &exponent);
        }
        // Only the inner edges are passed on: start 0, step 20 and two ranges give the single edge
        // 20.
        for (int h = 0; h < edgeCount; ++h) edges.push_back(ScaledStep(factor, exponent, start + h + 1));
    } else {
        // One value (or none): one range [v, v + 1).
        start = IsNA(low) ? 0 : low;
        edgeCount = 0;
    }
    // The base class adds the dimension first; on failure no name or label has been appended, so
    // the parallel lists stay in step.
    if (!AddBinDimension(values, edges)) return false;
    // Codes: 0 NA, 1 below the first edge (the first range, since no value
    // lies below the start), ..., edgeCount + 1 at or above the last edge.
    std::vector<CategoryLabel> labels(static_cast<size_t>(edgeCount + 2));
    // A formatted number with value NA reads "NA", so no text has to be stored.
    labels[0].kind = CategoryLabel::kFormattedNumber;
    labels[0].value = NA;
    labels[0].upper = NA;
    const bool single = edges.empty();
    for (int i = 0; i <= edgeCount; ++i) {
        CategoryLabel& label = labels[static_cast<size_t>(i) + 1];
        label.kind = CategoryLabel::kInterval;
        label.value = single ? start : ScaledStep(factor, exponent, start + i);
        label.upper = single ? start + 1 : ScaledStep(factor, exponent, start + i + 1);
    }
    AppendDimensionLabels(name, labels, true);
    return true;
}

// Text series are grouped by their bytes, others by their numeric values. In both paths the label
// of a category comes from the first observation that falls in it.
bool LabelledClassifier::AddSeriesDimension(series& source, const char* name) {
    if (ErrorPending()) return false;
    const int n = ObservationCount();
    const bool mapped = source.GetValueMap() != nullptr;
    std::vector<CategoryLabel> labels;
    auto* alpha = source.IsTextValued() ? dynamic_cast<seriesAlpha*>(&source) : nullptr;
    if (alpha) {
        const int width = std::max(alpha->Width(), 1);
        // Texts are laid out as fixed-width records filled with zero bytes. Observations beyond
        // the end of the series, or without bytes, keep a record of zeros.
        std::vector<char> texts(static_cast<size_t>(n) * width, '\0');
        for (int i = 0; i < n && i < alpha->ElementCount(); ++i)
            if (const char* bytes = alpha->ElementBytes(i)) std::memcpy(&texts[static_cast<size_t>(i) * width], bytes, width);
        if (!AddTextDimension(texts.data(), width)) return false;
        const int count = counts_.back();
        labels.resize(static_cast<size_t>(count));
        std::vector<int> firstObservation(static_cast<size_t>(count), -1);
        // Earlier dimensions vary faster in a cell number, so dividing by the stride removes them.
        // With p = 3 and count = 4, cell 7 gives 7 / 3 = 2, and 2 % 4 = 2 is the code.
        const int p = Stride(DimensionCount() - 1);
        for (int i = 0; i < n; ++i) {
            if (cells_[i] < 0) continue;
            const int code = (cells_[i] / p) % count;
            if (firstObservation[code] < 0) firstObservation[code] = i;
        }
        for (int c = 0; c < count; ++c) {
            CategoryLabel& label = labels[c];
            label.kind = CategoryLabel::kText;
            const int obs = firstObservation[c];
            if (obs < 0) continue;
            vstring shown(mapped ? source.GetMappedText(obs) : source.GetText(obs));
            // An empty text would be invisible in a table, so it gets a visible mark;
            // one-character series keep the empty label.
            if (shown.IsEmpty() && alpha->Width() >= 2) shown = "<blank>";
            label.text = shown.c_str();
        }
        AppendDimensionLabels(name, labels, true);
        return true;
    }
    std::vector<double> values(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) values[i] = source.Value(i);
    if (!AddValueDimension(values.data())) return false;
    const int count = counts_.back();
    labels.resize(static_cast<size_t>(count));
    std::vector<int> firstObservation(static_cast<size_t>(count), -1);
    const int p = Stride(DimensionCount() - 1);
    for (int i = 0; i < n; ++i) {
        if (cells_[i] < 0) continue;
        const int code = (cells_[i] / p) % count;
        if (firstObservation[code] < 0) firstObservation[code] = i;
    }
    const DisplayFormat format = source.cellFormat.part0;
    // One choice serves the whole dimension, so values 1 and 2.5 are both shown with the series
    // format. The search for fractions starts at category 1 because category 0 holds the NA
    // values.
    bool formatted = (format.word & 0x00FF) > 111;
    for (int c = 1; c < count && !formatted; ++c)
        if (firstObservation[c] >= 0 && values[firstObservation[c]] != std::trunc(values[firstObservation[c]]))
            formatted = true;
    for (int c = 0; c < count; ++c) {
        CategoryLabel& label = labels[c];
        const int obs = firstObservation[c];
        label.upper = NA;
        if (mapped) {
            label.kind = CategoryLabel::kText;
            // Without an observation there is no mapped text to look up; category 0 still needs
            // its "NA".
            if (obs < 0) {
                if (c == 0) label.text = "NA";
                continue;
            }
            vstring shown(source.GetMappedText(obs));
            shown.Trim();
            label.text = shown.IsEmpty() ? "<blank>" : shown.c_str();
            continue;
        }
        label.kind = formatted ? CategoryLabel::kFormattedNumber : CategoryLabel::kPlainNumber;
        // A category without observations gets NA and so reads "NA" in either number kind.
        label.value = obs < 0 ? NA : values[obs];
        if (obs >= 0) label.format = format;
    }
    AppendDimensionLabels(name, labels, true);
    return true;
}

// Drops label 0 of each dimension whatever missing_ says, so a repeated call would drop another
// label from each. The kept labels are gathered before DropCategoryZero, because the offsets rely
// on the old counts. With counts 3 and 4, labels 1, 2, 4, 5 and 6 remain.
void LabelledClassifier::Finalize() {
    std::vector<CategoryLabel> kept;
    kept.reserve(labels_.size());
    int offset = 0;
    for (int d = 0; d < DimensionCount(); ++d) {
        for (int c = 1; c < counts_[d]; ++c) kept.push_back(labels_[offset + c]);
        offset += counts_[d];
    }
    DropCategoryZero();
    labels_.swap(kept);
    std::fill(missing_.begin(), missing_.end(), 0);
}

// The base class goes last: the offset and the number of labels to erase are read from counts_
// while it still includes d.
void LabelledClassifier::RemoveDimension(int d) {
    const int offset = LabelOffset(d);
    labels_.erase(labels_.begin() + offset, labels_.begin() + offset + counts_[d]);
    names_.erase(names_.begin() + d);
    missing_.erase(missing_.begin() + d);
    Classifier::RemoveDimension(d);
}

// The label is erased while counts_ still has its old values. Once category 0 is gone the flag is
// cleared, so the category that moves into its place is not taken for the missing one.
void LabelledClassifier::RemoveCategory(int d, int k) {
    labels_.erase(labels_.begin() + LabelOffset(d) + k);
    if (k == 0) missing_[d] = 0;
    Classifier::RemoveCategory(d, k);
}

void LabelledClassifier::DropEmptyCategories() {
    for (int d = 0; d < DimensionCount(); ++d) {
        std::vector<int> counts;
        CountByDimension(counts, d);
        // Going down keeps the smaller indices valid after each removal. With counts 5, 0, 2, 0,
        // category 3 goes first and then category 1.
        for (int c = static_cast<int>(counts.size()) - 1; c >= 0; --c)
            if (counts[c] == 0) RemoveCategory(d, c);
    }
}

// RemoveCategory clears the flag, so calling this again removes nothing more.
void LabelledClassifier::DropMissingCategories() {
    for (int d = 0; d < DimensionCount(); ++d)
        if (missing_[d] && counts_[d] > 0) RemoveCategory(d, 0);
}
