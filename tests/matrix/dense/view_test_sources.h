// Small stand-ins for pages, samples, series and groups that the tests of the
// observation views, filters and cross products read through.
#pragma once

#include <algorithm>
#include <vector>

#include "matrix/dense/view_sources.h"

namespace view_test {

// A page of n observations, in cross-sections of sectionLength when that is
// positive.
class Page final : public ObservationPage {
public:
    explicit Page(int count, int sectionLength = 0) : count_(count), sectionLength_(sectionLength) {}
    int ObservationCount() const override { return count_; }
    bool IsSameCrossSection(int obs, int offset) const override {
        const long long shifted = static_cast<long long>(obs) + offset;
        if (shifted < 0 || shifted >= count_) return false;
        return sectionLength_ <= 0 || shifted / sectionLength_ == obs / sectionLength_;
    }

private:
    int count_, sectionLength_;
};

// A sample by mask over a page (bounds per cross-section of sectionLength).
class Sample final : public ObservationSample {
public:
    explicit Sample(std::vector<unsigned char> mask, int sectionLength = 0, bool useMask = true)
        : mask_(std::move(mask)), sectionLength_(sectionLength), useMask_(useMask) {}
    int FirstIncluded() const override {
        for (size_t i = 0; i < mask_.size(); ++i)
            if (mask_[i]) return static_cast<int>(i);
        return 0;
    }
    int LastIncluded() const override {
        for (size_t i = mask_.size(); i-- > 0;)
            if (mask_[i]) return static_cast<int>(i);
        return -1;
    }
    int GapCount() const override {
        int gaps = 0;
        for (int i = FirstIncluded(); i < LastIncluded(); ++i) gaps += mask_[i] && !mask_[i + 1];
        return gaps;
    }
    int IncludedCount() const override { return static_cast<int>(std::count(mask_.begin(), mask_.end(), 1)); }
    const unsigned char* Mask() const override { return useMask_ ? mask_.data() : nullptr; }
    bool IsIncluded(int obs) const override { return mask_[obs] != 0; }
    void GetBounds(int section, int* first, int* last) const override {
        *first = section * sectionLength_;
        *last = *first + sectionLength_ - 1;
        while (*first <= *last && !mask_[*first]) ++*first;
        while (*last >= *first && !mask_[*last]) --*last;
    }

private:
    std::vector<unsigned char> mask_;
    int sectionLength_;
    bool useMask_;
};

// Columns over caller-owned runs: a group with member lags (type 38), a
// series (44), or a matrix object (41). Member pointers are shifted by their
// lags as a group's are.
class Data final : public ObservationData {
public:
    Data(int typeCode, std::vector<double*> columns, int rows, std::vector<int> lags = {})
        : type_(typeCode), rows_(rows), lags_(std::move(lags)) {
        if (lags_.empty()) lags_.assign(columns.size(), 0);
        for (size_t i = 0; i < columns.size(); ++i) pointers_.push_back(columns[i] + lags_[i]);
    }
    int GetTypeCode() const override { return type_; }
    int GetRowCount() const override { return rows_; }
    int GetColumnCount() const override { return static_cast<int>(pointers_.size()); }
    double* const* GetDataPointers() override { return pointers_.data(); }
    int GetMemberLag(int i) const override { return lags_[i]; }
    int GetMaxLag() const override { return std::max(0, *std::max_element(lags_.begin(), lags_.end())); }
    int GetMinLag() const override { return std::min(0, *std::min_element(lags_.begin(), lags_.end())); }
    bool HasPageObservations() const override { return type_ == 38 || type_ == 44; }

private:
    int type_, rows_;
    std::vector<int> lags_;
    std::vector<double*> pointers_;
};

}  // namespace view_test
