// A small page for series tests: an ObjectStore made current, with an
// observation count, a calendar (regular, or undated), optional
// cross-sections of equal length and an optional current sample mask,
// answered through the core's page hook and the samples' page hook for the
// life of the object; the previous registrations come back afterwards.
#pragma once

#include <memory>
#include <vector>

#include "core/objects/current_page.h"
#include "core/objects/object_store.h"
#include "core/objects/observation_sample.h"
#include "data/samples/sample_page_access.h"
#include "data/samples/vsample.h"

class SeriesTestPage {
public:
    // An undated page of n observations.
    explicit SeriesTestPage(int n) { Install(MakeStructure(kFrequencyUndated, "1", n)); }
    // A regular page of the frequency starting at the date text.
    SeriesTestPage(int frequency, const char* start, int n) { Install(MakeStructure(frequency, start, n)); }
    ~SeriesTestPage() {
        instance_ = nullptr;
        ObjectStore::MakeCurrent(nullptr);
        store_.reset();
        RegisterCurrentPageAccess(previousPage_);
        RegisterSamplePageAccess(previousSamples_);
    }
    SeriesTestPage(const SeriesTestPage&) = delete;
    SeriesTestPage& operator=(const SeriesTestPage&) = delete;

    static SampleStructure* MakeStructure(int frequency, const char* start, int n) {
        vsample range;
        range.InitCalendar(frequency, start, 0);
        return new SampleStructure(frequency, range.calendar, n);
    }

    // The page takes another range; structures already handed out stay
    // valid until the page goes.
    void SetRange(int frequency, const char* start, int n) {
        structures_.emplace_back(MakeStructure(frequency, start, n));
        store_->observationCount = n;
        mask_.assign(static_cast<size_t>(n), 1);
    }
    // Observations in cross-sections of this length (0: no cross-sections).
    void SetSectionLength(int length) {
        sectionLength_ = length;
        const SampleStructure& present = *structures_.back();
        structures_.emplace_back(new SectionStructure(present, length));
    }
    // The current sample: observations first to last; none gives the page
    // no sample.
    void SetSample(int first, int last) {
        hasSample_ = true;
        mask_.assign(mask_.size(), 0);
        for (int i = first; i <= last; ++i) mask_[static_cast<size_t>(i)] = 1;
    }
    void Exclude(int obs) { mask_[static_cast<size_t>(obs)] = 0; }

    ObjectStore& Store() { return *store_; }
    viewObject* Page() { return store_.get(); }
    const SampleStructure& Structure() const { return *structures_.back(); }

private:
    // The present calendar cut into cross-sections of equal length.
    class SectionStructure : public SampleStructure {
    public:
        SectionStructure(const SampleStructure& base, int sectionLength)
            : SampleStructure(base.frequency, base.calendar, base.count), length_(sectionLength) {}
        SampleStructure* Clone() const override { return new SectionStructure(*this); }
        bool HasIdentifiers() const override { return length_ > 0; }
        int CrossSectionCount() const override { return length_ > 0 ? (count + length_ - 1) / length_ : 1; }
        bool IsSameCrossSection(long long obs, long long offset) const override {
            long long target = obs + offset;
            return target >= 0 && target < count && (length_ <= 0 || obs / length_ == target / length_);
        }

    private:
        int length_;
    };

    class MaskSample : public ObservationSample {
    public:
        int FirstIncluded() const override {
            for (size_t i = 0; i < page->mask_.size(); ++i)
                if (page->mask_[i]) return static_cast<int>(i);
            return 0;
        }
        int LastIncluded() const override {
            for (size_t i = page->mask_.size(); i > 0; --i)
                if (page->mask_[i - 1]) return static_cast<int>(i - 1);
            return -1;
        }
        int GapCount() const override { return 0; }
        int IncludedCount() const override {
            int n = 0;
            for (unsigned char b : page->mask_) n += b;
            return n;
        }
        const unsigned char* Mask() const override { return page->mask_.data(); }
        bool IsIncluded(int obs) const override { return page->mask_[static_cast<size_t>(obs)] != 0; }
        void GetBounds(int, int* first, int* last) const override {
            *first = FirstIncluded();
            *last = LastIncluded();
        }
        SeriesTestPage* page = nullptr;
    };

    void Install(SampleStructure* structure) {
        previousPage_ = GetCurrentPageAccess();
        previousSamples_ = GetSamplePageAccess();
        instance_ = this;
        structures_.emplace_back(structure);
        store_ = std::make_unique<ObjectStore>();
        store_->observationCount = structure->count;
        mask_.assign(static_cast<size_t>(structure->count), 1);
        sample_.page = this;
        ObjectStore::MakeCurrent(store_.get());
        // The store answers for its objects; this page adds the structure
        // and the sample that a bare store does not have.
        CurrentPageAccess access = GetCurrentPageAccess();
        access.IsSameCrossSection = [](viewObject*, int obs, int offset) -> int {
            int target = obs + offset;
            if (target < 0 || target >= instance_->store_->observationCount) return 0;
            int length = instance_->sectionLength_;
            return length <= 0 || obs / length == target / length ? 1 : 0;
        };
        access.CurrentSample = [](viewObject*) -> const ObservationSample* {
            return instance_->hasSample_ ? &instance_->sample_ : nullptr;
        };
        RegisterCurrentPageAccess(access);
        SamplePageAccess samples;
        samples.Structure = [](viewObject* page) -> const SampleStructure* {
            return instance_ && page == instance_->store_.get() ? instance_->structures_.back().get() : nullptr;
        };
        RegisterSamplePageAccess(samples);
    }

    std::unique_ptr<ObjectStore> store_;
    std::vector<std::unique_ptr<SampleStructure>> structures_;
    std::vector<unsigned char> mask_;
    MaskSample sample_;
    bool hasSample_ = false;
    int sectionLength_ = 0;
    CurrentPageAccess previousPage_;
    SamplePageAccess previousSamples_;
    static inline SeriesTestPage* instance_ = nullptr;
};
