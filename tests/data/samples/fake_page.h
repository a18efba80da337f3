// A small page for sample tests: an identity object, a structure (regular
// or given), sample objects by name and a current sample, registered
// through the sample page hook and the core's page hook (for the lookup by
// name; the page is not made current) for the life of the object, the
// previous registrations restored afterwards.
#pragma once

#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "core/objects/current_page.h"
#include "core/objects/object_store.h"
#include "core/objects/view_object.h"
#include "data/samples/sample.h"
#include "data/samples/sample_page_access.h"

class FakeSamplePage {
public:
    explicit FakeSamplePage(SampleStructure* structure) : structure_(structure) {
        previous_ = GetSamplePageAccess();
        instance_ = this;
        SamplePageAccess access;
        access.Structure = [](viewObject* page) -> const SampleStructure* {
            return instance_ && page == instance_->Page() ? instance_->structure_.get() : nullptr;
        };
        access.CurrentSample = [](viewObject*) { return instance_ ? instance_->current : nullptr; };
        access.SampleChanged = [](viewObject*) {
            if (instance_) ++instance_->sampleChanges;
        };
        RegisterSamplePageAccess(access);
        previousPage_ = GetCurrentPageAccess();
        CurrentPageAccess page;
        page.FindObject = [](viewObject*, const char* name, int) -> nobject* {
            if (!instance_) return nullptr;
            auto found = instance_->named.find(name);
            return found == instance_->named.end() ? nullptr : found->second;
        };
        RegisterCurrentPageAccess(page);
    }
    // A regular page of a frequency from a start text with n observations.
    static SampleStructure* Regular(int frequency, const char* start, int n) {
        vsample range;
        range.InitCalendar(frequency, start, 0);
        return new SampleStructure(frequency, range.calendar, n);
    }
    ~FakeSamplePage() {
        instance_ = nullptr;
        RegisterSamplePageAccess(previous_);
        RegisterCurrentPageAccess(previousPage_);
    }
    FakeSamplePage(const FakeSamplePage&) = delete;
    FakeSamplePage& operator=(const FakeSamplePage&) = delete;

    viewObject* Page() { return &store_; }
    const SampleStructure& Structure() const { return *structure_; }

    sample* current = nullptr;
    std::map<std::string, sample*> named;
    int sampleChanges = 0;

private:
    ObjectStore store_;  // the page's identity (tests may give it observations)
    std::unique_ptr<SampleStructure> structure_;
    SamplePageAccess previous_;
    CurrentPageAccess previousPage_;
    static inline FakeSamplePage* instance_ = nullptr;
};
