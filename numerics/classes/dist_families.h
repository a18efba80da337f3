// The eleven concrete distribution classes: each a parameterisation of one
// family over the density, distribution, quantile and draw functions of the
// special-function library, with the first and second derivatives of its
// log density for the iterative fit.
#pragma once

#include "numerics/classes/basic_dist.h"

// Binds eleven probability distributions to one interface for evaluating, drawing, fitting and
// testing against data. Parameters live in fields inherited from the family bases (location, scale
// and, for three classes, shape), except that the chi-square class holds its own nu.
// EstimateParams writes those fields, and the moment members then describe the fitted
// distribution. The iteratively fitted classes supply log-density derivatives in one of two forms:
// LogDensitySlope with Curvatures in the location-scale classes, ScoreTerm with HessianTerm in the
// shape and chi-square classes. The EDF members work on an EDFResults object that the caller
// passes by reference.
class normal_dist : public location_scale_dist {
public:
    normal_dist(double mu, double sigma, int mark);
    std::string GetName() const override { return "Normal"; }
    std::string DescribeParams() const override;
    double GetMean() const override { return location; }
    // The scale is the standard deviation itself, so a sigma of 3 gives a variance of 9.
    double GetVariance() const override { return scale * scale; }
    double GetMedian() const override { return location; }
    double Cdf(double x) const override;
    double Density(double x) const override;
    double Quantile(double p) const override;
    double Draw() const override;
    double LogDensitySlope(double x) const override;
    // Exact solution without iteration. With both parameters estimated the variance divides by n -
    // 1, otherwise by n. The startOnly argument is ignored by the definition.
    void EstimateParams(const double* data, const std::vector<int>& index, int startOnly) override;
    void ModifyEDFStatistics(EDFResults& results) override;
    void SetEDFProbabilities(EDFResults& results) override;
    // Row 3's probability by the Dallal-Wilkinson approximation, or the
    // range (0.1, 1) above 0.1.
    void SetLillieforsProbability(EDFResults& results) const;

protected:
    const char* const* ParamNames() const override;
    // The normal and logistic classes answer true here; both are symmetric about the location,
    // which is also their mean and median.
    bool CentredPlotRange() const override { return true; }
};

// Here the scale is not the standard deviation: the variance is scale^2 * pi^2 / 3, so a scale of
// 1 has a standard deviation of about 1.814. EstimateParams inverts this relation to get its
// starting scale from the sample.
class logistic_dist : public location_scale_dist {
public:
    logistic_dist(double mu, double s, int mark) : location_scale_dist(mu, s, mark) {}
    std::string GetName() const override { return "Logistic"; }
    double GetMean() const override { return location; }
    double GetVariance() const override;
    double GetMedian() const override { return location; }
    double Cdf(double x) const override;
    double Density(double x) const override;
    double Quantile(double p) const override;
    double Draw() const override;
    double LogDensitySlope(double x) const override;
    void EstimateParams(const double* data, const std::vector<int>& index, int startOnly) override;
    void EDFWithEstimatedParams(EDFResults& results, const double* data, const std::vector<int>& sorted) override;
    void ModifyEDFStatistics(EDFResults& results) override;
    void SetEDFProbabilities(EDFResults& results) override;

protected:
    const char* const* ParamNames() const override;
    bool CentredPlotRange() const override { return true; }
    void Curvatures(double z, double* ll, double* ls, double* ss) const override;
};

// The location is the lower threshold and the scale the mean excess above it: a = 2 and mu = 3
// give a mean of 5 and a variance of 9. The fit takes the threshold from the sample minimum and
// the scale from what remains of the mean.
class exponential_dist : public location_scale_dist {
public:
    exponential_dist(double a, double mu, int mark) : location_scale_dist(a, mu, mark) {}
    std::string GetName() const override { return "Exponential"; }
    double GetMean() const override { return location + scale; }
    double GetVariance() const override { return scale * scale; }
    double GetMedian() const override;
    double Cdf(double x) const override;
    double Density(double x) const override;
    double Quantile(double p) const override;
    double Draw() const override;
    // Above the threshold the log density is linear in (x - location) / scale, so its slope in
    // those standardised units is -1 whatever the argument. It is not divided by the scale.
    double LogDensitySlope(double) const override { return -1; }
    void EstimateParams(const double* data, const std::vector<int>& index, int startOnly) override;
    void EDFWithEstimatedParams(EDFResults& results, const double* data, const std::vector<int>& sorted) override;
    void ModifyEDFStatistics(EDFResults& results) override;
    void SetEDFProbabilities(EDFResults& results) override;

protected:
    const char* const* ParamNames() const override;
};

// Has no EstimateParams of its own: the one in extreme_dist serves both extreme-value classes and
// reaches the class-specific part through the virtual StartFromMoments.
class extreme_min_dist : public extreme_dist {
public:
    extreme_min_dist(double m, double s, int mark) : extreme_dist(m, s, mark) {}
    std::string GetName() const override { return "Extreme Value Min"; }
    double GetMean() const override;
    double GetVariance() const override;
    double GetMedian() const override;
    double Cdf(double x) const override;
    double Density(double x) const override;
    double Quantile(double p) const override;
    double Draw() const override;
    double LogDensitySlope(double x) const override;
    // Called by extreme_dist::EstimateParams before the iteration, unless the option S is set. The
    // sd passed in comes from the variance with divisor n - 1, which is NA for a single
    // observation.
    void StartFromMoments(double mean, double sd) override;

protected:
    const char* const* ParamNames() const override;
    // Takes the standardised value z and hands back three second derivatives; three are enough
    // because the two-parameter Hessian is symmetric.
    void Curvatures(double z, double* ll, double* ls, double* ss) const override;
};

// The mirror image of the minimum class: if X follows one, -X follows the other with the location
// negated. A sign changed in one class therefore has to be checked in its counterpart too.
class extreme_max_dist : public extreme_dist {
public:
    extreme_max_dist(double m, double s, int mark) : extreme_dist(m, s, mark) {}
    std::string GetName() const override { return "Extreme Value Max"; }
    double GetMean() const override;
    double GetVariance() const override;
    double GetMedian() const override;
    double Cdf(double x) const override;
    double Density(double x) const override;
    double Quantile(double p) const override;
    double Draw() const override;
    double LogDensitySlope(double x) const override;
    void StartFromMoments(double mean, double sd) override;

protected:
    const char* const* ParamNames() const override;
    void Curvatures(double z, double* ll, double* ls, double* ss) const override;
};

// Scale and shape can be estimated, but the location must be given: EstimateParams raises an error
// when the location is marked as estimated. Observations must lie strictly above the location.
class weibull_dist : public location_shape_base_dist {
public:
    weibull_dist(double m, double s, double a, int mark) : location_shape_base_dist(m, s, a, mark) {}
    std::string GetName() const override { return "Weibull"; }
    double GetMean() const override;
    double GetVariance() const override;
    double Cdf(double x) const override;
    double Density(double x) const override;
    double Quantile(double p) const override;
    double Draw() const override;
    void EstimateParams(const double* data, const std::vector<int>& index, int startOnly) override;
    // First-derivative term of the log density for one observation; HessianTerm is the matching
    // second derivative. The two have to agree with Density, or the iteration would climb a
    // different function from the one reported.
    double ScoreTerm(int i, double x) const override;
    double HessianTerm(int i, int j, double x) const override;
    void EDFWithEstimatedParams(EDFResults& results, const double* data, const std::vector<int>& sorted) override;

protected:
    const char* const* ParamNames() const override;
};

// As with the Weibull class, the location has to be fixed for a fit to go through; scale and shape
// are found iteratively from moment-based starting values.
class gamma_dist : public location_shape_base_dist {
public:
    gamma_dist(double m, double s, double r, int mark) : location_shape_base_dist(m, s, r, mark) {}
    std::string GetName() const override { return "Gamma"; }
    // The product scale * shape is the mean above the location: location 1, scale 2 and shape 3
    // give 7.
    double GetMean() const override { return location + scale * shape; }
    double GetVariance() const override;
    double Cdf(double x) const override;
    double Density(double x) const override;
    double Quantile(double p) const override;
    double Draw() const override;
    void EstimateParams(const double* data, const std::vector<int>& index, int startOnly) override;
    double ScoreTerm(int i, double x) const override;
    double HessianTerm(int i, int j, double x) const override;
    void ModifyEDFStatistics(EDFResults& results) override;
    void SetEDFProbabilities(EDFResults& results) override;
    // The bounds of a row's probability from the gamma tables, interpolated
    // linearly in the shape.
    void LookUpCriticalValues(EDFResults& results, int row) const;

protected:
    const char* const* ParamNames() const override;
};

// The shape holds the degrees of freedom v, and the scale is not the standard deviation. The
// variance is scale^2 * v / (v - 2) for v above 2, so scale 3 with v = 5 has variance 15. All
// three parameters can be estimated.
class shiftedt_dist : public location_shape_base_dist {
public:
    shiftedt_dist(double mu, double sigma, double v, int mark) : location_shape_base_dist(mu, sigma, v, mark) {}
    std::string GetName() const override { return "scaled-shifted T"; }
    double GetMean() const override { return location; }
    double GetVariance() const override;
    double Cdf(double x) const override;
    double Density(double x) const override;
    double Quantile(double p) const override;
    double Draw() const override;
    void EstimateParams(const double* data, const std::vector<int>& index, int startOnly) override;
    double ScoreTerm(int i, double x) const override;
    double HessianTerm(int i, int j, double x) const override;

protected:
    const char* const* ParamNames() const override;
};

// Derives straight from basic_dist because it has neither location nor scale. It therefore answers
// parameter lookup, the estimated mask and the coefficient transfer itself instead of inheriting
// them from a family base.
class chisq_dist : public basic_dist {
public:
    chisq_dist(double nu, int mark);
    std::string GetName() const override { return "Chi-square"; }
    std::string GetParamName(int i, int markFixed) const override;
    // Index 0 is the one valid parameter index; other indices yield the NotAParameter() value
    // instead of an error.
    double GetParam(int i) const override { return i == 0 ? nu : NotAParameter(); }
    std::string DescribeParams() const override;
    // Bit 0 stands for parameter 0, so the mask is 1 when nu is estimated and 0 when it is given.
    int GetEstimatedMask() const override { return nuEstimated ? 1 : 0; }
    int IsValid() const override;
    // The mean equals nu, which is why EstimateParams can start its iteration from the sample
    // mean.
    double GetMean() const override { return nu; }
    double GetVariance() const override { return 2 * nu; }
    double Cdf(double x) const override;
    double Density(double x) const override;
    double Quantile(double p) const override;
    double Draw() const override;
    void EstimateParams(const double* data, const std::vector<int>& index, int startOnly) override;
    void SetParamsFromCoefs(const std::vector<double>& coefficients) override;
    double ScoreTerm(int i, double x) const override;
    double HessianTerm(int i, int j, double x) const override;
    void EDFWithEstimatedParams(EDFResults& results, const double* data, const std::vector<int>& sorted) override;
    // Overwritten with the starting value before the iteration begins, so a caller's value does
    // not survive a fit.
    double nu;
    int nuEstimated;

protected:
    void EstimatedPositions(std::vector<int>* positions) const override;
    static double NotAParameter();
};

// Pareto with scale (lower limit) k and shape a.
class pareto_dist : public location_scale_base_dist {
public:
    // The inherited fields are reused: k is stored in location and a in scale. Code working
    // through the base class therefore sees the Pareto shape under the name scale.
    pareto_dist(double k, double a, int mark);
    std::string GetName() const override { return "Pareto"; }
    std::string GetParamName(int i, int markFixed) const override;
    std::string DescribeParams() const override;
    int IsValid() const override;
    // Mathematically the mean a * k / (a - 1) is finite only for a above 1, and the variance only
    // for a above 2; k = 2 and a = 3 have mean 3.
    double GetMean() const override;
    double GetVariance() const override;
    double GetMedian() const override;
    double Cdf(double x) const override;
    double Density(double x) const override;
    double Quantile(double p) const override;
    double Draw() const override;
    // Exact solution: k is the sample minimum and a the reciprocal of the mean log ratio x / k.
    // ScoreTerm is not used by it.
    void EstimateParams(const double* data, const std::vector<int>& index, int startOnly) override;
    double ScoreTerm(int, double) const override;
    void EDFWithEstimatedParams(EDFResults& results, const double* data, const std::vector<int>& sorted) override;
};

// Uniform on [a, b].
class uniform_dist : public location_scale_base_dist {
public:
    // The lower end a is stored in location and the upper end b in scale, so scale is an end point
    // here and not a width.
    uniform_dist(double a, double b, int mark);
    std::string GetName() const override { return "Uniform"; }
    std::string GetParamName(int i, int markFixed) const override;
    std::string DescribeParams() const override;
    int IsValid() const override;
    double GetMean() const override { return (location + scale) / 2; }
    // The width is scale - location: on [2, 8] the mean is 5 and the variance 36 / 12 = 3.
    double GetVariance() const override { return (scale - location) * (scale - location) / 12; }
    double GetMedian() const override { return GetMean(); }
    double Cdf(double x) const override;
    double Density(double x) const override;
    double Quantile(double p) const override;
    double Draw() const override;
    void EstimateParams(const double* data, const std::vector<int>& index, int startOnly) override;
    void SetParamsFromCoefs(const std::vector<double>& coefficients) override;
    double ScoreTerm(int, double) const override;
    void EDFWithEstimatedParams(EDFResults& results, const double* data, const std::vector<int>& sorted) override;
};
