// MLEstOptions, the record of the maximum-likelihood estimation options
// shared by state-space and likelihood objects, the option items it
// writes for an estimation, and its dialog "ML_ADVEST".
#pragma once

#include <string>
#include <vector>

#include "core/objects/dialog_host.h"

struct MLEstOptions {
    std::string sampleText;
    std::string maxIterationsText;
    std::string convergenceText;
    int marquardt = 1;
    int bhhh = 0;
    int numericOnly = 1;
    int accuracy = 1;
    int speed = 0;
    int displaySettings = 0;

    // The texts upper-cased and evaluated (an integer, a number); NA or 0
    // when they do not evaluate, the error cleared.
    int GetMaxIterations() const;
    double GetConvergence() const;
    // The option items, from the first slot: "B" for BHHH, "M=", "C="
    // (12 significant digits), "DERIV=F" or "DERIV=A", "+SHOWOPTS" or
    // "-SHOWOPTS".
    std::vector<std::string> ToOptionItems() const;
    // Every field checked on each call: a maximum not above 0 and a
    // convergence that is NA or not above 0 are reset to the user's
    // defaults, an empty sample to pageSample, each with its status-bar
    // message. True when all three were valid.
    bool Validate(const std::string& pageSample);
};

// What the option strings of an ML estimation set: BHHH for an option
// beginning with "B", the iteration limit and tolerance, fast numeric
// derivatives and the settings lines (the program settings where absent).
struct MLRunSettings {
    int bhhh = 0, showOptions = 0, fastDerivatives = 0;
    int maxIterations = 500;
    double convergence = 0.0001;
};
MLRunSettings ReadMLOptionStrings(const std::string* options, int count);

// The record of the estimation options dialog "ML_ADVEST", run through the
// dialog host over the options, which keep the edits only on OK.
struct MLOptionsDialogRecord : DialogRecord {
    explicit MLOptionsDialogRecord(MLEstOptions& edited) : options(edited) {}
    MLEstOptions& options;
};

// The record filled from what the option strings set and the sample text,
// then the dialog until its entries are valid (the bad ones corrected and
// shown again). False on Cancel or without the dialog.
bool EditMLOptionsInDialog(MLEstOptions& record, const MLRunSettings& settings, const std::string& sampleText,
                           const std::string& pageSample);

