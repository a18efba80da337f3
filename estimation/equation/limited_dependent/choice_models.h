// The likelihoods of the binary, count and ordered choice models over the
// rows of one estimation: log likelihood, per-observation scores and the
// bordered information matrix that the iterative optimiser steps on.
//
// The models know nothing of pages or equations: the handler hands them
// the dependent variable and the regressor columns over the included rows
// (choice_estimation.cpp), and they own their parameter vector.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/numbers/na.h"
#include "estimation/equation/core/iterative_optimizer.h"

// The error distribution of an index model.
enum class IndexDistributionKind { kNormal, kLogistic, kExtreme };

// 3/31/28 logistic, 26/32/29 extreme value, every other fine code normal.
IndexDistributionKind IndexDistributionOfMethod(int fine);
// F, f = F' and f' of the distribution; the extreme value distribution is
// F(x) = 1 - exp(-e^x).
double IndexCdf(IndexDistributionKind kind, double x);
double IndexDensity(IndexDistributionKind kind, double x);
double IndexDensityDerivative(IndexDistributionKind kind, double x);
// 1 - F(x), formed without cancellation in the upper tail.
double IndexUpperTail(IndexDistributionKind kind, double x);
// F^-1(p); NA outside (0, 1).
double IndexQuantile(IndexDistributionKind kind, double p);

// The data of one choice estimation: n included rows, the dependent
// variable and k regressor columns, each contiguous over the rows.
struct ChoiceData {
    int n = 0;
    std::vector<double> y;
    std::vector<std::vector<double>> x;
    // The part of the index without coefficients, one value per row, of a
    // formula such as C(1) + C(2)*X + LOG(Z); empty when there is none.
    std::vector<double> offset;
    int K() const { return static_cast<int>(x.size()); }
    // Row t of the regressors, contiguous: the likelihood loops read one
    // observation at a time. The row-major copy is made on first use (the
    // columns must not change after it).
    const double* Row(int t) const {
        if (rows_.empty() && n > 0 && !x.empty()) BuildRows();
        return rows_.data() + static_cast<size_t>(t) * x.size();
    }

private:
    void BuildRows() const;
    mutable std::vector<double> rows_;
};

// One choice model at its parameters. A log likelihood that fails (a
// non-positive probability) is NA with error 612 pending, its detail the
// row's label from rowLabel.
class ChoiceModel : public OptimizerClient {
public:
    ChoiceModel(const ChoiceData& data, int fine) : data_(data), fine_(fine) {}
    std::vector<double*> Parameters() override;
    void ReportMessage(const std::string& text) override { messages.push_back(text); }
    int Fine() const { return fine_; }
    const ChoiceData& Data() const { return data_; }

    // Sum of the contributions; refreshes the index x'b of every row.
    virtual double LogLikelihood() = 0;
    // Zeroes the bordered matrix of order b.size() + 1 and adds per row 1
    // to (0, 0), the scores to (j, 0) and minus the second derivatives
    // (second) or the outer product of the scores to (i, j). With scores,
    // row 0 of it holds 1 and row j + 1 the score of parameter j at each
    // row. false with error 612 pending for a non-positive probability.
    virtual bool Information(BorderedMatrix& m, bool second, std::vector<std::vector<double>>* scores) = 0;
    // The residuals of a kind, one per row: 0 ordinary, 2 generalized, 3
    // standardized (NA where the variance is not positive).
    virtual std::vector<double> Residuals(int kind) = 0;

    // The optimiser's callbacks over a model.
    static double Objective(OptimizerClient& client, double* value);
    static void Derivatives(OptimizerClient& client, BorderedMatrix& m, bool second);

    std::vector<double> b;
    std::vector<double> index;
    std::vector<std::string> messages;
    std::function<std::string(int row)> rowLabel;

protected:
    bool Fail(int row);
    // Whether index holds x'b at the current parameters: the last
    // likelihood evaluation ran to its end at these very values (the
    // optimiser asks for the derivatives where it evaluated last).
    bool IndexIsCurrent() const { return evaluatedAt_ == b && static_cast<int>(index.size()) == data_.n; }
    void MarkEvaluated(bool done) {
        if (done) evaluatedAt_ = b;
        else evaluatedAt_.clear();
    }
    const ChoiceData& data_;
    int fine_;
    std::vector<double> evaluatedAt_;
};

// P(y = 1) = 1 - F(-x'b) (fine codes 3, 4, 26); y holds 0 and 1.
class BinaryChoiceModel : public ChoiceModel {
public:
    using ChoiceModel::ChoiceModel;
    double LogLikelihood() override;
    bool Information(BorderedMatrix& m, bool second, std::vector<std::vector<double>>* scores) override;
    std::vector<double> Residuals(int kind) override;
    // The fitted probabilities of the last evaluation.
    std::vector<double> probability;
};

// m = exp(x'b) with the five count likelihoods (fine codes 33 to 37). The
// negative binomial ML model (34) has one parameter more than regressors,
// the log of its dispersion eta^2; parameter is sigma^2 of normal QML (36)
// and eta^2 of negative binomial QML (37).
class CountModel : public ChoiceModel {
public:
    CountModel(const ChoiceData& data, int fine, double parameter) : ChoiceModel(data, fine), parameter_(parameter) {}
    double LogLikelihood() override;
    bool Information(BorderedMatrix& m, bool second, std::vector<std::vector<double>>* scores) override;
    std::vector<double> Residuals(int kind) override;
    double Parameter() const { return parameter_; }
    // eta^2 of the negative binomial likelihoods.
    double Dispersion() const;

private:
    double parameter_;
    // The sum of ln y! of the Poisson likelihood, NA until first needed.
    double logFactorialSum_ = NA;
};

// P(y = j) = F(g_j - x'b) - F(g_{j-1} - x'b) over m categories (fine codes
// 30 to 32): b holds the k slopes, then the m - 1 limits. category[t] is
// the 1-based category of row t.
class OrderedChoiceModel : public ChoiceModel {
public:
    OrderedChoiceModel(const ChoiceData& data, int fine, int categories, std::vector<int> category)
        : ChoiceModel(data, fine), m_(categories), category_(std::move(category)) {}
    double LogLikelihood() override;
    bool Information(BorderedMatrix& m, bool second, std::vector<std::vector<double>>* scores) override;
    std::vector<double> Residuals(int kind) override;
    int Categories() const { return m_; }
    const std::vector<int>& Category() const { return category_; }
    // The probability of category j (1-based) at row t of the last index.
    double CategoryProbability(int t, int j) const;
    // Whether the limits rise strictly (by more than 1e-8).
    bool LimitsAscending() const;

private:
    int m_;
    std::vector<int> category_;
};

// The restricted log likelihoods of the constant-only models.
double BinaryRestrictedLogLikelihood(double n0, double n1);
double CountRestrictedLogLikelihood(const ChoiceData& data, int fine, double parameter);
double OrderedRestrictedLogLikelihood(const std::vector<int>& counts);

// The linearised score solution of the probit model that starts binary
// estimations; false (coefficients untouched) when its cross products do
// not factor.
bool BinaryStartingValues(const ChoiceData& data, std::vector<double>& b);

// The inverse of the symmetric positive definite p x p block of the
// bordered matrix (rows and columns 1..p), row-major; empty when a pivot
// fails at 1e-11.
std::vector<double> InvertInformation(const BorderedMatrix& m, int p);
