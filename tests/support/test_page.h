// A real workfile page for the tests of the layers below the workfile: a
// page made as page creation makes one (with C, RESID and the constant
// series in its list), outside any workbook, current for the life of the
// object, with the workfile layer's page hooks registered. The previous
// hooks and current page come back afterwards. Test targets below the
// workfile link ostrel_workfile for it.
#pragma once

#include <cstdlib>
#include <string>

#include "core/numbers/data_text_access.h"
#include "core/objects/current_page.h"
#include "core/text/current_error.h"
#include "data/dates/date_display_wiring.h"
#include "data/samples/sample.h"
#include "data/samples/sample_page_access.h"
#include "support/scoped_hook.h"
#include "workfile/pages/workfile.h"
#include "workfile/workfile_startup.h"

class TestPage {
public:
    // An undated page of n observations numbered from 1.
    explicit TestPage(int n) : TestPage(kFrequencyUndated, "1", n) {}
    // n observations of the frequency from the start date; with more than
    // one cross-section a balanced panel of that many cross-sections of
    // n / crossSections periods each.
    TestPage(int frequency, const char* start, int n, int crossSections = 1) {
        // The dates layer's date display, the other data texts as they are.
        DataTextAccess texts = GetDataTextAccess();
        SetDateDisplayServices(texts);
        RegisterDataTextAccess(texts);
        StartWorkfile();
        Make(frequency, start, n, crossSections);
    }
    ~TestPage() {
        Drop();
        SetCurrentWorkfile(saved_);
    }
    TestPage(const TestPage&) = delete;
    TestPage& operator=(const TestPage&) = delete;

    workfile& Page() const { return *page_; }
    workfile* operator->() const { return page_; }
    // The page made again with another range (its objects go with the old one).
    void Remake(int frequency, const char* start, int n, int crossSections = 1) {
        Drop();
        Make(frequency, start, n, crossSections);
    }
    // The named object of the page, aliases followed; null when none.
    nobject* Find(const char* name) const { return page_->FindObject(name, 0, false); }

private:
    void Make(int frequency, const char* start, int n, int crossSections) {
        if (crossSections < 1) crossSections = 1;
        const std::string end = EndText(frequency, start, n / crossSections);
        page_ = new workfile;
        SetCurrentWorkfile(page_);
        page_->InitPage(frequency, start, end.c_str(), crossSections, 0);
    }
    void Drop() {
        SavedError keep;
        SetCurrentWorkfile(nullptr);
        delete page_;
        page_ = nullptr;
    }
    // The label of the last of the periods from the start.
    static std::string EndText(int frequency, const char* start, int periods) {
        if (frequency == kFrequencyUndated) return std::to_string(std::atoi(start) + periods - 1);
        workfile probe;
        CurrentPageScope current(&probe);
        probe.InitPage(frequency, start, start, 1, 0);
        probe.ResizePage(start, periods);
        return probe.FormatObsLabel(periods - 1);
    }

    ScopedHook<RegisterCurrentPageAccess, GetCurrentPageAccess> pageHook_{GetCurrentPageAccess()};
    ScopedHook<RegisterDataPageAccess, GetDataPageAccess> sampleHook_{GetDataPageAccess()};
    workfile* saved_ = GetCurrentWorkfile();
    workfile* page_ = nullptr;
};
