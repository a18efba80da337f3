// The page of the formula benchmarks: an undated page of 10^7 observations
// made current, holding stored series.
#pragma once

#include <string>

#include "data/data_startup.h"
#include "data/dates/date_calendar.h"
#include "data/series/series.h"
#include "workfile/pages/workfile.h"
#include "workfile/workfile_startup.h"

constexpr int kBenchObservations = 10000000;

using BenchSeries = series;

// The page is made current on construction; series added belong to it.
struct BenchStore {
    BenchStore() {
        StartData();
        StartWorkfile();
        SetCurrentWorkfile(&page);
        page.InitPage(kFrequencyUndated, "1", std::to_string(kBenchObservations).c_str(), 1, 0);
    }
    BenchSeries* Add(const char* name) { return new series(name, 1, 1, kSeriesStored); }
    workfile page;
};
