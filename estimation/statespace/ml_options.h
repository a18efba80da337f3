// MLEstOptions, the record of the maximum-likelihood estimation options
// shared by state-space and likelihood objects, and the option items it
// writes for an estimation.
#pragma once

#include <string>
#include <vector>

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
};
