// The exchange between a Johansen test's options and the sheet's record.
#include "estimation/var/johansen/coint_dialog_records.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "core/text/current_error.h"
#include "estimation/var/johansen/johansen_spec.h"
#include "estimation/var/johansen/johansen_test.h"
#include "estimation/var/var_text.h"

namespace {

template <size_t N>
void Put(char (&buffer)[N], const std::string& text) {
    std::snprintf(buffer, N, "%s", text.c_str());
}

std::string G12(double value) {
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.12g", value);
    return buffer;
}

// Each word C dropped from the upper-cased list.
std::string ExogenousWithoutConstant(const std::string& text) { return WithoutConstantWord(UpperVarText(text)); }

}  // namespace

void JohansenTest::FillDialogRecord(CointTestDialogRecord& record) const {
    record = CointTestDialogRecord();
    Put(record.exogenous, ExogenousWithoutConstant(exogenousText));
    Put(record.lags, lagText);
    if (var && var->cointegrationRestrictions) {
        Put(record.restrictions, *var->cointegrationRestrictions);
        if (restrictFlag) record.imposeRestrictions = 1;
    }
    switch (trendCase) {
        case kJohansenCaseA: record.trendChoice[0] = 1; break;
        case kJohansenCaseB: record.trendChoice[1] = 1; break;
        case kJohansenCaseD: record.trendChoice[3] = 1; break;
        case kJohansenCaseE: record.trendChoice[4] = 1; break;
        case kJohansenSummary: record.summarize = 1; break;
        default: record.trendChoice[2] = 1; break;
    }
    if (criticalValueKind != 0) record.simulatedValues = 1;
    else record.osterwaldLenum = 1;
    Put(record.size, G12(testSize));
    Put(record.convergence, G12(convergence));
    Put(record.maxIterations, std::to_string(iterationLimit));
}

bool JohansenTest::ReadDialogRecord(const CointTestDialogRecord& record, bool* restrictionsGiven) {
    *restrictionsGiven = false;
    exogenousText = ExogenousWithoutConstant(record.exogenous);
    lagText = record.lags;
    restrictFlag = record.imposeRestrictions ? 1 : 0;
    if (record.imposeRestrictions && var) {
        const std::string typed = record.restrictions;
        // The text stays as the user typed it; a text the record could not
        // hold whole comes back unchanged.
        const std::string& kept = var->cointegrationRestrictions ? *var->cointegrationRestrictions : std::string();
        const bool cut = kept.size() >= sizeof record.restrictions && typed == kept.substr(0, sizeof record.restrictions - 1);
        if (!var->cointegrationRestrictions) var->cointegrationRestrictions = std::make_unique<std::string>();
        if (typed.find_first_not_of(" \t\r\n") != std::string::npos) {
            if (!cut) *var->cointegrationRestrictions = typed;
            *restrictionsGiven = true;
        }
    }
    static const int kCodes[] = {kJohansenCaseA, kJohansenCaseB, kJohansenCaseC, kJohansenCaseD, kJohansenCaseE};
    int chosen = -1;
    for (int i = 0; i < 5 && chosen < 0; ++i)
        if (record.trendChoice[i]) chosen = kCodes[i];
    if (chosen < 0 && record.summarize) chosen = kJohansenSummary;
    if (chosen < 0) {
        SetErrorWithChars(kErrorInternal, "no trend assumption chosen", "");
        return false;
    }
    trendCase = chosen;
    criticalValueKind = record.osterwaldLenum ? 0 : 2;
    testSize = std::strtod(record.size, nullptr);
    if (!ReadIterationLimit(record.maxIterations, &iterationLimit)) return false;
    convergence = std::strtod(record.convergence, nullptr);
    return true;
}
