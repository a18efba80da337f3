// The effects views of a panel equation: its estimated cross-section or period effects as a table.
#pragma once

#include <vector>

class Equation;
class viewObject;

// The table of the estimated cross-section (period clear) or period
// effects of the equation's panel estimates: one row per group with its
// identifier values and effect, titled "Cross-section Fixed Effects",
// "Period Random Effects" and so on. Null with the error pending: 53
// without estimates, 1738 when the estimates have no such effects.
viewObject* ShowPanelEffects(Equation& equation, bool period);

// The @EFFECTS member: the estimated cross-section effects followed by the
// period effects of a fresh fit of the equation's panel estimates. False
// with the error pending (639 with the subject "Equation" without effects).
bool PanelEffectsVector(Equation& equation, std::vector<double>& values);
