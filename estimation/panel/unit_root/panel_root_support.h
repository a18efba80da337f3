// Small least-squares and long-run variance helpers that the panel
// unit-root and cointegration tests share.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

struct OptionList;

// y less its least-squares fit on the regressors (all of them, or with
// keep set only the columns from `from` on, so that the first columns'
// part stays in); the full residual sum of squares to *ssr. With no
// regressors y itself. False with error 29 or 15 from the fit.
bool Residualize(const std::vector<double>& y, const std::vector<std::vector<double>>& X, int from, bool keep,
                 std::vector<double>& out, double* ssr);

// The kernel long-run variance of residuals placed at their rows of a span,
// with `correction` degrees of freedom taken from the divisor; a negative
// bandwidth is chosen by the method (1 Andrews, 2 Newey-West) and written
// back. NA with the error of the bandwidth choice.
double CorrectedLongRunVariance(const std::vector<double>& residuals, const std::vector<int>& rows, size_t span,
                                int correction, double& bandwidth, int kernel, int method);

// The words of a list text, split at blanks, tabs and commas.
std::vector<std::string> SplitListWords(const std::string& text);
// The option items of a typed list, in order.
std::vector<std::string> ItemsOfOptionList(const OptionList& options);
// Whether the list holds no option at all (a view typed bare, or opened
// from its window): the views then ask through their dialogs.
bool NoOptionsTyped(const OptionList& options);

// The progress of a long loop in the status bar: the text and the share
// done with one decimal ("LLC test ... 40.0% done"), at most every half
// second (the first report always shows), so that a long run shows it is
// alive. Steps are counted from start within a total.
class PanelProgress {
public:
    PanelProgress(std::string text, double total, double start = 0)
        : text_(std::move(text)), total_(total), start_(start) {}
    void Report(double done);

private:
    std::string text_;
    double total_, start_;
    bool shown_ = false;
    std::chrono::steady_clock::time_point last_;
};
