// EquationModelNode, the answers a compiled model equation reads from the
// model's node of its variable. Models implement it; an equation without a
// node answers as an ordinary formula does.
#pragma once

class EquationModelNode {
public:
    virtual ~EquationModelNode() = default;
    // Whether the solver trace follows the variable.
    virtual bool IsTraced() const = 0;
    // Whether the equation is left out of a system's dense Jacobian (its
    // row stays unset, to be filled numerically or not at all).
    virtual bool IsLeftOutOfSystemJacobian() const = 0;
    // Whether the active scenario fixes the variable at observation obs.
    virtual bool IsFixedAt(int obs) const = 0;
};
