// TramoOutput and SeatsOutput: the tables of the files TRAMO and SEATS
// leave in the working directory, their deletion before a run, the printed
// output and the data files read into series.
#pragma once

#include <string>
#include <vector>

class series;
struct TramoSample;

class TramoOutput {
public:
    explicit TramoOutput(std::string workingDirectory, bool seats)
        : workingDirectory_(std::move(workingDirectory)), seats_(seats) {}
    virtual ~TramoOutput() = default;

    // The folder of an index (ending in "/"), empty for an unused one;
    // *pattern tells a name with "*".
    std::string Folder(int index, bool* pattern) const;
    const char* Name(int index) const;
    const char* Description(int index) const;
    // Deletes every file of the table (a name in any letter case; a
    // pattern every file it matches); a missing file is no error.
    void DeleteAll() const;
    // The printed output: error 46 with the hints when it is missing.
    bool LoadText(std::string* text) const;
    // One data file into the series: false quietly when the file is not
    // there; errors 500 (an index or extension that is not read) and 49
    // (the file ends early). The headers are left in the list. With the
    // label flag, a complete read recalculates the dependents and labels
    // the series under "Auto Label".
    bool ReadSeries(int index, std::vector<std::string>* headers, series& target, bool label,
                    const TramoSample& range) const;
    // The path of the file of an index as it lies in its folder (letter
    // case aside); empty when it is not there.
    std::string FindFile(int index) const;

private:
    std::string workingDirectory_;
    bool seats_;
};

// The TRAMO indices read into series.
constexpr int kTramoForecast = 1, kTramoInterpolated = 13, kTramoLinearized = 14;
// The SEATS indices read into series.
constexpr int kSeatsLinearized = 2, kSeatsFinalAdjusted = 46, kSeatsOriginalForecast = 106,
              kSeatsFinalAdjustedForecast = 107;
