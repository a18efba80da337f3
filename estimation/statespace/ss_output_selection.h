// SSOutputSelection, the choice of one output type and of the output names
// shared by MAKESIGNALS and MAKESTATES, the signal and state graph views
// and their selection dialogs; the mapping of a choice to an engine output.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class StateSpace;
class nobject;

struct SSOutputSelection {
    // The twelve types in their stored order.
    enum Type : int {
        kPred, kPredSE, kFilt, kFiltSE, kSmooth, kSmoothSE, kResid, kResidSE, kStdResid, kDisturb, kDisturbSE,
        kStdDisturb, kTypeCount
    };
    int flags[kTypeCount] = {};
    std::string names;

    // pred set, names "*F".
    void SetDefaults();
    // "T=" keyword (error 194 "Invalid argument" with "for state space series
    // type " and the value) and the names argument when given.
    void ParseOptions(const std::vector<std::string>& options, const char* namesText);
    // The engine output of the first set flag for signals or states; false
    // with error 194 "for state space series type" when the type has none.
    bool GetOutputCode(bool states, uint32_t* bit, bool* smoother) const;
    // The names checked against the object: errors 480, 715 and 716 with
    // their status-bar messages. False with the error pending.
    bool Validate(const StateSpace& ss, bool states) const;
};

// One output name per state or signal: the "*" of a pattern takes each
// name; a text without a pattern is used as it stands. Error 716 "Number
// of names does not match number of series" with "in state series
// procedure" or "in signal series procedure".
bool ExpandOutputNames(const StateSpace& ss, bool states, const std::string& names, std::vector<std::string>* out);

// Completes the output group of MAKESIGNALS, MAKESTATES or MAKEGRADS under
// its name; an unnamed group, which no window of these procedures shows,
// belongs to nobody and is deleted.
void FinishOutputGroup(nobject* group, const std::string& name);
