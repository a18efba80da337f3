// The option records of the factor object's score view, score procedure
// and loadings graph (`FactScoreTran`: coefficient type and method, the
// observables and their standardisation, the output and the graph
// options) and of its eigenvalue view (`FactEigenTran`).
#pragma once

#include <string>

#include "stats/pca/principal_components_spec.h"

struct OptionList;

// Coefficient types, coarse methods and outputs of the score record.
enum FactorScoreCoefType { kCoefExact = 0, kCoefCoarseCoefs = 1, kCoefCoarseLoadings = 2, kCoefCoarseStructure = 3 };
enum FactorScoreOutput {
    kScoreOutTable = 0,
    kScoreOutSheet = 1,
    kScoreOutLine = 2,
    kScoreOutScatter = 3,
    kScoreOutBiplot = 4,
    kScoreOutSave = 5,
};
// Flag bits of FactScoreTran::Init.
enum FactorScoreFlags { kScoreRotated = 1, kScoreStructureOffered = 2, kScoreMomentsOffered = 4 };

class FactScoreTran {
public:
    int variables = 0, factors = 0;
    bool rotated = false, structureOffered = false, momentsOffered = false;
    int coefType = kCoefExact;
    int unrotated = 0, dfCorrected = 0;
    int coarseMethod = 0;
    std::string cutoff = ".3";
    int coefMethod = 0;
    std::string observables, sample;
    int moments = 0;  // 0 the estimation's moments, 1 the observables' own
    int output = kScoreOutTable;
    std::string names, append, coefOut;
    BiplotSpec graph;

    // Defaults from p, m and the flags, then the argument text and the
    // options. Without a sample text the current page's sample is taken;
    // without a default observables text none is set.
    void Init(int p, int m, int flags, const char* arguments, const char* defaultObservables, const char* sampleText,
              const OptionList* options, int defaultOutput);
    void ParseOptions(const char* arguments, const OptionList* options);
    // Command mode sets error 1912 (or 41 for observables without a
    // sample); dialog mode shows the prompt on the status bar.
    bool Validate(bool commandMode);

    // The cutoff as a number; NA when it does not evaluate.
    double GetCutoff() const;
    bool IsGraphOutput() const { return output >= kScoreOutLine && output <= kScoreOutBiplot; }
    bool UsesRotatedSolution() const { return rotated && !unrotated; }
    // "Exact scoring coefficients", or the coarse form with its source.
    std::string CoefficientText() const;

    static const char* TypeKeyword(int type);
    static const char* CoefMethodKeyword(int method);
    static const char* CoefMethodLabel(int method);
    static const char* CoarseMethodKeyword(int method);
};

// The eigenvalue display of the factor object: the matrix decomposed and
// whether a table (with the matrix or the eigenvectors) or graphs are shown.
class FactEigenTran {
public:
    int source = 0;  // 0 observed, 1 scaled, 2 reduced (initial), 3 reduced (final)
    int format = 0;  // 0 table, 1 graph
    int matrix = 0, eigenvectors = 0;
    int scree = 1, differences = 0, cumulative = 0;

    void Init(const OptionList* options);
    void ParseOptions(const OptionList* options);
    // The matrix kind of the source (0, 1, 6 or 7); error 500 and 0 for a
    // source outside the table.
    int GetMatrixCode() const;
    static const char* SourceLabel(int source);
    static const char* SourceShortLabel(int source);
};

// The score record edited by its dialog (run) while it does not validate,
// when nothing was typed or what was typed fails and a dialog may open;
// false with error 999 on Cancel, or with the check's error.
bool EditFactorScoreRecord(FactScoreTran& record, bool typed, int (*run)(FactScoreTran&));
