// A small page for formula tests: an ObjectStore made current with a given
// observation count, optional cross-sections (by their first observations)
// and an optional current sample, the previous page registration restored
// afterwards. Series are column vectors answering the series type code.
#pragma once

#include <memory>
#include <vector>

#include "core/objects/current_page.h"
#include "core/objects/object_store.h"
#include "core/objects/observation_sample.h"
#include "matrix/objects/matrix_objects.h"
#include "matrix/objects/scalar.h"

class TestSeries : public Vector {
public:
    explicit TestSeries(int n) : Vector(n, 0, 1) {}
    int GetTypeCode() const override { return 44; }
    int GetValueTypeCode() const override { return 44; }
    int IsSeries() const override { return 1; }
};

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
    explicit FormulaTestPage(int n, std::vector<int> sectionStarts = {}) : sections_(std::move(sectionStarts)) {
        previous_ = GetCurrentPageAccess();
        store_.observationCount = n;
        instance_ = this;
        ObjectStore::MakeCurrent(&store_);
        CurrentPageAccess access = GetCurrentPageAccess();
        access.CurrentSample = [](viewObject*) -> const ObservationSample* { return instance_->sample; };
        if (!sections_.empty())
            access.IsSameCrossSection = [](viewObject*, int obs, int offset) -> int {
                int t = obs + offset;
                if (t < 0 || t >= instance_->store_.observationCount) return 0;
                return instance_->SectionOf(t) == instance_->SectionOf(obs);
            };
        RegisterCurrentPageAccess(access);
    }
    ~FormulaTestPage() {
        ObjectStore::MakeCurrent(nullptr);
        RegisterCurrentPageAccess(previous_);
        instance_ = nullptr;
    }
    FormulaTestPage(const FormulaTestPage&) = delete;
    FormulaTestPage& operator=(const FormulaTestPage&) = delete;

    // A named series of the page holding the values (the page owns it).
    TestSeries* AddSeries(const char* name, const std::vector<double>& values) {
        TestSeries* series = new TestSeries(store_.observationCount);
        for (int i = 0; i < store_.observationCount && i < static_cast<int>(values.size()); ++i)
            series->Data()[i] = values[i];
        Add(series, name);
        return series;
    }
    template <class T>
    T* Add(T* object, const char* name) {
        object->SetNameText(name);
        store_.Objects().AddObject(object);
        return object;
    }
    int ObjectCount() { return store_.Objects().Count(); }

    const ObservationSample* sample = nullptr;

private:
    int SectionOf(int obs) const {
        int section = 0;
        for (size_t i = 0; i < sections_.size(); ++i)
            if (obs >= sections_[i]) section = static_cast<int>(i);
        return section;
    }

    ObjectStore store_;
    std::vector<int> sections_;
    CurrentPageAccess previous_;
    static inline FormulaTestPage* instance_ = nullptr;
};
