// The step history that a stepwise equation keeps of its last search, and
// its record (type 105); the search that fills it is least squares'
// (least_squares/stepwise.h).
#pragma once

#include <memory>
#include <string>
#include <vector>

class workIOFile;
struct RecordHeader;

// The search methods.
enum StepwiseMethod { kStepwiseUni = 0, kStepwiseStep = 1, kStepwiseSwap = 2, kStepwiseComb = 3 };

// The step history of the last search of a stepwise equation.
class StepwiseSearchSpec {
public:
    StepwiseSearchSpec(int method, int stepCapacity);
    void Clear();

    int method = kStepwiseStep;
    int stepCapacity = 1;
    // The search regressors after groups are expanded, blank-separated;
    // steps refer to them by 0-based position.
    std::string searchNames;
    // Per step: 1 added, 0 removed, and the position of the regressor; the
    // combinatorial search keeps one step holding the number of
    // combinations compared.
    std::vector<unsigned char> direction;
    std::vector<int> variable;
    // Per step, where the method keeps them (absent arrays are kept
    // apart from empty ones, as the record stores them).
    std::vector<double> tStatistics, r2Changes, r2Values;
    bool hasTStatistics = false, hasR2 = false;

    // The name of search regressor i; empty when out of range.
    std::string SearchName(int i) const;
};

// Record type 105 of the settings, with the arrays as records of type 63.
// An empty header when there is nothing to write.
RecordHeader WriteStepwiseSearchSpec(workIOFile* file, const StepwiseSearchSpec& spec);
// Null with the error pending on a damaged record.
std::unique_ptr<StepwiseSearchSpec> ReadStepwiseSearchSpec(workIOFile* file, const RecordHeader& header);
