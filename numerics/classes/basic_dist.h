// The distribution classes: one hypothesised distribution with its
// parameters, which of them are given and which are estimated from data,
// the covariance of the estimates and the lines that say how they were
// obtained. The EDF tests of series and the theoretical-distribution graph
// layers build one, fit it once and evaluate it.
//
// Data reach a distribution as a plain array of doubles with an index of
// positions into it (the observations of a sample); nothing here reads a
// workfile. Failures go through the error channel; functions give NA.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The results of the EDF tests: eight statistics by five columns.
struct EDFResults {
    enum Row { kDPlus = 0, kDMinus = 1, kD = 2, kLilliefors = 3, kKuiper = 4, kCramerVonMises = 5, kWatson = 6,
               kAndersonDarling = 7, kRowCount = 8 };
    enum Column { kValue = 0, kAdjusted = 1, kProbability = 2, kUpperBound = 3, kLowerBound = 4, kColumnCount = 5 };

    EDFResults();
    // Observations the statistics rest on (0 until a test fills it).
    int n = 0;
    // 1 where a row's probability is known only as the range of its bounds.
    uint8_t flags[kRowCount] = {};
    double table[kRowCount][kColumnCount];

    double& At(int row, int column) { return table[row][column]; }
    double At(int row, int column) const { return table[row][column]; }
    void Assign(const EDFResults& other) { *this = other; }
    static const char* GetStatisticName(int row);
    // The probability range of a flagged row as it prints: "< U" when the
    // lower bound is 0, "> L" when the upper one is 1, else "[L, U)".
    std::string FormatProbabilityBounds(int row) const;
};

class basic_dist {
public:
    static constexpr int kMaxMessages = 10;
    static constexpr int kMaxOptions = 20;

    explicit basic_dist(int paramCount, int mark);
    virtual ~basic_dist();
    basic_dist(const basic_dist&) = delete;
    basic_dist& operator=(const basic_dist&) = delete;

    virtual std::string GetName() const = 0;
    virtual std::string GetParamSummary() const;
    // The name of parameter i, with "*" after a fixed one when markFixed is
    // set; "<bad param>" for another i.
    virtual std::string GetParamName(int i, int markFixed) const = 0;
    virtual double GetParam(int i) const = 0;
    // "(name = value)" of the first unusable parameter, "()" when none is.
    virtual std::string DescribeParams() const = 0;
    virtual int GetEstimatedMask() const = 0;
    int GetParamCount() const { return paramCount_; }
    int GetEstimatedCount() const;
    // 1 when the parameters are usable; never leaves an error behind.
    virtual int IsValid() const = 0;
    int HasEstimatedParams() const { return GetEstimatedMask() != 0; }
    virtual double GetMean() const = 0;
    virtual double GetVariance() const = 0;
    virtual double GetMedian() const { return Quantile(0.5); }
    virtual double Cdf(double x) const = 0;
    virtual double Density(double x) const = 0;
    virtual double Quantile(double p) const = 0;
    virtual double Draw() const = 0;
    virtual double GetPlotLower(double lo, double hi) const;
    virtual double GetPlotUpper(double hi, double lo) const;

    // Replaces the estimated parameters by their maximum-likelihood
    // estimates over data[index[0..n-1]] and fills the covariance; nothing
    // while an error is pending, when the distribution is fully specified or
    // nothing is estimated.
    virtual void EstimateParams(const double* data, const std::vector<int>& index, int startOnly) = 0;
    // Copies coefficients (in estimation order: location, scale, shape)
    // into the estimated parameters.
    virtual void SetParamsFromCoefs(const std::vector<double>& coefficients) = 0;
    // Derivative of the log density at x with respect to estimated
    // parameter i, and minus the second derivative for the pair (i, j);
    // NA for a position or pair that is not estimated.
    virtual double ScoreTerm(int i, double x) const = 0;
    virtual double HessianTerm(int i, int j, double x) const;

    // The EDF tests when some parameter was estimated: the statistics, their
    // modification and the probabilities of the family's tables, or a
    // transformation into a family that has tables.
    virtual void EDFWithEstimatedParams(EDFResults& results, const double* data, const std::vector<int>& sorted);
    virtual void ModifyEDFStatistics(EDFResults&) {}
    virtual void SetEDFProbabilities(EDFResults&) {}

    // 1 when the parameters are usable; otherwise error 188 with the name
    // and the description of the first unusable parameter, and 0.
    int CheckParams() const;
    // Square root of the variance of parameter i (parameter order); NA for a
    // missing variance, NA with 603 for a negative one.
    double GetStdError(int i) const;
    double GetCovariance(int i, int j) const { return covariance_[i][j]; }
    void SetCovariance(int i, int j, double value) { covariance_[i][j] = covariance_[j][i] = value; }

    // Validates the observations (error 52 for a missing one, 29 when they
    // are not more than the estimated parameters) and fits once.
    void EstimateFromData(const double* data, const std::vector<int>& index, int extra);
    // The EDF tests of data[index]: fit, sort, statistics, probabilities.
    void ComputeEDFTests(EDFResults& results, const double* data, const std::vector<int>& index);
    void FinishEDFTests(EDFResults& results, const double* data, const std::vector<int>& sorted);
    // Column 0 of every row but row 3, against Cdf over the sorted index.
    void ComputeEDFStatistics(EDFResults& results, const double* data, const std::vector<int>& sorted) const;
    void ModifyKnownParamStatistics(EDFResults& results) const;
    void SetKnownParamProbabilities(EDFResults& results) const;
    // Sum of the log densities over data[index]; NA when the parameters are
    // not usable, NA with error 612 at a non-positive density.
    double LogLikelihoodAt(const double* data, const std::vector<int>& index) const;

    // The report lines of the last fit (at most ten; later ones are dropped).
    int GetMessageCount() const { return messageCount_; }
    std::string GetMessageLine(int i) const;
    void ReportMessage(const std::string& line);
    // Option words of the fit ("S", "B", "SHOWOPTS", "C=...", "M=..."), at
    // most twenty; compared without regard to case.
    void SetOptions(const std::vector<std::string>& options);
    bool HasOption(const char* word) const;
    std::string OptionValue(const char* key) const;
    // The user's starting values under the option "S", in estimation order
    // (the view reads them from the page's coefficient vector). The fit
    // reads them and nothing else of the user's.
    void SetUserStart(const std::vector<double>& start) { userStart_ = start; }

    int FitStatus() const { return fitStatus_; }
    int ObservationCount() const { return n_; }
    bool Fitted() const { return fitted_ != 0; }
    // Marks the distribution fitted (the temporaries of the EDF adjustments
    // stand for parameters already estimated) and sets the valid flag.
    void MarkFitted();
    int Mark() const { return mark_; }

protected:
    // The iterative fit of the estimated parameters from the start vector
    // (estimation order) by Newton steps on the summed Hessian terms, with
    // step halving; fills the covariance. Returns the fit status.
    int FitByMaximumLikelihood(const double* data, const std::vector<int>& index, std::vector<double> start);
    // The positions of the estimated parameters in parameter order, by
    // their place in the estimation vector.
    virtual void EstimatedPositions(std::vector<int>* positions) const = 0;
    void FillCovariance(double value);
    double covariance_[3][3] = {};
    int paramCount_;
    int fitStatus_ = 0;
    int n_ = 0;
    int valid_ = 0;
    int fitted_ = 0;
    int mark_;
    std::vector<double> userStart_;

private:
    std::vector<std::string> messages_;
    int messageCount_ = 0;
    std::vector<std::string> options_;
};

// Location and scale (and the uniform and Pareto bounds, which keep their
// two parameters in the same places).
class location_scale_base_dist : public basic_dist {
public:
    location_scale_base_dist(double first, double second, int paramCount, int mark);
    double GetParam(int i) const override;
    int GetEstimatedMask() const override;
    virtual int GetLocationIndex() const;
    virtual int GetScaleIndex() const;
    void SetParamsFromCoefs(const std::vector<double>& coefficients) override;
    // z = (x - location)/scale, NA when the scale is missing or negative.
    double Standardize(double x) const;
    // dz/dscale = -(x - location)/scale^2, with the same missing rule.
    double ZScaleDerivative(double x) const;
    double location;
    double scale;
    int locationEstimated;
    int scaleEstimated;

protected:
    void EstimatedPositions(std::vector<int>* positions) const override;
};

// The families with a density g((x - location)/scale)/scale.
class location_scale_dist : public location_scale_base_dist {
public:
    location_scale_dist(double location, double scale, int mark);
    int IsValid() const override;
    std::string DescribeParams() const override;
    std::string GetParamName(int i, int markFixed) const override;
    // d ln g(z)/dz of the standardised density.
    virtual double LogDensitySlope(double x) const = 0;
    double ScoreTerm(int i, double x) const override;
    // Minus the second derivatives of the log density, from Curvatures.
    double HessianTerm(int i, int j, double x) const override;
    double GetPlotLower(double lo, double hi) const override;
    double GetPlotUpper(double hi, double lo) const override;

protected:
    virtual const char* const* ParamNames() const = 0;
    // sigma^2 times minus the second derivatives of the log density by
    // (location, location), (location, scale) and (scale, scale) at z; the
    // classes fitted in closed form leave them NA.
    virtual void Curvatures(double z, double* ll, double* ls, double* ss) const;
    // The iterative fit from the starting values now in the parameters.
    void FitIteratively(const double* data, const std::vector<int>& index);
    // The normal and logistic classes centre their plotting range on the
    // mean of the data extremes.
    virtual bool CentredPlotRange() const { return false; }
};

class extreme_dist : public location_scale_dist {
public:
    extreme_dist(double location, double scale, int mark) : location_scale_dist(location, scale, mark) {}
    // Moment starts: scale sqrt(6) sd/pi, location mean -/+ gamma scale.
    virtual void StartFromMoments(double mean, double sd) = 0;
    void EstimateParams(const double* data, const std::vector<int>& index, int startOnly) override;
    void EDFWithEstimatedParams(EDFResults& results, const double* data, const std::vector<int>& sorted) override;
    void ModifyEDFStatistics(EDFResults& results) override;
    void SetEDFProbabilities(EDFResults& results) override;
};

// Location, scale and a shape (Weibull, gamma, scaled-shifted t).
class location_shape_base_dist : public location_scale_base_dist {
public:
    location_shape_base_dist(double location, double scale, double shape, int mark);
    double GetParam(int i) const override;
    int GetEstimatedMask() const override;
    int GetLocationIndex() const override;
    int GetScaleIndex() const override;
    virtual int GetShapeIndex() const;
    void SetParamsFromCoefs(const std::vector<double>& coefficients) override;
    int IsValid() const override;
    std::string DescribeParams() const override;
    std::string GetParamName(int i, int markFixed) const override;
    double shape;
    int shapeEstimated;

protected:
    void EstimatedPositions(std::vector<int>* positions) const override;
    virtual const char* const* ParamNames() const = 0;
};

// A new distribution of the EDF view's kind code (0 normal, 1 exponential,
// 2 logistic, 3 uniform, 4 extreme max, 5 extreme min, 6 chi-square,
// 7 Pareto, 8 Weibull, 9 gamma) with the parameters p1 to p3, NA for the
// estimated ones (Weibull and gamma take (0, p2, p3)); owned by the caller.
// Another kind sets error 500 and gives null.
basic_dist* CreateDistribution(int kind, double p1, double p2, double p3, int mark);
