// A small page for series tests: a real workfile page (support/test_page.h)
// of n observations, undated or of a regular frequency, optionally cut into
// cross-sections of equal length, whose page sample is the current sample.
#pragma once

#include "data/samples/sample.h"
#include "support/test_page.h"
#include "workfile/pages/wf_structure.h"

class SeriesTestPage {
public:
    // An undated page of n observations.
    explicit SeriesTestPage(int n) : page_(n), frequency_(kFrequencyUndated), start_("1"), count_(n) {}
    // A regular page of the frequency starting at the date text.
    SeriesTestPage(int frequency, const char* start, int n)
        : page_(frequency, start, n), frequency_(frequency), start_(start), count_(n) {}

    // The page's range changes as the range command changes it: every
    // object of the page follows to the dates of the new range.
    void SetRange(int frequency, const char* start, int n) {
        (void)frequency;  // a range change keeps the page's frequency
        page_->ResizePage(start, n);
        start_ = start;
        count_ = n;
    }
    // The page made again as a balanced panel of cross-sections of this
    // length (0: none); objects made before go with the old page.
    void SetSectionLength(int length) {
        if (length <= 0) return;
        page_.Remake(frequency_, start_.c_str(), count_, (count_ + length - 1) / length);
    }
    // The current sample: observations first to last.
    void SetSample(int first, int last) { page_->pageSample->SetRange(first, last); }
    void Exclude(int obs) {
        page_->pageSample->Mask()[obs] = 0;
        page_->pageSample->UpdateBounds();
    }

    TestPage& Store() { return page_; }
    viewObject* Page() { return &page_.Page(); }
    const SampleStructure& Structure() const { return *page_->structure; }

private:
    TestPage page_;
    int frequency_;
    std::string start_;
    int count_;
};
