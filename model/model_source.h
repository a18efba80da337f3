// The entries of a model's source (ModNode: comment, inline equation, link,
// or during compilation an add-factor or innovation line) and their
// compiled equations (ModEquation: the formula, its implicit form, the
// endogenous variable and the per-equation solve data).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "expr/eval/equation_model_node.h"
#include "model/model_arma.h"

class ModSeries;
class ModNode;
class RPNequation;
class sample;

// The lines of a source text, split at CR, LF or CR LF (a text without a
// line end is one line; one that ends in a line end has an empty last one).
std::vector<std::string> SplitSourceLines(const std::string& text);

// Entry kinds; links carry the linked object's type code.
enum ModNodeKind {
    kModLinkEquation = 3,
    kModInline = 6,
    kModLinkModel = 8,
    kModLinkSystem = 9,
    kModLinkVar = 10,
    kModLinkPool = 12,
    kModAddLine = 202,
    kModInnovLine = 203,
    kModComment = 204,
    kModError = 205,
};

// One compiled formula with, for each of its series slots, the model
// variable it reads (null for the page's zero series and other objects
// that stay as compiled).
struct ModFormula {
    ModFormula();
    ~ModFormula();
    ModFormula(ModFormula&&) noexcept;
    ModFormula& operator=(ModFormula&&) noexcept;
    std::unique_ptr<RPNequation> equation;
    std::vector<ModSeries*> slotVariables;
    // The equation's add factor (not owned, null when it has none) and its
    // kind, 1 on the right side or 2 on the variable; its series is bound
    // with the slots.
    ModSeries* addFactor = nullptr;
    int addFactorKind = 0;
    // Set once bound to the current slots and prepared for evaluation.
    bool prepared = false;
};

struct ModEquation;

// What the compiled formulas of a model equation answer about the
// equation's place in the model: whether the solver traces its variable,
// and whether the scenario being solved holds the variable at its actuals
// (excludes it) at an observation. A model solves through its own
// Jacobian, so no equation is left out of a system's. Owned by the
// equation, whose compiled formulas point at it.
class ModEquationNode : public EquationModelNode {
public:
    explicit ModEquationNode(const ModEquation& equation) : equation_(equation) {}
    bool IsTraced() const override;
    bool IsLeftOutOfSystemJacobian() const override { return false; }
    bool IsFixedAt(int obs) const override;

private:
    const ModEquation& equation_;
};

struct ModEquation {
    explicit ModEquation(ModNode* node);
    ~ModEquation();
    ModEquation(const ModEquation&) = delete;
    ModEquation& operator=(const ModEquation&) = delete;

    // Drops the exclusion samples and the innovation index.
    void ReleaseAttachments();
    // Whether observation obs is excluded in the scenario being solved
    // (alternate when the flag is set).
    bool IsExcludedAt(int obs, bool alternate) const;

    ModNode* owner;
    // The node the equation's compiled formulas answer from.
    ModEquationNode node{*this};
    std::string sourceName;  // empty for an inline equation
    int sourceType = 6;
    long estimationTime = 0;
    // The text as compiled (upper case), without any "@IDENTITY " mark.
    std::string text;
    // The text the solve evaluates when it is not the text (a stochastic
    // solve adds the innovation to the right side); empty otherwise.
    std::string solveText;
    ModFormula formula;
    // left - (right), compiled on first need.
    ModFormula implicit;
    ModSeries* endogenous = nullptr;
    int identity = 0;
    int tracked = 0;
    int traced = 0;
    int index = -1;
    int addFactorType = 1;
    ModSeries* addFactor = nullptr;
    // The exclusion samples of the active and the alternate scenario (null:
    // no exclusion).
    std::unique_ptr<sample> exclusion[2];
    // The actual series of an exclude-where-actuals scenario, per scenario.
    class series* exclusionData[2] = {nullptr, nullptr};
    int innovationIndex = -1;
    double innovationScale;
    double estimatedInnovationScale;
    // The coefficients of a linked object, as the formula's @COEF values.
    std::vector<double> coefficients;
    // The lower Cholesky factor of their covariance (k x k, row-major) that
    // coefficient uncertainty draws with; empty when the object gives none.
    std::vector<double> coefficientFactor;
    // Which of the linked object's coefficient vectors the formula reads:
    // the equations of an equation, system or pool share set 0, each
    // equation of a VAR has its own row. Equations of one object (source
    // name and estimation time) and one set take one draw together.
    int coefficientSet = 0;
    // The ARMA terms of the equation's error (null without). Their part of
    // the error enters the formula as the scalar armaScalar, set from
    // armaComponent at each observation the solve evaluates (0 when that is
    // empty); armaInnovations are the innovations of the data. A stochastic
    // repetition filters its draws through armaErrors and armaShocks (place
    // k holding lag k). All but the terms live for one solve.
    std::unique_ptr<ModArmaTerms> arma;
    int armaScalar = -1;
    std::vector<double> armaComponent, armaInnovations, armaErrors, armaShocks;
    // The ARMA part at an observation (0 outside the solve's values).
    double ArmaAt(int obs) const {
        return obs >= 0 && static_cast<size_t>(obs) < armaComponent.size() ? armaComponent[static_cast<size_t>(obs)] : 0.0;
    }
};

class ModNode {
public:
    ModNode() = default;
    ModNode(const ModNode&) = delete;
    ModNode& operator=(const ModNode&) = delete;

    // The endogenous names of the equations, then the other variables in
    // order of first appearance: "y  =  F( x, z )" in lower case.
    void BuildDisplayText();
    void DeleteEquations() { equations.clear(); }
    // Its variables stop naming its equations and are unclassified again,
    // before the equations go or are made anew.
    void ReleaseVariables();
    // The equation view's line of the entry (model_equation_view.cpp): the
    // kind (kModError for an entry without equations), the name column (the
    // link name, else the first 21 characters of the text in lower case in
    // double quotes) and the description: a comment's text after its first
    // character; "Eq<n>:" ("Eq<n>.." for several equations), the column
    // code 1, 8 and the display text; or the error message, " in  " and the
    // quoted text. A description past capacity - 1 characters is cut to
    // capacity - 4 followed by " ..".
    void FormatListEntry(int* kind, std::string* name, std::string* description, size_t capacity) const;

    std::string text;
    std::string errorMessage;
    std::string displayText;
    std::string linkName;
    std::vector<std::unique_ptr<ModEquation>> equations;
    int kind = kModComment;
};
