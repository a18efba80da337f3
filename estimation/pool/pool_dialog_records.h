// The records of the pool's interactive views and procedures, run through
// the dialog host: the series list prompt ("POOL_LIST"), the two
// statistics dialogs ("Pool_Stats" and "POOL_MAKESTATS", which share one
// record) and the omitted variables test's dialog ("POOL_TEST_OMIT").
// Without the window kit (and in a program) the views read their texts as
// typed.
#pragma once

#include <string>

#include "core/objects/dialog_host.h"

// "Series List" over the text: OK writes the edited text back.
struct PoolSeriesListRecord : DialogRecord {
    std::string text;
};

// The record behind "Pool Descriptive Statistics" (series text,
// organisation, sample) and "Make Pool Descriptive Series" (series text,
// sample, statistics); it is cleared before each use, and OK writes the
// choices back.
struct PoolStatSettings : DialogRecord {
    static constexpr size_t kTextLength = 1024;

    std::string seriesText;
    // The data organisation: one of the four flags is set.
    bool stacked = false;
    bool meansRemoved = false;
    bool crossSectionSpecific = false;
    bool periodSpecific = false;
    // The sample: one of the three flags is set.
    bool individual = false;
    bool common = false;
    bool balanced = false;
    // MAKESTATS only, in the order of the statistic series: observations,
    // mean, median, variance, standard deviation, skewness, kurtosis,
    // Jarque-Bera, minimum, maximum.
    bool statistics[10] = {};

    void Clear() { *this = PoolStatSettings(); }
    // 0 stacked, 1 means removed, 2 cross-section specific, 3 by period.
    int Organisation() const { return meansRemoved ? 1 : crossSectionSpecific ? 2 : periodSpecific ? 3 : 0; }
    void SetOrganisation(int code) {
        stacked = code == 0;
        meansRemoved = code == 1;
        crossSectionSpecific = code == 2;
        periodSpecific = code == 3;
    }
    // 0 individual, 1 common, 2 balanced.
    int SampleMode() const { return (common ? 1 : 0) + 2 * (balanced ? 1 : 0); }
    void SetSampleMode(int mode) {
        individual = mode == 0;
        common = mode == 1;
        balanced = mode == 2;
    }
};

// Buffers of the omitted variables test's dialog: the common, the
// cross-section specific and the period specific test variables.
struct PoolOmittedBuffers : DialogRecord {
    static constexpr size_t kTextLength = 4096;
    std::string common, crossSection, period;
};

// The one record both statistics dialogs use.
PoolStatSettings& PoolStatRecord();
