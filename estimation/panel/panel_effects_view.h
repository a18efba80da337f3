// The effects views of a panel equation: its estimated cross-section or period effects as a table.
#pragma once

class Equation;
class viewObject;

// The table of the estimated cross-section (period clear) or period
// effects of the equation's panel estimates: one row per group with its
// identifier values and effect, titled "Cross-section Fixed Effects",
// "Period Random Effects" and so on. Null with the error pending: 53
// without estimates, 1738 when the estimates have no such effects.
viewObject* ShowPanelEffects(Equation& equation, bool period);
