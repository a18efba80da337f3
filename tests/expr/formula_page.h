// A small page for formula tests: a real undated workfile page
// (support/test_page.h) of n observations, optionally a balanced panel of
// cross-sections of equal length (given by their first observations),
// current for the life of the object. Its series are the page's series.
#pragma once

#include <vector>

#include "core/objects/observation_sample.h"
#include "data/samples/sample.h"
#include "data/series/series.h"
#include "matrix/objects/matrix_objects.h"
#include "matrix/objects/scalar.h"
#include "support/test_page.h"

using TestSeries = series;

// A range of observations with an optional mask of included ones.
class TestSample : public ObservationSample {
public:
    TestSample(int first, int last, std::vector<unsigned char> mask = {})
        : first_(first), last_(last), mask_(std::move(mask)) {}
    int FirstIncluded() const override { return first_; }
    int LastIncluded() const override { return last_; }
    int GapCount() const override { return 0; }
    int IncludedCount() const override { return last_ - first_ + 1; }
    const unsigned char* Mask() const override { return mask_.empty() ? nullptr : mask_.data(); }
    bool IsIncluded(int obs) const override {
        return obs >= first_ && obs <= last_ && (mask_.empty() || mask_[obs]);
    }
    void GetBounds(int, int* first, int* last) const override {
        *first = first_;
        *last = last_;
    }

private:
    int first_, last_;
    std::vector<unsigned char> mask_;
};

class FormulaTestPage {
public:
    // sectionStarts: the first observation of each cross-section, equally
    // spaced from 0 (none: no cross-sections).
    explicit FormulaTestPage(int n, const std::vector<int>& sectionStarts = {})
        : page_(kFrequencyUndated, "1", n, sectionStarts.size() > 1 ? static_cast<int>(sectionStarts.size()) : 1) {}
    // n periods of the frequency from the start date.
    FormulaTestPage(int frequency, const char* start, int n) : page_(frequency, start, n) {}

    // A named series of the page holding the values (the page owns it).
    TestSeries* AddSeries(const char* name, const std::vector<double>& values) {
        auto* made = new series(kSeriesStored);
        for (int i = 0; i < made->Count() && i < static_cast<int>(values.size()); ++i) made->Data()[i] = values[i];
        Add(made, name);
        return made;
    }
    template <class T>
    T* Add(T* object, const char* name) {
        object->SetNameText(name);
        page_->AddObject(object);
        return object;
    }
    int ObjectCount() { return page_->objects->Count(); }
    // The page's current sample set from sample text ("1 6", "@ALL").
    void SetSample(const char* text) { page_->pageSample->SetFromText(text, 0, false); }

private:
    TestPage page_;
};
