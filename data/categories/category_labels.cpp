// Titles and slot texts of category dimensions, and the cell labels and panel titles joined from them.
#include "data/categories/category_labels.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/numbers/na.h"
#include "data/categories/category_dims.h"
#include "data/categories/category_source.h"

namespace {

// Appends into a caller's buffer, never beyond size - 1 characters.
struct TextSink {
    char* buffer;
    int size;
    int length = 0;

    TextSink(char* b, int s) : buffer(b), size(s) {
        if (size > 0) buffer[0] = '\0';
    }
    // Comes out negative for a size of 0 or less, which is why Append clamps it before converting
    // to size_t. One character is kept back for the NUL: size 10 with 4 written leaves 5.
    int Free() const { return size - 1 - length; }
    void Append(const char* text) {
        const size_t room = Free() > 0 ? static_cast<size_t>(Free()) : 0;
        const size_t n = std::min(std::strlen(text), room);
        std::memcpy(buffer + length, text, n);
        length += static_cast<int>(n);
        if (size > 0) buffer[length] = '\0';
    }
    void Append(const std::string& text) { Append(text.c_str()); }
    // Lets a callee write into the rest of the buffer.
    template <class Writer>
    void AppendWith(Writer write) {
        // Needs room for at least the NUL. The callee must return the length it wrote, at most s -
        // 1, because that return value places the closing NUL and the next append.
        if (size - length <= 0) return;
        length += write(buffer + length, size - length);
        buffer[length] = '\0';
    }
};

struct StatisticName {
    const char* plural;
    const char* singular;
};
// Indexed by the statistic code, so the order of the rows is fixed. Codes 15 to 17 have no names,
// and 18 has only a plural; the label code tests for the empty strings.
constexpr StatisticName kStatisticNames[] = {
    {"Means", "Mean"},
    {"Medians", "Median"},
    {"Maximums", "Maximum"},
    {"Minimums", "Minimum"},
    {"Sums", "Sum"},
    {"Sums of Squares", "Sum of Squares"},
    {"Variances", "Variance"},
    {"Standard Deviations", "Standard Deviation"},
    {"Skewness", "Skewness"},
    {"Kurtoses", "Kurtosis"},
    {"Quantiles", "Quantile"},
    {"Observations", "Observations"},
    {"NAs", "NAs"},
    {"First obs", "First obs"},
    {"Last obs", "Last obs"},
    {"", ""},
    {"", ""},
    {"", ""},
    {"Raw Data", ""},
};

// A null source gives an empty title rather than a failure. The case change works in place and
// keeps the length.
std::string CasedTitle(const CategorySource* source, uint32_t flags) {
    std::string title = source ? source->Title((flags & kLabelDisplayNames) != 0) : std::string();
    ApplyLabelCase(title.data(), static_cast<int>(title.size()), TitleCaseCode(flags));
    return title;
}

int WriteText(char* buffer, int size, const std::string& text) {
    TextSink sink(buffer, size);
    sink.Append(text);
    return sink.length;
}

}  // namespace

void ApplyLabelCase(char* text, int length, int caseCode) {
    if (caseCode == 0) return;
    const bool upper = caseCode & 1, lower = caseCode == 2 || caseCode == 6;
    bool inWord = false;
    for (int i = 0; i < length; ++i) {
        // The cast to unsigned char matters: the cctype functions are undefined for negative
        // values, which a plain char can hold for non-ASCII bytes.
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const bool letter = std::isalpha(c) != 0;
        if (upper) text[i] = static_cast<char>(std::toupper(c));
        else if (lower) text[i] = static_cast<char>(std::tolower(c));
        else if (letter) text[i] = static_cast<char>(inWord ? std::tolower(c) : std::toupper(c));
        // A digit, blank or underscore ends the run of letters, so with case code 4 "gdp_us"
        // becomes "Gdp_Us" and "x1y" becomes "X1Y".
        inWord = letter;
    }
}

const char* StatisticPluralName(int code) {
    return code >= 0 && code <= 18 ? kStatisticNames[code].plural : "";
}
const char* StatisticSingularName(int code) {
    return code >= 0 && code <= 18 ? kStatisticNames[code].singular : "";
}

int DimLabelInfo::GetFullLabel(char* buffer, int size, int slot, uint32_t flags) const {
    TextSink sink(buffer, size);
    // The show bit wins when both bits are set; the hide bit only overrides the default of the
    // class.
    const bool title = (flags & kLabelShowTitle) || (!(flags & kLabelHideTitle) && ShowTitleByDefault());
    if (title) {
        sink.AppendWith([&](char* b, int s) { return GetTitle(b, s, flags); });
        const int separator = static_cast<int>(std::strlen(GetSeparator()));
        // The separator goes in whole or not at all, and not after an empty title, so a label
        // doesn't start with a stray "=" or blank.
        if (sink.length > 0 && sink.length + separator < size) sink.Append(GetSeparator());
    }
    sink.AppendWith([&](char* b, int s) { return GetLabel(b, s, slot, flags); });
    return sink.length;
}

// --- the member series of a group --------------------------------------------

std::string NvMatrixColumnLabels::QuantilePrefix() const {
    char text[32];
    // A fraction of 0.25 gives "25 " and 0.125 gives "12.5 "; four significant digits at most, so
    // 0.33333 gives "33.33 ".
    std::snprintf(text, sizeof text, "%.4g ", fraction_ * 100);
    return text;
}

int NvMatrixColumnLabels::GetTitle(char* buffer, int size, uint32_t flags) const {
    TextSink sink(buffer, size);
    const char* plural = StatisticPluralName(code_);
    // Without the wording bit the title is the plain word "series", whatever the statistic is. The
    // case code applies to this word but not to the statistic names below.
    if (!(flags & kLabelStatisticWording)) {
        std::string text = "series";
        ApplyLabelCase(text.data(), static_cast<int>(text.size()), TitleCaseCode(flags));
        sink.Append(text);
        return sink.length;
    }
    // Named statistics other than raw data (18) use their plural. Prefix and name are each written
    // whole or left out, never cut: code 10 with fraction 0.25 gives "25 Quantiles".
    if (code_ != 18 && *plural) {
        if (code_ == 10) {
            const std::string prefix = QuantilePrefix();
            if (static_cast<int>(prefix.size()) <= sink.Free()) sink.Append(prefix);
        }
        if (static_cast<int>(std::strlen(plural)) <= sink.Free()) sink.Append(plural);
        return sink.length;
    }
    // Raw data and unnamed codes end up here. With a single member its own label serves as the
    // title; the sink has written nothing but a NUL so far, so the whole buffer can be handed on.
    if (Rows() == 1) return GetLabel(buffer, size, 0, flags);
    // "Categorization" has 14 characters, so 15 is the smallest size that holds it with its NUL.
    if (size >= 15) sink.Append("Categorization");
    return sink.length;
}

int NvMatrixColumnLabels::GetLabel(char* buffer, int size, int slot, uint32_t flags) const {
    TextSink sink(buffer, size);
    if (slot < 0 || slot >= Rows()) return 0;
    // Rows() counts names_ alone, so displayNames_ must be at least as long for the bounds check
    // above to cover it too.
    std::string member = (flags & kLabelDisplayNames) ? displayNames_[static_cast<size_t>(slot)]
                                                      : names_[static_cast<size_t>(slot)];
    ApplyLabelCase(member.data(), static_cast<int>(member.size()), SlotCaseCode(flags));
    const char* singular = StatisticSingularName(code_);
    // Builds for example "Mean of GDP". The words before the member are dropped whole when they
    // don't fit, while the member name may be cut. The slot case code has already been applied to
    // the member only, so the statistic words keep their spelling.
    if ((flags & kLabelStatisticWording) && code_ <= 14 && *singular) {
        const auto fits = [&sink](const std::string& piece) { return static_cast<int>(piece.size()) <= sink.Free(); };
        if (code_ == 10 && fits(QuantilePrefix())) sink.Append(QuantilePrefix());
        const std::string head = std::string(singular) + " of ";
        if (fits(head)) sink.Append(head);
    }
    sink.Append(member);
    return sink.length;
}

// --- quantile and range bins ----------------------------------------------------

BinnedDimLabels::BinnedDimLabels(const CategorySource* source, int groups, uint32_t flags)
    : source_(source), groups_(groups), descending_((flags & kDimDescending) != 0) {
    // Either flag gives the dimension an NA slot; kDimMissingFirst only decides where it stands.
    // At most one of naFirst_ and naLast_ is therefore true, and Group() relies on that.
    const bool na = (flags & (kDimEmptyMissingSlot | kDimMissingIsCategory)) != 0;
    naFirst_ = na && (flags & kDimMissingFirst);
    naLast_ = na && !(flags & kDimMissingFirst);
}

int BinnedDimLabels::GetTitle(char* buffer, int size, uint32_t flags) const {
    return WriteText(buffer, size, CasedTitle(source_, flags));
}

// With three groups and NA first, slots 0 to 4 are NA, 0, 1, 2, All; with NA last they are 0, 1,
// 2, NA, All. Without an NA slot, slot 3 is already All.
int BinnedDimLabels::Group(int slot) const {
    if (naFirst_) {
        if (slot == 0) return kNASlot;
        --slot;
    }
    if (slot < groups_) return slot;
    if (slot == groups_ && naLast_) return kNASlot;
    return kAllSlot;
}

int BinnedDimLabels::WriteSlot(char* buffer, int size, int slot, uint32_t flags, const std::string& groupText) const {
    const int group = Group(slot);
    // groupText is ignored for the NA and All slots, so callers may pass whatever their formula
    // yields there. The case code applies to these two words as well.
    std::string text = group == kNASlot ? "NA" : group == kAllSlot ? "All" : groupText;
    ApplyLabelCase(text.data(), static_cast<int>(text.size()), SlotCaseCode(flags));
    return WriteText(buffer, size, text);
}

int SeriesQuantileLabels::GetLabel(char* buffer, int size, int slot, uint32_t flags) const {
    // A short buffer gets an empty text rather than a cut one, since a shortened number would name
    // another group.
    if (size < 10) {
        if (size > 0) buffer[0] = '\0';
        return 0;
    }
    const int group = Group(slot);
    // With four groups, group 0 reads Q1 ascending and Q4 descending. For the NA and All slots the
    // number means nothing, and WriteSlot discards it.
    const int number = descending_ ? groups_ - group : group + 1;
    return WriteSlot(buffer, size, slot, flags, "Q" + std::to_string(number));
}

// n interior edges make n + 1 bins. The base class is initialized first, so it reads the size of
// edges before the vector is moved into edges_.
SeriesRangeLabels::SeriesRangeLabels(const CategorySource* source, std::vector<double> edges, double lower,
                                     double upper, uint32_t flags)
    : BinnedDimLabels(source, static_cast<int>(edges.size()) + 1, flags),
      edges_(std::move(edges)),
      lower_(lower),
      upper_(upper),
      closedRight_((flags & kDimClosedRight) != 0) {}

int SeriesRangeLabels::GetLabel(char* buffer, int size, int slot, uint32_t flags) const {
    int k = Group(slot);
    std::string text;
    if (k >= 0) {
        const int n = static_cast<int>(edges_.size());
        // The edges stay in ascending order; only the bin number is mirrored. With edges 10 and
        // 20, descending group 0 becomes bin 2, the one above 20.
        if (descending_) k = n - k;
        // The outermost bins have an edge on one side only and take lower_ or upper_ for the
        // other. Edges 10 and 20 with infinite limits give "[-Inf,10)", "[10,20)" and "[20,+Inf)".
        const double low = k > 0 ? edges_[static_cast<size_t>(k - 1)] : lower_;
        const double high = k < n ? edges_[static_cast<size_t>(k)] : upper_;
        const auto number = [](double v) {
            if (std::isinf(v)) return std::string(v < 0 ? "-Inf" : "+Inf");
            char t[40];
            std::snprintf(t, sizeof t, "%g", v);
            return std::string(t);
        };
        text = std::string(closedRight_ ? "(" : "[") + number(low) + "," + number(high) + (closedRight_ ? "]" : ")");
    }
    return WriteSlot(buffer, size, slot, flags, text);
}

// --- distinct values --------------------------------------------------------------

bool CommonDecimalExponent(const std::vector<double>& values, int* exponent) {
    int lowest = 0, highest = 0;
    bool any = false;
    std::vector<int> exponents;
    for (double v : values) {
        // One missing or infinite value rules out a shared layout, and *exponent is left as it
        // was.
        if (IsNA(v) || std::isinf(v)) return false;
        if (v == 0) continue;  // zero fits every layout
        int e = 0;
        {
            // The shortest decimal form: the smallest number of decimals (or
            // the largest power of ten for whole numbers) that reproduces v.
            const int magnitude = static_cast<int>(std::floor(std::log10(std::fabs(v))));
            e = magnitude - 8;
            // Tries coarse powers of ten first, so the first match is the shortest form: 1200
            // fails at 1000 and matches at 100 (e = 2), and 1.25 gives -2. The tolerance of a few
            // rounding units absorbs the error of dividing and multiplying back. With no match, e
            // stays at the ninth digit.
            for (int trial = magnitude; trial >= magnitude - 8; --trial) {
                const double scale = std::pow(10.0, trial);
                const double scaled = std::round(v / scale);
                if (std::fabs(scaled * scale - v) <= 3 * std::ldexp(1.0, -52) * std::fabs(v)) {
                    e = trial;
                    break;
                }
            }
        }
        lowest = any ? std::min(lowest, e) : e;
        highest = any ? std::max(highest, e) : e;
        any = true;
    }
    // An empty list, or one of zeros only, counts as whole numbers.
    if (!any) {
        *exponent = 0;
        return true;
    }
    // The spread test alone is not enough: 30000000 and 0.01 have exponents 7 and -2, which lie
    // just nine apart, but the first scales to 3000000000 and fails the 32-bit test below.
    if (highest - lowest > 9) return false;
    for (double v : values)
        if (std::fabs(v / std::pow(10.0, lowest)) > 2147483647.0) return false;
    *exponent = lowest;
    return true;
}

SeriesOffsetLabels::SeriesOffsetLabels(const CategorySource* source, std::vector<int> offsets)
    : source_(source), offsets_(std::move(offsets)) {
    if (!source_ || !source_->IsPlainNumeric()) return;
    std::vector<double> values;
    // The NA and All markers are negative and have no observation behind them, so they take no
    // part in choosing the layout.
    for (int offset : offsets_)
        if (offset >= 0) values.push_back(source_->Value(offset));
    uniform_ = CommonDecimalExponent(values, &exponent_);
}

int SeriesOffsetLabels::GetTitle(char* buffer, int size, uint32_t flags) const {
    return WriteText(buffer, size, CasedTitle(source_, flags));
}

bool SeriesOffsetLabels::ShowTitleByDefault() const { return source_ && source_->IsPlainNumeric(); }

int SeriesOffsetLabels::GetLabel(char* buffer, int size, int slot, uint32_t flags) const {
    // A slot out of range gives an empty text, not an error.
    if (slot < 0 || slot >= static_cast<int>(offsets_.size())) return WriteText(buffer, size, "");
    const int offset = offsets_[static_cast<size_t>(slot)];
    std::string text;
    if (offset == kNAOffset) {
        text = "NA";
    } else if (offset == kAllOffset) {
        text = "All";
    } else if (uniform_) {
        char t[64];
        // The finest exponent sets the decimals for the whole dimension: with -2, 0.5 prints as
        // 0.50 and lines up with 1.25.
        if (exponent_ < 0) std::snprintf(t, sizeof t, "%.*f", -exponent_, source_->Value(offset));
        else std::snprintf(t, sizeof t, "%g", source_->Value(offset));
        text = t;
    } else {
        text = source_->DisplayText(offset);
        // An empty text is a category of its own when missing values are
        // not set apart: it must still read as something.
        if (text.empty() && source_->IsAlpha()) text = "<blank>";
    }
    ApplyLabelCase(text.data(), static_cast<int>(text.size()), SlotCaseCode(flags));
    return WriteText(buffer, size, text);
}

void SeriesOffsetLabels::SwapCategories(int i, int j) {
    // The layout found in the constructor stays valid, since it depends on the set of values and
    // not on their order. Neither index is checked, so both must be existing slots.
    std::swap(offsets_[static_cast<size_t>(i)], offsets_[static_cast<size_t>(j)]);
}

// --- joined labels of a table ----------------------------------------------------

int CategoryDims::DimensionLabel(char* buffer, int size, int d, int slot, uint32_t flags, uint32_t suppress) const {
    // Cleared first so that a dimension without labels leaves an empty string and not old buffer
    // contents.
    if (size > 0) buffer[0] = '\0';
    const DimLabelInfo* labels = Labels(d);
    if (!labels) return 0;
    return labels->GetLabel(buffer, size, slot, (flags | Flags(d)) & ~suppress);
}

int CategoryDims::CellLabelAll(char* buffer, int size, const int* slots, uint32_t flags, uint32_t suppress) const {
    // The empty mask switches filtering off, so the sense passed here has no effect.
    return CellLabelMasked(buffer, size, slots, {}, false, flags, suppress);
}

int CategoryDims::CellLabelMasked(char* buffer, int size, const int* slots, const std::vector<uint8_t>& mask,
                                  bool sense, uint32_t flags, uint32_t suppress) const {
    TextSink sink(buffer, size);
    const bool reverse = flags & kLabelReverse;
    bool first = true;
    for (int i = 0; i < Count(); ++i) {
        const int d = reverse ? Count() - 1 - i : i;
        // Dimensions beyond the end of a short mask count as not set, so they are shown when sense
        // is false.
        const bool set = d < static_cast<int>(mask.size()) && mask[static_cast<size_t>(d)];
        if (!mask.empty() && set != sense) continue;
        const DimLabelInfo* labels = Labels(d);
        if (!labels) continue;
        if (!first) {
            if (flags & kLabelBlankJoin) {
                if (sink.Free() <= 1) break;
                sink.Append(" ");
            } else {
                // Stops unless the separator and at least one more character fit, so a full buffer
                // doesn't end in a dangling ", ".
                if (sink.Free() <= 2) break;
                sink.Append(", ");
            }
        }
        first = false;
        const uint32_t given = (flags | Flags(d)) & ~suppress;
        // slots is indexed by the dimension and not by the position in the walk, so reversing the
        // order doesn't change which slot a dimension shows.
        sink.AppendWith([&](char* b, int s) { return labels->GetFullLabel(b, s, slots[d], given); });
    }
    return sink.length;
}

// Composes a title from two sets of dimensions: B is named by titles after " by ", A by its
// current slots after " for ". With the statistic dimension and REGION in B and SEX in A, the
// result can read "Means by REGION for SEX=1".
int CategoryDims::CellTitle(char* buffer, int size, const int* slots, const std::vector<uint8_t>* maskA, bool senseA,
                            const std::vector<uint8_t>* maskB, bool senseB, uint32_t flags, uint32_t suppress) const {
    const bool reverse = flags & kLabelReverse;
    const auto picked = [](const std::vector<uint8_t>* mask, int d, bool sense) {
        const bool set = mask && d < static_cast<int>(mask->size()) && (*mask)[static_cast<size_t>(d)];
        return set == sense;
    };
    int statistic = -1;
    for (int i = 0; i < Count(); ++i) {
        const int d = reverse ? Count() - 1 - i : i;
        // There is no break, so the last match in walk order wins: the highest dimension normally,
        // the lowest with kLabelReverse.
        if (Labels(d) && Labels(d)->IsStatisticDimension(1)) statistic = d;
    }
    std::vector<uint8_t> inA(static_cast<size_t>(Count()), 0), inB(static_cast<size_t>(Count()), 0);
    int countA = 0, countB = 0;
    for (int d = 0; d < Count(); ++d) {
        // Without maskA nothing is in A. Without maskB, a true senseB puts the dimensions not in A
        // into B, and a false one leaves B empty.
        inA[static_cast<size_t>(d)] = maskA && picked(maskA, d, senseA);
        if (maskB) inB[static_cast<size_t>(d)] = picked(maskB, d, senseB);
        else inB[static_cast<size_t>(d)] = senseB && !inA[static_cast<size_t>(d)];
        countA += inA[static_cast<size_t>(d)];
        countB += inB[static_cast<size_t>(d)];
    }
    // With no statistic dimension, or one that neither set picks, the title falls back to an
    // ordinary cell label and B is not used.
    if (statistic < 0 || !(inA[static_cast<size_t>(statistic)] || inB[static_cast<size_t>(statistic)])) {
        if (!maskA) return CellLabelAll(buffer, size, slots, flags, suppress);
        return CellLabelMasked(buffer, size, slots, *maskA, senseA, flags, suppress);
    }
    TextSink sink(buffer, size);
    const DimLabelInfo* s = Labels(statistic);
    // Here suppress clears only the dimension's own bits; the caller's bits stay. The other
    // dimensions below have it applied to both.
    const uint32_t f = flags | (Flags(statistic) & ~suppress);
    const uint32_t g = f | kLabelStatisticWording;
    if (inA[static_cast<size_t>(statistic)]) {
        sink.AppendWith([&](char* b, int n) {
            // A single series has the statistic worked into its label, as in "Mean of GDP". With
            // several slots the wording appears only if the flags already ask for it.
            return s->GetLabel(b, n, slots[statistic], SlotCount(statistic) == 1 ? g : f);
        });
    } else if (countB > 1 || s->IsStatisticDimension(2)) {
        // The statistic dimension is in B here, so countB > 1 means B holds another dimension as
        // well. Raw data alone in B writes nothing.
        sink.AppendWith([&](char* b, int n) { return s->GetTitle(b, n, g); });
    }
    // The other dimensions that a mask picks, joined as cell labels are.
    const auto others = [&](const std::vector<uint8_t>& in, bool titles) {
        bool first = true;
        for (int i = 0; i < Count(); ++i) {
            const int d = reverse ? Count() - 1 - i : i;
            // The statistic dimension has already been written at the front, so it is skipped in
            // both lists.
            if (d == statistic || !in[static_cast<size_t>(d)] || !Labels(d)) continue;
            if (!first) {
                if (sink.Free() <= 2) break;
                sink.Append(", ");
            }
            first = false;
            const uint32_t given = (flags | Flags(d)) & ~suppress;
            sink.AppendWith([&](char* b, int n) {
                return titles ? Labels(d)->GetTitle(b, n, given) : Labels(d)->GetFullLabel(b, n, slots[d], given);
            });
        }
    };
    // The statistic dimension is taken out of the count, so " by " appears only when another
    // dimension is in B and its four characters fit whole. The " for " part below follows the same
    // pattern with five.
    if (countB - inB[static_cast<size_t>(statistic)] > 0 && sink.Free() >= 4) {
        sink.Append(" by ");
        others(inB, true);
    }
    if (countA - inA[static_cast<size_t>(statistic)] > 0 && sink.Free() >= 5) {
        sink.Append(" for ");
        others(inA, false);
    }
    return sink.length;
}

double ArrayCategorySource::Value(int observation) const {
    // An alphanumeric source answers 0 for any index; a numeric one answers NA outside its range.
    if (alpha_ || observation < 0 || observation >= static_cast<int>(values_.size())) return alpha_ ? 0.0 : NA;
    return values_[static_cast<size_t>(observation)];
}

std::string ArrayCategorySource::Text(int observation) const {
    if (!alpha_ || observation < 0 || observation >= static_cast<int>(texts_.size())) return std::string();
    return texts_[static_cast<size_t>(observation)];
}

std::string ArrayCategorySource::DisplayText(int observation) const {
    if (alpha_) return Text(observation);
    const double v = Value(observation);
    // Missing and out-of-range observations both arrive as NA from Value() and get the fixed text
    // "NA" instead of going through the number format.
    if (IsNA(v)) return "NA";
    char t[40];
    std::snprintf(t, sizeof t, "%g", v);
    return t;
}
