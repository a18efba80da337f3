// The interface of the effects estimates a panel or pool estimation keeps
// beside an equation's ordinary estimates; the panel library defines the
// class, so the equation can save, copy and ask it without knowing it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/objects/object.h"

class Equation;
class viewObject;

// One row of an estimation output's effects specification: its text, and
// for a random effect the standard deviation of its variance component and
// the component's share of the three.
struct EffectsSpecRow {
    std::string text;
    bool random = false;
    double sd = 0, rho = 0;
};

class EffectsEstimatesBase : public object {
public:
    ~EffectsEstimatesBase() override = default;
    // A deep copy for a copied equation.
    virtual std::unique_ptr<EffectsEstimatesBase> Clone() const = 0;
    // The panel counts of the estimation (@NCROSS, @NPERS).
    virtual int CrossSectionCount() const = 0;
    virtual int PeriodCount() const = 0;
    // The output's method title for the equation's options, for estimates
    // read back from a file.
    virtual std::string MethodTitle(const Equation& equation) const = 0;
    // The estimated effects, fixed effects first (@EFFECTS).
    virtual const std::vector<double>& EffectsVector() const = 0;
    // The cross-section (period clear) or period effects view; null with
    // error 1738 when the estimation has no such effects.
    virtual viewObject* MakeEffectsTable(bool period) const = 0;
    // The effects the estimation of the equation removed or modelled, one
    // row each (none for an estimation without effects).
    virtual std::vector<EffectsSpecRow> EffectsSpecRows(const Equation& equation) const {
        (void)equation;
        return {};
    }
};
