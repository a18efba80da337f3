// The results of a factor estimation (record 110): the covariance input,
// the uniquenesses and loadings, the objectives of the model and of the
// independence model, the notes of the output, and the fit statistics
// that the @-members and the goodness-of-fit views read by code.
#pragma once

#include <string>
#include <vector>

#include "matrix/dense/dense_views.h"
#include "stats/factor/factor_rotate_results.h"

class workIOFile;
struct RecordHeader;

// Statistic codes of the member table: the model's 207-212 and 237-254;
// code + 18 (255-272) is the same statistic of the independence model; 273
// and 274 are the saturated model's parameter count and ECVI.
enum FactorStatisticCode {
    kStatParsimony = 207,
    kStatNNFI = 208,
    kStatRFI = 209,
    kStatNFI = 210,
    kStatIFI = 211,
    kStatCFI = 212,
    kStatParams = 237,
    kStatAIC = 238,
    kStatSchwarz = 239,
    kStatHQ = 240,
    kStatECVI = 241,
    kStatChiSquare = 242,
    kStatChiSquareDf = 243,
    kStatChiSquareProb = 244,
    kStatBartlett = 245,
    kStatBartlettProb = 246,
    kStatRMSR = 247,
    kStatSRMSR = 248,
    kStatGFI = 249,
    kStatAGFI = 250,
    kStatNoncentrality = 251,
    kStatGammaHat = 252,
    kStatMcDonald = 253,
    kStatRMSEA = 254,
    kStatIndependenceOffset = 18,
    kStatSaturatedParams = 273,
    kStatSaturatedECVI = 274,
};

class FactorEstResults {
public:
    static constexpr int kMaxNotes = 10;

    int formatWord = 100;
    int statistic = -1, covarianceMethod = -1;
    PackedSymMatrix covariance;  // S, p x p
    bool hasMoments = false;
    std::vector<double> means, variances;
    double observations;
    PackedSymMatrix pairwiseCounts;  // order 0 when the counts do not differ
    int conditioningCount = 0;
    bool hasConditioning = false, hasSecondExtra = false;
    RealMatrix conditioningBlock, secondExtra;
    bool hasVariableNames = false;
    std::string variableNames;
    int method = -1;
    int estimationTime = 0;
    RealVector initialUniqueness, uniqueness, independenceUniqueness;
    RealMatrix loadings;  // p x m
    RealVector objectives;  // F0 (model), F1 (independence)
    RealVector rowAdjustment;
    std::vector<std::string> notes;
    bool hasFactorNames = false;
    std::string factorNames;
    // The rotation of these loadings (record 111); reset with the loadings.
    FactorRotateResults rotation;

private:
    int keptNotes_ = 0;

public:

    FactorEstResults();
    FactorEstResults(const FactorEstResults& other);
    FactorEstResults& operator=(const FactorEstResults& other);

    int VariableCount() const { return covariance.order; }
    int FactorCount() const { return loadings.columns; }
    // Sizes S, the four vectors of p and (with moments) the means and
    // variances; drops the variable names.
    void ResizeVariables(int p, bool moments);
    // Loadings p x m of NA; drops the factor names.
    void ResizeLoadings(int m);
    // Everything NA (the sizes kept), notes cleared, codes -1.
    void Reset();
    // Appends when fewer than ten are held; false when the note was dropped.
    // A kept note (the convergence, settings and rescaling notes written
    // last) makes room for itself by dropping the last note that is not
    // kept, so that no number of header lines pushes it out.
    bool AddNote(const std::string& text, bool kept = false);
    // The stored names, or prefix + 1 .. prefix + n, blank-separated.
    std::string VariableNames(const char* prefix) const;
    std::string FactorNames(const char* prefix) const;
    std::string VariableName(int i) const;
    std::string FactorName(int j) const;

    // --- statistics of the fit summary and the @-members ---
    double GetObservations() const;
    // The statistic of a code, NA when undefined; error 500 for a code no
    // statistic serves.
    double Statistic(int code) const;
    bool IsUnbalanced() const;
    bool IsCorrelationInput() const;
    RealVector Communalities() const;

    // --- matrices of the views and members ---
    // Matrix kind 0-12 into out (p x p, allocated here): S, scaled S, the
    // fitted total and common, the two residuals, the two reduced
    // matrices, S^-1, the anti-image covariance and correlation, the
    // partial correlation and the observation counts. Kinds 8-11 set
    // *generalized when S^-1 is a generalized inverse. Any other kind
    // leaves out unchanged.
    void MatrixOfKind(int kind, PackedSymMatrix& out, bool* generalized) const;
    // L, or with rotated and a stored rotation L (T^-1)'.
    RealMatrix Loadings(bool rotated) const;
    // The loadings times the factor correlation of an oblique rotation;
    // the (rotated) loadings otherwise.
    RealMatrix Structure(bool rotated) const;
    // Scores of observables cannot use the estimation's moments: a user
    // matrix, or a covariance method other than ordinary, uncentered or
    // previous.
    bool ObservableScoresBlocked() const;
    // The names from an upper-cased, trimmed text: unchanged when equal to
    // the current names, dropped when empty, else at most m words.
    void SetFactorNames(const std::string& text);

    // Record 110; the header of the written record, or an empty one with
    // the error pending. Read resets and reads in the same order.
    RecordHeader Write(workIOFile* file) const;
    bool Read(workIOFile* file, const RecordHeader& header);
};
