// A small page for sample tests: a real workfile page (support/test_page.h)
// of a regular frequency, current for the life of the object, whose page
// sample is the current sample. Samples made on the stack can be given a
// name in it; each leaves the page's list when it goes.
#pragma once

#include "data/samples/sample.h"
#include "support/test_page.h"
#include "workfile/pages/wf_structure.h"

class FakeSamplePage {
public:
    struct Range {
        int frequency;
        const char* start;
        int count;
    };
    // A regular page of a frequency from a start text with n observations.
    static Range Regular(int frequency, const char* start, int n) { return {frequency, start, n}; }
    explicit FakeSamplePage(const Range& range) : page_(range.frequency, range.start, range.count) {}

    viewObject* Page() { return &page_.Page(); }
    workfile& Workfile() { return page_.Page(); }
    const SampleStructure& Structure() const { return *page_->structure; }
    // The sample becomes a named object of the page.
    void Name(sample* named, const char* name) {
        named->SetNameText(name);
        page_->AddObject(named);
    }

private:
    TestPage page_;
};
