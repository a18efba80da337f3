// The working record of the dynamic panel data wizard: what it reads from
// the estimation dialog's specification, instruments and panel options,
// the specification it shows, and what it writes back when finished; its
// pages are dynamic_panel_wizard.h.
#pragma once

#include <string>

class PanelEstTran;

// The text upper-cased (quoted parts kept), word by word with bracketed
// groups whole, each word (its blanks outside quotes removed) kept at its
// first occurrence; single blanks between the words.
std::string RemoveDuplicateWords(const std::string& text);

struct DpdWizardState {
    // Reads a list specification (dependent first; its own lags dropped
    // from the other regressors) and the instruments (@DYN words, the
    // insides of @LEV words, the rest but the dependent variable's lags);
    // a specification with "=" is not split.
    DpdWizardState(const PanelEstTran& options, const std::string& specification, const std::string& instruments);

    // The dependent variable, its lags 1 to the lag count and the other
    // regressors, duplicates removed.
    std::string BuildSpecification() const;
    // The GMM instruments page's first showing: "@dyn(" dependent ",-2)"
    // when the instruments are still empty.
    void DefaultGmmInstruments();
    // With result 1: the specification and instruments into the texts and
    // the transformation, period dummies, GMM weighting, covariance and
    // iteration choices into the record (error 500 for a weighting or
    // standard-error code out of range). Nothing otherwise.
    void ApplyToOptions(PanelEstTran& options, std::string& specification, std::string& instruments) const;

    std::string dependent;
    int lagCount = 1;
    int periodDummies = 0;
    int transformPeriodDummies = 1;
    std::string regressors;
    int transformation = 0;        // 0 first differences, 1 orthogonal deviations
    std::string gmmInstruments;
    std::string untransformedInstruments;
    std::string transformedInstruments;
    int gmmIterations = 1;         // 0 1-step, 1 2-step, 2 n-step
    int gmmWeights = 2;            // 0 fixed, 1 period SUR, 2 White period
    int standardErrors = 2;        // 0 non-robust, 1 robust period SUR, 2 robust White period
    // The welcome page warns of a dynamic model on an undated panel.
    int undatedWarning = 0;
    int result = 2;                // 1 finished, 2 cancelled
};
