// The label providers of category dimensions: titles and slot texts of statistic, quantile, range and distinct-value dimensions.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CategorySource;

// Label flag bits (the caller's bits ORed with the dimension's flag word).
enum CategoryLabelFlag : uint32_t {
    kLabelShowTitle = 0x10000,
    kLabelHideTitle = 0x20000,
    kLabelDisplayNames = 0x40000,
    kLabelReverse = 0x10000000,
    kLabelBlankJoin = 0x20000000,
    kLabelStatisticWording = 0x40000000,
};
inline int TitleCaseCode(uint32_t flags) { return static_cast<int>((flags >> 20) & 7); }
inline int SlotCaseCode(uint32_t flags) { return static_cast<int>((flags >> 23) & 7); }

// 0 leaves the text; 1, 3, 5, 7 upper case; 2, 6 lower case; 4 the first
// letter of every run of letters upper case, the others lower case.
void ApplyLabelCase(char* text, int length, int caseCode);

// The statistic names of a code: plural for titles, singular for slot
// texts; "" for codes without a name.
const char* StatisticPluralName(int code);
const char* StatisticSingularName(int code);

// A dimension's label provider. Every text operation writes at most size - 1
// characters and a NUL into the buffer and returns the length written; a
// text that does not fit is cut (or left empty where a class says so).
class DimLabelInfo {
public:
    virtual ~DimLabelInfo() = default;
    virtual int GetTitle(char* buffer, int size, uint32_t flags) const = 0;
    virtual int GetLabel(char* buffer, int size, int slot, uint32_t flags) const = 0;
    // Mode 1: the dimension runs over the series of a group; mode 2: it
    // also shows a statistic.
    virtual bool IsStatisticDimension(int mode) const {
        (void)mode;
        return false;
    }
    // Title, separator and slot text; the title shows with bit 16, not with
    // bit 17, else by ShowTitleByDefault.
    int GetFullLabel(char* buffer, int size, int slot, uint32_t flags) const;
    virtual bool ShowTitleByDefault() const { return true; }
    virtual const char* GetSeparator() const { return " "; }
    virtual void SwapCategories(int, int) {}
};

// The member series of a group (or columns of a matrix) with the statistic
// shown of them.
class NvMatrixColumnLabels : public DimLabelInfo {
public:
    NvMatrixColumnLabels(std::vector<std::string> names, std::vector<std::string> displayNames, int code,
                         double fraction)
        : names_(std::move(names)), displayNames_(std::move(displayNames)), code_(code), fraction_(fraction) {}
    int Rows() const { return static_cast<int>(names_.size()); }
    int GetTitle(char* buffer, int size, uint32_t flags) const override;
    int GetLabel(char* buffer, int size, int slot, uint32_t flags) const override;
    bool IsStatisticDimension(int mode) const override { return mode == 1 || (mode == 2 && code_ != 18); }
    bool ShowTitleByDefault() const override { return false; }
    const char* GetSeparator() const override { return "="; }

private:
    // The quantile percentage and a blank ("25 "), for code 10.
    std::string QuantilePrefix() const;
    std::vector<std::string> names_, displayNames_;
    int code_;
    double fraction_;
};

// Slots of quantile, range and distinct-value dimensions: the NA slot first
// or last, the groups, the All slot. Group() gives the group of a slot, or
// kNASlot / kAllSlot.
class BinnedDimLabels : public DimLabelInfo {
public:
    static constexpr int kNASlot = -1;
    static constexpr int kAllSlot = -2;
    BinnedDimLabels(const CategorySource* source, int groups, uint32_t flags);
    int GetTitle(char* buffer, int size, uint32_t flags) const override;
    int Group(int slot) const;

protected:
    // The text of group k (the slot's NA and All texts are handled here).
    int WriteSlot(char* buffer, int size, int slot, uint32_t flags, const std::string& groupText) const;
    const CategorySource* source_;
    int groups_;
    bool descending_, naFirst_, naLast_;
};

// Quantile groups: "Q" and the group number (from the top when descending).
class SeriesQuantileLabels : public BinnedDimLabels {
public:
    SeriesQuantileLabels(const CategorySource* source, int groups, uint32_t flags)
        : BinnedDimLabels(source, groups, flags) {}
    int GetLabel(char* buffer, int size, int slot, uint32_t flags) const override;
};

// Range bins over n interior edges: "[lower,upper)" or "(lower,upper]".
class SeriesRangeLabels : public BinnedDimLabels {
public:
    SeriesRangeLabels(const CategorySource* source, std::vector<double> edges, double lower, double upper,
                      uint32_t flags);
    int GetLabel(char* buffer, int size, int slot, uint32_t flags) const override;

private:
    std::vector<double> edges_;
    double lower_, upper_;
    bool closedRight_;
};

// Distinct values, each slot named by a representative observation (offset
// -100 the NA slot, -200 the All slot). A plain numeric series prints its
// values in one decimal layout (integers as integers, 0.5 and 1.25 as 0.50
// and 1.25) when they share one; other series print their display text.
class SeriesOffsetLabels : public DimLabelInfo {
public:
    static constexpr int kNAOffset = -100;
    static constexpr int kAllOffset = -200;
    SeriesOffsetLabels(const CategorySource* source, std::vector<int> offsets);
    int GetTitle(char* buffer, int size, uint32_t flags) const override;
    int GetLabel(char* buffer, int size, int slot, uint32_t flags) const override;
    bool ShowTitleByDefault() const override;
    const char* GetSeparator() const override { return "="; }
    void SwapCategories(int i, int j) override;

private:
    const CategorySource* source_;
    std::vector<int> offsets_;
    bool uniform_ = false;
    int exponent_ = 0;
};

// The exponent of one decimal layout shared by the values: each written as
// an integer of at most nine significant digits times a power of ten. False
// when exponents lie more than nine apart or a scaled integer leaves the
// 32-bit range.
bool CommonDecimalExponent(const std::vector<double>& values, int* exponent);
