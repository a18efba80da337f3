// The pool object: an equation estimated over a list of cross-sections,
// with the identifiers of its cross-sections, named groups of them and
// the few results of the last estimation that the pool keeps itself.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/objects/type_codes.h"
#include "estimation/equation/core/equation.h"

class diskBuffer;
struct RandomEffectsComponents;
class Table;
class TriangularMatrix;

// One named group of identifiers; the name is compared exactly.
struct PoolGroupDef {
    std::string name;
    // Blank-separated identifiers.
    std::string members;
};

// The pool's groups in the order of their creation; redefining a name
// replaces its members in place.
using PoolGroupList = std::vector<PoolGroupDef>;

// The coarse method code of a pool being made a system: storing options
// keeps it, and its handler reads the instruments without estimating.
constexpr int kMethodPoolToSystem = 41;

class Pool : public Equation {
public:
    // Pools read from files with a format code (the equation's option
    // stamp) below this keep their old form.
    static constexpr int kLegacyFormatLimit = 5000;
    static constexpr int kLegacyOptionCount = kEquationOptionCount;

    Pool();
    // A pool whose identifier and estimation identifier texts are the text
    // upper-cased.
    explicit Pool(const std::string& identifiers);
    ~Pool() override;

    int GetTypeCode() const override { return kTypePool; }
    // The pool record (type 38 for a legacy format code, else 64).
    int Write(diskBuffer* stream, void* context) override;

    // --- identifiers and groups (pool.cpp)
    const std::string& Identifiers() const { return identifierText; }
    // The identifiers as words, in order.
    std::vector<std::string> IdentifierList() const;
    std::vector<std::string> EstimationIdentifierList() const;
    int CrossSectionCount() const;
    // Replaces the identifier text and marks the pool modified.
    void SetIdentifiers(const std::string& text);
    // Index of the group of exactly this name, or -1.
    int FindGroup(const std::string& name) const;
    // 1 when the identifier is one of the words of group index's members.
    int IsInGroup(int index, const std::string& identifier) const;
    void SetGroup(const std::string& name, const std::string& members);
    // The first word is the name, the rest the members.
    void AddGroupFromText(const std::string& text);
    const PoolGroupList& Groups() const { return groups; }

    // DEFINE: the identifiers become the text (case kept) when it is not
    // empty. ADD: identifiers before the first "@GROUP", then groups, each
    // "@GROUP name members...". DROP: every identifier equal to a word of
    // the text goes.
    void DefineIdentifiers(const std::string& text);
    void AddIdentifiers(const std::string& text);
    void DropIdentifiers(const std::string& text);

    // --- copies (pool.cpp)
    // Copies the equation part, the three texts and the estimation results
    // the pool keeps, but not the groups; returns the target. Nothing while
    // an error is pending.
    Pool* CopyInto(Pool& target) const;
    // Moves the equation state into the target (a new pool when null) and
    // copies the texts and results; groups stay behind.
    Pool* DuplicatePool(Pool* target);
    nobject* Copy(const vstring& nameCommand) override;

    // Turns the single-equation form of a pool from an old file into the
    // current specification and options (run after reading).
    void ConvertLegacy();

    // --- views, procedures and members (pool_commands.cpp)
    const ObjectClassInfo* GetClassInfo() const override;
    int GetViewMenuIndex() const override { return estimated ? 36 : 82; }
    int GetProcMenuIndex() const override { return estimated ? 37 : 83; }
    int ViewTakesArguments(int viewCode) const override;
    viewObject* MakeView(int viewCode, int flag) override;
    viewObject* RunProc(int* code, const OptionList& options, const vstring& arguments) override;
    const KeywordEntry* GetMemberTable() const override;
    // READ (write 0) and WRITE (write 1) of pool series: the foreign-file
    // road over a pool list (pool_list.h); after a READ without error the
    // members are stamped as modified.
    void ImportExport(int write, const OptionList& options, const std::string& arguments);
    const KeywordEntry* GetExtraMemberTable() const override { return nullptr; }
    vstring& EvaluateMember(const vstring& memberName) override;
    object* EvaluateMemberObject(const vstring& memberName) override;
    // The pool's @-members (a Scalar or a vstring), other names through the
    // equation's; null with the error pending.
    object* GetPoolDataMember(const std::string& name);
    int CanMakeModel() const override;

    // --- estimation output (pool_output.cpp)
    // The RESULTS view: the estimation output with the estimated effects,
    // into the table given or a new one; null with error 635 ("Pool")
    // when not estimated.
    Table* ViewEstimationOutput(Table* table);

    // --- residual views and representations (pool_views.cpp); each
    // needs estimates (error 635 "Pool" otherwise) and returns null with
    // the error pending.
    // RESIDCOV (which 0) and RESIDCOR (1): across the estimated
    // cross-sections, each product summed over the shared periods and
    // divided by the larger of the two observation counts.
    Table* ViewResidualCovariance(int which);
    // The same matrix as a new symmetric matrix object the caller owns
    // (@RESIDCOV).
    TriangularMatrix* ResidualCovarianceMatrix(int which);
    // MAKERESIDS: one series per estimated cross-section named by the
    // text's "?" pattern (RESID? without one), NA off its estimation cells;
    // with the option N=name also a group of them under that name.
    void MakeResidualSeries(const std::string& nameText, const OptionList& options);
    // DESCRIBE of the pool series of the text (the remembered list when
    // empty, which the text then replaces): options by first letter, the
    // first setting both organisation and sample (B balanced, C
    // cross-section specific, I individual samples, M means removed, T
    // by period; otherwise stacked over the common sample), the next two
    // one each. Null with the error pending, or without a list.
    viewObject* ViewDescriptiveStatistics(const std::string& text, const OptionList& options);
    // RESIDS: the residuals of every estimated cross-section (columns
    // Res-identifier) from the first to the last period of the estimation.
    viewObject* ViewResidualTable();
    // The residual graph: one line graph per estimated cross-section over
    // the common sample, with bands of one standard error of regression for
    // unweighted estimates without random cross-section effects.
    viewObject* ViewResidualGraph();
    // ELLIPSE: the confidence ellipses of the coefficient expressions of
    // the text (every coefficient but the effects when empty).
    viewObject* ViewConfidenceEllipse(const std::string& text, const OptionList& options);
    // SPREADSHEET: the pool series of the text (the remembered list, or the
    // series list prompt, when empty) stacked by cross-section.
    viewObject* ViewSpreadsheet(const std::string& text);
    // The references of the estimated coefficients, the effects left out.
    void GetSpecification(command& specificationOut) override;
    // WALD: the restrictions on the estimated coefficients, titled by the
    // pool's name ("Untitled" without one).
    viewObject* ViewWaldTest(const std::string& restrictions);
    // The estimation command, and the equation of every cross-section with
    // coefficient names and with their values.
    viewObject* ViewRepresentations();
    // The equations of the estimate with its coefficient values, for the
    // model maker; null when not estimated.
    vstring* GetSpecificationText() override;
    // MAKESYSTEM and SYSTEM: a system of one equation per cross-section,
    // from the specification given (the pool's own when empty) and the
    // options (the pool's own without a specification), named by the
    // option NAME=. Error 14 ": invalid Pool equation specification"
    // without a dependent variable and a regressor, 999 when the dialog is
    // cancelled; the pool itself is not changed.
    void MakeSystem(const std::string& specificationText, const OptionList& givenOptions);

    // --- tests (pool_tests.cpp)
    // A copy of the pool without the effects of the bits (1 cross-section,
    // 2 period) and with C when no regressor is left, estimated over the
    // cross-sections and sample of the estimates; null with the error
    // pending (1738 when the options hold none of the effects).
    std::unique_ptr<Pool> EstimateWithoutEffects(int bits);
    // FIXEDTEST: the redundant fixed effects tests; errors 53 without
    // estimates, 77 after TSLS, 1308 without fixed effects.
    viewObject* ViewFixedEffectsTest();
    // A copy of the pool with C first among the common regressors and the
    // random effects of which (1 cross-section, 2 period, 3 both) made
    // fixed, estimated like EstimateWithoutEffects; 1738 when none of them
    // is random.
    std::unique_ptr<Pool> EstimateFixedEffectsCounterpart(int which);
    // RANHAUS: the Hausman tests; errors 53 without estimates, 1308
    // without random effects.
    viewObject* ViewRandomEffectsTest();
    // TESTADD: the pool with the common, cross-section or period specific
    // variables of the text ("@CXREG", "@PERREG" as in a specification)
    // added, against the pool; TESTDROP: the pool without the listed
    // regressors or AR terms, against the pool. Null with the error
    // pending: 53 without estimates, 95 for an equation by formula, 97 for
    // a word not in the equation, 3 when the test pool has as many
    // coefficients as the pool.
    viewObject* ViewOmittedVariablesTest(const std::string& text);
    viewObject* ViewRedundantVariablesTest(const std::string& text);
    // Estimates the target over this pool's estimation identifiers and
    // sample, this pool's estimates in the coefficient objects meanwhile.
    void EstimateTestPool(Pool& target);

    // The identifier screen's text lines: the identifiers one per line,
    // then each group as "@GROUP name members"; committing reads them back.
    std::string DefinitionScreenText() const;
    void CommitDefinitionScreen(const std::string& text);
    // The open identifier screen (pool_def_screen.cpp): its edits read
    // back, or the screen let go (it then changes the pool no more).
    void CommitOpenScreen();
    void ForgetOpenScreen();
    // The screen shown in the pool's window, or none; not owned (the
    // window owns it, and it forgets itself when it goes).
    class PoolDefScreen* openScreen = nullptr;

    // Members, in the order the pool keeps them.
    std::string identifierText;
    std::string estimationIdentifierText;
    std::string seriesListText;
    // Observations of the last estimation's common sample; -1 for pools
    // from files that did not keep it.
    int sampleCount = 0;
    int balanced = 0;
    int weightingType = 0;
    int effectsCase = 0;
    // Of the last estimation: the cross-sections and periods its effects
    // cover and the random-effects variances (cross-section, period,
    // idiosyncratic; 0 where there is none).
    int effectsCrossSections = 0;
    int effectsPeriods = 0;
    double randomComponents[3] = {0.0, 0.0, 0.0};
    // The GLS weights or random-effects components of the last weighted
    // estimation (shared by copies, never changed): ITER=NONE estimates
    // with them. Without KEEPWGT(S) only those within 51,200 bytes of
    // detail stay whole; larger ones are kept empty (status 2).
    std::shared_ptr<const RandomEffectsComponents> keptWeights;
    // Set on the fixed-effects counterpart of a Hausman test: common
    // regressors that its fixed effects make collinear are left out.
    bool dropCollinear = false;
    PoolGroupList groups;
    int legacyMethod = 10;
    std::string legacySpecification;
    int legacyWeightingFlags = 0;
    int legacyEffectsCode = 0;
    std::string legacyOptions[kLegacyOptionCount];

private:
    void ResetPoolPart();
};

// Blank-separated words of a text.
std::vector<std::string> PoolWords(const std::string& text);
