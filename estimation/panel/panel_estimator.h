// The linear panel estimator: one object per estimation run that solves
// least squares (or 2SLS) over the transformed blocks of a data set, with
// fixed and random effects, diagonal and SUR GLS weights re-estimated from
// the residuals between solves, the random-effects variance components by
// three methods, and the covariances and statistics of the fit.
#pragma once

#include <memory>
#include <vector>

#include "estimation/equation/core/iterative_optimizer.h"
#include "estimation/panel/estimator_settings.h"
#include "estimation/panel/panel_data_matrix.h"
#include "estimation/panel/panel_fit_results.h"
#include "estimation/panel/panel_transform_spec.h"

class PanelSampleStructure;

// The generalized inverse of a symmetric moment matrix: a column whose
// remaining pivot falls to tolerance times its own diagonal (collinear
// with the earlier ones) gets a zero row and column. Returns the number of
// kept columns (0 with the error pending when out cannot be allocated).
int InvertSymmetricDropCollinear(const PackedSymMatrix& a, PackedSymMatrix& out, double tolerance);

// A residual vector of page length with its panel view and means, for one
// call (owns its values).
class PanelLsResids {
public:
    PanelLsResids(const PanelSampleStructure& structure, const TsCxEstimatorSettings& settings);
    PanelLsResids(const PanelLsResids&) = delete;
    PanelLsResids& operator=(const PanelLsResids&) = delete;
    // The means record sized for the settings' effect bits.
    void ResetMeans(const TsCxEstimatorSettings& settings);
    double* Values() { return values_.data(); }
    PanelEstVector& Vector() { return *vector_; }

private:
    std::vector<double> values_;
    std::unique_ptr<PanelEstVector> vector_;
};

class PanelEstimatorBase {
public:
    // None of the references is owned. With prepare, the results record is
    // sized and the weights record set up for the settings (or, with
    // pre-specified weights, checked: error 1761 when it was dropped).
    PanelEstimatorBase(PanelEstData& data, const TsCxEstimatorSettings& settings, PanelFitResults& results,
                       RandomEffectsComponents& weights, PackedSymMatrix& instrumentWeighting, bool prepare);
    virtual ~PanelEstimatorBase() = default;
    PanelEstimatorBase(const PanelEstimatorBase&) = delete;
    PanelEstimatorBase& operator=(const PanelEstimatorBase&) = delete;

    virtual bool Estimate(const RealVector& start, const std::vector<int>* positions) = 0;
    virtual void ComputeStatistics(const TsCxEstimatorSettings& settings, const RealVector& b, PanelLsResids& resids,
                                   const PackedSymMatrix& inverse, PanelFitResults& results, bool weighted,
                                   const std::vector<int>* positions) = 0;
    // The components from the current residuals (the pooled ones for
    // Wallace-Hussain, with their moment inverse) into the weights record.
    virtual bool EstimateOneWayComponents(PanelLsResids& resids, const PackedSymMatrix& inverse) = 0;
    virtual bool EstimateTwoWayComponents(PanelLsResids& resids, const PackedSymMatrix& inverse) = 0;

    // e := y - Xb at every sample observation (0 elsewhere).
    void ComputeResiduals(PanelLsResids& resids, const RealVector& b);

    // The limit and tolerance of the weight iteration.
    IterationSettings iteration;

    int RegressorCount() const { return k_; }
    int EffectiveParameters() const { return kEff_; }
    int EffectiveObservations() const { return nEff_; }
    int FixedEffectCount() const { return fixedCount_; }
    int RandomEffectCount() const { return randomCount_; }

    // ---- weights (between solves) ----
    // Re-estimates whatever the settings weight with; a failure marks the
    // weights record unavailable (status 2), the error pending.
    void ComputeWeights(PanelLsResids& resids, const PackedSymMatrix& inverse);
    void ComputeGroupWeights(RandomEffectsComponents& target, PanelLsResids& resids);
    void ComputeGroupVariances(RealVector& out, int d, PanelLsResids& resids, PanelTransformSpec* spec);
    // The SUR matrix of dimension d from the residuals' cross products over
    // the groups of the other dimension, each pair divided by the
    // observations it shares (with the pair rule, off the diagonal, by the
    // larger of the two groups' counts); error 603 for a divisor of 0.
    void ComputeSystemWeights(PackedSymMatrix& out, int d, PanelLsResids& resids, PanelTransformSpec* spec,
                              bool pairRule = true);
    // The fixed effects and random effects values of the final residuals.
    void ComputeEffects(RealVector& effects, PanelLsResids& resids);

    // ---- random-effects components (result: s_e, then the effect's, or
    // s_e, s_u, s_l) ----
    bool SwamyAroraOneWay(double result[2]);
    bool WallaceHussainOneWay(double result[2], PanelLsResids& pooled, const PackedSymMatrix& inverse);
    // Its rows with instruments, from the two quadratic forms already taken.
    bool WallaceHussainOneWayInstrumental(const double q[2], const PackedSymMatrix& inverse, double result[2]);
    bool WansbeekKapteynOneWay(double result[2]);
    // Between regression over the groups of d: b NA-filled then solved,
    // inverse its moment inverse, resids its residuals with their effects
    // means. Returns the kept coefficient count, -1 on failure (error 444
    // with G <= K).
    int EstimateBetween(int d, RealVector& b, PackedSymMatrix& inverse, PanelLsResids& resids);
    // sum over groups of w_g (m_g - c)(m_g - c)', w_g = T_g^2 or T_g.
    void GroupMeanOuterProducts(int d, bool squared, PackedSymMatrix& out, const RealMatrix& means,
                                const RealVector* centre);
    // out (rows of first x rows of second) = sum over groups of
    // w_g (m1_g - c1)(m2_g - c2)', w_g as above.
    void GroupMeanCrossProducts(int d, bool squared, RealMatrix& out, const RealMatrix& first,
                                const RealMatrix& second, const RealVector* firstCentre,
                                const RealVector* secondCentre);
    double MeanSquaredGroupSize(int d) const;
    // out (rows of source x G_d): for every group of d the mean of
    // source's columns at the group's positions of the other dimension.
    void GroupMeansOfMatrix(int d, RealMatrix& out, const RealMatrix& source);
    // (s_e, s_u, s_l) by method 0 Swamy-Arora, 1 Wallace-Hussain (from the
    // pooled residuals and inverse), 2 Wansbeek-Kapteyn.
    bool TwoWayComponents(int method, double result[3], PanelLsResids& pooled, const PackedSymMatrix& pooledInverse);

    // ---- covariance and statistics ----
    void ComputeFitStatistics(const TsCxEstimatorSettings& settings, const RealVector& b, PanelLsResids& resids,
                              PanelEstVector& dependent, PanelFitResults& results, bool weighted,
                              const std::vector<int>* positions);
    void ComputeCoefCovariance(PackedSymMatrix& covariance, const PackedSymMatrix& inverse, PanelLsResids& resids);
    double LogLikelihood(const TsCxEstimatorSettings& settings, PanelLsResids& resids, double ssr);
    double DurbinWatson(const TsCxEstimatorSettings& settings, PanelLsResids& resids, bool weighted);
    double InstrumentStatistic(PanelLsResids& resids);
    // The middle matrix of a robust covariance of the given type (1 White
    // by cross-section, 2 by period, 3 stacked White, 4 cross-section SUR,
    // 5 cross-section diagonal, 6 period SUR, 7 period diagonal) from M and
    // the residuals, both transformed with the current weights.
    void BuildMomentMatrix(int type, PackedSymMatrix& out, PanelDataMatrix& m, PanelLsResids& resids);

protected:
    void PrepareResults();
    void PrepareWeights();
    // The spec of one matrix: the fixed-effects sweep (keeping the
    // intercept's level when addOverall) and the random effects and
    // weights of the settings.
    void SetupSpec(PanelTransformSpec& spec, const PanelMeans& means, const TsCxEstimatorSettings& settings,
                   bool withFixed, bool addOverall, bool withWeights);
    // The first instrument weighting: the user's (type 9, not available
    // yet), the first-difference weighting (type 8) when the dependent
    // variable is first-differenced and the type is 8 or 2, else 2SLS
    // (Z'Z)^-1. False with the error pending.
    bool PrepareInstrumentWeighting();
    // W := the generalized inverse of the moment matrix of the type (collinear
    // instruments dropped at 1e-9) from the current residuals; the
    // instrument rank (kept columns, plus the fixed effects less one per
    // dimension) goes into the results and is returned (0 on failure).
    int ComputeInstrumentWeighting(int type, PanelLsResids& resids);
    // P = A (X'Z) W, k x m, from the last instrumental solve.
    RealMatrix InstrumentProjection(const PackedSymMatrix& inverse);
    // W := the generalized inverse of Z'Z under another effects case's
    // sweep (the intercept's level kept, that case's weights when it has
    // a weight type), for a regression with that case. False with the
    // error pending.
    bool SetInstrumentWeightingFor(const TsCxEstimatorSettings& other);
    // In difference mode: e = y~ - X~b of the variables each transformed by
    // its own difference kind, at every observation after the first of its
    // cross-section (0 at the first and off the sample).
    void ComputeTransformedResiduals(PanelLsResids& resids, const RealVector& b);
    // The second-stage sum of squares: of y - Z W Z'X b, fixed effects swept.
    double SecondStageSquares(const RealVector& b);
    // The gradient contributions at b of the data set's objective, as
    // PanelEstimatorLS::MakeGradientSeries describes them; an iterative fit
    // calls it on its linearised data, whose residuals at b are those of
    // the specification.
    bool GradientContributions(const RealVector& b, std::vector<std::vector<double>>& gradients, bool keepWeights);
    // The least-squares (or instrumental) solve of the settings' transform.
    int Solve(const TsCxEstimatorSettings& settings, RealVector& b, PackedSymMatrix& inverse);
    // A regression with another effects case (no weights) and its
    // residuals, overall mean removed, effects means computed for that
    // case.
    int RunAuxiliaryRegression(const TsCxEstimatorSettings& aux, RealVector& b, PackedSymMatrix& inverse,
                               PanelLsResids& resids);
    double WithinQuadraticForm(const TsCxEstimatorSettings& aux, PanelLsResids& resids);
    // The cross products of the instrumental expectations under the
    // within sweep Q of an auxiliary case (no intercept level): Z'QZ,
    // X'QX and Z'QX (L x K), and tr(Q).
    struct WithinMoments {
        RealMatrix zqz, xqx, zqx;
        double traceQ = 0.0;
    };
    bool ComputeWithinMoments(const TsCxEstimatorSettings& aux, WithinMoments& out);
    // The idiosyncratic coefficient of E q_W after an instrumental within
    // fit of the auxiliary case with the moment inverse.
    bool InstrumentalWithinRow(const TsCxEstimatorSettings& aux, const PackedSymMatrix& inverse, double& row);
    // The coefficients (s_e, s_u, s_l) of the centred between form of
    // dimension d after an instrumental between fit with the inverse.
    bool InstrumentalTwoWayBetweenRow(int d, const PackedSymMatrix& inverse, double row[3]);
    // Wallace-Hussain's three rows with instruments, from the pooled fit's
    // moment inverse.
    bool InstrumentalTwoWayPooledRows(const PackedSymMatrix& inverse, double c[3][3]);
    // The group means of X and Z of dimension d with their T_g- and
    // T_g^2-weighted moments (centred in the mixed cases): B1, B2 of X,
    // S1, S2 of Z and the cross moments Z'X of both weights (L x K).
    struct BetweenMoments {
        RealMatrix b1, b2, s1, s2, zx1, zx2;
    };
    bool ComputeBetweenMoments(int d, BetweenMoments& out);
    double BetweenQuadraticForm(int d, bool centred, PanelLsResids& resids);
    // The one-way component pair from two quadratic forms and their rows of
    // expectations; error text appended on a singular system.
    bool SolveComponents(const double q[2], const double rows[2][2], const char* failureText, double result[2]);
    int RandomDimension() const { return settings_.weightType == kWeightCrossRandom ? 1 : 2; }
    TsCxEstimatorSettings AuxiliarySettings(int effectsCase) const;
    // The regressors' cross product under a fixed-effects case.
    void FixedCrossProduct(const TsCxEstimatorSettings& aux, PackedSymMatrix& out);
    int GroupSize(int d, int g) const;

    PanelEstData& data_;
    TsCxEstimatorSettings settings_;
    PanelFitResults& results_;
    RandomEffectsComponents& weights_;
    PackedSymMatrix& instrumentWeighting_;
    RealMatrix work_;  // Z'X of the last instrumental solve
    int k_ = 0, fixedCount_ = 0, randomCount_ = 0, kEff_ = 0, nEff_ = 0;
};

class PanelEstimatorLS : public PanelEstimatorBase {
public:
    using PanelEstimatorBase::PanelEstimatorBase;
    // Solves, iterates the weights and fills the results record: b, its
    // covariance, the effects and the weighted statistics. False with the
    // error pending.
    bool Estimate(const RealVector& start, const std::vector<int>* positions) override;
    void ComputeStatistics(const TsCxEstimatorSettings& settings, const RealVector& b, PanelLsResids& resids,
                           const PackedSymMatrix& inverse, PanelFitResults& results, bool weighted,
                           const std::vector<int>* positions) override;
    bool EstimateOneWayComponents(PanelLsResids& resids, const PackedSymMatrix& inverse) override;
    bool EstimateTwoWayComponents(PanelLsResids& resids, const PackedSymMatrix& inverse) override;
    // The gradient contributions of the fit's objective at the estimates of
    // the results record, one page-length vector per coefficient (0 off the
    // sample): -2 e_t x_tj of the transformed data, or with instruments
    // -2 (Z_t W Z'X)_j e_t. Unless keepWeights, W is recomputed for the
    // weightings that do not depend on residuals (2SLS, first-difference,
    // user); the estimated ones are error 1762 then. False with the error
    // pending.
    bool MakeGradientSeries(std::vector<std::vector<double>>& gradients, bool keepWeights);
    // The first solve and the weight loop; returns the converged flag.
    bool IterateWeights(RealVector& b, PackedSymMatrix& inverse, int& iterations);
};
