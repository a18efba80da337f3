// A page for list tests: the series test page with named series filled
// from value lists, and the page's coefficient vector C.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "core/numbers/na.h"
#include "data/series/series.h"
#include "matrix/objects/matrix_objects.h"
#include "support/series_test_page.h"

class ListTestPage : public SeriesTestPage {
public:
    explicit ListTestPage(int n) : SeriesTestPage(n) { MakeC(); }
    ListTestPage(int frequency, const char* start, int n) : SeriesTestPage(frequency, start, n) { MakeC(); }

    // A named series holding the values (NA beyond them).
    series* Series(const char* name, const std::vector<double>& values = {}) {
        auto* made = new series(name, 1, 1, kSeriesStored);
        for (size_t i = 0; i < values.size(); ++i) made->SetValue(static_cast<int>(i), values[i]);
        return made;
    }
    // A named series of i + offset at observation i.
    series* Counting(const char* name, double offset = 1.0) {
        std::vector<double> values;
        for (int i = 0; i < Store()->ObservationCount(); ++i) values.push_back(i + offset);
        return Series(name, values);
    }
    coefficient* C = nullptr;

private:
    // The page's own coefficient vector.
    void MakeC() { C = Store()->C; }
};
