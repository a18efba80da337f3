// RPNEquationList, the owning list of the compiled equations of a
// multi-equation specification (or of the cell formulas of a symbolic
// matrix), with the dependent variables of its equations and the analytic
// Jacobian of the system they make; RPNModel, the text object whose lines
// are such a specification.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/objects/text_object.h"
#include "core/text/vstring.h"

class RPNequation;
class SymbolicMatrix;
class nobject;

// Flags of AddEquation beside the compiler's own: a line needs no "=".
constexpr int kEquationNoEqualsNeeded = 0x1000;
// The compile flags of the lines of a system: each is an assignment whose
// target is its dependent variable.
constexpr int kSystemEquationFlags = 0x9000;

// An analytic derivative is kept when it has at most 200 nodes and either
// at most 30 or at most three times as many as its equation; a larger one
// costs more to evaluate than a numeric derivative and is left to it.
bool UseAnalyticDerivative(int derivativeSize, int equationSize);

class RPNEquationList {
public:
    RPNEquationList();
    ~RPNEquationList();
    RPNEquationList(const RPNEquationList&) = delete;
    RPNEquationList& operator=(const RPNEquationList&) = delete;

    // Deletes every equation, the dependent variables and the Jacobian.
    void Clear();
    int Count() const { return static_cast<int>(equations_.size()); }
    RPNequation* At(int i) const { return equations_[static_cast<size_t>(i)].get(); }
    // Compiles the line with the flags and appends it; null (nothing
    // appended) at a user break, for an empty line, or on error: 14 "Syntax
    // error" for a line without "=" unless the flags hold
    // kEquationNoEqualsNeeded, else the compiler's error with " in \"", the
    // first 80 characters of the line and a closing quote added to its
    // detail.
    RPNequation* AddEquation(const vstring& line, int flags);
    // Removes equation i by moving the last one into its place.
    void RemoveBySwap(int i);
    // The object whose variables the equations' formulas refer to (not
    // owned).
    void SetModelVariableList(nobject* list) { modelVariables_ = list; }
    nobject* ModelVariableList() const { return modelVariables_; }

    // The dependent variable of every equation, as written on its left side
    // ("Y", "X(-1)"), built once; error 636 "Invalid endogenous variable
    // specification for system" when an equation has none.
    const std::vector<std::string>* EnsureEndogenousList();
    // The dense analytic Jacobian of the system: cell (row i, column j) is
    // the derivative of equation i's left side minus its right side with
    // respect to dependent variable j. Only numbers are set with
    // numericOnly. A cell without an analytic value (a derivative the
    // library could not form, or one too large to be worth it) stays unset
    // and the incomplete-Jacobian switch goes on. Error 707 when a cell
    // formula uses random draws. Returns the list's own matrix, or null on
    // error.
    SymbolicMatrix* SystemJacobian(bool numericOnly);
    SymbolicMatrix* Jacobian() const { return jacobian_.get(); }
    bool IncompleteJacobian() const { return incompleteJacobian_; }
    // Error 707 "Random number generators not allowed" with the detail "in
    // system or model specification" when a Jacobian formula uses random
    // draws.
    void FailIfRandom();
    // The Jacobian's values at observation t: every formula cell evaluated,
    // every unset cell by a central difference of its equation with respect
    // to the page value of its variable (error 633 "Cannot compute
    // derivative" when the variable is no series of the page). The values
    // are row-major, rows x columns.
    bool JacobianValuesAt(int t, std::vector<double>& values);

private:
    // The residual formula of equation i, left - (right), compiled on
    // demand for numeric derivatives.
    RPNequation* Residual(int i);

    std::vector<std::unique_ptr<RPNequation>> equations_;
    std::vector<std::string> sides_;  // each equation's "left - (right)" text
    std::vector<std::unique_ptr<RPNequation>> residuals_;
    std::unique_ptr<std::vector<std::string>> endogenous_;
    std::unique_ptr<SymbolicMatrix> jacobian_;
    bool incompleteJacobian_ = false;
    nobject* modelVariables_ = nullptr;
};

// A multi-equation specification: a text object whose specification lines
// are equations, with the list they compile into.
class RPNModel : public TextObject {
public:
    RPNModel() = default;
    ~RPNModel() override;

    // Fills the list from the text, one equation per specification line,
    // each upper-cased outside double quotes. Error 84 "No equations in
    // system or model" for a text without a specification line; error 14
    // for a ":" line (an equation reference, which only models read).
    void ParseEquations(RPNEquationList& list, int flags);
    // Clears the own list, parses into the target (the own list when null)
    // and requires an equation in the own list (error 84).
    void ParseAndCheck(int flags, RPNEquationList* target);
    RPNEquationList& Equations() { return equations_; }
    // Whether ":" lines may refer to the specifications of other objects.
    virtual bool ReadsEquationReferences() const { return false; }

private:
    RPNEquationList equations_;
};
