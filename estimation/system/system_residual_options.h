// The option records of a system's residual procedures and views
// (MakeResidOptions) and of its conditional covariance output
// (MakeGarchOptions), their parsers, and the records of their dialogs, run
// through the dialog host.
#pragma once

#include <string>

#include "core/objects/dialog_host.h"

struct OptionList;

// The residual kind and the lag texts of MAKERESIDS and the residual views
// that take lags. Exactly one of the four kinds is set.
struct MakeResidOptions {
    int ordinary = 1;
    int cholesky = 0;
    int correlation = 0;
    int covariance = 0;
    int namedSeries = 1;
    char firstLag[5] = {};
    char secondLag[5] = {};
    char baseName[65] = "RESID";
    char secondName[65] = {};

    // Ordinary, named series, base "RESID".
    void SetDefaults();
    // Ordinary, unnamed series, the lags a and b as text, no base name.
    void SetDefaultsWithLags(int a, int b);
    // Clears the record and sets one kind: 0 Cholesky, 1 covariance,
    // 2 correlation, anything else ordinary.
    void SetFromTypeCode(int code);
    // One kind set, the other three cleared (0 ordinary, 1 Cholesky,
    // 2 correlation, 3 covariance).
    void SetKind(int kind);
    // BN=, NAME= or SAVE= the base name; LAG= the second lag; with
    // standardised allowed COR, COV, CHOL or S; O ordinary; an integer word
    // the first lag. Other words are ignored; nothing while an error is
    // pending.
    void ParseOptions(const OptionList& options, bool standardisedAllowed);
    // The two lag texts by the C library's decimal conversion (0 for text
    // that is no number).
    void GetLagNumbers(int* first, int* second) const;
    // The base name upper-cased outside double quotes.
    void SetBaseName(const std::string& text);
};

// The process-wide record of the conditional covariance view (GARCH) and
// procedure (MAKEGARCH); it keeps the last choices for the same system and
// mode.
struct MakeGarchOptions {
    int displayChoice = 0;       // 0 covariance, 1 correlation, 2 variance only, 3 std. dev. only
    unsigned graphOutput = 1;    // the procedure's "Group"
    unsigned listOutput = 0;
    unsigned matrixOutput = 0;   // the procedure's "Matrix"
    int groupVariances = 1;
    char sampleText[256] = {};
    char dateText[256] = {};
    int includePresample = 0;
    int presampleChoice = 0;
    int dateChoice = 1;
    int reservedChoice = 0;
    int statistic = 0;           // 0 variances and covariances, 1 standard deviations, 2 correlations
    int matrixPart = 0;          // 0 full matrix, 1 correlations, 2 diagonal only
    std::string variablesText;   // at most 8192 characters
    char baseName[26] = "GARCH_";
    int procedureFlag = 0;       // 1 when last set up for the procedure
    int equationCount = 0;
    std::string systemName;

    void SetDefaults();
    // The sample text (its first word becomes the date text), the equation
    // count (matrix part 2 below two equations, else 0), the variables text
    // and the system's name.
    void SetFromDialog(const std::string& sample, int equations, const std::string& variables, const std::string& name);
    // From the defaults, the words DATE=, NAME=, MAT, GRAPH, LIST, PRE, COR,
    // COV, VAR and SD; error 1429 for matrix output with the diagonal only
    // of variances or standard deviations.
    void ParseOptions(const OptionList& options);
    // The text after the first "@", or the whole text when not empty,
    // becomes the variables text.
    void SetTargetFromText(const std::string& text);
    void ClearSystemName() { systemName.clear(); }
    std::string GetSystemName() const { return systemName; }
    // The display choice's statistic and matrix part.
    void ApplyDisplayChoice();
};

// The record shared by every system, made at start-up.
MakeGarchOptions& TheMakeGarchOptions();

// The dialogs of the residual procedures over the options they edit, which
// keep the edits only on OK. "SYS_LAGSPEC" (the portmanteau lags) offers
// the residual-type group only with residualType set.
struct SystemLagDialogRecord : DialogRecord {
    explicit SystemLagDialogRecord(MakeResidOptions& edited) : options(edited) {}
    MakeResidOptions& options;
    bool residualType = false;
};

// "SYS_MAKERESID": the residual kind and the base name of MAKERESIDS.
struct MakeResidDialogRecord : DialogRecord {
    explicit MakeResidDialogRecord(MakeResidOptions& edited) : options(edited) {}
    MakeResidOptions& options;
};

// "SYS_GARCH": the conditional covariance view's or procedure's choices.
struct MakeGarchDialogRecord : DialogRecord {
    explicit MakeGarchDialogRecord(MakeGarchOptions& edited) : options(edited) {}
    MakeGarchOptions& options;
};
