// What the pool's interactive views and procedures need of the window kit
// above this library: the series list prompt, the two statistics dialogs
// (DESCRIBE and MAKESTATS share one record) and the omitted variables
// test's dialog. The kit registers them at its start-up; without them (and
// in a program) the views read their texts as typed.
#pragma once

#include <string>

// The record behind "Pool Descriptive Statistics" and "Make Pool
// Descriptive Series"; it is cleared before each use.
struct PoolStatSettings {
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
struct PoolOmittedBuffers {
    static constexpr size_t kTextLength = 4096;
    std::string common, crossSection, period;
};

struct PoolDialogAccess {
    // "Series List" over the text: 1 when OK wrote the edited text back.
    int (*AskSeriesList)(std::string& text) = nullptr;
    // "Pool Descriptive Statistics" (series text, organisation, sample):
    // 1 when OK wrote the choices back, 0 on Cancel.
    int (*RunStatDialog)(PoolStatSettings& settings) = nullptr;
    // "Make Pool Descriptive Series" (series text, sample, statistics).
    int (*RunMakeStatDialog)(PoolStatSettings& settings) = nullptr;
    // "Omitted Variable Test" over the three buffers.
    int (*RunOmittedDialog)(PoolOmittedBuffers& buffers) = nullptr;
};
void RegisterPoolDialogAccess(const PoolDialogAccess& access);
const PoolDialogAccess& GetPoolDialogAccess();

// The one record both statistics dialogs use.
PoolStatSettings& PoolStatRecord();
