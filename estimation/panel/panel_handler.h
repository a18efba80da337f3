// PanelHandler, the handler of one estimation of an equation on a panel
// page: it reads the specification and options into the regression text
// with its effect terms, assembles the data of the estimation sample by
// cross-section and period, runs the linear panel estimator and leaves the
// panel estimates with their header notes in the equation.
#pragma once

#include <memory>
#include <string>
#include <vector>

class Equation;
class PanelEqTran;
class workfile;

// The specification as the estimator reads it: with cross-section or
// period effects (fixed or random) C is inserted as the second word unless
// a constant term is written; under first differences or orthogonal
// deviations every C goes and period fixed effects append "@SYSPER" (or
// "@LEV(@SYSPER)" with LEVELPER); otherwise the words are upper-cased and
// "@LEV(X)" reads X. The words are joined by single blanks.
std::string BuildPanelRegressionText(const std::string& specification, const PanelEqTran& options);
// The same for the instrument text of TSLS and GMM (regressionText is the
// text above): C is inserted as the first word; without differencing the
// "@DYN(...)" words are dropped.
std::string BuildPanelInstrumentText(const std::string& instruments, const std::string& regressionText,
                                     const PanelEqTran& options);

// The words of a specification at parenthesis depth 0.
std::vector<std::string> SpecificationWords(const std::string& text);

class PanelHandler {
public:
    explicit PanelHandler(Equation& equation);
    PanelHandler(const PanelHandler&) = delete;
    PanelHandler& operator=(const PanelHandler&) = delete;
    ~PanelHandler();

    // Estimates the equation; on success it is estimated and holds panel
    // estimates, on failure the error is pending and the equation holds
    // none.
    void RunEstimation();

private:
    // The checks of a specification the handler cannot estimate (errors 3,
    // 1301, 1303 and "is not available yet"); false with the error set.
    bool CheckSpecificationWords(const std::string& regressionText, const std::string& instrumentText);

    Equation& equation_;
    workfile* page_ = nullptr;
};
